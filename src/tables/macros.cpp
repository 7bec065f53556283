// Macros: MACRO records a body up to ENDM; a statement naming the macro
// expands it, binding the call's arguments to the formal names, with its own
// scope for `.` labels. Substitution replaces the formal names through
// GetArgument, also inside names joined with underscores.
#include <cstring>
#include <memory>

#include "driver/driver.h"
#include "expr/expr.h"
#include "output/output.h"
#include "source/source.h"
#include "tables/tables.h"

CMacroTable MacroTable;
CMacroArgumentTable MacroArgumentTable;
int MacroCounter = 0;
bool InMacroBody = false;
CStringList* NextMacroLine = nullptr;

namespace {

unsigned FirstChar(const char* name) { return static_cast<unsigned char>(*name) & 127; }

uint64_t LengthBit(size_t length) { return uint64_t{1} << (length < 63 ? length : 63); }

int MacroDepth = 0;
uint64_t MacroScopesMade = 0;

// What an expansion keeps of its caller, one per expansion level, reused
// from call to call: nothing is allocated once the levels are there.
struct SavedLevel {
  std::unique_ptr<char[]> Statement{new char[kLineBufferSize]};  // LineBuffer
  size_t StatementLength = 0;  // the bytes of Statement that count
  std::string Prefix;          // MacroLabelPrefix
};
std::vector<std::unique_ptr<SavedLevel>> SavedLevels;

// The caller's statement: its text, and whatever ParsePointer still points
// at in LineBuffer beyond the text's end.
size_t StatementExtent() {
  size_t extent = std::strlen(LineBuffer) + 1;
  if (ParsePointer >= LineBuffer && ParsePointer < LineBuffer + kLineBufferSize) {
    const size_t rest = static_cast<size_t>(ParsePointer - LineBuffer) + std::strlen(ParsePointer) + 1;
    if (rest > extent) extent = rest;
  }
  return extent < static_cast<size_t>(kLineBufferSize) ? extent : kLineBufferSize;
}

// The decimal digits of number at out (room for 20); returns their count.
size_t FormatNumber(char* out, uint64_t number) {
  char digits[20];
  size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number);
  for (size_t i = 0; i < count; ++i) out[i] = digits[count - 1 - i];
  return count;
}

}  // namespace

// ---- CMacroTable -----------------------------------------------------------------------

CMacroTable::~CMacroTable() { Reset(); }

CMacroTable::Node* CMacroTable::FindNode(const char* name) const {
  if (!flags_[FirstChar(name)]) return nullptr;
  for (Node* node = buckets_[NameHash(name) & (kBuckets - 1)]; node; node = node->Next)
    if (node->Name == name) return node;
  return nullptr;
}

bool CMacroTable::Exists(const char* name) const { return FindNode(name) != nullptr; }

// Out of line: the instruction field of every statement passes MayName, and
// few words get this far.
[[gnu::noinline]] bool CMacroTable::HasLength(const char* word, uint64_t lengths) {
  const char* end = word;
  while (IsLabelChar(*end)) ++end;
  return (lengths & LengthBit(static_cast<size_t>(end - word))) != 0;
}

void ReleaseMacros() {
  MacroTable.Reset();
  MacroArgumentTable.Release();
  SavedLevels.clear();
  SavedLevels.shrink_to_fit();
  NextMacroLine = nullptr;
}

void CMacroTable::Reset() {
  for (Node*& head : buckets_) {
    while (head) {
      Node* next = head->Next;
      FreeStringList(head->Arguments);
      FreeStringList(head->Body);
      delete head;
      head = next;
    }
  }
  std::memset(flags_, 0, sizeof(flags_));
  std::memset(lengths_, 0, sizeof(lengths_));
}

void CMacroTable::Record(const char* name, char* cursor) {
  if (Exists(name)) {
    // The body is not read: its statements are assembled as they come.
    ReportError("Duplicate macroname", nullptr, LEVEL_PASS1);
    ParsePointer = cursor + std::strlen(cursor);
    return;
  }
  Node* macro = new Node;
  macro->Name = name;
  Node*& head = buckets_[NameHash(name) & (kBuckets - 1)];
  macro->Next = head;
  head = macro;
  flags_[FirstChar(name)] = true;
  lengths_[FirstChar(name)] |= LengthBit(std::strlen(name));

  char* p = cursor;
  SkipSpace(p);
  CStringList* last = nullptr;
  while (*p) {
    char* formal = ScanIdentifier(p);
    if (!formal) {
      ReportError("Illegal macro argument", p, LEVEL_PASS1);
      break;
    }
    CStringList* node = new CStringList(formal);
    if (last) last->Next = node;
    else macro->Arguments = node;
    last = node;
    SkipSpace(p);
    if (*p != ',') break;
    ++p;
    SkipSpace(p);
  }
  if (*p) ReportError("Unexpected", p, LEVEL_PASS1);

  ListLine();
  if (!ReadBody(macro->Body, "endm")) ReportError("Unexpected end of macro", nullptr, LEVEL_PASS1);
}

// Out of line: ParseLine, the path of every statement, calls it, and only a
// statement naming a macro gets further than the look-up.
[[gnu::noinline]] int CMacroTable::Expand(const char* name, char* cursor) {
  Node* macro = FindNode(name);
  if (!macro) return 0;
  name = macro->Name.c_str();
  if (MacroDepth >= kMaxMacroDepth) ReportError("Over 256 macros nested", name, LEVEL_FATAL);

  if (SavedLevels.size() <= static_cast<size_t>(MacroDepth)) SavedLevels.push_back(std::make_unique<SavedLevel>());
  SavedLevel& saved = *SavedLevels[MacroDepth];
  saved.Prefix = MacroLabelPrefix;
  const bool savedInExpansion = InMacroExpansion;
  const uint64_t savedScope = MacroScope;
  // Every expansion is a statement, and a pass has fewer than 2^31 of
  // them: the counter never turns negative.
  char scope[24];
  size_t scopeLength = FormatNumber(scope, static_cast<uint32_t>(MacroCounter++));
  if (InMacroExpansion) {
    scope[scopeLength++] = '.';
    MacroLabelPrefix.insert(0, scope, scopeLength);
  } else {
    MacroArgumentTable.Reset();
    MacroLabelPrefix.assign(scope, scopeLength);
  }
  CMacroArgumentTable::Node* const savedHead = MacroArgumentTable.Head();
  InMacroExpansion = true;
  MacroScope = ++MacroScopesMade;

  // A wrong call leaves the enclosing expansion as it was.
  auto fail = [&]() {
    ReportError("Not enough arguments for macro", name, LEVEL_PASS2);
    MacroArgumentTable.RestoreHead(savedHead);
    MacroLabelPrefix = saved.Prefix;
    InMacroExpansion = savedInExpansion;
    MacroScope = savedScope;
    return 1;
  };

  char* p = cursor;
  static std::string value;
  for (CStringList* formal = macro->Arguments; formal; formal = formal->Next) {
    SkipSpace(p);
    if (!*p) return fail();
    value.clear();
    if (*p == '<') {
      // <...> may hold commas; '!' takes the next character as it stands.
      for (++p; *p != '>'; ++p) {
        if (*p == '!') ++p;
        if (!*p) return fail();
        value += *p;
      }
      ++p;
    } else {
      while (*p && *p != ',') value += *p++;
    }
    MacroArgumentTable.AddArgument(formal->Text.c_str(), value.c_str());
    SkipSpace(p);
    if (formal->Next && *p != ',') return fail();
    if (*p == ',') ++p;
  }
  SkipSpace(p);
  if (*p) {
    // Reported once: the extra arguments are not read as anything else.
    ReportError("Too many arguments for macro", name, LEVEL_PASS2);
    p += std::strlen(p);
  }
  ParsePointer = p;

  ListLine();
  const bool savedExpanding = ExpandingLines;
  const bool savedInBody = InMacroBody;
  ExpandingLines = InMacroBody = true;
  saved.StatementLength = StatementExtent();
  std::memcpy(saved.Statement.get(), LineBuffer, saved.StatementLength);
  ++MacroDepth;

  if (ListingBySourceLine) ListGeneratedStart();
  CStringList* const savedNext = NextMacroLine;
  NextMacroLine = macro->Body;
  CStatementSource source{&NextMacroLine, false, StatementSource};
  StatementSource = &source;
  // END stops the expansion as it stops the reading of every source.
  while (NextMacroLine && AssemblyRunning) {
    NextStatement();
    ParseExpandedLine();
  }
  StatementSource = source.Outer;
  NextMacroLine = savedNext;
  if (ListingBySourceLine) ListGeneratedEnd(name);

  --MacroDepth;
  std::memcpy(LineBuffer, saved.Statement.get(), saved.StatementLength);
  ExpandingLines = savedExpanding;
  InMacroBody = savedInBody;
  MacroLabelPrefix = saved.Prefix;
  InMacroExpansion = savedInExpansion;
  MacroScope = savedScope;
  MacroArgumentTable.RestoreHead(savedHead);
  LineListed = true;
  return 2;
}

void MacroDirective() {
  if (InMacroBody) ReportError("[MACRO] No macro definitions allowed here", nullptr, LEVEL_FATAL);
  char* name = ScanIdentifier(ParsePointer);
  if (!name || !*name) {
    ReportError("[MACRO] Illegal macroname", nullptr, LEVEL_PASS1);
    return;
  }
  const std::string macroName = name;
  MacroTable.Record(macroName.c_str(), ParsePointer);
}

// ---- CMacroArgumentTable -------------------------------------------------------------------

void CMacroArgumentTable::AddArgument(const char* name, const char* value) {
  while (IsBlank(*value)) ++value;
  const char* end = value;
  while (*end && *end != '\r' && *end != '\n') ++end;
  Node* node = free_;
  if (node) free_ = node->Next;
  else node = new Node;
  node->Name = name;
  node->Value.assign(value, static_cast<size_t>(end - value));
  node->Next = head_;
  head_ = node;
  flags_[FirstChar(name)] = true;
}

void CMacroArgumentTable::RestoreHead(Node* head) {
  while (head_ && head_ != head) {
    Node* next = head_->Next;
    head_->Next = free_;
    free_ = head_;
    head_ = next;
  }
}

void CMacroArgumentTable::Reset() {
  RestoreHead(nullptr);
  std::memset(flags_, 0, sizeof(flags_));
}

CMacroArgumentTable::~CMacroArgumentTable() { Release(); }

void CMacroArgumentTable::Release() {
  Reset();
  while (free_) {
    Node* next = free_->Next;
    delete free_;
    free_ = next;
  }
}

const CMacroArgumentTable::Node* CMacroArgumentTable::FindNode(const char* name, size_t length) const {
  for (const Node* node = head_; node; node = node->Next)
    if (node->Name.size() == length && std::memcmp(node->Name.data(), name, length) == 0) return node;
  return nullptr;
}

const char* CMacroArgumentTable::GetArgument(const char* name) {
  if (!flags_[FirstChar(name)] && *name != '_') return nullptr;
  const size_t length = std::strlen(name);
  if (const Node* node = FindNode(name, length)) return node->Value.c_str();

  // A name joined with underscores: each part that is an argument's name
  // stands for its value.
  CNamePart parts[kMaxJoinedParts];
  const int count = SplitToArray(name, parts, kMaxJoinedParts);
  size_t used = 0;
  bool replaced = false;
  bool fits = true;
  for (int i = 0; i < count; ++i) {
    const char* text = parts[i].Start;
    size_t size = parts[i].Length;
    if (*text != '_') {
      if (const Node* node = FindNode(text, size)) {
        text = node->Value.c_str();
        size = node->Value.size();
        replaced = true;
      }
    }
    if (!fits || used + size >= sizeof(JoinBuffer)) {
      fits = false;
      continue;
    }
    std::memcpy(JoinBuffer + used, text, size);
    used += size;
  }
  if (!replaced) return nullptr;
  if (!fits) {
    // Nothing is written past the buffer, and no cut name is made up.
    ReportError("Joined name too long", name, LEVEL_PASS3_ONCE);
    return nullptr;
  }
  JoinBuffer[used] = 0;
  return JoinBuffer;
}

int SplitToArray(const char* name, CNamePart* parts, int maxParts) {
  int count = 0;
  for (const char* p = name; *p;) {
    if (count >= maxParts) ReportError("Too much joined params!", nullptr, LEVEL_FATAL);
    const char* start = p;
    if (*p == '_') ++p;
    else
      while (*p && *p != '_') ++p;
    parts[count++] = {start, static_cast<size_t>(p - start)};
  }
  return count;
}
