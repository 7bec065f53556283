// Scanners, literals, range checks and the expression evaluator, driven
// directly on writable statement text.
#include <gtest/gtest.h>
#include <pthread.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "device/device.h"
#include "driver/driver.h"
#include "driver/platform.h"
#include "expr/expr.h"
#include "output/output.h"
#include "source/source.h"
#include "tables/tables.h"

namespace {

// Runs the text scanners and the expression evaluator on small pieces of statement text and checks
// three things for each: the result, the place where the cursor stops and the messages printed.
// Line owns the writable text and the cursor, and the fixture sets the global state that the
// scanners read and captures the console output. Most tests walk a table of cases through one
// scanner; the later ones cover whole expressions, device memory, labels and deep nesting.
// Comparisons and logical operators give all bits set for true, which is the constant here.
constexpr uint32_t T = 0xFFFFFFFFu;

// A writable copy of one statement with a cursor into it.
struct Line {
  // The terminating zero is appended before the cursor is taken, because push_back may move the
  // buffer. A copied Line would keep a cursor into the buffer of the first one, so pass it by
  // reference.
  explicit Line(const std::string& text) : buffer(text.begin(), text.end()) {
    buffer.push_back(0);
    p = buffer.data();
  }
  std::string Rest() const { return p; }
  std::vector<char> buffer;
  char* p;
};

// Holds the global state and the helpers for the tests below. The members are public because the
// free function ExpectValues calls Messages from outside the class.
class ExprTest : public ::testing::Test {
 public:
  void SetUp() override {
    // Pass 3 is the one in which syntax errors are shown, so tests of earlier passes set their own
    // number. The file name and line set next form the prefix that Error builds.
    PassNumber = 3;
    std::snprintf(CurrentFileName, sizeof(CurrentFileName), "t.asm");
    CurrentLine = 1;
    ReportSyntaxErrors = true;
    UnresolvedLabel = 0;
    DeviceID = nullptr;
    Page = nullptr;
    CurrentAddress = 0;
    ResetDiagnostics();
  }
  // A test may leave Page pointing at its own page or syntax errors switched off; both are undone
  // here so that later suites in the same process do not inherit them.
  void TearDown() override {
    DeviceID = nullptr;
    Page = nullptr;
    ReportSyntaxErrors = true;
  }

  // Console output of f, each message starting afresh on its line.
  template <class F>
  static std::string Messages(F f) {
    ResetDiagnostics();
    testing::internal::CaptureStdout();
    f();
    // Text still held by the console has to reach standard output before the capture ends, or it
    // would be missing from the result and turn up in a later one.
    ConsoleFlush();
    return testing::internal::GetCapturedStdout();
  }
  static std::string Error(const std::string& text) { return "t.asm(1): error: " + text + "\n"; }

  // Evaluates text; returns the messages.
  static std::string Eval(const std::string& text, bool& ok, uint32_t& value, std::string& rest) {
    Line line(text);
    const std::string out = Messages([&] { ok = EvaluateExpression(line.p, value); });
    // The remainder is copied out because the text dies with the local Line.
    rest = line.Rest();
    return out;
  }
};

// ---- Scanning ----------------------------------------------------------------

TEST_F(ExprTest, KeywordsMatchInOneCaseAndBeforeABlankOnly) {
  // A keyword matches all in lower or all in upper case, and only when a blank or the end of the
  // text follows. Leading blanks are not skipped, so " equ" fails. Byte 0x90 counts as a blank
  // here.
  struct Case {
    const char* text;
    const char* keyword;
    bool match;
    const char* rest;
  } cases[] = {
      {"EQU 5", "equ", true, " 5"},   {"equ", "equ", true, ""},      {"equ\t1", "equ", true, "\t1"},
      {"equ\x90", "equ", true, "\x90"}, {"Equ 5", "equ", false, nullptr}, {"eQU 5", "equ", false, nullptr},
      {"equ5", "equ", false, nullptr}, {"eq", "equ", false, nullptr},  {"high(x)", "high", false, nullptr},
      {" equ", "equ", false, nullptr},
  };
  for (const Case& c : cases) {
    Line line(c.text);
    EXPECT_EQ(MatchKeyword(line.p, c.keyword), c.match) << c.text;
    // A failed match must leave the cursor where it was, so that the caller can try the next
    // keyword on the same text.
    EXPECT_EQ(line.Rest(), c.match ? c.rest : c.text) << c.text;
  }
  Line defl("DEFL x");
  // The result is the number paired with the keyword that matched, or 0 for none. A null keyword
  // with number 0 fills an unused slot.
  EXPECT_EQ(MatchKeywords(defl.p, "equ", 1, "defl", 2, nullptr, 0), 2);
  Line blank(" equ");
  EXPECT_EQ(MatchKeywords(blank.p, "equ", 1, nullptr, 0, nullptr, 0), 0);
  Line none("field");
  EXPECT_EQ(MatchKeywords(none.p, "equ", 1, "defl", 2, nullptr, 0), 0);
}

TEST_F(ExprTest, OperatorCellsAndCodes) {
  // The table string is read in cells of two characters. In these cases the code is the sum of the
  // matched characters: "=" is 61, "==" is 61 + 61 = 122 and "!=" is 33 + 61 = 94. A cell ending
  // in "_" refuses a doubled character, so "&_" does not take the first half of "&&" and gives 0.
  // A cell ending in a blank takes one character, as "< " does with "< =". Leading blanks are
  // consumed even when nothing matches.
  struct Case {
    const char* table;
    const char* text;
    int code;
    const char* rest;
  } cases[] = {
      {"=_==!=", "= x", 61, " x"},   {"=_==!=", "==x", 122, "x"},  {"=_==!=", "!= x", 94, " x"},
      {"&_", "  &&", 0, "&&"},        {"&_", "& 1", '&', " 1"},      {"<=>=< > ", "<=", 121, ""},
      {"<=>=< > ", ">= ", 123, " "},  {"<=>=< > ", "< =", 60, " ="}, {"<?>?", ">?1", 125, "1"},
      {"<<>>", "<<", 120, ""},        {"<<>>", ">>>", 124, ">"},     {"+ - ", "", 0, ""},
  };
  for (const Case& c : cases) {
    Line line(c.text);
    EXPECT_EQ(MatchOperator(line.p, c.table), c.code) << c.table << " on " << c.text;
    EXPECT_EQ(line.Rest(), c.rest) << c.table << " on " << c.text;
  }
}

TEST_F(ExprTest, IdentifiersAndInstructionWords) {
  Line digit("1abc");
  EXPECT_EQ(ScanIdentifier(digit.p), nullptr);
  Line full("  _x.y?z!#@1 rest");
  const char* name = ScanIdentifier(full.p);
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name, "_x.y?z!#@1");
  EXPECT_EQ(full.Rest(), " rest");
  // The end of the text gives an empty name, not null; null is kept for a character that cannot
  // start a name. Callers have to tell the two apart.
  Line empty("   ");
  name = ScanIdentifier(empty.p);
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name, "");
  Line dot(" .x");
  EXPECT_EQ(ScanIdentifier(dot.p), nullptr);
  EXPECT_EQ(dot.Rest(), ".x");

  // A dot is accepted only as the first character: "ld.b" stops before it, and "..x" gives a
  // single dot. Unlike ScanIdentifier, this scanner returns null for empty text.
  struct Case {
    const char* text;
    const char* word;
    const char* rest;
  } words[] = {{".org 5", ".org", " 5"}, {"ld.b", "ld", ".b"}, {" LD_x1,a", "LD_x1", ",a"},
               {"5nop", nullptr, "5nop"}, {"", nullptr, ""}, {"..x", ".", ".x"}};
  for (const Case& c : words) {
    Line line(c.text);
    const char* word = ScanInstruction(line.p);
    if (c.word) {
      ASSERT_NE(word, nullptr) << c.text;
      EXPECT_STREQ(word, c.word);
    } else {
      EXPECT_EQ(word, nullptr) << c.text;
    }
    EXPECT_EQ(line.Rest(), c.rest) << c.text;
  }
}

TEST_F(ExprTest, OverlongNamesAreCutAtTheBufferButConsumedWhole) {
  // Of 3000 characters 2047 are kept. The other 953 must be consumed as well, or the next scanner
  // would take them for a separate word.
  Line ident(std::string(3000, 'a') + " x");
  EXPECT_EQ(std::strlen(ScanIdentifier(ident.p)), 2047u);
  EXPECT_EQ(ident.Rest(), " x");
  Line word(std::string(3000, 'b') + ",x");
  EXPECT_EQ(std::strlen(ScanInstruction(word.p)), 2047u);
  EXPECT_EQ(word.Rest(), ",x");
}

TEST_F(ExprTest, LabelFieldKeywords) {
  // The functions take no arguments and work on ParsePointer. "=" belongs to defl and "#" to
  // field, so equ must refuse "=". The leading blank is consumed on a match only, and a refusal
  // leaves ParsePointer untouched for the next test.
  struct Case {
    bool (*test)();
    const char* text;
    bool match;
    const char* rest;
  } cases[] = {
      {IsEquKeyword, " .equ 5", true, " 5"},    {IsEquKeyword, " EQU 5", true, " 5"},
      {IsEquKeyword, " Equ 5", false, nullptr}, {IsEquKeyword, " equ5", false, nullptr},
      {IsEquKeyword, " = 5", false, nullptr},   {IsDeflKeyword, " = 5", true, " 5"},
      {IsDeflKeyword, " DEFL 5", true, " 5"},   {IsDeflKeyword, " .defl 5", true, " 5"},
      {IsDeflKeyword, " equ 5", false, nullptr}, {IsFieldKeyword, " # 2", true, " 2"},
      {IsFieldKeyword, " FIELD 2", true, " 2"}, {IsFieldKeyword, " = 2", false, nullptr},
      {IsFieldKeyword, "", false, nullptr},
  };
  for (const Case& c : cases) {
    Line line(c.text);
    ParsePointer = line.p;
    EXPECT_EQ(c.test(), c.match) << c.text;
    EXPECT_EQ(std::string(ParsePointer), c.match ? c.rest : c.text) << c.text;
  }
}

TEST_F(ExprTest, PunctuationHelpers) {
  Line comma(" , y");
  bool ok = false;
  EXPECT_EQ(Messages([&] { ok = ExpectComma(comma.p); }), "");
  EXPECT_TRUE(ok);
  EXPECT_EQ(comma.Rest(), " y");

  // At the end of the text the cursor has to stay on the terminating zero; stepping over it as
  // over another wrong character would leave the buffer.
  Line end("  ");
  EXPECT_EQ(Messages([&] { ok = ExpectComma(end.p); }), Error("Comma expected"));
  EXPECT_FALSE(ok);
  EXPECT_EQ(end.Rest(), "");

  Line other(" x,y");
  EXPECT_EQ(Messages([&] { ok = ExpectComma(other.p); }), Error("Comma expected"));
  EXPECT_FALSE(ok);
  EXPECT_EQ(other.Rest(), ",y");  // the character found is stepped over

  // The comma itself stays, so that ExpectComma or TakeComma can consume it afterwards.
  Line skip("  ab c, d");
  SkipToComma(skip.p);
  EXPECT_EQ(skip.Rest(), ", d");
  // The answer is no, but the blanks before the parenthesis are gone all the same.
  Line take("  )x");
  EXPECT_FALSE(TakeComma(take.p));
  EXPECT_EQ(take.Rest(), ")x");
  EXPECT_TRUE(TakeChar(take.p, ')'));
  EXPECT_EQ(take.Rest(), "x");

  // Control characters and bytes from 0x80 up count as blanks, and the terminating zero does not.
  // SkipLineSpace returns true only when nothing but blanks was left on the line.
  Line blanks("\t\x01\x80\xff x");
  ParsePointer = blanks.p;
  EXPECT_TRUE(AtSpace());
  EXPECT_FALSE(SkipLineSpace());
  EXPECT_EQ(std::string(ParsePointer), "x");
  EXPECT_FALSE(AtSpace());
  ParsePointer += 1;
  EXPECT_FALSE(AtSpace());  // the end of the line is no blank
  EXPECT_TRUE(SkipLineSpace());
}

// Names are compared in words, with an overlapping last word: every length
// from empty to past two words, with each character in turn made to differ.
TEST(TextCompare, EveryLengthAndEveryPosition) {
  for (size_t n = 0; n <= 40; ++n) {
    std::string a, b;
    for (size_t i = 0; i < n; ++i) a += static_cast<char>('a' + i % 26);
    b = a;
    EXPECT_TRUE(SameCharacters(a.data(), b.data(), n)) << n;
    for (size_t k = 0; k < n; ++k) {
      std::string c = a;
      // Flipping the lowest bit changes one character and nothing else, so a comparison that skips
      // any position would wrongly report equal names. At length 0 this loop does not run, and
      // empty names count as equal.
      c[k] = static_cast<char>(c[k] ^ 0x01);
      EXPECT_FALSE(SameCharacters(a.data(), c.data(), n)) << n << " " << k;
    }
  }
}

// ---- Numbers, characters ------------------------------------------------------

TEST_F(ExprTest, EveryNumberNotation) {
  // A prefix settles the base, so a suffix letter after it is left alone: "%10b" is 2 with "b"
  // remaining. Without a prefix the last letter decides, as in "11111b" or "37Q". A number such as
  // "#123456789" drops its top digit without a message, because only 32 bits are kept.
  struct Case {
    const char* text;
    uint32_t value;
    const char* rest;
  } cases[] = {
      {"#1F", 31, ""},          {"$1F", 31, ""},          {"0x1F", 31, ""},      {"0X1f", 31, ""},
      {"1Fh", 31, ""},          {"01FH", 31, ""},         {"%11111", 31, ""},    {"11111b", 31, ""},
      {"11111B", 31, ""},       {"37o", 31, ""},          {"37Q", 31, ""},       {"31d", 31, ""},
      {"31", 31, ""},           {"  $ff,1", 255, ",1"},   {"%10b", 2, "b"},      {"0", 0, ""},
      {"0FFFFFFFFh", T, ""},    {"#123456789", 0x23456789, ""}, {"4294967295", T, ""},
      {"1+2", 1, "+2"},         {"0b", 0, ""},            {"0FFh)", 255, ")"},
  };
  for (const Case& c : cases) {
    Line line(c.text);
    // A start value that no case expects shows whether the scanner stored a result.
    uint32_t value = 12345;
    bool ok = false;
    EXPECT_EQ(Messages([&] { ok = ScanNumber(line.p, value); }), "") << c.text;
    EXPECT_TRUE(ok) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
    EXPECT_EQ(line.Rest(), c.rest) << c.text;
  }
}

TEST_F(ExprTest, BadNumbersReportAndLeaveTheCursor) {
  // Two kinds of failure are kept apart. A bad digit under a known base is reported: the suffix of
  // "19b" selects base 2, where 9 does not exist. Text that has no base mark and is not decimal,
  // such as "12G" or "1A", fails without a message.
  struct Case {
    const char* text;
    std::string messages;
  } cases[] = {
      {"12G", ""},
      {"0x", Error("Syntax error: 0x")},
      {" % rest", Error("Syntax error: % rest")},
      {"$", Error("Syntax error: $")},
      {"19b", Error("Digit not in base: 19b")},
      {"%12", Error("Digit not in base: %12")},
      {"#1G0", Error("Digit not in base: #1G0")},
      {"0x1g", Error("Digit not in base: 0x1g")},
      {"8o", Error("Digit not in base: 8o")},
      {"1A", ""},
  };
  for (const Case& c : cases) {
    Line line(c.text);
    uint32_t value = 1;
    bool ok = true;
    EXPECT_EQ(Messages([&] { ok = ScanNumber(line.p, value); }), c.messages) << c.text;
    EXPECT_FALSE(ok) << c.text;
    // The cursor returns to the very start, before the leading blank of " % rest", although the
    // message text begins at the "%".
    EXPECT_EQ(line.Rest(), c.text) << c.text;
  }
}

TEST_F(ExprTest, OverflowIsReportedOnlyWhenAStepShrinksTheValue) {
  // Each digit multiplies the value by the base in 32 bits, and a result smaller than the previous
  // value is an overflow. For "#F00000000" the last step goes from 0xF0000000 to 0 and is
  // reported. For "#123456789" it goes from 0x12345678 to 0x23456789, which is larger, so the lost
  // digit stays unnoticed. The scan succeeds either way with the wrapped value.
  struct Case {
    const char* text;
    uint32_t value;
    bool overflow;
  } cases[] = {
      {"#F00000000", 0, true},    {"4294967296", 0, true},   {"#123456789", 0x23456789, false},
      {"0FFFFFFFFh", T, false},   {"%100000000000000000000000000000000", 0, true},
  };
  for (const Case& c : cases) {
    Line line(c.text);
    uint32_t value = 1;
    bool ok = false;
    EXPECT_EQ(Messages([&] { ok = ScanNumber(line.p, value); }), c.overflow ? Error("Overflow") : "")
        << c.text;
    EXPECT_TRUE(ok) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST_F(ExprTest, DigitValues) {
  EXPECT_EQ(DigitValue('0'), 0);
  EXPECT_EQ(DigitValue('9'), 9);
  EXPECT_EQ(DigitValue('A'), 10);
  EXPECT_EQ(DigitValue('z'), 35);
  // 200 marks a character that is no digit. It is above every base, so the same comparison that
  // refuses a 9 in binary refuses it too.
  EXPECT_EQ(DigitValue('_'), 200);
  EXPECT_EQ(DigitValue('\xC1'), 200);
}

TEST_F(ExprTest, Escapes) {
  // Letters after the backslash work in both cases. A byte from 0x80 up is sign-extended, so 0x80
  // becomes 0xFFFFFF80; callers that want a plain byte have to mask it, as the results for
  // character constants show.
  struct Case {
    const char* text;
    uint32_t value;
  } cases[] = {
      {"\\\\", 92}, {"\\'", 39}, {"\\\"", 34}, {"\\?", 63},  {"\\a", 7},  {"\\A", 7},   {"\\b", 8},
      {"\\B", 8},   {"\\d", 127}, {"\\D", 127}, {"\\e", 27}, {"\\E", 27}, {"\\f", 12},  {"\\F", 12},
      {"\\n", 10},  {"\\N", 10},  {"\\r", 13},  {"\\R", 13}, {"\\t", 9},  {"\\T", 9},   {"\\v", 11},
      {"\\V", 11},  {"x", 'x'},   {"\x80", 0xFFFFFF80u},     {"\xff", T},
  };
  for (const Case& c : cases) {
    Line line(c.text);
    uint32_t value = 0;
    EXPECT_EQ(Messages([&] { ScanCharacter(line.p, value); }), "") << c.text;
    EXPECT_EQ(value, c.value) << c.text;
    EXPECT_EQ(line.Rest(), "") << c.text;
  }

  // An unknown escape yields the backslash itself (92) and steps over the backslash only, so the
  // next call reads the "q" as an ordinary character. With nothing after the backslash the cursor
  // stops on the terminating zero.
  Line unknown("\\q'");
  uint32_t value = 0;
  EXPECT_EQ(Messages([&] { ScanCharacter(unknown.p, value); }), Error("Unknown escape: q'"));
  EXPECT_EQ(value, 92u);
  EXPECT_EQ(unknown.Rest(), "q'");
  Line last("\\");
  EXPECT_EQ(Messages([&] { ScanCharacter(last.p, value); }), Error("Unknown escape: "));
  EXPECT_EQ(value, 92u);
  EXPECT_EQ(last.Rest(), "");

  // Single-quoted strings know only \'.
  Line quote("\\'");
  EXPECT_EQ(Messages([&] { ScanQuotedCharacter(quote.p, value); }), "");
  EXPECT_EQ(value, 39u);
  EXPECT_EQ(quote.Rest(), "");
  // The backslash comes back as a plain character and the "n" is left for the next call, so two
  // characters result instead of a line feed.
  Line other("\\n");
  EXPECT_EQ(Messages([&] { ScanQuotedCharacter(other.p, value); }), "");
  EXPECT_EQ(value, 92u);
  EXPECT_EQ(other.Rest(), "n");
}

TEST_F(ExprTest, CharacterConstants) {
  // The first character ends up in the highest byte: 'AB' is 0x41 * 256 + 0x42 = 0x4142. Escapes
  // work in both kinds of quotes here, so '\n' is 10. An empty or unclosed constant fails without
  // a message and leaves the cursor, so that the caller can try something else.
  struct Case {
    const char* text;
    bool ok;
    uint32_t value;
    const char* rest;
  } cases[] = {
      {"'A'", true, 0x41, ""},
      {"'AB'+1", true, 0x4142, "+1"},
      {"'ABCD'", true, 0x41424344, ""},
      {"\"AB\"", true, 0x4142, ""},
      {"'\\n'", true, 10, ""},
      {"'\\''", true, 39, ""},
      {"\"'\"", true, 39, ""},
      {"'\x80'", true, 0x80, ""},
      {"'A\x80'", true, 0x4180, ""},  // each character counts as one byte
      {"''", false, 0, "''"},
      {"'A", false, 0, "'A"},
      {"'", false, 0, "'"},
      {"A'", false, 0, "A'"},
  };
  for (const Case& c : cases) {
    Line line(c.text);
    uint32_t value = 0;
    // Starting from the opposite of the expected answer makes the check fail if the call is not
    // what sets it.
    bool ok = !c.ok;
    EXPECT_EQ(Messages([&] { ok = ScanCharConstant(line.p, value); }), "") << c.text;
    EXPECT_EQ(ok, c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
    EXPECT_EQ(line.Rest(), c.rest) << c.text;
  }

  // A fifth character is reported but is no failure: the value keeps shifting, 0x41 drops out at
  // the top, and the whole constant is consumed.
  Line five("'ABCDE'");
  uint32_t value = 0;
  bool ok = false;
  EXPECT_EQ(Messages([&] { ok = ScanCharConstant(five.p, value); }), Error("Overflow"));
  EXPECT_TRUE(ok);
  EXPECT_EQ(value, 0x42434445u);  // the last four characters
  EXPECT_EQ(five.Rest(), "");
}

// ---- Byte lists ----------------------------------------------------------------

class ByteListTest : public ExprTest {
 protected:
  // Scans text; returns the messages and fills values and rest.
  std::string Scan(const std::string& text, int add = 0, bool markLast = false) {
    Line line(text);
    // One slot more than the list can hold leaves room for the closing -1. The filler is neither a
    // byte nor -1, so a missing end mark shows up in Values.
    values.assign(kByteListSize + 1, 0x5A5A);
    std::string out = Messages([&] { count = ScanByteList(line.p, values.data(), add, markLast); });
    rest = line.Rest();
    return out;
  }
  // Scan has to run first: before it the vector is empty and the count is -1.
  std::vector<int> Values() const {
    EXPECT_EQ(values[count], -1);
    return std::vector<int>(values.begin(), values.begin() + count);
  }
  std::vector<int> values;
  int count = -1;
  std::string rest;
};

TEST_F(ByteListTest, StringsCharactersAndExpressions) {
  // markLast sets bit 7 on the last character of a string wherever the string stands in the list:
  // 0x42 becomes 0xC2, while the plain 1 after it stays. The added amount wraps within a byte, so
  // 255 + 1 gives 0. In single quotes '\n' is two bytes here, 0x5C and 0x6E, although the same
  // text is the value 10 as a character constant.
  struct Case {
    const char* text;
    int add;
    bool markLast;
    std::vector<int> bytes;
    const char* rest;
  } cases[] = {
      {"\"AB\",1", 0, true, {0x41, 0xC2, 0x01}, ""},
      {"1,\"AB\"", 0, true, {0x01, 0x41, 0xC2}, ""},
      {"'\\n'", 0, false, {0x5C, 0x6E}, ""},
      {"\"\\n\"", 0, false, {0x0A}, ""},
      {"'a'", 0, true, {0x61}, ""},  // a character constant is an expression: never marked
      {"'ab'", 0, false, {0x61, 0x62}, ""},
      {"'it\\'s'", 0, false, {'i', 't', '\'', 's'}, ""},
      {"1,255,'a',-1", 1, false, {2, 0, 0x62, 0}, ""},
      {"\"\xC1\"", 0, false, {0xC1}, ""},
      {" 1 , 2 x", 0, false, {1, 2}, "x"},
      {"1+1, 3*2 ; x", 0, false, {2, 6}, "; x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Scan(c.text, c.add, c.markLast), "") << c.text;
    EXPECT_EQ(Values(), c.bytes) << c.text;
    EXPECT_EQ(rest, c.rest) << c.text;
  }
}

TEST_F(ByteListTest, ErrorsEndTheListAndKeepWhatWasStored) {
  // Bytes stored before the error stay and the -1 follows them. A lost byte does not end the list:
  // 256 is stored as 0 and the 1 after it is still read. An empty string is a syntax error.
  struct Case {
    const char* text;
    std::string lastMessage;
    std::vector<int> bytes;
  } cases[] = {
      {"1,", Error("Expression expected"), {1}},
      {"", Error("Expression expected"), {}},
      {"1,,2", Error("Syntax error: ,2"), {1}},
      {"1,\"\",2", Error("Syntax error: \"\",2"), {1}},
      {"7,\"ab", Error("Syntax error: \"ab"), {7, 'a', 'b'}},
      {"'", Error("Syntax error: '"), {}},
      {"256,1", Error("Bytes lost"), {0, 1}},
      {"\"\\q\"", Error("Unknown escape: q\""), {0x5C, 'q'}},
  };
  for (const Case& c : cases) {
    const std::string out = Scan(c.text);
    // Only the end of the output is compared, since other messages may come first. Without this
    // check a shorter output would make the unsigned difference wrap and substr throw.
    ASSERT_GE(out.size(), c.lastMessage.size()) << c.text;
    EXPECT_EQ(out.substr(out.size() - c.lastMessage.size()), c.lastMessage) << c.text;
    EXPECT_EQ(Values(), c.bytes) << c.text;
  }
}

TEST_F(ByteListTest, AtMost128Values) {
  std::string list = "0";
  for (int i = 1; i < 128; ++i) list.append(",").append(std::to_string(i));
  EXPECT_EQ(Scan(list), "");
  EXPECT_EQ(count, 128);

  // The list is full after 127, so the message quotes the text from the first value that found no
  // room.
  EXPECT_EQ(Scan(list + ",200,201"), Error("Too many arguments: 200,201"));
  EXPECT_EQ(count, 128);
  EXPECT_EQ(values[127], 127);
  EXPECT_EQ(values[128], -1);

  // The limit also applies inside a string: 127 times x and the y make 128, and the z is refused.
  EXPECT_EQ(Scan(std::string("\"").append(127, 'x').append("yz\"")), Error("Too many arguments: z\""));
  EXPECT_EQ(count, 128);
  EXPECT_EQ(values[127], 'y');
  EXPECT_EQ(values[128], -1);
}

// ---- File names ------------------------------------------------------------------

TEST_F(ExprTest, FileNames) {
  // A name without quotes runs on through blanks and commas to a colon or the end of the text, and
  // loses its trailing blanks. The colon is consumed, but inside quotes it belongs to the name, as
  // in "c:\x". The wrong closing mark ends the name, is reported and stays unread, while a text
  // that simply ends is accepted silently. The word form stops at a blank even inside quotes.
  struct Case {
    const char* text;
    bool word;
    bool turnSlashes;
    const char* name;
    const char* rest;
    std::string messages;
  } cases[] = {
      {" \"a b.bin\", 5", false, false, "a b.bin", ", 5", ""},
      {"<lib/x.asm>", false, true, "lib\\x.asm", "", ""},
      {"<lib/x.asm>", false, false, "lib/x.asm", "", ""},
      {"plain name, 5", false, false, "plain name, 5", "", ""},
      {"file.bin   ", false, false, "file.bin", "", ""},
      {"x:y", false, false, "x", "y", ""},
      {"\"c:\\x\"", false, false, "c:\\x", "", ""},
      {"\"abc>x", false, false, "abc", ">x", Error("No closing '\"'")},
      {"<abc\"x", false, false, "abc", "\"x", Error("No closing '>'")},
      {"\"abc", false, false, "abc", "", ""},
      {"   ", false, false, "", "", ""},
      {"\"a b.bin\"", true, false, "a", " b.bin\"", Error("No closing '\"'")},
      {"<a b>", true, false, "a", " b>", Error("No closing '>'")},
      {"word rest", true, false, "word", " rest", ""},
      {"\"CODE\",1", true, false, "CODE", ",1", ""},
      {"a/b", true, false, "a/b", "", ""},
  };
  for (const Case& c : cases) {
    Line line(c.text);
    std::string name;
    EXPECT_EQ(Messages([&] { name = c.word ? ScanFileNameWord(line.p) : ScanFileName(line.p, c.turnSlashes); }),
              c.messages)
        << c.text;
    EXPECT_EQ(name, c.name) << c.text;
    EXPECT_EQ(line.Rest(), c.rest) << c.text;
  }
  // The name is cut at 2047 characters, but the closing quote must still be found and consumed, or
  // the operand after it could not be read.
  Line longName(std::string("\"").append(3000, 'n').append("\",1"));
  EXPECT_EQ(ScanFileName(longName.p, false).size(), 2047u);
  EXPECT_EQ(longName.Rest(), ",1");
}

// ---- Range checks ------------------------------------------------------------------

TEST_F(ExprTest, RangeChecks) {
  // A value passes if it fits the width either unsigned or as a negative number: a byte takes 0 to
  // 0xFF and 0xFFFFFF80 (-128) upwards, but not 0xFFFFFF7F (-129). With the second argument false
  // every value here passes without a message.
  struct Case {
    bool (*check)(uint32_t, bool);
    uint32_t value;
    bool accepted;
  } cases[] = {
      {CheckByte, 0, true},           {CheckByte, 0xFF, true},         {CheckByte, 0xFFFFFF80u, true},
      {CheckByte, T, true},           {CheckByte, 0x100, false},       {CheckByte, 0xFFFFFF7Fu, false},
      {CheckWord, 0xFFFF, true},      {CheckWord, 0xFFFF8000u, true},  {CheckWord, 0x10000, false},
      {CheckWord, 0xFFFF7FFFu, false}, {Check24, 0xFFFFFF, true},      {Check24, 0xFF800000u, true},
      {Check24, 0x1000000, false},    {Check24, 0xFF7FFFFFu, false},
  };
  for (const Case& c : cases) {
    bool ok = !c.accepted;
    EXPECT_EQ(Messages([&] { ok = c.check(c.value, true); }), c.accepted ? "" : Error("Bytes lost")) << c.value;
    EXPECT_EQ(ok, c.accepted) << c.value;
    EXPECT_EQ(Messages([&] { ok = c.check(c.value, false); }), "") << c.value;
    EXPECT_TRUE(ok) << c.value;
  }
  // An offset is signed only, so 0x80 is refused here although CheckByte takes values up to 0xFF.
  struct Offset {
    uint32_t value;
    bool accepted;
  } offsets[] = {{0, true}, {0x7F, true}, {0x80, false}, {0xFFFFFF80u, true}, {0xFFFFFF7Fu, false}, {T, true}};
  for (const Offset& c : offsets) {
    bool ok = !c.accepted;
    EXPECT_EQ(Messages([&] { ok = CheckOffset(c.value); }), c.accepted ? "" : Error("Offset out of range"))
        << c.value;
    EXPECT_EQ(ok, c.accepted) << c.value;
  }
}

// ---- Evaluator --------------------------------------------------------------------

struct ValueCase {
  const char* text;
  uint32_t value;
  const char* rest;
};

// Expects success without any message for each case. A case that should print something needs Eval
// and its own comparison instead.
void ExpectValues(const ValueCase* begin, const ValueCase* end) {
  for (const ValueCase* c = begin; c != end; ++c) {
    bool ok = false;
    uint32_t value = 0;
    std::string rest;
    EXPECT_EQ(ExprTest::Messages([&] {
                Line line(c->text);
                ok = EvaluateExpression(line.p, value);
                rest = line.Rest();
              }),
              "")
        << c->text;
    EXPECT_TRUE(ok) << c->text;
    EXPECT_EQ(value, c->value) << c->text;
    EXPECT_EQ(rest, c->rest) << c->text;
  }
}

TEST_F(ExprTest, OperatorsAndPrecedence) {
  // Arithmetic and comparisons are unsigned: -7/2 is 0xFFFFFFF9 / 2 = 0x7FFFFFFC, and 5 < -1 is
  // true. Shift counts wrap at 32, so 1 << 33 gives 2. Prefix words bind tighter than the binary
  // operators: HIGH 0x1234+1 is 0x12 + 1. In the last group "3 | 1 ^ 1" is 3 | 0 = 3, where the
  // other binding would give 3 ^ 1 = 2.
  static const ValueCase cases[] = {
      {"1+2*3", 7, ""},            {"(1+2)*3", 9, ""},           {"2*3 mod 4", 2, ""},
      {"1 shl 4 + 1", 32, ""},     {"7/2", 3, ""},               {"-7/2", 0x7FFFFFFCu, ""},
      {"-2/2", 0x7FFFFFFFu, ""},   {"7 % 3", 1, ""},             {"10-3-2", 5, ""},
      {"100/10/5", 2, ""},         {"2-1+1", 2, ""},             {"3 < 5", T, ""},
      {"5 < -1", T, ""},           {"-1 > 5", T, ""},            {"5 <= 5", T, ""},
      {"4 >= 5", 0, ""},           {"3 = 3", T, ""},             {"3 == 3", T, ""},
      {"3 != 3", 0, ""},           {"3 != 4", T, ""},            {"!0", T, ""},
      {"!7", 0, ""},               {"not 0", T, ""},             {"NOT 1", 0, ""},
      {"~0", T, ""},               {"+5", 5, ""},                {"- -5", 5, ""},
      {"--5", 5, ""},              {"-(1)+2", 1, ""},            {"low 0x1234", 0x34, ""},
      {"high 0x1234", 0x12, ""},   {"HIGH 0x1234+1", 0x13, ""},  {"1 && 2", T, ""},
      {"1 && 0", 0, ""},           {"0 || 0", 0, ""},            {"0 || 5", T, ""},
      {"8 >> 1", 4, ""},           {"8 >>> 1", 4, ""},           {"8 shr 1", 4, ""},
      {"0x80000000 >> 31", 1, ""}, {"1 << 32", 1, ""},           {"1 << 33", 2, ""},
      {"1 SHL 31", 0x80000000u, ""}, {"3 <? 7", 3, ""},          {"3 >? 7", 7, ""},
      {"5 <? -1", 5, ""},          {"6 & 3", 2, ""},             {"6 and 3", 2, ""},
      {"6 | 3", 7, ""},            {"6 OR 3", 7, ""},            {"6 ^ 3", 5, ""},
      {"6 xor 3", 5, ""},          {"0xFFFFFFFF+2", 1, ""},      {"0x10000*0x10000", 0, ""},
      // Each pair of neighbouring levels, written so that the wrong binding gives another value.
      {"3 | 1 ^ 1", 3, ""},        {"6 ^ 3 & 5", 7, ""},         {"3 & 3 == 3", 3, ""},
      {"0 = 1 < 2", 0, ""},        {"1 <? 5 > 3", 0, ""},        {"1 <? 2 << 4", 1, ""},
      {"1 || 0 && 0", T, ""},      {"0 && 1 | 2", 0, ""},        {"2 + 3 * 4 - 1", 13, ""},
  };
  ExpectValues(std::begin(cases), std::end(cases));
}

TEST_F(ExprTest, PrimariesAndWhereTheExpressionStops) {
  // Gives "$" a known value. "%" and "$" depend on their place: "%101 % 3" is binary 5 modulo 3,
  // and "$" starts a hexadecimal number only when a digit follows. Without a device "$$" is the
  // address with one "$" left over. A word operator needs a blank after it, so "6 and(3)" ends
  // after the 6.
  CurrentAddress = 0x8000;
  static const ValueCase cases[] = {
      {"#10+$10+%10+10h", 50, ""}, {"'A'+1", 66, ""},       {"\"AB\"", 0x4142, ""},
      {"%101 % 3", 2, ""},         {"$+1", 0x8001, ""},      {"$", 0x8000, ""},
      {"$$", 0x8000, "$"},         {" 1+2 , 3", 3, ", 3"},   {"(1)", 1, ""},
      {"6 and(3)", 6, "and(3)"},   {"2 mod(3)", 2, "mod(3)"}, {"1 shl(2)", 1, "shl(2)"},
      {"2 )", 2, ")"},             {"5 ]", 5, "]"},        {"7 ; x", 7, "; x"},
  };
  ExpectValues(std::begin(cases), std::end(cases));
}

TEST_F(ExprTest, FailuresAndTheirMessages) {
  // A missing operand at the end of the text fails silently, while a character that cannot start
  // an operand is reported. In both cases the value becomes 0, which the start value of 99 makes
  // visible.
  struct Case {
    const char* text;
    std::string messages;
  } cases[] = {
      {"", ""},
      {"   ", ""},
      {"1+", ""},
      {"-", ""},
      {"(1+2", Error("')' expected")},
      {"(1+2 ]", Error("')' expected")},
      {"()", Error("Syntax error: )")},
      {"1+)", Error("Syntax error: )")},
      {"1 + ,2", Error("Syntax error: ,2")},
      {"{1}", Error("Syntax error: {1}")},  // braces need a device
      {"19b+1", Error("Digit not in base: 19b+1")},
      {"12G", ""},
      {"''", Error("Syntax error: ''")},
  };
  for (const Case& c : cases) {
    bool ok = true;
    uint32_t value = 99;
    std::string rest;
    EXPECT_EQ(Eval(c.text, ok, value, rest), c.messages) << c.text;
    EXPECT_FALSE(ok) << c.text;
    EXPECT_EQ(value, 0u) << c.text;
  }

  // Turning the switch off hides the syntax error but neither the failure nor the message about
  // the missing parenthesis.
  ReportSyntaxErrors = false;
  bool ok = true;
  uint32_t value = 99;
  std::string rest;
  EXPECT_EQ(Eval("1+)", ok, value, rest), "");
  EXPECT_FALSE(ok);
  EXPECT_EQ(Eval("(1", ok, value, rest), Error("')' expected"));
}

TEST_F(ExprTest, DivisionByZeroReportsAndGoesOn) {
  // The quotient or remainder counts as 0 and evaluation continues: 7/0*3+2 is 0 * 3 + 2 = 2, with
  // one message and a successful result.
  struct Case {
    const char* text;
    uint32_t value;
  } cases[] = {{"7%0", 0}, {"7 mod 0", 0}, {"7/0", 0}, {"7/0+1", 1}, {"7/0*3+2", 2}};
  for (const Case& c : cases) {
    bool ok = false;
    uint32_t value = 99;
    std::string rest;
    EXPECT_EQ(Eval(c.text, ok, value, rest), Error("Division by zero")) << c.text;
    EXPECT_TRUE(ok) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  PassNumber = 1;
  bool ok = false;
  uint32_t value = 99;
  std::string rest;
  EXPECT_EQ(Eval("1/0", ok, value, rest), "");
  EXPECT_TRUE(ok);
}

TEST_F(ExprTest, MessagesWaitForTheirPass) {
  PassNumber = 2;
  bool ok = true;
  uint32_t value = 0;
  std::string rest;
  EXPECT_EQ(Eval("1+)", ok, value, rest), "");  // a syntax error shows in pass 3 only
  EXPECT_FALSE(ok);
  EXPECT_EQ(Eval("(1", ok, value, rest), Error("')' expected"));
  // In pass 1 even the missing parenthesis stays silent, yet the result is still a failure, so
  // callers must test it and not wait for a message.
  PassNumber = 1;
  EXPECT_EQ(Eval("(1", ok, value, rest), "");
  EXPECT_FALSE(ok);
}

TEST_F(ExprTest, DeviceMemoryAndPageSymbols) {
  // Static, so the global Page never points at a dead object, even if an assertion ends the test
  // early.
  static CDevicePage page;
  page.Number = 5;
  DeviceID = "TEST";
  Page = &page;
  CurrentAddress = 0x8000;
  bool ok = false;
  uint32_t value = 99;
  std::string rest;
  EXPECT_EQ(Eval("$$+1", ok, value, rest), "");
  EXPECT_TRUE(ok);
  EXPECT_EQ(value, 6u);
  EXPECT_EQ(Eval("$", ok, value, rest), "");
  EXPECT_EQ(value, 0x8000u);

  // The expected word is built from the memory as it stands, low byte first. 0xFFFE is the last
  // address whose second byte still lies within 64K, so 0xFFFF is refused below.
  const uint32_t word = MemGetByte(0xFFFE) + 256u * MemGetByte(0xFFFF);
  EXPECT_EQ(Eval(" { 0xFFFE } ", ok, value, rest), "");
  EXPECT_TRUE(ok);
  EXPECT_EQ(value, word);
  EXPECT_EQ(rest, "");

  struct Case {
    const char* text;
    std::string messages;
  } failures[] = {
      {"{0xFFFF}", Error("Address in {..} must be less than FFFEh")},
      {"{-1}", Error("Address in {..} must be less than FFFEh")},
      {"{1", Error("'}' expected")},
      {"{1)", Error("'}' expected")},
      {"{}", Error("Syntax error: }")},  // an unreadable address is no address 0
      {"({1}", Error("')' expected")},
  };
  for (const Case& c : failures) {
    ok = true;
    EXPECT_EQ(Eval(c.text, ok, value, rest), c.messages) << c.text;
    EXPECT_FALSE(ok) << c.text;
  }
}

TEST_F(ExprTest, UndefinedLabelsCountAsZeroBeforePassThree) {
  PassNumber = 1;
  bool ok = false;
  uint32_t value = 99;
  std::string rest;
  // Cleared by hand before each evaluation whose mark is checked, so that a mark from an earlier
  // lookup cannot satisfy the test.
  UnresolvedLabel = 0;
  EXPECT_EQ(Eval("expr_test_unknown+1", ok, value, rest), "");
  EXPECT_TRUE(ok);
  EXPECT_EQ(value, 1u);
  EXPECT_NE(UnresolvedLabel, 0);

  // A word operator without its blank is a label name.
  UnresolvedLabel = 0;
  EXPECT_EQ(Eval("high(0x1234)", ok, value, rest), "");
  EXPECT_TRUE(ok);
  EXPECT_EQ(value, 0u);
  EXPECT_EQ(rest, "(0x1234)");
  EXPECT_NE(UnresolvedLabel, 0);

  // The label table is global and the label is not removed here, so the name carries a prefix that
  // other tests are unlikely to use.
  ASSERT_TRUE(LabelTable.Insert("expr_test_known", 0x1234, false, false));
  UnresolvedLabel = 0;
  EXPECT_EQ(Eval("?expr_test_known+1", ok, value, rest), "");
  EXPECT_TRUE(ok);
  EXPECT_EQ(value, 0x1235u);
  EXPECT_EQ(UnresolvedLabel, 0);
}

// The operator stack keeps the machine stack flat: run the deepest statements
// on a thread with a small stack.
void* RunDeepExpressions(void* result) {
  // Runs on the small thread and makes no checks itself: slots 0 to 3 take the success flags and
  // slots 4 to 7 the values, which the test compares after the join.
  std::string parens = std::string(2000, '(') + "1" + std::string(2000, ')');
  std::string minus = std::string(2000, '-') + "1";
  std::string mixed;
  for (int i = 0; i < 500; ++i) mixed += "-(~";
  mixed += "5";
  for (int i = 0; i < 500; ++i) mixed += ")";
  std::string chain = "1";
  for (int i = 0; i < 1000; ++i) chain += "+1";
  uint32_t* values = static_cast<uint32_t*>(result);
  Line a(parens), b(minus), c(mixed), d(chain);
  values[0] = EvaluateExpression(a.p, values[4]) ? 1 : 0;
  values[1] = EvaluateExpression(b.p, values[5]) ? 1 : 0;
  values[2] = EvaluateExpression(c.p, values[6]) ? 1 : 0;
  values[3] = EvaluateExpression(d.p, values[7]) ? 1 : 0;
  return nullptr;
}

TEST_F(ExprTest, DeepNestingNeedsNoDeepStack) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  // 256 KB over 2000 levels leaves about 131 bytes for each, too little for an evaluator that
  // calls itself several functions deep per bracket.
  pthread_attr_setstacksize(&attributes, 256 * 1024);
  uint32_t results[8] = {};
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attributes, RunDeepExpressions, results), 0);
  // The results live in this function's frame, so the thread has to finish before they are read or
  // the frame goes away.
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
  EXPECT_EQ(results[0], 1u);
  EXPECT_EQ(results[4], 1u);
  EXPECT_EQ(results[1], 1u);
  EXPECT_EQ(results[5], 1u);  // an even number of negations
  EXPECT_EQ(results[2], 1u);
  EXPECT_EQ(results[6], 505u);  // -(~x) is x + 1
  EXPECT_EQ(results[3], 1u);
  EXPECT_EQ(results[7], 1001u);
}

TEST_F(ExprTest, UnclosedBracketsAreEachReported) {
  bool ok = true;
  uint32_t value = 0;
  std::string rest;
  // Each open parenthesis is closed on its own at the end of the text, so two missing ones give
  // two messages; in "((1)" one is matched and one message remains.
  EXPECT_EQ(Eval("((1", ok, value, rest), Error("')' expected") + Error("')' expected"));
  EXPECT_FALSE(ok);
  EXPECT_EQ(Eval("((1)", ok, value, rest), Error("')' expected"));
  EXPECT_FALSE(ok);
}

}  // namespace
