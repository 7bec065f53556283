// SAVENEX: the memory of the ZX Spectrum Next device as a NEX file (V1.2),
// the form in which the Next's system and its emulators load programs: a
// 512-byte header, an optional ULA loading screen, then every 16 KiB bank
// the program wrote, whole, in the loaders' bank order.
#include <cstring>
#include <string>

#include "device/device.h"
#include "driver/driver.h"
#include "driver/platform.h"
#include "expr/expr.h"
#include "formats/formats.h"
#include "source/source.h"

namespace {

constexpr size_t kNexHeaderSize = 512;
constexpr unsigned kNexBanks = 112;             // 16 KiB banks 0..111 of the 2 MB machine
constexpr unsigned kNexLargeMachineBank = 48;   // the 1 MB machine has banks 0..47
constexpr uint32_t kNexBankSize = 2 * kNextPageSize;
constexpr uint32_t kUlaScreenSize = 6912;
constexpr uint32_t kDefaultStack = 0xFFFE;
constexpr uint32_t kDefaultBorder = 7;

// Header offsets.
constexpr size_t kRamRequiredAt = 8, kBankCountAt = 9, kScreenFlagsAt = 10, kBorderAt = 11,
                 kStackAt = 12, kStartAt = 14, kBankArrayAt = 18, kEntryBankAt = 139;
constexpr uint8_t kScreenUla = 0x02;

// The loaders read banks 5, 2, 0, 1, 3, 4 first (those of the 128K map),
// then the rest upwards.
unsigned BankAtPosition(unsigned position) {
  static const unsigned kFirst[] = {5, 2, 0, 1, 3, 4};
  return position < 6 ? kFirst[position] : position;
}

bool BankWritten(unsigned bank) {
  return PageWrittenCount(*Device->Pages[2 * bank]) || PageWrittenCount(*Device->Pages[2 * bank + 1]);
}

void PutWord(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value & 0xFF);
  at[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

struct CNexOperands {
  uint32_t Start = 0;
  uint32_t Stack = kDefaultStack;
  uint32_t EntryBank = 0;
  uint32_t Border = kDefaultBorder;
  bool Screen = false;
  uint32_t ScreenAddress = 0;
};

// One optional operand after a comma; false after the message when one is
// there but cannot be read.
bool ReadOptional(uint32_t& value, bool& given) {
  given = TakeComma(ParsePointer);
  if (given && !EvaluateExpression(ParsePointer, value)) {
    ReportError("[SAVENEX] Syntax error", nullptr, LEVEL_PASS3);
    return false;
  }
  return true;
}

bool Refuse(const char* message) {
  ReportError(message, nullptr, LEVEL_PASS3);
  return false;
}

// The operands after the file name, range-checked in every pass (reported
// in pass 3).
bool ReadNexOperands(CNexOperands& nex) {
  if (!TakeComma(ParsePointer)) return Refuse("[SAVENEX] Syntax error. No parameters");
  SkipSpace(ParsePointer);
  if (*ParsePointer == ',' || *ParsePointer == 0) return Refuse("[SAVENEX] Syntax error. No parameters");
  if (!EvaluateExpression(ParsePointer, nex.Start)) return Refuse("[SAVENEX] Syntax error");
  bool given = false;
  if (!ReadOptional(nex.Stack, given)) return false;
  if (given && !ReadOptional(nex.EntryBank, given)) return false;
  if (given && !ReadOptional(nex.Border, given)) return false;
  if (given && !ReadOptional(nex.ScreenAddress, nex.Screen)) return false;
  if (nex.Start > 0xFFFF) return Refuse("[SAVENEX] Start address must be in range 0..FFFFh");
  if (nex.Stack > 0xFFFF) return Refuse("[SAVENEX] Stack address must be in range 0..FFFFh");
  if (nex.EntryBank >= kNexBanks) return Refuse("[SAVENEX] Entry bank must be in range 0..111");
  if (nex.Border > 7) return Refuse("[SAVENEX] Border colour must be in range 0..7");
  if (nex.Screen && nex.ScreenAddress > 0x10000 - kUlaScreenSize)
    return Refuse("[SAVENEX] Screen address must be in range 0..E500h");
  return true;
}

bool WriteBank(CFile& file, unsigned bank) {
  return file.Write(Device->Pages[2 * bank]->RAM, kNextPageSize) &&
         file.Write(Device->Pages[2 * bank + 1]->RAM, kNextPageSize);
}

bool SaveNEX(const char* fileName, const CNexOperands& nex) {
  static_assert(kNexBankSize == 0x4000, "a NEX bank is two pages of the Next");
  static_assert(2 * kNexBanks == kNextPages, "every page of the Next is in a bank");
  uint8_t header[kNexHeaderSize] = {};
  std::memcpy(header, "NextV1.2", 8);
  unsigned count = 0;
  for (unsigned bank = 0; bank < kNexBanks; ++bank) {
    if (!BankWritten(bank)) continue;
    header[kBankArrayAt + bank] = 1;
    ++count;
    if (bank >= kNexLargeMachineBank) header[kRamRequiredAt] = 1;
  }
  header[kBankCountAt] = static_cast<uint8_t>(count);
  header[kScreenFlagsAt] = nex.Screen ? kScreenUla : 0;
  header[kBorderAt] = static_cast<uint8_t>(nex.Border);
  PutWord(header + kStackAt, nex.Stack);
  PutWord(header + kStartAt, nex.Start);
  header[kEntryBankAt] = static_cast<uint8_t>(nex.EntryBank);

  CFile file;
  CreateMachineFile(file, fileName);
  bool written = file.Write(header, sizeof(header));
  // The screen is read through the mapping in force, like SAVEBIN's memory.
  if (written && nex.Screen) written = SaveRAM(file, nex.ScreenAddress, kUlaScreenSize);
  for (unsigned position = 0; written && position < kNexBanks; ++position) {
    const unsigned bank = BankAtPosition(position);
    if (header[kBankArrayAt + bank]) written = WriteBank(file, bank);
  }
  return FinishMachineFile(file, written, fileName);
}

}  // namespace

void SavenexDirective() {
  const bool due = SaveIsDue("SAVENEX only allowed in real device emulation mode (See DEVICE)");
  const std::string name = ScanFileName(ParsePointer, false);
  CNexOperands nex;
  if (!ReadNexOperands(nex) || !due) return;
  // A NEX file holds the Next's banks; no other model has them.
  if (std::strcmp(DeviceID, "ZXSPECTRUMNEXT") != 0) {
    ReportError("[SAVENEX] Only the ZXSPECTRUMNEXT device can be saved as a NEX file", nullptr, LEVEL_PASS3);
    return;
  }
  if (!SaveNEX(name.c_str(), nex))
    ReportError("[SAVENEX] Error writing file (Disk full?)", nullptr, LEVEL_PASS3_ONCE);
}
