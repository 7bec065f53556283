// Macro arguments: lookup by name, names joined with underscores, the join
// buffer's limit, and the bindings an expansion drops when it ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "driver/driver.h"
#include "source/source.h"
#include "tables/tables.h"

namespace {

class MacroArguments : public ::testing::Test {
 protected:
  void SetUp() override {
    PassNumber = 3;
    CurrentLine = 1;
    ResetDiagnostics();
    table.Reset();
  }
  // The text an identifier is replaced by, or "(none)".
  std::string Get(const char* name) {
    const char* value = table.GetArgument(name);
    return value ? value : "(none)";
  }
  CMacroArgumentTable table;
};

TEST_F(MacroArguments, JoinedNamesAreReplacedPartByPart) {
  table.AddArgument("n", "  3\r\nrest");  // leading blanks skipped, cut at the line end
  table.AddArgument("xy", "7");
  const struct {
    const char* name;
    const char* expected;
  } cases[] = {
      {"n", "3"},        {"n_x", "3_x"},    {"n_n", "3_3"},  {"_n", "_3"},
      {"n__n", "3__3"},  {"xy_n", "7_3"},   {"q_n", "(none)"},  // no argument starts with q
      {"_q", "(none)"},  {"nx_y", "(none)"}, {"x", "(none)"},
  };
  for (const auto& c : cases) EXPECT_EQ(Get(c.name), c.expected) << c.name;
}

TEST_F(MacroArguments, AJoinedNameLongerThanTheBufferIsLeftAlone) {
  table.AddArgument("n", std::string(60, 'v').c_str());
  EXPECT_EQ(Get("n_ab"), std::string(60, 'v') + "_ab");  // 63 characters fit

  const uint32_t errors = ErrorCount;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(Get("n_abc"), "(none)");
  const std::string console = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(ErrorCount, errors + 1);
  EXPECT_NE(console.find("error: Joined name too long: n_abc\n"), std::string::npos) << console;
}

TEST_F(MacroArguments, AnExpansionDropsOnlyWhatItBound) {
  table.AddArgument("a", "outer");
  CMacroArgumentTable::Node* const head = table.Head();
  table.AddArgument("a", "inner");
  table.AddArgument("b", "2");
  EXPECT_EQ(Get("a"), "inner");  // the newest binding of a name is seen first
  table.RestoreHead(head);
  EXPECT_EQ(Get("a"), "outer");
  EXPECT_EQ(Get("b"), "(none)");
}

TEST(SplitToArray, RunsAndSingleUnderscores) {
  CNamePart parts[CMacroArgumentTable::kMaxJoinedParts];
  const int count = SplitToArray("_ab__c_", parts, CMacroArgumentTable::kMaxJoinedParts);
  std::string joined;
  for (int i = 0; i < count; ++i) joined += std::string(parts[i].Start, parts[i].Length) + "|";
  EXPECT_EQ(joined, "_|ab|_|_|c|_|");

  std::string many;
  for (int i = 0; i < 32; ++i) many += "a_";  // 64 parts: the most there may be
  EXPECT_EQ(SplitToArray(many.c_str(), parts, CMacroArgumentTable::kMaxJoinedParts), 64);
  many += "a";
  EXPECT_EXIT(
      {
        dup2(2, 1);  // the console is standard output
        SplitToArray(many.c_str(), parts, CMacroArgumentTable::kMaxJoinedParts);
      },
      ::testing::ExitedWithCode(1), "error: Too much joined params!");
}

}  // namespace
