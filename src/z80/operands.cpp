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

// Every register and condition name is one to three letters. Reads the run of
// name characters at p and, when it could be such a name (letters only,
// all lower or all upper case), folds it to lower case into out. Returns its
// length, or 0 when the run is no candidate.
int ReadShortName(const char* p, char out[4]) {
  bool lower = false;
  bool upper = false;
  int n = 0;
  while (IsLabelChar(p[n])) {
    if (n == 3) return 0;
    char c = p[n];
    if (c >= 'a' && c <= 'z') {
      lower = true;
    } else if (c >= 'A' && c <= 'Z') {
      upper = true;
      c = static_cast<char>(c - 'A' + 'a');
    } else {
      return 0;
    }
    out[n++] = c;
  }
  if (lower && upper) return 0;
  out[n] = 0;
  return n;
}

constexpr int Key2(char a, char b) { return (a << 8) | b; }
constexpr int Key3(char a, char b, char c) { return (a << 16) | (b << 8) | c; }

Z80Reg RegisterByName(const char* w, int n) {
  switch (n) {
    case 1:
      switch (w[0]) {
        case 'b': return Z80_B;
        case 'c': return Z80_C;
        case 'd': return Z80_D;
        case 'e': return Z80_E;
        case 'h': return Z80_H;
        case 'l': return Z80_L;
        case 'a': return Z80_A;
        case 'i': return Z80_I;
        case 'r': return Z80_R;
        case 'f': return Z80_F;
        default: return Z80_NONE;
      }
    case 2:
      switch (Key2(w[0], w[1])) {
        case Key2('b', 'c'): return Z80_BC;
        case Key2('d', 'e'): return Z80_DE;
        case Key2('h', 'l'): return Z80_HL;
        case Key2('s', 'p'): return Z80_SP;
        case Key2('a', 'f'): return Z80_AF;
        case Key2('i', 'x'): return Z80_IX;
        case Key2('i', 'y'): return Z80_IY;
        case Key2('x', 'h'): case Key2('h', 'x'): return Z80_IXH;
        case Key2('x', 'l'): case Key2('l', 'x'): return Z80_IXL;
        case Key2('y', 'h'): case Key2('h', 'y'): return Z80_IYH;
        case Key2('y', 'l'): case Key2('l', 'y'): return Z80_IYL;
        default: return Z80_NONE;
      }
    case 3:
      switch (Key3(w[0], w[1], w[2])) {
        case Key3('i', 'x', 'h'): return Z80_IXH;
        case Key3('i', 'x', 'l'): return Z80_IXL;
        case Key3('i', 'y', 'h'): return Z80_IYH;
        case Key3('i', 'y', 'l'): return Z80_IYL;
        default: return Z80_NONE;
      }
    default:
      return Z80_NONE;
  }
}

Z80Cond ConditionByName(const char* w, int n) {
  if (n == 1) {
    switch (w[0]) {
      case 'c': return Z80_CC_C;
      case 'm': case 's': return Z80_CC_M;
      case 'p': return Z80_CC_P;
      case 'z': return Z80_CC_Z;
      default: return Z80_CC_NONE;
    }
  }
  if (n == 2) {
    switch (Key2(w[0], w[1])) {
      case Key2('n', 'c'): return Z80_CC_NC;
      case Key2('n', 'z'): return Z80_CC_NZ;
      case Key2('n', 's'): return Z80_CC_P;
      case Key2('p', 'e'): return Z80_CC_PE;
      case Key2('p', 'o'): return Z80_CC_PO;
      default: return Z80_CC_NONE;
    }
  }
  return Z80_CC_NONE;
}

// Reads one short name after blanks and looks it up; the cursor moves past
// it only when it is found.
template <typename Code>
Code ReadNamed(char*& p, Code (*byName)(const char*, int), Code none) {
  char* q = p;
  SkipSpace(q);
  char name[4];
  const int n = ReadShortName(q, name);
  if (n == 0) return none;
  const Code code = byName(name, n);
  if (code != none) p = q + n;
  return code;
}

}  // namespace

Z80Reg GetRegister(char*& p) { return ReadNamed(p, RegisterByName, Z80_NONE); }

Z80Cond GetCondition(char*& p) { return ReadNamed(p, ConditionByName, Z80_CC_NONE); }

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
