// Defines: identifiers replaced by a stored text, and DEFARRAY element lists.
// The predefined identifiers and the error counters live here too.
#include "driver/driver.h"
#include "expr/expr.h"
#include "tables/tables.h"

CDefineTable DefineTable;

namespace {

unsigned Bucket(const char* name) { return static_cast<unsigned char>(*name) & 127; }

}  // namespace

CDefineTable::~CDefineTable() { RemoveAll(); }

CDefineTable::Node* CDefineTable::FindNode(const char* name) const {
  for (Node* node = buckets_[Bucket(name)]; node; node = node->Next)
    if (node->Name == name) return node;
  return nullptr;
}

void CDefineTable::Define(const char* name, const char* value, CStringList* array) {
  if (Exists(name)) ReportError("Duplicate define", name, LEVEL_PASS2);
  while (IsBlank(*value)) ++value;
  const char* end = value;
  while (*end && *end != '\r' && *end != '\n') ++end;
  Node* node = new Node;
  node->Name = name;
  node->Value.assign(value, end - value);
  node->Array = array;
  node->Next = buckets_[Bucket(name)];
  buckets_[Bucket(name)] = node;
}

bool CDefineTable::Replace(const char* name, const char* value) {
  if (Node* node = FindNode(name)) {
    node->Value = value;
    return false;
  }
  Node* node = new Node;
  node->Name = name;
  node->Value = value;
  node->Next = buckets_[Bucket(name)];
  buckets_[Bucket(name)] = node;
  return true;
}

const char* CDefineTable::Get(const char* name) {
  Node* node = FindNode(name);
  CurrentArray = node ? node->Array : nullptr;
  return node ? node->Value.c_str() : nullptr;
}

bool CDefineTable::Exists(const char* name) const { return FindNode(name) != nullptr; }

bool CDefineTable::Remove(const char* name) {
  for (Node** link = &buckets_[Bucket(name)]; *link; link = &(*link)->Next) {
    if ((*link)->Name == name) {
      Node* node = *link;
      *link = node->Next;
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
  CurrentArray = nullptr;
}
