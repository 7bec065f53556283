// The extended instructions of the ZX Spectrum Next's CPU (Z80N). Their
// mnemonics are entered only with --zxnext; the Z80N forms of ADD, PUSH and
// JP live in those instructions' own handlers, on operands that are illegal
// on a plain Z80.
#include "driver/driver.h"
#include "expr/expr.h"
#include "output/output.h"
#include "source/source.h"
#include "tables/tables.h"
#include "z80/handlers.h"
#include "z80/z80.h"

namespace {

void EmitExtended(int opcode) {
  CGroupBytes group;
  Put(group, 0xED, opcode);
  EmitInstruction(group.Byte, group.Count);
}

// TEST n: an immediate as the ALU instructions take it.
void EncodeTestGroup(CGroupBytes& list, int) {
  int value;
  if (ReadImmediateOperand(value, false)) Put(list, 0xED, 0x27, value);
}

// The barrel shifts take DE and B, the only registers the CPU shifts with.
void EncodeShiftDeGroup(CGroupBytes& list, int opcode) {
  char*& p = ParsePointer;
  if (GetRegister(p) == Z80_DE && TakeComma(p) && GetRegister(p) == Z80_B) Put(list, 0xED, opcode);
}

// NEXTREG register,value and NEXTREG register,A: the register number first
// in the encoding, as in the source.
void EncodeNextregGroup(CGroupBytes& list, int) {
  char*& p = ParsePointer;
  int number;
  if (!ReadImmediateOperand(number, false) || !TakeComma(p)) return;
  char* after = p;
  const Z80Reg reg = ReadRegister(after);
  if (reg == Z80_A) {
    p = after;
    Put(list, 0xED, 0x92, number);
    return;
  }
  int value;
  if (ReadImmediateOperand(value, false)) Put(list, 0xED, 0x91, number, value);
}

}  // namespace

bool ReadImmediateOperand(int& value, bool word) {
  char*& p = ParsePointer;
  char* q = p;
  if (ReadRegister(q) != Z80_NONE) return false;
  Z80Reg reg;
  int displacement;
  switch (GetMemoryOperand(p, reg, displacement)) {
    case MEM_NONE:
    case MEM_EXPR:
      value = word ? GetWordOperand(p) : GetByteOperand(p);
      return true;
    default:
      return false;
  }
}

void OpSwapnib() { EmitExtended(0x23); }
void OpOutinb() { EmitExtended(0x90); }
void OpPixeldn() { EmitExtended(0x93); }
void OpPixelad() { EmitExtended(0x94); }
void OpSetae() { EmitExtended(0x95); }
void OpLdix() { EmitExtended(0xA4); }
void OpLdws() { EmitExtended(0xA5); }
void OpLddx() { EmitExtended(0xAC); }
void OpLdirx() { EmitExtended(0xB4); }
void OpLdpirx() { EmitExtended(0xB7); }
void OpLddrx() { EmitExtended(0xBC); }

// MIRROR works on A alone; "mirror a" names it.
void OpMirror() {
  char* p = ParsePointer;
  const Z80Reg reg = ReadRegister(p);
  if (reg == Z80_A) ParsePointer = p;
  CGroupBytes group;
  if (reg == Z80_A || reg == Z80_NONE) Put(group, 0xED, 0x24);
  EmitInstruction(group.Byte, group.Count);
}

// MUL multiplies D by E into DE; "mul" alone means the same.
void OpMul() {
  char*& p = ParsePointer;
  char* q = p;
  CGroupBytes group;
  const Z80Reg reg = ReadRegister(q);
  if (reg == Z80_NONE) {
    SkipSpace(q);
    if (*q == 0) Put(group, 0xED, 0x30);
  } else if (reg == Z80_D) {
    p = q;
    if (TakeComma(p) && GetRegister(p) == Z80_E) Put(group, 0xED, 0x30);
  }
  EmitInstruction(group.Byte, group.Count);
}

void OpTest() { EncodeGroups<EncodeTestGroup>(0); }
void OpBsla() { EncodeGroups<EncodeShiftDeGroup>(0x28); }
void OpBsra() { EncodeGroups<EncodeShiftDeGroup>(0x29); }
void OpBsrl() { EncodeGroups<EncodeShiftDeGroup>(0x2A); }
void OpBsrf() { EncodeGroups<EncodeShiftDeGroup>(0x2B); }
void OpBrlc() { EncodeGroups<EncodeShiftDeGroup>(0x2C); }
void OpNextreg() { EncodeGroups<EncodeNextregGroup>(0); }
