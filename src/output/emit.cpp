// The emitter: every byte the assembler produces passes through PutByte,
// which advances the addresses in every pass and, in pass 3, feeds the
// output buffer and the emulated memory. The binary files live here too.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "device/device.h"
#include "driver/driver.h"
#include "driver/platform.h"
#include "output/output.h"
#include "source/source.h"

uint32_t CurrentAddress = 0;
uint32_t RealAddress = 0;
bool DispActive = false;

int64_t OutputSize = -1;
uint32_t BytesWritten = 0;

uint8_t OutputBuffer[kOutputBufferSize];
int OutputBufferCount = 0;
char OutputFileName[kOutputFileNameSize];

int LineBytes[kLineBytesSize];
int LineBytesCount = 0;
int64_t ListAddress = -1;

CFile ListingFile;

namespace {

CFile OutputFile;
CFile RawFile;
// Where the next flushed byte lands in each file, for the size cap, and how
// many bytes the buffer may hold before one of the open files would pass
// the cap: the emitter flushes then, so that the statement that passed it
// is the one reported.
int64_t OutputPosition = 0;
int64_t RawPosition = 0;
int64_t CapRoom = kMaxOutputFileSize;

void UpdateCapRoom() {
  CapRoom = kMaxOutputFileSize;
  if (OutputFile.IsOpen() && kMaxOutputFileSize - OutputPosition < CapRoom)
    CapRoom = kMaxOutputFileSize - OutputPosition;
  if (RawFile.IsOpen() && kMaxOutputFileSize - RawPosition < CapRoom)
    CapRoom = kMaxOutputFileSize - RawPosition;
}

// SIZE padding goes out in small pieces so the raw file sees it in step.
constexpr int kPaddingChunk = 256;

// Only pass 3 is listed: the earlier passes keep no record of the bytes.
void RecordLineByte(int value) {
  if (PassNumber == 3 && LineBytesCount < kLineBytesSize) LineBytes[LineBytesCount++] = value;
}

[[noreturn]] void RamLimitExceeded() {
  char message[64];
  std::snprintf(message, sizeof(message), "RAM limit exceeded %lu",
                static_cast<unsigned long>(CurrentAddress));
  ReportError(message, nullptr, LEVEL_FATAL);
  ExitAssembler(1);  // not reached: a fatal report ends the run
}

// Stores one byte into emulated memory and tells whether it filled the page,
// in which case the addresses have already moved on to the next page.
bool StoreInDevice(uint8_t value, bool keepMemory) {
  if (CurrentAddress > 0xFFFF) RamLimitExceeded();
  // The position left by the previous pass belongs to that pass's addresses.
  if (CheckedPass != PassNumber) CheckPage();
  if (Page && Page->RAM && MemoryPointer && MemoryPointer >= Page->RAM &&
      MemoryPointer < Page->RAM + Page->Size) {
    if (!keepMemory) {
      *MemoryPointer = value;
      NoteDeviceWrite(*Page, static_cast<uint32_t>(MemoryPointer - Page->RAM), 1,
                      DispActive ? RealAddress : CurrentAddress);
    }
    ++MemoryPointer;
    if (MemoryPointer == Page->RAM + Page->Size) {
      if (DispActive) ++RealAddress;
      ++CurrentAddress;
      CheckPage();
      return true;
    }
  }
  return false;
}

// PutByte without the listing record: EmitBlock lists a block as one value.
void StoreByte(uint8_t value, bool keepMemory) {
  if (PassNumber == 3) {
    OutputBuffer[OutputBufferCount++] = value;
    if (OutputBufferCount >= kOutputBufferSize || OutputBufferCount > CapRoom) FlushOutput();
    if (DeviceID) {
      if (StoreInDevice(value, keepMemory)) return;
    } else if (WrittenRunsKept) {
      NoteAddressWrite(DispActive ? RealAddress : CurrentAddress, 1);
    }
  }
  if (DispActive) ++RealAddress;
  if (PassNumber != 3 && DeviceID && CurrentAddress > 0xFFFF) RamLimitExceeded();
  ++CurrentAddress;
}

void OpenRawFile() {
  if (!RawFileName[0] || RawFile.IsOpen()) return;
  if (IsSourceFile(RawFileName)) {
    ReportError("Output file is a source file", RawFileName, LEVEL_PASS2);
    return;
  }
  if (!RawFile.Open(RawFileName, "wb")) ReportError("Error opening file", RawFileName, LEVEL_PASS2);
  RawPosition = 0;
  UpdateCapRoom();
}

// A file that would grow past the cap is closed as it is, before the fatal
// exit, which would otherwise pad it to SIZE and fail a second time.
void CheckFileSize(CFile& file, int64_t position, size_t count, const char* name) {
  if (!file.IsOpen() || position + static_cast<int64_t>(count) <= kMaxOutputFileSize) return;
  OutputBufferCount = 0;
  file.Close();
  ReportOverSizeCap("Output file over", name);
}

}  // namespace

void ReportOverSizeCap(const char* text, const char* detail) {
  char message[64];
  std::snprintf(message, sizeof(message), "%s %lu bytes", text,
                static_cast<unsigned long>(kMaxOutputFileSize));
  ReportError(message, detail, LEVEL_FATAL);
  ExitAssembler(1);  // not reached: a fatal report ends the run
}

void PutByte(int value) {
  RecordLineByte(value);
  StoreByte(static_cast<uint8_t>(value), false);
}

void EmitWord(int value) {
  ListAddress = CurrentAddress;
  PutByte(value & 0xFF);
  PutByte((value >> 8) & 0xFF);
}

namespace {

// Out of line, so that the usual ways of the emitters save no registers.
[[gnu::noinline]] void ReportIllegalInstruction() {
  ReportError("Illegal instruction", LineBuffer, LEVEL_PASS3_ONCE);
  if (ParsePointer) *ParsePointer = 0;
}

[[gnu::noinline]] void PutEachByte(const uint8_t* bytes, int count) {
  for (int i = 0; i < count; ++i) PutByte(bytes[i]);
}

// What PutByte records, for count bytes at once (pass 3 only).
void RecordLineBytes(const uint8_t* bytes, int count) {
  const int kept = std::min(count, kLineBytesSize - LineBytesCount);
  for (int i = 0; i < kept; ++i) LineBytes[LineBytesCount + i] = bytes[i];
  LineBytesCount += kept;
}

// The common way of EmitInstruction and EmitByteArray: what PutByte does for
// each byte, in one step. Without emulated memory bytes only move the
// addresses and, in pass 3, join the listing record and the output buffer:
// in one copy where the buffer has room for it and takes them all without a
// flush. An instruction's copy is its whole block (only count of them are
// kept), a longer array's its count.
template <bool kWholeBlock>
[[gnu::always_inline]] inline void EmitCounted(const uint8_t* bytes, int count) {
  if (DeviceID) {
    ListAddress = CurrentAddress;
    PutEachByte(bytes, count);
    return;
  }
  if (PassNumber == 3) {
    const int copied = kWholeBlock ? kInstructionBlockSize : count;
    if (OutputBufferCount + copied >= kOutputBufferSize || OutputBufferCount + count > CapRoom) {
      ListAddress = CurrentAddress;
      PutEachByte(bytes, count);
      return;
    }
    std::memcpy(OutputBuffer + OutputBufferCount, bytes, static_cast<size_t>(copied));
    OutputBufferCount += count;
    if (WrittenRunsKept) NoteAddressWrite(DispActive ? RealAddress : CurrentAddress, static_cast<uint32_t>(count));
    // Only the listing reads the record and the address; it is open from
    // the first pass on.
    if (ListingFile.IsOpen()) {
      ListAddress = CurrentAddress;
      RecordLineBytes(bytes, count);
    }
  }
  if (DispActive) RealAddress += static_cast<uint32_t>(count);
  CurrentAddress += static_cast<uint32_t>(count);
}

}  // namespace

// Only structure instances still build -1-ended lists; encoders hand
// counted blocks to EmitInstruction.
void EmitBytes(const int* list) {
  ListAddress = CurrentAddress;
  if (list[0] == -1) {
    ReportIllegalInstruction();
    return;
  }
  for (; *list != -1; ++list) PutByte(*list);
}

void EmitInstruction(const uint8_t* bytes, int count) {
  if (count == 0) {
    ListAddress = CurrentAddress;
    ReportIllegalInstruction();
    return;
  }
  EmitCounted<true>(bytes, count);
}

void EmitByteArray(const uint8_t* bytes, int count) { EmitCounted<false>(bytes, count); }

void EmitByte(int value) {
  const uint8_t block[kInstructionBlockSize] = {static_cast<uint8_t>(value)};
  EmitInstruction(block, 1);
}

uint32_t EmitBlock(int value, uint32_t count, bool keepMemory) {
  const uint32_t start = CurrentAddress;
  ListAddress = start;
  if (count == 0) return start;
  RecordLineByte(value);
  if (DeviceID) {
    for (uint32_t i = 0; i < count; ++i) StoreByte(static_cast<uint8_t>(value), keepMemory);
    return start;
  }
  // Without emulated memory a block is only addresses and output bytes, so
  // it can move in buffer-sized pieces.
  if (PassNumber == 3) {
    if (WrittenRunsKept) NoteAddressWrite(DispActive ? RealAddress : CurrentAddress, count);
    uint32_t remaining = count;
    while (remaining) {
      const uint32_t room = static_cast<uint32_t>(kOutputBufferSize - OutputBufferCount);
      const uint32_t piece = remaining < room ? remaining : room;
      std::memset(OutputBuffer + OutputBufferCount, value & 0xFF, piece);
      OutputBufferCount += static_cast<int>(piece);
      remaining -= piece;
      if (OutputBufferCount >= kOutputBufferSize || OutputBufferCount > CapRoom) FlushOutput();
    }
  }
  if (DispActive) RealAddress += count;
  CurrentAddress += count;
  return start;
}

void FlushOutput() {
  if (OutputBufferCount <= 0) return;
  const size_t count = static_cast<size_t>(OutputBufferCount);
  CheckFileSize(OutputFile, OutputPosition, count, OutputFileName);
  CheckFileSize(RawFile, RawPosition, count, RawFileName);
  OutputPosition += static_cast<int64_t>(count);
  RawPosition += static_cast<int64_t>(count);
  BytesWritten += static_cast<uint32_t>(count);
  // Each piece is flushed at once, so that a full disk is noticed here and
  // not lost in the close of a short file. A file that failed is closed
  // before the fatal exit, which would otherwise pad it and fail again.
  bool written = true;
  if (OutputFile.IsOpen() && !(OutputFile.Write(OutputBuffer, count) && OutputFile.Flush())) {
    OutputFile.Close();
    written = false;
  }
  if (RawFile.IsOpen() && !(RawFile.Write(OutputBuffer, count) && RawFile.Flush())) {
    RawFile.Close();
    written = false;
  }
  // Emptied first: the fatal exit must not retry these bytes.
  OutputBufferCount = 0;
  UpdateCapRoom();
  if (!written) ReportError("Write error (disk full?)", nullptr, LEVEL_FATAL);
}

void StartOutput() {
  BytesWritten = 0;
  OpenRawFile();
}

void OpenOutput(int mode) {
  BytesWritten = 0;
  if (mode != OUTPUT_TRUNCATE && !FileExists(OutputFileName)) mode = OUTPUT_TRUNCATE;
  // Writing over a file that is being assembled would destroy it.
  if (IsSourceFile(OutputFileName)) ReportError("Output file is a source file", OutputFileName, LEVEL_FATAL);
  if (!OutputFile.Open(OutputFileName, mode == OUTPUT_TRUNCATE ? "wb" : "r+b"))
    ReportError("Error opening file", OutputFileName, LEVEL_FATAL);
  OpenRawFile();
  bool placed = true;
  if (mode == OUTPUT_REWRITE) placed = OutputFile.Seek(0, SEEK_SET);
  if (mode == OUTPUT_APPEND) placed = OutputFile.Seek(0, SEEK_END);
  if (!placed) ReportError("File seek error (OUTPUT)", nullptr, LEVEL_FATAL);
  OutputPosition = OutputFile.Tell();
  UpdateCapRoom();
}

void CloseOutput() {
  // Flushed even when no output file is open: the bytes still due belong to
  // the raw file, and must not fall into the next OUTPUT file either.
  FlushOutput();
  if (!OutputFile.IsOpen()) return;
  if (OutputSize >= 0) {
    const uint32_t size = static_cast<uint32_t>(OutputSize);
    if (BytesWritten > size) {
      ReportError("File exceeds 'size'", nullptr, LEVEL_PASS2);
    } else {
      uint32_t padding = size - BytesWritten;
      while (padding) {
        const uint32_t piece = padding < kPaddingChunk ? padding : kPaddingChunk;
        std::memset(OutputBuffer, 0, piece);
        OutputBufferCount = static_cast<int>(piece);
        FlushOutput();
        padding -= piece;
      }
    }
  }
  OutputFile.Close();
  UpdateCapRoom();
}

void SwitchOutput(const char* name, int mode) {
  CloseOutput();
  std::snprintf(OutputFileName, sizeof(OutputFileName), "%s", name);
  OpenOutput(mode);
}

void SeekOutput(int32_t offset, bool relative) {
  FlushOutput();
  if (!OutputFile.IsOpen()) return;
  if (!OutputFile.Seek(offset, relative ? SEEK_CUR : SEEK_SET))
    ReportError("File seek error (FORG)", nullptr, LEVEL_FATAL);
  OutputPosition = OutputFile.Tell();
  UpdateCapRoom();
}

void CloseAllFiles() {
  // A fatal error while closing (a full disk) comes back here through the
  // exit path; the files are closed once.
  static bool closing = false;
  if (closing) return;
  closing = true;
  CloseOutput();
  // Every file is closed before a lost one is reported, so that the report
  // cannot leave the others unclosed; the listing is closed by then and
  // does not receive the message.
  const char* lost = nullptr;
  if (!CloseExportFile()) lost = ExportFileName;
  RawFile.Close();
  if (!ListingFile.Close() && !lost) lost = ListingFileName;
  if (!CloseBreakpointList() && !lost) lost = BreakpointFileName;
  if (lost) ReportError("Write error (disk full?)", lost, LEVEL_FATAL);
  closing = false;
}

void OpenListing() {
  if (!ListingFileName[0]) return;
  if (IsSourceFile(ListingFileName)) ReportError("Output file is a source file", ListingFileName, LEVEL_FATAL);
  if (!ListingFile.Open(ListingFileName, "w"))
    ReportError("Error opening file", ListingFileName, LEVEL_FATAL);
  ListingBySourceLine = ListingFormat == LISTING_Z80ASM;
}

bool FileExists(const char* name) {
  CFile file;
  return file.Open(name, "rb");
}
