// Instructions without operands, 8- and 16-bit arithmetic and logic, INC and
// DEC, rotates and shifts (with their 16-bit pseudo-instructions) and the bit
// instructions.
#include "driver/driver.h"
#include "expr/expr.h"
#include "output/output.h"
#include "source/source.h"
#include "z80/handlers.h"
#include "z80/z80.h"

namespace {

void EmitPrefixed(int prefix, int opcode) {
  CGroupBytes group;
  Put(group, prefix, opcode);
  EmitInstruction(group.Byte, group.Count);
}

// ---- Eight-bit arithmetic and logic ---------------------------------------------

enum { ALU_ADD, ALU_ADC, ALU_SUB, ALU_SBC, ALU_AND, ALU_XOR, ALU_OR, ALU_CP };

struct CAluForm {
  int Base;
  int Immediate;
  bool TakesA;  // "a," before the operand names the destination, not the operand
  const char* CommaMessage;
};

const CAluForm kAluForms[] = {
    {0x80, 0xC6, true, "[ADD] Comma expected"},
    {0x88, 0xCE, true, "[ADC] Comma expected"},
    {0x90, 0xD6, false, nullptr},
    {0x98, 0xDE, true, "[SBC] Comma expected"},
    {0xA0, 0xE6, false, nullptr},
    {0xA8, 0xEE, false, nullptr},
    {0xB0, 0xF6, false, nullptr},
    {0xB8, 0xFE, false, nullptr},
};

// The Z80N additions to a 16-bit register: ADD HL/DE/BC,A and ADD
// HL/DE/BC,nn; second is the register read after the comma (none before an
// immediate). Out of line, as the operands that come here are illegal on a
// Z80.
[[gnu::noinline, gnu::cold]] void EncodeNextAdd(CGroupBytes& list, Z80Reg first, Z80Reg second) {
  if (first != Z80_HL && first != Z80_DE && first != Z80_BC) return;  // ADD IX and IY have none
  const int step = first == Z80_HL ? 0 : first == Z80_DE ? 1 : 2;
  int value;
  if (second == Z80_A) {
    Put(list, 0xED, 0x31 + step);
  } else if (second == Z80_NONE && ReadImmediateOperand(value, true)) {
    Put(list, 0xED, 0x34 + step, value & 0xFF, value >> 8);
  }
}

// ADD DE,... and ADD BC,..., which only the Z80N has: reached with --zxnext
// from a register that starts no 8-bit source.
[[gnu::noinline, gnu::cold]] void EncodeNextAddPair(CGroupBytes& list, const CAluForm& form, Z80Reg first) {
  if (&form != &kAluForms[ALU_ADD] || (first != Z80_DE && first != Z80_BC)) return;
  if (!TakeComma(ParsePointer)) {
    ReportError(kAluForms[ALU_ADD].CommaMessage, nullptr, LEVEL_PASS2);
    return;
  }
  EncodeNextAdd(list, first, GetRegister(ParsePointer));
}

// The 8-bit source operand at ParsePointer: r, XYH/XYL, (HL), (XY+d) or an
// immediate. A '(' not followed by a register starts the immediate's
// expression; a register in brackets other than HL/IX/IY leaves the immediate
// missing, so "Operand expected" is reported there. reg is the register
// name read at ParsePointer, and after the position past it.
template <bool kNext>
void EncodeAluSource(CGroupBytes& list, const CAluForm& form, Z80Reg reg, char* after) {
  char*& p = ParsePointer;
  p = after;
  if (IsSimpleRegister(reg)) {
    Put(list, form.Base + reg);
    return;
  }
  if (IsIndexHalf(reg)) {
    Put(list, IndexHalfPrefix(reg), form.Base + 4 + IndexHalfLow(reg));
    return;
  }
  if (reg != Z80_NONE) {
    if constexpr (kNext) EncodeNextAddPair(list, form, reg);
    return;
  }
  int displacement;
  switch (GetMemoryOperand(p, reg, displacement)) {
    case MEM_HL:
      Put(list, form.Base + 6);
      return;
    case MEM_XY:
      Put(list, reg, form.Base + 6, displacement);
      return;
    case MEM_ADDRESS:
    case MEM_BAD:
      return;
    case MEM_NONE:
    case MEM_EXPR:
    case MEM_REG:
      Put(list, form.Immediate, GetByteOperand(p));
      return;
  }
}

// Pair number 0..3 of the second operand of a 16-bit ADD/ADC/SBC: BC, DE,
// the first operand itself (HL, IX or IY), SP; -1 for anything else.
int PairIndex(Z80Reg first, Z80Reg second) {
  switch (second) {
    case Z80_BC: return 0;
    case Z80_DE: return 1;
    case Z80_SP: return 3;
    default: return second == first ? 2 : -1;
  }
}

// The 16-bit forms, when the group starts with HL (ADD, ADC, SBC, the fake
// SUB) or IX/IY (ADD). after is the position after that register. Returns
// false when the mnemonic has no 16-bit form for it.
template <bool kNext>
bool EncodeAlu16(CGroupBytes& list, int index, Z80Reg first, char* after) {
  char*& p = ParsePointer;
  int prefix = -1;
  int base = 0;
  switch (index) {
    case ALU_ADD:
      if (first != Z80_HL) prefix = first;
      base = 0x09;
      break;
    case ALU_ADC:
    case ALU_SBC:
      if (first != Z80_HL) return false;
      prefix = 0xED;
      base = index == ALU_ADC ? 0x4A : 0x42;
      break;
    case ALU_SUB: {
      if (first != Z80_HL || !FakeInstructions) return false;
      p = after;
      if (!ExpectComma(p)) return true;
      const int pair = PairIndex(first, GetRegister(p));
      if (pair < 0) return true;
      Put(list, 0xB7, 0xED, 0x42 + 0x10 * pair);  // OR A clears the carry for SBC
      return true;
    }
    default:
      return false;
  }
  p = after;
  if (!TakeComma(p)) {
    ReportError(kAluForms[index].CommaMessage, nullptr, LEVEL_PASS2);
    return true;
  }
  const Z80Reg second = GetRegister(p);
  const int pair = PairIndex(first, second);
  if (pair < 0) {
    if constexpr (kNext) EncodeNextAdd(list, first, second);
    return true;
  }
  if (prefix >= 0) {
    Put(list, prefix, base + 0x10 * pair);
  } else {
    Put(list, base + 0x10 * pair);
  }
  return true;
}

// kNext: the ADD of --zxnext, with the Z80N forms on operands that are
// illegal on a Z80; every other instruction of the group is kNext false.
template <bool kNext>
void EncodeAluGroup(CGroupBytes& list, int index) {
  const CAluForm& form = kAluForms[index];
  char* after = ParsePointer;
  const Z80Reg first = ReadRegister(after);
  if (first == Z80_A && form.TakesA) {
    char* comma = after;
    if (TakeComma(comma)) {
      char* source = comma;
      const Z80Reg reg = ReadRegister(source);
      ParsePointer = comma;
      EncodeAluSource<kNext>(list, form, reg, source);
    } else {
      ParsePointer = after;
      Put(list, form.Base + Z80_A);
    }
    return;
  }
  if ((first == Z80_HL || first == Z80_IX || first == Z80_IY) &&
      EncodeAlu16<kNext>(list, index, first, after))
    return;
  EncodeAluSource<kNext>(list, form, first, after);
}

// ---- INC and DEC -------------------------------------------------------------------

// step is 0 for INC, 1 for DEC.
void EncodeIncDecGroup(CGroupBytes& list, int step) {
  char*& p = ParsePointer;
  Z80Reg reg = ReadRegister(p);
  if (IsSimpleRegister(reg)) {
    Put(list, 0x04 + step + 8 * reg);
  } else if (IsIndexHalf(reg)) {
    Put(list, IndexHalfPrefix(reg), 0x24 + step + 8 * IndexHalfLow(reg));
  } else if (reg == Z80_BC || reg == Z80_DE || reg == Z80_HL || reg == Z80_SP) {
    Put(list, 0x03 + 8 * step + (reg - Z80_BC));
  } else if (reg == Z80_IX || reg == Z80_IY) {
    Put(list, reg, 0x23 + 8 * step);
  } else if (reg == Z80_NONE) {
    int displacement;
    switch (GetMemoryOperand(p, reg, displacement)) {
      case MEM_HL:
        Put(list, 0x34 + step);
        break;
      case MEM_XY:
        Put(list, reg, 0x34 + step, displacement);
        break;
      default:
        break;
    }
  }
}

// ---- Rotates, shifts and bits ---------------------------------------------------------

// After (XY+d) of a rotate, shift, RES or SET: an optional ",r" that also
// copies the result into r. Anything else after the comma is reported and
// left unconsumed; the form without the copy stays.
void TakeCopyRegister(int& opcode, int base, const char* message) {
  char* p = ParsePointer;
  if (!TakeComma(p)) return;
  const Z80Reg reg = GetRegister(p);
  if (IsSimpleRegister(reg)) {
    opcode = base + reg;
  } else {
    ReportError(message, p, LEVEL_PASS2_ALONE);
  }
  ParsePointer = p;
}

// The target of a CB-prefixed instruction: r, (HL) or (XY+d); after (XY+d) the
// undocumented copy into r when copyMessage is given.
void EncodeCbTarget(CGroupBytes& list, int opcode, Z80Reg reg, const char* copyMessage) {
  if (IsSimpleRegister(reg)) {
    Put(list, 0xCB, opcode + reg);
    return;
  }
  if (reg != Z80_NONE) return;
  int displacement;
  switch (GetMemoryOperand(ParsePointer, reg, displacement)) {
    case MEM_HL:
      Put(list, 0xCB, opcode + 6);
      break;
    case MEM_XY: {
      int last = opcode + 6;
      if (copyMessage) TakeCopyRegister(last, opcode, copyMessage);
      Put(list, reg, 0xCB, displacement, last);
      break;
    }
    default:
      break;
  }
}

enum { SHIFT_RLC, SHIFT_RRC, SHIFT_RL, SHIFT_RR, SHIFT_SLA, SHIFT_SRA, SHIFT_SLI, SHIFT_SRL };

const char* const kShiftMessages[] = {
    "[RLC] Illegal operand", "[RRC] Illegal operand", "[RL] Illegal operand",
    "[RR] Illegal operand",  "[SLA] Illegal operand", "[SRA] Illegal operand",
    "[SLL] Illegal operand", "[SRL] Illegal operand",
};

// The 16-bit pseudo-instructions on BC, DE, HL; an empty list is illegal. A left
// shift works on the low register and rotates the high one left through carry,
// a right shift the other way round.
const int kShiftPairs[8][3][5] = {
    {{-1}, {-1}, {-1}},
    {{-1}, {-1}, {-1}},
    {{0xCB, 0x11, 0xCB, 0x10, -1}, {0xCB, 0x13, 0xCB, 0x12, -1}, {0xCB, 0x15, 0xCB, 0x14, -1}},
    {{0xCB, 0x18, 0xCB, 0x19, -1}, {0xCB, 0x1A, 0xCB, 0x1B, -1}, {0xCB, 0x1C, 0xCB, 0x1D, -1}},
    {{0xCB, 0x21, 0xCB, 0x10, -1}, {0xCB, 0x23, 0xCB, 0x12, -1}, {0x29, -1}},
    {{0xCB, 0x28, 0xCB, 0x19, -1}, {0xCB, 0x2A, 0xCB, 0x1B, -1}, {0xCB, 0x2C, 0xCB, 0x1D, -1}},
    {{0xCB, 0x31, 0xCB, 0x10, -1}, {0xCB, 0x33, 0xCB, 0x12, -1}, {0xCB, 0x35, 0xCB, 0x14, -1}},
    {{0xCB, 0x38, 0xCB, 0x19, -1}, {0xCB, 0x3A, 0xCB, 0x1B, -1}, {0xCB, 0x3C, 0xCB, 0x1D, -1}},
};

void EncodeShiftGroup(CGroupBytes& list, int index) {
  char*& p = ParsePointer;
  const int base = 8 * index;
  Z80Reg reg = GetRegister(p);
  if (reg == Z80_BC || reg == Z80_DE || reg == Z80_HL) {
    // SLA HL is ADD HL,HL, a real instruction, so it stays without fakes.
    if (!FakeInstructions && !(index == SHIFT_SLA && reg == Z80_HL)) return;
    const int* bytes = kShiftPairs[index][(reg >> 4) - 1];
    int n = 0;
    for (; bytes[n] >= 0; ++n) list.Byte[n] = static_cast<uint8_t>(bytes[n]);
    list.Count = n;
  } else {
    EncodeCbTarget(list, base, reg, kShiftMessages[index]);
  }
}

enum { BITS_BIT, BITS_RES, BITS_SET };

const char* const kBitMessages[] = {nullptr, "[RES] Illegal operand", "[SET] Illegal operand"};

// Nearly every bit number is one digit right before its comma: read
// without the evaluator. Anything else goes to it.
int ReadBitNumber(char*& p) {
  SkipSpace(p);
  uint32_t bit;
  if (TakeDecimalBefore(p, bit, 0xFF, ',', ',')) return static_cast<int>(bit);
  return GetByteOperand(p);
}

void EncodeBitGroup(CGroupBytes& list, int index) {
  char*& p = ParsePointer;
  const int bit = ReadBitNumber(p);
  if (!TakeComma(p)) return;
  const int opcode = 0x40 * (index + 1) + 8 * bit;
  // For BIT a comma after (XY+d) starts the next group: it has no copy form.
  EncodeCbTarget(list, opcode, ReadRegister(p), kBitMessages[index]);
  if (bit > 7) list.Count = 0;
}

}  // namespace

// ---- Handlers ------------------------------------------------------------------------

void OpCcf() { EmitByte(0x3F); }
void OpCpl() { EmitByte(0x2F); }
void OpDaa() { EmitByte(0x27); }
void OpDi() { EmitByte(0xF3); }
void OpEi() { EmitByte(0xFB); }
void OpExa() { EmitByte(0x08); }
void OpExd() { EmitByte(0xEB); }
void OpExx() { EmitByte(0xD9); }
void OpHalt() { EmitByte(0x76); }
void OpNop() { EmitByte(0x00); }
void OpRla() { EmitByte(0x17); }
void OpRlca() { EmitByte(0x07); }
void OpRra() { EmitByte(0x1F); }
void OpRrca() { EmitByte(0x0F); }
void OpScf() { EmitByte(0x37); }

void OpCpd() { EmitPrefixed(0xED, 0xA9); }
void OpCpdr() { EmitPrefixed(0xED, 0xB9); }
void OpCpi() { EmitPrefixed(0xED, 0xA1); }
void OpCpir() { EmitPrefixed(0xED, 0xB1); }
void OpInd() { EmitPrefixed(0xED, 0xAA); }
void OpIndr() { EmitPrefixed(0xED, 0xBA); }
void OpIni() { EmitPrefixed(0xED, 0xA2); }
void OpInir() { EmitPrefixed(0xED, 0xB2); }
void OpInf() { EmitPrefixed(0xED, 0x70); }
void OpLddr() { EmitPrefixed(0xED, 0xB8); }
void OpLdir() { EmitPrefixed(0xED, 0xB0); }
void OpNeg() { EmitPrefixed(0xED, 0x44); }
void OpOtdr() { EmitPrefixed(0xED, 0xBB); }
void OpOtir() { EmitPrefixed(0xED, 0xB3); }
void OpOutd() { EmitPrefixed(0xED, 0xAB); }
void OpOuti() { EmitPrefixed(0xED, 0xA3); }
void OpReti() { EmitPrefixed(0xED, 0x4D); }
void OpRetn() { EmitPrefixed(0xED, 0x45); }
void OpRld() { EmitPrefixed(0xED, 0x6F); }
void OpRrd() { EmitPrefixed(0xED, 0x67); }

void OpAdd() { EncodeGroups<EncodeAluGroup<false>>(ALU_ADD); }
void OpAddNext() { EncodeGroups<EncodeAluGroup<true>>(ALU_ADD); }
void OpAdc() { EncodeGroups<EncodeAluGroup<false>>(ALU_ADC); }
void OpSub() { EncodeGroups<EncodeAluGroup<false>>(ALU_SUB); }
void OpSbc() { EncodeGroups<EncodeAluGroup<false>>(ALU_SBC); }
void OpAnd() { EncodeGroups<EncodeAluGroup<false>>(ALU_AND); }
void OpXor() { EncodeGroups<EncodeAluGroup<false>>(ALU_XOR); }
void OpOr() { EncodeGroups<EncodeAluGroup<false>>(ALU_OR); }
void OpCp() { EncodeGroups<EncodeAluGroup<false>>(ALU_CP); }

void OpInc() { EncodeGroups<EncodeIncDecGroup>(0); }
void OpDec() { EncodeGroups<EncodeIncDecGroup>(1); }

void OpRlc() { EncodeGroups<EncodeShiftGroup>(SHIFT_RLC); }
void OpRrc() { EncodeGroups<EncodeShiftGroup>(SHIFT_RRC); }
void OpRl() { EncodeGroups<EncodeShiftGroup>(SHIFT_RL); }
void OpRr() { EncodeGroups<EncodeShiftGroup>(SHIFT_RR); }
void OpSla() { EncodeGroups<EncodeShiftGroup>(SHIFT_SLA); }
void OpSra() { EncodeGroups<EncodeShiftGroup>(SHIFT_SRA); }
void OpSli() { EncodeGroups<EncodeShiftGroup>(SHIFT_SLI); }
void OpSrl() { EncodeGroups<EncodeShiftGroup>(SHIFT_SRL); }

void OpBit() { EncodeGroups<EncodeBitGroup>(BITS_BIT); }
void OpRes() { EncodeGroups<EncodeBitGroup>(BITS_RES); }
void OpSet() { EncodeGroups<EncodeBitGroup>(BITS_SET); }
