// Operand recognition shared by every instruction handler: register and
// condition names, memory operands in brackets, range-checked values and the
// loop over comma-separated operand groups.
#include "expr/expr.h"
#include "driver/driver.h"
#include "output/output.h"
#include "source/source.h"
#include "tables/tables.h"
#include "z80/handlers.h"
#include "z80/z80.h"

char ClosingBracket = ')';

namespace {

// Every register and condition name is one to three letters, all lower or
// all upper case, followed by no other name character. Such a name is
// looked up by a key: its letters folded to lower case, one byte each, with
// the length above them.
constexpr uint32_t KeyOf(const char* name) {
  uint32_t key = 0;
  int n = 0;
  for (; name[n]; ++n) key |= static_cast<uint32_t>(name[n]) << (8 * n);
  return key | static_cast<uint32_t>(n) << 24;
}

struct CShortName {
  uint32_t Key;
  int Code;
};

constexpr CShortName kRegisterNames[] = {
    {KeyOf("b"), Z80_B},     {KeyOf("c"), Z80_C},     {KeyOf("d"), Z80_D},     {KeyOf("e"), Z80_E},
    {KeyOf("h"), Z80_H},     {KeyOf("l"), Z80_L},     {KeyOf("a"), Z80_A},     {KeyOf("i"), Z80_I},
    {KeyOf("r"), Z80_R},     {KeyOf("f"), Z80_F},     {KeyOf("bc"), Z80_BC},   {KeyOf("de"), Z80_DE},
    {KeyOf("hl"), Z80_HL},   {KeyOf("sp"), Z80_SP},   {KeyOf("af"), Z80_AF},   {KeyOf("ix"), Z80_IX},
    {KeyOf("iy"), Z80_IY},   {KeyOf("xh"), Z80_IXH},  {KeyOf("hx"), Z80_IXH},  {KeyOf("xl"), Z80_IXL},
    {KeyOf("lx"), Z80_IXL},  {KeyOf("yh"), Z80_IYH},  {KeyOf("hy"), Z80_IYH},  {KeyOf("yl"), Z80_IYL},
    {KeyOf("ly"), Z80_IYL},  {KeyOf("ixh"), Z80_IXH}, {KeyOf("ixl"), Z80_IXL}, {KeyOf("iyh"), Z80_IYH},
    {KeyOf("iyl"), Z80_IYL},
};

constexpr CShortName kConditionNames[] = {
    {KeyOf("c"), Z80_CC_C},   {KeyOf("m"), Z80_CC_M},   {KeyOf("s"), Z80_CC_M},   {KeyOf("p"), Z80_CC_P},
    {KeyOf("z"), Z80_CC_Z},   {KeyOf("nc"), Z80_CC_NC}, {KeyOf("nz"), Z80_CC_NZ}, {KeyOf("ns"), Z80_CC_P},
    {KeyOf("pe"), Z80_CC_PE}, {KeyOf("po"), Z80_CC_PO},
};

// The names by key, in open addressing (a key is never 0).
class CShortNameTable {
 public:
  template <size_t N>
  constexpr explicit CShortNameTable(const CShortName (&names)[N]) {
    static_assert(N < kSlots / 2, "the table stays sparse");
    for (const CShortName& name : names) {
      unsigned slot = SlotOf(name.Key);
      while (slots_[slot].Key) slot = (slot + 1) % kSlots;
      slots_[slot] = name;
    }
  }
  int Find(uint32_t key, int none) const {
    for (unsigned slot = SlotOf(key); slots_[slot].Key; slot = (slot + 1) % kSlots)
      if (slots_[slot].Key == key) return slots_[slot].Code;
    return none;
  }

 private:
  static constexpr unsigned kSlots = 64;
  static constexpr unsigned SlotOf(uint32_t key) { return (key * 0x9E3779B1u) >> 26; }
  CShortName slots_[kSlots] = {};
};

constexpr CShortNameTable kRegisterTable(kRegisterNames);
constexpr CShortNameTable kConditionTable(kConditionNames);

// The key of the short name at p and its length, or 0 when the text there
// is no candidate.
uint32_t ReadShortKey(const char* p, int& length) {
  int n = 0;
  while (n < 3 && IsLetter(p[n])) ++n;
  if (n == 0 || IsLabelChar(p[n])) return 0;
  const unsigned char c0 = static_cast<unsigned char>(p[0]);
  const unsigned char c1 = n > 1 ? static_cast<unsigned char>(p[1]) : 0;
  const unsigned char c2 = n > 2 ? static_cast<unsigned char>(p[2]) : 0;
  // Upper-case letters have bit 5 clear: one case means the same bit in all.
  const unsigned lowerBits = (c0 & 0x20) + (c1 & 0x20) + (c2 & 0x20);
  if (lowerBits != 0 && lowerBits != 0x20u * static_cast<unsigned>(n)) return 0;
  length = n;
  const uint32_t folded = (c0 | 0x20u) | (n > 1 ? (c1 | 0x20u) << 8 : 0) | (n > 2 ? (c2 | 0x20u) << 16 : 0);
  return folded | static_cast<uint32_t>(n) << 24;
}

// Reads one short name after blanks and looks it up; the cursor moves past
// it only when it is found.
int ReadNamed(char*& p, const CShortNameTable& table, int none) {
  char* q = p;
  SkipSpace(q);
  int length = 0;
  const uint32_t key = ReadShortKey(q, length);
  if (!key) return none;
  const int code = table.Find(key, none);
  if (code != none) p = q + length;
  return code;
}

}  // namespace

Z80Reg GetRegister(char*& p) { return static_cast<Z80Reg>(ReadNamed(p, kRegisterTable, Z80_NONE)); }

Z80Cond GetCondition(char*& p) { return static_cast<Z80Cond>(ReadNamed(p, kConditionTable, Z80_CC_NONE)); }

bool TakeOpenBracket(char*& p, char bracket) {
  SkipSpace(p);
  if (*p != bracket) return false;
  ++p;
  ClosingBracket = bracket == '[' ? ']' : ')';
  return true;
}

bool TakeCloseBracket(char*& p) {
  SkipSpace(p);
  if (*p != ClosingBracket) return false;
  ++p;
  return true;
}

char* FindGroupEnd(char* text) {
  char* p = text;
  SkipSpace(p);
  int depth = 0;
  for (; *p; ++p) {
    if (*p == '(') {
      ++depth;
    } else if (*p == ')') {
      if (depth == 1) {
        ++p;
        SkipSpace(p);
        return p;
      }
      --depth;
    }
  }
  return nullptr;
}

namespace {

// An operand value, range-checked; 0 when no expression can be read.
int GetCheckedOperand(char*& p, bool (*check)(uint32_t, bool), uint32_t mask) {
  uint32_t value;
  if (!EvaluateExpression(p, value)) {
    ReportError("Operand expected", nullptr, LEVEL_PASS3);
    return 0;
  }
  check(value, true);
  return static_cast<int>(value & mask);
}

}  // namespace

int GetByteOperand(char*& p) { return GetCheckedOperand(p, CheckByte, 0xFF); }

int GetWordOperand(char*& p) { return GetCheckedOperand(p, CheckWord, 0xFFFF); }

int GetDisplacement(char*& p) {
  SkipSpace(p);
  if (*p == ')' || *p == ']') return 0;
  uint32_t value;
  if (!EvaluateExpression(p, value)) {
    ReportError("Operand expected", nullptr, LEVEL_PASS3);
    return 0;
  }
  CheckOffset(value);
  return static_cast<int>(value & 0xFF);
}

bool GetAddressOperand(char*& p, uint32_t& value) {
  if (ParseLocalLabelReference(p, value)) return true;
  if (!EvaluateExpression(p, value)) {
    ReportError("Operand expected", nullptr, LEVEL_PASS3_ONCE);
    return false;
  }
  return true;
}

MemoryOperand GetMemoryOperand(char*& p, Z80Reg& reg, int& displacement) {
  reg = Z80_NONE;
  displacement = 0;
  bool square = TakeOpenBracket(p, '[');
  if (!square && !TakeOpenBracket(p, '(')) return MEM_NONE;
  reg = GetRegister(p);
  switch (reg) {
    case Z80_NONE:
      if (square) return MEM_ADDRESS;
      --p;  // back onto the '(' that TakeOpenBracket consumed
      return MEM_EXPR;
    case Z80_HL:
      return TakeCloseBracket(p) ? MEM_HL : MEM_BAD;
    case Z80_IX:
    case Z80_IY:
      displacement = GetDisplacement(p);
      return TakeCloseBracket(p) ? MEM_XY : MEM_BAD;
    default:
      return MEM_REG;
  }
}

void EncodeGroups(GroupEncoder encode, int param) {
  int list[kInstructionListSize];
  for (;;) {
    for (int& entry : list) entry = -1;
    encode(list, param);
    EmitBytes(list);
    if (*ParsePointer == 0 || !TakeComma(ParsePointer)) return;
  }
}
