// Name-to-handler tables: each word is found as registered (lower case) or
// in all upper case, never in mixed case.
#include <cstring>

#include "driver/driver.h"
#include "expr/expr.h"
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

uint64_t MixRest(uint64_t rest, unsigned char c) { return (rest ^ c) * 0x9E3779B97F4A7C15u; }

static_assert(CFunctionTable::kSlots == 1 << 12, "slots take the hash's top 12 bits");
unsigned SlotOf(uint64_t head, uint64_t rest, size_t length) {
  return static_cast<unsigned>(((head ^ rest ^ length) * 0x9E3779B97F4A7C15u) >> 52);
}

}  // namespace

CNameKey NameKeyOf(std::string_view name) {
  CNameKey key;
  key.Text = name.data();
  key.Length = name.size();
  for (size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (i < 8) key.Head |= uint64_t{c} << (8 * i);
    else key.Rest = MixRest(key.Rest, c);
  }
  key.Slot = SlotOf(key.Head, key.Rest, key.Length);
  return key;
}

bool ScanInstructionKey(char*& p, CNameKey& key) {
  SkipSpace(p);
  if (!IsLetter(*p) && *p != '.') return false;
  char* const start = p;
  uint64_t head = static_cast<unsigned char>(*p++);
  for (int shift = 8; shift < 64 && (IsAlnum(*p) || *p == '_'); shift += 8)
    head |= uint64_t{static_cast<unsigned char>(*p++)} << shift;
  uint64_t rest = 0;
  while (IsAlnum(*p) || *p == '_') rest = MixRest(rest, static_cast<unsigned char>(*p++));
  key.Text = start;
  key.Length = static_cast<size_t>(p - start);
  key.Head = head;
  key.Rest = rest;
  key.Slot = SlotOf(head, rest, key.Length);
  return true;
}

bool CFunctionTable::SameTail(const Entry& entry, const CNameKey& key) {
  return SameCharacters(entry.Name.data() + 8, key.Text + 8, key.Length - 8);
}

bool CFunctionTable::InsertOne(const char* name, Handler handler) {
  if (count_ > kMaxEntries) {
    PrintLine("Functions Table is full");
    ExitAssembler(1);
  }
  const CNameKey key = NameKeyOf(name);
  if (Find(key)) return false;
  unsigned slot = key.Slot;
  while (slots_[slot]) slot = (slot + 1) & (kSlots - 1);
  Entry& entry = entries_.emplace_back();
  entry.Name = name;
  entry.Function = handler;
  entry.Head = key.Head;
  entry.DottedEnd = entry.Name == ".END" || entry.Name == ".end";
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

bool CFunctionTable::FindAndCall(const CNameKey& key, bool refuseEnd) {
  const int number = Find(key);
  if (!number) return false;
  if (refuseEnd && entries_[number].DottedEnd) return false;
  entries_[number].Function();
  return true;
}
