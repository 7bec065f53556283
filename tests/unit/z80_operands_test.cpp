// Operand recognition: register and condition names, bracket groups and
// memory operands, checked on the cursor they leave behind.
#include <gtest/gtest.h>

#include <cstring>

#include "driver/driver.h"
#include "z80/handlers.h"
#include "z80/z80.h"

namespace {

// One row of a recognition table, used for both the register and the condition test.
struct CNameCase {
  const char* Text;
  int Code;
  // Skipped leading blanks count too: " A," advances 2, one blank and one letter.
  int Consumed;  // characters the cursor advances; 0 on failure
};

// Copies the text into a writable statement buffer.
class CStatement {
 public:
  // At most 127 characters are copied into the zeroed buffer, so the text stays terminated
  // whatever its length.
  explicit CStatement(const char* text) { std::strncpy(buffer_, text, sizeof(buffer_) - 1); }
  char* Start() { return buffer_; }

 private:
  char buffer_[128] = {};
};

TEST(Z80Operands, RegisterNamesFollowCaseAndNameCharacterRules) {
  // In "af'" the name ends before the apostrophe, so 2 characters are consumed and the apostrophe
  // stays for the caller.
  const CNameCase cases[] = {
      {"a", Z80_A, 1},        {" A,", Z80_A, 2},      {"a)", Z80_A, 1},
      {"a+1", Z80_A, 1},      {"a$", Z80_A, 1},       {"b\x80", Z80_B, 1},
      {"f", Z80_F, 1},        {"I", Z80_I, 1},        {"r", Z80_R, 1},
      {"sp", Z80_SP, 2},      {"SP", Z80_SP, 2},      {"af'", Z80_AF, 2},
      {"ix+5", Z80_IX, 2},    {"IY)", Z80_IY, 2},     {"ixh", Z80_IXH, 3},
      {"IXL", Z80_IXL, 3},    {"XL", Z80_IXL, 2},     {"xl", Z80_IXL, 2},
      {"lx", Z80_IXL, 2},     {"hx", Z80_IXH, 2},     {"YH", Z80_IYH, 2},
      {"hy", Z80_IYH, 2},     {"ly", Z80_IYL, 2},     {"iyl", Z80_IYL, 3},
      {"\thl", Z80_HL, 3},    {"de", Z80_DE, 2},      {"BC", Z80_BC, 2},
      // Mixed case, trailing name characters and longer words are no registers.
      {"Ixh", Z80_NONE, 0},   {"iX", Z80_NONE, 0},    {"Hl", Z80_NONE, 0},
      {"hL", Z80_NONE, 0},    {"Sp", Z80_NONE, 0},    {"a1", Z80_NONE, 0},
      {"hl.x", Z80_NONE, 0},  {"bc_", Z80_NONE, 0},   {"ixhl", Z80_NONE, 0},
      {"x", Z80_NONE, 0},     {"g", Z80_NONE, 0},     {"  5", Z80_NONE, 0},
      {"   ", Z80_NONE, 0},   {"", Z80_NONE, 0},      {"(hl)", Z80_NONE, 0},
  };
  for (const CNameCase& c : cases) {
    CStatement s(c.Text);
    char* p = s.Start();
    EXPECT_EQ(GetRegister(p), c.Code) << '"' << c.Text << '"';
    // A failed match must put the cursor back before any blanks: "  5" expects 0, not 2.
    EXPECT_EQ(p - s.Start(), c.Consumed) << '"' << c.Text << '"';
  }
}

TEST(Z80Operands, ConditionNamesIncludeTheAliases) {
  // Two spellings can share one code: "s" gives the code of "m", and "ns" that of "p".
  const CNameCase cases[] = {
      {"c", Z80_CC_C, 1},     {"M", Z80_CC_M, 1},     {"s", Z80_CC_M, 1},
      {"S,x", Z80_CC_M, 1},   {"nc", Z80_CC_NC, 2},   {" NZ,", Z80_CC_NZ, 3},
      {"p", Z80_CC_P, 1},     {"ns", Z80_CC_P, 2},    {"NS", Z80_CC_P, 2},
      {"pe", Z80_CC_PE, 2},   {"PO", Z80_CC_PO, 2},   {"z", Z80_CC_Z, 1},
      {"Nz", Z80_CC_NONE, 0}, {"nz1", Z80_CC_NONE, 0}, {"zx", Z80_CC_NONE, 0},
      {"a", Z80_CC_NONE, 0},  {"nzc", Z80_CC_NONE, 0}, {"  ", Z80_CC_NONE, 0},
  };
  for (const CNameCase& c : cases) {
    CStatement s(c.Text);
    char* p = s.Start();
    EXPECT_EQ(GetCondition(p), c.Code) << '"' << c.Text << '"';
    EXPECT_EQ(p - s.Start(), c.Consumed) << '"' << c.Text << '"';
  }
}

TEST(Z80Operands, GroupEndIsAfterTheFirstOuterParenthesis) {
  struct {
    const char* Text;
    // Blanks after the closing parenthesis are included: in "  (1+(2))  +3" the outer group closes
    // at offset 8, two blanks follow, and the result is 11, the offset of the plus sign.
    int End;  // offset of the result, -1 for none
  } cases[] = {
      {"(5)", 3},          {"  (1+(2))  +3", 11}, {"(5)+1", 3},  {"(a) ", 4},
      {"(1", -1},          {"((a)", -1},          {"5)", -1},   {"", -1},
      {"(1)(2)", 3},
  };
  for (const auto& c : cases) {
    CStatement s(c.Text);
    char* end = FindGroupEnd(s.Start());
    // A null result is mapped to -1, which no real offset can equal.
    EXPECT_EQ(end ? end - s.Start() : -1, c.End) << '"' << c.Text << '"';
  }
}

TEST(Z80Operands, BracketsMustPair) {
  CStatement s(" [hl)");
  char* p = s.Start();
  ASSERT_TRUE(TakeOpenBracket(p, '['));
  // The opening bracket decides which closing one is accepted, and this shared variable carries
  // that choice to TakeCloseBracket. The parenthesis below is therefore refused and left under the
  // cursor.
  EXPECT_EQ(ClosingBracket, ']');
  EXPECT_EQ(GetRegister(p), Z80_HL);
  EXPECT_FALSE(TakeCloseBracket(p));
  EXPECT_EQ(*p, ')');

  CStatement t("  x");
  p = t.Start();
  EXPECT_FALSE(TakeOpenBracket(p, '('));
  EXPECT_EQ(*p, 'x');  // the blanks stay skipped
}

TEST(Z80Operands, MemoryOperandForms) {
  PassNumber = 1;  // range messages stay silent
  struct {
    const char* Text;
    MemoryOperand Kind;
    int Reg;
    // Expected as an unsigned low byte: -1 reads back as 0xFF, and 128 as 0x80.
    int Displacement;
    // The stopping point depends on the kind. MEM_EXPR leaves the opening parenthesis to be read
    // as part of the expression, MEM_ADDRESS stops just after the opening bracket, and MEM_REG
    // stops at the closing one, which the caller still has to take.
    const char* Rest;  // text at the cursor afterwards
  } cases[] = {
      {"(hl)", MEM_HL, Z80_HL, 0, ""},
      {" [hl] ,b", MEM_HL, Z80_HL, 0, " ,b"},
      {"[hl)", MEM_BAD, Z80_HL, 0, ")"},
      {"(hl", MEM_BAD, Z80_HL, 0, ""},
      {"(ix)", MEM_XY, Z80_IX, 0, ""},
      {"[iy]", MEM_XY, Z80_IY, 0, ""},
      {"[ix+5]", MEM_XY, Z80_IX, 5, ""},
      {"(ix 5),c", MEM_XY, Z80_IX, 5, ",c"},
      {"(iy-1)", MEM_XY, Z80_IY, 0xFF, ""},
      {"(ix+128)", MEM_XY, Z80_IX, 0x80, ""},
      {"(ix+1]", MEM_BAD, Z80_IX, 1, "]"},
      {"(5)+1", MEM_EXPR, Z80_NONE, 0, "(5)+1"},
      {" ( 5)", MEM_EXPR, Z80_NONE, 0, "( 5)"},
      {"[5]", MEM_ADDRESS, Z80_NONE, 0, "5]"},
      {"(bc)", MEM_REG, Z80_BC, 0, ")"},
      {"[c]", MEM_REG, Z80_C, 0, "]"},
      {"b", MEM_NONE, Z80_NONE, 0, "b"},
      {"Hl", MEM_NONE, Z80_NONE, 0, "Hl"},
  };
  for (const auto& c : cases) {
    CStatement s(c.Text);
    char* p = s.Start();
    // Both outputs start uninitialised on purpose of the checks below: GetMemoryOperand has to set
    // them for every kind, MEM_NONE and MEM_BAD included.
    Z80Reg reg;
    int displacement;
    EXPECT_EQ(GetMemoryOperand(p, reg, displacement), c.Kind) << '"' << c.Text << '"';
    EXPECT_EQ(reg, c.Reg) << '"' << c.Text << '"';
    EXPECT_EQ(displacement, c.Displacement) << '"' << c.Text << '"';
    EXPECT_STREQ(p, c.Rest) << '"' << c.Text << '"';
  }
}

}  // namespace
