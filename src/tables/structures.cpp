// Structures: STRUCT ... ENDS lists the members of a record, each optionally
// labelled. The definition defines labels for the size and the members'
// offsets; the structure's name then emits instances, which define the
// same labels at the instance's address.
#include <cstring>
#include <string>

#include "driver/driver.h"
#include "expr/expr.h"
#include "output/output.h"
#include "source/source.h"
#include "tables/tables.h"

CStructureTable StructureTable;

namespace {

// The label of the definition line being processed; empty when it has none.
std::string LastStructLabel;

// A block or gap this long goes out as one block, not byte by byte.
constexpr uint32_t kLongBlock = 65536;

// Embedded structures copy their members and labels, so a chain of
// structures that each embed the last one twice doubles them at every
// step. A structure could never define more labels than the label table
// holds; members are bounded so that such a chain ends with a message
// instead of exhausting memory.
constexpr size_t kMaxMembers = 1 << 20;

void CheckGrowth(const CStructure& structure, size_t labels, size_t members) {
  if (structure.Labels.size() + labels > static_cast<size_t>(CLabelTable::kMaxEntries))
    ReportError("Label table full", nullptr, LEVEL_FATAL);
  if (structure.Members.size() + members > kMaxMembers)
    ReportError("[STRUCT] Structure too large", structure.Name.c_str(), LEVEL_FATAL);
}

void BuildFullName(std::string& out, const char* name, bool global) {
  out.clear();
  if (ModuleOpen && !global) {
    out = CurrentModule;
    out += '.';
  }
  out += name;
}

bool IsValidMemberLabel(const std::string& name) {
  if (name.empty() || !(IsLetter(name[0]) || name[0] == '_')) return false;
  for (char c : name)
    if (!IsLabelChar(c)) return false;
  return true;
}

// Defines one label of a structure or an instance. Pass 2 takes the value
// of the pass as ordinary labels do, so that pass 3 only reports values
// that really changed.
void DefineStructureLabel(const std::string& text, uint32_t value) {
  const char* composed = ComposeLabelName(text.c_str());
  if (!composed) return;
  static std::string fullName;
  fullName = composed;
  if (PassNumber < 3) {
    if (!LabelTable.Insert(fullName.c_str(), value, false, false)) {
      if (PassNumber == 1) ReportError("Duplicate label", nullptr, LEVEL_PASS1);
      else LabelTable.SetValue(fullName.c_str(), value);
    }
    return;
  }
  uint32_t previous = 0;
  if (!ResolveDefinition(text.c_str(), previous))
    ReportError("Internal error. ParseLabel()", nullptr, LEVEL_FATAL);
  if (previous != value)
    ReportError("Label has different value in pass 2", fullName.c_str(), LEVEL_PASS2);
  // Also records the page mapped now: the label list shows pass 3's.
  LabelTable.SetValue(fullName.c_str(), value);
}

// The member keywords of a definition line: 1 align, 2 byte, 3 word,
// 4 block, 5 dword, 6 d24; 0 for none. No dotted forms.
int MemberDirective(char*& p) {
  if (*p == '#') {
    if (p[1] == '#') {
      p += 2;
      return 1;
    }
    ++p;
    return MEMBER_BLOCK;
  }
  static const struct {
    const char* Word;
    int Code;
  } kWords[] = {
      {"align", 1},        {"byte", MEMBER_BYTE},   {"db", MEMBER_BYTE},     {"defb", MEMBER_BYTE},
      {"word", MEMBER_WORD}, {"dw", MEMBER_WORD},   {"defw", MEMBER_WORD},   {"block", MEMBER_BLOCK},
      {"ds", MEMBER_BLOCK}, {"defs", MEMBER_BLOCK}, {"dword", MEMBER_DWORD}, {"dd", MEMBER_DWORD},
      {"defd", MEMBER_DWORD}, {"d24", MEMBER_D24},
  };
  if (!IsLetter(*p)) return 0;
  for (const auto& word : kWords)
    if (MatchKeyword(p, word.Word)) return word.Code;
  return 0;
}

uint32_t ValueOr(char*& p, uint32_t fallback) {
  uint32_t value = 0;
  return EvaluateExpression(p, value) ? value : fallback;
}

void DefinitionMember(CStructure& structure) {
  char* p = ParsePointer;
  const int code = MemberDirective(p);
  if (code) ParsePointer = p;
  switch (code) {
    case 1: {
      const uint32_t alignment = ValueOr(ParsePointer, 4);
      structure.Size += (0u - structure.Size) & (alignment - 1);
      return;
    }
    case MEMBER_BYTE:
    case MEMBER_WORD:
    case MEMBER_D24:
    case MEMBER_DWORD: {
      const uint32_t value = ValueOr(ParsePointer, 0);
      static const uint32_t kLength[] = {0, 0, 1, 2, 0, 4, 3};
      if (code == MEMBER_BYTE) CheckByte(value, true);
      else if (code == MEMBER_WORD) CheckWord(value, true);
      else if (code == MEMBER_D24) Check24(value, true);
      structure.AddMember(code, kLength[code], value);
      return;
    }
    case MEMBER_BLOCK: {
      uint32_t length = 1;
      if (!EvaluateExpression(ParsePointer, length)) {
        length = 1;
        ReportError("[STRUCT] Expression expected", nullptr, LEVEL_PASS1);
      }
      uint32_t fill = 0;
      if (TakeComma(ParsePointer)) {
        if (!EvaluateExpression(ParsePointer, fill)) {
          fill = 0;
          ReportError("[STRUCT] Expression expected", nullptr, LEVEL_PASS1);
        }
        CheckByte(fill, true);
      }
      structure.AddMember(MEMBER_BLOCK, length, fill);
      return;
    }
    default:
      break;
  }

  // An embedded structure.
  p = ParsePointer;
  SkipSpace(p);
  const bool global = *p == '@';
  if (global) ++p;
  char* name = ScanIdentifier(p);
  if (!name || !*name) return;
  CStructure* found = StructureTable.Find(name, global);
  if (!found) return;
  ParsePointer = p;
  if (found == &structure) {
    ReportError("[STRUCT] Use structure itself", nullptr, LEVEL_PASS3_ONCE);
    return;
  }
  structure.CopyLabels(*found);
  structure.CopyMembers(*found, ParsePointer);
}

// One statement inside STRUCT ... ENDS: an optional label, then a member.
void DefinitionLine(CStructure& structure) {
  CommentDelta = 0;
  SubstitutionLevel = 0;
  const bool commentWasOpen = CommentDepth > 0;
  char* p = SubstituteLine(LineBuffer);
  const bool insideComment = commentWasOpen && CommentDepth > 0;
  MergeCommentDepth();
  if (insideComment) return;

  LastStructLabel.clear();
  if (*p && !IsBlank(*p)) {
    if (*p == '.') ++p;
    const char* start = p;
    while (IsLabelChar(*p)) ++p;
    const std::string label(start, static_cast<size_t>(p - start));
    if (*p == ':') ++p;
    // A line with no label text (an empty line, a comment) records none.
    if (!label.empty()) {
      if (IsDigit(label[0])) {
        ReportError("[STRUCT] Number labels not allowed within structs", nullptr, LEVEL_PASS2);
      } else {
        LastStructLabel = label;
        structure.AddLabel(label.c_str());
      }
    }
  }
  ParsePointer = p;
  if (SkipLineSpace()) return;
  DefinitionMember(structure);
  if (!SkipLineSpace()) ReportError("[STRUCT] Unexpected", ParsePointer, LEVEL_PASS2);
}

// The braces that group the initial values of an embedded structure: one
// may open where such a structure starts and close where it ends; missing
// closing braces are reported at the end of the values.
int OpenBrace(char*& cursor) {
  SkipSpace(cursor);
  if (*cursor != '{') return 0;
  ++cursor;
  return 1;
}

void TakeClosingBrace(char*& cursor, int& depth) {
  SkipSpace(cursor);
  if (depth > 0 && *cursor == '}') {
    ++cursor;
    --depth;
    TakeComma(cursor);
  }
}

void CloseBraces(char*& cursor, int depth) {
  for (; depth > 0; --depth)
    if (!TakeChar(cursor, '}')) ReportError("closing } missing", nullptr, LEVEL_PASS2);
}

char EmptyText[1] = "";

}  // namespace

// ---- CStructure ------------------------------------------------------------------------

void CStructure::AddLabel(const char* name) { Labels.push_back({name, Size}); }

void CStructure::AddMember(int type, uint32_t length, uint32_t value) {
  Members.push_back({Size, length, value, type});
  Size += length;
}

void CStructure::CopyLabels(const CStructure& other) {
  if (LastStructLabel.empty()) return;
  CheckGrowth(*this, other.Labels.size(), 0);
  for (const Label& label : other.Labels)
    Labels.push_back({LastStructLabel + "." + label.Name, label.Offset + Size});
}

void CStructure::CopyMembers(const CStructure& other, char*& cursor) {
  // The copies keep their offsets within the embedded structure, gaps
  // included, so that they agree with the labels CopyLabels made.
  CheckGrowth(*this, 0, other.Members.size() + 2);
  const uint32_t base = Size;
  AddMember(MEMBER_OPEN, 0, 0);
  int depth = OpenBrace(cursor);
  for (const Member& member : other.Members) {
    switch (member.Type) {
      case MEMBER_BYTE:
      case MEMBER_WORD:
      case MEMBER_DWORD:
      case MEMBER_D24: {
        ReportSyntaxErrors = false;
        const uint32_t value = ValueOr(cursor, member.Default);
        ReportSyntaxErrors = true;
        Members.push_back({base + member.Offset, member.Length, value, member.Type});
        TakeComma(cursor);
        break;
      }
      case MEMBER_BLOCK:
        Members.push_back({base + member.Offset, member.Length, member.Default, member.Type});
        break;
      case MEMBER_OPEN:
        depth += OpenBrace(cursor);
        break;
      case MEMBER_CLOSE:
        TakeClosingBrace(cursor, depth);
        break;
      default:
        break;
    }
  }
  CloseBraces(cursor, depth);
  Size = base + other.Size;
  AddMember(MEMBER_CLOSE, 0, 0);
}

void CStructure::DefineLabels() const {
  // Outside macro expansions the '@' makes the names global; inside one the
  // first '@' only leaves the macro scope, and the second makes them global.
  DefineLabelSet(std::string(InMacroExpansion ? "@@" : "@") + FullName, Size, 0);
}

void CStructure::DefineInstanceLabels(const char* label) const {
  DefineLabelSet(label, CurrentAddress, CurrentAddress);
}

// The label itself gets value; each member label, base + "." + its name,
// gets origin plus its offset.
void CStructure::DefineLabelSet(const std::string& base, uint32_t value, uint32_t origin) const {
  DefineStructureLabel(base, value);
  for (const Label& member : Labels) {
    if (!IsValidMemberLabel(member.Name)) {
      ReportError("Illegal labelname", nullptr, LEVEL_PASS1);
      continue;
    }
    DefineStructureLabel(base + "." + member.Name, origin + member.Offset);
  }
}

void CStructure::emitmembs(char*& cursor) const {
  static std::vector<int> bytes;
  bytes.clear();
  uint64_t emitted = 0;  // bytes of the instance so far, those sent as blocks included
  // Bytes collected so far go out before a long block.
  auto flush = [&]() {
    if (bytes.empty()) return;
    bytes.push_back(-1);
    EmitBytes(bytes.data());
    bytes.clear();
  };
  auto fill = [&](int value, uint64_t count) {
    if (count >= kLongBlock) {
      flush();
      EmitBlock(value, static_cast<uint32_t>(count), false);
    } else {
      bytes.insert(bytes.end(), static_cast<size_t>(count), value);
    }
    emitted += count;
  };

  int depth = OpenBrace(cursor);
  for (const Member& member : Members) {
    // Gaps left by ALIGN are filled, so that the instance agrees with its
    // labels and with the structure's size.
    if (member.Offset > emitted) fill(0, member.Offset - emitted);
    switch (member.Type) {
      case MEMBER_BYTE:
      case MEMBER_WORD:
      case MEMBER_DWORD:
      case MEMBER_D24: {
        ReportSyntaxErrors = false;
        const uint32_t value = ValueOr(cursor, member.Default);
        ReportSyntaxErrors = true;
        if (member.Type == MEMBER_BYTE) CheckByte(value, true);
        else if (member.Type == MEMBER_WORD) CheckWord(value, true);
        else if (member.Type == MEMBER_D24) Check24(value, true);
        for (uint32_t i = 0; i < member.Length; ++i) bytes.push_back(static_cast<int>((value >> (8 * i)) & 0xFF));
        emitted += member.Length;
        TakeComma(cursor);
        break;
      }
      case MEMBER_BLOCK:
        fill(static_cast<int>(member.Default & 0xFF), member.Length);
        break;
      case MEMBER_OPEN:
        depth += OpenBrace(cursor);
        break;
      case MEMBER_CLOSE:
        TakeClosingBrace(cursor, depth);
        break;
      default:
        break;
    }
  }
  if (Size > emitted) fill(0, Size - emitted);
  CloseBraces(cursor, depth);
  SkipSpace(cursor);
  if (*cursor) {
    ReportError("[STRUCT] Syntax error - too many arguments?", nullptr, LEVEL_PASS2);
    cursor += std::strlen(cursor);
  }
  flush();
}

// ---- CStructureTable --------------------------------------------------------------------

CStructure* CStructureTable::FindFull(const char* fullName) const {
  for (CStructure* s = buckets_[NameHash(fullName) & (kBuckets - 1)]; s; s = s->Next)
    if (s->FullName == fullName) return s;
  return nullptr;
}

CStructure* CStructureTable::Add(const char* name, uint32_t offset, bool global) {
  CStructure* structure = new CStructure;
  structure->Name = name;
  BuildFullName(structure->FullName, name, global);
  if (FindFull(structure->FullName.c_str())) ReportError("Duplicate structure name", name, LEVEL_PASS1);
  // First in its list, a new structure hides an older one of the same name.
  CStructure*& head = buckets_[NameHash(structure->FullName.c_str()) & (kBuckets - 1)];
  structure->Next = head;
  head = structure;
  ++count_;
  if (offset) structure->AddMember(MEMBER_BLOCK, offset, 0);
  return structure;
}

CStructure* CStructureTable::Find(const char* name, bool global) const {
  if (count_ == 0) return nullptr;
  static std::string fullName;
  BuildFullName(fullName, name, global);
  if (CStructure* found = FindFull(fullName.c_str())) return found;
  // Structures defined outside any module are found from inside one.
  if (!global && ModuleOpen) return FindFull(name);
  return nullptr;
}

void CStructureTable::Reset() {
  for (CStructure*& head : buckets_) {
    while (head) {
      CStructure* next = head->Next;
      delete head;
      head = next;
    }
  }
  count_ = 0;
}

// ---- Instances and directives ------------------------------------------------------------

bool EmitInstance(const char* name, const char* label, char*& cursor, bool global) {
  const CStructure* structure = StructureTable.Find(name, global);
  if (!structure) return false;
  if (label) structure->DefineInstanceLabels(label);
  structure->emitmembs(cursor);
  return true;
}

void ResetStructures() { StructureTable.Reset(); }

void StructDirective() {
  SkipLineSpace();
  const bool global = *ParsePointer == '@';
  if (global) ++ParsePointer;
  char* name = ScanIdentifier(ParsePointer);
  if (!name || !*name) {
    ReportError("[STRUCT] Illegal structure name", nullptr, LEVEL_PASS1);
    ParsePointer += std::strlen(ParsePointer);
    return;
  }
  const std::string structureName = name;
  uint32_t offset = 0;
  if (TakeComma(ParsePointer)) {
    UnresolvedLabel = 0;
    if (!EvaluateExpression(ParsePointer, offset)) {
      ReportError("[STRUCT] Syntax error", nullptr, LEVEL_PASS3_ONCE);
      ParsePointer += std::strlen(ParsePointer);
      return;
    }
    if (UnresolvedLabel) ReportError("[STRUCT] Forward reference", nullptr, LEVEL_ANY);
  }
  CStructure* structure = StructureTable.Add(structureName.c_str(), offset, global);
  ListLine();

  for (;;) {
    if (!ReadStatement()) {
      ReportError("[STRUCT] Unexpected end of structure", nullptr, LEVEL_PASS1);
      ParsePointer = EmptyText;
      break;
    }
    CountStatement();
    // Inside a block comment an ENDS does not count.
    char* p = LineBuffer;
    if (CommentDepth == 0 && StartsWithKeyword(p, "ends")) {
      ParsePointer = SubstituteRest(p);
      break;
    }
    DefinitionLine(*structure);
    ListSkippedLine(LineBuffer);
  }
  LastStructLabel.clear();
  structure->DefineLabels();
}

void EndsDirective() { ReportError("[ENDS] End structre without structure", nullptr, LEVEL_PASS2); }
