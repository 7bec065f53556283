// SAVE3DOS: device memory as a file with a +3DOS header, the file form of
// the +3's disks: LOAD "name" CODE (or a BASIC program, or an array) reads
// its type, length and parameters from the header. The +3 ROM takes a file
// as headed only when the signature, the issue and version bytes and the
// checksum are exactly what it writes itself.
#include <cstring>
#include <string>

#include "device/device.h"
#include "driver/driver.h"
#include "driver/platform.h"
#include "expr/expr.h"
#include "formats/formats.h"
#include "source/source.h"

namespace {

constexpr char kSignature[8] = {'P', 'L', 'U', 'S', '3', 'D', 'O', 'S'};
constexpr uint8_t kSoftEof = 0x1A;
constexpr uint8_t kIssue = 1;
constexpr uint8_t kVersion = 0;
constexpr int kChecksumOffset = kPlus3DosHeaderSize - 1;
constexpr uint32_t kMemoryEnd = 0x10000;
constexpr uint16_t kNoAutostart = 0x8000;     // a line number from 32768 up: none
constexpr uint32_t kLastLine = 9999;
constexpr uint16_t kCodeParameter2 = 0x8000;  // what SAVE ... CODE writes there
constexpr int kMaxOperands = 5;              // address, length, type and two parameters

void PutWord(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value & 0xFF);
  at[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

// An operand as a signed 32-bit value; false after the message.
bool ReadOperand(int64_t& value) {
  SkipSpace(ParsePointer);
  if (*ParsePointer == ',' || *ParsePointer == 0) {
    ReportError("[SAVE3DOS] Syntax error. No parameters", nullptr, LEVEL_PASS3);
    return false;
  }
  uint32_t number;
  if (!EvaluateExpression(ParsePointer, number)) {
    ReportError("[SAVE3DOS] Syntax error", nullptr, LEVEL_PASS3);
    return false;
  }
  value = static_cast<int32_t>(number);
  return true;
}

bool IsLetter(int64_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

bool SavePlus3Dos(const char* fileName, uint32_t start, uint32_t length, int type, uint16_t parameter1,
                  uint16_t parameter2) {
  uint8_t header[kPlus3DosHeaderSize] = {};
  std::memcpy(header, kSignature, sizeof(kSignature));
  header[8] = kSoftEof;
  header[9] = kIssue;
  header[10] = kVersion;
  const uint32_t fileLength = kPlus3DosHeaderSize + length;  // the header counts
  PutWord(header + 11, fileLength & 0xFFFF);
  PutWord(header + 13, fileLength >> 16);
  header[15] = static_cast<uint8_t>(type);
  PutWord(header + 16, length);
  PutWord(header + 18, parameter1);
  PutWord(header + 20, parameter2);
  unsigned sum = 0;
  for (int i = 0; i < kChecksumOffset; ++i) sum += header[i];
  header[kChecksumOffset] = static_cast<uint8_t>(sum & 0xFF);

  CFile file;
  CreateMachineFile(file, fileName);
  const bool written = file.Write(header, sizeof(header)) && (length == 0 || SaveRAM(file, start, length));
  return FinishMachineFile(file, written, fileName);
}

void Save3dosDirective() {
  const bool due = SaveIsDue("SAVE3DOS only allowed in real device emulation mode (See DEVICE)");
  const std::string name = ScanFileName(ParsePointer, false);
  // Every operand is read before any is judged, so that a refused one
  // leaves no rest of the line to report.
  int64_t operands[kMaxOperands];
  int count = 0;
  while (count < kMaxOperands && TakeComma(ParsePointer)) {
    if (!ReadOperand(operands[count])) return;
    ++count;
  }
  if (count < 2) {
    ReportError("[SAVE3DOS] Syntax error. No parameters", nullptr, LEVEL_PASS3);
    return;
  }
  const int64_t start = operands[0], length = operands[1];
  const int64_t type = count > 2 ? operands[2] : int64_t{PLUS3DOS_CODE};
  const bool has1 = count > 3, has2 = count > 4;
  const int64_t value1 = has1 ? operands[3] : 0, value2 = has2 ? operands[4] : 0;
  if (start < 0 || start > 0xFFFF) {
    ReportError("[SAVE3DOS] Values more than FFFFh are not allowed", nullptr, LEVEL_PASS3);
    return;
  }
  // The header's length is one word, and the bytes come from one 64 KiB
  // address space.
  if (length < 0 || length > 0xFFFF || start + length > kMemoryEnd) {
    ReportError("[SAVE3DOS] Length must be 0 to FFFFh, up to the end of memory", nullptr, LEVEL_PASS3);
    return;
  }
  if (type < PLUS3DOS_PROGRAM || type > PLUS3DOS_CODE) {
    ReportError("[SAVE3DOS] Type must be 0 (program), 1 (number array), 2 (character array) or 3 (code)",
                nullptr, LEVEL_PASS3);
    return;
  }
  // Only a program has a second parameter of its own.
  if (has2 && type != PLUS3DOS_PROGRAM) {
    ReportError("[SAVE3DOS] Only a program (type 0) takes a sixth operand", nullptr, LEVEL_PASS3);
    return;
  }

  uint16_t parameter1 = 0, parameter2 = 0;
  switch (type) {
    case PLUS3DOS_PROGRAM:
      if (has1 && (value1 < 0 || value1 > 0xFFFF || (value1 > kLastLine && value1 < kNoAutostart))) {
        ReportError("[SAVE3DOS] Line number must be 0 to 9999, or 32768 or more for none", nullptr,
                    LEVEL_PASS3);
        return;
      }
      if (has2 && (value2 < 0 || value2 > length)) {
        ReportError("[SAVE3DOS] Variables must start within the program", nullptr, LEVEL_PASS3);
        return;
      }
      parameter1 = static_cast<uint16_t>(has1 ? value1 : kNoAutostart);
      parameter2 = static_cast<uint16_t>(has2 ? value2 : length);
      break;
    case PLUS3DOS_NUMBER_ARRAY:
    case PLUS3DOS_CHARACTER_ARRAY: {
      if (has1 && !IsLetter(value1)) {
        ReportError("[SAVE3DOS] Array name must be a letter", nullptr, LEVEL_PASS3);
        return;
      }
      // The name as the variables area holds it: 100 or 110 and the letter.
      const unsigned letter = static_cast<unsigned>(has1 ? value1 : 'a') & 0x1F;
      parameter1 = static_cast<uint16_t>(((type == PLUS3DOS_NUMBER_ARRAY ? 0x80u : 0xC0u) | letter) << 8);
      break;
    }
    default:
      if (has1 && (value1 < 0 || value1 > 0xFFFF)) {
        ReportError("[SAVE3DOS] Values more than FFFFh are not allowed", nullptr, LEVEL_PASS3);
        return;
      }
      parameter1 = static_cast<uint16_t>(has1 ? value1 : start);
      parameter2 = kCodeParameter2;
      break;
  }
  if (!due) return;
  if (!SavePlus3Dos(name.c_str(), static_cast<uint32_t>(start), static_cast<uint32_t>(length),
                    static_cast<int>(type), parameter1, parameter2))
    ReportError("[SAVE3DOS] Error writing file (Disk full?)", nullptr, LEVEL_PASS3_ONCE);
}
