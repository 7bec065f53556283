// Symbol tables: labels and modules, numbered labels, defines, macros,
// structures and the name-to-handler tables of directives and mnemonics.
#pragma once

#include <cstdint>
#include <string>

// ---- Text list ---------------------------------------------------------------------
// A singly linked list node owning one text.
struct CStringList {
  std::string Text;
  CStringList* Next = nullptr;
  explicit CStringList(const char* text, CStringList* next = nullptr) : Text(text), Next(next) {}
};
// Frees a whole list and sets the head to null.
void FreeStringList(CStringList*& head);

// ---- Name-to-handler tables ------------------------------------------------------------
using Handler = void (*)();

class CFunctionTable {
 public:
  static constexpr int kSlots = 4096;
  static constexpr int kMaxEntries = 2729;

  bool Insert(const char* name, Handler handler);
  bool InsertWithDot(const char* name, Handler handler);
  bool FindAndCall(const char* name, bool refuseEnd);
  bool Contains(const char* name) const;
  int Count() const { return count_; }

 private:
  int Find(const char* name) const;  // entry number or 0
  bool InsertOne(const char* name, Handler handler);

  struct Entry {
    std::string Name;
    Handler Function = nullptr;
  };
  uint16_t slots_[kSlots] = {};
  Entry entries_[kMaxEntries + 1];
  int count_ = 1;
};

extern CFunctionTable DirectiveTable;
extern CFunctionTable MnemonicTable;
extern CFunctionTable RepeatKeywordTable;

// ---- Labels --------------------------------------------------------------------------
constexpr int kMaxLabelLength = 64;

struct CLabelEntry {
  std::string Name;
  uint8_t Placeholder = 0;   // 0xFF while only referenced
  uint8_t Redefinable = 0;
  uint32_t Value = 0;
  int8_t Used = -1;          // -1 never referenced, 1 referenced, 0 removed
};

class CLabelTable {
 public:
  static constexpr int kSlots = 32768;
  static constexpr int kMaxEntries = 21844;

  CLabelTable();
  ~CLabelTable();
  bool Insert(const char* name, uint32_t value, bool undefined, bool redefinable);
  bool GetValue(const char* name, uint32_t& value);
  void SetValue(const char* name, uint32_t value);
  bool IsDefined(const char* name) const;
  bool IsUsed(const char* name) const;
  bool Remove(const char* name);
  void RemoveAll();  // UNDEFINE *: the table becomes empty, numbering restarts
  // Entries are numbered 1 .. Count() - 1, in the order names reached the table.
  int Count() const { return count_; }
  const CLabelEntry& Entry(int number) const { return entries_[number]; }

 private:
  int Find(const char* name) const;
  uint16_t* slots_;
  CLabelEntry* entries_;
  int count_ = 1;
};

extern CLabelTable LabelTable;

extern std::string CurrentModule;      // empty when no module is open
extern bool ModuleOpen;
extern CStringList* ModuleStack;       // innermost first
extern char LastLabel[kMaxLabelLength + 1];
extern std::string LastDefinedLabel;   // empty when none
extern std::string MacroLabelPrefix;   // empty outside macro expansions
extern bool InMacroExpansion;          // MacroLabelPrefix is meaningful

// Full name for a definition, or null after a reported error. The result
// lives in a buffer that the next call overwrites.
const char* ComposeLabelName(const char* text);
bool ResolveLabel(char*& p, uint32_t& value);
void ParseLabel();
void ResetLabelScope();  // the per-pass part of InitPass
void ModuleDirective();
void EndModuleDirective();

// ---- Numbered local labels ------------------------------------------------------------
class CLocalLabelTable {
 public:
  ~CLocalLabelTable();
  void Insert(int number, uint32_t value);
  int64_t SearchBackward(int number) const;  // -1 when none
  int64_t SearchForward(int number) const;

 private:
  struct Node {
    uint32_t Line;
    int Number;
    uint32_t Value;
    Node* Next;
    Node* Previous;
  };
  Node* first_ = nullptr;
  Node* last_ = nullptr;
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
  CStringList* CurrentArray = nullptr;

 private:
  struct Node {
    std::string Name;
    std::string Value;
    CStringList* Array = nullptr;
    Node* Next = nullptr;
  };
  Node* FindNode(const char* name) const;
  Node* buckets_[128] = {};
};

extern CDefineTable DefineTable;

// ---- Macros (recording and expansion come with the macro support) -------------------
class CMacroTable {
 public:
  bool Exists(const char* name) const;
  // 0 not a macro, 1 a macro whose arguments were wrong, 2 expanded.
  int Expand(const char* name, char* cursor);
  void Reset();
};

class CMacroArgumentTable {
 public:
  const char* GetArgument(const char* name);
  void Reset();
};

extern CMacroTable MacroTable;
extern CMacroArgumentTable MacroArgumentTable;
extern int MacroCounter;
extern bool InMacroBody;

// ---- Structures (definitions and instances come with the structure support) ----------
// True when a structure of that name exists and its instance was emitted.
bool EmitStructureInstance(const char* name, const char* label, char*& p, bool global);
void ResetStructures();
