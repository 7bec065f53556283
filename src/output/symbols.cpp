// Text files about the labels and breakpoints: the symbol file, the label
// table appended to the listing, the label list for emulators, the export
// file and the breakpoint list. The label files walk the label table in
// entry order; only the label table of a listing by source line sorts.
#include <algorithm>
#include <cstdio>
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

void HexText(uint32_t value, char* out) { std::snprintf(out, 9, "%04lX", static_cast<unsigned long>(value)); }

void OpenTextFile(CFile& file, const char* name) {
  if (IsSourceFile(name)) ReportError("Output file is a source file", name, LEVEL_FATAL);
  if (!file.Open(name, "w")) ReportError("Error opening file", name, LEVEL_FATAL);
}

void CloseTextFile(CFile& file, const char* name) {
  if (!file.Close()) ReportError("Write error (disk full?)", name, LEVEL_FATAL);
}

bool IsListedLabel(const CLabelEntry& entry) { return entry.Placeholder != 0xFF && !entry.Name.empty(); }

namespace {

CFile ExportFile;
CFile BreakpointFile;

}  // namespace

void WriteSymbolFile() {
  CFile file;
  OpenTextFile(file, SymbolFileName);
  char line[32];
  for (int i = 1; i < LabelTable.Count(); ++i) {
    const CLabelEntry& entry = LabelTable.Entry(i);
    if (!IsListedLabel(entry) || !IsLetter(entry.Name[0])) continue;
    std::snprintf(line, sizeof(line), ": equ 0x%08lX\n", static_cast<unsigned long>(entry.Value));
    file.WriteText(entry.Name.c_str());
    file.WriteText(line);
  }
  CloseTextFile(file, SymbolFileName);
}

namespace {

// The label table of a listing by source line: the lines of z80asm's label
// file, "NAME:<tab>equ $xxxx", sorted by name.
void WriteSourceLabelTable() {
  std::vector<CLabelEntry> entries;
  for (int i = 1; i < LabelTable.Count(); ++i) {
    const CLabelEntry entry = LabelTable.Entry(i);
    if (IsListedLabel(entry)) entries.push_back(entry);
  }
  std::sort(entries.begin(), entries.end(),
            [](const CLabelEntry& a, const CLabelEntry& b) { return a.Name < b.Name; });
  char line[32];
  for (const CLabelEntry& entry : entries) {
    std::snprintf(line, sizeof(line), ":\tequ $%04lx\n", static_cast<unsigned long>(entry.Value));
    ListingFile.WriteText(entry.Name.c_str());
    ListingFile.WriteText(line);
  }
}

}  // namespace

void WriteLabelTable() {
  if (!ListingFile.IsOpen()) return;
  if (ListingBySourceLine) {
    WriteSourceLabelTable();
    return;
  }
  ListingFile.WriteText("\nValue    Label\n");
  ListingFile.WriteText("------ - -----------------------------------------------------------\n");
  char hex[16];
  char line[32];
  for (int i = 1; i < LabelTable.Count(); ++i) {
    const CLabelEntry& entry = LabelTable.Entry(i);
    if (!IsListedLabel(entry)) continue;
    HexText(entry.Value, hex);
    std::snprintf(line, sizeof(line), "0x%s %c ", hex, entry.Used <= 0 ? 'X' : ' ');
    ListingFile.WriteText(line);
    ListingFile.WriteText(entry.Name.c_str());
    ListingFile.WriteText("\n");
  }
}

void WriteLabelsList() {
  CFile file;
  OpenTextFile(file, LabelsListFileName);
  char hex[16];
  char line[32];
  const bool halfPages = Device && Device->PageSize == kNextPageSize;
  const uint32_t halfPageSize = kNextPageSize;
  for (int i = 1; i < LabelTable.Count(); ++i) {
    const CLabelEntry& entry = LabelTable.Entry(i);
    if (!IsListedLabel(entry)) continue;
    const int32_t value = static_cast<int32_t>(entry.Value);
    if (value >= 0 && value < 0x4000) continue;
    // The pages are those of the 128K layout whatever the device; from
    // 0xC000 up it is the page that was mapped there when the label was
    // defined, 0 when none was.
    int page = entry.Page < 0 ? 0 : entry.Page;
    uint32_t address = entry.Value - 0xC000u;
    if (value >= 0xC000 && halfPages) {
      // The Next's 8 KiB pages pair into the 16 KiB banks that stand for
      // the 128K pages: page 2n+1 is the second half of bank n.
      address = (page & 1) * halfPageSize + (entry.Value & (halfPageSize - 1));
      page >>= 1;
    } else if (value >= 0x4000 && value < 0x8000) {
      page = 5;
      address = entry.Value - 0x4000u;
    } else if (value >= 0x8000 && value < 0xC000) {
      page = 2;
      address = entry.Value - 0x8000u;
    }
    HexText(address, hex);
    // Two hexadecimal digits: "0" and the digit for pages 0-9, and still
    // one number, read like the address, for the larger models' 10-63.
    std::snprintf(line, sizeof(line), "%02X:%s ", static_cast<unsigned>(page), hex);
    file.WriteText(line);
    file.WriteText(entry.Name.c_str());
    file.WriteText("\n");
  }
  CloseTextFile(file, LabelsListFileName);
}

void DeriveExportFileName(const char* sourceName) {
  // Only the file's own name is cut, so "./game.asm" and "src.v2/game.asm"
  // keep their folders.
  const char* own = sourceName + PlatformFileNameStart(sourceName);
  const char* dot = std::strchr(own, '.');
  const size_t keep = dot ? static_cast<size_t>(dot - sourceName) : std::strlen(sourceName);
  std::string name(sourceName, keep);
  name += ".exp";
  CopyText(ExportFileName, sizeof(ExportFileName), name.c_str());
  ReportWarning("[EXPORT] Filename for exportfile was not indicated. Output will be in", ExportFileName,
                LEVEL_ANY);
}

void WriteExport(const char* name, uint32_t value) {
  if (!ExportFile.IsOpen()) OpenTextFile(ExportFile, ExportFileName);
  char line[32];
  std::snprintf(line, sizeof(line), ": EQU 0x%08lX\n", static_cast<unsigned long>(value));
  ExportFile.WriteText(name);
  ExportFile.WriteText(line);
}

void OpenBreakpointList() { OpenTextFile(BreakpointFile, BreakpointFileName); }

void WriteBreakpoint(uint32_t address, char mode) {
  if (!BreakpointFile.IsOpen()) return;
  char line[16];
  std::snprintf(line, sizeof(line), "%c0=0x%04lX\n", mode, static_cast<unsigned long>(address & 0xFFFF));
  BreakpointFile.WriteText(line);
}

bool CloseExportFile() { return ExportFile.Close(); }

bool CloseBreakpointList() { return BreakpointFile.Close(); }
