// Memory saves: SAVEBIN (a raw range), SAVEHOB (a Hobeta file: a TR-DOS
// file with a 17-byte header), EMPTYTRD (a formatted, empty TR-DOS disk
// image) and SAVETRD (a file added to an image).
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

constexpr int kTrdSectors = 2560;          // 160 logical tracks of 16 sectors
constexpr int kTrdMaxFileSectors = 255;    // the catalogue's sector count is one byte
// The unit in which trdimage_create writes an image: a whole image of 2560 sectors is 640 such
// blocks.
constexpr int kBlockSize = 1024;

// Offsets within the 31 information bytes read from kTrdInformationOffset.
enum {
  // Each offset is the position within the sector less 0xE1, so the fields line up with
  // FillInformationSector: the free track at 0xE2 is 1 and the free sector count at 0xE5 is 4, low
  // byte first.
  INFO_FREE_SECTOR = 0,
  INFO_FREE_TRACK = 1,
  INFO_FILES = 3,
  INFO_FREE_SECTORS = 4,
  INFO_DELETED_FILES = 0xF4 - 0xE1,
};

// The disk information sector as a fresh image holds it.
void FillInformationSector(uint8_t* sector) {
  // Clearing first also sets the first free sector (0xE1), the file count (0xE4) and the deleted
  // count (0xF4) to 0. With track 1 below, the first file therefore lands at sector position 16,
  // just behind track 0, whose 16 sectors are what 2544 lacks from 2560.
  std::memset(sector, 0, kTrdSectorSize);
  sector[0xE2] = 0x01;  // first free logical track
  sector[0xE3] = 0x16;  // 80 tracks, double-sided
  sector[0xE5] = 0xF0;  // 2544 free sectors
  sector[0xE6] = 0x09;
  sector[0xE7] = 0x10;  // TR-DOS identification
  std::memset(sector + 0xEA, ' ', 9);
  std::memset(sector + 0xF5, ' ', 10);
}

// The length rule of the memory writers: a range that runs past 0xFFFF, or
// a length of 0 or less, means everything from start to the end of memory.
int64_t RuleLength(int64_t start, int64_t length) {
  // Start must lie in 0 to 0xFFFF for the result to be positive. Start 0xC000 with length 0x5000
  // passes the end and gives 0x4000; start 0x8000 with length 0x8000 also takes this branch, yet
  // gives 0x8000 again, so a range ending exactly at the top is unchanged.
  if (start + length > 0xFFFF || length <= 0) return 0x10000 - start;
  return length;
}

// Reads "name," at the parse position; false after the message.
bool ReadFileNameAndComma(const char* noParameters, std::string& name) {
  name = ScanFileName(ParsePointer, false);
  bool comma = TakeComma(ParsePointer);
  // A second comma straight after the first means that the parameter between them is absent, so it
  // is refused with the same message as a missing comma.
  if (comma) {
    SkipSpace(ParsePointer);
    comma = *ParsePointer != ',';
  }
  if (!comma) ReportError(noParameters, nullptr, LEVEL_PASS3);
  return comma;
}

// The TR-DOS name of SAVEHOB and SAVETRD and the comma after it.
bool ReadTrdNameAndComma(const char* syntaxError, const char* noParameters, std::string& name) {
  name = ScanFileNameWord(ParsePointer);
  if (name.empty()) {
    ReportError(syntaxError, nullptr, LEVEL_PASS3);
    return false;
  }
  if (!TakeComma(ParsePointer)) {
    ReportError(noParameters, nullptr, LEVEL_PASS3);
    return false;
  }
  return true;
}

// The 32-bit result is reinterpreted as signed, so a length written as -1 arrives as -1 and
// RuleLength takes it as "to the end of memory". Callers cast a start back to unsigned for their
// range check, which turns a negative start into a huge one and refuses it. On failure the error
// is already reported and value is left as it was.
bool ReadValue(const char* syntaxError, int64_t& value) {
  uint32_t number;
  if (!EvaluateExpression(ParsePointer, number)) {
    ReportError(syntaxError, nullptr, LEVEL_PASS3);
    return false;
  }
  value = static_cast<int32_t>(number);
  return true;
}

// SaveRAM's length rule stops at the end of memory; a Hobeta file must
// still hold the whole sectors its header counts.
bool WriteZeros(CFile& file, size_t count) {
  static const uint8_t zeros[kTrdSectorSize] = {};
  // A count of 0 writes nothing and succeeds, the usual case when the sectors end inside memory.
  while (count) {
    const size_t piece = count < sizeof(zeros) ? count : sizeof(zeros);
    if (!file.Write(zeros, piece)) return false;
    count -= piece;
  }
  return true;
}

}  // namespace

// The source check must come before the open, because "wb" empties an existing file at once. No
// result is returned: callers go straight on to write, so both failures are reported as fatal.
void CreateMachineFile(CFile& file, const char* name) {
  if (IsSourceFile(name)) ReportError("Output file is a source file", name, LEVEL_FATAL);
  if (!file.Open(name, "wb")) ReportError("Error opening file", name, LEVEL_FATAL);
}

// Takes the outcome of the caller's writes and flushes only if they succeeded. The flush is
// checked before the close so that a failure to write out buffered bytes is still reported and
// returned as false.
bool FinishMachineFile(CFile& file, bool written, const char* name) {
  if (!written || !file.Flush()) {
    ReportError("Write error (disk full?)", name, LEVEL_PASS3_ONCE);
    return false;
  }
  file.Close();
  return true;
}

// Directives call this first but act on the answer only after parsing their operands, so the parse
// position advances and syntax is checked when nothing is to be saved. A missing device is
// reported in pass 3 only.
bool SaveIsDue(const char* noDeviceMessage) {
  if (PassNumber != 3) return false;
  if (!DeviceID) ReportError(noDeviceMessage, nullptr, LEVEL_PASS2);
  return DeviceID != nullptr;
}

// Dereferences Device, so it may be called only once SaveIsDue has returned true. Callers test
// that first in the same condition.
bool DeviceHas16KPages(const char* directive, const char* format) {
  if (Device->PageSize == kDevicePageSize) return true;
  char message[160];
  std::snprintf(message, sizeof(message), "[%s] %s memory cannot be saved as %s (use SAVENEX)", directive,
                DeviceID, format);
  ReportError(message, nullptr, LEVEL_PASS3);
  return false;
}

// Name is padded with spaces to 8 bytes and has no terminator. Without a dot the ninth character
// is the type: "PROGRAM1C" gives "PROGRAM1" and 'C'. Further characters before a dot are dropped.
CTrdName SplitTRDName(const char* text) {
  CTrdName result;
  std::memset(result.Name, ' ', sizeof(result.Name));
  result.Type = ' ';
  result.HasType = false;
  result.HasExtension = false;
  result.Extension[0] = result.Extension[1] = 0;
  size_t i = 0;
  for (; text[i] && text[i] != '.' && i < 9; ++i) {
    if (i < 8) {
      result.Name[i] = static_cast<uint8_t>(text[i]);
    } else {
      result.Type = static_cast<uint8_t>(text[i]);
      result.HasType = true;
    }
  }
  const char* dot = std::strchr(text, '.');
  // A type after the dot replaces one taken from the ninth character; a name that ends in its dot
  // keeps what it had. Each character is tested before the next is read, so the checks stop at the
  // terminator.
  if (dot && dot[1]) {
    result.Type = static_cast<uint8_t>(dot[1]);
    result.HasType = true;
    // Both extra characters are needed: "code.Cab" has type 'C' and extension "ab", while
    // "code.Ca" has type 'C' and no extension.
    if (dot[2] && dot[3]) {
      result.HasExtension = true;
      result.Extension[0] = static_cast<uint8_t>(dot[2]);
      result.Extension[1] = static_cast<uint8_t>(dot[3]);
    }
  }
  return result;
}

// Chooses the word stored after the type. A three-character extension takes the place of the start
// address; its first character is the low byte, so "ab" gives 0x6261 and the callers, writing low
// byte first, put the letters in reading order. Otherwise type 'B' stores the length, and other
// types store the start.
uint16_t TrdStartField(const CTrdName& name, uint32_t start, uint32_t length) {
  if (name.HasExtension) return static_cast<uint16_t>(name.Extension[0] | (name.Extension[1] << 8));
  if (name.HasType && name.Type == 'B') return static_cast<uint16_t>(length);
  return static_cast<uint16_t>(start);
}

bool SaveBinary(const char* fileName, int64_t start, int64_t length) {
  CFile file;
  CreateMachineFile(file, fileName);
  // The flush is part of the result, so bytes still buffered when SaveRAM returns cannot fail
  // unnoticed.
  return SaveRAM(file, start, RuleLength(start, length)) && file.Flush();
}

bool SaveHobeta(const char* fileName, const char* trdName, int64_t start, int64_t length) {
  const CTrdName name = SplitTRDName(trdName);
  length = RuleLength(start, length);
  // Rounded up: 300 bytes take 2 sectors. SavehobDirective refuses starts below 0x4000, which
  // limits the length to 0xC000 and this count to 192, so it fits header byte 14.
  const uint32_t sectors = static_cast<uint32_t>((length + kTrdSectorSize - 1) / kTrdSectorSize);
  uint8_t header[kHobetaHeaderSize];
  std::memcpy(header, name.Name, 8);
  header[8] = name.Type;
  const uint16_t field = TrdStartField(name, static_cast<uint32_t>(start), static_cast<uint32_t>(length));
  header[9] = static_cast<uint8_t>(field & 0xFF);
  header[10] = static_cast<uint8_t>(field >> 8);
  header[11] = static_cast<uint8_t>(length & 0xFF);
  header[12] = static_cast<uint8_t>((length >> 8) & 0xFF);
  header[13] = 0;
  header[14] = static_cast<uint8_t>(sectors);
  uint32_t checksum = 0;
  // Covers bytes 0 to 14, so it must follow their assignment. Multiplying by 257 adds each byte to
  // both halves of the word, and the index is added on top; the sum stays below 2^20, and its low
  // 16 bits are stored, low byte first.
  for (uint32_t i = 0; i < 15; ++i) checksum += 257u * header[i] + i;
  header[15] = static_cast<uint8_t>(checksum & 0xFF);
  header[16] = static_cast<uint8_t>((checksum >> 8) & 0xFF);

  CFile file;
  CreateMachineFile(file, fileName);
  const int64_t data = static_cast<int64_t>(sectors) * kTrdSectorSize;
  // The last sector is filled with the memory behind the range as far as there is any. Start
  // 0xFFF0 with 16 bytes needs 256 bytes of data: 16 come from memory and 240 are zeros. Start
  // 0xC000 with 300 bytes writes 512 from memory and no zeros.
  const int64_t inMemory = RuleLength(start, data);
  return file.Write(header, sizeof(header)) && SaveRAM(file, start, inMemory) &&
         WriteZeros(file, static_cast<size_t>(data - inMemory)) && file.Flush();
}

// Makes the same two checks as CreateMachineFile, in the same order, but reports them below the
// fatal level and returns false.
bool trdimage_create(const char* fileName) {
  if (IsSourceFile(fileName)) {
    ReportError("Output file is a source file", fileName, LEVEL_PASS3_ONCE);
    return false;
  }
  CFile file;
  if (!file.Open(fileName, "wb")) {
    ReportError("Error opening file", fileName, LEVEL_PASS3_ONCE);
    return false;
  }
  std::vector<uint8_t> block(kBlockSize, 0);
  uint8_t information[kTrdSectorSize];
  FillInformationSector(information);
  // The catalogue (two blocks), the information sector, the rest of track 0
  // and then every other track, all zero.
  bool written = file.Write(block.data(), kBlockSize) && file.Write(block.data(), kBlockSize) &&
                 file.Write(information, sizeof(information)) && file.Write(block.data(), 768);
  // The writes above total 3072 bytes, or 3 blocks; 637 more make 640 blocks, 655360 bytes. The
  // loop stops at the first failed write.
  for (int i = 0; written && i < 637; ++i) written = file.Write(block.data(), kBlockSize);
  return FinishMachineFile(file, written, fileName);
}

bool trdimage_addfile(const char* image, const char* trdName, int64_t start, int64_t length,
                      int64_t autostart) {
  // The autostart line takes 4 bytes behind the data. Zero or a negative value, such as the
  // directive's default of -1, means none.
  const int extra = autostart > 0 ? 4 : 0;
  if (!DeviceID) {
    ReportError("zx.trdimage_addfile: this function available only in real device emulation mode.",
                nullptr, LEVEL_PASS2);
    return false;
  }
  if (start > 0xFFFF) {
    ReportError("zx.trdimage_addfile: start address more than 0FFFFh are not allowed", InstructionStart,
                LEVEL_PASS3);
    return false;
  }
  if (length > 0x10000) {
    ReportError("zx.trdimage_addfile: length more than 10000h are not allowed", InstructionStart,
                LEVEL_PASS3);
    return false;
  }
  if (start < 0) start = 0;
  if (length < 0) length = 0x10000 - start;
  // The free space and the catalogue must count the bytes that are written.
  length = RuleLength(start, length);
  // The extra bytes count towards the sectors: 65280 bytes fit 255 sectors exactly, but with an
  // autostart line they need 256 and are refused. This is decided before the image is opened, so
  // it stays untouched.
  const int64_t sectors = (length + extra + kTrdSectorSize - 1) / kTrdSectorSize;
  if (sectors > kTrdMaxFileSectors) {
    ReportError("TRD file can't be longer than 255 sectors (65280 bytes)", trdName, LEVEL_PASS3_ONCE);
    return false;
  }

  if (IsSourceFile(image)) ReportError("Output file is a source file", image, LEVEL_FATAL);
  CFile file;
  // "r+b" needs an existing file and keeps its contents, where "wb" would empty the image.
  if (!file.Open(image, "r+b")) ReportError("Error opening file", image, LEVEL_FATAL);
  // Read as well as written: the dependency rule makes it a target only.
  NoteInputFile(image);
  uint8_t information[kTrdInformationSize];
  if (!file.Seek(kTrdInformationOffset, SEEK_SET)) {
    ReportError("TRD image has wrong format", image, LEVEL_PASS3_ONCE);
    return false;
  }
  if (file.Read(information, sizeof(information)) != sizeof(information)) {
    ReportError("Read error", image, LEVEL_PASS3_ONCE);
    return false;
  }
  const int firstSector = information[INFO_FREE_SECTOR];
  const int firstTrack = information[INFO_FREE_TRACK];
  // Stored low byte first: a fresh image holds 0xF0 and 0x09, giving 240 + 256 * 9 = 2544.
  const int freeSectors = information[INFO_FREE_SECTORS] + 256 * information[INFO_FREE_SECTORS + 1];
  // Data placed in track 0 would overwrite the catalogue, and data past the
  // last track would lie outside the disk.
  const int firstPosition = 16 * firstTrack + firstSector;
  // A file may end exactly at the last sector, where the sum equals 2560. The sector must be below
  // 16 for the track and sector pair to name one position.
  if (firstSector > 15 || firstTrack == 0 || firstPosition + sectors > kTrdSectors) {
    ReportError("TRD image has wrong format", image, LEVEL_PASS3_ONCE);
    return false;
  }
  if (freeSectors < (length + extra) / kTrdSectorSize + 1) {
    ReportError("TRD image haven't free space", image, LEVEL_PASS3_ONCE);
    return false;
  }

  // The catalogue starts at the beginning of the image, and the loop reads its entries one after
  // another without further seeks.
  if (!file.Seek(0, SEEK_SET)) {
    ReportError("TRD image has wrong format", image, LEVEL_PASS3_ONCE);
    return false;
  }
  int slot = -1;
  bool reusesDeleted = false;
  for (int n = 0; n < kTrdCatalogueEntries; ++n) {
    uint8_t entry[kTrdCatalogueEntrySize];
    if (file.Read(entry, sizeof(entry)) != sizeof(entry)) {
      ReportError("Read error", image, LEVEL_PASS3_ONCE);
      return false;
    }
    // A first byte of 0 marks an unused entry and 1 a deleted file; the first of either is taken.
    // Names are not compared, so saving under an existing name adds another entry. Reusing a
    // deleted file's entry does not reuse its sectors: the data still goes to the first free
    // position.
    if (entry[0] == 0 || entry[0] == 1) {
      slot = n;
      reusesDeleted = entry[0] == 1;
      break;
    }
  }
  if (slot < 0) {
    ReportError("TRD image is full of files", image, LEVEL_PASS3_ONCE);
    return false;
  }

  // Data first, the catalogue entry next and the information last, so that
  // a failure never leaves an entry that points at missing data.
  if (!file.Seek(static_cast<long>(firstPosition) * kTrdSectorSize, SEEK_SET)) {
    ReportError("TRD image has wrong format", image, LEVEL_PASS3_ONCE);
    return false;
  }
  // Writes just the range; unlike in SaveHobeta, the rest of the last sector is not filled.
  bool written = SaveRAM(file, start, length);
  if (written && extra) {
    const uint8_t autostartBytes[4] = {0x80, 0xAA, static_cast<uint8_t>(autostart & 0xFF),
                                       static_cast<uint8_t>((autostart >> 8) & 0xFF)};
    written = file.Write(autostartBytes, sizeof(autostartBytes));
  }
  // Flushed here so that the data has left the buffer before the catalogue entry is written.
  if (!written || !file.Flush()) {
    ReportError("Write error", image, LEVEL_PASS3_ONCE);
    return false;
  }

  const CTrdName name = SplitTRDName(trdName);
  uint8_t entry[kTrdCatalogueEntrySize];
  // Bytes 0 to 12 are laid out as in the Hobeta header; the sector count and the starting sector
  // and track follow.
  std::memcpy(entry, name.Name, 8);
  entry[8] = name.Type;
  const uint16_t field = TrdStartField(name, static_cast<uint32_t>(start), static_cast<uint32_t>(length));
  entry[9] = static_cast<uint8_t>(field & 0xFF);
  entry[10] = static_cast<uint8_t>(field >> 8);
  // The length leaves out the autostart bytes, while the sector count includes them: 256 bytes
  // with an autostart line are entered as length 256 in 2 sectors.
  entry[11] = static_cast<uint8_t>(length & 0xFF);
  entry[12] = static_cast<uint8_t>((length >> 8) & 0xFF);
  entry[13] = static_cast<uint8_t>(sectors);
  entry[14] = static_cast<uint8_t>(firstSector);
  entry[15] = static_cast<uint8_t>(firstTrack);
  if (!file.Seek(static_cast<long>(slot) * kTrdCatalogueEntrySize, SEEK_SET)) {
    ReportError("TRD image has wrong format", image, LEVEL_PASS3_ONCE);
    return false;
  }
  if (!file.Write(entry, sizeof(entry)) || !file.Flush()) {
    ReportError("Write error", image, LEVEL_PASS3_ONCE);
    return false;
  }

  // Carries whole tracks over: from track 1, sector 14, a file of 5 sectors gives position 19, so
  // the next free place is track 2, sector 3.
  const int position = firstSector + static_cast<int>(sectors);
  information[INFO_FREE_TRACK] = static_cast<uint8_t>(firstTrack + position / 16);
  information[INFO_FREE_SECTOR] = static_cast<uint8_t>(position % 16);
  // Cannot go below zero: the free space check asked for at least the rounded-up sector count.
  const int remaining = freeSectors - static_cast<int>(sectors);
  information[INFO_FREE_SECTORS] = static_cast<uint8_t>(remaining & 0xFF);
  information[INFO_FREE_SECTORS + 1] = static_cast<uint8_t>((remaining >> 8) & 0xFF);
  // A reused entry of a deleted file was counted among the files already.
  if (!reusesDeleted) ++information[INFO_FILES];
  else if (information[INFO_DELETED_FILES]) --information[INFO_DELETED_FILES];
  // The whole record read earlier is written back, so the fields not changed above keep their
  // values.
  if (!file.Seek(kTrdInformationOffset, SEEK_SET)) {
    ReportError("TRD image has wrong format", image, LEVEL_PASS3_ONCE);
    return false;
  }
  if (!file.Write(information, sizeof(information)) || !file.Flush()) {
    ReportError("Write error", image, LEVEL_PASS3_ONCE);
    return false;
  }
  return true;
}

void SavebinDirective() {
  const bool due = SaveIsDue("SAVEBIN only allowed in real device emulation mode (See DEVICE)");
  std::string name;
  if (!ReadFileNameAndComma("[SAVEBIN] Syntax error. No parameters", name)) return;
  // An omitted length stays -1, which RuleLength turns into everything up to the end of memory.
  int64_t start, length = -1;
  if (!ReadValue("[SAVEBIN] Syntax error", start)) return;
  if (static_cast<uint32_t>(start) > 0xFFFF) {
    ReportError("[SAVEBIN] Values more than FFFFh are not allowed", nullptr, LEVEL_PASS3);
    return;
  }
  if (TakeComma(ParsePointer) && !ReadValue("[SAVEBIN] Syntax error", length)) return;
  // Tested only now, after the operands have been parsed and checked.
  if (!due) return;
  if (!SaveBinary(name.c_str(), start, length))
    ReportError("[SAVEBIN] Error writing file (Disk full?)", nullptr, LEVEL_PASS3_ONCE);
}

void SavehobDirective() {
  const bool due = SaveIsDue("SAVEHOB only allowed in real device emulation mode (See DEVICE)");
  std::string name;
  if (!ReadFileNameAndComma("[SAVEHOB] Syntax error. No parameters", name)) return;
  std::string trdName;
  if (!ReadTrdNameAndComma("[SAVEHOB] Syntax error", "[SAVEHOB] Syntax error. No parameters", trdName)) return;
  int64_t start, length = -1;
  if (!ReadValue("[SAVEHOB] Syntax error", start)) return;
  if (static_cast<uint32_t>(start) > 0xFFFF) {
    ReportError("[SAVEHOB] Values more than FFFFh are not allowed", nullptr, LEVEL_PASS3);
    return;
  }
  // This lower limit also keeps the sector count within the single header byte that SaveHobeta
  // gives it.
  if (start < 0x4000) {
    ReportError("[SAVEHOB] Values less than 4000h are not allowed", nullptr, LEVEL_PASS3);
    return;
  }
  if (TakeComma(ParsePointer) && !ReadValue("[SAVEHOB] Syntax error", length)) return;
  if (!due) return;
  if (!SaveHobeta(name.c_str(), trdName.c_str(), start, length))
    ReportError("[SAVEHOB] Error writing file (Disk full?)", nullptr, LEVEL_PASS3_ONCE);
}

void EmptytrdDirective() {
  // Needs no device, since the image is built without reading memory. Outside pass 3 the name is
  // only skipped.
  if (PassNumber != 3) {
    SkipToComma(ParsePointer);
    return;
  }
  const std::string name = ScanFileName(ParsePointer, false);
  if (name.empty()) {
    ReportError("[EMPTYTRD] Syntax error", nullptr, LEVEL_PASS3_ONCE);
    return;
  }
  // The result can be ignored because failures have been reported by then.
  trdimage_create(name.c_str());
}

void SavetrdDirective() {
  const bool due = SaveIsDue("SAVETRD only allowed in real device emulation mode (See DEVICE)");
  std::string image;
  if (!ReadFileNameAndComma("[SAVETRD] Syntax error. No parameters", image)) return;
  std::string trdName;
  if (!ReadTrdNameAndComma("[SAVETRD] Syntax error", "[SAVETRD] Syntax error. No parameters", trdName)) return;
  // Both stay -1 when omitted: the length then means the rest of memory, and the file gets no
  // autostart line.
  int64_t start, length = -1, autostart = -1;
  if (!ReadValue("[SAVETRD] Syntax error", start)) return;
  if (static_cast<uint32_t>(start) > 0xFFFF) {
    ReportError("[SAVETRD] Values more than 0FFFFh are not allowed", nullptr, LEVEL_PASS3);
    return;
  }
  if (TakeComma(ParsePointer)) {
    SkipSpace(ParsePointer);
    // The length cannot be left empty to reach the autostart operand; a length of -1 with a line
    // number after it saves the rest of memory with autostart.
    if (*ParsePointer == ',') {
      ReportError("[SAVETRD] Syntax error. No parameters", nullptr, LEVEL_PASS3);
      return;
    }
    if (!ReadValue("[SAVETRD] Syntax error", length)) return;
    if (TakeComma(ParsePointer) && !ReadValue("[SAVETRD] Syntax error", autostart)) return;
  }
  if (!due) return;
  // The result is not needed, as trdimage_addfile reports an error before each return of false.
  trdimage_addfile(image.c_str(), trdName.c_str(), start, length, autostart);
}
