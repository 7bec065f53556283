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
// all upper case, followed by no other name character. Names of one and two
// letters are looked up directly by their letters folded to lower case;
// the few of three letters are compared one by one.
struct CShortName {
  const char* Name;
  int Code;
};

constexpr CShortName kRegisterNames[] = {
    {"b", Z80_B},     {"c", Z80_C},     {"d", Z80_D},     {"e", Z80_E},     {"h", Z80_H},
    {"l", Z80_L},     {"a", Z80_A},     {"i", Z80_I},     {"r", Z80_R},     {"f", Z80_F},
    {"bc", Z80_BC},   {"de", Z80_DE},   {"hl", Z80_HL},   {"sp", Z80_SP},   {"af", Z80_AF},
    {"ix", Z80_IX},   {"iy", Z80_IY},   {"xh", Z80_IXH},  {"hx", Z80_IXH},  {"xl", Z80_IXL},
    {"lx", Z80_IXL},  {"yh", Z80_IYH},  {"hy", Z80_IYH},  {"yl", Z80_IYL},  {"ly", Z80_IYL},
    {"ixh", Z80_IXH}, {"ixl", Z80_IXL}, {"iyh", Z80_IYH}, {"iyl", Z80_IYL},
};

constexpr CShortName kConditionNames[] = {
    {"c", Z80_CC_C},   {"m", Z80_CC_M},   {"s", Z80_CC_M},   {"p", Z80_CC_P},   {"z", Z80_CC_Z},
    {"nc", Z80_CC_NC}, {"nz", Z80_CC_NZ}, {"ns", Z80_CC_P},  {"pe", Z80_CC_PE}, {"po", Z80_CC_PO},
};

// What one character means to a name, in one look-up: a letter's number
// (0 for a) with kUpper added in upper case, kOtherName for the other
// characters a label goes on with, kEnd for the rest.
constexpr unsigned kLetterBits = 0x1F, kUpper = 0x20, kOtherName = 0x40, kEnd = 0x80;
struct CSteps {
  uint8_t Of[256];
  constexpr CSteps() : Of() {
    for (int c = 0; c < 256; ++c) {
      uint8_t step = kEnd;
      if (c >= 'a' && c <= 'z') step = static_cast<uint8_t>(c - 'a');
      else if (c >= 'A' && c <= 'Z') step = static_cast<uint8_t>((c - 'A') | kUpper);
      else if (kCharClasses.Bits[c] & CHAR_NAME) step = kOtherName;
      Of[c] = step;
    }
  }
};
constexpr CSteps kSteps;

class CShortNameTable {
 public:
  template <size_t N>
  constexpr CShortNameTable(const CShortName (&names)[N], int none) : none_(none) {
    for (int16_t& code : one_) code = static_cast<int16_t>(none);
    for (int16_t& code : two_) code = static_cast<int16_t>(none);
    for (const CShortName& name : names) {
      const char* n = name.Name;
      if (!n[1]) {
        one_[n[0] - 'a'] = static_cast<int16_t>(name.Code);
      } else if (!n[2]) {
        two_[(n[0] - 'a') * 26 + (n[1] - 'a')] = static_cast<int16_t>(name.Code);
      } else {
        three_[threeCount_].Key = Fold3(n[0], n[1], n[2]);
        three_[threeCount_++].Code = static_cast<int16_t>(name.Code);
      }
    }
  }
  // The code of the name at p and its length; none when there is none.
  int Find(const char* p, int& length) const {
    const unsigned s0 = Step(p[0]);
    if (s0 >= kOtherName) return none_;
    const unsigned s1 = Step(p[1]);
    if (s1 >= kOtherName) {
      if (s1 == kOtherName) return none_;
      length = 1;
      return one_[s0 & kLetterBits];
    }
    if ((s0 ^ s1) & kUpper) return none_;
    const unsigned s2 = Step(p[2]);
    if (s2 >= kOtherName) {
      if (s2 == kOtherName) return none_;
      length = 2;
      return two_[(s0 & kLetterBits) * 26 + (s1 & kLetterBits)];
    }
    if (((s0 ^ s2) & kUpper) || Step(p[3]) != kEnd) return none_;
    const uint32_t key = Fold3(p[0], p[1], p[2]);
    for (int i = 0; i < threeCount_; ++i) {
      if (three_[i].Key == key) {
        length = 3;
        return three_[i].Code;
      }
    }
    return none_;
  }

 private:
  static unsigned Step(char c) { return kSteps.Of[static_cast<unsigned char>(c)]; }
  static constexpr unsigned Letter(char c) { return static_cast<unsigned>((c | 0x20) - 'a'); }
  static constexpr uint32_t Fold3(char a, char b, char c) { return Letter(a) | Letter(b) << 8 | Letter(c) << 16; }
  struct Three {
    uint32_t Key = 0;
    int16_t Code = 0;
  };
  int none_;
  int16_t one_[26] = {};
  int16_t two_[26 * 26] = {};
  Three three_[4] = {};
  int threeCount_ = 0;
};

constexpr CShortNameTable kRegisterTable(kRegisterNames, Z80_NONE);
constexpr CShortNameTable kConditionTable(kConditionNames, Z80_CC_NONE);

// Reads one short name after blanks and looks it up; the cursor moves past
// it only when it is found.
[[gnu::always_inline]] inline int ReadNamed(char*& p, const CShortNameTable& table, int none) {
  char* q = p;
  SkipSpace(q);
  int length = 0;
  const int code = table.Find(q, length);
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
  // A numbered label's reference ("1b", "2f") starts with a digit; most
  // targets are names, and do not make the call.
  const char* q = p;
  while (IsBlank(*q)) ++q;
  if (IsDigit(*q) && ParseLocalLabelReference(p, value)) return true;
  if (!EvaluateExpression(p, value)) {
    ReportError("Operand expected", nullptr, LEVEL_PASS3_ONCE);
    return false;
  }
  return true;
}

MemoryOperand ReadBracketedOperand(char*& p, Z80Reg& reg, int& displacement) {
  const bool square = *p == '[';
  TakeOpenBracket(p, *p);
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
