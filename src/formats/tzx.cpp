// SAVETZX: the tape of SAVETAP as a TZX file, for the emulators and tape
// players that take TZX rather than TAP. A text block names the program;
// every TAP block becomes a standard-speed block, the ROM's own timing, with
// the pause after it that converters give.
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

constexpr uint8_t kSignature[10] = {'Z', 'X', 'T', 'a', 'p', 'e', '!', 0x1A, 1, 20};  // revision 1.20
constexpr uint8_t kStandardSpeedBlock = 0x10;
constexpr uint8_t kTextBlock = 0x30;
constexpr uint16_t kPauseMs = 1000;
constexpr size_t kMaxText = 255;

// The program's name: the file name without its folders and extension.
std::string ProgramName(const char* fileName) {
  std::string name = fileName;
  const size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  if (name.size() > kMaxText) name.resize(kMaxText);
  return name;
}

}  // namespace

bool SaveTZX(const char* fileName, uint16_t start) {
  CFile file;
  CreateMachineFile(file, fileName);
  std::vector<uint8_t> tape;
  MakeTape(start, "[SAVETZX] Tape file will not contains data from 0x5B00 to 0x5E00", tape);

  const std::string name = ProgramName(fileName);
  const uint8_t text[2] = {kTextBlock, static_cast<uint8_t>(name.size())};
  std::vector<uint8_t> data;
  data.reserve(sizeof(kSignature) + sizeof(text) + name.size() + 2 * tape.size());
  data.insert(data.end(), kSignature, kSignature + sizeof(kSignature));
  data.insert(data.end(), text, text + sizeof(text));
  data.insert(data.end(), name.begin(), name.end());
  // Each TAP block is its length word and as many bytes: the standard-speed
  // block wraps both unchanged behind the pause.
  for (size_t at = 0; at + 2 <= tape.size();) {
    const size_t end = at + 2 + (tape[at] | tape[at + 1] << 8);
    if (end > tape.size()) break;
    const uint8_t block[3] = {kStandardSpeedBlock, kPauseMs & 0xFF, kPauseMs >> 8};
    data.insert(data.end(), block, block + sizeof(block));
    data.insert(data.end(), tape.begin() + static_cast<std::ptrdiff_t>(at),
                tape.begin() + static_cast<std::ptrdiff_t>(end));
    at = end;
  }
  return FinishMachineFile(file, file.Write(data.data(), data.size()), fileName);
}

void SavetzxDirective() {
  const bool due = SaveIsDue("SAVETZX only allowed in real device emulation mode (See DEVICE)");
  const std::string name = ScanFileName(ParsePointer, false);
  uint32_t start;
  if (!ReadSaveStart("[SAVETZX] Syntax error. No parameters", "[SAVETZX] Syntax error", start)) return;
  if (!due || !DeviceHas16KPages("SAVETZX", "a TZX tape")) return;
  if (!SaveTZX(name.c_str(), static_cast<uint16_t>(start & 0xFFFF)))
    ReportError("[SAVETZX] Error writing file (Disk full?)", nullptr, LEVEL_PASS3_ONCE);
}
