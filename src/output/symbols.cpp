// Text files about the labels, written after pass 3: the symbol file, the
// label table appended to the listing, and the label list for emulators.
// All walk the label table in entry order; none sorts.
#include <cstdio>

#include "driver/driver.h"
#include "driver/platform.h"
#include "expr/expr.h"
#include "output/output.h"
#include "source/source.h"
#include "tables/tables.h"

void HexText(uint32_t value, char* out) { std::snprintf(out, 9, "%04lX", static_cast<unsigned long>(value)); }

namespace {

void OpenTextFile(CFile& file, const char* name) {
  if (IsSourceFile(name)) ReportError("Output file is a source file", name, LEVEL_FATAL);
  if (!file.Open(name, "w")) ReportError("Error opening file", name, LEVEL_FATAL);
}

}  // namespace

void WriteSymbolFile() {
  CFile file;
  OpenTextFile(file, SymbolFileName);
  char line[kMaxLabelLength * 4 + 64];
  for (int i = 1; i < LabelTable.Count(); ++i) {
    const CLabelEntry& entry = LabelTable.Entry(i);
    if (entry.Name.empty() || !IsLetter(entry.Name[0])) continue;
    std::snprintf(line, sizeof(line), ": equ 0x%08lX\n", static_cast<unsigned long>(entry.Value));
    file.WriteText(entry.Name.c_str());
    file.WriteText(line);
  }
}

void WriteLabelTable() {
  if (!ListingFile.IsOpen()) return;
  ListingFile.WriteText("\nValue    Label\n");
  ListingFile.WriteText("------ - -----------------------------------------------------------\n");
  char hex[16];
  char line[32];
  for (int i = 1; i < LabelTable.Count(); ++i) {
    const CLabelEntry& entry = LabelTable.Entry(i);
    if (entry.Placeholder == 0xFF) continue;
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
  for (int i = 1; i < LabelTable.Count(); ++i) {
    const CLabelEntry& entry = LabelTable.Entry(i);
    if (entry.Placeholder == 0xFF) continue;
    const int32_t value = static_cast<int32_t>(entry.Value);
    if (value >= 0 && value < 0x4000) continue;
    // The page of addresses from 0xC000 up is not recorded with the label.
    int page = 0;
    uint32_t address = entry.Value - 0xC000u;
    if (value >= 0x4000 && value < 0x8000) {
      page = 5;
      address = entry.Value - 0x4000u;
    } else if (value >= 0x8000 && value < 0xC000) {
      page = 2;
      address = entry.Value - 0x8000u;
    }
    HexText(address, hex);
    std::snprintf(line, sizeof(line), "0%c:%s ", '0' + page, hex);
    file.WriteText(line);
    file.WriteText(entry.Name.c_str());
    file.WriteText("\n");
  }
}
