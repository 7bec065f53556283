// The assembler's driver: command-line settings, the three passes, the
// per-pass reset, the orderly exit, and the one way messages are reported.
#pragma once

#include <cstdint>
#include <string>

struct CStringList;

// ---- Fixed sizes -----------------------------------------------------------
constexpr int kFileNameSize = 2048;     // a file-name setting, with its NUL
constexpr int kMaxSourceFiles = 128;    // command-line source files
constexpr int kSourceNameSize = 260;    // one command-line source file name
constexpr int kMessageBufferSize = 4096;

// ---- Settings from the command line (run-wide) ----------------------------
extern char RawFileName[kFileNameSize];
extern char ListingFileName[kFileNameSize];
extern char SymbolFileName[kFileNameSize];
extern char ExportFileName[kFileNameSize];
extern char LabelsListFileName[kFileNameSize];
extern char BreakpointFileName[kFileNameSize];
extern char MemoryMapFileName[kFileNameSize];  // --memmap
// --lst-format: the listing's layout.
enum { LISTING_DEFAULT = 0, LISTING_Z80ASM = 1 };
extern int ListingFormat;
extern char DependencyFileName[kFileNameSize];  // --dep
extern bool LabelTableInListing;   // --lstlab
extern bool FullPathInMessages;    // --fullpath
extern bool ReversePop;            // --reversepop
extern bool NoBanner;              // --nologo
extern bool FakeInstructions;      // on unless --nofakes
extern bool CharacterConversion;   // --dos866, changed by ENCODING
extern bool DirectivesAtLineStart; // --dirbol
extern bool ZxNext;                // --zxnext: the Z80N instructions of the ZX Spectrum Next
// --msg-format=gnu: messages read FILE:LINE[:COLUMN]: error: TEXT, the form
// editors and build tools match; otherwise FILE(LINE): error: TEXT.
extern bool GnuMessageFormat;
extern bool HelpRequested;         // --help: the usage text, nothing assembled
extern bool VersionRequested;      // --version: the banner line alone

extern char SourceFiles[kMaxSourceFiles][kSourceNameSize];
extern int SourceFileCount;
extern int CurrentSourceFile;      // the SourceFiles entry being assembled
extern CStringList* IncludePaths;  // searched first to last, "." last
extern std::string CurrentDirectory;
extern std::string WorkingDirectory;  // the process's, read once at the start

// ---- Shared run state --------------------------------------------------------
extern int PassNumber;             // 1, 2, 3; 9999 while the final files are written
extern uint32_t ErrorCount;
extern uint32_t WarningCount;
extern uint32_t MaxLineNumber;
extern int LineNumberWidth;

// Parses consecutive options from argv[index]; leaves index at the first
// argument that is not an option.
void ParseCommandLine(int argc, char** argv, int& index);
void InitPass(int pass);
// Frees every table, device and list the run holds.
void ReleaseTables();
// The end of every run, ordinary or fatal: closes every file still open
// (flushing it), then ReleaseTables, then flushes the console.
void EndRun();
// EndRun, then the process ends with code.
[[noreturn]] void ExitAssembler(int code);
// Writes the text and a line end to the console and flushes it.
void PrintLine(const char* text);
// The whole program; returns the exit status.
int RunAssembler(int argc, char** argv);

// ---- Diagnostics -------------------------------------------------------------
enum {
  LEVEL_ANY = 0,
  LEVEL_PASS1 = 1,
  LEVEL_PASS2 = 2,
  LEVEL_PASS3 = 3,
  LEVEL_FATAL = 4,
  LEVEL_PASS3_ONCE = 5,
  LEVEL_PASS2_ALONE = 6,
};

// While above 0, errors other than fatal ones and warnings are neither
// shown nor counted (a check whose failure the caller reports itself).
extern int DiagnosticsMuted;
// detail may be null. Does not return for LEVEL_FATAL.
void ReportError(const char* message, const char* detail, int level);
void ReportWarning(const char* message, const char* detail, int level);
// Resets the line-suppression memory; for tests that drive the reporters directly.
void ResetDiagnostics();
