// The Z80 instruction encoder: operand recognition, the mnemonic table
// and every instruction handler.
#pragma once

#include <cstdint>

// Register codes: 8-bit registers carry their Z80 register field, pairs their
// pair number in the high nibble, IX and IY their prefix byte.
enum Z80Reg {
  Z80_B = 0, Z80_C = 1, Z80_D = 2, Z80_E = 3, Z80_H = 4, Z80_L = 5, Z80_A = 7,
  Z80_I = 8, Z80_R = 9, Z80_F = 10,
  Z80_BC = 0x10, Z80_DE = 0x20, Z80_HL = 0x30,
  Z80_IXH = 0x31, Z80_IXL = 0x32, Z80_IYH = 0x33, Z80_IYL = 0x34,
  Z80_SP = 0x40, Z80_AF = 0x50,
  Z80_IX = 0xDD, Z80_IY = 0xFD,
  Z80_NONE = -1,
};

enum Z80Cond {
  Z80_CC_C = 0, Z80_CC_M = 1, Z80_CC_NC = 2, Z80_CC_NZ = 3, Z80_CC_P = 4,
  Z80_CC_PE = 5, Z80_CC_PO = 6, Z80_CC_Z = 7, Z80_CC_NONE = 8,
};

extern char ClosingBracket;

Z80Reg GetRegister(char*& p);
Z80Cond GetCondition(char*& p);
bool TakeOpenBracket(char*& p, char bracket);
bool TakeCloseBracket(char*& p);
// Position after the first parenthesised group (blanks skipped), or null.
char* FindGroupEnd(char* text);
int GetByteOperand(char*& p);
int GetWordOperand(char*& p);
int GetDisplacement(char*& p);
bool GetAddressOperand(char*& p, uint32_t& value);

// Fills MnemonicTable; reads the ReversePop and ZxNext settings.
void RegisterMnemonics();
