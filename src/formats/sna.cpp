// SAVESNA: the emulated memory as an SNA snapshot. ZXSPECTRUM48 is written
// in the 48K form, every other model in the 128K form. The registers are
// fixed so that the snapshot resumes in a plausible ROM state; SAVEZ80 gives
// its snapshots the same ones.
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

constexpr size_t kHeaderSize = 27;
constexpr unsigned kSnapshotPages = 8;  // the 128K form holds pages 0 to 7
constexpr size_t kPageSize48 = 0x4000;

void PutWord(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value & 0xFF);
  at[1] = static_cast<uint8_t>(value >> 8);
}

void AppendPage(std::vector<uint8_t>& file, const CDevicePage* page) {
  file.insert(file.end(), page->RAM, page->RAM + page->Size);
}

unsigned Slot3PageNumber() { return static_cast<unsigned>(Device->Slots[3]->MappedPage->Number); }

}  // namespace

CSnapshotRegisters SnapshotRegisters(bool form48) {
  CSnapshotRegisters r = {};
  r.HL_ = 0x2758;
  r.IY = 0x5C3A;
  if (form48) {
    r.I = 0x3F;
    r.DE_ = 0x369B;
    r.AF_ = 0x0044;
    r.HL = 0x2D2B;
    r.DE = 0x5CDC;
    r.BC = 0x8000;
    r.IX = 0xFF3C;
    r.AF = 0x0054;
  }
  r.InterruptMode = 1;
  r.Border = 7;
  return r;
}

bool ReadSaveStart(const char* noParameters, const char* syntaxError, uint32_t& start) {
  if (!TakeComma(ParsePointer)) {
    if (StartAddress < 0) {
      ReportError(noParameters, InstructionStart, LEVEL_PASS3);
      return false;
    }
    start = static_cast<uint32_t>(StartAddress);
    return true;
  }
  SkipSpace(ParsePointer);
  if (*ParsePointer == ',' || *ParsePointer == 0) {
    ReportError(noParameters, nullptr, LEVEL_PASS3);
    return false;
  }
  if (!EvaluateExpression(ParsePointer, start)) {
    ReportError(syntaxError, nullptr, LEVEL_PASS3);
    return false;
  }
  return true;
}

bool SaveSNA(const char* fileName, uint16_t start) {
  CFile file;
  CreateMachineFile(file, fileName);

  const bool form48 = std::strcmp(DeviceID, "ZXSPECTRUM48") == 0;
  const CSnapshotRegisters r = SnapshotRegisters(form48);
  uint8_t header[kHeaderSize] = {};
  header[0] = r.I;
  PutWord(header + 1, r.HL_);
  PutWord(header + 3, r.DE_);
  PutWord(header + 5, r.BC_);
  PutWord(header + 7, r.AF_);
  PutWord(header + 9, r.HL);
  PutWord(header + 11, r.DE);
  PutWord(header + 13, r.BC);
  PutWord(header + 15, r.IY);
  PutWord(header + 17, r.IX);
  header[20] = r.R;
  PutWord(header + 21, r.AF);  // F first
  size_t startAt = 0;  // where the 48K form's start address goes in the file
  if (form48) {
    // The 48K form takes the program counter from the stack. While the
    // machine stack of the initial memory is intact, the start address
    // replaces the return address in it that the ROM will come back to;
    // otherwise it must go at the bottom of the screen memory. Only the
    // snapshot's copy of memory gets it: the device memory stays as the
    // program left it, so a later SAVETAP or SAVEBIN saves the same bytes.
    const uint32_t stackOffset = kTopBlock48Address - 0xC000;
    if (std::memcmp(Device->Pages[3]->RAM + stackOffset, kTopBlock48, 4) == 0) {
      PutWord(header + 23, 0xFF2D);
      startAt = kHeaderSize + 2 * kPageSize48 + stackOffset + 0x10;
    } else {
      ReportWarning("[SAVESNA] RAM <0x4000-0x4001> will be overriden due to 48k snapshot imperfect format.",
                    nullptr, LEVEL_PASS3);
      PutWord(header + 23, 0x4000);
      startAt = kHeaderSize;
    }
  } else {
    PutWord(header + 23, 0x6000);
  }
  header[25] = r.InterruptMode;
  header[26] = r.Border;

  std::vector<uint8_t> data(header, header + kHeaderSize);
  if (form48) {
    for (unsigned number = 1; number <= 3; ++number) AppendPage(data, Device->Pages[number]);
    PutWord(data.data() + startAt, start);
  } else {
    const unsigned mapped = Slot3PageNumber();
    AppendPage(data, Device->Pages[5]);
    AppendPage(data, Device->Pages[2]);
    AppendPage(data, Device->Pages[mapped]);
    const uint8_t paging[4] = {static_cast<uint8_t>(start & 0xFF), static_cast<uint8_t>(start >> 8),
                               static_cast<uint8_t>((mapped + 0x10) & 0xFF), 0};
    data.insert(data.end(), paging, paging + sizeof(paging));
    for (unsigned number = 0; number < kSnapshotPages && number < Device->PagesCount; ++number)
      if (number != 2 && number != 5 && number != mapped) AppendPage(data, Device->Pages[number]);
    // The ROM pages through BANK_M, its copy of the paging byte: unless the
    // program set it, the snapshot's copies of page 5 say what the snapshot
    // pages in.
    const uint32_t bankM = kBankMAddress - 0x4000;
    if (!PageByteWritten(*Device->Pages[5], bankM)) {
      data[kHeaderSize + bankM] = paging[2];
      if (mapped == 5) data[kHeaderSize + 2 * kPageSize48 + bankM] = paging[2];
    }
  }
  return FinishMachineFile(file, file.Write(data.data(), data.size()), fileName);
}

void SavesnaDirective() {
  const bool due = SaveIsDue("SAVESNA only allowed in real device emulation mode (See DEVICE)");
  const std::string name = ScanFileName(ParsePointer, false);
  uint32_t start;
  if (!ReadSaveStart("[SAVESNA] Syntax error. No parameters", "[SAVESNA] Syntax error", start)) return;
  if (!due || !DeviceHas16KPages("SAVESNA", "an SNA snapshot")) return;
  // The paging byte of the snapshot has room for banks 0 to 7 only; a
  // higher page in slot 3 would load as another bank.
  if (std::strcmp(DeviceID, "ZXSPECTRUM48") != 0 && Slot3PageNumber() >= kSnapshotPages) {
    ReportError("[SAVESNA] Page in slot 3 must be in range 0..7 for a snapshot", nullptr,
                LEVEL_PASS3_ONCE);
    return;
  }
  if (!SaveSNA(name.c_str(), static_cast<uint16_t>(start & 0xFFFF)))
    ReportError("[SAVESNA] Error writing file (Disk full?)", InstructionStart, LEVEL_PASS3_ONCE);
}
