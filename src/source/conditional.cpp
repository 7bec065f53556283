// Conditional assembly: the IF family decides its condition and then reads
// its own block up to ENDIF, assembling one branch and skipping the other.
// An IF inside an assembled branch consumes its own block before the outer
// reader sees the next statement; inside a skipped branch it is only counted.
#include "driver/driver.h"
#include "expr/expr.h"
#include "output/output.h"
#include "source/source.h"
#include "tables/tables.h"

namespace {

// The messages of one member of the family.
struct CIfKind {
  const char* SyntaxError;
  const char* ForwardReference;
  const char* NoEndif;       // the part after ELSE did not end with ENDIF
  const char* NoEndifOrElse; // neither ELSE nor ENDIF was found
};

const CIfKind kIf = {"[IF] Syntax error", "[IF] Forward reference", "[IF] No endif", "[IF] No endif!"};
const CIfKind kIfn = {"[IFN] Syntax error", "[IFN] Forward reference", "[IFN] No endif",
                      "[IFN] No endif!"};
const CIfKind kIfused = {nullptr, nullptr, "[IFUSED] No endif", "[IFUSED] No endif!"};
const CIfKind kIfnused = {nullptr, nullptr, "[IFNUSED] No endif", "[IFNUSED] No endif!"};
const CIfKind kIfdef = {nullptr, nullptr, "[IFDEF] No endif", "[IFDEF] No endif!"};
const CIfKind kIfndef = {nullptr, nullptr, "[IFNDEF] No endif", "[IFNDEF] No endif!"};

// Steps 1 and 2 of both readers: false with the block result when the
// statements have run out.
bool TakeStatement(int& result) {
  // END ends every block at once, also on the last line of a file.
  if (!AssemblyRunning) {
    result = BLOCK_NONE;
    return false;
  }
  if (!StatementInputRemains()) {
    if (!StatementSource) ReportError("Unexpected end of file", nullptr, LEVEL_FATAL);
    result = BLOCK_NONE;
    return false;
  }
  NextStatement();
  return true;
}

// Assembles or skips the block after the opening directive, as the
// condition says, and reports a block that is not closed.
void RunBlock(bool condition, const CIfKind& kind) {
  ListLine();
  const int result = condition ? AssembleBlock() : SkipBlock();
  if (result == BLOCK_ELSE) {
    if ((condition ? SkipBlock() : AssembleBlock()) != BLOCK_ENDIF)
      ReportError(kind.NoEndif, nullptr, LEVEL_PASS2);
  } else if (result != BLOCK_ENDIF) {
    ReportError(kind.NoEndifOrElse, nullptr, LEVEL_PASS2);
  }
}

void ExpressionCondition(const CIfKind& kind, bool whenZero) {
  UnresolvedLabel = 0;
  uint32_t value = 0;
  if (!EvaluateExpression(ParsePointer, value)) {
    ReportError(kind.SyntaxError, nullptr, LEVEL_PASS3_ONCE);
    return;
  }
  if (UnresolvedLabel) ReportError(kind.ForwardReference, nullptr, LEVEL_ANY);
  RunBlock((value == 0) == whenZero, kind);
}

void UsedCondition(const CIfKind& kind, bool whenUsed) {
  char* name = ScanIdentifier(ParsePointer);
  if (!name) {
    ReportError("[IFUSED] Invalid label name", nullptr, LEVEL_PASS3_ONCE);
    return;
  }
  static std::string label;
  if (*name) {
    const char* composed = ComposeLabelName(name);
    if (!composed) return;
    label = composed;
  } else if (!LastDefinedLabel.empty()) {
    label = LastDefinedLabel;
  } else {
    ReportError("[IFUSED] Syntax error", nullptr, LEVEL_PASS3_ONCE);
    return;
  }
  RunBlock(LabelTable.IsUsed(label.c_str()) == whenUsed, kind);
}

void DefinedCondition(const CIfKind& kind, const char* illegal, bool whenDefined) {
  char* name = ScanIdentifier(ParsePointer);
  if (!name || !*name) {
    ReportError(illegal, nullptr, LEVEL_PASS1);
    return;
  }
  RunBlock(DefineTable.Exists(name) == whenDefined, kind);
}

}  // namespace

namespace {

// Where StartsWithKeyword compares the keyword: after the blanks and one '.'.
char* KeywordStart(char* text) {
  SkipSpace(text);
  if (*text == '.') ++text;
  return text;
}

// Whether the word at p (from KeywordStart) may be keyword: its first
// character is the keyword's in either case. Most statements a block
// reader passes fail here, before the full comparison.
bool MayBeKeyword(const char* p, const char* keyword) {
  const char first = *keyword;
  return *p == first || (first >= 'a' && first <= 'z' && *p == first - 'a' + 'A');
}

}  // namespace

bool StartsWithKeyword(char*& text, const char* keyword) {
  char* p = KeywordStart(text);
  if (!MayBeKeyword(p, keyword) || !MatchKeyword(p, keyword)) return false;
  text = p;
  return true;
}

int AssembleBlock() {
  for (;;) {
    int result;
    if (!TakeStatement(result)) return result;
    // A DUP opened in this branch records everything up to its EDUP, block
    // keywords included; inside a block comment no keyword counts.
    if (!RepeatRecording() && CommentDepth == 0) {
      char* p = LineBuffer;
      if (StartsWithKeyword(p, "endif")) {
        ParsePointer = SubstituteRest(p);
        return BLOCK_ENDIF;
      }
      if (StartsWithKeyword(p, "else")) {
        ListLine();
        ParsePointer = SubstituteRest(p);
        return BLOCK_ELSE;
      }
      if (StartsWithKeyword(p, "endt") || StartsWithKeyword(p, "dephase") ||
          StartsWithKeyword(p, "unphase")) {
        ParsePointer = SubstituteRest(p);
        return BLOCK_OTHER_END;
      }
    }
    ParseExpandedLine();
  }
}

int SkipBlock() {
  static const char* const kOpeners[] = {"if", "ifn", "ifused", "ifnused", "ifdef", "ifndef"};
  int depth = 0;
  for (;;) {
    int result;
    if (!TakeStatement(result)) return result;
    CountStatement();
    char* p = LineBuffer;
    bool opens = false;
    // The openers share their first character: most statements are tested
    // against all of them at once.
    if (MayBeKeyword(KeywordStart(p), kOpeners[0])) {
      for (const char* opener : kOpeners) {
        char* q = p;
        if (StartsWithKeyword(q, opener)) {
          opens = true;
          break;
        }
      }
    }
    if (opens) {
      ++depth;
    } else if (StartsWithKeyword(p, "endif")) {
      if (depth == 0) {
        ParsePointer = SubstituteRest(p);
        return BLOCK_ENDIF;
      }
      --depth;
    } else if (depth == 0 && StartsWithKeyword(p, "else")) {
      ListLine();
      ParsePointer = SubstituteRest(p);
      return BLOCK_ELSE;
    }
    ListSkippedLine(LineBuffer);
  }
}

void IfDirective() { ExpressionCondition(kIf, false); }
void IfnDirective() { ExpressionCondition(kIfn, true); }
void IfusedDirective() { UsedCondition(kIfused, true); }
void IfnusedDirective() { UsedCondition(kIfnused, false); }
void IfdefDirective() { DefinedCondition(kIfdef, "[IFDEF] Illegal identifier", true); }
void IfndefDirective() { DefinedCondition(kIfndef, "[IFNDEF] Illegal identifier", false); }

void ElseDirective() {
  ReportError("ELSE without IF/IFN/IFUSED/IFNUSED/IFDEF/IFNDEF", nullptr, LEVEL_PASS2);
}

void EndifDirective() {
  ReportError("ENDIF without IF/IFN/IFUSED/IFNUSED/IFDEF/IFNDEF", nullptr, LEVEL_PASS2);
}
