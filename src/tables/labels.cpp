// The label table of the run, the rules that turn a written name into a
// full name (module, parent label, macro scope), and the label field.
#include <cstdio>
#include <cstring>

#include "device/device.h"
#include "directives/directives.h"
#include "driver/driver.h"
#include "expr/expr.h"
#include "output/output.h"
#include "source/source.h"
#include "tables/tables.h"

CLabelTable LabelTable;

std::string CurrentModule;
bool ModuleOpen = false;
CStringList* ModuleStack = nullptr;
namespace {
int ModuleDepth = 0;  // entries of ModuleStack
}  // namespace
char LastLabel[kMaxLabelLength + 1] = "_";
std::string LastDefinedLabel;
std::string MacroLabelPrefix;
bool InMacroExpansion = false;
uint64_t MacroScope = 0;
bool InLabelField = false;

namespace {

constexpr int kFirstSlotBits = 10;
constexpr int kLastSlotBits = 15;
static_assert(CLabelTable::kSlots == 1 << kLastSlotBits, "slots take the hash's top bits");

// Full names are built here; reused so that no statement allocates.
std::string FullName;

// Set while the pass-3 self-check of a definition looks its own field up
// again: the definition has already reported an over-long name.
bool QuietLength = false;

bool IsLabelStart(char c) { return IsLetter(c) || c == '_'; }

// The `.` names whose search through the macro scopes of one expansion
// missed in every scope, since the label table last changed. Each name such
// a search tries is in the table as a placeholder afterwards (a miss adds
// it), and a placeholder always counts as used; until a name in the table
// is defined or removed, searching again could only miss again and change
// nothing, so it is skipped. Without this, a macro calling itself with an
// argument that grows by a `.` reference searches depth-many scopes, with
// names as long as the depth, for each of depth-many references a level.
class CScopeMisses {
 public:
  bool Has(std::string_view name) const {
    if (scope_ != MacroScope || changes_ != LabelTable.Changes()) return false;
    for (int i = 0; i < count_; ++i)
      if (names_[i].Length == name.size() && std::memcmp(names_[i].Text, name.data(), name.size()) == 0)
        return true;
    return false;
  }
  void Add(std::string_view name) {
    if (scope_ != MacroScope || changes_ != LabelTable.Changes()) {
      scope_ = MacroScope;
      changes_ = LabelTable.Changes();
      count_ = 0;
      next_ = 0;
    }
    // Full, the oldest name makes room.
    Name& slot = names_[count_ < kNames ? count_++ : next_++ % kNames];
    slot.Length = name.size() < sizeof(slot.Text) ? name.size() : sizeof(slot.Text);
    std::memcpy(slot.Text, name.data(), slot.Length);
  }

 private:
  static constexpr int kNames = 8;
  struct Name {
    char Text[kMaxLabelLength];
    size_t Length = 0;
  };
  uint64_t scope_ = 0;
  uint64_t changes_ = 0;
  int count_ = 0;
  unsigned next_ = 0;
  Name names_[kNames];
};

CScopeMisses ScopeMisses;

// name is at most kMaxLabelLength characters.
void SetLastLabel(std::string_view name) {
  std::memcpy(LastLabel, name.data(), name.size());
  LastLabel[name.size()] = 0;
}

// Appends the module and parent prefixes of an ordinary (non-macro) name.
void BuildPrefix(bool local, bool global) {
  FullName.clear();
  if (ModuleOpen && !global) {
    FullName += CurrentModule;
    FullName += '.';
  }
  if (local) {
    FullName += LastLabel;
    FullName += '.';
  }
}

// The name characters of a reference at p, cut to the label length; p moves
// past all of them. Reports an over-long name. Inline: it runs for every
// reference to a label.
[[gnu::always_inline]] inline std::string_view ScanReferenceName(char*& p) {
  char* const start = p;
  char* const end = LabelNameEnd(start);
  p = end;
  size_t length = static_cast<size_t>(end - start);
  if (length > static_cast<size_t>(kMaxLabelLength)) {
    if (!QuietLength) {
      std::string whole(start, length);
      ReportError("Label too long", whole.c_str(), LEVEL_PASS2);
    }
    length = kMaxLabelLength;
  }
  return {start, length};
}

}  // namespace

// ---- CLabelTable --------------------------------------------------------------------------

CLabelTable::CLabelTable() {
  SetSlotCount(kFirstSlotBits);
  entries_.reserve(kMaxEntries + 1);
  entries_.emplace_back();
}

CLabelTable::~CLabelTable() = default;


CLabelEntry CLabelTable::Entry(int number) const {
  const Hot& hot = entries_[number];
  CLabelEntry entry;
  entry.Name = CLabelName(names_.data() + hot.NameAt, hot.NameLength);
  entry.Placeholder = hot.Placeholder;
  entry.Redefinable = hot.Redefinable;
  entry.Value = hot.Value;
  entry.Used = hot.Used;
  entry.Page = hot.Page;
  return entry;
}

void CLabelTable::SetSlotCount(int bits) {
  slotBits_ = bits;
  slots_.assign(size_t{1} << bits, 0);
  slotMask_ = (1u << bits) - 1;
  slotShift_ = 32 - bits;
}

void CLabelTable::Place(uint32_t hash, uint32_t number) {
  unsigned slot = SlotOf(hash);
  while (slots_[slot]) slot = (slot + 1) & slotMask_;
  slots_[slot] = LabelTag(hash) | number;
}

void CLabelTable::Grow() {
  SetSlotCount(slotBits_ + 1);
  // An emptied entry is placed by the empty name it now answers to.
  for (int number = 1; number < count_; ++number)
    Place(LabelHash(NameOf(entries_[number])), static_cast<uint32_t>(number));
}

int CLabelTable::Find(std::string_view name) const { return Find(name, LabelHash(name)); }

bool CLabelTable::Insert(std::string_view name, uint32_t value, bool undefined, bool redefinable) {
  const uint32_t hash = LabelHash(name);
  if (const int number = Find(name, hash)) {
    Hot& entry = entries_[number];
    if (!entry.Redefinable && entry.Placeholder != 0xFF) return false;
    entry.Value = value;
    entry.Placeholder = 0;
    entry.Redefinable = redefinable;
    entry.Page = static_cast<int16_t>(MappedPageNumber(value));
    ++changes_;
    return true;
  }
  // Only a new name needs room: a full table must still take the later
  // passes' definitions of the names it holds.
  if (count_ > kMaxEntries) ReportError("Label table full", nullptr, LEVEL_FATAL);
  // At most two thirds of the slots are taken (21844 of 32768 when full).
  if (slotBits_ < kLastSlotBits && 3 * static_cast<size_t>(count_) > 2 * slots_.size()) Grow();
  Place(hash, static_cast<uint32_t>(count_));
  Hot& entry = entries_.emplace_back();
  entry.NameAt = static_cast<uint32_t>(names_.size());
  entry.NameLength = static_cast<uint16_t>(name.size());
  entry.Head = LabelHead(name);
  names_.insert(names_.end(), name.begin(), name.end());
  names_.push_back(0);
  entry.Value = value;
  entry.Redefinable = redefinable;
  entry.Used = undefined ? 1 : -1;
  entry.Placeholder = undefined ? 0xFF : 0;
  entry.Page = static_cast<int16_t>(undefined ? -1 : MappedPageNumber(value));
  ++count_;
  return true;
}

[[gnu::always_inline]] inline bool CLabelTable::LookUp(std::string_view name, uint32_t& value) {
  value = 0;
  const uint32_t hash = LabelHash(name);
  if (const int number = Find(name, hash)) {
    Hot& entry = entries_[number];
    if (entry.Used == -1 && PassNumber != 3) entry.Used = 1;
    if (entry.Placeholder == 0xFF) {
      UnresolvedLabel = 2;
      return false;
    }
    value = entry.Value;
    return true;
  }
  Insert(name, 0, true, false);
  UnresolvedLabel = 1;
  return false;
}

bool CLabelTable::GetValue(std::string_view name, uint32_t& value) { return LookUp(name, value); }

void CLabelTable::SetValue(std::string_view name, uint32_t value) {
  if (const int number = Find(name)) {
    entries_[number].Value = value;
    entries_[number].Page = static_cast<int16_t>(MappedPageNumber(value));
  }
}

bool CLabelTable::IsDefined(std::string_view name) const {
  const int number = Find(name);
  return number && entries_[number].Placeholder != 0xFF;
}

bool CLabelTable::IsUsed(std::string_view name) const {
  const int number = Find(name);
  return number && entries_[number].Used == 1;
}

bool CLabelTable::Remove(std::string_view name) {
  unsigned slot;
  const int number = Find(name, LabelHash(name), &slot);
  if (!number) return false;
  Hot& entry = entries_[number];
  // The name's text stays in names_, unused; the entry now answers to "".
  entry.NameLength = 0;
  entry.Head = LabelHead("");
  slots_[slot] = LabelTag(LabelHash("")) | static_cast<uint32_t>(number);
  entry.Value = 0;
  entry.Placeholder = 0;
  entry.Used = 0;
  ++changes_;
  return true;
}

void CLabelTable::RemoveAll() {
  entries_.resize(1);
  names_.clear();
  SetSlotCount(kFirstSlotBits);
  count_ = 1;
  ++changes_;
}

void CLabelTable::Release() {
  std::vector<Hot>(1).swap(entries_);
  std::vector<char>().swap(names_);
  SetSlotCount(kFirstSlotBits);
  count_ = 1;
  ++changes_;
}

// ---- Names ----------------------------------------------------------------------------------

const char* ComposeLabelName(const char* text) {
  bool macroScope = InMacroExpansion;
  if (InMacroExpansion && *text == '@') {
    ++text;
    macroScope = false;
  }
  bool local = false, global = false;
  if (*text == '.') {
    local = true;
    ++text;
  } else if (*text == '@') {
    global = true;
    ++text;
  }
  // Valid when the name characters run to the end of the text.
  size_t length = 0;
  if (IsLabelStart(*text)) length = static_cast<size_t>(LabelNameEnd(text) - text);
  if (!length || text[length]) {
    ReportError("Invalid labelname", text, LEVEL_PASS2);
    return nullptr;
  }
  if (length > static_cast<size_t>(kMaxLabelLength)) {
    ReportError("Label too long", text, LEVEL_PASS1);
    length = kMaxLabelLength;
  }
  const std::string_view name(text, length);

  if (local && macroScope) {
    FullName = MacroLabelPrefix;
    FullName += '>';
    FullName += name;
  } else {
    BuildPrefix(local, global);
    FullName += name;
    if (!local) SetLastLabel(name);
  }
  return FullName.c_str();
}

namespace {

// What the macro scopes make of a `.` reference.
enum class ScopeResult { Found, Missed, Invalid };

// The `.` reference at p (at its dot) in the scopes of the expansions in
// progress, innermost first. Found moves p past the name. Out of line: most
// references are made outside macros, and ResolveLabel stays small for them.
[[gnu::noinline]] ScopeResult ResolveInMacroScopes(char*& p, uint32_t& value, int savedUnresolved) {
  static std::string name;
  char* q = p + 1;
  if (!IsLabelStart(*q)) {
    ReportError("Invalid labelname", q, LEVEL_PASS2);
    return ScopeResult::Invalid;
  }
  name.assign(ScanReferenceName(q));
  size_t scopeStart = 0;
  bool firstTry = true;
  const bool searched = ScopeMisses.Has(name);
  while (!searched && scopeStart <= MacroLabelPrefix.size()) {
    if (!firstTry) UnresolvedLabel = savedUnresolved;
    firstTry = false;
    FullName.assign(MacroLabelPrefix, scopeStart, std::string::npos);
    FullName += '>';
    FullName += name;
    if (LabelTable.GetValue(FullName, value)) {
      p = q;
      return ScopeResult::Found;
    }
    const size_t dot = MacroLabelPrefix.find('.', scopeStart);
    if (dot == std::string::npos) {
      ScopeMisses.Add(name);
      break;
    }
    scopeStart = dot + 1;
  }
  // A miss in the macro scopes must not mark a name found below as unresolved.
  UnresolvedLabel = savedUnresolved;
  return ScopeResult::Missed;
}

}  // namespace

// Out of line, so that the plainest reference pays for no frame that the
// rarer cases need.
[[gnu::noinline]] bool ResolveLabelInFull(char*& p, uint32_t& value) {
  const int savedUnresolved = UnresolvedLabel;
  value = 0;

  bool macroEscape = false;
  if (InMacroExpansion && *p == '@') {
    ++p;
    macroEscape = true;
  }
  char* const start = p;

  if (InMacroExpansion && !macroEscape && *p == '.') {
    switch (ResolveInMacroScopes(p, value, savedUnresolved)) {
      case ScopeResult::Found:
        return true;
      case ScopeResult::Invalid:
        return false;
      case ScopeResult::Missed:
        break;
    }
  }

  p = start;
  bool local = false, global = false;
  if (*p == '.') {
    local = true;
    ++p;
  } else if (*p == '@') {
    global = true;
    ++p;
  }
  // Most references have no prefix to build: no module is open and the
  // name is not local.
  const bool prefixed = local || (ModuleOpen && !global);
  if (prefixed) BuildPrefix(local, global);
  if (!IsLabelStart(*p)) {
    ReportError("Invalid labelname", prefixed ? FullName.c_str() : "", LEVEL_PASS2);
    return false;
  }
  const std::string_view written = ScanReferenceName(p);
  if (!prefixed) {
    // No prefix: the name is looked up where it stands.
    if (LabelTable.GetValue(written, value)) return true;
    UnresolvedLabel = savedUnresolved;
    if (!local && !global && LabelTable.GetValue(written, value)) return true;
    FullName.assign(written);
  } else {
    FullName += written;
    if (LabelTable.GetValue(FullName, value)) return true;
    UnresolvedLabel = savedUnresolved;
    if (!local && !global && LabelTable.GetValue(written, value)) return true;
  }

  if (PassNumber == 3) ReportError("Label not found", FullName.c_str(), LEVEL_PASS2);
  value = 0;
  return true;
}

bool ResolveLabel(char*& p, uint32_t& value) { return ResolvePlainLabel(p, value) || ResolveLabelInFull(p, value); }

bool ResolveDefinition(const char* text, uint32_t& value) {
  static std::string copy;
  copy = text;
  char* p = copy.data();
  QuietLength = true;
  const bool found = ResolveLabel(p, value);
  QuietLength = false;
  return found;
}

void ResetLabelScope() {
  CurrentModule.clear();
  ModuleOpen = false;
  LastDefinedLabel.clear();
  std::strcpy(LastLabel, "_");
  MacroLabelPrefix.clear();
  InMacroExpansion = false;
  FreeStringList(ModuleStack);
  ModuleDepth = 0;
}

// ---- The label field --------------------------------------------------------------------------

namespace {

// The characters that end a label field: the end of the line, a blank,
// ':' and '='.
struct CFieldEnds {
  bool Bits[256];
  constexpr CFieldEnds() : Bits() {
    for (int c = 0; c < 256; ++c) Bits[c] = c == 0 || (kCharClasses.Bits[c] & CHAR_BLANK) || c == ':' || c == '=';
  }
};
constexpr CFieldEnds kFieldEnds;

// InLabelField for the rest of the label field's parse.
struct CLabelFieldScope {
  CLabelFieldScope() { InLabelField = true; }
  ~CLabelFieldScope() { InLabelField = false; }
  CLabelFieldScope(const CLabelFieldScope&) = delete;
  CLabelFieldScope& operator=(const CLabelFieldScope&) = delete;
};

// A statement that does not start with a blank: a directive or a label.
// Kept out of line, so that the statements with no label (most of them) do
// not pay for setting up this one's frame.
[[gnu::noinline]] void ParseLabelField() {
  if (DirectivesAtLineStart && ParseDirective(true)) {
    while (*ParsePointer == ':') ++ParsePointer;
    return;
  }
  const CLabelFieldScope scope;

  static char field[kLineBufferSize];
  size_t length = 0;
  // Stepped in a copy: a store into field could change ParsePointer, as far
  // as the compiler knows, so it would be reloaded and stored at every byte.
  char* at = ParsePointer;
  while (!kFieldEnds.Bits[static_cast<unsigned char>(*at)] && length + 1 < sizeof(field)) field[length++] = *at++;
  field[length] = 0;
  if (*at == ':') ++at;
  ParsePointer = at;
  SkipLineSpace();
  UnresolvedLabel = 0;
  const bool keyword = MayBeLabelKeyword();

  if (IsDigit(field[0])) {
    if (keyword && (IsEquKeyword() || IsDeflKeyword() || IsFieldKeyword())) {
      ReportError("Number labels only allowed as address labels", nullptr, LEVEL_PASS2);
      return;
    }
    if (PassNumber == 1) {
      const char* digits = field;
      LocalLabelTable.Insert(ScanLabelNumber(digits), CurrentAddress);
    }
    return;
  }

  uint32_t value = 0;
  bool redefinable = false;
  // The value's messages concern the value.
  if (keyword && (IsEquKeyword() || (IsDeflKeyword() && (redefinable = true)))) {
    InLabelField = false;
    if (!EvaluateExpression(ParsePointer, value)) {
      ReportError("Expression error", ParsePointer, LEVEL_PASS2);
      value = 0;
    }
    if (UnresolvedLabel) ReportError("Forward reference", nullptr, LEVEL_PASS1);
    InLabelField = true;
  } else if (keyword && IsFieldKeyword()) {
    InLabelField = false;
    value = MapAddress;
    uint32_t size = 0;
    ReportSyntaxErrors = false;
    if (EvaluateExpression(ParsePointer, size)) MapAddress += size;
    ReportSyntaxErrors = true;
    if (UnresolvedLabel) ReportError("Forward reference", nullptr, LEVEL_PASS1);
    InLabelField = true;
  } else {
    char* p = ParsePointer;
    SkipSpace(p);
    const bool global = *p == '@';
    if (global) ++p;
    if (char* structure = ScanIdentifier(p); structure && *structure) {
      static char structureName[kLineBufferSize];
      CopyText(structureName, sizeof(structureName), structure);
      InLabelField = false;
      if (EmitInstance(structureName, field, p, global)) {
        ParsePointer = p;
        return;
      }
      InLabelField = true;
    }
    value = CurrentAddress;
  }

  const char* composed = ComposeLabelName(field);
  if (!composed) return;
  static std::string fullName;
  fullName = composed;
  if (!redefinable) LastDefinedLabel = fullName;

  if (PassNumber == 1) {
    if (!LabelTable.Insert(fullName, value, false, redefinable))
      ReportError("Duplicate label", fullName.c_str(), LEVEL_PASS1);
  } else if (PassNumber == 2) {
    if (!LabelTable.Insert(fullName, value, false, redefinable))
      LabelTable.SetValue(fullName, value);
  } else {
    if (redefinable && !LabelTable.Insert(fullName, value, false, redefinable))
      ReportError("Duplicate label", fullName.c_str(), LEVEL_PASS3);
    char* again = field;
    uint32_t previous = 0;
    QuietLength = true;
    const bool found = ResolveLabel(again, previous);
    QuietLength = false;
    if (!found) ReportError("Internal error. ParseLabel()", nullptr, LEVEL_FATAL);
    if (!redefinable && previous != value) {
      char detail[80];
      std::snprintf(detail, sizeof(detail), "previous value %lu not equal %lu",
                    static_cast<unsigned long>(previous), static_cast<unsigned long>(value));
      ReportWarning("Label has different value in pass 3", detail, LEVEL_PASS2);
    }
    // Also records the page mapped now: the label list shows pass 3's.
    if (!redefinable) LabelTable.SetValue(fullName, value);
  }
}

}  // namespace

void ParseLabel() {
  char* p = ParsePointer;
  // A blank is never the NUL: the end of the line is told apart only where
  // the statement does not start with a blank.
  if (!IsBlank(*p)) {
    if (*p) ParseLabelField();
    return;
  }
  // No label field. The blanks before the instruction field go too, as they
  // would after a label. They are mostly an indentation of a tab or a few
  // spaces. In SubstBuffer1 (where substitution leaves nearly every
  // statement) with a block's room after p, the spaces of one block are
  // stepped over at once; the blanks left, one by one. Elsewhere four spaces
  // at a step: each byte is read only once the byte before it proved to be a
  // space, never past the end.
#if defined(BRIMVEX_BYTE_BLOCKS)
  if (reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(SubstBuffer1) <=
      static_cast<uintptr_t>(kSubstBufferSize - kScanBlock)) {
    p += FirstMarked(~reinterpret_cast<CScanBlock>(LoadScanBlock(p) == ' '));
  } else
#endif
  {
    while (p[0] == ' ' && p[1] == ' ' && p[2] == ' ' && p[3] == ' ') p += 4;
  }
  SkipSpace(p);
  ParsePointer = p;
}

// ---- Modules --------------------------------------------------------------------------------

namespace {

// Every open module keeps its whole dotted name, so a nest of modules costs
// its depth times its name: both are bounded, far beyond any program (a
// label in a module can have 64 characters in all), so that a runaway nest
// ends with a message instead of taking all memory.
constexpr int kMaxModuleDepth = 1000;
constexpr size_t kMaxModuleNameLength = kLineBufferSize - 1;

void PushModule() {
  if (++ModuleDepth > kMaxModuleDepth) ReportError("Over 1000 modules nested", nullptr, LEVEL_FATAL);
  ModuleStack = new CStringList(CurrentModule.c_str(), ModuleStack);
}

}  // namespace

void ModuleDirective() {
  char* name = ScanIdentifier(ParsePointer);
  if (!name) {
    ReportError("[MODULE] Syntax error", nullptr, LEVEL_PASS3_ONCE);
    if (ModuleOpen) PushModule();
    return;
  }
  if (ModuleOpen) {
    if (CurrentModule.size() + 1 + std::strlen(name) > kMaxModuleNameLength)
      ReportError("[MODULE] Name too long", name, LEVEL_FATAL);
    CurrentModule += '.';
    CurrentModule += name;
  } else {
    CurrentModule = name;
  }
  ModuleOpen = true;
  PushModule();
}

void EndModuleDirective() {
  if (!ModuleStack) {
    ReportError("ENDMODULE without MODULE", nullptr, LEVEL_PASS2);
    return;
  }
  CStringList* top = ModuleStack;
  ModuleStack = top->Next;
  delete top;
  --ModuleDepth;
  if (ModuleStack) {
    CurrentModule = ModuleStack->Text;
  } else {
    CurrentModule.clear();
    ModuleOpen = false;
  }
}
