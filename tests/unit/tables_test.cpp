// Name-to-handler tables: the case rule, the dotted directive spellings and
// the refusal of ".end" at the start of a line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "tables/tables.h"

namespace {

int Calls = 0;
int Marks = 0;
void Count() { ++Calls; }
void Mark() { ++Marks; }

class FunctionTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Calls = 0;
    table = std::make_unique<CFunctionTable>();
  }
  // Runs the handler of name and tells whether it ran.
  bool Runs(const char* name, bool refuseEnd = false) {
    const int before = Calls;
    const bool found = table->FindAndCall(name, refuseEnd);
    EXPECT_EQ(found, Calls == before + 1) << name;
    return found;
  }
  std::unique_ptr<CFunctionTable> table;
};

TEST_F(FunctionTableTest, DirectiveIsFoundInFourSpellingsOnly) {
  EXPECT_TRUE(table->InsertWithDot("org", Count));
  for (const char* name : {"org", "ORG", ".org", ".ORG"}) {
    EXPECT_TRUE(Runs(name)) << name;
    EXPECT_TRUE(table->Contains(name)) << name;
  }
  for (const char* name : {"Org", ".Org", "oRG", "or", "orgx", "..org", ""}) {
    EXPECT_FALSE(Runs(name)) << name;
    EXPECT_FALSE(table->Contains(name)) << name;
  }
  EXPECT_EQ(table->Count(), 5);  // four entries, numbered from 1
}

TEST_F(FunctionTableTest, RefuseEndStopsOnlyTheDottedForms) {
  ASSERT_TRUE(table->InsertWithDot("end", Count));
  EXPECT_TRUE(Runs("end", true));
  EXPECT_TRUE(Runs("END", true));
  EXPECT_FALSE(Runs(".end", true));
  EXPECT_FALSE(Runs(".END", true));
  for (const char* name : {"end", "END", ".end", ".END"}) EXPECT_TRUE(Runs(name, false)) << name;
}

TEST_F(FunctionTableTest, DuplicatesAndUpperCaseNamesAddNothingTwice) {
  EXPECT_TRUE(table->Insert("ld", Count));
  const int afterLd = table->Count();
  EXPECT_FALSE(table->Insert("ld", Count));
  EXPECT_EQ(table->Count(), afterLd);

  // A name without lower-case letters is its own upper-case form: one entry,
  // and the dotted form is then not registered.
  EXPECT_FALSE(table->InsertWithDot("D24", Count));
  EXPECT_EQ(table->Count(), afterLd + 1);
  EXPECT_TRUE(Runs("D24"));
  EXPECT_FALSE(Runs(".D24"));
}

TEST_F(FunctionTableTest, CollidingNamesReachTheirOwnHandlers) {
  // 8 * 'a' + 'i' == 8 * 'b' + 'a': both names hash to one slot.
  EXPECT_TRUE(table->Insert("ai", Count));
  EXPECT_TRUE(table->Insert("ba", Mark));
  Marks = 0;
  EXPECT_TRUE(Runs("ai"));
  EXPECT_EQ(Marks, 0);
  EXPECT_TRUE(table->FindAndCall("ba", false));
  EXPECT_TRUE(table->FindAndCall("BA", false));
  EXPECT_EQ(Marks, 2);
  EXPECT_FALSE(table->Contains("ah"));
}

TEST_F(FunctionTableTest, AnEightCharacterWordIsNoLongerNameWithItsHead) {
  // A longer name that starts with the word and is probed from the same slot.
  const char* const word = "abcdefgh";
  const unsigned slot = NameKeyOf(word).Slot;
  std::string longer;
  for (int i = 0; i < 100000 && longer.empty(); ++i) {
    const std::string candidate = word + std::to_string(i);
    if (NameKeyOf(candidate).Slot == slot) longer = candidate;
  }
  ASSERT_FALSE(longer.empty());
  ASSERT_TRUE(table->Insert(longer.c_str(), Count));
  EXPECT_FALSE(Runs(word));
  EXPECT_TRUE(Runs(longer.c_str()));
  ASSERT_TRUE(table->Insert(word, Mark));
  Marks = 0;
  EXPECT_TRUE(table->FindAndCall(word, false));
  EXPECT_EQ(Marks, 1);
  EXPECT_TRUE(Runs(longer.c_str()));
}

TEST_F(FunctionTableTest, AFullTableEndsTheRun) {
  // Names without lower-case letters take one entry each.
  char name[16];
  const int last = CFunctionTable::kMaxEntries - 1;
  for (int i = 1; i <= last; ++i) {
    std::snprintf(name, sizeof(name), "N%d", i);
    ASSERT_FALSE(table->Insert(name, Count)) << name;
  }
  EXPECT_EQ(table->Count(), CFunctionTable::kMaxEntries);
  for (int i = 1; i <= last; i += 97) {
    std::snprintf(name, sizeof(name), "N%d", i);
    EXPECT_TRUE(Runs(name)) << name;
  }
  // The last entry is taken, and the check before its upper-case form finds
  // the table full.
  EXPECT_EXIT(
      {
        dup2(2, 1);  // the message goes to standard output
        table->Insert("N0", Count);
      },
      ::testing::ExitedWithCode(1), "Functions Table is full");
}

}  // namespace
