// Operand recognition shared by every instruction handler: register and
// condition names, memory operands in brackets, range-checked values and the
// loop over comma-separated operand groups.
#include "expr/expr.h"
#include "driver/driver.h"
#include "output/output.h"
#include "source/source.h"
#include "tables/tables.h"
#include "z80/handlers.h"
#include "z80/short_names.h"
#include "z80/z80.h"

char ClosingBracket = ')';

Z80Reg GetRegister(char*& p) { return ReadRegister(p); }

Z80Cond GetCondition(char*& p) { return ReadCondition(p); }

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

// An operand value, range-checked; 0 when no expression can be read. A
// value within the mask passes every check, so only the others make the call.
int GetCheckedOperand(char*& p, bool (*check)(uint32_t, bool), uint32_t mask) {
  uint32_t value;
  if (!EvaluateExpression(p, value)) {
    ReportError("Operand expected", nullptr, LEVEL_PASS3);
    return 0;
  }
  if (value > mask) check(value, true);
  return static_cast<int>(value & mask);
}

// Most displacements are a sign and a short decimal right before the closing
// bracket: read without the evaluator, which would give the same value (a
// minus negates modulo 2^32 there too). Anything else goes to it.
bool TakeSignedDecimal(char*& p, uint32_t& value) {
  char* q = p + 1;
  uint32_t decimal;
  if (!TakeDecimalBefore(q, decimal, UINT32_MAX, ')', ']')) return false;
  value = *p == '-' ? 0u - decimal : decimal;
  p = q;
  return true;
}

}  // namespace

int GetByteOperand(char*& p) { return GetCheckedOperand(p, CheckByte, 0xFF); }

int GetWordOperand(char*& p) { return GetCheckedOperand(p, CheckWord, 0xFFFF); }

// Out of line: inline, its plain way makes the bracket reader too large for
// the encoders that take it inline.
[[gnu::noinline]] int GetDisplacement(char*& p) {
  SkipSpace(p);
  if (*p == ')' || *p == ']') return 0;
  uint32_t value;
  const bool plain = (*p == '+' || *p == '-') && TakeSignedDecimal(p, value);
  if (!plain && !EvaluateExpression(p, value)) {
    ReportError("Operand expected", nullptr, LEVEL_PASS3);
    return 0;
  }
  if (value > 0x7F) CheckOffset(value);  // which passes 0..127 anyway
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

CBracketedOperand ReadBracketedOperand(char*& p) {
  const bool square = *p == '[';
  TakeOpenBracket(p, *p);
  const Z80Reg reg = ReadRegister(p);
  switch (reg) {
    case Z80_NONE:
      if (square) return {MEM_ADDRESS, reg, 0};
      --p;  // back onto the '(' that TakeOpenBracket consumed
      return {MEM_EXPR, reg, 0};
    case Z80_HL:
      return {TakeCloseBracket(p) ? MEM_HL : MEM_BAD, reg, 0};
    case Z80_IX:
    case Z80_IY: {
      const int displacement = GetDisplacement(p);
      return {TakeCloseBracket(p) ? MEM_XY : MEM_BAD, reg, displacement};
    }
    default:
      return {MEM_REG, reg, 0};
  }
}
