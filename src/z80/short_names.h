// Register and condition names, read with one table look-up per character.
// Inline, so that the operand positions met on most statements (the first
// operand of LD and the ALU group, the source of a byte load, the condition
// of a jump or call) make no call; elsewhere GetRegister and GetCondition
// read them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "expr/expr.h"
#include "z80/z80.h"

// Every register and condition name is one to three letters, all lower or
// all upper case, followed by no other name character. Names of one and two
// letters are looked up directly by their letters folded to lower case;
// the few of three letters are compared one by one.
struct CShortName {
  const char* Name;
  int Code;
};

inline constexpr CShortName kRegisterNames[] = {
    {"b", Z80_B},     {"c", Z80_C},     {"d", Z80_D},     {"e", Z80_E},     {"h", Z80_H},
    {"l", Z80_L},     {"a", Z80_A},     {"i", Z80_I},     {"r", Z80_R},     {"f", Z80_F},
    {"bc", Z80_BC},   {"de", Z80_DE},   {"hl", Z80_HL},   {"sp", Z80_SP},   {"af", Z80_AF},
    {"ix", Z80_IX},   {"iy", Z80_IY},   {"xh", Z80_IXH},  {"hx", Z80_IXH},  {"xl", Z80_IXL},
    {"lx", Z80_IXL},  {"yh", Z80_IYH},  {"hy", Z80_IYH},  {"yl", Z80_IYL},  {"ly", Z80_IYL},
    {"ixh", Z80_IXH}, {"ixl", Z80_IXL}, {"iyh", Z80_IYH}, {"iyl", Z80_IYL},
};

inline constexpr CShortName kConditionNames[] = {
    {"c", Z80_CC_C},   {"m", Z80_CC_M},   {"s", Z80_CC_M},   {"p", Z80_CC_P},   {"z", Z80_CC_Z},
    {"nc", Z80_CC_NC}, {"nz", Z80_CC_NZ}, {"ns", Z80_CC_P},  {"pe", Z80_CC_PE}, {"po", Z80_CC_PO},
};

// What one character means to a name, in one look-up: a letter's number
// (0 for a) with kStepUpper added in upper case, kStepOtherName for the other
// characters a label goes on with, kStepEnd for the rest.
constexpr unsigned kStepLetterBits = 0x1F, kStepUpper = 0x20, kStepOtherName = 0x40, kStepEnd = 0x80;
struct CNameSteps {
  uint8_t Of[256];
  constexpr CNameSteps() : Of() {
    for (int c = 0; c < 256; ++c) {
      uint8_t step = kStepEnd;
      if (c >= 'a' && c <= 'z') step = static_cast<uint8_t>(c - 'a');
      else if (c >= 'A' && c <= 'Z') step = static_cast<uint8_t>((c - 'A') | kStepUpper);
      else if (kCharClasses.Bits[c] & CHAR_NAME) step = kStepOtherName;
      Of[c] = step;
    }
  }
};
inline constexpr CNameSteps kNameSteps;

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
    if (s0 >= kStepOtherName) return none_;
    const unsigned s1 = Step(p[1]);
    if (s1 >= kStepOtherName) {
      if (s1 == kStepOtherName) return none_;
      length = 1;
      return one_[s0 & kStepLetterBits];
    }
    if ((s0 ^ s1) & kStepUpper) return none_;
    const unsigned s2 = Step(p[2]);
    if (s2 >= kStepOtherName) {
      if (s2 == kStepOtherName) return none_;
      length = 2;
      return two_[(s0 & kStepLetterBits) * 26 + (s1 & kStepLetterBits)];
    }
    if (((s0 ^ s2) & kStepUpper) || Step(p[3]) != kStepEnd) return none_;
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
  static unsigned Step(char c) { return kNameSteps.Of[static_cast<unsigned char>(c)]; }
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

inline constexpr CShortNameTable kRegisterTable(kRegisterNames, Z80_NONE);
inline constexpr CShortNameTable kConditionTable(kConditionNames, Z80_CC_NONE);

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

[[gnu::always_inline]] inline Z80Reg ReadRegister(char*& p) {
  return static_cast<Z80Reg>(ReadNamed(p, kRegisterTable, Z80_NONE));
}

[[gnu::always_inline]] inline Z80Cond ReadCondition(char*& p) {
  return static_cast<Z80Cond>(ReadNamed(p, kConditionTable, Z80_CC_NONE));
}
