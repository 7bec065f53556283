// Defines: identifiers replaced by a stored text, and DEFARRAY element lists.
// The predefined identifiers and the error counters live here too.
#include <cstring>

#include "driver/driver.h"
#include "expr/expr.h"
#include "source/source.h"
#include "tables/tables.h"

// Keeps defines in hash buckets of linked nodes that the table owns, each with a name, a text and
// possibly an element list. The directives at the end scan their operands from ParsePointer and
// add or remove nodes. Get returns the text and passes the element list on through CurrentArray,
// so that pointer has to be cleared when its node goes. Counts and a bit mask of first characters
// let a search stop early, and must change together with the chains.
CDefineTable DefineTable;

// FNV-1a over the bytes. The cast keeps a byte above 127 from being sign-extended before the xor.
uint32_t NameHash(const char* name) {
  uint32_t h = 2166136261u;
  for (; *name; ++name) h = (h ^ static_cast<unsigned char>(*name)) * 16777619u;
  return h;
}

namespace {

// Bytes 128 apart, such as 65 and 193, share a counter, so a nonzero count only says that a name
// may be there. An empty name counts under 0.
unsigned FirstChar(const char* name) { return static_cast<unsigned char>(*name) & 127; }

}  // namespace

CDefineTable::~CDefineTable() { RemoveAll(); }

CDefineTable::Node* CDefineTable::FindNode(const char* name) const {
  if (!starts_[FirstChar(name)]) return nullptr;
  for (Node* node = buckets_[NameHash(name) & (kBuckets - 1)]; node; node = node->Next)
    if (node->Name == name) return node;
  return nullptr;
}

// Only a count that moves between zero and nonzero flips a mask bit and raises startChanges_. The
// first name in 'A' (65) sets bit 1 of word 1; a second one leaves the mask alone.
void CDefineTable::CountStart(const std::string& name, int step) {
  const unsigned c = FirstChar(name.c_str());
  starts_[c] = static_cast<uint16_t>(starts_[c] + step);
  const uint64_t bit = uint64_t{1} << (c % 64);
  const uint64_t before = startMask_[c / 64];
  if (starts_[c]) startMask_[c / 64] |= bit;
  else startMask_[c / 64] &= ~bit;
  if (startMask_[c / 64] != before) ++startChanges_;
}

// The new node goes to the front of its chain, so it hides an older one of the same name until it
// is removed.
void CDefineTable::Link(Node* node) {
  Node*& head = buckets_[NameHash(node->Name.c_str()) & (kBuckets - 1)];
  node->Next = head;
  head = node;
  CountStart(node->Name, 1);
}

// Takes ownership of array, which Remove or RemoveAll frees. The value loses its leading blanks
// and ends before the first CR, LF or NUL.
void CDefineTable::Define(const char* name, const char* value, CStringList* array) {
  if (Exists(name)) ReportError("Duplicate define", name, LEVEL_PASS2);
  while (IsBlank(*value)) ++value;
  const char* end = value;
  while (*end && *end != '\r' && *end != '\n') ++end;
  Node* node = new Node;
  node->Name = name;
  node->Value.assign(value, end - value);
  node->Array = array;
  Link(node);
}

// Returns true only when a node was added. An existing node keeps its Array, and the text is
// stored whole, without the trimming Define does.
bool CDefineTable::Replace(const char* name, const char* value) {
  if (Node* node = FindNode(name)) {
    node->Value = value;
    return false;
  }
  Node* node = new Node;
  node->Name = name;
  node->Value = value;
  Link(node);
  return true;
}

// The result points into the node's own string, so it is good only until that define is replaced
// or removed.
const char* CDefineTable::Get(const char* name) {
  Node* node = FindNode(name);
  CurrentArray = node ? node->Array : nullptr;
  return node ? node->Value.c_str() : nullptr;
}

bool CDefineTable::Exists(const char* name) const { return FindNode(name) != nullptr; }

bool CDefineTable::Remove(const char* name) {
  if (!starts_[FirstChar(name)]) return false;
  // link holds the address of the pointer leading to the node, be it the bucket head or a Next
  // field, so the first node needs no special case.
  for (Node** link = &buckets_[NameHash(name) & (kBuckets - 1)]; *link; link = &(*link)->Next) {
    if ((*link)->Name == name) {
      Node* node = *link;
      *link = node->Next;
      CountStart(node->Name, -1);
      // Compared before the free, which sets node->Array to null and would hide the match.
      if (CurrentArray == node->Array) CurrentArray = nullptr;
      FreeStringList(node->Array);
      delete node;
      return true;
    }
  }
  return false;
}

void CDefineTable::RemoveAll() {
  for (Node*& head : buckets_) {
    while (head) {
      Node* next = head->Next;
      FreeStringList(head->Array);
      delete head;
      head = next;
    }
  }
  std::memset(starts_, 0, sizeof(starts_));
  // The nodes went without CountStart, so one change stands for them all, and none is counted if
  // the mask was already clear.
  if (startMask_[0] | startMask_[1]) ++startChanges_;
  startMask_[0] = startMask_[1] = 0;
  CurrentArray = nullptr;
}

// ---- Directives ------------------------------------------------------------------------

void DefineDirective() {
  char* name = ScanIdentifier(ParsePointer);
  if (!name || !*name) {
    ReportError("[DEFINE] Illegal syntax", nullptr, LEVEL_PASS2);
    return;
  }
  static std::string defined;
  defined = name;
  DefineTable.Define(defined.c_str(), ParsePointer, nullptr);
  ParsePointer += std::strlen(ParsePointer);
}

void DefarrayDirective() {
  char* name = ScanIdentifier(ParsePointer);
  if (!name || !*name) {
    ReportError("[DEFARRAY] Syntax error", nullptr, LEVEL_PASS2);
    return;
  }
  std::string defined = name;
  if (SkipLineSpace()) {
    ReportError("DEFARRAY must have less one entry", nullptr, LEVEL_PASS2);
    return;
  }

  CStringList* elements = nullptr;
  CStringList* last = nullptr;
  std::string element;
  char* p = ParsePointer;
  // One element a turn: `a, <b,c!>>, d` gives "a", "b,c>" and "d". Blanks before an element are
  // skipped, those before a comma stay in an unbracketed one, and a trailing comma adds an empty
  // element.
  for (;;) {
    SkipSpace(p);
    element.clear();
    if (*p == '<') {
      // <...> may hold commas; '!' takes the next character as it stands.
      for (++p; *p != '>'; ++p) {
        if (*p == '!') ++p;
        // Tested after the step over '!', so a line that ends in '!' stops here too.
        if (!*p) {
          ReportError("[DEFARRAY] No closing bracket - <..>", nullptr, LEVEL_PASS2);
          // No table owns the elements yet, so they are freed here.
          FreeStringList(elements);
          ParsePointer = p;
          return;
        }
        element += *p;
      }
      ++p;
    } else {
      while (*p && *p != ',') element += *p++;
    }
    CStringList* node = new CStringList(element.c_str());
    if (last) last->Next = node;
    else elements = node;
    last = node;
    SkipSpace(p);
    if (*p != ',') break;
    ++p;
  }
  ParsePointer = p;
  DefineTable.Define(defined.c_str(), "", elements);
}

void UndefineDirective() {
  char* name = ScanIdentifier(ParsePointer);
  if (*ParsePointer == '*') {
    ++ParsePointer;
    // Labels go in pass 1 alone, while the defines are cleared in whichever pass gets here.
    if (PassNumber == 1) LabelTable.RemoveAll();
    DefineTable.RemoveAll();
    return;
  }
  if (!name || !*name) {
    ReportError("[UNDEFINE] Illegal syntax", nullptr, LEVEL_PASS2);
    return;
  }
  // As written: no module or parent prefix is added for a label.
  if (DefineTable.Exists(name)) {
    DefineTable.Remove(name);
  } else if (LabelTable.IsDefined(name)) {
    if (PassNumber == 1) LabelTable.Remove(name);
  } else {
    ReportWarning("[UNDEFINE] Identifier not found", nullptr, LEVEL_PASS2);
  }
}
