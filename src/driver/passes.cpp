// The three passes over all source files, the per-pass reset with its
// predefined symbols, and the orderly ways out of the program.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "device/device.h"
#include "directives/directives.h"
#include "driver/driver.h"
#include "driver/platform.h"
#include "output/output.h"
#include "source/source.h"
#include "tables/tables.h"
#include "z80/z80.h"

int PassNumber = 1;
uint32_t ErrorCount = 0;
uint32_t WarningCount = 0;
uint32_t MaxLineNumber = 0;
int LineNumberWidth = 1;
int CurrentSourceFile = 0;

namespace {

const char* const kBanner = "Brimvex Z80 Cross-Assembler v1.08";

const char* const kUsage[] = {
    kBanner,
    "Brimvex: a Z80 cross-assembler for the ZX Spectrum family.",
    "Written by the Brimvex developers.",
    "\nUsage:\nbrimvex [options] sourcefile(s)",
    "\nOption flags as follows:",
    "  --help                   Help information (you see it)",
    "  --version                Show version information and exit",
    "  -i<path> or -I<path> or --inc=<path>",
    "                           Include path",
    "  --lst=<filename>         Save listing to <filename>",
    "  --lstlab                 Enable label table in listing",
    "  --lst-format=<layout>    Listing layout: default, or z80asm (for debuggers)",
    "  --sym=<filename>         Save symbols list to <filename>",
    "  --exp=<filename>         Save exports to <filename> (see EXPORT pseudo-op)",
    "  --raw=<filename>         Save all output to <filename> ignoring OUTPUT pseudo-ops",
    "  --memmap=<filename>      Save memory map to <filename> (SVG picture if *.svg)",
    "  --dep=<filename>         Save make dependencies (outputs: inputs) to <filename>",
    "  Note: use OUTPUT, and other pseudo-ops to control output",
    " Logging:",
    "  --nologo                 Do not show startup message",
    "  --msg=error              Show only error messages",
    "  --msg=all                Show all messages (by default)",
    "  --fullpath               Show full path to error file",
    "  --msg-format=<form>      Message form: default (file(line):) or gnu (file:line:)",
    " Other:",
    "  --reversepop             Enable reverse POP order (as in base Kelmor version)",
    "  --dirbol                 Enable processing directives from the beginning of line",
    "  --nofakes                Disable fake instructions",
    "  --zxnext                 Enable the Z80N instructions of the ZX Spectrum Next",
    "  --dos866                 Encode from Windows codepage to DOS 866 (Cyrillic)",
};

void PrintUsage() {
  for (const char* line : kUsage) PrintLine(line);
}

void PrintPassLine(int pass) {
  char line[64];
  std::snprintf(line, sizeof(line), "Pass %d complete (%lu errors)", pass,
                static_cast<unsigned long>(ErrorCount));
  PrintLine(line);
}

// Any allocation that fails ends the run the way every other fatal error
// does; a second failure while reporting it ends the process at once.
void OutOfMemory() {
  std::set_new_handler(nullptr);
  ReportError("No enough memory!", nullptr, LEVEL_FATAL);
}

// A source that makes the run write more than any program needs (a save
// directive or a flood of messages in a long DUP) ends with this.
constexpr uint64_t kMaxBytesWritten = uint64_t(4) << 30;
constexpr uint64_t kMaxFilesWritten = 65536;

void TooMuchWritten(const char* message) { ReportError(message, nullptr, LEVEL_FATAL); }

void AssembleAllFiles() {
  for (CurrentSourceFile = 0; CurrentSourceFile < SourceFileCount; ++CurrentSourceFile)
    AssembleFile(SourceFiles[CurrentSourceFile]);
  CurrentSourceFile = 0;
}

}  // namespace

void PrintLine(const char* text) {
  ConsoleWrite(text);
  ConsoleWrite("\n");
  ConsoleFlush();
}

void InitPass(int pass) {
  static const uint32_t kWidthSteps[] = {9, 99, 999, 9999, 99999, 999999};
  LineNumberWidth = 1;
  for (uint32_t step : kWidthSteps)
    if (MaxLineNumber > step) ++LineNumberWidth;

  ResetLabelScope();

  ExpandingLines = false;
  PassNumber = pass;
  StartStatementCount();
  MapAddress = 0;
  CurrentAddress = 0;
  AssemblyRunning = true;
  CompiledLines = 0;
  CurrentLine = 0;
  DispActive = false;
  RealAddress = 0;
  ListAddress = 0;
  NextListAddress = 0;
  MacroCounter = 0;
  InMacroBody = false;
  CommentDepth = 0;
  SizeSeen = false;

  ResetStructures();
  MacroTable.Reset();
  DefineTable.Reset();
  MacroArgumentTable.Reset();

  DefineTable.Replace("_BRIMVEX", "1");
  DefineTable.Replace("_VERSION", "\"1.08\"");
  DefineTable.Replace("_RELEASE", "0");
  DefineTable.Replace("_ERRORS", "0");
  DefineTable.Replace("_WARNINGS", "0");
}

void ReleaseTables() {
  ReleaseListing();
  ReleaseDevices();
  ReleaseWrittenRuns();
  ResetMapStack();
  ReleaseNameTables();
  ReleaseRepeatBlocks();
  ReleaseParser();
  ReleaseReader();
  ReleaseSubstitution();
  ReleaseDependencies();
  FreeStringList(IncludePaths);
}

void EndRun() {
  // The files first, while the tables are still there for a message about
  // one of them (a full disk): the run-wide ones in the order the emitter
  // gives, then whatever a directive had open when a fatal error cut it
  // short. Closed here, in every pass, they are complete when the process
  // ends, and no destructor of an object with static storage is left
  // anything to do.
  CloseAllFiles();
  PlatformCloseAllFiles();
  // A run that did not write its rule (an error, a fatal end) leaves no
  // rule of an earlier run behind either; the sources are still known here.
  EndDependencies();
  ReleaseTables();
  ConsoleFlush();
}

void ExitAssembler(int code) {
  EndRun();
  std::exit(code);
}

int RunAssembler(int argc, char** argv) {
  std::set_new_handler(OutOfMemory);
  // Whatever a source makes the assembler hold (defines, macros, bodies),
  // a runaway one ends with "No enough memory!" instead of taking the
  // machine; real programs need a few megabytes.
  PlatformLimitMemory(uint64_t(4) << 30);
  PlatformLimitWrites(kMaxBytesWritten, kMaxFilesWritten, TooMuchWritten);
  if (argc < 2) {
    PrintUsage();
    EndRun();
    return 1;
  }

  RawFileName[0] = ListingFileName[0] = SymbolFileName[0] = ExportFileName[0] = 0;
  LabelsListFileName[0] = BreakpointFileName[0] = DependencyFileName[0] = 0;
  MemoryMapFileName[0] = 0;
  ListingFormat = LISTING_DEFAULT;
  const uint32_t startTicks = PlatformTicks();
  CurrentDirectory = WorkingDirectory = PlatformWorkingDirectory();
  FreeStringList(IncludePaths);
  IncludePaths = new CStringList(".");

  // Source files beyond the table, or names it cannot hold, stop the run:
  // assembling only some of the sources would write wrong files.
  bool sourceListBroken = false;
  int index = 1;
  while (index < argc) {
    ParseCommandLine(argc, argv, index);
    if (index >= argc) break;
    const char* name = argv[index++];
    if (SourceFileCount >= kMaxSourceFiles) {
      PrintLine((std::string("Too many source files (at most 128): ") + name).c_str());
      sourceListBroken = true;
    } else if (std::strlen(name) >= static_cast<size_t>(kSourceNameSize)) {
      PrintLine((std::string("Source file name too long: ") + name).c_str());
      sourceListBroken = true;
    } else {
      std::strcpy(SourceFiles[SourceFileCount++], name);
    }
  }

  // Asked for help or the version, the program assembles nothing and has
  // nothing to report but what was asked for.
  if (HelpRequested || VersionRequested) {
    if (HelpRequested) PrintUsage();
    else PrintLine(kBanner);
    EndRun();
    return 0;
  }
  // From here on the run writes its rule or, when it fails, leaves none.
  if (DependencyFileName[0]) StartDependencies();

  if (!NoBanner) PrintLine(kBanner);
  if (SourceFileCount == 0 || SourceFiles[0][0] == 0) {
    PrintLine("No inputfile(s)");
    EndRun();
    return 1;
  }
  if (sourceListBroken) {
    EndRun();
    return 1;
  }

  RegisterMnemonics();
  RegisterDirectives();

  const bool conversion = CharacterConversion;
  InitPass(1);
  OpenListing();

  AssembleAllFiles();
  ReportOpenBlocks();
  PrintPassLine(1);

  for (int pass = 2; pass <= 3; ++pass) {
    // Every pass starts with the command line's setting: a pass that began
    // with the setting an ENCODING left at the end of the previous one would
    // convert the statements before that ENCODING too.
    CharacterConversion = conversion;
    InitPass(pass);
    if (pass == 3) {
      StartOutput();
      // Only a run that asks for the map keeps the runs of writes.
      if (MemoryMapFileName[0]) KeepWrittenRuns();
    }
    AssembleAllFiles();
    ReportOpenBlocks();
    CloseDisplacement();
    if (pass == 2) PrintPassLine(2);
    else PrintLine("Pass 3 complete");
  }

  PassNumber = 9999;
  FinishListing();
  if (LabelTableInListing) WriteLabelTable();
  CloseAllFiles();
  if (LabelsListFileName[0]) WriteLabelsList();
  if (SymbolFileName[0]) WriteSymbolFile();
  if (MemoryMapFileName[0]) WriteMemoryMap();
  // Last of the files, once every other one is written: a rule only for a
  // run without errors, which the summary then counts as it counts others.
  if (DependencyFileName[0] && ErrorCount == 0) WriteDependencyFile();

  char summary[160];
  std::snprintf(summary, sizeof(summary),
                "Errors: %lu, warnings: %lu, compiled: %lu lines, work time: %.3f seconds",
                static_cast<unsigned long>(ErrorCount), static_cast<unsigned long>(WarningCount),
                static_cast<unsigned long>(CompiledLines),
                static_cast<uint32_t>(PlatformTicks() - startTicks) / 1000.0);
  PrintLine(summary);

  EndRun();
  return ErrorCount == 0 ? 0 : 1;
}
