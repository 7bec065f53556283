// Finding and opening source files, and cutting their bytes into statements:
// one per physical line, or several where colons separate them.
#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "directives/directives.h"
#include "driver/driver.h"
#include "driver/platform.h"
#include "expr/expr.h"
#include "output/output.h"
#include "source/define_starts.h"
#include "source/source.h"
#include "tables/tables.h"

char LineBuffer[kLineBufferSize];
char CurrentFileName[kLineBufferSize];
uint32_t CurrentLine = 0;
uint32_t CompiledLines = 0;
bool AssemblyRunning = true;
int IncludeDepth = -1;
CStatementSource* StatementSource = nullptr;

namespace {

// Each file is read in large blocks, straight into a buffer of its own
// nesting level (an INCLUDE leaves the including file's buffer as it is).
// One byte more holds the end mark (kBufferEnd) after the bytes read, which
// stops every scan of plain bytes at the buffer's end without a bounds test
// per byte; after it come zeros, as far as a scan may look ahead in one step.
constexpr size_t kReadChunk = 64 * 1024;
// The end mark 0x1A needs a decision in every scanner state, as line ends
// do, but is no line end: a plain line that reaches the buffer's end is
// turned away by its end character alone. The general path never takes it
// (it stops at the buffer's end first), so it is no end of the file there.
constexpr char kBufferEnd = 0x1A;
// No source comes near this; a larger one (or a pipe or device that never
// ends) is refused rather than read for minutes.
constexpr uint64_t kMaxSourceBytes = 256u << 20;
constexpr int kLineLimit = kLineBufferSize - 2;  // the longest statement: 2046 characters

// Windows-1251 to code page 866, for the bytes 0x80-0xFF.
const unsigned char kCp866[128] = {
    0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF,
    0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF,
    0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xF0, 0xD8, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE,
    0xDF, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF1, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0x20,
    0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F,
    0x90, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F,
    0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF,
    0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF,
};

// Bytes that change no scanner state, one bit per state of the scanner:
// before the label field has ended, after it, inside a '...' string, inside
// a "..." string, inside a comment. Line ends and the end mark count
// everywhere; colons, quotes, comment starts and (before the label field has
// ended) blanks outside strings and comments; a string's own closing quote.
enum : uint8_t {
  PLAIN_LABEL = 1,
  PLAIN_CODE = 2,
  PLAIN_SINGLE = 4,
  PLAIN_DOUBLE = 8,
  PLAIN_COMMENT = 16,
};
// The reader state of the file being read; saved and restored around INCLUDE.
struct ReaderState {
  CFile* File = nullptr;
  char* Buffer = nullptr;        // kReadChunk + 1 bytes
  bool Ended = false;            // end of file or a 0x1A byte was met
  size_t Position = 0;           // the next byte
  size_t End = 0;                // after the last byte read
  bool InSingleQuote = false;
  bool InDoubleQuote = false;
  bool InComment = false;
  bool PastLabelField = false;
  bool ContinuedStatement = false;
  bool NewPhysicalLine = true;
  uint8_t Plain = PLAIN_LABEL;   // the bit of the state the four flags above make
  // The text after the last line end has been delivered as the file's final
  // statement (possibly by a block reader, inside a statement being parsed).
  bool FinalDelivered = false;
  uint64_t BytesRead = 0;
  // Where the file was opened (the INCLUDE statement), for the size message;
  // OpenerName is null for a command-line file.
  const char* OpenerName = nullptr;
  const char* FileName = nullptr;
  uint32_t OpenerLine = 0;
  // The last line one of whose statements does not stand in LineBuffer as
  // it stands in the file, but for the blank put after a label's colon: a
  // statement continued after a separator colon, or a label followed by
  // more than one colon. A message about it gets no column. 0: none yet.
  uint32_t UnmappedLine = 0;
};

ReaderState Reader;
// One read buffer per nesting level, kept for the run.
std::unique_ptr<char[]> ReadBuffers[kMaxIncludeDepth + 1];

char* ReadBufferFor(int depth) {
  std::unique_ptr<char[]>& buffer = ReadBuffers[depth];
  if (!buffer) buffer.reset(new char[kReadChunk + 1 + kScanBlock]());
  return buffer.get();
}

void ClearScannerFlags() {
  Reader.InSingleQuote = Reader.InDoubleQuote = Reader.InComment = false;
  Reader.PastLabelField = Reader.ContinuedStatement = false;
  Reader.Plain = PLAIN_LABEL;
}

// The size message names the statement that opened the file, or no
// position at all for a command-line file.
[[noreturn]] void RefuseLargeSource(const char* openerName, uint32_t openerLine, const char* fileName) {
  char message[64];
  std::snprintf(message, sizeof(message), "Source file over %llu bytes",
                static_cast<unsigned long long>(kMaxSourceBytes));
  const std::string shown = fileName;
  CopyText(CurrentFileName, sizeof(CurrentFileName), openerName ? openerName : "");
  CurrentLine = openerLine;
  ReportError(message, shown.c_str(), LEVEL_FATAL);
  ExitAssembler(1);
}

// Refills the read buffer when it is empty; false when the file has no more.
[[gnu::noinline]] bool Refill() {
  if (Reader.Ended || !Reader.File) return false;
  const size_t count = Reader.File->Read(Reader.Buffer, kReadChunk);
  Reader.BytesRead += count;
  if (Reader.BytesRead > kMaxSourceBytes) RefuseLargeSource(Reader.OpenerName, Reader.OpenerLine, Reader.FileName);
  Reader.Position = 0;
  Reader.End = count;
  Reader.Buffer[count] = kBufferEnd;
  if (count == 0) Reader.Ended = true;
  return count > 0;
}

inline bool FillBuffer() { return Reader.Position < Reader.End || Refill(); }

// Consumes the next byte if it equals c.
inline bool TakeNext(char c) {
  if (!FillBuffer() || Reader.Buffer[Reader.Position] != c) return false;
  ++Reader.Position;
  return true;
}

// The statement being collected into LineBuffer, and where its first byte
// that substitution must look at (a quote, a slash, a comment start, a NUL)
// was put; -1 while there is none.
int Length = 0;
int FirstSpecial = -1;

// Each physical line is counted once, before its first statement is used.
void CountPhysicalLine() {
  if (Reader.NewPhysicalLine) {
    ++CurrentLine;
    ++CompiledLines;
    Reader.NewPhysicalLine = false;
  }
}

// Reported as soon as the statement outgrows the buffer, not at its line
// end: a file that never ends its line (a device, a huge file) would
// otherwise be read for ever.
[[noreturn]] void LineTooLong() {
  CountPhysicalLine();
  ReportError("Line too long", nullptr, LEVEL_FATAL);
  ExitAssembler(1);  // not reached: a fatal report ends the run
}

void Put(char c) {
  if (Length >= kLineLimit) LineTooLong();
  LineBuffer[Length++] = c;
}

// Only a statement continued on the line read last starts with a blank of
// its own. Out of line: the reader's loops keep their registers.
[[gnu::noinline, gnu::cold]] void StartContinuedStatement(char blank) {
  Reader.UnmappedLine = CurrentLine;
  Put(blank);
}

void StartStatement(char blank) {
  Length = 0;
  FirstSpecial = -1;
  if (blank) StartContinuedStatement(blank);
}

// The colons after a label's first one go; the label's line then has no
// columns.
[[gnu::noinline, gnu::cold]] void DropLabelColons() {
  while (TakeNext(':')) {
  }
  Reader.UnmappedLine = CurrentLine + (Reader.NewPhysicalLine ? 1 : 0);
}

// Terminates the statement of length bytes, counts its physical line, and
// parses it unless the caller collects statements itself; the scanner flags
// are clear. Prefix and copied as ParseLine takes them.
[[gnu::always_inline]] inline void HandOver(bool parse, bool lineEnd, int length, int prefix, bool copied) {
  LineBuffer[length] = 0;
  CountPhysicalLine();
  if (lineEnd) Reader.NewPhysicalLine = true;
  if (parse) ParseLine(prefix, copied);
}

void Deliver(bool parse, bool lineEnd) {
  // The flags of a finished line must not leak into statements that a
  // directive reads itself while this one is parsed.
  if (lineEnd) ClearScannerFlags();
  HandOver(parse, lineEnd, Length, FirstSpecial < 0 ? Length : FirstSpecial, false);
}

struct PlainTable {
  uint8_t Bits[256];
  constexpr PlainTable() : Bits() {
    for (int c = 0; c < 256; ++c) {
      uint8_t bits = PLAIN_LABEL | PLAIN_CODE | PLAIN_SINGLE | PLAIN_DOUBLE | PLAIN_COMMENT;
      if (c == '\n' || c == '\r' || c == 0x1A) bits = 0;
      // A NUL ends the statement for every later scan: substitution must see it.
      if (c == 0) bits &= ~(PLAIN_LABEL | PLAIN_CODE);
      if (c == ':' || c == ';' || c == '/') bits &= ~(PLAIN_LABEL | PLAIN_CODE);
      if (c == '\'') bits &= ~(PLAIN_LABEL | PLAIN_CODE | PLAIN_SINGLE);
      if (c == '"') bits &= ~(PLAIN_LABEL | PLAIN_CODE | PLAIN_DOUBLE);
      // The NUL byte is no blank.
      if (c != 0 && static_cast<signed char>(c) <= 32) bits &= ~PLAIN_LABEL;
      Bits[c] = bits;
    }
  }
};
constexpr PlainTable kPlainTable;

// Called after every change of the scanner flags.
void NoteFlags() {
  if (Reader.InComment) Reader.Plain = PLAIN_COMMENT;
  else if (Reader.InSingleQuote) Reader.Plain = PLAIN_SINGLE;
  else if (Reader.InDoubleQuote) Reader.Plain = PLAIN_DOUBLE;
  else Reader.Plain = Reader.PastLabelField ? PLAIN_CODE : PLAIN_LABEL;
}

#ifdef BRIMVEX_BYTE_BLOCKS
// The control characters of x but the tab: line ends, the end mark and NUL
// among them. A tab is plain wherever a block is scanned.
// SSE2 has no unsigned comparison of bytes, but an unsigned minimum: a
// minimum, a comparison and an exclusive or, not the four steps of a mask
// and two tests.
inline CScanBlock ControlMarks(CScanBlock x) {
#if defined(__SSE2__)
  // The bytes up to 31 are those their minimum with 31 leaves as they are;
  // the tab is one of them, so the exclusive or clears it.
  const __m128i v = reinterpret_cast<__m128i>(x);
  const CScanBlock low = reinterpret_cast<CScanBlock>(_mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(31)), v));
  return low ^ (x == '\t');
#else
  return ((x & 0xE0) == 0) & ~(x == '\t');
#endif
}

// The quotes, slashes, colons and ';' of x: what needs a decision in the
// code of a statement. Pairs that differ in one bit take one test each:
// '\'' (0x27) and '/' (0x2F) differ only in 0x08, ':' and ';' only in 0x01.
inline CScanBlock CodeMarks(CScanBlock x) { return (x == '"') | ((x & 0xF7) == '\'') | ((x | 1) == ';'); }
#endif

// Skips whole blocks in which no byte can need a decision in the given
// state, and returns the first byte that may: a control character (line
// ends and the end mark are among them), or one of the state's own
// characters.
const char* SkipQuietBlocks(const char* p, uint8_t bit) {
#ifdef BRIMVEX_BYTE_BLOCKS
  typedef signed char CSignedBlock __attribute__((vector_size(kScanBlock)));
  for (;; p += kScanBlock) {
    const CScanBlock x = LoadScanBlock(p);
    CScanBlock stop;
    // In the label field every blank stops (the bytes from 0x80 are blanks
    // too), and with them the control characters.
    if (bit == PLAIN_LABEL) stop = reinterpret_cast<CScanBlock>(reinterpret_cast<CSignedBlock>(x) < 33) | CodeMarks(x);
    else stop = ControlMarks(x);
    if (bit == PLAIN_CODE) stop |= CodeMarks(x);
    else if (bit == PLAIN_SINGLE) stop |= x == '\'';
    else if (bit == PLAIN_DOUBLE) stop |= x == '"';
    const int first = FirstMarked(stop);
    if (first < kScanBlock) return p + first;
  }
#else
  (void)bit;
  return p;
#endif
}

// Appends count bytes from the read position (start) to the statement, which
// has room for them, and moves the read position past them.
[[gnu::always_inline]] inline void AppendRun(const char* start, size_t count) {
  char* const out = LineBuffer + Length;
#ifdef BRIMVEX_BYTE_BLOCKS
  // Whole blocks, where the statement has room for the last one: the bytes
  // copied after the run lie after the statement's end or are overwritten.
  // The read buffer's look-ahead covers the reads.
  if (Length + count + kScanBlock <= sizeof(LineBuffer)) {
    for (size_t i = 0; i < count; i += kScanBlock) StoreScanBlock(out + i, LoadScanBlock(start + i));
  } else
#endif
  {
    std::memcpy(out, start, count);
  }
  Length += static_cast<int>(count);
  Reader.Position += count;
}

// Whether the identifier (letter or '.', then letters, digits, '_') at the
// start of text is a directive name: the instruction word's key, read where
// it stands (no directive has an empty name).
bool StartsWithDirective(char* text) {
  if (!IsLetter(*text) && *text != '.') return false;
  CNameKey key;
  return ScanInstructionKey(text, key) && DirectiveTable.Contains(key);
}

// Whether the colon at colon, the first byte of a plain line to need a
// decision, is the one that ends a label: the general path puts a blank
// after it and goes on past the label field. Not so for a colon after a
// blank (the label field has ended: it separates statements), for one
// after a directive's name, or for two colons (left to the general path).
bool EndsLabelField(const char* start, size_t colon) {
  if (colon == 0 || start[colon + 1] == ':') return false;
  for (size_t i = 0; i < colon; ++i)
    if (IsBlank(start[i])) return false;
  // LineBuffer holds the word: no name character follows it at the colon.
  return !StartsWithDirective(LineBuffer);
}

// Most lines hold no colon, quote, slash or control character but the tab
// before their line end or a ';' comment: such a line, read whole from the
// start of a fresh statement, is taken in one step, without the scanner
// states: the flags the general path would set for it, its line end would
// clear again. False, with nothing taken (LineBuffer, and SubstBuffer1 when
// copying, may have been written), for any other line, or one that the read
// buffer does not hold to its line end. The line taken is described in
// line (Named: a define's name may start in the code part); Length and
// FirstSpecial are left as they are: the statement is handed over from line.
//
// Copying (only for a statement handed straight to ParseLine, whose first
// substitution scan writes SubstBuffer1 anyway, so nothing there is still in
// use), the code part also goes into SubstBuffer1, and with marks (1 or 3:
// the comparisons of a CQuickMarker) the blocks are looked at for a place
// where a define's name may start: where there is none, the copied prefix
// tells substitution that its work is done. Without marks (the start
// characters are none, or too many for the block scan) nothing is looked
// for: with none there is nothing to find, and too many make substitution
// scan the statement itself.
struct PlainLine {
  int Length;  // to the line end
  int Prefix;  // to the ';' comment, or the whole line
  bool Named;
  // Not taken: where the first byte that needs a decision is, when it is
  // a quote, a slash, a colon or ';' (all before it is in LineBuffer
  // already); -1 otherwise.
  int Resume;
};
// Scans the blocks of a plain line from its byte at, outside any quote or
// comment, to the first byte that needs a decision, and returns its place
// in end; false when the statement has no room for the blocks. Every block
// goes into the statement as it is read, Shift bytes further on (1 past a
// label's colon: the general path puts a blank after it), and copying into
// SubstBuffer1 too, where with marks it is looked at for define names.
// The blocks of a plain line go into the statement only while they end
// within one byte past the longest statement: the line end found in them
// then lies within the limit, and no test of its length is needed.
constexpr size_t kPlainLineRoom = kLineLimit + 1;
static_assert(kPlainLineRoom <= sizeof(LineBuffer));

template <bool copy, int marks, size_t Shift>
[[gnu::always_inline]] inline bool ScanPlainBlocks(const char* start, size_t at, bool& named, size_t& end) {
  // As substitution last made them: it trusts the copied prefix only where
  // they are still current, and where they are few enough for the block
  // scan (their marks mean nothing otherwise).
  [[maybe_unused]] const CQuickMarker<marks ? marks : 1> quickMarks(QuickStarts);
  for (;; at += kScanBlock) {
    if (at + Shift + kScanBlock > kPlainLineRoom) return false;
    const CScanBlock x = LoadScanBlock(start + at);
    StoreScanBlock(LineBuffer + at + Shift, x);
    // One bit per byte that needs a decision, the first byte lowest.
    const unsigned stops = MarkBits(ControlMarks(x) | CodeMarks(x));
    if constexpr (copy) {
      StoreScanBlock(SubstBuffer1 + at + Shift, x);
      // Most marks are a '_' inside a name, and many names have one: each
      // mark before the block's stop is judged as substitution would judge
      // it, mostly by the byte before it. The line holds no quote or
      // comment before the stop, and starts outside any identifier (a
      // label's colon, where the statement has a blank, ends a name too).
      // The lowest stop bit less one covers the bytes before it; with no
      // stop, 0 - 1 covers them all.
      if constexpr (marks > 0) {
        // Most blocks have none: the first test is of the marks alone.
        const CScanBlock found = quickMarks(x);
        unsigned bits = MarkBits(found);
        if (bits) {
          const unsigned before = (stops & (0u - stops)) - 1;
          // The marks right after a letter or '_' (most of them) go at once.
          if (bits & before)
            bits = MarkBits(MarksNotAfterLetter(found, x, at > 0 && StartsName(start[at - 1]))) & before;
          else
            bits = 0;
        }
        for (; bits; bits &= bits - 1) {
          if (MayStartDefineName(start, start + at + std::countr_zero(bits))) {
            named = true;
            break;
          }
        }
      }
    }
    if (stops) {
      end = at + static_cast<size_t>(std::countr_zero(stops));
      return true;
    }
  }
}

// The end of a plain line from the first stop of its code part (end): its
// ';' comment and its line end. Shift as ScanPlainBlocks had it.
template <size_t Shift>
[[gnu::always_inline]] inline bool FinishPlainLine(const char* start, size_t end, bool named, PlainLine& line) {
  int comment = -1;
  if (start[end] == ';') {
    comment = static_cast<int>(end + Shift);
    size_t at = end + 1;
    int first;
    for (;; at += kScanBlock) {
      if (at + Shift + kScanBlock > kPlainLineRoom) return false;
      const CScanBlock x = LoadScanBlock(start + at);
      StoreScanBlock(LineBuffer + at + Shift, x);
      if ((first = FirstMarked(ControlMarks(x))) < kScanBlock) break;
    }
    end = at + first;
  }
  const char* const p = start + end;
  if (*p != '\n' && *p != '\r') return false;
  line.Length = static_cast<int>(end + Shift);
  line.Prefix = comment < 0 ? line.Length : comment;
  line.Named = named;
  Reader.Position += end + 1;  // the line end too
  // The other line end character after this one belongs to it. Where the
  // next byte is none (most lines), it is not looked for; at the end mark
  // (the buffer's end, or the end of the file) TakeNext reads on to see the
  // byte after it. Most next bytes are above both line ends and the end
  // mark: one comparison turns them away.
  const unsigned char next = static_cast<unsigned char>(p[1]);
  if (next <= kBufferEnd && (next == '\n' || next == '\r' || next == kBufferEnd))
    TakeNext(*p == '\n' ? '\r' : '\n');
  return true;
}

template <bool copy, int marks>
bool TakePlainLine(PlainLine& line) {
#ifdef BRIMVEX_BYTE_BLOCKS
  const char* const start = Reader.Buffer + Reader.Position;
  bool named = false;
  line.Resume = -1;
  // The end mark put after the bytes read stops every scan.
  size_t end;
  if (!ScanPlainBlocks<copy, marks, 0>(start, 0, named, end)) return false;
  // The stops below 32 are the control characters (the tab is none).
  if (static_cast<unsigned char>(start[end]) >= 32) {
    line.Resume = static_cast<int>(end);
    line.Named = named;
  }
  return FinishPlainLine<0>(start, end, named, line);
#else
  line.Resume = -1;
  return false;
#endif
}

// A line TakePlainLine turned away at a colon (line.Resume) that ends a
// label: taken from the colon on, with the blank the general path puts
// after it. Out of line: the scan of most lines keeps its registers.
template <bool copy, int marks>
[[gnu::noinline]] bool TakeLabelLine(PlainLine& line) {
#ifdef BRIMVEX_BYTE_BLOCKS
  const char* const start = Reader.Buffer + Reader.Position;
  const size_t colon = static_cast<size_t>(line.Resume);
  if (start[colon] != ':' || !EndsLabelField(start, colon)) return false;
  LineBuffer[colon + 1] = ' ';
  if constexpr (copy) SubstBuffer1[colon + 1] = ' ';
  bool named = line.Named;
  size_t end;
  return ScanPlainBlocks<copy, marks, 1>(start, colon + 1, named, end) && FinishPlainLine<1>(start, end, named, line);
#else
  (void)line;
  return false;
#endif
}

// A line not taken whole that starts with its indentation goes on from its
// first byte that needs a decision (resume), in the state the bytes before
// it leave the scanner: past the label field, which the first blank ended.
// Those bytes, none of them a control character but the tab, are what the
// general path would have copied, with no other flag set. False, with
// nothing done, for a line that starts with its label field.
bool ResumePlainRun(int resume) {
  // Too long a run is left to the general path, which reports it.
  if (resume > kLineLimit || !IsBlank(Reader.Buffer[Reader.Position])) return false;
  Length = resume;
  Reader.Position += static_cast<size_t>(resume);
  Reader.PastLabelField = true;
  Reader.Plain = PLAIN_CODE;
  return true;
}

// TakePlainLine for a statement that ParseLine gets straight away, with as
// many marks as the define start characters need.
bool TakePlainStatement(PlainLine& line) {
  const int count = QuickStarts.Count;
  if (count == 1) return TakePlainLine<true, 1>(line);
  if (count > 1) return TakePlainLine<true, 3>(line);
  return TakePlainLine<true, 0>(line);
}

// TakeLabelLine as TakePlainStatement chose TakePlainLine.
bool TakeLabelStatement(PlainLine& line) {
  const int count = QuickStarts.Count;
  if (count == 1) return TakeLabelLine<true, 1>(line);
  if (count > 1) return TakeLabelLine<true, 3>(line);
  return TakeLabelLine<true, 0>(line);
}

// Takes plain lines and parses them, one after another, from the start of a
// fresh statement (Length 0, no scanner flag set). True when it has taken
// at least one and the reader is left to the general loop, which starts
// the next statement; false when the first line is not taken, with the
// statement as the general path goes on with it.
//
// A parsed statement mostly leaves the reader where it was: at the start
// of a fresh line, with the flags clear. Only the few ways it may not
// (block readers that stopped after a separator colon or at the buffer's
// end, END) send the loop back; and there the line counting need not test
// for a new physical line: every statement not continued after a colon
// starts one.
bool TakePlainStatements() {
  bool taken = false;
  for (;;) {
    PlainLine line;
    if (!TakePlainStatement(line)) {
      // A statement read while the last one was parsed has left its own
      // length behind.
      if (taken) StartStatement(0);
      if (line.Resume <= 0 || ResumePlainRun(line.Resume) || !TakeLabelStatement(line)) return false;
    }
    LineBuffer[line.Length] = 0;
    ++CurrentLine;
    ++CompiledLines;
    ParseLine(line.Prefix, !line.Named);
    taken = true;
    // A statement continued after a colon is past its label field (the
    // colon ended it, and both are cleared together at the line end), so
    // the label state alone tells that none is.
    if (Reader.Plain != PLAIN_LABEL || !AssemblyRunning || Reader.Position >= Reader.End) return true;
  }
}

// Copies the run of plain bytes at the read position into the statement.
// Stops at the first byte that needs a decision, or at the buffer's end. A
// blank that ends the label field (the indentation of most lines) is taken
// on the way: it only sets PastLabelField.
void CopyPlainRun() {
  uint8_t bit = Reader.Plain;
  const char* const start = Reader.Buffer + Reader.Position;
  const char* end = start;
  for (;;) {
    end = SkipQuietBlocks(end, bit);
    const unsigned char c = static_cast<unsigned char>(*end);
    if (kPlainTable.Bits[c] & bit) {
      ++end;
    } else if (bit == PLAIN_LABEL && IsBlank(static_cast<char>(c)) && c != '\n' && c != '\r' && c != 0x1A) {
      Reader.PastLabelField = true;
      bit = Reader.Plain = PLAIN_CODE;
      ++end;
    } else {
      break;
    }
  }
  const size_t count = static_cast<size_t>(end - start);
  if (count == 0) return;
  if (count > static_cast<size_t>(kLineLimit - Length)) LineTooLong();
  AppendRun(start, count);
}


}  // namespace

void ConvertCharacters(char* text) {
  for (; *text; ++text) {
    const unsigned char c = static_cast<unsigned char>(*text);
    if (c >= 0x80) *text = static_cast<char>(kCp866[c - 0x80]);
  }
}

bool SourceInputRemains() { return FillBuffer(); }

void ReadLines(bool parse) {
  StartStatement(Reader.ContinuedStatement ? '\t' : 0);
  while (AssemblyRunning) {
    if (!FillBuffer()) {
      // The text since the last line end is the file's final statement.
      if (Reader.FinalDelivered) return;
      Reader.FinalDelivered = true;
      Deliver(parse, true);
      return;
    }
    // An empty statement is no continued one (that starts with a blank);
    // in the label state no quote, comment or label-field flag is set
    // either (the state would show it), and taking a plain line sets none:
    // the flags are clear for HandOver.
    if (Length == 0 && Reader.Plain == PLAIN_LABEL) {
      if (!parse) {
        PlainLine line;
        if (TakePlainLine<false, 0>(line) ||
            (line.Resume > 0 && !ResumePlainRun(line.Resume) && TakeLabelLine<false, 0>(line))) {
          HandOver(false, true, line.Length, line.Prefix, !line.Named);
          return;
        }
      } else if (TakePlainStatements()) {
        StartStatement(Reader.ContinuedStatement ? ' ' : 0);
        continue;
      }
    }
    // Most bytes need no decision: whole runs of them are copied at once.
    CopyPlainRun();
    if (Reader.Position == Reader.End) continue;
    const char c = Reader.Buffer[Reader.Position++];
    const bool inString = Reader.InSingleQuote || Reader.InDoubleQuote;

    if (c == '\n' || c == '\r') {
      TakeNext(c == '\n' ? '\r' : '\n');
      Deliver(parse, true);
      if (!parse) return;
      // The statement just parsed may have read further statements itself
      // (an IF block, a macro body) and stopped after a separator colon.
      StartStatement(Reader.ContinuedStatement ? ' ' : 0);
      continue;
    }
    if (c == 0x1A) {
      Reader.Ended = true;
      Reader.Position = Reader.End;
      continue;
    }
    if (c == ':' && !inString && !Reader.InComment) {
      bool separator = Reader.PastLabelField;
      if (!separator && !Reader.ContinuedStatement) {
        LineBuffer[Length] = 0;
        separator = StartsWithDirective(LineBuffer);
        if (!separator) {
          // A colon directly after the first word ends a label.
          Put(':');
          Put(' ');
          if (TakeNext(':')) DropLabelColons();
          Reader.PastLabelField = true;
          NoteFlags();
          continue;
        }
      }
      if (separator) {
        while (TakeNext(':')) {
        }
        Reader.ContinuedStatement = true;
        Reader.PastLabelField = true;
        NoteFlags();
        Deliver(parse, false);
        if (!parse) return;
        // A block read by the statement may have ended at a line end.
        StartStatement(Reader.ContinuedStatement ? ' ' : 0);
        continue;
      }
    }
    if (c == '\'' && !Reader.InDoubleQuote && !Reader.InComment) {
      Reader.InSingleQuote = !Reader.InSingleQuote;
    } else if (c == '"' && !Reader.InSingleQuote && !Reader.InComment) {
      Reader.InDoubleQuote = !Reader.InDoubleQuote;
    } else if (!inString && !Reader.InComment) {
      // Two slashes start a comment; the first is the byte just before
      // (a statement starts with a blank or nothing, never with a slash
      // carried over from the statement before).
      if (c == ';' || (c == '/' && Length > 0 && LineBuffer[Length - 1] == '/')) Reader.InComment = true;
      else if (IsBlank(c)) Reader.PastLabelField = true;
    }
    NoteFlags();
    if (FirstSpecial < 0) FirstSpecial = Length;
    Put(c);
  }
}

bool StatementInputRemains() {
  return StatementSource ? *StatementSource->Position != nullptr : SourceInputRemains();
}

void NextStatement() {
  if (!StatementSource) {
    ReadLines(false);
    return;
  }
  CStringList* const node = *StatementSource->Position;
  if (!node) {
    LineBuffer[0] = 0;
    return;
  }
  CopyText(LineBuffer, sizeof(LineBuffer), node->Text.c_str());
  *StatementSource->Position = node->Next;
  if (StatementSource->RepeatBody) {
    CurrentLine = node->Line;
    ++CompiledLines;
  }
}

bool ReadStatement() {
  if (!AssemblyRunning) return false;
  const bool remains = StatementInputRemains();
  // The source file still yields its final (empty) statement.
  if (remains || !StatementSource) NextStatement();
  return remains;
}

bool ReadBody(CStringList*& list, const char* keyword) {
  list = nullptr;
  CStringList* last = nullptr;
  for (;;) {
    if (!StatementInputRemains()) {
      if (!StatementSource) ReportError("Unexpected end of file", nullptr, LEVEL_FATAL);
      return false;
    }
    if (!AssemblyRunning) return false;
    NextStatement();
    char* p = LineBuffer;
    if (StartsWithKeyword(p, keyword)) {
      ParsePointer = SubstituteRest(p);
      return true;
    }
    CStringList* node = new CStringList(LineBuffer);
    if (last) last->Next = node;
    else list = node;
    last = node;
    ListSkippedLine(LineBuffer);
  }
}

std::string FindIncludeFile(const char* name, size_t* nameStart) {
  std::string path = PlatformJoinPath(CurrentDirectory, name);
  if (!PlatformFileExists(path.c_str())) {
    const char* bare = *name == '<' ? name + 1 : name;
    bool found = false;
    for (CStringList* directory = IncludePaths; directory && !found; directory = directory->Next) {
      std::string candidate = PlatformJoinPath(directory->Text, bare);
      if (PlatformFileExists(candidate.c_str())) {
        path = candidate;
        found = true;
      }
    }
    if (!found) path = PlatformJoinPath(CurrentDirectory, name);
  }
  if (nameStart) *nameStart = PlatformFileNameStart(path.c_str());
  return path;
}

namespace {

// Every source file opened in this run, by the path it was opened with.
std::vector<std::string> OpenedSources;

void RememberSource(const std::string& path) {
  for (const std::string& known : OpenedSources)
    if (known == path) return;
  OpenedSources.push_back(path);
}

}  // namespace

void ReleaseReader() {
  for (std::unique_ptr<char[]>& buffer : ReadBuffers) buffer.reset();
  OpenedSources.clear();
  OpenedSources.shrink_to_fit();
}

bool IsSourceFile(const char* name) {
  for (const std::string& path : OpenedSources)
    if (PlatformSameFile(path.c_str(), name)) return true;
  // Before pass 1 (the listing is opened then) only the command line knows
  // the sources; they are named relative to the working directory.
  if (OpenedSources.empty()) {
    for (int i = 0; i < SourceFileCount; ++i)
      if (PlatformSameFile(SourceFiles[i], name)) return true;
  }
  return false;
}

void AssembleFile(const char* name) {
  if (++IncludeDepth > kMaxIncludeDepth) ReportError("Over 20 files nested", nullptr, LEVEL_FATAL);
  size_t nameStart = 0;
  const std::string fullPath = FindIncludeFile(name, &nameStart);
  if (*name == '<') ++name;

  CFile file;
  if (!file.Open(fullPath.c_str(), "rb")) ReportError("Error opening file", name, LEVEL_FATAL);
  RememberSource(fullPath);
  if (ListingBySourceLine) ListSourceFileStart(name, fullPath.c_str());
  NoteInputFile(fullPath.c_str());

  const uint32_t savedLine = CurrentLine;
  const std::string savedFileName = CurrentFileName;
  // A regular file is judged by its size before any of it is read; a pipe
  // or a device is counted as it is read.
  const bool included = IncludeDepth > 0;
  if (PlatformFileSize(fullPath.c_str()) > kMaxSourceBytes)
    RefuseLargeSource(included ? savedFileName.c_str() : nullptr, savedLine, name);
  const std::string savedDirectory = CurrentDirectory;
  CurrentLine = 0;
  // Editors open the file that a message of the gnu form names from the
  // working directory: there it is the path as found, below that directory.
  const std::string found = GnuMessageFormat && !FullPathInMessages
                                ? PlatformPathBelow(WorkingDirectory, fullPath.c_str()) : std::string();
  const char* shownName = FullPathInMessages ? fullPath.c_str() : GnuMessageFormat ? found.c_str() : name;
  CopyText(CurrentFileName, sizeof(CurrentFileName), shownName);
  CurrentDirectory = PlatformDirectoryOf(fullPath, nameStart);

  // Every file starts with a clean reader, also when the last statement of
  // the previous pass was cut short by END in the middle of a line.
  Reader = ReaderState();
  Reader.File = &file;
  Reader.OpenerName = included ? savedFileName.c_str() : nullptr;
  Reader.OpenerLine = savedLine;
  Reader.FileName = name;
  Reader.Buffer = ReadBufferFor(IncludeDepth);
  // The file's statements come from the file, also when it is included
  // from a macro body or a DUP replay.
  CStatementSource* const savedSource = StatementSource;
  StatementSource = nullptr;
  ReadLines(true);
  StatementSource = savedSource;

  file.Close();
  Reader.File = nullptr;
  if (ListingBySourceLine) ListSourceFileEnd(name);
  --IncludeDepth;
  CurrentDirectory = savedDirectory;
  CopyText(CurrentFileName, sizeof(CurrentFileName), savedFileName.c_str());
  if (CurrentLine > MaxLineNumber) MaxLineNumber = CurrentLine;
  CurrentLine = savedLine;
}

void IncludeFile(const char* name) {
  const ReaderState saved = Reader;
  AssembleFile(name);
  Reader = saved;
}

void IncludeDirective() {
  const std::string name = ScanFileName(ParsePointer, false);
  ListLine();
  // The included statements reuse the substitution buffers; the rest of this
  // statement must still be there to be checked when they are done.
  char* const savedPointer = ParsePointer;
  std::unique_ptr<char[]> saved(new char[2 * kSubstBufferSize]);
  std::memcpy(saved.get(), SubstBuffer1, kSubstBufferSize);
  std::memcpy(saved.get() + kSubstBufferSize, SubstBuffer2, kSubstBufferSize);
  {
    const CHeldComment held;
    IncludeFile(name.c_str());
  }
  std::memcpy(SubstBuffer1, saved.get(), kSubstBufferSize);
  std::memcpy(SubstBuffer2, saved.get() + kSubstBufferSize, kSubstBufferSize);
  ParsePointer = savedPointer;
  LineListed = true;
}

namespace {

// The start of the statement buffer (LineBuffer, SubstBuffer1, SubstBuffer2)
// that holds p, or null.
const char* StatementBufferOf(const char* p) {
  const auto at = reinterpret_cast<uintptr_t>(p);
  const auto within = [at](const char* buffer, size_t size) {
    return at - reinterpret_cast<uintptr_t>(buffer) < size;
  };
  if (within(LineBuffer, kLineBufferSize)) return LineBuffer;
  if (within(SubstBuffer1, kSubstBufferSize)) return SubstBuffer1;
  if (within(SubstBuffer2, kSubstBufferSize)) return SubstBuffer2;
  return nullptr;
}

// Whether the text of a substitution buffer is the statement of LineBuffer
// as read, comments aside: nothing before its end was replaced or removed,
// so an offset in it is the same offset in the statement. A buffer that
// holds only the rest of a statement, or another statement, is none.
bool MatchesStatement(const char* buffer, size_t size, size_t statementLength) {
  if (buffer == LineBuffer) return true;
  const void* end = std::memchr(buffer, 0, size);
  if (!end) return false;
  const size_t length = static_cast<size_t>(static_cast<const char*>(end) - buffer);
  if (length > statementLength || std::memcmp(buffer, LineBuffer, length) != 0) return false;
  const char* rest = LineBuffer + length;
  while (*rest && IsBlank(*rest)) ++rest;
  return !*rest || *rest == ';' || (rest[0] == '/' && (rest[1] == '/' || rest[1] == '*'));
}

// Whether a directive's name starts text, as --dirbol lets one do in the
// first column. (The reader's own test is left to the reader.)
bool DirectiveStarts(const char* text) {
  if (!IsLetter(*text) && *text != '.') return false;
  char* p = const_cast<char*>(text);
  CNameKey key;
  return ScanInstructionKey(p, key) && DirectiveTable.Contains(key);
}

// The offset of the statement's operand in text: past the label field, the
// instruction or directive word and the blanks after it; the word's own
// offset when nothing follows it, 0 when there is no word either.
size_t OperandOffset(const char* text) {
  size_t i = 0;
  if (text[0] && !IsBlank(text[0]) && !(DirectivesAtLineStart && DirectiveStarts(text))) {
    while (text[i] && !IsBlank(text[i]) && text[i] != ':' && text[i] != '=') ++i;
    while (text[i] == ':') ++i;
  }
  while (text[i] && IsBlank(text[i])) ++i;
  const size_t word = i;
  while (text[i] && IsLabelChar(text[i])) ++i;
  // A word of no name characters (`=`, `##`) is one character long.
  if (i == word && text[i] && !IsBlank(text[i])) ++i;
  while (text[i] && IsBlank(text[i])) ++i;
  if (text[i]) return i;
  return text[word] ? word : 0;
}

}  // namespace

uint32_t MessageColumn(const char* detail) {
  // Only a statement read from the source file, where the position of a
  // byte in LineBuffer tells its column; not one that a macro, DUP or .N
  // generated, nor one continued after a separator colon.
  if (IncludeDepth < 0 || !Reader.File || StatementSource || ExpandingLines) return 0;
  if (Reader.UnmappedLine == CurrentLine) return 0;
  const void* end = std::memchr(LineBuffer, 0, sizeof(LineBuffer));
  if (!end) return 0;
  const size_t statementLength = static_cast<size_t>(static_cast<const char*>(end) - LineBuffer);

  // The reader puts a blank after the colon of a label (and after nothing
  // else in a statement that starts its line).
  size_t inserted = 0;
  if (LineBuffer[0] && !IsBlank(LineBuffer[0])) {
    size_t i = 0;
    for (; LineBuffer[i] && !IsBlank(LineBuffer[i]) && LineBuffer[i] != ':'; ++i)
      if (LineBuffer[i] == '\'' || LineBuffer[i] == '"' || LineBuffer[i] == ';' || LineBuffer[i] == '/') break;
    if (LineBuffer[i] == ':') {
      if (LineBuffer[i + 1] != ' ') return 0;
      inserted = i + 1;
    }
  }

  // The text the detail quotes from the statement; else the statement's
  // label for a message about the label, its operand for any other.
  size_t offset;
  const char* buffer = detail ? StatementBufferOf(detail) : nullptr;
  const size_t size = buffer == LineBuffer ? kLineBufferSize : kSubstBufferSize;
  if (buffer && MatchesStatement(buffer, size, statementLength)) {
    offset = static_cast<size_t>(detail - buffer);
  } else {
    buffer = StatementBufferOf(ParsePointer);
    if (!buffer || !MatchesStatement(buffer, buffer == LineBuffer ? kLineBufferSize : kSubstBufferSize, statementLength))
      return 0;
    offset = InLabelField ? 0 : OperandOffset(buffer);
  }
  if (offset > statementLength) return 0;
  if (inserted && offset >= inserted) return static_cast<uint32_t>(offset == inserted ? offset + 1 : offset);
  return static_cast<uint32_t>(offset + 1);
}
