// Instruction handlers shared between the files of the encoder. Each reads
// its operands at ParsePointer and emits through the emitter.
#pragma once

#include "expr/expr.h"
#include "output/output.h"
#include "z80/short_names.h"
#include "z80/z80.h"

// Byte-list size: the register lists of PUSH and POP.
constexpr int kInstructionListSize = 32;
// The longest form one operand group encodes to is ten bytes (LDI with an
// index register pair); the block the emitter copies has room to spare.
constexpr int kGroupListSize = kInstructionBlockSize;

// The bytes of one operand group. A count of 0 means that no form fits:
// the group is illegal. The bytes past the count are never emitted, but the
// emitter copies the whole block in one step, so it stays initialised.
struct CGroupBytes {
  int Count = 0;
  uint8_t Byte[kGroupListSize] = {};
};

// Fills the group's bytes from the start; only the low 8 bits of each value
// count (d+1 may be 0x100).
template <typename... Bytes>
void Put(CGroupBytes& group, Bytes... bytes) {
  static_assert(sizeof...(bytes) <= kGroupListSize, "a group fits its block");
  int n = 0;
  ((group.Byte[n++] = static_cast<uint8_t>(bytes)), ...);
  group.Count = n;
}

// arithmetic.cpp: no-operand instructions, ALU, INC/DEC, rotates and shifts, bits.
void OpAdc(); void OpAdd(); void OpAnd(); void OpBit(); void OpCp(); void OpDec();
void OpInc(); void OpOr(); void OpRes(); void OpRl(); void OpRlc(); void OpRr();
void OpRrc(); void OpSbc(); void OpSet(); void OpSla(); void OpSli(); void OpSra();
void OpSrl(); void OpSub(); void OpXor();
void OpCcf(); void OpCpd(); void OpCpdr(); void OpCpi(); void OpCpir(); void OpCpl();
void OpDaa(); void OpDi(); void OpEi(); void OpExa(); void OpExd(); void OpExx();
void OpHalt(); void OpInd(); void OpIndr(); void OpIni(); void OpInir(); void OpInf();
void OpLddr(); void OpLdir(); void OpNeg(); void OpNop(); void OpOtdr(); void OpOtir();
void OpOutd(); void OpOuti(); void OpReti(); void OpRetn(); void OpRla(); void OpRlca();
void OpRld(); void OpRra(); void OpRrca(); void OpRrd(); void OpScf();

// load.cpp: LD, LDI, LDD.
void OpLd(); void OpLdi(); void OpLdd();

// control.cpp: jumps, calls, I/O, exchanges, stack, R800.
void OpCall(); void OpDjnz(); void OpEx(); void OpIm(); void OpIn(); void OpJp();
void OpJr(); void OpOut(); void OpPop(); void OpPopReverse(); void OpPush(); void OpRet();
void OpRst(); void OpMulub(); void OpMuluw();

// next.cpp: the Z80N instructions of the ZX Spectrum Next (--zxnext).
void OpBrlc(); void OpBsla(); void OpBsra(); void OpBsrf(); void OpBsrl(); void OpLddrx();
void OpLddx(); void OpLdirx(); void OpLdix(); void OpLdpirx(); void OpLdws(); void OpMirror();
void OpMul(); void OpNextreg(); void OpOutinb(); void OpPixelad(); void OpPixeldn(); void OpSetae();
void OpSwapnib(); void OpTest();
// ADD, JP and PUSH with their Z80N forms, entered in place of the plain
// ones with --zxnext (arithmetic.cpp, control.cpp).
void OpAddNext(); void OpJpNext(); void OpPushNext();
// An immediate operand at ParsePointer where the Z80N forms take one (TEST,
// NEXTREG, ADD rr, PUSH): anything but a register name or a register in
// brackets, range checked as a byte or a word. False for those, with the
// cursor left anywhere in them.
bool ReadImmediateOperand(int& value, bool word);

// ---- Shared operand machinery (operands.cpp) ---------------------------------

inline bool IsSimpleRegister(Z80Reg r) { return r >= Z80_B && r <= Z80_A; }  // B..L, A
inline bool IsIndexHalf(Z80Reg r) { return r >= Z80_IXH && r <= Z80_IYL; }
// Prefix byte of an index half: DD for IXH/IXL, FD for IYH/IYL.
inline int IndexHalfPrefix(Z80Reg r) { return r <= Z80_IXL ? 0xDD : 0xFD; }
// 0 for the high half, 1 for the low one.
inline int IndexHalfLow(Z80Reg r) { return (r == Z80_IXL || r == Z80_IYL) ? 1 : 0; }

// What the memory-operand sequence found at the cursor.
enum MemoryOperand {
  MEM_NONE,     // no bracket (leading blanks are skipped)
  MEM_EXPR,     // '(' without a register name: the cursor is back on the '(',
                // which starts an expression
  MEM_ADDRESS,  // '[' without a register name: the cursor is after the '['
  MEM_HL,       // (HL), closing bracket consumed
  MEM_XY,       // (IX+d) / (IY+d), closing bracket consumed; reg is Z80_IX or
                // Z80_IY, displacement 0..255
  MEM_REG,      // another register after the bracket: reg set, the cursor after
                // its name, the closing bracket not consumed (see ClosingBracket)
  MEM_BAD,      // (HL or (XY+d without its partner closing bracket
};
// GetMemoryOperand past the blanks, with the cursor on '[' or '('. Its
// answer comes back by value, in registers: the caller's reg and
// displacement are often locals that need not be kept in memory then.
struct CBracketedOperand {
  MemoryOperand Kind;
  Z80Reg Reg;
  int Displacement;
};
CBracketedOperand ReadBracketedOperand(char*& p);
// Reads "(hl)", "(ix+d)", "[iy]", "(bc" ... at the cursor. On MEM_NONE and
// MEM_EXPR reg is Z80_NONE. Inline: most operands have no bracket and
// leave at the first character.
inline MemoryOperand GetMemoryOperand(char*& p, Z80Reg& reg, int& displacement) {
  reg = Z80_NONE;
  displacement = 0;
  SkipSpace(p);
  if (*p != '[' && *p != '(') return MEM_NONE;
  const CBracketedOperand operand = ReadBracketedOperand(p);
  reg = operand.Reg;
  displacement = operand.Displacement;
  return operand.Kind;
}

// The operand fast paths: a short decimal number at p (no sign, no blanks
// before), at most most, that ends right before end or otherEnd, read without
// the call of the evaluator, which would give the same value and stop at the
// same place. False, with p where it was, for anything else.
inline bool TakeDecimalBefore(char*& p, uint32_t& value, uint32_t most, char end, char otherEnd) {
  char* q = p;
  uint32_t decimal;
  if (!IsDigit(*q) || !ScanShortDecimal(q, decimal) || decimal > most || (*q != end && *q != otherEnd))
    return false;
  value = decimal;
  p = q;
  return true;
}

// The operand-group loop: for every comma-separated group, lets Encode fill
// a byte block (reading at ParsePointer) and emits it. The encoder is a
// template argument, so that each instruction calls its own directly: one
// indirect call site shared by every instruction would be mispredicted on
// most statements.
template <void (*Encode)(CGroupBytes& group, int param)>
void EncodeGroups(int param) {
  CGroupBytes group;
  for (;;) {
    group.Count = 0;
    Encode(group, param);
    EmitInstruction(group.Byte, group.Count);
    if (*ParsePointer == 0 || !TakeComma(ParsePointer)) return;
  }
}
