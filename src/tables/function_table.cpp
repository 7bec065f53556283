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
  key.Head = 0;
  key.Text = name.data();
  key.Length = static_cast<uint32_t>(name.size());
  uint64_t rest = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (i < 8) key.Head |= uint64_t{c} << (8 * i);
    else rest = MixRest(rest, c);
  }
  key.Slot = SlotOf(key.Head, rest, key.Length);
  return key;
}

namespace {

// Letters, digits and '_': the characters of an instruction word after its
// first, in one look-up each.
struct CWordCharacters {
  bool Is[256];
  constexpr CWordCharacters() : Is() {
    for (int c = 0; c < 256; ++c) Is[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  }
};
constexpr CWordCharacters kWordCharacters;

}  // namespace

bool ScanInstructionKey(char*& p, CNameKey& key) {
  char* word = p;  // a local: the blanks are skipped without a store each
  SkipSpace(word);
  p = word;
  if (!IsLetter(*word) && *word != '.') return false;
  const unsigned char* const start = reinterpret_cast<const unsigned char*>(word);
  uint64_t head = *start;
  int length = 1;
  // Laid out as seven steps in a row: most words end within three.
#pragma GCC unroll 8
  for (int i = 1; i < 8; ++i) {
    if (!kWordCharacters.Is[start[i]]) break;
    head |= uint64_t{start[i]} << (8 * i);
    ++length;
  }
  // Only a word that filled the head can go on.
  const unsigned char* q = start + length;
  uint64_t rest = 0;
  if (length == 8)
    while (kWordCharacters.Is[*q]) rest = MixRest(rest, *q++);
  key.Text = word;
  key.Length = static_cast<uint32_t>(q - start);
  key.Head = head;
  key.Slot = SlotOf(head, rest, key.Length);
  p = word + key.Length;
  return true;
}

bool CFunctionTable::SameTail(int number, const CNameKey& key) const {
  return SameCharacters(names_[number].data() + 8, key.Text + 8, key.Length - 8);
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
  const std::string& text = names_.emplace_back(name);
  Hot& hot = hot_.emplace_back();
  hot.Head = key.Head;
  hot.Function = handler;
  hot.Length = static_cast<uint32_t>(key.Length);
  hot.DottedEnd = text == ".END" || text == ".end";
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
