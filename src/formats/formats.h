// ZX Spectrum file formats written from emulated memory: SNA snapshots, TAP
// tapes with their loaders, Hobeta files, TR-DOS disk images, raw dumps and
// the ZX Spectrum Next's NEX files.
#pragma once

#include <cstddef>
#include <cstdint>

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
// Whether a save directive writes its file now: in pass 3 with a device. In
// pass 3 without one, the directive's device message is reported.
bool SaveIsDue(const char* noDeviceMessage);
// Whether the current device's memory is in 16 KiB pages, as the SNA and TAP
// writers lay it out; when it is not, a message names the directive, the
// device and the format.
bool DeviceHas16KPages(const char* directive, const char* format);

// ---- SNA ----------------------------------------------------------------------------
bool SaveSNA(const char* fileName, uint16_t start);
void SavesnaDirective();

// ---- TAP ----------------------------------------------------------------------------
struct CLoader {
  const uint8_t* Bytes;
  size_t Size;
};
// The machine-code loaders 102 (48K), 103 (128K) and 104 (256K and larger);
// a number without a loader gives Size 0.
CLoader GetLoader(int number);
bool SaveTAP(const char* fileName, uint16_t start);
void SavetapDirective();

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
