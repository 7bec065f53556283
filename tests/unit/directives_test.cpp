// The directive table: every name in its four spellings, reaching the
// handler of its family, and the refusal of directives not built yet.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "directives/directives.h"
#include "driver/driver.h"
#include "output/output.h"
#include "source/source.h"
#include "tables/tables.h"
#include "z80/z80.h"

namespace {

// Base spellings from which the tests derive the upper-case and dotted forms, look all four up in
// the shared DirectiveTable, and then call a selection of handlers to see how far they move
// CurrentAddress. Entries must be lower case and unique: the count check below expects exactly 85
// of them, so a new directive needs both an entry here and a new total.
const char* const kNames[] = {
    "assert", "byte", "abyte", "abytec", "abytez", "word", "block", "dword", "d24", "org",
    "fpos", "map", "align", "module", "size", "textarea", "else", "export", "display", "end",
    "include", "incbin", "binary", "inchob", "inctrd", "insert", "savesna", "savetap", "savehob",
    "savebin", "emptytrd", "savetrd", "savez80", "savetzx", "save3dos", "shellexec", "if", "ifn", "ifused", "ifnused", "output",
    "define", "undefine", "defarray", "ifdef", "ifndef", "macro", "struct", "dc", "dz", "db", "dm",
    "dw", "ds", "dd", "defb", "defw", "defs", "defd", "defm", "endmod", "endmodule", "endmap",
    "rept", "dup", "disp", "phase", "ent", "unphase", "dephase", "page", "slot", "encoding",
    "labelslist", "bplist", "setbp", "endif", "endt", "endm", "edup", "endr", "ends", "device",
    "mmu", "savenex"};

std::string Dotted(const std::string& name) { return std::string(".").append(name); }

// Shifts only a to z, so digits survive: "d24" becomes "D24".
std::string Upper(const char* name) {
  std::string text = name;
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

class DirectiveTableTest : public ::testing::Test {
 protected:
  // Registration runs once for the suite because the table is global and outlives each test's
  // fixture.
  static void SetUpTestSuite() { RegisterDirectives(); }
  void SetUp() override {
    PassNumber = 1;
    CurrentAddress = 0;
    ResetDiagnostics();
  }

  // How far the named directive moves the address with the given operands.
  uint32_t Advance(const std::string& name, const char* operands) {
    // The operands go into a fixture member, so the two parse pointers stay valid after this call
    // returns. Text beyond 63 characters would be cut off.
    std::snprintf(statement, sizeof(statement), "%s", operands);
    ParsePointer = statement;
    InstructionStart = statement;
    const uint32_t before = CurrentAddress;
    EXPECT_TRUE(DirectiveTable.FindAndCall(name.c_str(), false)) << name;
    // The difference is unsigned. A directive that moves the address backwards, as disp does from
    // 0x8000 to 0x100, gives a wrapped value, so those calls ignore the result and read
    // CurrentAddress.
    return CurrentAddress - before;
  }

  char statement[64];
};

TEST_F(DirectiveTableTest, EveryNameInFourSpellingsAndNoOther) {
  for (const char* name : kNames) {
    const std::string upper = Upper(name);
    for (const std::string& spelling : {std::string(name), upper, Dotted(name), Dotted(upper)})
      EXPECT_TRUE(DirectiveTable.Contains(spelling.c_str())) << spelling;
  }
  // Count() is one more than the number of names: 4 * 85 = 340 spellings give 341.
  EXPECT_EQ(DirectiveTable.Count(), 1 + 4 * 85);
  // Mixed case is refused, since only wholly lower or wholly upper spellings are entered.
  for (const char* name : {"Db", ".Org", "equ", "defl", "field", "forg", "defg"})
    EXPECT_FALSE(DirectiveTable.Contains(name)) << name;

  for (const char* name : {"dup", "edup", "endm", "endr", "rept", ".REPT"})
    EXPECT_TRUE(RepeatKeywordTable.Contains(name)) << name;
  EXPECT_EQ(RepeatKeywordTable.Count(), 1 + 4 * 5);
  EXPECT_FALSE(RepeatKeywordTable.Contains("db"));
}

// The statement parser tries the instructions before the directives: a
// word in both tables would lose its directive. The Z80N words of --zxnext
// are entered as well.
TEST_F(DirectiveTableTest, NoInstructionNamesADirective) {
  ZxNext = true;
  RegisterMnemonics();
  // Cleared before the assertion, which returns from the test on failure and would leave the flag
  // set for later tests.
  ZxNext = false;
  ASSERT_TRUE(MnemonicTable.Contains("swapnib"));
  // Numbering starts at 1, in line with the extra one in the counts above.
  for (int number = 1; number < MnemonicTable.Count(); ++number) {
    const std::string& name = MnemonicTable.Name(number);
    EXPECT_FALSE(DirectiveTable.Contains(name)) << name;
  }
}

TEST_F(DirectiveTableTest, AliasesReachTheirFamilyHandler) {
  struct Family {
    const char* names[5];
    const char* operands;
    uint32_t advance;
  };
  // Advances are in bytes: "1,\"ab\"" gives 1 + 2 = 3, and dz adds a terminator to its two
  // characters. In "1 2,3" the leading 1 takes up no byte, leaving two, or three with the
  // terminator of abytez.
  const Family families[] = {
      {{"byte", "db", "dm", "defb", "defm"}, "1,\"ab\"", 3},
      {{"dc"}, "\"ab\"", 2},
      {{"dz"}, "\"ab\"", 3},
      {{"abyte", "abytec"}, "1 2,3", 2},
      {{"abytez"}, "1 2,3", 3},
      {{"word", "dw", "defw"}, "1,2", 4},
      {{"dword", "dd", "defd"}, "1,2", 8},
      {{"d24"}, "1,2", 6},
      {{"block", "ds", "defs"}, "5,1", 5},
  };
  for (const Family& family : families)
    for (const char* name : family.names) {
      // Shorter rows are padded with null pointers; the byte row fills all five places and ends by
      // the array bound.
      if (!name) break;
      EXPECT_EQ(Advance(name, family.operands), family.advance) << name;
      EXPECT_EQ(Advance(Dotted(Upper(name)), family.operands), family.advance) << name;
    }

  for (const char* disp : {"disp", "phase", "textarea"})
    for (const char* ent : {"ent", "unphase", "dephase", "endt"}) {
      // Nothing is emitted between the two calls, so the closing word must bring back exactly this
      // address.
      CurrentAddress = 0x8000;
      Advance(disp, "0x100");
      EXPECT_EQ(CurrentAddress, 0x100u) << disp;
      EXPECT_TRUE(DispActive) << disp;
      Advance(ent, "");
      EXPECT_EQ(CurrentAddress, 0x8000u) << disp << " " << ent;
      EXPECT_FALSE(DispActive) << disp << " " << ent;
    }
}

}  // namespace
