// Define substitution: chains of defines rescanned until nothing changes,
// the keywords that keep their name, array elements, the nesting limit, and
// block comments that stay open after a replaced name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "driver/driver.h"
#include "source/source.h"
#include "tables/tables.h"

namespace {

class SubstituteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PassNumber = 3;
    CurrentLine = 1;
    ResetDiagnostics();
    DefineTable.Reset();
    DefineTable.Replace("X", "5");
    DefineTable.Replace("Y", "X+1");
    CommentDepth = 0;
  }
  void TearDown() override {
    DefineTable.Reset();
    CommentDepth = CommentDelta = 0;
  }
  // Rewrites one statement the way ParseLine starts it.
  std::string Substitute(const char* statement) {
    CopyStatement(statement);
    SubstitutionLevel = 0;
    CommentDelta = 0;
    return SubstituteLine(text);
  }
  void CopyStatement(const char* statement) {
    std::strncpy(text, statement, sizeof(text) - 1);
    text[sizeof(text) - 1] = 0;
  }
  char text[kLineBufferSize] = {};
};

TEST_F(SubstituteTest, ChainedDefinesAreRescannedUntilNothingChanges) {
  EXPECT_EQ(Substitute(" ld a,Y"), " ld a,5+1");
  EXPECT_EQ(SubstitutionLevel, 3);  // two replacing scans and one that replaces nothing
  EXPECT_EQ(Substitute(" ld a,Y ; comment"), " ld a,5+1 ");
  EXPECT_EQ(Substitute(" ld a,\"Y;\" ; Y"), " ld a,\"Y;\" ");
}

TEST_F(SubstituteTest, KeywordsBeforeANameKeepIt) {
  DefineTable.Replace("D", "defarray Y");
  const struct {
    const char* statement;
    const char* expected;
  } cases[] = {
      {" ifdef Y", " ifdef Y"},
      {" IFNDEF Y", " IFNDEF Y"},
      {" undefine Y", " undefine Y"},
      {" define Y Y", " define Y 5+1"},
      {" defarray Y", " defarray Y"},
      {" Ifdef Y", " Ifdef 5+1"},  // mixed case is no keyword
      // DEFARRAY keeps its name in the first and third scans, not the second.
      {" D", " defarray X+1"},
  };
  for (const auto& c : cases) EXPECT_EQ(Substitute(c.statement), c.expected) << c.statement;
}

TEST_F(SubstituteTest, ArrayElementsAreSelectedByTheirIndex) {
  CStringList* elements = new CStringList("10", new CStringList("20", new CStringList("30")));
  DefineTable.Define("T", "", elements);
  DefineTable.Replace("E", "T[3]");
  EXPECT_EQ(Substitute(" db T[1],T [2]]"), " db 20,30");

  const struct {
    const char* statement;
    const char* expected;
    const char* message;
  } failures[] = {
      {" db 1,T[3],2", " db 1,", "error: Cell of array not found\n"},
      {" db 1,E", " db 1,", "error: Entry in array not found\n"},
  };
  for (const auto& c : failures) {
    ResetDiagnostics();
    const uint32_t errors = ErrorCount;
    ::testing::internal::CaptureStdout();
    const std::string result = Substitute(c.statement);
    std::fflush(stdout);
    const std::string console = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, c.expected) << c.statement;
    EXPECT_EQ(ErrorCount, errors + 1) << c.statement;
    EXPECT_NE(console.find(c.message), std::string::npos) << console;
  }
}

TEST_F(SubstituteTest, ADefineContainingItsOwnNameEndsTheRun) {
  DefineTable.Replace("A", "A+1");
  EXPECT_EXIT(
      {
        dup2(2, 1);  // the console is standard output
        Substitute(" ld a,A");
      },
      ::testing::ExitedWithCode(1), "error: Over 20 defines nested");
}

TEST_F(SubstituteTest, ACommentOpenedAfterAReplacedNameKeepsTheStatement) {
  EXPECT_EQ(Substitute(" ld a,Y /* open"), " ld a,5+1 ");
  EXPECT_EQ(CommentDelta, 1);
  EXPECT_EQ(CommentDepth, 0);

  // Closing the comment that was open before, then opening another.
  CommentDepth = 1;
  EXPECT_EQ(Substitute("*/ ld b,X /* again"), "  ld b,5 ");
  EXPECT_EQ(CommentDelta, 1);
  EXPECT_EQ(CommentDepth, 0);
}

}  // namespace
