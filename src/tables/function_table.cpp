// Name-to-handler tables: each word is found as registered (lower case) or
// in all upper case, never in mixed case.
#include <cstring>

#include "driver/driver.h"
#include "expr/expr.h"
#include "tables/tables.h"

// Registration turns a word into a key, probes from the key's slot to a free one and stores there
// an entry number that indexes both names_ and hot_. Insert and InsertWithDot build the other
// spellings on top of this. ReleaseNameTables empties these tables together with the label, macro,
// structure and module state.
CFunctionTable DirectiveTable;
CFunctionTable MnemonicTable;
CFunctionTable RepeatKeywordTable;

// Leaves head null, so a second call does nothing.
void FreeStringList(CStringList*& head) {
  while (head) {
    CStringList* next = head->Next;
    delete head;
    head = next;
  }
}

void ReleaseNameTables() {
  LabelTable.Release();
  LocalLabelTable.Release();
  DefineTable.RemoveAll();
  ReleaseMacros();
  StructureTable.Reset();
  FreeStringList(ModuleStack);
  CurrentModule.clear();
  CurrentModule.shrink_to_fit();
  LastDefinedLabel.clear();
  LastDefinedLabel.shrink_to_fit();
  MacroLabelPrefix.clear();
  MacroLabelPrefix.shrink_to_fit();
  LastLabel[0] = 0;
  DirectiveTable.Release();
  MnemonicTable.Release();
  RepeatKeywordTable.Release();
}

static_assert(CFunctionTable::kSlots == 1 << 12, "slots take the hash's top 12 bits");

CNameKey NameKeyOf(std::string_view name) {
  CNameKey key;
  key.Head = 0;
  key.Text = name.data();
  key.Length = static_cast<uint32_t>(name.size());
  uint64_t rest = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    // The first character lands in the lowest byte: "org" gives 0x67726F. Characters from the
    // ninth on reach only the slot hash.
    if (i < 8) key.Head |= uint64_t{c} << (8 * i);
    else rest = MixNameTail(rest, c);
  }
  key.Slot = NameKeySlot(key.Head, rest, key.Length);
  return key;
}

// Needs a length of at least 8; the first eight characters are left to the comparison of Head.
bool CFunctionTable::SameTail(int number, const char* text, uint32_t length) const {
  return SameCharacters(names_[number].data() + 8, text + 8, length - 8);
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
  // A zero slot means free, so entry numbers must start above 0.
  slots_[slot] = static_cast<uint16_t>(count_++);
  return true;
}

// False means one spelling was already present; the name as written stays registered when only its
// upper-case form collides.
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
