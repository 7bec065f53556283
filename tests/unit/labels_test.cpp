// Label, numbered-label and define tables, and the rules that turn a written
// label name into its full name.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "expr/expr.h"
#include "source/source.h"
#include "tables/tables.h"

namespace {

class LabelNames : public ::testing::Test {
 protected:
  void SetUp() override {
    PassNumber = 1;
    ResetDiagnostics();
    ResetLabelScope();
    LabelTable.RemoveAll();
  }
  void TearDown() override {
    ResetLabelScope();
    LabelTable.RemoveAll();
  }
  std::string Compose(const char* text) {
    const char* name = ComposeLabelName(text);
    return name ? name : "(none)";
  }
  // Resolves a reference written as text; returns its value.
  uint32_t Resolve(const char* text) {
    std::string copy = text;
    char* p = copy.data();
    uint32_t value = 99;
    EXPECT_TRUE(ResolveLabel(p, value)) << text;
    return value;
  }
};

TEST_F(LabelNames, PlaceholdersAndDefinitions) {
  CLabelTable& t = LabelTable;
  uint32_t value = 7;
  UnresolvedLabel = 0;
  EXPECT_FALSE(t.GetValue("later", value));
  EXPECT_EQ(UnresolvedLabel, 1);
  EXPECT_EQ(value, 0u);
  EXPECT_FALSE(t.IsDefined("later"));
  EXPECT_FALSE(t.GetValue("later", value));
  EXPECT_EQ(UnresolvedLabel, 2);  // now only a placeholder

  EXPECT_TRUE(t.Insert("later", 5, false, false));  // a placeholder may be defined
  EXPECT_TRUE(t.IsDefined("later"));
  EXPECT_TRUE(t.IsUsed("later"));
  EXPECT_FALSE(t.Insert("later", 6, false, false));  // but not defined twice
  ASSERT_TRUE(t.GetValue("later", value));
  EXPECT_EQ(value, 5u);

  EXPECT_TRUE(t.Insert("again", 1, false, true));
  EXPECT_TRUE(t.Insert("again", 2, false, true));  // redefinable
  ASSERT_TRUE(t.GetValue("again", value));
  EXPECT_EQ(value, 2u);

  // Entries keep the order in which names first reached the table.
  EXPECT_EQ(t.Count(), 3);
  EXPECT_EQ(t.Entry(1).Name, "later");
  EXPECT_EQ(t.Entry(2).Name, "again");

  EXPECT_TRUE(t.Remove("later"));
  EXPECT_FALSE(t.IsDefined("later"));
  EXPECT_EQ(t.Entry(1).Name, "");
  EXPECT_TRUE(t.Insert("later", 9, false, false));  // a new entry, not the removed one
  EXPECT_EQ(t.Count(), 4);
}

TEST_F(LabelNames, ReferencesInPassThreeDoNotMarkUse) {
  LabelTable.Insert("quiet", 1, false, false);
  PassNumber = 3;
  uint32_t value;
  LabelTable.GetValue("quiet", value);
  EXPECT_FALSE(LabelTable.IsUsed("quiet"));
  PassNumber = 2;
  LabelTable.GetValue("quiet", value);
  EXPECT_TRUE(LabelTable.IsUsed("quiet"));
}

std::string Numbered(int i) {
  char name[16];
  std::snprintf(name, sizeof(name), "n%d", i);
  return name;
}

TEST_F(LabelNames, ManyNamesSurviveProbing) {
  for (int i = 0; i < 20000; ++i) LabelTable.Insert(Numbered(i).c_str(), i, false, false);
  for (int i = 0; i < 20000; i += 997) {
    uint32_t value = 0;
    ASSERT_TRUE(LabelTable.GetValue(Numbered(i).c_str(), value));
    EXPECT_EQ(value, static_cast<uint32_t>(i));
  }
}

TEST_F(LabelNames, ModulesParentsAndGlobals) {
  EXPECT_EQ(Compose(".x"), "_.x");  // no parent yet
  EXPECT_EQ(Compose("main"), "main");
  EXPECT_EQ(Compose(".loop"), "main.loop");
  ModuleOpen = true;
  CurrentModule = "m";
  EXPECT_EQ(Compose("lbl"), "m.lbl");
  EXPECT_EQ(Compose(".loop"), "m.lbl.loop");
  EXPECT_EQ(Compose("@g"), "g");
  EXPECT_STREQ(LastLabel, "g");

  LabelTable.Insert("outside", 3, false, false);
  LabelTable.Insert("m.inside", 4, false, false);
  EXPECT_EQ(Resolve("inside"), 4u);
  EXPECT_EQ(Resolve("outside"), 3u);  // found without the module prefix
  EXPECT_TRUE(LabelTable.Entry(LabelTable.Count() - 1).Name == "m.outside");  // placeholder left
  EXPECT_EQ(Resolve("@inside"), 0u);  // global: no prefix, not found
}

TEST_F(LabelNames, MacroScopesAreTriedInnermostFirst) {
  InMacroExpansion = true;
  MacroLabelPrefix = "5.3";
  EXPECT_EQ(Compose(".loop"), "5.3>loop");
  EXPECT_EQ(Compose("@.loop"), "_.loop");  // the at-sign escapes the macro scope
  LabelTable.Insert("3>outer", 8, false, false);
  EXPECT_EQ(Resolve(".outer"), 8u);
}

// What a reference leaves in UnresolvedLabel: a hit keeps the caller's value,
// a miss of a plain name the last lookup's kind, `.` and `@` names the
// caller's value.
TEST_F(LabelNames, UnresolvedAfterEachKindOfLookup) {
  LabelTable.Insert("g", 1, false, false);
  LabelTable.Insert("main.loop", 5, false, false);
  std::strcpy(LastLabel, "main");
  struct Case {
    const char* text;
    const char* module;  // null: none open
    const char* macroScope;  // null: outside macro expansions
    int saved;
    uint32_t value;
    int unresolved;
  };
  const Case cases[] = {
      {"g", nullptr, nullptr, 0, 1, 0},
      {"nowhere", nullptr, nullptr, 0, 0, 2},  // the bare retry finds the new placeholder
      {"fresh", "m", nullptr, 0, 0, 1},        // m.fresh and fresh are both new
      {"g", "m", nullptr, 0, 1, 0},            // found outside the module
      {".none", nullptr, nullptr, 0, 0, 0},
      {"@none", nullptr, nullptr, 1, 0, 1},
      {".loop", nullptr, "5.3", 0, 5, 0},      // macro scopes miss, the parent hits
      {".gone", nullptr, "5.3", 0, 0, 0},
  };
  for (const Case& c : cases) {
    ModuleOpen = c.module != nullptr;
    CurrentModule = c.module ? c.module : "";
    InMacroExpansion = c.macroScope != nullptr;
    MacroLabelPrefix = c.macroScope ? c.macroScope : "";
    UnresolvedLabel = c.saved;
    EXPECT_EQ(Resolve(c.text), c.value) << c.text;
    EXPECT_EQ(UnresolvedLabel, c.unresolved) << c.text;
  }
}

TEST_F(LabelNames, InvalidAndLongNames) {
  EXPECT_EQ(Compose("a+b"), "(none)");
  EXPECT_EQ(Compose("9x"), "(none)");
  const std::string longName(70, 'q');
  EXPECT_EQ(Compose(longName.c_str()), std::string(64, 'q'));
}

TEST(LocalLabels, NearestDefinitionInEachDirection) {
  CLocalLabelTable table;
  CompiledLines = 1;
  table.Insert(1, 0x10);
  CompiledLines = 3;
  table.Insert(1, 0x30);
  CompiledLines = 5;
  table.Insert(2, 0x50);
  CompiledLines = 7;
  table.Insert(1, 0x70);

  CompiledLines = 4;
  EXPECT_EQ(table.SearchBackward(1), 0x30);
  EXPECT_EQ(table.SearchForward(1), 0x70);
  EXPECT_EQ(table.SearchForward(2), 0x50);
  EXPECT_EQ(table.SearchBackward(2), -1);
  CompiledLines = 7;
  EXPECT_EQ(table.SearchBackward(1), 0x70);  // its own statement counts as backward
  EXPECT_EQ(table.SearchForward(1), -1);
}

// The indexed searches against the plain walk of a list in definition order,
// on random definitions: several numbers, several definitions on one
// statement, and statement numbers that wrap around once.
TEST(LocalLabels, SameAnswersAsAWalkOfTheList) {
  struct Definition {
    uint32_t line;
    int number;
    uint32_t value;
  };
  for (const bool wrap : {false, true}) {
    CLocalLabelTable table;
    std::vector<Definition> list;
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t range) {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 16) % range;
    };
    uint32_t line = wrap ? 0xFFFFFF00u : 1;
    for (int i = 0; i < 600; ++i) {
      line += next(3);  // 0: another definition on the same statement
      const int number = static_cast<int>(next(5));
      CompiledLines = line;
      table.Insert(number, static_cast<uint32_t>(i));
      list.push_back({line, number, static_cast<uint32_t>(i)});
    }
    for (uint32_t probe = 0; probe < 1400; ++probe) {
      CompiledLines = (wrap ? 0xFFFFFF00u : 0) + probe;
      for (int number = 0; number < 6; ++number) {
        size_t i = list.size();
        while (i > 0 && list[i - 1].line > CompiledLines) --i;
        while (i > 0 && list[i - 1].number != number) --i;
        const int64_t backward = i > 0 ? int64_t{list[i - 1].value} : -1;
        size_t j = 0;
        while (j < list.size() && list[j].line <= CompiledLines) ++j;
        while (j < list.size() && list[j].number != number) ++j;
        const int64_t forward = j < list.size() ? int64_t{list[j].value} : -1;
        ASSERT_EQ(table.SearchBackward(number), backward) << wrap << " " << probe << " " << number;
        ASSERT_EQ(table.SearchForward(number), forward) << wrap << " " << probe << " " << number;
      }
    }
  }
}

TEST(LocalLabels, ReferenceSyntax) {
  PassNumber = 1;
  for (const char* text : {"1Bh", "12", "x1B", "1", "1Q"}) {
    std::string copy = text;
    char* p = copy.data();
    uint32_t value = 0;
    EXPECT_FALSE(ParseLocalLabelReference(p, value)) << text;
    EXPECT_EQ(p, copy.data()) << text;
  }
  std::string copy = " 7f,x";
  char* p = copy.data();
  uint32_t value = 5;
  EXPECT_TRUE(ParseLocalLabelReference(p, value));  // not found yet: 0 outside pass 3
  EXPECT_EQ(value, 0u);
  EXPECT_STREQ(p, ",x");
}

TEST(Defines, NewerHidesOlderUntilRemoved) {
  CDefineTable table;
  PassNumber = 1;
  table.Define("X", "   10\nrest", nullptr);
  EXPECT_STREQ(table.Get("X"), "10");
  table.Define("X", "20", nullptr);
  EXPECT_STREQ(table.Get("X"), "20");
  EXPECT_TRUE(table.Remove("X"));
  EXPECT_STREQ(table.Get("X"), "10");
  EXPECT_FALSE(table.Replace("X", " 30"));
  EXPECT_STREQ(table.Get("X"), " 30");  // stored as given
  EXPECT_TRUE(table.Replace("Y", "1"));
  table.RemoveAll();
  EXPECT_EQ(table.Get("X"), nullptr);
  EXPECT_FALSE(table.Exists("Y"));
}

}  // namespace
