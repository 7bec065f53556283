// Before a statement is parsed it is rewritten: defines, array elements and
// macro arguments are replaced and comments removed. A scan that replaced
// anything is followed by another, alternating between two buffers, so that
// defines may expand to defines.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "driver/driver.h"
#include "expr/expr.h"
#include "source/define_starts.h"
#include "source/source.h"
#include "tables/tables.h"

char SubstBuffer1[kSubstBufferSize];
char SubstBuffer2[kSubstBufferSize];
int SubstitutionLevel = 0;
int CommentDepth = 0;
int CommentDelta = 0;

namespace {

constexpr int kMaxSubstitutions = 20;
constexpr size_t kMaxRewritten = kLineBufferSize - 1;  // 2048 characters are too many

struct ScanKind {
  char* Buffer;
  bool ExemptDefarray;
  const char* ExpressionMessage;
  const char* RangeMessage;
};

const ScanKind kFirstScan = {SubstBuffer1, true, "[ARRAY] Expression error", "Cell of array not found"};
const ScanKind kLaterScan = {SubstBuffer2, false, "Array error", "Entry in array not found"};

// Output of one scan; cut at the buffer's end (the length check reports it).
struct Writer {
  char* Buffer;
  size_t Used = 0;
  void Put(char c) {
    if (Used + 1 < static_cast<size_t>(kSubstBufferSize)) Buffer[Used] = c;
    ++Used;
  }
  void Put(const char* text, size_t count) {
    const size_t room = Used + 1 < static_cast<size_t>(kSubstBufferSize) ? kSubstBufferSize - 1 - Used : 0;
    std::memmove(Buffer + Used, text, count < room ? count : room);
    Used += count;
  }
  void Put(const char* text) { Put(text, std::strlen(text)); }
  void Finish() { Buffer[Used < static_cast<size_t>(kSubstBufferSize) ? Used : kSubstBufferSize - 1] = 0; }
};

// What a character outside comments and strings asks of the scan.
enum : uint8_t {
  SUBST_PLAIN,  // nothing: it is copied as it stands
  SUBST_NAME,   // a letter or '_' starts an identifier
  SUBST_OTHER,  // the end, a comment start, a quote
};
struct SubstClasses {
  uint8_t Kind[256];
  constexpr SubstClasses() : Kind() {
    for (int c = 0; c < 256; ++c) {
      const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
      const bool other = c == 0 || c == '/' || c == ';' || c == '\'' || c == '"';
      Kind[c] = letter ? SUBST_NAME : other ? SUBST_OTHER : SUBST_PLAIN;
    }
  }
};
constexpr SubstClasses kSubstClasses;

inline uint8_t SubstKind(char c) { return kSubstClasses.Kind[static_cast<unsigned char>(c)]; }

// False when no define and no macro argument can replace an identifier
// that starts with c: most identifiers are then passed over without a look-up.
inline bool MayReplace(char c) {
  return DefineTable.MayStart(c) || (InMacroExpansion && MacroArgumentTable.MayStart(c));
}

}  // namespace

CQuickStarts QuickStarts;

[[gnu::noinline]] void RemakeQuickStarts() {
  CQuickStarts& quick = QuickStarts;
  quick.Count = 0;
  quick.Changes = DefineTable.StartChanges();
  for (int word = 0; word < 2; ++word) {
    for (uint64_t bits = DefineTable.StartMask(word); bits && quick.Count >= 0; bits &= bits - 1) {
      if (quick.Count == kMaxQuickStarts) quick.Count = -1;
      else quick.Chars[quick.Count++] = static_cast<char>(64 * word + std::countr_zero(bits));
    }
  }
#ifdef BRIMVEX_BYTE_BLOCKS
  // Without any, the NUL stands in: it stops every scan anyway.
  for (int i = 0; i < kMaxQuickStarts; ++i) {
    const int from = i < quick.Count ? i : quick.Count - 1;
    const unsigned char c = from >= 0 ? static_cast<unsigned char>(quick.Chars[from]) : 0;
    quick.Splat[i] = CScanBlock{} + c;
  }
#endif
}

namespace {


// From p (outside comments and strings, not inside an identifier) to the
// first character that may need a decision: the end, a comment start, a
// quote, or a character some define's name starts with that does not follow
// a letter or '_' (after one it continues an identifier). p itself when the
// block scan does not apply.
[[gnu::always_inline]] inline char* SkipQuiet(char* p, const char* limit) {
#ifdef BRIMVEX_BYTE_BLOCKS
  if (InMacroExpansion) return p;
  const CQuickStarts& quick = CurrentQuickStarts();
  if (quick.Count < 0) return p;
  const CQuickMarker<> quickMarks(quick);
  // The start is outside any identifier.
  for (const char* const from = p; p + kScanBlock <= limit; p += kScanBlock) {
    const CScanBlock x = LoadScanBlock(p);
    const CScanBlock special = (x == 0) | (x == '/') | (x == ';') | (x == '\'') | (x == '"');
    const bool afterLetter = p != from && StartsName(p[-1]);
    const int first = FirstMarked(special | MarksNotAfterLetter(quickMarks(x), x, afterLetter));
    if (first < kScanBlock) return p + first;
  }
#else
  (void)limit;
#endif
  return p;
}

// Within the first n bytes of text, in which the reader found no quote,
// slash, comment start or NUL: the first character some define's name
// starts with that starts a name; text + n when there is none. Null when
// the define names start with too many characters for the block scan.
[[gnu::always_inline]] inline char* SkipPlainPrefix(char* text, size_t n, const char* limit) {
  char* const end = text + n;
  const CQuickStarts& quick = CurrentQuickStarts();
  if (quick.Count <= 0) return quick.Count == 0 ? end : nullptr;
  auto startsHere = [text](const char* p) { return MayStartDefineName(text, p); };
  char* p = text;
#ifdef BRIMVEX_BYTE_BLOCKS
  const CQuickMarker<> quickMarks(quick);
  for (; p < end && p + kScanBlock <= limit; p += kScanBlock) {
    const CScanBlock x = LoadScanBlock(p);
    CScanBlock starts = quickMarks(x);
    // Most marks are a '_' inside a name: each is looked at and cleared.
    for (int at = FirstMarked(starts); at < kScanBlock; at = FirstMarked(starts)) {
      char* const q = p + at;
      if (q >= end) return end;
      if (startsHere(q)) return q;
      starts[at] = 0;
    }
  }
#else
  (void)limit;
#endif
  for (; p < end; ++p) {
    for (int i = 0; i < quick.Count; ++i)
      if (*p == quick.Chars[i] && startsHere(p)) return p;
  }
  return end;
}

bool EndsWithKeyword(const char* start, const char* end, const char* keyword) {
  const size_t length = std::strlen(keyword);
  if (static_cast<size_t>(end - start) < length) return false;
  const char* word = end - length;
  const bool upper = word[0] >= 'A' && word[0] <= 'Z';
  for (size_t i = 0; i < length; ++i) {
    const char expected = upper ? static_cast<char>(keyword[i] - 'a' + 'A') : keyword[i];
    if (word[i] != expected) return false;
  }
  return true;
}

// IFDEF X, IFNDEF X, DEFINE X, UNDEFINE X and DEFARRAY X keep their X.
bool IsExempt(const char* text, const char* identifier, bool exemptDefarray) {
  const char* end = identifier;
  while (end > text && IsBlank(end[-1])) --end;
  return EndsWithKeyword(text, end, "ifdef") || EndsWithKeyword(text, end, "ifndef") ||
         EndsWithKeyword(text, end, "define") ||
         (exemptDefarray && EndsWithKeyword(text, end, "defarray"));
}

// A quote starts a string unless it is the apostrophe of AF'.
bool StartsString(const char* text, const char* p) {
  if (*p == '"') return true;
  if (*p != '\'') return false;
  return !(p - text >= 2 && ((p[-2] == 'a' && p[-1] == 'f') || (p[-2] == 'A' && p[-1] == 'F')));
}

// Steps over a string starting at its quote.
char* SkipString(char* p) {
  const char quote = *p++;
  while (*p) {
    if (*p == '\\') {
      ++p;
      if (!*p) break;
    } else if (*p == quote) {
      return p + 1;
    }
    ++p;
  }
  return p;
}

char* Scan(char* text, const ScanKind& kind, int plainPrefix = -1);

// The first scan has already cut the comments out of the text, so a rescan
// starts outside them; a comment left open at the end of the statement stays
// open for the statements after it.
char* ScanAgain(char* text, const ScanKind& kind) {
  const int depth = CommentDepth;
  const int delta = CommentDelta;
  CommentDepth = CommentDelta = 0;
  char* result = Scan(text, &kind == &kFirstScan ? kLaterScan : kFirstScan);
  CommentDepth += depth;
  CommentDelta += delta;
  return result;
}

// The scan of a statement that has something to replace or cut out, from
// known, the first character that needs a decision (null: not looked for).
[[gnu::noinline]] char* ScanFrom(char* text, const ScanKind& kind, const char* limit, char* known);

char* Scan(char* text, const ScanKind& kind, int plainPrefix) {
  if (++SubstitutionLevel > kMaxSubstitutions)
    ReportError("Over 20 defines nested", nullptr, LEVEL_FATAL);
  const char* const limit = StatementBufferEnd(text);
  char* known = nullptr;
  if (!CommentDepth && !CommentDelta) {
    // Most statements hold nothing to replace or cut out: copied whole.
    // Where no name can be replaced, the reader has found the first byte
    // that needs a decision already.
    if (plainPrefix >= 0 && !InMacroExpansion) known = SkipPlainPrefix(text, static_cast<size_t>(plainPrefix), limit);
    if (!known) known = SkipQuiet(text, limit);
    // A ';' that no quote, slash or replaceable name comes before starts the
    // comment, which is cut off: the text before it is copied as it stands.
    if (!*known || *known == ';') {
      // Past kMaxRewritten only the report matters, and the copy stays
      // within the shortest statement buffer.
      size_t length = static_cast<size_t>(known - text);
      if (length > kMaxRewritten + 1) length = kMaxRewritten + 1;
#ifdef BRIMVEX_BYTE_BLOCKS
      // In blocks: the scan has read them all within the buffer already.
      if (length + kScanBlock <= static_cast<size_t>(kSubstBufferSize) && known + kScanBlock <= limit) {
        for (size_t i = 0; i < length; i += kScanBlock) StoreScanBlock(kind.Buffer + i, LoadScanBlock(text + i));
        kind.Buffer[length] = 0;
        if (length > kMaxRewritten) ReportError("line too long after macro expansion", nullptr, LEVEL_FATAL);
        return kind.Buffer;
      }
#endif
      Writer out{kind.Buffer};
      out.Put(text, length);
      out.Finish();
      if (out.Used > kMaxRewritten) ReportError("line too long after macro expansion", nullptr, LEVEL_FATAL);
      return kind.Buffer;
    }
  }
  return ScanFrom(text, kind, limit, known);
}

char* ScanFrom(char* text, const ScanKind& kind, const char* limit, char* known) {
  Writer out{kind.Buffer};
  bool replaced = false;
  char* p = text;
  // Most of a statement reaches the output unchanged: the text from here to
  // p is copied in one piece when something else has to be written, or at
  // the end.
  char* pending = p;

  while (*p) {
    if (CommentDepth || CommentDelta) {
      // Nothing inside a comment is kept.
      out.Put(pending, static_cast<size_t>(p - pending));
      if (p[0] == '*' && p[1] == '/') {
        out.Put(' ');
        if (CommentDelta > 0) --CommentDelta;
        else --CommentDepth;
        p += 2;
      } else if (p[0] == '/' && p[1] == '*') {
        ++CommentDelta;
        p += 2;
      } else if (StartsString(text, p)) {
        p = SkipString(p);
      } else {
        ++p;
      }
      pending = p;
      continue;
    }
    char* const resume = p;
    p = known ? known : SkipQuiet(p, limit);
    known = nullptr;
    if (p != resume && StartsName(*p) && InsideIdentifier(resume, p)) {
      while (IsLabelChar(*p)) ++p;
      continue;
    }
    while (SubstKind(*p) == SUBST_PLAIN) ++p;
    if (!*p) break;
    if (SubstKind(*p) == SUBST_OTHER) {
      if (p[0] == '/' && p[1] == '*') {
        out.Put(pending, static_cast<size_t>(p - pending));
        ++CommentDelta;
        p += 2;
        pending = p;
        continue;
      }
      if (*p == ';' || (p[0] == '/' && p[1] == '/')) break;
      if (StartsString(text, p)) {
        p = SkipString(p);  // a string is kept as it stands
      } else {
        ++p;
      }
      continue;
    }

    if (!MayReplace(*p)) {
      ++p;
      while (IsLabelChar(*p)) ++p;
      continue;
    }
    char* const identifier = p;
    char* name = ScanIdentifier(p);
    const char* replacement = DefineTable.Get(name);
    CStringList* array = replacement ? DefineTable.CurrentArray : nullptr;
    if (!replacement && InMacroExpansion) replacement = MacroArgumentTable.GetArgument(name);

    if (array) {
      // The index must follow the array's name wherever it stands.
      if (*p) ++p;
      while (*p && (IsBlank(*p) || *p == '[')) ++p;
      uint32_t index = 0;
      bool found = false;
      if (!EvaluateExpression(p, index)) {
        ReportError(kind.ExpressionMessage, nullptr, LEVEL_PASS3_ONCE);
      } else {
        while (*p == ']') ++p;
        CStringList* element = array;
        for (uint32_t i = 0; element && i < index; ++i) element = element->Next;
        if (!element) ReportError(kind.RangeMessage, nullptr, LEVEL_PASS3_ONCE);
        else replacement = element->Text.c_str();
        found = element != nullptr;
      }
      if (!found) {
        // The output ends before the array's name.
        out.Put(pending, static_cast<size_t>(identifier - pending));
        pending = p;
        break;
      }
    }

    if (replacement && !IsExempt(text, identifier, kind.ExemptDefarray)) {
      out.Put(pending, static_cast<size_t>(identifier - pending));
      out.Put(replacement);
      replaced = true;
      pending = p;
    }
    // Otherwise the identifier (and an index after it) stays as written.
  }
  out.Put(pending, static_cast<size_t>(p - pending));

  out.Finish();
  if (out.Used > kMaxRewritten) ReportError("line too long after macro expansion", nullptr, LEVEL_FATAL);
  return replaced ? ScanAgain(kind.Buffer, kind) : kind.Buffer;
}

}  // namespace

char* SubstituteLine(char* text) { return Scan(text, kFirstScan); }

char* SubstituteStatement(char* text, int plainPrefix) { return Scan(text, kFirstScan, plainPrefix); }

char* SubstituteAgain(char* text) { return Scan(text, kLaterScan); }

namespace {

// Where the block comment that is open now was opened.
std::string CommentFileName;
uint32_t CommentLine = 0;

}  // namespace

void ReleaseSubstitution() {
  CommentFileName.clear();
  CommentFileName.shrink_to_fit();
}

void MergeOpenedComments() {
  if (CommentDepth == 0 && CommentDelta > 0) {
    CommentFileName = CurrentFileName;
    CommentLine = CurrentLine;
  }
  CommentDepth += CommentDelta;
  CommentDelta = 0;
}

char* SubstituteRest(char* text) {
  SubstitutionLevel = 0;
  CommentDelta = 0;
  char* rest = SubstituteLine(text);
  MergeCommentDepth();
  return rest;
}

void ReportOpenComment() {
  // After END nothing is lost to a comment left open.
  if (CommentDepth == 0 || !AssemblyRunning) return;
  const std::string savedName = CurrentFileName;
  const uint32_t savedLine = CurrentLine;
  CopyText(CurrentFileName, sizeof(CurrentFileName), CommentFileName.c_str());
  CurrentLine = CommentLine;
  ReportWarning("No closing '*/'", nullptr, LEVEL_PASS1);
  CopyText(CurrentFileName, sizeof(CurrentFileName), savedName.c_str());
  CurrentLine = savedLine;
}
