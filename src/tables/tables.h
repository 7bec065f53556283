// Symbol tables: labels and modules, numbered labels, defines, macros,
// structures and the name-to-handler tables of directives and mnemonics.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "driver/driver.h"
#include "expr/expr.h"

// ---- Text list ---------------------------------------------------------------------
// A singly linked list node owning one text.
struct CStringList {
  std::string Text;
  CStringList* Next = nullptr;
  uint32_t Line = 0;  // for recorded statements: the source line they came from
  explicit CStringList(const char* text, CStringList* next = nullptr) : Text(text), Next(next) {}
};
// Frees a whole list and sets the head to null.
void FreeStringList(CStringList*& head);
// The end of a run: every table of names (labels, defines, macros,
// structures, the directive and mnemonic tables) emptied and its memory
// given back, so that nothing is left for the destructors of the objects.
void ReleaseNameTables();

// The hash the define, macro and structure tables spread their names with.
uint32_t NameHash(const char* name);

// ---- Name-to-handler tables ------------------------------------------------------------
using Handler = void (*)();

// A name as the handler tables look it up: its first eight characters read
// as one number (one byte each, zero above the last), and the characters
// after them mixed into another. Two names of up to eight characters are the
// same exactly when their heads and lengths are; longer ones compare their
// tails as text. A word is turned into its key once, and every table it is
// tried in uses that key.
// The tail's mix only chooses the slot, so the key does not keep it: a key
// is copied from the directive look-up to the instruction one.
// No member initializers: every statement declares a key for
// ScanInstructionKey to fill, and clearing it first would be wasted work.
// Whatever makes a key (NameKeyOf, ScanInstructionKey when true) sets
// every member.
struct CNameKey {
  const char* Text;
  uint64_t Head;
  uint32_t Length;
  uint32_t Slot;  // the first slot to probe in a table
};
CNameKey NameKeyOf(std::string_view name);

// The parts of a key: the characters after the head mixed one at a time,
// and the first slot to probe taken from the hash's top bits.
inline uint64_t MixNameTail(uint64_t rest, unsigned char c) { return (rest ^ c) * 0x9E3779B97F4A7C15u; }
inline unsigned NameKeySlot(uint64_t head, uint64_t rest, size_t length) {
  return static_cast<unsigned>(((head ^ rest ^ length) * 0x9E3779B97F4A7C15u) >> 52);
}

// Letters, digits and '_': the characters of an instruction word after its
// first, in one look-up each.
struct CWordCharacters {
  bool Is[256];
  constexpr CWordCharacters() : Is() {
    for (int c = 0; c < 256; ++c) Is[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  }
};
inline constexpr CWordCharacters kWordCharacters;

// The word of the instruction field at p, read where it stands, p on no
// blank: a letter or '.', then letters, digits and '_' (the same word as
// ScanInstruction's). False, with p as it is, when there is none; otherwise
// p moves past the word. Inline: every statement's instruction word is read
// here, and its key then stays in registers for the look-up.
[[gnu::always_inline]] inline bool ScanWordKey(char*& p, CNameKey& key) {
  char* const word = p;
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
    while (kWordCharacters.Is[*q]) rest = MixNameTail(rest, *q++);
  key.Text = word;
  key.Length = static_cast<uint32_t>(q - start);
  key.Head = head;
  key.Slot = NameKeySlot(head, rest, key.Length);
  p = word + key.Length;
  return true;
}

// ScanWordKey after the blanks at p; p stays after them when there is no word.
[[gnu::always_inline]] inline bool ScanInstructionKey(char*& p, CNameKey& key) {
  char* word = p;  // a local: the blanks are skipped without a store each
  SkipSpace(word);
  p = word;
  return ScanWordKey(p, key);
}

class CFunctionTable {
 public:
  static constexpr int kSlots = 4096;
  static constexpr int kMaxEntries = 2729;

  bool Insert(const char* name, Handler handler);
  bool InsertWithDot(const char* name, Handler handler);
  bool FindAndCall(std::string_view name, bool refuseEnd) { return FindAndCall(NameKeyOf(name), refuseEnd); }
  // Inline: the statement parser looks up and calls in one step, the
  // handler called from the parser's own frame (forced: the optimiser
  // otherwise keeps one shared copy and every statement pays a call).
  [[gnu::always_inline]] bool FindAndCall(const CNameKey& key, bool refuseEnd) {
    const int number = Find(key);
    if (!number) return false;
    const Hot& hot = hot_[number];
    if (refuseEnd && hot.DottedEnd) return false;
    hot.Function();
    return true;
  }
  bool Contains(std::string_view name) const { return Find(NameKeyOf(name)) != 0; }
  // Empty again, its memory given back (the end of a run).
  void Release() { *this = CFunctionTable(); }
  bool Contains(const CNameKey& key) const { return Find(key) != 0; }
  int Count() const { return count_; }
  // Entries are numbered 1 .. Count() - 1.
  const std::string& Name(int number) const { return names_[number]; }

 private:
  // Entry number or 0. A name has no NUL in it, so the head of one shorter
  // than eight characters ends in zeros that no longer name has: the same
  // head is then the same name. From eight characters on, the lengths and
  // the tails are compared too.
  [[gnu::always_inline]] int Find(const CNameKey& key) const {
    unsigned slot = key.Slot;
    while (const int number = slots_[slot]) {
      const Hot& hot = hot_[number];
      if (hot.Head == key.Head &&
          (key.Length < 8 || (hot.Length == key.Length && (key.Length == 8 || SameTail(number, key.Text, key.Length)))))
        return number;
      slot = (slot + 1) & (kSlots - 1);
      if (slot == key.Slot) break;
    }
    return 0;
  }
  bool InsertOne(const char* name, Handler handler);

  // What a look-up reads, kept apart from the names.
  struct Hot {
    uint64_t Head = 0;
    Handler Function = nullptr;
    uint32_t Length = 0;
    bool DottedEnd = false;  // ".end" / ".END", refused at the start of a line
  };
  // The key's parts, not the key: passed by address, the key would have to
  // live in memory for every look-up.
  bool SameTail(int number, const char* text, uint32_t length) const;
  uint16_t slots_[kSlots] = {};
  std::vector<Hot> hot_ = std::vector<Hot>(1);  // entry 0 stands for none
  std::vector<std::string> names_ = std::vector<std::string>(1);
  int count_ = 1;
};

extern CFunctionTable DirectiveTable;
extern CFunctionTable MnemonicTable;
extern CFunctionTable RepeatKeywordTable;

// ---- Labels --------------------------------------------------------------------------
constexpr int kMaxLabelLength = 64;

// A label's name as the table keeps it: in one block of text with the other
// names, followed by a NUL.
struct CLabelName : std::string_view {
  using std::string_view::string_view;
  const char* c_str() const { return data(); }
};

struct CLabelEntry {
  CLabelName Name;
  uint8_t Placeholder = 0;   // 0xFF while only referenced
  uint8_t Redefinable = 0;
  uint32_t Value = 0;
  int8_t Used = -1;          // -1 never referenced, 1 referenced, 0 removed
  int16_t Page = -1;         // the page mapped at Value when last defined; -1 for none
};

class CLabelTable {
 public:
  static constexpr int kSlots = 32768;
  static constexpr int kMaxEntries = 21844;
  // A slot holds an entry number (15 bits) and, above it, the low 17 bits
  // of the name's hash, compared before the entry is touched; 0 is empty.
  static constexpr int kNumberBits = 15;
  static constexpr uint32_t kNumberMask = (1u << kNumberBits) - 1;
  static_assert(kMaxEntries < 1 << kNumberBits, "entry numbers fit below the tag");

  CLabelTable();
  ~CLabelTable();
  bool Insert(std::string_view name, uint32_t value, bool undefined, bool redefinable);
  bool GetValue(std::string_view name, uint32_t& value);
  void SetValue(std::string_view name, uint32_t value);
  bool IsDefined(std::string_view name) const;
  bool IsUsed(std::string_view name) const;
  bool Remove(std::string_view name);
  void RemoveAll();  // UNDEFINE *: the table becomes empty, numbering restarts
  void Release();    // RemoveAll, and the memory given back (the end of a run)
  // Entries are numbered 1 .. Count() - 1, in the order names reached the table.
  int Count() const { return count_; }
  // A view of the entry; its name stays valid until a name is added.
  CLabelEntry Entry(int number) const;
  // Grows whenever a name that is in the table gets a value or leaves it
  // (a placeholder defined, a label redefined or removed). While it stays,
  // a name found only as a placeholder is still one.
  uint64_t Changes() const { return changes_; }

 private:
  // What a look-up touches, together: 24 bytes an entry. The name is
  // NameLength bytes at NameAt in names_; Head is LabelHead of it, which
  // for a name of up to eight characters is the whole name, so that most
  // look-ups compare no more than the entry.
  struct Hot {
    uint64_t Head = 0;
    uint32_t Value = 0;
    uint32_t NameAt = 0;
    uint16_t NameLength = 0;
    int16_t Page = -1;
    uint8_t Placeholder = 0;
    uint8_t Redefinable = 0;
    int8_t Used = -1;
  };
  // GetValue, inline in labels.cpp for ResolveLabel, through which every
  // reference to a label goes.
  inline bool LookUp(std::string_view name, uint32_t& value);
  friend bool ResolvePlainLabel(char*& p, uint32_t& value);
  // The entry number, 0 when absent; slot (when given) receives the slot
  // that holds it. Inline below.
  int Find(std::string_view name, uint32_t hash, unsigned* slot = nullptr) const;
  int Find(std::string_view name) const;
  unsigned SlotOf(uint32_t hash) const { return hash >> slotShift_; }
  void Place(uint32_t hash, uint32_t number);
  std::string_view NameOf(const Hot& entry) const { return {names_.data() + entry.NameAt, entry.NameLength}; }
  // The slots grow with the names (up to kSlots), so that a small program's
  // look-ups stay within a small part of memory.
  void Grow();
  void SetSlotCount(int bits);  // 1 << bits slots, all empty
  std::vector<uint32_t> slots_;
  int slotBits_ = 0;
  // Of the slot count, kept for the look-ups.
  unsigned slotMask_ = 0;
  int slotShift_ = 32;
  // Entries 1 .. count_ - 1 (entry 0 stands for none).
  std::vector<Hot> entries_;
  std::vector<char> names_;
  int count_ = 1;
  uint64_t changes_ = 0;
};

extern CLabelTable LabelTable;

extern std::string CurrentModule;      // empty when no module is open
extern bool ModuleOpen;
extern CStringList* ModuleStack;       // innermost first
extern char LastLabel[kMaxLabelLength + 1];
extern std::string LastDefinedLabel;   // empty when none
extern std::string MacroLabelPrefix;   // empty outside macro expansions
extern bool InMacroExpansion;          // MacroLabelPrefix is meaningful
// Tells one MacroLabelPrefix from another: every expansion takes a number
// never used before in the run, and gives back its caller's at its end.
extern uint64_t MacroScope;

// While the label field of a statement defines its label (not while its
// EQU, DEFL or FIELD value or a structure instance is read): messages then
// concern the label, at the start of the statement.
extern bool InLabelField;

// Full name for a definition, or null after a reported error. The result
// lives in a buffer that the next call overwrites.
const char* ComposeLabelName(const char* text);

// ---- The label look-up ----------------------------------------------------------------
// Inline here: every reference to a label goes through it, and the
// expression evaluator takes the plainest ones where they stand.

// The name's hash, eight characters at a step. Slot positions are not
// observable (every list walks the entries in their order), so any hash that
// spreads the names serves. Inline: every reference to a label hashes its
// name, and the call would cost as much as the hash of a short name.
[[gnu::always_inline]] inline uint32_t LabelHash(std::string_view name) {
  const char* const data = name.data();
  const size_t size = name.size();
  uint64_t h = size * 0x9E3779B97F4A7C15u;
  auto mix = [&h](uint64_t word) {
    h = (h ^ word) * 0x9E3779B97F4A7C15u;
    h ^= h >> 29;
  };
  auto read = [data](size_t at, size_t bytes) {
    uint64_t word = 0;
    std::memcpy(&word, data + at, bytes);
    return word;
  };
  if (size > 8 && size <= 16) {
    // Most names: the first and the last eight, overlapping, each spread
    // by its own multiplication (the two do not wait for each other); the
    // high half, which the slot and tag come from, takes every byte.
    h ^= read(0, 8) * 0xC2B2AE3D27D4EB4Fu ^ read(size - 8, 8) * 0x9E3779B97F4A7C15u;
    h ^= h >> 29;
  } else if (size >= 8) {
    if (size > 8) {
      mix(read(0, 8));
      for (size_t i = 8; i + 8 < size; i += 8) mix(read(i, 8));
    }
    mix(read(size - 8, 8));  // the last eight, overlapping the word before
  } else if (size >= 4) {
    mix(read(0, 4) | read(size - 4, 4) << 32);
  } else {
    for (size_t i = 0; i < size; ++i) mix(static_cast<unsigned char>(data[i]));
  }
  return static_cast<uint32_t>(h >> 32);
}

// Eight bytes that tell names of one length apart wherever they have up to
// eight characters: the first eight, or for four to seven the first and the
// last four (overlapping), or for fewer the characters themselves. A name
// of nine or more characters differs from another of its length in Head or
// in the characters after the first eight.
[[gnu::always_inline]] inline uint64_t LabelHead(std::string_view name) {
  const char* const data = name.data();
  const size_t size = name.size();
  uint64_t head = 0;
  if (size >= 8) {
    std::memcpy(&head, data, 8);
  } else if (size >= 4) {
    uint32_t first, last;
    std::memcpy(&first, data, 4);
    std::memcpy(&last, data + size - 4, 4);
    head = first | uint64_t{last} << 32;
  } else {
    for (size_t i = 0; i < size; ++i) head |= uint64_t{static_cast<unsigned char>(data[i])} << (8 * i);
  }
  return head;
}

// A slot's tag: the hash's low bits, above the entry number.
inline uint32_t LabelTag(uint32_t hash) { return hash << CLabelTable::kNumberBits; }

// The end of the name characters from p, stepped in a copy without a store
// per byte (see SkipSpace). Four characters a step (most names have eight
// to sixteen): each is read only once the one before proved to be a name
// character, so never past the NUL.
template <typename Char>
[[gnu::always_inline]] inline Char* LabelNameEnd(Char* p) {
  while (IsLabelChar(p[0]) && IsLabelChar(p[1]) && IsLabelChar(p[2]) && IsLabelChar(p[3])) p += 4;
  if (IsLabelChar(*p)) {
    ++p;
    if (IsLabelChar(*p)) {
      ++p;
      if (IsLabelChar(*p)) ++p;
    }
  }
  return p;
}

[[gnu::always_inline]] inline int CLabelTable::Find(std::string_view name, uint32_t hash, unsigned* slot) const {
  const uint32_t tag = LabelTag(hash);
  const uint64_t head = LabelHead(name);
  const size_t size = name.size();
  const unsigned first = SlotOf(hash);
  unsigned at = first;
  // After the first eight: for up to sixteen characters the last eight
  // (overlapping the head), for more all the rest.
  auto sameTail = [&](const Hot& entry) {
    const char* const held = names_.data() + entry.NameAt;
    if (size <= 16) return SameCharacters(held + size - 8, name.data() + size - 8, 8);
    return SameCharacters(held + 8, name.data() + 8, size - 8);
  };
  while (const uint32_t held = slots_[at]) {
    if ((held & ~kNumberMask) == tag) {
      const uint32_t number = held & kNumberMask;
      const Hot& entry = entries_[number];
      if (entry.Head == head && entry.NameLength == size && (size <= 8 || sameTail(entry))) {
        if (slot) *slot = at;
        return static_cast<int>(number);
      }
    }
    at = (at + 1) & slotMask_;
    if (at == first) break;
  }
  return 0;
}

// The plainest reference, most of them: outside modules, a name with no
// prefix (macro scopes apply only to names that start with a dot), of at
// most the label length, defined in the table. It is looked up where it
// stands and changes nothing but its entry's use mark. False, with p where
// it was, for any other reference: ResolveLabelInFull starts it again
// (repeating the use mark is harmless).
[[gnu::always_inline]] inline bool ResolvePlainLabel(char*& p, uint32_t& value) {
  const char c = *p;
  if (ModuleOpen || !(CharClass(c) & CHAR_PLAIN_START)) return false;
  char* const end = LabelNameEnd(p);
  const size_t length = static_cast<size_t>(end - p);
  if (length > static_cast<size_t>(kMaxLabelLength)) return false;
  const std::string_view name(p, length);
  const int number = LabelTable.Find(name, LabelHash(name));
  if (!number) return false;
  CLabelTable::Hot& entry = LabelTable.entries_[number];
  if (entry.Placeholder == 0xFF) return false;
  if (entry.Used == -1 && PassNumber != 3) entry.Used = 1;
  value = entry.Value;
  p = end;
  return true;
}
// Any reference; the look-up of the rest of them.
bool ResolveLabel(char*& p, uint32_t& value);
bool ResolveLabelInFull(char*& p, uint32_t& value);
// The pass-3 look-up of a name just defined, written as in its definition;
// an over-long name was reported by the definition already.
bool ResolveDefinition(const char* text, uint32_t& value);
// The label field of the statement at ParsePointer, if it starts with a
// non-blank; without one, ParsePointer moves on to the first non-blank.
void ParseLabel();
void ResetLabelScope();  // the per-pass part of InitPass
void ModuleDirective();
void EndModuleDirective();

// ---- Numbered local labels ------------------------------------------------------------
// Definitions are kept in the order they were made, and indexed per number,
// so that a reference finds its nearest definition by a binary search over
// the definitions of its number alone.
class CLocalLabelTable {
 public:
  void Insert(int number, uint32_t value);
  // Empty again, its memory given back (the end of a run).
  void Release() { *this = CLocalLabelTable(); }
  int64_t SearchBackward(int number) const;  // -1 when none
  int64_t SearchForward(int number) const;

 private:
  struct Definition {
    uint32_t Line;  // CompiledLines at the definition
    int Number;
    uint32_t Value;
  };
  // The definitions of one number, as positions in all_, in order.
  struct Positions {
    std::vector<uint32_t> InOrder;
    // The answer of the last search. References come in the order of the
    // statements, so the next answer is mostly the same or a little after;
    // only a hint, checked before it is used.
    mutable size_t LastAfter = 0;
  };
  const Positions* PositionsOf(int number) const;
  // The first index in positions whose definition lies after the current
  // statement.
  size_t FirstAfter(const Positions& positions) const;
  int64_t LinearBackward(int number) const;
  int64_t LinearForward(int number) const;

  std::vector<Definition> all_;
  // Most numbers are small: theirs are found by the number itself, the
  // others' through the map.
  static constexpr int kSmallNumbers = 1024;
  std::vector<Positions> small_;
  std::unordered_map<int, Positions> byNumber_;
  // Statement numbers only grow within a pass, so definitions are ordered
  // by them; should the counter ever wrap, the searches walk all_ instead.
  bool ordered_ = true;
};

extern CLocalLabelTable LocalLabelTable;
// Reads the decimal digits at p as a label number (saturating at INT_MAX).
int ScanLabelNumber(const char*& p);
bool ParseLocalLabelReference(char*& p, uint32_t& value);

// ---- Defines -------------------------------------------------------------------------
class CDefineTable {
 public:
  ~CDefineTable();
  void Define(const char* name, const char* value, CStringList* array);
  bool Replace(const char* name, const char* value);
  const char* Get(const char* name);
  bool Exists(const char* name) const;
  bool Remove(const char* name);
  void RemoveAll();
  void Reset() { RemoveAll(); }
  // False when no define's name starts with c: an identifier starting with
  // it needs no look-up.
  bool MayStart(char c) const { return starts_[static_cast<unsigned char>(c) & 127] != 0; }
  // The same as a set: bit c % 64 of word c / 64 for every character c
  // (0..127) that some define's name starts with.
  uint64_t StartMask(int word) const { return startMask_[word]; }
  // Counts the changes of that set: one comparison tells a copy made from it
  // whether it is still current (64 bits: it never wraps in a run).
  uint64_t StartChanges() const { return startChanges_; }
  bool Empty() const { return (startMask_[0] | startMask_[1]) == 0; }
  CStringList* CurrentArray = nullptr;

 private:
  // Chained buckets by name hash, newest node first, so a newer define of a
  // name hides the older one until it is removed.
  static constexpr int kBuckets = 1024;
  struct Node {
    std::string Name;
    std::string Value;
    CStringList* Array = nullptr;
    Node* Next = nullptr;
  };
  Node* FindNode(const char* name) const;
  void Link(Node* node);
  Node* buckets_[kBuckets] = {};
  // Defines per first character: most identifiers start with a character no
  // define starts with, and are turned away without hashing.
  uint16_t starts_[128] = {};
  uint64_t startMask_[2] = {};
  uint64_t startChanges_ = 1;
  void CountStart(const std::string& name, int step);
};

extern CDefineTable DefineTable;

void DefineDirective();
void DefarrayDirective();
void UndefineDirective();

// ---- Macros ----------------------------------------------------------------------------
class CMacroTable {
 public:
  ~CMacroTable();
  bool Exists(const char* name) const;
  // MACRO after its name: the formal arguments at cursor, then the body.
  void Record(const char* name, char* cursor);
  // 0 not a macro, 1 a macro whose arguments were wrong, 2 expanded.
  int Expand(const char* name, char* cursor);
  void Reset();
  // False when no macro's name starts with c.
  bool MayStart(char c) const { return flags_[static_cast<unsigned char>(c) & 127]; }
  // False when the word at p, read as ScanIdentifier reads it, is no
  // macro's name: no macro has both its first character and its length.
  // Most words of the instruction field are turned away here, unread.
  bool MayName(const char* p) const {
    const unsigned first = static_cast<unsigned char>(*p) & 127;
    return flags_[first] && HasLength(p, lengths_[first]);
  }

 private:
  static constexpr int kBuckets = 256;
  struct Node {
    std::string Name;
    CStringList* Arguments = nullptr;  // formal names, in order
    CStringList* Body = nullptr;       // recorded statements, in order
    Node* Next = nullptr;
  };
  Node* FindNode(const char* name) const;
  // Whether lengths has the bit of the word's length.
  static bool HasLength(const char* word, uint64_t lengths);
  bool flags_[128] = {};  // characters some macro name starts with
  // Per first character: bit n (63 for every length from 63 on) when a
  // macro's name of that length starts with it.
  uint64_t lengths_[128] = {};
  Node* buckets_[kBuckets] = {};
};

class CMacroArgumentTable {
 public:
  static constexpr int kJoinBufferSize = 64;
  static constexpr int kMaxJoinedParts = 64;
  struct Node {
    std::string Name;
    std::string Value;
    Node* Next = nullptr;
  };
  ~CMacroArgumentTable();
  void AddArgument(const char* name, const char* value);
  const char* GetArgument(const char* name);
  // False when GetArgument answers null for every name starting with c.
  bool MayStart(char c) const { return c == '_' || flags_[static_cast<unsigned char>(c) & 127]; }
  void Reset();
  // Reset, and the spare nodes freed too (the end of a run).
  void Release();
  // The arguments bound by one expansion are dropped by restoring the head
  // the list had before it.
  Node* Head() const { return head_; }
  void RestoreHead(Node* head);

 private:
  const Node* FindNode(const char* name, size_t length) const;
  bool flags_[128] = {};
  Node* head_ = nullptr;
  // Nodes of arguments no longer bound, kept with their strings' room for
  // the next expansions.
  Node* free_ = nullptr;
  char JoinBuffer[kJoinBufferSize] = {};
};

// One run of characters other than '_', or a single '_', of a name.
struct CNamePart {
  const char* Start;
  size_t Length;
};
// Splits name into parts; returns their count (at most maxParts: more is fatal).
int SplitToArray(const char* name, CNamePart* parts, int maxParts);

extern CMacroTable MacroTable;
extern CMacroArgumentTable MacroArgumentTable;
extern int MacroCounter;
extern bool InMacroBody;            // the statements of an expansion are being assembled
extern CStringList* NextMacroLine;  // next body statement of the expansion in progress
constexpr int kMaxMacroDepth = 256; // expansions inside expansions

void MacroDirective();
// The macro table, the argument table and the saved expansion levels freed
// (the end of a run).
void ReleaseMacros();

// ---- Structures ----------------------------------------------------------------------------
enum {
  MEMBER_BYTE = 2,
  MEMBER_WORD = 3,
  MEMBER_BLOCK = 4,
  MEMBER_DWORD = 5,
  MEMBER_D24 = 6,
  MEMBER_OPEN = 7,   // opening brace of an embedded structure
  MEMBER_CLOSE = 8,  // its closing brace
};

class CStructure {
 public:
  struct Label {
    std::string Name;  // may contain dots (members of embedded structures)
    uint32_t Offset;
  };
  struct Member {
    uint32_t Offset;
    uint32_t Length;
    uint32_t Default;  // the value, or the fill byte of a block
    int Type;
  };

  std::string Name;
  std::string FullName;
  uint32_t Size = 0;
  CStructure* Next = nullptr;
  std::vector<Label> Labels;
  std::vector<Member> Members;

  void AddLabel(const char* name);
  void AddMember(int type, uint32_t length, uint32_t value);
  void CopyLabels(const CStructure& other);
  void CopyMembers(const CStructure& other, char*& cursor);
  void DefineLabels() const;
  void DefineInstanceLabels(const char* label) const;
  void emitmembs(char*& cursor) const;

 private:
  void DefineLabelSet(const std::string& base, uint32_t value, uint32_t origin) const;
};

class CStructureTable {
 public:
  ~CStructureTable() { Reset(); }
  CStructure* Add(const char* name, uint32_t offset, bool global);
  CStructure* Find(const char* name, bool global) const;
  void Reset();
  bool Empty() const { return count_ == 0; }

 private:
  static constexpr int kBuckets = 256;
  CStructure* FindFull(const char* fullName) const;
  CStructure* buckets_[kBuckets] = {};
  int count_ = 0;
};

extern CStructureTable StructureTable;

// A structure instance: defines the labels of label (when not null) and
// emits the members, reading initial values at cursor. False when name is
// no structure.
bool EmitInstance(const char* name, const char* label, char*& cursor, bool global);
void ResetStructures();
void StructDirective();
void EndsDirective();
