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

// Names are a few characters long, and are read as one number whatever
// their length: the first and last four characters (overlapping when fewer
// than eight), or the first, middle and last for one to three. Two names of
// the same length up to eight are the same exactly when their numbers are;
// longer names are read as their first eight characters, and the rest is
// compared as it stands. The slot hash mixes in the words after the first eight.
struct CNameWords {
  uint64_t Head = 0;
  uint64_t Rest = 0;
};


uint64_t Read(const char* p, size_t bytes) {
  uint64_t word = 0;
  std::memcpy(&word, p, bytes);
  return word;
}

CNameWords WordsOf(std::string_view name) {
  const char* p = name.data();
  const size_t n = name.size();
  CNameWords words;
  if (n >= 8) {
    words.Head = Read(p, 8);
    for (size_t i = 8; i < n; i += 8) {
      const size_t at = i + 8 <= n ? i : n - 8;  // the last word overlaps the one before
      words.Rest = (words.Rest ^ Read(p + at, 8)) * 0x9E3779B97F4A7C15u;
    }
  } else if (n >= 4) {
    words.Head = Read(p, 4) | Read(p + n - 4, 4) << 32;
  } else if (n > 0) {
    words.Head = uint64_t{static_cast<unsigned char>(p[0])} | uint64_t{static_cast<unsigned char>(p[n / 2])} << 8 |
                 uint64_t{static_cast<unsigned char>(p[n - 1])} << 16;
  }
  return words;
}

static_assert(CFunctionTable::kSlots == 1 << 12, "slots take the hash's top 12 bits");
unsigned Slot(const CNameWords& words, size_t length) {
  return static_cast<unsigned>(((words.Head ^ words.Rest ^ length) * 0x9E3779B97F4A7C15u) >> 52);
}

}  // namespace

int CFunctionTable::Find(std::string_view name) const {
  const CNameWords words = WordsOf(name);
  const unsigned first = Slot(words, name.size());
  unsigned slot = first;
  while (const int number = slots_[slot]) {
    const Entry& entry = entries_[number];
    if (entry.Head == words.Head && entry.Name.size() == name.size() &&
        (name.size() <= 8 || SameCharacters(entry.Name.data() + 8, name.data() + 8, name.size() - 8)))
      return number;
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
  const CNameWords words = WordsOf(name);
  unsigned slot = Slot(words, std::strlen(name));
  while (slots_[slot]) slot = (slot + 1) & (kSlots - 1);
  Entry& entry = entries_.emplace_back();
  entry.Name = name;
  entry.Function = handler;
  entry.Head = words.Head;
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

bool CFunctionTable::FindAndCall(std::string_view name, bool refuseEnd) {
  const int number = Find(name);
  if (!number) return false;
  if (refuseEnd && (entries_[number].Name == ".END" || entries_[number].Name == ".end")) return false;
  entries_[number].Function();
  return true;
}

bool CFunctionTable::Contains(std::string_view name) const { return Find(name) != 0; }
