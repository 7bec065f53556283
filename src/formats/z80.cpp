// SAVEZ80: the emulated memory as a version 3 .z80 snapshot. Unlike the SNA
// format it names the machine (every emulator opens the 128K form as a
// 128K, not as a clone) and holds the program counter in its header, so no
// byte of the program's memory is given up to start it. Only the two models
// the format describes exactly are written: ZXSPECTRUM48 and ZXSPECTRUM128.
#include <cstring>
#include <string>
#include <vector>

#include "device/device.h"
#include "driver/driver.h"
#include "driver/platform.h"
#include "expr/expr.h"
#include "formats/formats.h"
#include "source/source.h"

namespace {

constexpr size_t kMainHeaderSize = 30;
constexpr uint16_t kExtraHeaderLength = 54;  // version 3, without the 0x1FFD byte
constexpr size_t kHeaderSize = kMainHeaderSize + 2 + kExtraHeaderLength;
constexpr size_t kPageSize = 0x4000;
constexpr size_t kBlockHeaderSize = 3;
constexpr uint16_t kUncompressed = 0xFFFF;  // block length of a page stored as it is
constexpr unsigned kMaxRun = 255;
constexpr uint8_t kMarker = 0xED;
constexpr uint8_t kHardware48 = 0;
constexpr uint8_t kHardware128 = 4;          // version 3's number; 3 would be a 48K with an MGT
constexpr unsigned kBanks128 = 8;
// A 48K snapshot's pages: block number and device page (0x8000, 0xC000,
// 0x4000), in the ascending block order emulators write themselves.
constexpr struct {
  uint8_t Block;
  unsigned Page;
} kPages48[] = {{4, 2}, {5, 3}, {8, 1}};
// Where a program called from BASIC in the 48K initial memory has its stack:
// above the return address that the 48K SNA form replaces by the start.
constexpr uint16_t kStack48 = 0xFF3F;
constexpr uint16_t kStack128 = 0x6000;

void PutWord(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value & 0xFF);
  at[1] = static_cast<uint8_t>(value >> 8);
}

// Runs of five or more equal bytes, and of two or more 0xED, become
// ED ED count byte. The byte after a single 0xED is written as it is, so that
// the pair can never read as a marker.
void Compress(const uint8_t* data, size_t size, std::vector<uint8_t>& out) {
  size_t i = 0;
  while (i < size) {
    const uint8_t b = data[i];
    size_t j = i;
    while (j < size && data[j] == b && j - i < kMaxRun) ++j;
    const size_t run = j - i;
    if (run >= 5 || (b == kMarker && run >= 2)) {
      const uint8_t code[4] = {kMarker, kMarker, static_cast<uint8_t>(run), b};
      out.insert(out.end(), code, code + sizeof(code));
      i = j;
      continue;
    }
    out.push_back(b);
    ++i;
    if (b == kMarker && i < size) out.push_back(data[i++]);
  }
}

// One page block: compressed, or stored as it is when compression would
// not make it smaller.
void AppendPage(std::vector<uint8_t>& file, uint8_t block, const uint8_t* ram) {
  const size_t at = file.size();
  file.resize(at + kBlockHeaderSize);
  Compress(ram, kPageSize, file);
  size_t length = file.size() - at - kBlockHeaderSize;
  if (length >= kPageSize) {
    file.resize(at + kBlockHeaderSize);
    file.insert(file.end(), ram, ram + kPageSize);
    length = kUncompressed;
  }
  PutWord(file.data() + at, static_cast<uint16_t>(length));
  file[at + 2] = block;
}

}  // namespace

bool SaveZ80(const char* fileName, uint16_t start, uint16_t stack) {
  CFile file;
  CreateMachineFile(file, fileName);

  const bool model48 = std::strcmp(DeviceID, "ZXSPECTRUM48") == 0;
  const CSnapshotRegisters r = SnapshotRegisters(model48);
  uint8_t header[kHeaderSize] = {};
  header[0] = static_cast<uint8_t>(r.AF >> 8);
  header[1] = static_cast<uint8_t>(r.AF & 0xFF);
  PutWord(header + 2, r.BC);
  PutWord(header + 4, r.HL);
  // PC stays 0 here: that marks version 2 and later, whose PC follows.
  PutWord(header + 8, stack);
  header[10] = r.I;
  header[11] = r.R & 0x7F;
  header[12] = static_cast<uint8_t>((r.R >> 7) | (r.Border & 7) << 1);
  PutWord(header + 13, r.DE);
  PutWord(header + 15, r.BC_);
  PutWord(header + 17, r.DE_);
  PutWord(header + 19, r.HL_);
  header[21] = static_cast<uint8_t>(r.AF_ >> 8);
  header[22] = static_cast<uint8_t>(r.AF_ & 0xFF);
  PutWord(header + 23, r.IY);
  PutWord(header + 25, r.IX);
  header[27] = 1;  // IFF1 and IFF2: interrupts enabled
  header[28] = 1;
  header[29] = r.InterruptMode;

  PutWord(header + 30, kExtraHeaderLength);
  PutWord(header + 32, start);
  header[34] = model48 ? kHardware48 : kHardware128;
  // The T-state counter stays 0: the middle of the frame, so that a program
  // that begins with DI is not interrupted first.
  header[61] = 0xFF;  // 0x0000-0x3FFF is ROM
  header[62] = 0xFF;

  std::vector<uint8_t> data(header, header + kHeaderSize);
  if (model48) {
    for (const auto& page : kPages48) AppendPage(data, page.Block, Device->Pages[page.Page]->RAM);
  } else {
    const uint8_t paging = static_cast<uint8_t>(Device->Slots[3]->MappedPage->Number | 0x10);  // bank, 48K ROM
    data[35] = paging;
    // The ROM pages through BANK_M, its copy of the paging byte: unless the
    // program set it, the snapshot's bank 5 says what the snapshot pages in.
    const uint32_t bankM = kBankMAddress - 0x4000;
    std::vector<uint8_t> bank5(Device->Pages[5]->RAM, Device->Pages[5]->RAM + kPageSize);
    if (!PageByteWritten(*Device->Pages[5], bankM)) bank5[bankM] = paging;
    for (unsigned bank = 0; bank < kBanks128; ++bank)
      AppendPage(data, static_cast<uint8_t>(bank + 3), bank == 5 ? bank5.data() : Device->Pages[bank]->RAM);
  }
  return FinishMachineFile(file, file.Write(data.data(), data.size()), fileName);
}

void Savez80Directive() {
  const bool due = SaveIsDue("SAVEZ80 only allowed in real device emulation mode (See DEVICE)");
  const std::string name = ScanFileName(ParsePointer, false);
  uint32_t start;
  if (!ReadSaveStart("[SAVEZ80] Syntax error. No parameters", "[SAVEZ80] Syntax error", start)) return;
  uint32_t stack = 0;
  bool stackGiven = false;
  if (TakeComma(ParsePointer)) {
    SkipSpace(ParsePointer);
    if (*ParsePointer == ',' || *ParsePointer == 0) {
      ReportError("[SAVEZ80] Syntax error. No parameters", nullptr, LEVEL_PASS3);
      return;
    }
    if (!EvaluateExpression(ParsePointer, stack)) {
      ReportError("[SAVEZ80] Syntax error", nullptr, LEVEL_PASS3);
      return;
    }
    stackGiven = true;
  }
  if (!due) return;
  const bool model48 = std::strcmp(DeviceID, "ZXSPECTRUM48") == 0;
  if (!model48 && std::strcmp(DeviceID, "ZXSPECTRUM128") != 0) {
    ReportError("[SAVEZ80] Only ZXSPECTRUM48 and ZXSPECTRUM128 devices can be saved as .z80", DeviceID,
                LEVEL_PASS3_ONCE);
    return;
  }
  if (!stackGiven) stack = model48 ? kStack48 : kStack128;
  if (!SaveZ80(name.c_str(), static_cast<uint16_t>(start & 0xFFFF), static_cast<uint16_t>(stack & 0xFFFF)))
    ReportError("[SAVEZ80] Error writing file (Disk full?)", InstructionStart, LEVEL_PASS3_ONCE);
}
