// The label list, the breakpoint list and their directives with a device
// active, the export file name chosen from the source name, and the label
// files leaving out entries that are not labels.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "device/device.h"
#include "directives/directives.h"
#include "driver/driver.h"
#include "driver/platform.h"
#include "output/output.h"
#include "source/source.h"
#include "tables/tables.h"

namespace {

// Drives the directive handlers and file writers directly, without an assembly run, and compares
// the files and console text they leave behind. The tests act through the program's globals: a
// test sets PassNumber, feeds operands through Run, and reads the result back with Read from a
// temporary folder of its own. Because names, label table, device and pass outlive a test, SetUp
// and TearDown both reset them. Pass order matters: file names are taken in pass 1, breakpoint
// lines are written in pass 2, and their errors are printed in pass 3.
class SymbolFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so the pattern has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/brimvex-symbols.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    LabelTable.RemoveAll();
    ResetDiagnostics();
    LabelsListFileName[0] = BreakpointFileName[0] = SymbolFileName[0] = ExportFileName[0] = 0;
    CurrentFileName[0] = 0;
    CurrentLine = 1;
    CurrentAddress = 0;
    PassNumber = 1;
    // A non-null DeviceID counts as an active device; the test for the case without one sets it
    // back to null.
    DeviceID = "TEST";
  }
  void TearDown() override {
    DeviceID = nullptr;
    PassNumber = 1;
    // Closed before the folder is removed. The result is not checked, since a test may leave a
    // list open on /dev/full, where closing can fail.
    CloseBreakpointList();
    LabelTable.RemoveAll();
    LabelsListFileName[0] = BreakpointFileName[0] = SymbolFileName[0] = ExportFileName[0] = 0;
    std::system(("rm -rf '" + dir + "'").c_str());
  }

  // Runs a directive handler on the operands, as ParseLine would, on a new
  // line; returns what it printed.
  std::string Run(void (*handler)(), const std::string& operands) {
    ++CurrentLine;
    std::snprintf(LineBuffer, sizeof(LineBuffer), " directive %s", operands.c_str());
    InstructionStart = LineBuffer + 1;
    // Offset 10 is the blank after the nine letters of "directive", so a handler starts in front
    // of its operands and has to skip that blank itself.
    ParsePointer = LineBuffer + 10;
    testing::internal::CaptureStdout();
    handler();
    // Text still held in the program's own console buffer would miss the capture, so it is flushed
    // before the capture ends.
    ConsoleFlush();
    // Copied because the next Run overwrites LineBuffer, into which ParsePointer points.
    rest = ParsePointer;
    return testing::internal::GetCapturedStdout();
  }
  static std::string Read(const std::string& path) {
    std::ifstream file(path);
    // Keeps a file that was never created apart from an empty one, which reads as "".
    if (!file) return "(no file)";
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  std::string dir;
  std::string rest;
};

TEST_F(SymbolFilesTest, LabelsListTakesItsNameInPassOneAndListsPagesOfThe128KLayout) {
  const std::string name = dir + "/labels.txt";
  EXPECT_EQ(Run(LabelsListDirective, "\"" + name + "\""), "");
  EXPECT_STREQ(LabelsListFileName, name.c_str());
  PassNumber = 3;
  EXPECT_EQ(Run(LabelsListDirective, "\"other.txt\""), "");
  EXPECT_STREQ(LabelsListFileName, name.c_str()) << "later passes only skip the operand";

  LabelTable.Insert("rom", 0x1000, false, false);
  LabelTable.Insert("screen", 0x6000, false, false);
  LabelTable.Insert("main", 0x8000, false, false);
  LabelTable.Insert("gone", 0x9000, false, false);
  LabelTable.Remove("gone");
  uint32_t value;
  // Looking up an unknown name leaves a placeholder in the table, which the list must skip just
  // like the removed entry.
  LabelTable.GetValue("undefined", value);
  LabelTable.Insert("data", 0xC010, false, false);
  LabelTable.Insert("top", 0xFFFF, false, false);
  LabelTable.Insert("negative", 0xFFFFFFFF, false, false);
  LabelTable.Insert("beyond", 0x12345, false, false);
  PassNumber = 9999;
  WriteLabelsList();
  // Addresses below 0x4000 are left out, so "rom" is missing. The others become a page and an
  // offset in their 16K slot: 0x6000 - 0x4000 gives 05:2000. From 0xC000 up the offset is not cut
  // to 16K: 0x12345 - 0xC000 = 0x6345, and 0xFFFFFFFF gives FFFF3FFF.
  EXPECT_EQ(Read(name),
            "05:2000 screen\n"
            "02:0000 main\n"
            "00:0010 data\n"
            "00:3FFF top\n"
            "00:FFFF3FFF negative\n"
            "00:6345 beyond\n");
}

TEST_F(SymbolFilesTest, MissingFileNameIsReportedInPassOne) {
  const uint32_t errors = ErrorCount;
  // The message quotes the statement from InstructionStart, so it ends with the blank that Run
  // puts before the empty operand.
  EXPECT_EQ(Run(LabelsListDirective, ""), "error: [LABELSLIST] Syntax error. No parameters: directive \n");
  EXPECT_EQ(Run(BreakpointListDirective, "  "), "error: [BPLIST] Syntax error. No parameters\n");
  EXPECT_EQ(ErrorCount, errors + 2);
  EXPECT_STREQ(LabelsListFileName, "");
  EXPECT_STREQ(BreakpointFileName, "");
}

TEST_F(SymbolFilesTest, BreakpointsAreWrittenInPassTwoWithTheirModes) {
  const std::string name = dir + "/bp.txt";
  Run(BreakpointListDirective, name);
  EXPECT_STREQ(BreakpointFileName, name.c_str());
  EXPECT_EQ(Read(name), "") << "created by BPLIST";

  // Without operands the current address is used with mode r. The mode must follow the comma
  // directly, in either case: a blank, a quote or nothing there is an unsupported mode, while "1+"
  // fails earlier as an expression.
  const char* const statements[] = {"", "0x9000,w", "0x9000,X", "0x12345,x", "0x9000, w",
                                    "0x9000,'w'", "0x9000,", "1+", "0x9000,r"};
  for (int pass = 1; pass <= 3; ++pass) {
    PassNumber = pass;
    // Each pass starts again from the same address and line, as it would when reading the same
    // source again.
    CurrentAddress = 0x8000;
    CurrentLine = 100;
    std::string console;
    for (const char* operands : statements) console += Run(SetBreakpointDirective, operands);
    if (pass < 3) {
      EXPECT_EQ(console, "") << pass;
    } else {
      EXPECT_EQ(console,
                "error: [SETBP] Unsupported mode\n"
                "error: [SETBP] Unsupported mode\n"
                "error: [SETBP] Unsupported mode\n"
                "error: [SETBP] Syntax error\n");
    }
  }
  ASSERT_TRUE(CloseBreakpointList());
  // Five lines for three passes show that a single pass writes. 0x12345 is cut to 16 bits and
  // listed as 0x2345.
  EXPECT_EQ(Read(name),
            "r0=0x8000\n"
            "w0=0x9000\n"
            "x0=0x9000\n"
            "x0=0x2345\n"
            "r0=0x9000\n");
}

TEST_F(SymbolFilesTest, DirectivesWithoutDeviceNameNoFile) {
  DeviceID = nullptr;
  for (int pass = 1; pass <= 3; ++pass) {
    PassNumber = pass;
    const std::string expected =
        pass == 1 ? "" : "error: BPLIST only allowed in real device emulation mode (See DEVICE)\n";
    EXPECT_EQ(Run(BreakpointListDirective, "\"" + dir + "/bp.txt\", 1"), expected);
    // BPLIST consumes its file name even when it refuses to act, so just the text after the name
    // remains.
    EXPECT_EQ(rest, ", 1");
    EXPECT_EQ(Run(SetBreakpointDirective, "0x9000,w"), "");
    EXPECT_EQ(rest, " 0x9000,w") << "left for the leftover check";
  }
  EXPECT_STREQ(BreakpointFileName, "");
  EXPECT_EQ(Read(dir + "/bp.txt"), "(no file)");
}

TEST_F(SymbolFilesTest, ExportFileIsNamedAfterTheSourceInItsFolder) {
  // The extension is cut at the first dot of the last path component, so d.e.f becomes d.exp. Dots
  // in folder names do not count: /abs/x.y/z has no extension and gets .exp appended.
  const struct {
    const char* source;
    const char* exported;
  } cases[] = {
      {"game.asm", "game.exp"},           {"./game.asm", "./game.exp"},
      {"src.v2/game.asm", "src.v2/game.exp"}, {"game", "game.exp"},
      {"a/b.c/d.e.f", "a/b.c/d.exp"},     {"/abs/x.y/z", "/abs/x.y/z.exp"},
  };
  for (const auto& c : cases) {
    ExportFileName[0] = 0;
    testing::internal::CaptureStdout();
    DeriveExportFileName(c.source);
    ConsoleFlush();
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_STREQ(ExportFileName, c.exported) << c.source;
    EXPECT_EQ(console, std::string("warning: [EXPORT] Filename for exportfile was not indicated. "
                                   "Output will be in: ") +
                           c.exported + "\n");
  }
}

TEST_F(SymbolFilesTest, RemovedAndUndefinedEntriesAreInNoLabelFile) {
  LabelTable.Insert("kept", 0x8000, false, false);
  LabelTable.Insert("gone", 0x8001, false, false);
  LabelTable.Remove("gone");
  uint32_t value;
  LabelTable.GetValue("m.never", value);
  // Defined after the removed entry and the placeholder, so a writer that stopped at the first
  // skipped entry would lose it.
  LabelTable.Insert("last", 0x8002, false, false);
  PassNumber = 9999;

  const std::string symbols = dir + "/x.sym";
  std::snprintf(SymbolFileName, sizeof(SymbolFileName), "%s", symbols.c_str());
  WriteSymbolFile();
  EXPECT_EQ(Read(symbols), "kept: equ 0x00008000\nlast: equ 0x00008002\n");

  const std::string listing = dir + "/x.lst";
  // WriteLabelTable writes into the already open ListingFile, which is closed before reading so
  // that buffered text reaches the disk.
  ASSERT_TRUE(ListingFile.Open(listing.c_str(), "w"));
  WriteLabelTable();
  ASSERT_TRUE(ListingFile.Close());
  EXPECT_EQ(Read(listing),
            "\nValue    Label\n"
            "------ - -----------------------------------------------------------\n"
            "0x8000 X kept\n"
            "0x8002 X last\n");
}

// Files that cannot be created or lose bytes end the run with status 1
// (the messages themselves are checked by the golden cases).
TEST_F(SymbolFilesTest, LostLabelListAndBreakpointListEndTheRun) {
  LabelTable.Insert("main", 0x8000, false, false);
  PassNumber = 9999;
  // A folder cannot be opened for writing, which makes creating the file fail.
  std::snprintf(LabelsListFileName, sizeof(LabelsListFileName), "%s", dir.c_str());
  // EXPECT_EXIT runs the call in a child process, so the exit does not end the tests and the label
  // table here stays as it was.
  EXPECT_EXIT(WriteLabelsList(), testing::ExitedWithCode(1), "");
  // On Linux /dev/full opens normally but refuses written data for lack of space, so this reaches
  // the lost-bytes case instead of the failed open.
  std::snprintf(LabelsListFileName, sizeof(LabelsListFileName), "/dev/full");
  EXPECT_EXIT(WriteLabelsList(), testing::ExitedWithCode(1), "");

  PassNumber = 1;
  Run(BreakpointListDirective, "/dev/full");
  PassNumber = 2;
  Run(SetBreakpointDirective, "0x8000");
  PassNumber = 9999;
  // The breakpoint line was accepted in pass 2 without ending the run; the loss has to be noticed
  // at the latest when the files are closed.
  EXPECT_EXIT(CloseAllFiles(), testing::ExitedWithCode(1), "");
}

}  // namespace
