// A statement's fields in their fixed order: label, macro call, directive or
// instruction; then whatever is left over is reported.
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "directives/directives.h"
#include "driver/driver.h"
#include "expr/expr.h"
#include "output/output.h"
#include "source/define_starts.h"
#include "source/source.h"
#include "tables/tables.h"

char* ParsePointer = LineBuffer;
char* InstructionStart = LineBuffer;

namespace {

// Statements handled in the current pass, from every source: file lines,
// generated ones (DUP, .N, macros) and skipped or read by block readers.
uint32_t StatementsThisPass = 0;

// `##` with an optional alignment (4 by default) raises the map address.
bool TakeMapAlignment() {
  if (ParsePointer[0] != '#' || ParsePointer[1] != '#') return false;
  ParsePointer += 2;
  uint32_t alignment = 4;
  ReportSyntaxErrors = false;
  if (!EvaluateExpression(ParsePointer, alignment)) alignment = 4;
  ReportSyntaxErrors = true;
  MapAddress += (0u - MapAddress) & (alignment - 1);
  return true;
}

// Saved copies of the substitution buffers, one pair per nesting level of
// generated statements, reused from statement to statement.
struct SavedBuffers {
  std::unique_ptr<char[]> First{new char[kSubstBufferSize]};
  std::unique_ptr<char[]> Second{new char[kSubstBufferSize]};
};
std::vector<std::unique_ptr<SavedBuffers>> SavedStack;
size_t ExpansionDepth = 0;
constexpr size_t kMaxExpansionDepth = 1000;

// The block comments the statement being parsed opened and left open.
int OpenedComments = 0;

// How much of a substitution buffer the enclosing statement still needs: its
// text, and the rest of the statement at the parse position (text is only
// ever cut at the parse position, so nothing past that is read again).
size_t SavedExtent(const char* buffer) {
  const char* const end = buffer + kSubstBufferSize - 1;
  size_t extent = std::strlen(buffer) + 1;
  if (ParsePointer >= buffer && ParsePointer <= end) {
    const size_t rest = static_cast<size_t>(ParsePointer - buffer) + std::strlen(ParsePointer) + 1;
    if (rest > extent) extent = rest;
  }
  return extent < static_cast<size_t>(kSubstBufferSize) ? extent : kSubstBufferSize;
}

// The .N repetitions; kept out of ParseDirective, whose frame every block
// directive nests in.
[[gnu::noinline]] void RepeatStatement(uint32_t count) {
  char repeated[kLineBufferSize];
  SkipSpace(ParsePointer);
  repeated[0] = ' ';
  CopyText(repeated + 1, sizeof(repeated) - 1, ParsePointer);
  ParsePointer += std::strlen(ParsePointer);

  const CHeldComment held;
  const bool savedExpanding = ExpandingLines;
  ExpandingLines = true;
  // The statements are texts: only their bytes up to the NUL are copied.
  char original[kLineBufferSize];
  const void* const originalEnd = std::memchr(LineBuffer, 0, sizeof(LineBuffer) - 1);
  const size_t originalSize =
      (originalEnd ? static_cast<size_t>(static_cast<const char*>(originalEnd) - LineBuffer) : sizeof(LineBuffer) - 1) + 1;
  std::memcpy(original, LineBuffer, originalSize);
  original[originalSize - 1] = 0;
  const size_t repeatedSize = std::strlen(repeated) + 1;
  // END stops the repetitions as it stops every other source of statements.
  for (uint32_t i = 0; i < count && AssemblyRunning; ++i) {
    std::memcpy(LineBuffer, repeated, repeatedSize);
    ParseExpandedLine();
  }
  std::memcpy(LineBuffer, original, originalSize);
  ExpandingLines = savedExpanding;
  LineListed = true;
}

// Whether the field at ParsePointer (past its blanks) may name a macro or
// a structure: most statements name neither, and need no look-up.
inline bool MayNameMacroOrStructure() {
  const char c = *ParsePointer;
  return !StructureTable.Empty() || MacroTable.MayStart(c == '@' ? ParsePointer[1] : c);
}

[[noreturn, gnu::noinline]] void TooManyStatements() {
  char message[64];
  std::snprintf(message, sizeof(message), "Over %lu statements in one pass",
                static_cast<unsigned long>(kMaxStatementsPerPass));
  ReportError(message, nullptr, LEVEL_FATAL);
  ExitAssembler(1);  // not reached: a fatal report ends the run
}

// Every statement of every pass comes here: kept inline in ParseLine.
inline void CountThisStatement() {
  if (++StatementsThisPass > kMaxStatementsPerPass) TooManyStatements();
}

}  // namespace

void ReleaseParser() {
  SavedStack.clear();
  SavedStack.shrink_to_fit();
}

void CountStatement() { CountThisStatement(); }

void StartStatementCount() { StatementsThisPass = 0; }

void ParseLine(int plainPrefix, bool prefixCopied) {
  CountThisStatement();
  CommentDelta = 0;
  if (RepeatRecording()) {
    SubstitutionLevel = 0;
    RecordRepeatStatement();
    return;
  }

  int opened = 0;
  if (prefixCopied && CommentDepth == 0 && ReaderCopyStands() &&
      static_cast<unsigned>(plainPrefix) < static_cast<unsigned>(kSubstBufferSize)) {
    // The reader has done the first substitution scan's work already: the
    // code part is in SubstBuffer1, with nothing in it to replace and no
    // comment opened, and the ';' comment after it is cut off here.
    SubstitutionLevel = 1;
    SubstBuffer1[plainPrefix] = 0;
    ParsePointer = SubstBuffer1;
  } else {
    const bool commentWasOpen = CommentDepth > 0;
    SubstitutionLevel = 0;
    ParsePointer = SubstituteStatement(LineBuffer, plainPrefix);
    // A statement that starts inside a block comment and does not close it
    // is skipped, whatever comments it opens and closes itself.
    const bool insideComment = commentWasOpen && CommentDepth > 0;
    opened = CommentDelta;
    MergeCommentDepth();
    if (insideComment) {
      ListSkippedLine(LineBuffer);
      return;
    }
  }
  if (CharacterConversion) ConvertCharacters(ParsePointer);

  if (*ParsePointer) {
    const int outerOpened = OpenedComments;
    OpenedComments = opened;
    ParseLabel();
    if (!SkipLineSpace()) {
      // The field stays where it is unless a macro or a structure takes it.
      if (!MayNameMacroOrStructure()) ParseInstructionWord();
      else if (!ParseMacroOrStructure() || !SkipLineSpace()) ParseInstruction();
    }
    if (!SkipLineSpace()) ReportError("Unexpected", ParsePointer, LEVEL_PASS3);
    OpenedComments = outerOpened;
  }
  ListLine();
}

void ParseExpandedLine() {
  // Every nesting of blocks, expansions and repeats passes here: the limit
  // keeps a runaway nest from exhausting the machine stack.
  if (ExpansionDepth >= kMaxExpansionDepth)
    ReportError("Over 1000 blocks nested", nullptr, LEVEL_FATAL);
  char* const savedPointer = ParsePointer;
  if (SavedStack.size() <= ExpansionDepth) SavedStack.push_back(std::make_unique<SavedBuffers>());
  SavedBuffers& saved = *SavedStack[ExpansionDepth++];
  const size_t keepFirst = SavedExtent(SubstBuffer1);
  const size_t keepSecond = SavedExtent(SubstBuffer2);
  std::memcpy(saved.First.get(), SubstBuffer1, keepFirst);
  std::memcpy(saved.Second.get(), SubstBuffer2, keepSecond);

  ++CompiledLines;
  ParseLine(-1, false);

  SubstBuffer1[0] = SubstBuffer2[0] = 0;
  std::memcpy(SubstBuffer1, saved.First.get(), keepFirst);
  std::memcpy(SubstBuffer2, saved.Second.get(), keepSecond);
  --ExpansionDepth;
  ParsePointer = savedPointer;
}

CHeldComment::CHeldComment() : held_(OpenedComments) { CommentDepth -= held_; }

CHeldComment::~CHeldComment() { CommentDepth += held_; }

bool ParseMacroOrStructure() {
  char* p = ParsePointer;
  SkipSpace(p);
  const bool global = *p == '@';
  if (global) ++p;
  // Most statements name neither a macro nor a structure.
  if (!MacroTable.MayName(p) && StructureTable.Empty()) return false;
  char* name = ScanIdentifier(p);
  if (!name || !*name) return false;
  static char macroName[kLineBufferSize];
  CopyText(macroName, sizeof(macroName), name);
  int expanded;
  {
    const CHeldComment held;
    expanded = MacroTable.Expand(macroName, p);
  }
  switch (expanded) {
    case 2:
      return true;
    case 1:
      // A call with wrong arguments has been reported; nothing of it is left
      // to be read as an instruction.
      ParsePointer += std::strlen(ParsePointer);
      return true;
    default:
      break;
  }
  // A structure instance without a label; a macro of the same name wins.
  if (StructureTable.Empty() || !EmitInstance(macroName, nullptr, p, global)) return false;
  ParsePointer = p;
  return true;
}

namespace {

// A word no directive took that starts with '.' and a digit, or stands
// before '(', is a `.N` or `.(expression)` prefix.
inline bool IsRepeatPrefix(const CNameKey& key) {
  return key.Text[0] == '.' && (IsDigit(key.Text[1]) || *ParsePointer == '(');
}

// The `.N` / `.(expression)` prefix repeats the rest of the statement. False,
// with the count reported and ParsePointer back at saved, when it is not a
// positive number.
[[gnu::noinline]] bool RepeatPrefix(const CNameKey& key, char* saved) {
  const char* const word = key.Text;
  uint32_t count = 0;
  bool evaluated;
  if (IsDigit(word[1])) {
    // The count is the word's own digits, whatever follows the word.
    static char digits[kLineBufferSize];
    std::memcpy(digits, word + 1, key.Length - 1);
    digits[key.Length - 1] = 0;
    char* cursor = digits;
    evaluated = EvaluateExpression(cursor, count);
  } else {
    evaluated = EvaluateExpression(ParsePointer, count);
  }
  if (!evaluated) {
    ReportError("Syntax error", nullptr, LEVEL_PASS3_ONCE);
    ParsePointer = saved;
    return false;
  }
  if (static_cast<int32_t>(count) < 1) {
    ReportError(".X must be positive integer", nullptr, LEVEL_PASS3_ONCE);
    ParsePointer = saved;
    return false;
  }

  RepeatStatement(count);
  return true;
}

}  // namespace

// The instruction look-up and the directive look-up share one reading of
// the word. Most statements are instructions, so they are tried first: no
// word names both (the tables' test holds them apart), and a miss changes
// nothing a directive sees. A word with a repeat prefix names neither.
void ParseInstruction() {
  SkipSpace(ParsePointer);
  ParseInstructionWord();
}

void ParseInstructionWord() {
  char* const saved = ParsePointer;
  InstructionStart = ParsePointer;
  CNameKey key;
  if (!ScanWordKey(ParsePointer, key)) {
    if (TakeMapAlignment()) return;
    ReportError("Unrecognized instruction", ParsePointer, LEVEL_PASS3);
    return;
  }
  if (MnemonicTable.FindAndCall(key, false)) return;
  if (DirectiveTable.FindAndCall(key, false)) return;
  char* const wordEnd = ParsePointer;
  if (IsRepeatPrefix(key) && RepeatPrefix(key, saved)) return;
  InstructionStart = saved;
  ParsePointer = wordEnd;
  ReportError("Unrecognized instruction", InstructionStart, LEVEL_PASS3);
  *ParsePointer = 0;
}

bool ParseDirective(bool lineStart) {
  char* const saved = ParsePointer;
  InstructionStart = ParsePointer;
  CNameKey key;
  if (!ScanInstructionKey(ParsePointer, key)) {
    if (TakeMapAlignment()) return true;
    ParsePointer = saved;
    return false;
  }
  if (DirectiveTable.FindAndCall(key, lineStart)) return true;
  if (IsRepeatPrefix(key) && RepeatPrefix(key, saved)) return true;
  ParsePointer = saved;
  return false;
}

bool ParseRepeatKeyword() {
  char* const saved = ParsePointer;
  InstructionStart = ParsePointer;
  CNameKey key;
  const bool word = ScanInstructionKey(ParsePointer, key);
  if (word && RepeatKeywordTable.FindAndCall(key, false)) return true;
  if (!word && TakeMapAlignment()) return true;
  ParsePointer = saved;
  return false;
}
