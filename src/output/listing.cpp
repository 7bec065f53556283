// The listing: one line per statement of pass 3 with its line number,
// include depth, address and bytes, and extra rows for long byte runs; or,
// in the source-line layout, one line per physical source line.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "driver/platform.h"
#include "output/output.h"
#include "source/source.h"

uint32_t NextListAddress = 0;
bool ExpandingLines = false;
bool LineListed = false;
bool ListingBySourceLine = false;

namespace {

constexpr int kListingLineSize = 4096;
constexpr int kRowValues = 32;
constexpr int kByteColumnWidth = 12;

char ListingLine[kListingLineSize];

const char kHexDigits[] = "0123456789ABCDEF";

// Builds one line in ListingLine; a text too long for it is cut, but the
// line end always fits.
class CLineBuilder {
 public:
  void Char(char c) {
    if (used_ + 2 < kListingLineSize) ListingLine[used_++] = c;
  }
  void LineEnd() { ListingLine[used_++] = '\n'; }
  void Text(const char* text) {
    while (*text) Char(*text++);
  }
  void Hex2(int value) {
    Char(kHexDigits[(value >> 4) & 0xF]);
    Char(kHexDigits[value & 0xF]);
  }
  void Hex4(uint32_t value) {
    Hex2(static_cast<int>((value >> 8) & 0xFF));
    Hex2(static_cast<int>(value & 0xFF));
  }
  void Spaces(int count) {
    while (count-- > 0) Char(' ');
  }
  const char* Finish() {
    ListingLine[used_] = 0;
    return ListingLine;
  }

 private:
  int used_ = 0;
};

uint32_t StatementAddress() {
  return ListAddress == -1 ? NextListAddress : static_cast<uint32_t>(ListAddress);
}

// Line number and include-depth marks: the part that byte rows repeat.
void LinePrefix(CLineBuilder& line) {
  char number[16];
  const int width = LineNumberWidth < 1 ? 1 : (LineNumberWidth > 10 ? 10 : LineNumberWidth);
  std::snprintf(number, sizeof(number), "%0*lu", width, static_cast<unsigned long>(CurrentLine));
  line.Text(number);
  for (int depth = 1; depth <= 3; ++depth) line.Char(IncludeDepth >= depth ? '+' : ' ');
}

void ByteColumn(CLineBuilder& line) {
  if (LineBytesCount >= 6) {
    line.Spaces(kByteColumnWidth);
  } else if (LineBytesCount == 5) {
    for (int i = 0; i < 5; ++i) line.Hex2(LineBytes[i]);
    line.Spaces(2);
  } else {
    for (int i = 0; i < LineBytesCount; ++i) {
      line.Hex2(LineBytes[i]);
      line.Char(' ');
    }
    line.Spaces(kByteColumnWidth - 3 * LineBytesCount);
  }
}

// Only the values that fit the record are listed for a statement that
// emitted more than it holds.
void ByteRows(uint32_t address) {
  for (int first = 0, row = 0; first < LineBytesCount; first += kRowValues, ++row) {
    CLineBuilder line;
    LinePrefix(line);
    line.Hex4(address + static_cast<uint32_t>(row) * kRowValues);
    line.Char(' ');
    const int end = first + kRowValues < LineBytesCount ? first + kRowValues : LineBytesCount;
    for (int i = first; i < end; ++i) line.Hex2(LineBytes[i]);
    line.LineEnd();
    ListingFile.WriteText(line.Finish());
  }
}

// ---- The source-line layout ------------------------------------------------------------
// Every physical line of a source file is one listing line: the address at
// its start, the bytes of all its statements, tabs to column 24 at least,
// and the line as the file has it. The reader hands the statements over
// without their text as written (labels' colons and separators are
// rewritten), so each source file is read a second time here, line by line,
// in step with the line numbers of its statements: a line is written when
// a statement of a later line arrives, or when the file, an INCLUDE, a
// macro expansion or a DUP replay needs the lines before it written.

constexpr size_t kSourceChunk = 16384;
constexpr int kMaxListedMarks = 256;
constexpr int kTextColumn = 24;
const char kLowerHexDigits[] = "0123456789abcdef";

struct CListedMark {
  int First;
  int Count;
  int Form;
  int Value;
};
// The marks of the statement being listed, in the order of its bytes.
CListedMark ListedMarks[kMaxListedMarks];
int ListedMarkCount = 0;

// A source file read a second time for its lines' text.
struct CSourceLines {
  CFile File;
  std::unique_ptr<char[]> Buffer;
  size_t Position = 0;
  size_t End = 0;
  bool Ended = false;
  uint32_t Listed = 0;  // lines written so far
};
// One per include depth, like the reader's buffers.
CSourceLines SourceLines[kMaxIncludeDepth + 1];

// Where the statements being listed come from, innermost last: a source
// file (its include depth) or generated statements (-1).
std::vector<int> Frames;
constexpr int kGenerated = -1;

// The line of the innermost source file whose statements have been seen
// but which is not written yet (0: none), its address and byte fields.
uint32_t PendingLine = 0;
uint32_t PendingAddress = 0;
std::string PendingBytes;
std::string StatementBytes;

void Put(const char* text, size_t count) { ListingFile.Write(text, count); }
void Put(const std::string& text) { ListingFile.Write(text.data(), text.size()); }

void AppendHexByte(std::string& out, int value) {
  out += ' ';
  out += kLowerHexDigits[(value >> 4) & 0xF];
  out += kLowerHexDigits[value & 0xF];
}

// The byte fields of the statement's record: " xx" for each byte, strings
// and filled blocks by their marks.
void FormatStatementBytes(std::string& out) {
  out.clear();
  int next = 0;
  for (int i = 0; i < ListedMarkCount; ++i) {
    const CListedMark& mark = ListedMarks[i];
    const int first = mark.First < LineBytesCount ? mark.First : LineBytesCount;
    for (; next < first; ++next) AppendHexByte(out, LineBytes[next]);
    if (mark.Form == LISTED_STRING) {
      out += " ..";
    } else if (mark.Form == LISTED_ZEROS) {
      out += " 00...";
    } else {
      out += " 0x";
      out += kLowerHexDigits[(mark.Value >> 4) & 0xF];
      out += kLowerHexDigits[mark.Value & 0xF];
      out += "...";
    }
    const int end = mark.First + mark.Count < LineBytesCount ? mark.First + mark.Count : LineBytesCount;
    if (end > next) next = end;
  }
  for (; next < LineBytesCount; ++next) AppendHexByte(out, LineBytes[next]);
}

// The address, the byte fields and the tabs before the text.
void PutLineStart(uint32_t address, const std::string& bytes) {
  char head[8];
  std::snprintf(head, sizeof(head), "%04x", static_cast<unsigned>(address & 0xFFFF));
  Put(head, 4);
  Put(bytes);
  size_t column = 4 + bytes.size();
  do {
    column = (column / 8 + 1) * 8;
    Put("\t", 1);
  } while (column < static_cast<size_t>(kTextColumn));
}

bool FillSource(CSourceLines& source) {
  if (source.Position < source.End) return true;
  if (source.Ended || !source.File.IsOpen()) return false;
  source.Position = 0;
  source.End = source.File.Read(source.Buffer.get(), kSourceChunk);
  if (source.End == 0) source.Ended = true;
  return source.End > 0;
}

// Whether the file has another line: a byte before its end, which the
// reader takes at 0x1A as it takes the end of the file.
bool SourceHasLine(CSourceLines& source) {
  if (!FillSource(source)) return false;
  if (source.Buffer[source.Position] != 0x1A) return true;
  source.Ended = true;
  source.Position = source.End;
  return false;
}

// Writes the next line's text, then its end: each line end character as a
// space, or after END as it stands; then a line feed. A line end is what the
// reader takes for one: CR, LF, or either followed by the other.
void CopySourceLine(CSourceLines& source, bool afterEnd) {
  while (FillSource(source)) {
    const char* const start = source.Buffer.get() + source.Position;
    const char* const end = source.Buffer.get() + source.End;
    const char* stop = start;
    while (stop < end && *stop != '\n' && *stop != '\r' && *stop != 0x1A) ++stop;
    Put(start, static_cast<size_t>(stop - start));
    source.Position += static_cast<size_t>(stop - start);
    if (stop == end) continue;
    const char first = *stop;
    if (first == 0x1A) {
      source.Ended = true;
      source.Position = source.End;
      break;
    }
    ++source.Position;
    char ends[2] = {first, 0};
    size_t count = 1;
    const char other = first == '\n' ? '\r' : '\n';
    if (FillSource(source) && source.Buffer[source.Position] == other) {
      ends[1] = other;
      count = 2;
      ++source.Position;
    }
    Put(afterEnd ? ends : "  ", count);
    break;
  }
  Put("\n", 1);
  ++source.Listed;
}

// The lines of the file up to and including line, which no statement
// recorded: at address, or after END without one.
void ListSourceLinesThrough(CSourceLines& source, uint32_t line, uint32_t address, bool afterEnd) {
  static const std::string kNoBytes;
  while (source.Listed < line && SourceHasLine(source)) {
    if (afterEnd) Put("\t\t\t", 3);
    else PutLineStart(address, kNoBytes);
    CopySourceLine(source, afterEnd);
  }
}

// A line of bytes whose source line is written already (a statement after
// an INCLUDE, a macro call or an EDUP on the same line): it has no text.
void PutLineWithoutText(uint32_t address, const std::string& bytes) {
  PutLineStart(address, bytes);
  Put(" \n", 2);
}

void WritePendingLine(CSourceLines& source) {
  if (PendingLine == 0) return;
  ListSourceLinesThrough(source, PendingLine - 1, PendingAddress, false);
  if (source.Listed == PendingLine - 1 && SourceHasLine(source)) {
    PutLineStart(PendingAddress, PendingBytes);
    CopySourceLine(source, false);
  } else if (!PendingBytes.empty()) {
    PutLineWithoutText(PendingAddress, PendingBytes);
  }
  PendingLine = 0;
  PendingBytes.clear();
}

// Before an INCLUDE, a macro expansion or a DUP replay: the innermost
// file's lines up to the current one are written.
void WriteSourceLinesSoFar() {
  if (Frames.empty() || Frames.back() == kGenerated) return;
  CSourceLines& source = SourceLines[Frames.back()];
  WritePendingLine(source);
  ListSourceLinesThrough(source, CurrentLine, CurrentAddress, false);
}

bool IsBlankText(const char* text) {
  for (; *text; ++text)
    if (*text != ' ' && *text != '\t') return false;
  return true;
}

void ListSourceStatement(uint32_t address, const char* text) {
  if (Frames.empty()) return;
  FormatStatementBytes(StatementBytes);
  if (Frames.back() == kGenerated) {
    // Blank statements of a body (and the rest of a DUP's line, the text
    // before its EDUP) show nothing.
    if (StatementBytes.empty() && IsBlankText(text)) return;
    PutLineStart(address, StatementBytes);
    ListingFile.WriteText(text);
    Put(" \n", 2);
    return;
  }
  CSourceLines& source = SourceLines[Frames.back()];
  const uint32_t line = CurrentLine;
  if (line == PendingLine) {
    PendingBytes += StatementBytes;
    return;
  }
  if (line <= source.Listed || line < PendingLine) {
    if (!StatementBytes.empty()) PutLineWithoutText(address, StatementBytes);
    return;
  }
  WritePendingLine(source);
  ListSourceLinesThrough(source, line - 1, address, false);
  PendingLine = line;
  PendingAddress = address;
  PendingBytes.swap(StatementBytes);
}

void EndStatement() {
  NextListAddress = CurrentAddress;
  ListAddress = -1;
  LineBytesCount = 0;
  ListedMarkCount = 0;
}

bool ListsSourceLinesNow() { return PassNumber == 3 && ListingFile.IsOpen(); }

}  // namespace

void ListSourceFileStart(const char* name, const char* path) {
  if (!ListsSourceLinesNow() || IncludeDepth < 0 || IncludeDepth > kMaxIncludeDepth) return;
  WriteSourceLinesSoFar();
  if (IncludeDepth == 0) {
    ListingFile.WriteText("# File ");
    ListingFile.WriteText(name);
    ListingFile.WriteText("\n");
  }
  CSourceLines& source = SourceLines[IncludeDepth];
  if (!source.Buffer) source.Buffer.reset(new char[kSourceChunk]);
  source.Position = source.End = 0;
  source.Listed = 0;
  // A file that cannot be read again is listed without its lines.
  source.Ended = !source.File.Open(path, "rb");
  Frames.push_back(IncludeDepth);
}

void ListSourceFileEnd(const char* name) {
  if (!ListsSourceLinesNow() || Frames.empty() || Frames.back() == kGenerated) return;
  CSourceLines& source = SourceLines[Frames.back()];
  WritePendingLine(source);
  // After END the lines are copied as they stand, without an address.
  ListSourceLinesThrough(source, UINT32_MAX, CurrentAddress, !AssemblyRunning);
  ListingFile.WriteText("# End of file ");
  ListingFile.WriteText(name);
  ListingFile.WriteText("\n");
  source.File.Close();
  Frames.pop_back();
}

void ListGeneratedStart() {
  if (!ListsSourceLinesNow()) return;
  WriteSourceLinesSoFar();
  Frames.push_back(kGenerated);
}

void ListGeneratedEnd(const char* name) {
  if (!ListsSourceLinesNow() || Frames.empty() || Frames.back() != kGenerated) return;
  Frames.pop_back();
  ListingFile.WriteText("# End of macro ");
  ListingFile.WriteText(name);
  ListingFile.WriteText("\n");
}

void MarkListedBytes(int first, int count, int form, int value) {
  if (PassNumber != 3 || !ListingBySourceLine || ListedMarkCount == kMaxListedMarks) return;
  ListedMarks[ListedMarkCount++] = {first, count, form, value & 0xFF};
}

void FinishListing() {
  if (!ListingBySourceLine || !ListingFile.IsOpen()) return;
  char line[8];
  std::snprintf(line, sizeof(line), "%04x\n", static_cast<unsigned>(CurrentAddress & 0xFFFF));
  ListingFile.WriteText(line);
}

void ReleaseListing() {
  for (CSourceLines& source : SourceLines) {
    source.File.Close();
    source.Buffer.reset();
  }
  Frames.clear();
  Frames.shrink_to_fit();
  PendingLine = 0;
  std::string().swap(PendingBytes);
  std::string().swap(StatementBytes);
  ListedMarkCount = 0;
  ListingBySourceLine = false;
}

void ListStatementLine() {
  if (PassNumber != 3 || LineListed) {
    LineListed = false;
    LineBytesCount = 0;
    ListedMarkCount = 0;
    return;
  }
  if (ListingBySourceLine) {
    if (ListingFile.IsOpen()) ListSourceStatement(StatementAddress(), LineBuffer);
    EndStatement();
    return;
  }
  if (!ListingFile.IsOpen() || (ExpandingLines && LineBytesCount == 0)) {
    LineBytesCount = 0;
    return;
  }
  const uint32_t address = StatementAddress();
  CLineBuilder line;
  LinePrefix(line);
  line.Hex4(address);
  line.Char(' ');
  ByteColumn(line);
  if (ExpandingLines) line.Char('>');
  line.Text(LineBuffer);
  line.LineEnd();
  ListingFile.WriteText(line.Finish());
  if (LineBytesCount >= 6) ByteRows(address);
  EndStatement();
}

void ListSkippedStatementLine(const char* text) {
  if (PassNumber != 3 || LineListed) {
    LineListed = false;
    LineBytesCount = 0;
    ListedMarkCount = 0;
    return;
  }
  if (ListingBySourceLine) {
    if (ListingFile.IsOpen()) ListSourceStatement(StatementAddress(), text ? text : "");
    EndStatement();
    return;
  }
  if (!ListingFile.IsOpen() || ExpandingLines) {
    LineBytesCount = 0;
    return;
  }
  if (LineBytesCount) ReportError("Internal error lfs", nullptr, LEVEL_FATAL);
  CLineBuilder line;
  LinePrefix(line);
  line.Hex4(StatementAddress());
  line.Char('~');
  line.Spaces(kByteColumnWidth);
  line.Text(text ? text : "");
  line.LineEnd();
  ListingFile.WriteText(line.Finish());
  EndStatement();
}
