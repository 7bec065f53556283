// Jumps, calls and returns, RST, input and output, exchanges, IM, the stack
// register lists and the R800 multiplications.
#include <cstdint>
#include <cstdio>

#include "driver/driver.h"
#include "expr/expr.h"
#include "output/output.h"
#include "source/source.h"
#include "z80/handlers.h"
#include "z80/z80.h"

namespace {

// Opcodes per condition, indexed by Z80Cond (C, M, NC, NZ, P, PE, PO, Z).
const int kJpOpcodes[] = {0xDA, 0xFA, 0xD2, 0xC2, 0xF2, 0xEA, 0xE2, 0xCA};
const int kCallOpcodes[] = {0xDC, 0xFC, 0xD4, 0xC4, 0xF4, 0xEC, 0xE4, 0xCC};
const int kRetOpcodes[] = {0xD8, 0xF8, 0xD0, 0xC0, 0xF0, 0xE8, 0xE0, 0xC8};

// Reads a jump or call target (0 when unreadable) and warns when it does not
// fit 16 bits; negative values pass silently, so "call -1" is CALL 0xFFFF.
uint32_t ReadTarget(const char* bytesLostMessage) {
  uint32_t target;
  if (!GetAddressOperand(ParsePointer, target)) target = 0;
  if (static_cast<int32_t>(target) > 65535) ReportError(bytesLostMessage, nullptr, LEVEL_PASS2);
  return target;
}

// An opcode of -1 keeps the group illegal.
void PutAbsolute(CGroupBytes& list, int opcode, uint32_t target) {
  if (opcode >= 0) Put(list, opcode, target & 0xFF, (target >> 8) & 0xFF);
}

// kNext: the JP of --zxnext, which has JP (C) besides.
template <bool kNext>
void EncodeJpGroup(CGroupBytes& list, int) {
  char*& p = ParsePointer;
  int opcode = -1;
  const Z80Cond condition = ReadCondition(p);
  if (condition != Z80_CC_NONE) {
    if (TakeComma(p)) opcode = kJpOpcodes[condition];
  } else {
    bool bracketed = false;
    bool readRegister = true;
    Z80Reg reg = Z80_NONE;
    if (TakeOpenBracket(p, '[')) {
      reg = GetRegister(p);
      bracketed = true;
      readRegister = reg != Z80_NONE;  // "[nn]" is no jump form
    } else if (TakeOpenBracket(p, '(')) {
      reg = GetRegister(p);
      if (reg == Z80_NONE) {
        --p;  // the '(' starts the target expression
      } else {
        bracketed = true;
      }
    } else {
      reg = GetRegister(p);
    }
    if (readRegister) {
      if (kNext && reg == Z80_C && bracketed && TakeCloseBracket(p)) {
        Put(list, 0xED, 0x98);  // JP (C), the Z80N jump within a 16 KiB block
        return;
      }
      if (reg == Z80_HL || reg == Z80_IX || reg == Z80_IY) {
        if (!bracketed || TakeCloseBracket(p)) {
          if (reg == Z80_HL) {
            Put(list, 0xE9);
          } else {
            Put(list, reg, 0xE9);
          }
          return;
        }
      } else {
        opcode = 0xC3;
      }
    }
  }
  PutAbsolute(list, opcode, ReadTarget("[JP] Bytes lost"));
}

void EncodeCallGroup(CGroupBytes& list, int) {
  char*& p = ParsePointer;
  int opcode = 0xCD;
  const Z80Cond condition = ReadCondition(p);
  if (condition != Z80_CC_NONE) opcode = TakeComma(p) ? kCallOpcodes[condition] : -1;
  PutAbsolute(list, opcode, ReadTarget("[CALL] Bytes lost"));
}

// JR and DJNZ; the param is 1 for DJNZ. Each group is relative to its own
// address, read before any of its bytes is emitted.
void EncodeRelativeGroup(CGroupBytes& list, int djnz) {
  char*& p = ParsePointer;
  const uint32_t next = CurrentAddress + 2;
  int opcode = 0x10;
  if (!djnz) {
    const Z80Cond condition = ReadCondition(p);
    switch (condition) {
      case Z80_CC_NONE: opcode = 0x18; break;
      case Z80_CC_NZ: opcode = TakeComma(p) ? 0x20 : -1; break;
      case Z80_CC_Z: opcode = TakeComma(p) ? 0x28 : -1; break;
      case Z80_CC_NC: opcode = TakeComma(p) ? 0x30 : -1; break;
      case Z80_CC_C: opcode = TakeComma(p) ? 0x38 : -1; break;
      default:
        // The comma stays: the illegal group reads no real target.
        ReportError("[JR] Illegal condition", nullptr, LEVEL_PASS2);
        opcode = -1;
        break;
    }
  }
  uint32_t target;
  if (!GetAddressOperand(p, target)) target = next;
  int32_t offset = static_cast<int32_t>(target - next);
  if (offset < -128 || offset > 127) {
    // A forward target is still unknown in pass 1, where a report of either
    // level is dropped: the message is only built when it can be shown.
    const int level = djnz ? LEVEL_PASS2 : LEVEL_PASS3;
    if (PassNumber >= level) {
      char message[64];
      std::snprintf(message, sizeof(message), djnz ? "[DJNZ] Target out of range (%i)"
                                                   : "[JR] Target out of range (%i)",
                    static_cast<int>(offset));
      ReportError(message, nullptr, level);
    }
    offset = 0;
  }
  if (opcode >= 0) Put(list, opcode, offset & 0xFF);
}

// ---- Input and output --------------------------------------------------------------
// Parentheses and square brackets are both port brackets.

bool TakePortBracket(char*& p) { return TakeOpenBracket(p, '[') || TakeOpenBracket(p, '('); }

void EncodeInGroup(CGroupBytes& list, int) {
  char*& p = ParsePointer;
  if (TakePortBracket(p)) {  // in (c)
    if (GetRegister(p) == Z80_C && TakeCloseBracket(p)) {
      Put(list, 0xED, 0x70);
    }
    return;
  }
  const Z80Reg reg = GetRegister(p);
  if (!(IsSimpleRegister(reg) || reg == Z80_F) || !TakeComma(p) || !TakePortBracket(p)) return;
  char* port = p;
  if (GetRegister(p) == Z80_C) {
    if (TakeCloseBracket(p)) {
      Put(list, 0xED, reg == Z80_F ? 0x70 : 0x40 + 8 * reg);
    }
    return;
  }
  if (reg != Z80_A) return;
  p = port;  // any other content is the port number
  const int n = GetByteOperand(p);
  if (TakeCloseBracket(p)) {
    Put(list, 0xDB, n);
  }
}

void EncodeOutGroup(CGroupBytes& list, int) {
  char*& p = ParsePointer;
  if (!TakePortBracket(p)) return;
  char* port = p;
  if (GetRegister(p) == Z80_C) {
    if (!TakeCloseBracket(p) || !TakeComma(p)) return;
    const Z80Reg source = GetRegister(p);
    if (IsSimpleRegister(source)) {
      Put(list, 0xED, 0x41 + 8 * source);
      return;
    }
    uint32_t value;
    if (source == Z80_NONE && EvaluateExpression(p, value) && value == 0) {
      Put(list, 0xED, 0x71);
    }
    return;
  }
  p = port;
  const int n = GetByteOperand(p);
  if (TakeCloseBracket(p) && TakeComma(p) && GetRegister(p) == Z80_A) {
    Put(list, 0xD3, n);
  }
}

// ---- Stack -------------------------------------------------------------------------

// The Z80N PUSH nn, in a PUSH list: the only immediate of the instruction
// set stored high byte first. False, with nothing read, when no operand is
// there or it is no immediate. Out of line: only lists that are illegal on
// a Z80 come here.
[[gnu::noinline, gnu::cold]] bool TakeNextPush(uint8_t* bytes) {
  char* const before = ParsePointer;
  SkipSpace(ParsePointer);
  int value;
  if (*ParsePointer == 0 || *ParsePointer == ',' || !ReadImmediateOperand(value, true)) {
    ParsePointer = before;
    return false;
  }
  bytes[0] = 0xED;
  bytes[1] = 0x8A;
  bytes[2] = static_cast<uint8_t>(value >> 8);
  bytes[3] = static_cast<uint8_t>(value);
  return true;
}

// Reads a PUSH/POP register list into list. starts receives the
// position of each register's bytes and, after the last, the total count.
// Returns the count of registers.
// kNext: the PUSH of --zxnext, which takes immediates as well.
template <bool kNext>
int ReadStackList(uint8_t* list, int* starts, int opcodeOffset) {
  char*& p = ParsePointer;
  int count = 0;
  int registers = 0;
  for (;;) {
    char* before = p;
    const Z80Reg reg = GetRegister(p);
    int opcode;
    switch (reg) {
      case Z80_BC: opcode = 0xC5; break;
      case Z80_DE: opcode = 0xD5; break;
      case Z80_HL: case Z80_IX: case Z80_IY: opcode = 0xE5; break;
      case Z80_AF: opcode = 0xF5; break;
      default: opcode = -1; break;
    }
    // Another register name stays for the caller to report.
    if (opcode < 0 || count + 2 >= kInstructionListSize) {
      // Where a Z80 list ends, PUSH goes on with the Z80N's immediates.
      if (kNext && opcode < 0 && reg == Z80_NONE && count + 4 < kInstructionListSize &&
          TakeNextPush(list + count)) {
        starts[registers++] = count;
        count += 4;
        if (TakeComma(p) && count <= 27) continue;
        break;
      }
      p = before;
      break;
    }
    starts[registers++] = count;
    if (reg == Z80_IX || reg == Z80_IY) list[count++] = static_cast<uint8_t>(reg);
    list[count++] = static_cast<uint8_t>(opcode - opcodeOffset);
    // The list stops at 29 bytes; a comma already taken stays consumed.
    if (!TakeComma(p) || count > 27) break;
  }
  starts[registers] = count;
  return registers;
}

template <bool kNext = false>
void EncodeStack(int opcodeOffset, bool reverse) {
  uint8_t list[kInstructionListSize];
  int starts[kInstructionListSize + 1];
  const int registers = ReadStackList<kNext>(list, starts, opcodeOffset);
  const int count = starts[registers];
  if (count == 0) {
    EmitInstruction(nullptr, 0);  // no register: reported as illegal
    return;
  }
  if (!reverse) {
    EmitByteArray(list, count);
    return;
  }
  // Last register first, each keeping its own byte order.
  uint8_t reversed[kInstructionListSize];
  int n = 0;
  for (int i = registers - 1; i >= 0; --i) {
    for (int j = starts[i]; j < starts[i + 1]; ++j) reversed[n++] = list[j];
  }
  EmitByteArray(reversed, n);
}

// One or two bytes: a second of -1 is left out, a first of -1 makes the
// instruction illegal.
void EmitList(int first, int second) {
  CGroupBytes group;
  if (first >= 0 && second >= 0) {
    Put(group, first, second);
  } else if (first >= 0) {
    Put(group, first);
  }
  EmitInstruction(group.Byte, group.Count);
}

}  // namespace

void OpJp() { EncodeGroups<EncodeJpGroup<false>>(0); }
void OpJpNext() { EncodeGroups<EncodeJpGroup<true>>(0); }
void OpCall() { EncodeGroups<EncodeCallGroup>(0); }
void OpJr() { EncodeGroups<EncodeRelativeGroup>(0); }
void OpDjnz() { EncodeGroups<EncodeRelativeGroup>(1); }

void OpRet() {
  for (;;) {
    const Z80Cond condition = ReadCondition(ParsePointer);
    EmitByte(condition == Z80_CC_NONE ? 0xC9 : kRetOpcodes[condition]);
    if (*ParsePointer == 0 || !TakeComma(ParsePointer)) return;
  }
}

void OpRst() {
  for (;;) {
    const int n = GetByteOperand(ParsePointer);
    if ((n & 0xC7) != 0) {
      ReportError("[RST] Illegal operand", LineBuffer, LEVEL_PASS2);
      *ParsePointer = 0;  // no further group is read
      return;
    }
    EmitByte(0xC7 + n);
    if (*ParsePointer == 0 || !TakeComma(ParsePointer)) return;
  }
}

void OpIn() { EncodeGroups<EncodeInGroup>(0); }
void OpOut() { EncodeGroups<EncodeOutGroup>(0); }

void OpEx() {
  char*& p = ParsePointer;
  int first = -1;
  int second = -1;
  if (TakePortBracket(p)) {
    if (GetRegister(p) == Z80_SP && TakeCloseBracket(p)) {
      if (!TakeComma(p)) {
        ReportError("[EX] Comma expected", nullptr, LEVEL_PASS2);
      } else {
        switch (GetRegister(p)) {
          case Z80_HL: first = 0xE3; break;
          case Z80_IX: first = 0xDD; second = 0xE3; break;
          case Z80_IY: first = 0xFD; second = 0xE3; break;
          default: break;
        }
      }
    }
    EmitList(first, second);
    return;
  }
  const Z80Reg reg = GetRegister(p);
  switch (reg) {
    case Z80_DE:
    case Z80_HL:
      if (!TakeComma(p)) {
        ReportError("[EX] Comma expected", nullptr, LEVEL_PASS2);
      } else if (GetRegister(p) == (reg == Z80_DE ? Z80_HL : Z80_DE)) {
        first = 0xEB;
      }
      break;
    case Z80_AF:
      // The apostrophe belongs to the second AF only.
      if (!TakeComma(p)) {
        first = 0x08;
      } else if (GetRegister(p) == Z80_AF) {
        if (*p == '\'') ++p;
        first = 0x08;
      }
      break;
    default:
      break;
  }
  EmitList(first, second);
}

void OpIm() {
  const int n = GetByteOperand(ParsePointer);
  static const int kModes[] = {0x46, 0x56, 0x5E};
  EmitList(n <= 2 ? 0xED : -1, n <= 2 ? kModes[n] : -1);
}

void OpPush() { EncodeStack(0, false); }
void OpPushNext() { EncodeStack<true>(0, false); }
void OpPop() { EncodeStack(4, false); }
void OpPopReverse() { EncodeStack(4, true); }

void OpMulub() {
  char*& p = ParsePointer;
  Z80Reg reg = GetRegister(p);
  if (reg == Z80_A && TakeComma(p)) reg = GetRegister(p);
  const bool legal = reg >= Z80_B && reg <= Z80_E;
  EmitList(legal ? 0xED : -1, legal ? 0xC1 + 8 * reg : -1);
}

void OpMuluw() {
  char*& p = ParsePointer;
  Z80Reg reg = GetRegister(p);
  if (reg == Z80_HL) reg = TakeComma(p) ? GetRegister(p) : Z80_NONE;
  const int opcode = reg == Z80_BC ? 0xC3 : reg == Z80_SP ? 0xF3 : -1;
  EmitList(opcode < 0 ? -1 : 0xED, opcode);
}
