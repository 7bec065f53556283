// Name-to-handler tables: each word is found as registered (lower case) or
// in all upper case, never in mixed case.
#include "driver/driver.h"
#include "tables/tables.h"

CFunctionTable DirectiveTable;
CFunctionTable MnemonicTable;
CFunctionTable RepeatKeywordTable;

void FreeStringList(CStringList*& head) {
  while (head) {
    CStringList* next = head->Next;
    delete head;
    head = next;
  }
}

namespace {

// The name's hash; length receives the name's length.
uint32_t Hash(const char* name, size_t& length) {
  uint32_t h = 0;
  const char* c = name;
  for (; *c; ++c) h = h * 8 + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*c)));
  length = static_cast<size_t>(c - name);
  // Mixed so that names differing only in their last letters spread out.
  return h * 0x9E3779B1u;
}

// Names are a few characters long: compared in place, without a call.
bool SameText(const char* a, const char* b, size_t length) {
  for (size_t i = 0; i < length; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

static_assert(CFunctionTable::kSlots == 1 << 12, "slots take the hash's top 12 bits");
unsigned Slot(uint32_t hash) { return hash >> 20; }

}  // namespace

int CFunctionTable::Find(const char* name) const {
  size_t length;
  const uint32_t hash = Hash(name, length);
  const unsigned first = Slot(hash);
  unsigned slot = first;
  while (slots_[slot]) {
    const Entry& entry = entries_[slots_[slot]];
    if (entry.Hash == hash && entry.Name.size() == length && SameText(entry.Name.data(), name, length))
      return slots_[slot];
    slot = (slot + 1) & (kSlots - 1);
    if (slot == first) break;
  }
  return 0;
}

bool CFunctionTable::InsertOne(const char* name, Handler handler) {
  if (count_ > kMaxEntries) {
    PrintLine("Functions Table is full");
    ExitAssembler(1);
  }
  if (Find(name)) return false;
  size_t length;
  const uint32_t hash = Hash(name, length);
  unsigned slot = Slot(hash);
  while (slots_[slot]) slot = (slot + 1) & (kSlots - 1);
  entries_[count_].Name = name;
  entries_[count_].Function = handler;
  entries_[count_].Hash = hash;
  slots_[slot] = static_cast<uint16_t>(count_++);
  return true;
}

bool CFunctionTable::Insert(const char* name, Handler handler) {
  if (!InsertOne(name, handler)) return false;
  std::string upper = name;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return InsertOne(upper.c_str(), handler);
}

bool CFunctionTable::InsertWithDot(const char* name, Handler handler) {
  if (!Insert(name, handler)) return false;
  return Insert((std::string(".") + name).c_str(), handler);
}

bool CFunctionTable::FindAndCall(const char* name, bool refuseEnd) {
  const int number = Find(name);
  if (!number) return false;
  if (refuseEnd && (entries_[number].Name == ".END" || entries_[number].Name == ".end")) return false;
  entries_[number].Function();
  return true;
}

bool CFunctionTable::Contains(const char* name) const { return Find(name) != 0; }
