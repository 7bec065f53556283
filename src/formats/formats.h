// ZX Spectrum file formats written from emulated memory: SNA and .z80
// snapshots, TAP and TZX tapes with their loaders, +3DOS files, Hobeta
// files, TR-DOS disk images, raw dumps and the ZX Spectrum Next's NEX files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CFile;

constexpr int kHobetaHeaderSize = 17;
constexpr int kTrdSectorSize = 256;
constexpr long kTrdImageSize = 655360;       // 80 tracks, 2 sides, 16 sectors of 256 bytes
constexpr long kTrdInformationOffset = 0x8E1; // first free sector, track, type, files, free...
constexpr int kTrdInformationSize = 31;
constexpr int kTrdCatalogueEntries = 128;
constexpr int kTrdCatalogueEntrySize = 16;

// Creates a file that a directive writes; an output that is a source file of
// this run is refused, as is one that cannot be created (both fatal).
void CreateMachineFile(CFile& file, const char* name);
// The end of writing a machine file: written tells whether every write
// succeeded. Hands the bytes to the system and closes the file; a file
// that did not get every byte is "Write error (disk full?)" with its name
// (and false).
bool FinishMachineFile(CFile& file, bool written, const char* name);
// Whether a save directive writes its file now: in pass 3 with a device. In
// pass 3 without one, the directive's device message is reported.
bool SaveIsDue(const char* noDeviceMessage);
// Reads the start address of SAVESNA, SAVETAP, SAVEZ80 and SAVETZX at the
// parse position: after a comma an expression, without one the address of
// END. False after the message.
bool ReadSaveStart(const char* noParameters, const char* syntaxError, uint32_t& start);
// Whether the current device's memory is in 16 KiB pages, as the SNA and TAP
// writers lay it out; when it is not, a message names the directive, the
// device and the format.
bool DeviceHas16KPages(const char* directive, const char* format);

// ---- SNA and .z80 snapshots ----------------------------------------------------------
// The registers both snapshot writers give a machine: for the 48K form a
// program called from BASIC in the initial memory, for the 128K form the
// plain values of the SNA format's 128K header. SP depends on the format.
struct CSnapshotRegisters {
  uint16_t AF, BC, DE, HL, AF_, BC_, DE_, HL_, IX, IY;
  uint8_t I, R, InterruptMode, Border;
};
CSnapshotRegisters SnapshotRegisters(bool form48);
bool SaveSNA(const char* fileName, uint16_t start);
void SavesnaDirective();
// A version 3 .z80 snapshot of the 48K or the 128K model, started at start
// with the stack pointer stack.
bool SaveZ80(const char* fileName, uint16_t start, uint16_t stack);
void Savez80Directive();

// ---- TAP ----------------------------------------------------------------------------
struct CLoader {
  const uint8_t* Bytes;
  size_t Size;
};
// The machine-code loaders 102 (48K), 103 (128K) and 104 (256K and larger);
// a number without a loader gives Size 0.
CLoader GetLoader(int number);
// The self-loading tape of the current device as TAP blocks (length, flag,
// data, checksum) one after another; warnings name the directive through
// systemVariablesWarning.
void MakeTape(uint16_t start, const char* systemVariablesWarning, std::vector<uint8_t>& tape);
bool SaveTAP(const char* fileName, uint16_t start);
void SavetapDirective();

// ---- TZX ----------------------------------------------------------------------------
// The tape of SAVETAP as a TZX file: a text block naming the program, then
// each block at standard speed.
bool SaveTZX(const char* fileName, uint16_t start);
void SavetzxDirective();

// ---- +3DOS --------------------------------------------------------------------------
constexpr int kPlus3DosHeaderSize = 128;
// The +3 BASIC file types of the header.
enum { PLUS3DOS_PROGRAM = 0, PLUS3DOS_NUMBER_ARRAY = 1, PLUS3DOS_CHARACTER_ARRAY = 2, PLUS3DOS_CODE = 3 };
// Memory from start as a file with the 128-byte +3DOS header of the given
// type and its two parameters.
bool SavePlus3Dos(const char* fileName, uint32_t start, uint32_t length, int type, uint16_t parameter1,
                  uint16_t parameter2);
void Save3dosDirective();

// ---- Hobeta, TRD and raw memory ------------------------------------------------------
// The TR-DOS name as catalogue entries and Hobeta headers hold it: eight name
// bytes and the type (a ninth name character lands in the type byte), and the
// two extension letters when the name has them.
struct CTrdName {
  uint8_t Name[8];
  uint8_t Type;
  bool HasType;
  bool HasExtension;
  uint8_t Extension[2];
};
CTrdName SplitTRDName(const char* text);
// The start field of a header: the extension letters, or for type B the
// length, or else the start address.
uint16_t TrdStartField(const CTrdName& name, uint32_t start, uint32_t length);

bool SaveBinary(const char* fileName, int64_t start, int64_t length);
bool SaveHobeta(const char* fileName, const char* trdName, int64_t start, int64_t length);
bool trdimage_create(const char* fileName);
bool trdimage_addfile(const char* image, const char* trdName, int64_t start, int64_t length,
                      int64_t autostart);
void SavebinDirective();
void SavehobDirective();
void EmptytrdDirective();
void SavetrdDirective();

// ---- NEX ----------------------------------------------------------------------------
void SavenexDirective();
