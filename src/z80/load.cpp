// LD, LDI and LDD: every Z80 load, the undocumented loads of the index-register
// halves, and the "fake" loads that expand into short sequences of real ones.
#include "driver/driver.h"
#include "expr/expr.h"
#include "output/output.h"
#include "source/source.h"
#include "z80/handlers.h"
#include "z80/z80.h"

namespace {

bool IsPair(Z80Reg r) { return r == Z80_BC || r == Z80_DE || r == Z80_HL; }
bool IsIndex(Z80Reg r) { return r == Z80_IX || r == Z80_IY; }
// Register fields of the two halves of BC, DE or HL.
int PairHigh(Z80Reg r) { return ((r >> 4) - 1) * 2; }
int PairLow(Z80Reg r) { return PairHigh(r) + 1; }
// INC rr (step 0) or DEC rr (step 8) of BC, DE or HL.
int StepPair(Z80Reg r, int step) { return (PairHigh(r) << 3) + 0x03 + step; }

// The memory form of a 16-bit load from (nn), by destination.
void PutPairFromMemory(CGroupBytes& list, Z80Reg r, int address) {
  const int lo = address & 0xFF;
  const int hi = (address >> 8) & 0xFF;
  switch (r) {
    case Z80_BC: Put(list, 0xED, 0x4B, lo, hi); break;
    case Z80_DE: Put(list, 0xED, 0x5B, lo, hi); break;
    case Z80_HL: Put(list, 0x2A, lo, hi); break;
    default: Put(list, r, 0x2A, lo, hi); break;  // IX, IY
  }
}

void PutPairImmediate(CGroupBytes& list, Z80Reg r, int value) {
  const int lo = value & 0xFF;
  const int hi = (value >> 8) & 0xFF;
  if (IsIndex(r)) {
    Put(list, r, 0x21, lo, hi);
  } else {
    Put(list, (PairHigh(r) << 3) | 0x01, lo, hi);  // 01, 11, 21
  }
}

// A register name was read where only an immediate fits: the immediate is
// missing, and the immediate form is built with 0.
void MissingImmediate() { ReportError("Operand expected", nullptr, LEVEL_PASS3); }

// True when the operand starting at open is exactly one parenthesised
// expression, which then ends at end: "(5)" is an address, "(5)+1" is not.
bool IsWholeGroup(char* open, char* end) {
  char* groupEnd = FindGroupEnd(open);
  SkipSpace(end);
  return groupEnd != nullptr && groupEnd == end;
}

// The source of a store to (HL) or (XY+d): a register, or an immediate whose
// expression may begin with '('. Memory-to-memory has no form, so a bracketed
// register or any '[' makes the group illegal. Returns false then.
bool ReadStoreSource(char*& p, Z80Reg& source) {
  source = Z80_NONE;
  Z80Reg reg;
  int displacement;
  const MemoryOperand memory = GetMemoryOperand(p, reg, displacement);
  if (memory != MEM_NONE && memory != MEM_EXPR) return false;
  source = GetRegister(p);  // none on a '(' that starts the immediate
  return true;
}

// ---- LD ----------------------------------------------------------------------------

// The immediate of a byte load, at its first character: often a short
// decimal number that ends the statement or its group, read without the
// evaluator; anything else, or a number past a byte, goes to it.
int ReadByteImmediate(char*& p) {
  uint32_t value;
  if (TakeDecimalBefore(p, value, 0xFF, 0, ',')) return static_cast<int>(value);
  return GetByteOperand(p);
}

void LdToByteRegister(CGroupBytes& list, Z80Reg r) {
  char*& p = ParsePointer;
  const Z80Reg source = ReadRegister(p);
  if (source != Z80_NONE) {
    if (IsSimpleRegister(source)) {
      Put(list, 0x40 + 8 * r + source);
    } else if (IsIndexHalf(source) && r != Z80_H && r != Z80_L) {
      Put(list, IndexHalfPrefix(source), 0x44 + 8 * r + IndexHalfLow(source));
    } else if (r == Z80_A && source == Z80_I) {
      Put(list, 0xED, 0x57);
    } else if (r == Z80_A && source == Z80_R) {
      Put(list, 0xED, 0x5F);
    }
    return;
  }
  Z80Reg reg;
  int d;
  switch (GetMemoryOperand(p, reg, d)) {
    case MEM_HL:
      Put(list, 0x46 + 8 * r);
      return;
    case MEM_XY:
      Put(list, reg, 0x46 + 8 * r, d);
      return;
    case MEM_REG:
      if (r == Z80_A && (reg == Z80_BC || reg == Z80_DE) && TakeCloseBracket(p)) {
        Put(list, reg == Z80_BC ? 0x0A : 0x1A);
      }
      return;
    case MEM_ADDRESS:
      if (r == Z80_A) {
        const int address = GetWordOperand(p);
        if (TakeCloseBracket(p)) Put(list, 0x3A, address & 0xFF, address >> 8);
      }
      return;
    case MEM_EXPR:
      if (r == Z80_A) {
        // Only an operand that is one parenthesised expression is an address.
        char* open = p;
        uint32_t value;
        if (!EvaluateExpression(p, value)) return;
        if (IsWholeGroup(open, p)) {
          CheckWord(value, true);
          Put(list, 0x3A, static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF));
        } else {
          CheckByte(value, true);
          Put(list, 0x3E, static_cast<int>(value & 0xFF));
        }
        return;
      }
      Put(list, 0x06 + 8 * r, GetByteOperand(p));
      return;
    case MEM_NONE:
      Put(list, 0x06 + 8 * r, ReadByteImmediate(p));
      return;
    case MEM_BAD:
      return;
  }
}

// The word source of a 16-bit load in brackets: [nn] is always memory,
// (expression) is memory only when the brackets hold the whole operand.
void PutBracketedWordSource(CGroupBytes& list, Z80Reg r, MemoryOperand kind) {
  char*& p = ParsePointer;
  if (kind == MEM_ADDRESS) {
    const int address = GetWordOperand(p);
    if (TakeCloseBracket(p)) PutPairFromMemory(list, r, address);
    return;
  }
  char* open = p;  // on the '(' of MEM_EXPR
  const int value = GetWordOperand(p);
  if (IsWholeGroup(open, p)) {
    PutPairFromMemory(list, r, value);
  } else {
    PutPairImmediate(list, r, value);
  }
}

// The word source of a 16-bit load that is no register: bracketed, or an
// immediate, the most frequent, which is put inline.
inline void PutWordSource(CGroupBytes& list, Z80Reg r, MemoryOperand kind) {
  if (kind == MEM_NONE) {
    PutPairImmediate(list, r, GetWordOperand(ParsePointer));
    return;
  }
  PutBracketedWordSource(list, r, kind);
}

void LdToIndexHalf(CGroupBytes& list, Z80Reg r) {
  char*& p = ParsePointer;
  const int prefix = IndexHalfPrefix(r);
  const int low = IndexHalfLow(r);
  const Z80Reg source = GetRegister(p);
  if (source == Z80_NONE) {
    Put(list, prefix, low ? 0x2E : 0x26, GetByteOperand(p));
  } else if (IsSimpleRegister(source) && source != Z80_H && source != Z80_L) {
    Put(list, prefix, 0x60 + 8 * low + source);
  } else if (IsIndexHalf(source) && IndexHalfPrefix(source) == prefix) {
    Put(list, prefix, 0x64 + 8 * low + IndexHalfLow(source));
  }
}

// d+1 addresses the second byte; d = 127 leaves it out of reach.
void CheckSecondOffset(int d, const char* message, int level) {
  if (d == 0x7F) ReportError(message, nullptr, level);
}

void LdToPair(CGroupBytes& list, Z80Reg r) {
  char*& p = ParsePointer;
  const int hi = PairHigh(r);
  const int lo = PairLow(r);
  const Z80Reg source = ReadRegister(p);
  if (source != Z80_NONE) {
    if (IsPair(source) || IsIndex(source)) {
      if (!FakeInstructions) return;
      if (IsPair(source)) {
        Put(list, 0x40 + 8 * hi + PairHigh(source), 0x40 + 8 * lo + PairLow(source));
      } else if (r == Z80_HL) {
        Put(list, source, 0xE5, 0xE1);  // push xy : pop hl
      } else {
        Put(list, source, 0x44 + 8 * hi, source, 0x45 + 8 * lo);
      }
      return;
    }
    MissingImmediate();
    PutPairImmediate(list, r, 0);
    return;
  }
  Z80Reg reg;
  int d;
  const MemoryOperand kind = GetMemoryOperand(p, reg, d);
  switch (kind) {
    case MEM_HL:
      if (FakeInstructions && r != Z80_HL) Put(list, 0x46 + 8 * lo, 0x23, 0x46 + 8 * hi, 0x2B);
      return;
    case MEM_XY: {
      if (!FakeInstructions) return;
      static const char* const kMessages[] = {"Offset out of range1", "Offset out of range2",
                                              "Offset out of range3"};
      CheckSecondOffset(d, kMessages[hi / 2], LEVEL_PASS2);
      Put(list, reg, 0x46 + 8 * lo, d, reg, 0x46 + 8 * hi, d + 1);
      return;
    }
    case MEM_ADDRESS:
    case MEM_EXPR:
    case MEM_NONE:
      PutWordSource(list, r, kind);
      return;
    case MEM_REG:
    case MEM_BAD:
      return;
  }
}

void LdToIndex(CGroupBytes& list, Z80Reg x) {
  char*& p = ParsePointer;
  const Z80Reg source = ReadRegister(p);
  if (source != Z80_NONE) {
    if (IsPair(source) || IsIndex(source)) {
      if (!FakeInstructions) return;
      if (source == Z80_HL) {
        Put(list, 0xE5, x, 0xE1);  // push hl : pop xy
      } else if (source == x) {
        Put(list, x, 0x6D, x, 0x64);
      } else if (IsIndex(source)) {
        Put(list, source, 0xE5, x, 0xE1);  // push source : pop xy
      } else {
        Put(list, x, 0x68 + PairLow(source), x, 0x60 + PairHigh(source));
      }
      return;
    }
    MissingImmediate();
    PutPairImmediate(list, x, 0);
    return;
  }
  Z80Reg reg;
  int d;
  const MemoryOperand kind = GetMemoryOperand(p, reg, d);
  if (kind == MEM_ADDRESS || kind == MEM_EXPR || kind == MEM_NONE) PutWordSource(list, x, kind);
}

// SP takes any bracketed operand as an address, without looking further.
void LdToSp(CGroupBytes& list) {
  char*& p = ParsePointer;
  if (TakeOpenBracket(p, '(') || TakeOpenBracket(p, '[')) {
    const int address = GetWordOperand(p);
    if (TakeCloseBracket(p)) Put(list, 0xED, 0x7B, address & 0xFF, address >> 8);
    return;
  }
  const Z80Reg source = GetRegister(p);
  switch (source) {
    case Z80_HL: Put(list, 0xF9); return;
    case Z80_IX: Put(list, 0xDD, 0xF9); return;
    case Z80_IY: Put(list, 0xFD, 0xF9); return;
    case Z80_NONE: {
      const int value = GetWordOperand(p);
      Put(list, 0x31, value & 0xFF, value >> 8);
      return;
    }
    default:
      MissingImmediate();
      Put(list, 0x31, 0, 0);
      return;
  }
}

void LdToHlMemory(CGroupBytes& list) {
  char*& p = ParsePointer;
  Z80Reg source;
  if (!ReadStoreSource(p, source)) return;
  if (IsSimpleRegister(source)) {
    Put(list, 0x70 + source);
  } else if (source == Z80_BC || source == Z80_DE) {
    if (FakeInstructions) {
      Put(list, 0x70 + PairLow(source), 0x23, 0x70 + PairHigh(source), 0x2B);
    }
  } else if (source != Z80_NONE) {
    MissingImmediate();
    Put(list, 0x36, 0);
  } else {
    Put(list, 0x36, GetByteOperand(p));
  }
}

void LdToIndexMemory(CGroupBytes& list, Z80Reg x, int d) {
  char*& p = ParsePointer;
  Z80Reg source;
  if (!ReadStoreSource(p, source)) return;
  if (IsSimpleRegister(source)) {
    Put(list, x, 0x70 + source, d);
  } else if (IsPair(source)) {
    if (!FakeInstructions) return;
    CheckSecondOffset(d, "Offset out of range", LEVEL_PASS3);
    Put(list, x, 0x70 + PairLow(source), d, x, 0x70 + PairHigh(source), d + 1);
  } else if (source == Z80_NONE) {
    Put(list, x, 0x36, d, GetByteOperand(p));
  }
}

// LD (nn),src: the address is read right after the bracket.
void LdToAddress(CGroupBytes& list) {
  char*& p = ParsePointer;
  const int address = GetWordOperand(p);
  if (!TakeCloseBracket(p) || !TakeComma(p)) return;
  const int lo = address & 0xFF;
  const int hi = address >> 8;
  switch (GetRegister(p)) {
    case Z80_A: Put(list, 0x32, lo, hi); return;
    case Z80_HL: Put(list, 0x22, lo, hi); return;
    case Z80_BC: Put(list, 0xED, 0x43, lo, hi); return;
    case Z80_DE: Put(list, 0xED, 0x53, lo, hi); return;
    case Z80_SP: Put(list, 0xED, 0x73, lo, hi); return;
    case Z80_IX: Put(list, 0xDD, 0x22, lo, hi); return;
    case Z80_IY: Put(list, 0xFD, 0x22, lo, hi); return;
    default: return;
  }
}

void EncodeLdGroup(CGroupBytes& list, int) {
  char*& p = ParsePointer;
  const Z80Reg target = ReadRegister(p);
  if (target != Z80_NONE) {
    if (!TakeComma(p)) return;
    if (IsSimpleRegister(target)) {
      LdToByteRegister(list, target);
    } else if (IsIndexHalf(target)) {
      LdToIndexHalf(list, target);
    } else if (IsPair(target)) {
      LdToPair(list, target);
    } else if (IsIndex(target)) {
      LdToIndex(list, target);
    } else if (target == Z80_SP) {
      LdToSp(list);
    } else if (target == Z80_I || target == Z80_R) {
      if (GetRegister(p) == Z80_A) Put(list, 0xED, target == Z80_I ? 0x47 : 0x4F);
    }
    return;
  }
  Z80Reg reg;
  int d;
  switch (GetMemoryOperand(p, reg, d)) {
    case MEM_HL:
      if (TakeComma(p)) LdToHlMemory(list);
      return;
    case MEM_XY:
      if (TakeComma(p)) LdToIndexMemory(list, reg, d);
      return;
    case MEM_REG:
      if ((reg == Z80_BC || reg == Z80_DE) && TakeCloseBracket(p) && TakeComma(p) &&
          GetRegister(p) == Z80_A) {
        Put(list, reg == Z80_BC ? 0x02 : 0x12);
      }
      return;
    case MEM_EXPR:
      ++p;  // the address starts right after the '('
      LdToAddress(list);
      return;
    case MEM_ADDRESS:
      LdToAddress(list);
      return;
    case MEM_NONE:
    case MEM_BAD:
      return;
  }
}

// ---- LDI, LDD ---------------------------------------------------------------------
// With operands these load and then step the pointer register: the param is 0
// for LDI (INC) and 8 for LDD (DEC), the distance between the two opcodes.

void EncodeBlockLoadGroup(CGroupBytes& list, int step) {
  char*& p = ParsePointer;
  const bool ldi = step == 0;
  const int stepHl = StepPair(Z80_HL, step);
  const Z80Reg target = GetRegister(p);
  if (target != Z80_NONE) {
    if (!TakeComma(p)) return;
    Z80Reg reg;
    int d;
    const MemoryOperand source = GetMemoryOperand(p, reg, d);
    if (IsSimpleRegister(target)) {
      if (source == MEM_HL) {
        Put(list, 0x46 + 8 * target, stepHl);
      } else if (source == MEM_XY) {
        Put(list, reg, 0x46 + 8 * target, d, reg, stepHl);
      } else if (source == MEM_REG && target == Z80_A && (reg == Z80_BC || reg == Z80_DE) &&
                 TakeCloseBracket(p)) {
        Put(list, reg == Z80_BC ? 0x0A : 0x1A, StepPair(reg, step));
      }
    } else if (ldi && IsPair(target)) {
      const int hi = PairHigh(target);
      const int lo = PairLow(target);
      if (source == MEM_HL && target != Z80_HL) {
        Put(list, 0x46 + 8 * lo, 0x23, 0x46 + 8 * hi, 0x23);
      } else if (source == MEM_XY) {
        Put(list, reg, 0x46 + 8 * lo, d, reg, 0x23, reg, 0x46 + 8 * hi, d, reg, 0x23);
      }
    }
    return;
  }
  Z80Reg reg;
  int d;
  const MemoryOperand memory = GetMemoryOperand(p, reg, d);
  if (memory == MEM_NONE) {
    Put(list, 0xED, 0xA0 + step);  // no operands: the block instruction
    return;
  }
  if (memory == MEM_REG) {
    if ((reg == Z80_BC || reg == Z80_DE) && TakeCloseBracket(p) && TakeComma(p) &&
        GetRegister(p) == Z80_A) {
      Put(list, reg == Z80_BC ? 0x02 : 0x12, StepPair(reg, step));
    }
    return;
  }
  if ((memory != MEM_HL && memory != MEM_XY) || !TakeComma(p)) return;
  Z80Reg source;
  if (!ReadStoreSource(p, source)) return;
  if (memory == MEM_HL) {
    if (IsSimpleRegister(source)) {
      Put(list, 0x70 + source, stepHl);
    } else if (ldi && (source == Z80_BC || source == Z80_DE)) {
      Put(list, 0x70 + PairLow(source), 0x23, 0x70 + PairHigh(source), 0x23);
    } else if (source == Z80_NONE) {
      Put(list, 0x36, GetByteOperand(p), stepHl);
    }
    return;
  }
  if (IsSimpleRegister(source)) {
    Put(list, reg, 0x70 + source, d, reg, stepHl);
  } else if (ldi && IsPair(source)) {
    Put(list, reg, 0x70 + PairLow(source), d, reg, 0x23, reg, 0x70 + PairHigh(source), d, reg,
               0x23);
  } else if (source == Z80_NONE) {
    Put(list, reg, 0x36, d, GetByteOperand(p), reg, stepHl);
  }
}

void OpBlockLoad(int step) {
  if (!FakeInstructions) {
    // Operand text is left for the caller to report as unexpected.
    CGroupBytes group;
    Put(group, 0xED, 0xA0 + step);
    EmitInstruction(group.Byte, group.Count);
    return;
  }
  EncodeGroups<EncodeBlockLoadGroup>(step);
}

}  // namespace

void OpLd() { EncodeGroups<EncodeLdGroup>(0); }
void OpLdi() { OpBlockLoad(0); }
void OpLdd() { OpBlockLoad(8); }
