// Source input and line processing: reading files into statements,
// substitution, and the dispatch of a statement to its parsers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct CStringList;

constexpr int kLineBufferSize = 2048;     // one statement, with its NUL
constexpr int kSubstBufferSize = 4096;    // one substitution scan
constexpr int kMaxIncludeDepth = 20;

// ---- Shared statement state -------------------------------------------------
extern char LineBuffer[kLineBufferSize];  // the current statement (raw)
extern char* ParsePointer;                // parse position in the substituted text
extern char* InstructionStart;            // where the directive / instruction word began
extern char CurrentFileName[kLineBufferSize];
extern uint32_t CurrentLine;
extern uint32_t CompiledLines;
extern bool AssemblyRunning;              // cleared by END
extern int IncludeDepth;                  // -1 when no file is open

// ---- Statement sources ----------------------------------------------------------
// The readers of block bodies (IF branches, MACRO and STRUCT bodies) take
// their statements from the innermost body being replayed, a macro expansion
// or a DUP replay, and from the source file when none is: the statements they
// consume are then not replayed a second time.
struct CStatementSource {
  CStringList** Position;  // the next statement; every reader advances it
  bool RepeatBody;         // a DUP body: each statement carries its source line
  CStatementSource* Outer;
};
extern CStatementSource* StatementSource;  // null: the source file
bool StatementInputRemains();
// Puts the next statement into LineBuffer (the caller has checked that one remains).
void NextStatement();

// ---- Reader -----------------------------------------------------------------
void AssembleFile(const char* name);
void IncludeFile(const char* name);
void ReadLines(bool parse);
bool ReadStatement();
// Reads statements into *list until one starts with the keyword.
bool ReadBody(CStringList*& list, const char* keyword);
void ConvertCharacters(char* text);
// The full path of a file found by the include search; nameStart (may be
// null) receives the offset of the file-name part within it.
std::string FindIncludeFile(const char* name, size_t* nameStart);
void IncludeDirective();
// True when the current source file still has unread input.
bool SourceInputRemains();
// The 1-based column in its physical line of what a message about the
// current statement concerns, or 0 where that is not known (see
// MessageColumn in reader.cpp). detail as the reporters take it.
uint32_t MessageColumn(const char* detail);
// True when name is a file this run reads as source: a command-line file or
// any file opened by INCLUDE so far. Output files must not overwrite one.
bool IsSourceFile(const char* name);

// The end of a run: what the reader, the statement parser, the repetition
// blocks and substitution keep from statement to statement, freed.
void ReleaseReader();
void ReleaseParser();
void ReleaseRepeatBlocks();
void ReleaseSubstitution();

// ---- Substitution -------------------------------------------------------------
extern char SubstBuffer1[kSubstBufferSize];
extern char SubstBuffer2[kSubstBufferSize];
extern int SubstitutionLevel;
extern int CommentDepth;
extern int CommentDelta;
char* SubstituteLine(char* text);
// SubstituteLine of a statement whose first plainPrefix bytes hold nothing
// but identifiers and plain characters: no quote, slash, comment start or
// NUL (plainPrefix -1: not known).
char* SubstituteStatement(char* text, int plainPrefix);
// The end of the statement buffer (LineBuffer, SubstBuffer1, SubstBuffer2)
// that holds text, up to which a block scan may read ahead of the text's
// end; text itself when it lies in none of them. Asked once or twice per
// statement: one unsigned difference per buffer tests both of its ends.
inline const char* StatementBufferEnd(const char* text) {
  const auto at = reinterpret_cast<uintptr_t>(text);
  const auto within = [at](const char* buffer, size_t size) {
    return at - reinterpret_cast<uintptr_t>(buffer) < size;
  };
  if (within(SubstBuffer1, kSubstBufferSize)) return SubstBuffer1 + kSubstBufferSize;
  if (within(LineBuffer, kLineBufferSize)) return LineBuffer + kLineBufferSize;
  if (within(SubstBuffer2, kSubstBufferSize)) return SubstBuffer2 + kSubstBufferSize;
  return text;
}
char* SubstituteAgain(char* text);
// Substitutes the rest of a statement that ends a block, after the statement
// that opened the block has been parsed, and carries a block comment opened
// in it over to the statements after it.
char* SubstituteRest(char* text);
// Adds the block comments left open by the statement just substituted to
// the carried depth (most statements open none).
void MergeOpenedComments();
inline void MergeCommentDepth() {
  if (CommentDelta != 0) MergeOpenedComments();
}
// At the end of a pass: a warning at the line that opened a block comment
// that is still open.
void ReportOpenComment();

// ---- Statement dispatch ---------------------------------------------------------
// A block comment opened at the end of a statement begins after it: what
// the statement generates (its .N repeats, a macro body, an included file)
// is assembled first. A generator holds that comment back while it lives.
class CHeldComment {
 public:
  CHeldComment();
  ~CHeldComment();
  CHeldComment(const CHeldComment&) = delete;
  CHeldComment& operator=(const CHeldComment&) = delete;

 private:
  int held_;
};
// Every statement a pass handles is counted, whether it is parsed, skipped
// or read by a block reader; past the budget the run ends. No real program
// comes near it: 2^24 is sixteen statements for every byte of the largest
// machine's memory, and a source of that many lines is far beyond the
// largest source file accepted. The fuzz target stops much earlier, so that
// generated sources stay fast.
#ifdef BRIMVEX_FUZZ
constexpr uint32_t kMaxStatementsPerPass = 1u << 16;
#else
constexpr uint32_t kMaxStatementsPerPass = 1u << 24;
#endif
void CountStatement();
// Every pass starts its count from zero.
void StartStatementCount();
// Parses the statement in LineBuffer; plainPrefix as SubstituteStatement
// takes it. Copied: the reader has also put that prefix into SubstBuffer1
// and found no place in it where a define's name may start; the prefix then
// ends at the statement's end or at its ';' comment. Anything but the
// reader passes -1 and false.
void ParseLine(int plainPrefix, bool copied);
void ParseExpandedLine();
bool ParseMacroOrStructure();
void ParseInstruction();
// ParseInstruction with ParsePointer on no blank.
void ParseInstructionWord();
bool ParseDirective(bool lineStart);
bool ParseRepeatKeyword();

// ---- Conditional assembly --------------------------------------------------------
enum { BLOCK_ENDIF, BLOCK_ELSE, BLOCK_OTHER_END, BLOCK_NONE };
int AssembleBlock();
int SkipBlock();
// The word after blanks and one optional '.' at the start of a statement
// matches keyword; on a match text is moved past it.
bool StartsWithKeyword(char*& text, const char* keyword);
void IfDirective();
void IfnDirective();
void IfusedDirective();
void IfnusedDirective();
void IfdefDirective();
void IfndefDirective();
void ElseDirective();
void EndifDirective();

// ---- Repetition blocks ------------------------------------------------------------
// True while the innermost DUP block records its body.
extern bool RepeatBlockRecording;
inline bool RepeatRecording() { return RepeatBlockRecording; }
// ParseLine's hook while a block records: the statement joins the body.
void RecordRepeatStatement();
void DupDirective();   // DUP, REPT
void EdupDirective();  // EDUP, ENDR
void EndmDirective();
// At the end of a pass: a DUP block still recording is fatal, a block
// comment still open is a warning; both name the line that opened them.
void ReportOpenBlocks();
