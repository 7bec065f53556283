// Finding and opening source files, and cutting their bytes into statements:
// one per physical line, or several where colons separate them.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "directives/directives.h"
#include "driver/driver.h"
#include "driver/platform.h"
#include "expr/expr.h"
#include "output/output.h"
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

constexpr int kReadBufferSize = 8192;
constexpr int kReadChunk = 4096;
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

// The reader state of the file being read; saved and restored around INCLUDE.
struct ReaderState {
  CFile* File = nullptr;
  bool Ended = false;            // end of file or a 0x1A byte was met
  int Position = 0;
  int Unread = 0;
  bool InSingleQuote = false;
  bool InDoubleQuote = false;
  bool InComment = false;
  bool PastLabelField = false;
  bool ContinuedStatement = false;
  bool NewPhysicalLine = true;
  // The text after the last line end has been delivered as the file's final
  // statement (possibly by a block reader, inside a statement being parsed).
  bool FinalDelivered = false;
};

ReaderState Reader;
char ReadBuffer[kReadBufferSize];

void ClearScannerFlags() {
  Reader.InSingleQuote = Reader.InDoubleQuote = Reader.InComment = false;
  Reader.PastLabelField = Reader.ContinuedStatement = false;
}

// Refills the read buffer when it is empty; false when the file has no more.
bool FillBuffer() {
  if (Reader.Unread > 0) return true;
  if (Reader.Ended || !Reader.File) return false;
  const size_t count = Reader.File->Read(ReadBuffer, kReadChunk);
  Reader.Position = 0;
  Reader.Unread = static_cast<int>(count);
  if (count == 0) Reader.Ended = true;
  return count > 0;
}

// Consumes the next byte if it equals c.
bool TakeNext(char c) {
  if (!FillBuffer() || ReadBuffer[Reader.Position] != c) return false;
  ++Reader.Position;
  --Reader.Unread;
  return true;
}

// The statement being collected into LineBuffer.
int Length = 0;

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

void StartStatement(char blank) {
  Length = 0;
  if (blank) Put(blank);
}

// Terminates the statement, counts its physical line, and parses it unless
// the caller collects statements itself.
void Deliver(bool parse, bool lineEnd) {
  LineBuffer[Length] = 0;
  CountPhysicalLine();
  // The flags of a finished line must not leak into statements that a
  // directive reads itself while this one is parsed.
  if (lineEnd) {
    ClearScannerFlags();
    Reader.NewPhysicalLine = true;
  }
  if (parse) ParseLine();
}

// Bytes that change no scanner state: everything but line ends, the end
// mark, colons, quotes, comment starts and blanks.
struct PlainTable {
  bool Plain[256];
  constexpr PlainTable() : Plain() {
    for (int c = 33; c < 128; ++c) Plain[c] = true;
    for (unsigned char c : {':', '\'', '"', ';', '/'}) Plain[c] = false;
  }
};
constexpr PlainTable kPlainTable;

inline bool IsPlain(char c) { return kPlainTable.Plain[static_cast<unsigned char>(c)]; }

// Whether the identifier (letter or '.', then letters, digits, '_') at the
// start of text is a directive name. Directive names are short: a longer
// word is none, and needs no copy.
bool StartsWithDirective(const char* text) {
  char word[32];
  size_t length = 0;
  if (IsLetter(*text) || *text == '.') {
    do {
      if (length + 1 >= sizeof(word)) return false;
      word[length++] = *text++;
    } while (IsAlnum(*text) || *text == '_');
  }
  word[length] = 0;
  return DirectiveTable.Contains(word);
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
  bool previousSlash = false;
  while (AssemblyRunning) {
    if (!FillBuffer()) {
      // The text since the last line end is the file's final statement.
      if (Reader.FinalDelivered) return;
      Reader.FinalDelivered = true;
      Deliver(parse, true);
      return;
    }
    const char c = ReadBuffer[Reader.Position++];
    --Reader.Unread;
    const bool slash = previousSlash;
    previousSlash = false;
    if (IsPlain(c)) {
      // Most bytes need no decision: copy the whole run of them, on local
      // copies of the positions.
      Put(c);
      int position = Reader.Position;
      int unread = Reader.Unread;
      int length = Length;
      while (unread > 0 && IsPlain(ReadBuffer[position])) {
        if (length >= kLineLimit) LineTooLong();
        LineBuffer[length++] = ReadBuffer[position];
        ++position;
        --unread;
      }
      Reader.Position = position;
      Reader.Unread = unread;
      Length = length;
      continue;
    }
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
      Reader.Unread = 0;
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
          while (TakeNext(':')) {
          }
          Reader.PastLabelField = true;
          continue;
        }
      }
      if (separator) {
        while (TakeNext(':')) {
        }
        Reader.ContinuedStatement = true;
        Reader.PastLabelField = true;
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
      if (c == ';' || (c == '/' && slash)) Reader.InComment = true;
      else if (c == '/') previousSlash = true;
      else if (IsBlank(c)) Reader.PastLabelField = true;
    }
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
  if (nameStart) {
    const size_t slash = path.rfind('/');
    *nameStart = slash == std::string::npos ? 0 : slash + 1;
  }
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

  const uint32_t savedLine = CurrentLine;
  const std::string savedFileName = CurrentFileName;
  const std::string savedDirectory = CurrentDirectory;
  CurrentLine = 0;
  const char* shownName = FullPathInMessages ? fullPath.c_str() : name;
  CopyText(CurrentFileName, sizeof(CurrentFileName), shownName);
  if (nameStart == 0) CurrentDirectory.assign(1, '.');
  else if (nameStart == 1) CurrentDirectory.assign(1, '/');
  else CurrentDirectory.assign(fullPath, 0, nameStart - 1);

  // Every file starts with a clean reader, also when the last statement of
  // the previous pass was cut short by END in the middle of a line.
  Reader = ReaderState();
  Reader.File = &file;
  // The file's statements come from the file, also when it is included
  // from a macro body or a DUP replay.
  CStatementSource* const savedSource = StatementSource;
  StatementSource = nullptr;
  ReadLines(true);
  StatementSource = savedSource;

  file.Close();
  Reader.File = nullptr;
  --IncludeDepth;
  CurrentDirectory = savedDirectory;
  CopyText(CurrentFileName, sizeof(CurrentFileName), savedFileName.c_str());
  if (CurrentLine > MaxLineNumber) MaxLineNumber = CurrentLine;
  CurrentLine = savedLine;
}

void IncludeFile(const char* name) {
  const ReaderState saved = Reader;
  std::unique_ptr<char[]> savedBuffer(new char[kReadBufferSize]);
  std::memcpy(savedBuffer.get(), ReadBuffer, kReadBufferSize);

  std::memset(ReadBuffer, 0, kReadBufferSize);
  AssembleFile(name);

  Reader = saved;
  std::memcpy(ReadBuffer, savedBuffer.get(), kReadBufferSize);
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
