// SAVETAP: a tape that loads and starts itself. A BASIC program clears
// memory and loads a machine-code loader, which loads the screen (when it
// holds anything), the extra pages of 128K and larger models and the main
// code block, and jumps to the start address. Each area is stored from its
// first to its last byte that is not zero or that the program wrote.
#include <cstring>
#include <string>
#include <vector>

#include "device/device.h"
#include "directives/directives.h"
#include "driver/driver.h"
#include "driver/platform.h"
#include "expr/expr.h"
#include "formats/formats.h"
#include "source/source.h"

namespace {

constexpr uint16_t kLoaderAddress = 0x5E00;
constexpr uint32_t kMainStart = 0x5E00;
constexpr size_t kMainSize48 = 0x10000 - kMainStart;   // slots 1 to 3
constexpr size_t kScreenSize = 6912;
constexpr size_t kPixelsSize = 6144;
constexpr size_t kPageEntrySize = 5;
constexpr char kBlockName[10] = {'L', 'o', 'a', 'd', 'e', 'r', ' ', ' ', ' ', ' '};

// 10 CLEAR VAL "24063": CLS : LOAD ""CODE : RANDOMIZE USR VAL "24064"
constexpr uint8_t kBasicLoader[32] = {
    0x00, 0x0A, 0x1C, 0x00, 0xFD, 0xB0, 0x22, 0x32, 0x34, 0x30, 0x36, 0x33, 0x22, 0x3A, 0xFB, 0x3A,
    0xEF, 0x22, 0x22, 0xAF, 0x3A, 0xF9, 0xC0, 0xB0, 0x22, 0x32, 0x34, 0x30, 0x36, 0x34, 0x22, 0x0D};

void PutWord(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value & 0xFF);
  at[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

void AppendBlock(std::vector<uint8_t>& tape, uint8_t flag, const uint8_t* data, size_t length) {
  const size_t size = length + 2;
  tape.push_back(static_cast<uint8_t>(size & 0xFF));
  tape.push_back(static_cast<uint8_t>((size >> 8) & 0xFF));
  tape.push_back(flag);
  uint8_t checksum = flag;
  for (size_t i = 0; i < length; ++i) checksum ^= data[i];
  tape.insert(tape.end(), data, data + length);
  tape.push_back(checksum);
}

void AppendHeader(std::vector<uint8_t>& tape, uint8_t type, uint32_t length, uint32_t parameter1,
                  uint32_t parameter2) {
  uint8_t header[17];
  header[0] = type;
  std::memcpy(header + 1, kBlockName, sizeof(kBlockName));
  PutWord(header + 11, length);
  PutWord(header + 13, parameter1);
  PutWord(header + 15, parameter2);
  AppendBlock(tape, 0x00, header, sizeof(header));
}

// A code block with its header (the loader), or a bare data block that the
// loader loads by length.
void WriteTAPBlock(std::vector<uint8_t>& tape, const uint8_t* data, size_t length, uint32_t load,
                   bool withHeader) {
  if (withHeader) AppendHeader(tape, 3, static_cast<uint32_t>(length), load, 0);
  AppendBlock(tape, 0xFF, data, length);
}

// The part of an area that the tape stores: from its first to its last byte
// that is either not zero or written by the program. A zero the program
// wrote must reach the machine as written, whatever its memory held there;
// memory it never wrote and that is zero may be left out at both ends.
struct CTrimmed {
  size_t Leading;
  size_t Length;
};

// A piece of a device page; an area is the pieces one after another.
struct CPiece {
  const CDevicePage* Page;
  uint32_t Begin;
  uint32_t End;
};

CTrimmed Trim(const uint8_t* data, size_t size, const CPiece* pieces, size_t count) {
  size_t end = size;
  while (end && data[end - 1] == 0) --end;
  size_t leading = 0;
  while (leading < end && data[leading] == 0) ++leading;
  size_t at = 0;
  for (size_t i = 0; i < count; ++i) {
    uint32_t first;
    uint32_t last;
    if (PageWrittenSpan(*pieces[i].Page, pieces[i].Begin, pieces[i].End, first, last)) {
      if (leading >= end || at + (first - pieces[i].Begin) < leading) leading = at + (first - pieces[i].Begin);
      if (at + (last - pieces[i].Begin) > end) end = at + (last - pieces[i].Begin);
    }
    at += pieces[i].End - pieces[i].Begin;
  }
  if (leading >= end) return {0, 0};
  return {leading, end - leading};
}

const CDevicePage* SlotPage(int slot) { return Device->Slots[slot]->MappedPage; }

bool IsScreenUsed() {
  const uint8_t* screen = SlotPage(1)->RAM;
  for (size_t i = 0; i < kPixelsSize; ++i)
    if (screen[i] != 0) return true;
  for (size_t i = kPixelsSize; i < kScreenSize; ++i)
    if (screen[i] != 0x38) return true;
  return false;
}

// The area 0x5B00-0x5DFF is never saved, so system variables that the
// program changed would be lost.
void CheckSystemVariables(const char* warning) {
  const uint8_t* variables = SlotPage(1)->RAM + (kSystemVariablesAddress - 0x4000);
  if (std::memcmp(variables, kSystemVariables48, sizeof(kSystemVariables48)) != 0 &&
      std::memcmp(variables, kSystemArea128 + (kSystemVariablesAddress - kSystemArea128Address),
                  kSystemVariables128Size) != 0)
    ReportWarning(warning, nullptr, LEVEL_PASS3);
}

// Fills the main-block buffer from 0x5E00 through the current mapping, and
// the pieces of pages it comes from.
size_t CopyMain(std::vector<uint8_t>& main, int lastSlot, CPiece* pieces) {
  size_t count = 0;
  pieces[count++] = {SlotPage(1), kMainStart - 0x4000, kDevicePageSize};
  for (int slot = 2; slot <= lastSlot; ++slot) pieces[count++] = {SlotPage(slot), 0, kDevicePageSize};
  for (size_t i = 0; i < count; ++i)
    main.insert(main.end(), pieces[i].Page->RAM + pieces[i].Begin, pieces[i].Page->RAM + pieces[i].End);
  return count;
}

}  // namespace

void MakeTape(uint16_t start, const char* systemVariablesWarning, std::vector<uint8_t>& tape) {
  AppendHeader(tape, 0, sizeof(kBasicLoader), 10, sizeof(kBasicLoader));
  AppendBlock(tape, 0xFF, kBasicLoader, sizeof(kBasicLoader));

  const bool model48 = std::strcmp(DeviceID, "ZXSPECTRUM48") == 0;
  std::vector<uint8_t> main;
  main.reserve(kMainSize48);
  CPiece pieces[3];
  size_t pieceCount;
  if (model48) {
    pieceCount = CopyMain(main, 3, pieces);
    // The untouched machine stack and graphics of the initial memory are
    // there on every 48K machine; they need not be loaded. Bytes of it that
    // the program wrote itself are kept.
    uint8_t* top = main.data() + (kTopBlock48Address - kMainStart);
    if (std::memcmp(top, kTopBlock48, kTopBlock48Size) == 0)
      for (size_t i = 0; i < kTopBlock48Size; ++i)
        if (!PageByteWritten(*SlotPage(3), kTopBlock48Address - 0xC000 + static_cast<uint32_t>(i))) top[i] = 0;
    CheckSystemVariables(systemVariablesWarning);
  } else {
    CheckSystemVariables(systemVariablesWarning);
    pieceCount = CopyMain(main, 2, pieces);
  }
  const CTrimmed code = Trim(main.data(), main.size(), pieces, pieceCount);
  const uint32_t codeAddress = kMainStart + static_cast<uint32_t>(code.Leading);
  const bool screenUsed = IsScreenUsed();

  const CLoader resource = GetLoader(model48 ? 102 : std::strcmp(DeviceID, "ZXSPECTRUM128") == 0 ? 103 : 104);
  if (!resource.Bytes || !resource.Size) ReportError("No enough memory!", nullptr, LEVEL_FATAL);

  std::vector<uint8_t> loader(resource.Bytes, resource.Bytes + resource.Size);
  struct CEntry {
    unsigned Page;
    CTrimmed Part;
  };
  std::vector<CEntry> entries;
  if (model48) {
    uint8_t* patch = loader.data() + loader.size() - 7;
    patch[0] = screenUsed ? 1 : 0;
    PutWord(patch + 1, start);
    PutWord(patch + 3, codeAddress);
    PutWord(patch + 5, static_cast<uint32_t>(code.Length));
  } else {
    const CDevicePage* excluded1 = SlotPage(1);
    const CDevicePage* excluded2 = SlotPage(2);
    for (unsigned number = 0; number < Device->PagesCount; ++number) {
      const CDevicePage* page = Device->Pages[number];
      if (page == excluded1 || page == excluded2) continue;
      const CPiece whole = {page, 0, page->Size};
      const CTrimmed part = Trim(page->RAM, page->Size, &whole, 1);
      if (part.Length) entries.push_back({number, part});
    }
    // The loader block has room for PagesCount - 2 entries; when slots 1
    // and 2 show the same page one more can arise, and the room grows.
    size_t room = Device->PagesCount >= 2 ? Device->PagesCount - 2 : 0;
    if (entries.size() > room) room = entries.size();
    loader.resize(resource.Size + kPageEntrySize * room, 0);
    uint8_t* patch = loader.data() + resource.Size - 9;
    PutWord(patch + 1, start);
    PutWord(patch + 3, codeAddress);
    PutWord(patch + 5, static_cast<uint32_t>(code.Length));
    patch[7] = static_cast<uint8_t>(SlotPage(3)->Number);
    uint8_t* entry = loader.data() + resource.Size;
    for (const CEntry& e : entries) {
      entry[0] = static_cast<uint8_t>(e.Page);
      PutWord(entry + 1, 0xC000 + static_cast<uint32_t>(e.Part.Leading));
      PutWord(entry + 3, static_cast<uint32_t>(e.Part.Length));
      entry += kPageEntrySize;
    }
    patch[8] = static_cast<uint8_t>(entries.size());
    patch[0] = screenUsed ? 1 : 0;
  }

  WriteTAPBlock(tape, loader.data(), loader.size(), kLoaderAddress, true);
  if (screenUsed) WriteTAPBlock(tape, SlotPage(1)->RAM, kScreenSize, 0x4000, false);
  for (const CEntry& e : entries)
    WriteTAPBlock(tape, Device->Pages[e.Page]->RAM + e.Part.Leading, e.Part.Length, 0, false);
  WriteTAPBlock(tape, main.data() + code.Leading, code.Length, codeAddress, false);
}

bool SaveTAP(const char* fileName, uint16_t start) {
  CFile file;
  CreateMachineFile(file, fileName);
  std::vector<uint8_t> tape;
  MakeTape(start, "[SAVETAP] Tape file will not contains data from 0x5B00 to 0x5E00", tape);
  return FinishMachineFile(file, file.Write(tape.data(), tape.size()), fileName);
}

void SavetapDirective() {
  const bool due = SaveIsDue("SAVETAP only allowed in real device emulation mode (See DEVICE)");
  const std::string name = ScanFileName(ParsePointer, false);
  uint32_t start;
  if (!TakeComma(ParsePointer)) {
    if (StartAddress < 0) {
      ReportError("[SAVETAP] Syntax error. No parameters", InstructionStart, LEVEL_PASS3);
      return;
    }
    start = static_cast<uint32_t>(StartAddress);
  } else {
    SkipSpace(ParsePointer);
    if (*ParsePointer == ',' || *ParsePointer == 0) {
      ReportError("[SAVETAP] Syntax error. No parameters", nullptr, LEVEL_PASS3);
      return;
    }
    if (!EvaluateExpression(ParsePointer, start)) {
      ReportError("[SAVETAP] Syntax error", nullptr, LEVEL_PASS3);
      return;
    }
  }
  if (!due || !DeviceHas16KPages("SAVETAP", "a TAP tape")) return;
  if (!SaveTAP(name.c_str(), static_cast<uint16_t>(start & 0xFFFF)))
    ReportError("[SAVETAP] Error writing file (Disk full?)", nullptr, LEVEL_PASS3_ONCE);
}
