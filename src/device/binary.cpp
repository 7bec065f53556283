// Binary inclusion: INCBIN (BINARY, INSERT) places the bytes of a file into
// the assembly as if they had been emitted one by one; INCHOB takes the data
// of a Hobeta file and INCTRD one file out of a TR-DOS disk image.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "device/device.h"
#include "driver/driver.h"
#include "driver/platform.h"
#include "expr/expr.h"
#include "formats/formats.h"
#include "output/output.h"
#include "source/source.h"

namespace {

constexpr size_t kChunkSize = kOutputBufferSize;

[[noreturn]] void RamLimit(bool withAddress) {
  if (!withAddress) ReportError("RAM limit exceeded", nullptr, LEVEL_FATAL);
  char message[64];
  std::snprintf(message, sizeof(message), "RAM limit exceeded %lu",
                static_cast<unsigned long>(CurrentAddress));
  ReportError(message, nullptr, LEVEL_FATAL);
  ExitAssembler(1);  // not reached
}

void AppendOutput(const uint8_t* data, size_t count) {
  while (count) {
    size_t piece = static_cast<size_t>(kOutputBufferSize - OutputBufferCount);
    if (piece > count) piece = count;
    std::memcpy(OutputBuffer + OutputBufferCount, data, piece);
    OutputBufferCount += static_cast<int>(piece);
    data += piece;
    count -= piece;
    if (OutputBufferCount >= kOutputBufferSize) FlushOutput();
  }
}

void Advance(size_t count) {
  CurrentAddress += static_cast<uint32_t>(count);
  if (DispActive) RealAddress += static_cast<uint32_t>(count);
}

// The bytes go exactly where PutByte would send them, byte for byte, but in
// runs that end only at page ends and at the RAM limit, and unlisted.
void EmitIncluded(const uint8_t* data, size_t count, bool limitWithAddress) {
  if (PassNumber != 3) {
    if (DeviceID && count && CurrentAddress + static_cast<uint64_t>(count) - 1 > 0xFFFF) {
      if (CurrentAddress < 0x10000) Advance(0x10000 - CurrentAddress);
      RamLimit(true);
    }
    Advance(count);
    return;
  }
  if (!DeviceID) {
    AppendOutput(data, count);
    if (WrittenRunsKept) NoteAddressWrite(DispActive ? RealAddress : CurrentAddress, static_cast<uint32_t>(count));
    Advance(count);
    return;
  }
  while (count) {
    if (CurrentAddress > 0xFFFF) {
      AppendOutput(data, 1);  // the byte reaches the output before the check
      RamLimit(limitWithAddress);
    }
    if (CheckedPass != PassNumber) CheckPage();
    size_t run = count;
    if (run > 0x10000 - CurrentAddress) run = 0x10000 - CurrentAddress;
    const bool inPage = Page && Page->RAM && MemoryPointer && MemoryPointer >= Page->RAM &&
                        MemoryPointer < Page->RAM + Page->Size;
    if (inPage) {
      const size_t room = static_cast<size_t>(Page->RAM + Page->Size - MemoryPointer);
      if (run > room) run = room;
      std::memcpy(MemoryPointer, data, run);
      NoteDeviceWrite(*Page, static_cast<uint32_t>(MemoryPointer - Page->RAM), static_cast<uint32_t>(run),
                      DispActive ? RealAddress : CurrentAddress);
      MemoryPointer += run;
    }
    AppendOutput(data, run);
    Advance(run);
    if (inPage && MemoryPointer == Page->RAM + Page->Size) CheckPage();
    data += run;
    count -= run;
  }
}

// Reads the optional ", offset [, length]" operands; a second comma right
// after the first skips the offset and ends the operands. false after a
// syntax error.
// Missing values are -1, and hasLength tells whether a length was given.
bool ReadOffsetAndLength(const char* syntaxError, int64_t& offset, bool& hasOffset, int64_t& length,
                         bool& hasLength) {
  offset = length = -1;
  hasOffset = hasLength = false;
  if (!TakeComma(ParsePointer)) return true;
  if (TakeComma(ParsePointer)) return true;
  uint32_t value;
  if (!EvaluateExpression(ParsePointer, value)) {
    ReportError(syntaxError, InstructionStart, LEVEL_PASS3_ONCE);
    return false;
  }
  offset = static_cast<int32_t>(value);
  hasOffset = true;
  if (!TakeComma(ParsePointer)) return true;
  if (!EvaluateExpression(ParsePointer, value)) {
    ReportError(syntaxError, InstructionStart, LEVEL_PASS3_ONCE);
    return false;
  }
  length = static_cast<int32_t>(value);
  hasLength = true;
  return true;
}

// Every pass reads the included files again; a pass may read 16 MiB of them
// in all (sixteen times the largest machine's memory), so that an INCBIN in
// a long DUP cannot read gigabytes in each pass.
int CountedPass = 0;
int64_t BytesThisPass = 0;

void CountBinaryBytes(size_t count) {
  if (CountedPass != PassNumber) {
    CountedPass = PassNumber;
    BytesThisPass = 0;
  }
  BytesThisPass += static_cast<int64_t>(count);
  if (BytesThisPass > static_cast<int64_t>(kMaxOutputFileSize))
    ReportOverSizeCap("Binary files read in one pass over", nullptr);
}

}  // namespace

void IncludeBinary(const char* fileName, int64_t offset, int64_t length) {
  const std::string path = FindIncludeFile(fileName, nullptr);
  CFile file;
  if (!file.Open(path.c_str(), "rb")) ReportError("Error opening file", fileName, LEVEL_FATAL);
  NoteInputFile(path.c_str());

  std::vector<uint8_t> chunk(kChunkSize);
  for (int64_t left = offset; left > 0;) {
    const size_t want = left < static_cast<int64_t>(kChunkSize) ? static_cast<size_t>(left) : kChunkSize;
    const size_t got = file.Read(chunk.data(), want);
    CountBinaryBytes(got);
    if (got < want) {
      if (file.HasError()) ReportError("Read error", fileName, LEVEL_FATAL);
      ReportError("Offset beyond filelength", fileName, LEVEL_FATAL);
    }
    left -= static_cast<int64_t>(got);
  }

  if (length > static_cast<int64_t>(kMaxOutputFileSize)) ReportOverSizeCap("Binary file over", fileName);
  if (length > 0) {
    // All of it is read before any byte is emitted; the buffer grows only
    // as far as the file has bytes.
    std::vector<uint8_t> data;
    while (static_cast<int64_t>(data.size()) < length) {
      const int64_t left = length - static_cast<int64_t>(data.size());
      const size_t want = left < static_cast<int64_t>(kChunkSize) ? static_cast<size_t>(left) : kChunkSize;
      const size_t got = file.Read(chunk.data(), want);
      CountBinaryBytes(got);
      data.insert(data.end(), chunk.data(), chunk.data() + got);
      if (got < want) {
        if (file.HasError()) ReportError("Read error", fileName, LEVEL_FATAL);
        ReportError("Unexpected end of file", fileName, LEVEL_FATAL);
      }
    }
    EmitIncluded(data.data(), data.size(), true);
    return;
  }

  if (PassNumber == 3) FlushOutput();
  // A device or an endless file must not be included without end.
  for (int64_t total = 0;;) {
    const size_t got = file.Read(chunk.data(), kChunkSize);
    if (got < kChunkSize && file.HasError()) ReportError("Read error", fileName, LEVEL_FATAL);
    total += static_cast<int64_t>(got);
    if (total > static_cast<int64_t>(kMaxOutputFileSize)) ReportOverSizeCap("Binary file over", fileName);
    CountBinaryBytes(got);
    EmitIncluded(chunk.data(), got, false);
    if (got < kChunkSize) break;
  }
}

void IncbinDirective() {
  const std::string name = ScanFileName(ParsePointer, false);
  int64_t offset, length;
  bool hasOffset, hasLength;
  if (!ReadOffsetAndLength("[INCBIN] Syntax error", offset, hasOffset, length, hasLength)) return;
  IncludeBinary(name.c_str(), offset, length);
}

void InchobDirective() {
  const std::string name = ScanFileName(ParsePointer, false);
  int64_t offset, length;
  bool hasOffset, hasLength;
  if (!ReadOffsetAndLength("[INCHOB] Syntax error", offset, hasOffset, length, hasLength)) return;
  // The offset counts from the data, after the header.
  offset = hasOffset ? offset + kHobetaHeaderSize : kHobetaHeaderSize;
  const std::string path = FindIncludeFile(name.c_str(), nullptr);
  CFile file;
  if (!file.Open(path.c_str(), "rb")) ReportError("[INCHOB] Error opening file", name.c_str(), LEVEL_FATAL);
  NoteInputFile(path.c_str());
  uint8_t field[2];
  if (!file.Seek(11, SEEK_SET) || file.Read(field, 2) != 2)
    ReportError("[INCHOB] Hobeta file has wrong format", name.c_str(), LEVEL_FATAL);
  if (!hasLength) length = field[0] + 256 * field[1];
  file.Close();
  IncludeBinary(name.c_str(), offset, length);
}

void InctrdDirective() {
  const std::string image = ScanFileName(ParsePointer, false);
  std::string trdName = image;
  if (TakeComma(ParsePointer)) {
    SkipSpace(ParsePointer);
    if (*ParsePointer == ',') {
      ReportError("[INCTRD] Syntax error", InstructionStart, LEVEL_PASS3_ONCE);
      return;
    }
    trdName = ScanFileNameWord(ParsePointer);
    if (trdName.empty()) {
      ReportError("[INCTRD] Syntax error", InstructionStart, LEVEL_PASS3_ONCE);
      return;
    }
  }
  int64_t offset = -1, length = -1;
  uint32_t value;
  if (TakeComma(ParsePointer)) {
    if (!EvaluateExpression(ParsePointer, value)) {
      ReportError("[INCTRD] Syntax error", InstructionStart, LEVEL_PASS3_ONCE);
      return;
    }
    // 1 is the first byte of the file; 0 means no offset.
    offset = static_cast<int32_t>(value) - 1;
    if (TakeComma(ParsePointer)) {
      if (!EvaluateExpression(ParsePointer, value)) {
        ReportError("[INCTRD] Syntax error", InstructionStart, LEVEL_PASS3_ONCE);
        return;
      }
      length = static_cast<int32_t>(value);
    }
  }

  // The key is the name as a catalogue entry holds it: the name padded with
  // spaces to eight bytes, then the type character after the dot.
  uint8_t key[9];
  std::memset(key, ' ', 8);
  size_t keyLength = 8;
  size_t i = 0;
  for (; i < trdName.size() && trdName[i] != '.' && i < 9; ++i) key[i] = static_cast<uint8_t>(trdName[i]);
  if (i == 9) keyLength = 9;
  const size_t dot = trdName.find('.');
  if (dot != std::string::npos && dot + 1 < trdName.size()) {
    key[8] = static_cast<uint8_t>(trdName[dot + 1]);
    keyLength = 9;
  }

  const std::string path = FindIncludeFile(image.c_str(), nullptr);
  CFile file;
  if (!file.Open(path.c_str(), "rb")) ReportError("[INCTRD] Error opening file", image.c_str(), LEVEL_FATAL);
  NoteInputFile(path.c_str());
  uint8_t entry[kTrdCatalogueEntrySize];
  bool found = false;
  for (int n = 0; n < kTrdCatalogueEntries && !found; ++n) {
    if (file.Read(entry, sizeof(entry)) != sizeof(entry)) {
      ReportError("[INCTRD] Read error", image.c_str(), LEVEL_PASS3_ONCE);
      return;
    }
    if (entry[0] == 0) break;  // the end of the catalogue
    found = std::memcmp(entry, key, keyLength) == 0;
  }
  file.Close();
  if (!found) {
    ReportError("[INCTRD] File not found in TRD image", trdName.c_str(), LEVEL_PASS3_ONCE);
    return;
  }

  if (length > 0) {
    if (offset < 0) offset = 0;
  } else {
    length = entry[11] + 256 * entry[12];
    if (offset >= 0) length -= offset;
    else offset = 0;
    // An offset at or past the end of the file leaves nothing of it; the
    // bytes after it in the image belong to other files.
    if (length < 0) ReportError("Offset beyond filelength", trdName.c_str(), LEVEL_FATAL);
    if (length == 0) return;
  }
  offset += (16 * static_cast<int64_t>(entry[15]) + entry[14]) * 256;
  IncludeBinary(image.c_str(), offset, length);
}
