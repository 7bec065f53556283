// Output: the emitter through which every byte passes, the binary output
// files (OUTPUT, --raw), the listing, and the text files about labels and
// breakpoints.
#pragma once

#include <cstdint>

#include "driver/platform.h"

struct CLabelEntry;

// ---- Addresses (reset each pass) ---------------------------------------------------
extern uint32_t CurrentAddress;
extern uint32_t RealAddress;
extern bool DispActive;

// ---- Emitter -----------------------------------------------------------------------
constexpr int kOutputBufferSize = 8192;
constexpr int kLineBytesSize = 65536;
constexpr int kOutputFileNameSize = 2048;
// No Spectrum program needs a binary file of more: the largest machine has
// 1 MiB of memory. OUTPUT and raw files, SIZE, DS and INCBIN stop here, so a
// mistyped count cannot fill a disk.
constexpr uint32_t kMaxOutputFileSize = 1u << 24;
// The fatal "TEXT 16777216 bytes", with the detail.
[[noreturn]] void ReportOverSizeCap(const char* text, const char* detail);

enum { OUTPUT_TRUNCATE = 0, OUTPUT_REWRITE = 1, OUTPUT_APPEND = 2 };

extern int64_t OutputSize;       // set by SIZE; -1 when none
extern uint32_t BytesWritten;
// Bytes of pass 3 on their way to the output and raw files; FlushOutput
// empties it. Binary inclusion appends to it directly.
extern uint8_t OutputBuffer[kOutputBufferSize];
extern int OutputBufferCount;
extern char OutputFileName[kOutputFileNameSize];

void PutByte(int value);
void EmitByte(int value);
void EmitWord(int value);
// list ends with -1; a list that starts with -1 is an illegal instruction.
void EmitBytes(const int* list);
// The bytes of one instruction, at most kInstructionBlockSize; a count of 0
// is an illegal instruction (bytes are not read then). The emitter copies a
// whole block of kInstructionBlockSize from bytes in one step, however few
// it emits, so the caller's block must be that long.
constexpr int kInstructionBlockSize = 16;
void EmitInstruction(const uint8_t* bytes, int count);
// count bytes of data (none for 0), in one copy where the output buffer has room.
void EmitByteArray(const uint8_t* bytes, int count);
// Returns CurrentAddress as it was before the block.
uint32_t EmitBlock(int value, uint32_t count, bool keepMemory);
void FlushOutput();
void StartOutput();
void OpenOutput(int mode);
void CloseOutput();
void SwitchOutput(const char* name, int mode);
void SeekOutput(int32_t offset, bool relative);
void CloseAllFiles();
void OpenListing();
bool FileExists(const char* name);

// ---- Listing -------------------------------------------------------------------------
extern int LineBytes[kLineBytesSize];
extern int LineBytesCount;
extern int64_t ListAddress;      // -1 when the statement emitted nothing
extern uint32_t NextListAddress;
extern bool ExpandingLines;
extern bool LineListed;
extern CFile ListingFile;

// The listing in the layout that source-level debuggers read (z80asm's
// --list, --lst-format=z80asm): one line per physical source line, with the
// source text as the file has it, and the generated lines of macro
// expansions and DUP replays between their call and an end line. Set from
// the first pass while such a listing is open; the hooks below take effect
// in pass 3.
extern bool ListingBySourceLine;
// AssembleFile, once the file is open and before its statements, and after
// its last one; name as the command line or the INCLUDE gave it, path as it
// was opened.
void ListSourceFileStart(const char* name, const char* path);
void ListSourceFileEnd(const char* name);
// A macro expansion or a DUP replay: its statements are listed as lines of
// their own, then "# End of macro NAME".
void ListGeneratedStart();
void ListGeneratedEnd(const char* name);
// Bytes of the statement's record (from first, count of them) that the
// layout shows by their form: one string of a byte list, or a filled block
// (DS N: zeros; DS N,V: the byte V).
enum { LISTED_STRING, LISTED_ZEROS, LISTED_FILL };
void MarkListedBytes(int first, int count, int form, int value);
// After pass 3: the final address line of the source-line layout.
void FinishListing();
// The end of a run: the source files the listing reads closed, its memory freed.
void ReleaseListing();

// The full listing paths, for a listing that is open.
void ListStatementLine();
void ListSkippedStatementLine(const char* text);
// ListLine runs for every statement and most runs ask for no listing: it
// tests the file inline. Without an open listing a statement only drops its
// byte record, in every pass, which is what the full path does then too.
inline void ListLine() {
  if (!ListingFile.IsOpen()) {
    LineListed = false;
    LineBytesCount = 0;
    return;
  }
  ListStatementLine();
}
inline void ListSkippedLine(const char* text) {
  if (!ListingFile.IsOpen()) {
    LineListed = false;
    LineBytesCount = 0;
    return;
  }
  ListSkippedStatementLine(text);
}

// ---- Symbol, export, label-list and breakpoint files --------------------------------
// Text files, one line feed after each line. A file that cannot be created
// is "Error opening file"; one that lost bytes (a full disk) is
// "Write error (disk full?)" with its name; both end the run.
void WriteLabelTable();   // --lstlab: appended to the listing after pass 3
void WriteSymbolFile();   // --sym, after pass 3
void WriteLabelsList();   // LABELSLIST, after pass 3
// --memmap, after pass 3: what pass 3 wrote, page by page; an SVG picture
// when the name ends in ".svg".
void WriteMemoryMap();
// A label that was only looked up never got a value, and one removed by
// UNDEFINE has lost its name: neither belongs in a label file.
bool IsListedLabel(const CLabelEntry& entry);
// The text files' opener and closer, with their messages.
void OpenTextFile(CFile& file, const char* name);
void CloseTextFile(CFile& file, const char* name);
// EXPORT without --exp: the export file is named after the source file,
// in its folder, its name cut at the first '.'; the choice is warned of.
void DeriveExportFileName(const char* sourceName);
void WriteExport(const char* name, uint32_t value);  // EXPORT in pass 3
void OpenBreakpointList();                           // BPLIST in pass 1
void WriteBreakpoint(uint32_t address, char mode);   // SETBP in pass 2; mode r, w or x
// Called by CloseAllFiles; false when the file did not receive every byte.
bool CloseExportFile();
bool CloseBreakpointList();
// Upper-case hexadecimal without leading zeros, but at least four digits.
void HexText(uint32_t value, char* out /* at least 9 bytes */);

// ---- Dependency file (--dep) ----------------------------------------------------------
// While it is asked for, every file the run opens for writing is a target,
// and every input noted here a prerequisite, each once, in the order first
// met. Nothing is kept, and noting costs a test, when it is not.
extern bool DependenciesTracked;
void StartDependencies();
void RecordInputFile(const char* name);
// A source, an INCLUDE, an INCBIN, INCHOB or INCTRD file or a disk image,
// by the name it was opened with; a file only tested or probed is none.
inline void NoteInputFile(const char* name) {
  if (DependenciesTracked) RecordInputFile(name);
}
// After a run without errors, when every other file is written: the rule.
void WriteDependencyFile();
// The end of every run: one that did not write the rule removes a stale one.
void EndDependencies();
void ReleaseDependencies();
