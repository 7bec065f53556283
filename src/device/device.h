// Device emulation: the emulated memory of a ZX Spectrum model (slots of the
// Z80 address space, RAM pages, and the page mapped into each slot), and the
// inclusion of binary files into the assembly.
//
// Outside device emulation mode DeviceID is null and the emitter and the
// evaluator take their plain paths.
#pragma once

#include <cstddef>
#include <cstdint>

class CFile;

constexpr int kMaxSlots = 256;
constexpr int kMaxPages = 256;
// The page (and slot) size of the 16 KiB models; the ZX Spectrum Next's
// pages are 8 KiB, 224 of them (its 2 MB machine), mapped into eight slots.
constexpr uint32_t kDevicePageSize = 0x4000;
constexpr uint32_t kNextPageSize = 0x2000;
constexpr unsigned kNextPages = 224;

// The initial memory of the models, kept here so that the file writers can
// tell untouched memory from the program's.
constexpr uint32_t kSystemVariablesAddress = 0x5C00;
constexpr size_t kSystemVariables48Size = 257;
// What SAVETAP compares to tell whether a program changed the 128K system
// variables: the 291 bytes from 0x5C00 of the 128K system area.
constexpr size_t kSystemVariables128Size = 291;
constexpr uint32_t kSystemArea128Address = 0x5B00;
constexpr size_t kSystemArea128Size = 0x300;
// BANK_M: the 128K ROM's copy of the last byte sent to port 0x7FFD.
constexpr uint32_t kBankMAddress = 0x5B5C;
constexpr uint32_t kTopBlock48Address = 0xFF2D;
constexpr size_t kTopBlock48Size = 211;
extern const uint8_t kSystemVariables48[kSystemVariables48Size];
extern const uint8_t kSystemArea128[kSystemArea128Size];
extern const uint8_t kTopBlock48[kTopBlock48Size];

struct CDevicePage {
  uint32_t Size = 0;
  int Number = 0;
  uint8_t* RAM = nullptr;  // owned by the device that created the page
  // One bit a byte of RAM (bit offset % 8 of byte offset / 8), owned with it:
  // Written for every byte pass 3 stored, Rewritten for those it stored
  // again over a byte it had stored before.
  uint8_t* Written = nullptr;
  uint8_t* Rewritten = nullptr;
};

struct CDeviceSlot {
  uint32_t Address = 0;    // first address of its window
  uint32_t Size = 0;
  CDevicePage* MappedPage = nullptr;
  int Number = 0;
};

class CDevice {
 public:
  // Links previous->Next to the new device when previous is given.
  CDevice(const char* name, CDevice* previous);
  CDevice(const CDevice&) = delete;
  CDevice& operator=(const CDevice&) = delete;
  ~CDevice();

  void AddSlot(uint32_t address, uint32_t size);
  void AddPage(uint32_t size);
  // A missing slot or page reports "Wrong slot number" / "Wrong page number"
  // and gives number 0; callers check the range first.
  CDeviceSlot* GetSlot(unsigned number);
  CDevicePage* GetPage(unsigned number);

  char* ID = nullptr;       // the model name in upper case
  CDevice* Next = nullptr;
  uint32_t PageSize = kDevicePageSize;  // of every page and slot of the model
  int CurrentSlot = 0;      // the slot selected last by SLOT
  unsigned SlotsCount = 0;
  unsigned PagesCount = 0;
  CDeviceSlot* Slots[kMaxSlots] = {};
  CDevicePage* Pages[kMaxPages] = {};
};

// ---- Device state (kept across passes) ----------------------------------------
extern CDevice* Devices;          // every device of the run, in order of creation
extern const char* DeviceID;      // ID of the current device; null outside emulation mode
extern CDevice* Device;           // the current device; kept by DEVICE NONE
extern CDeviceSlot* Slot;         // the slot PAGE and ORG map pages into
extern CDevicePage* Page;         // the page holding the storage address ($$)
extern uint8_t* MemoryPointer;    // where the emitter stores the next byte
// The pass in which CheckPage last placed MemoryPointer. The address counters
// restart every pass, so the emitter asks for a fresh position before it
// stores the first byte of a pass.
extern int CheckedPass;

// Selects or creates a device by name; NONE leaves emulation mode. Returns success.
bool SetDevice(const char* name);
// Recomputes Page and MemoryPointer from the storage address (RealAddress
// under DISP, CurrentAddress otherwise).
void CheckPage();
// The number of the page mapped in the slot that holds address; -1 outside
// emulation mode or when no slot holds it.
int MappedPageNumber(uint32_t address);
// A byte of emulated memory through the current mapping; 0 outside pass 3.
uint8_t MemGetByte(uint32_t address);
// Writes memory from start through the current mapping. A length that runs
// past 0xFFFF, or is 0 or negative, means up to the end of memory.
bool SaveRAM(CFile& file, int64_t start, int64_t length);
void ReleaseDevices();

// ---- What pass 3 wrote --------------------------------------------------------------
// The machine files and the memory map must tell the program's bytes from
// memory it never touched: a zero the program defined from one the machine
// was left with. Every byte that pass 3 stores into a device page is marked
// in the page's bits; DS and BLOCK that keep memory store nothing.
inline bool PageByteWritten(const CDevicePage& page, uint32_t offset) {
  return offset < page.Size && (page.Written[offset >> 3] >> (offset & 7) & 1);
}
inline bool PageByteRewritten(const CDevicePage& page, uint32_t offset) {
  return offset < page.Size && (page.Rewritten[offset >> 3] >> (offset & 7) & 1);
}
// The written bytes of [begin, end) of the page (end is cut to its size):
// false when there are none, otherwise first and last (one past the last
// written byte) receive their span.
bool PageWrittenSpan(const CDevicePage& page, uint32_t begin, uint32_t end, uint32_t& first, uint32_t& last);
// The number of written bytes in the page.
uint32_t PageWrittenCount(const CDevicePage& page);

// The runs of bytes pass 3 wrote, in the order it wrote them, for the memory
// map: kept only after KeepWrittenRuns (before pass 3), so that a run that
// asks for no map pays nothing. Without a device the runs are of the 64 KiB
// address space (Device null, Page -1, Offset equal to the address's low 16
// bits). Address is the storage address (under DISP the real one, where the
// bytes land). A run holds either bytes written for the first time or bytes
// written over earlier ones of pass 3 (Rewritten), never both.
struct CWrittenRun {
  const CDevice* Device;
  int Page;
  uint32_t Offset;
  uint32_t Address;
  uint32_t Length;
  bool Rewritten;
};
void KeepWrittenRuns();
extern bool WrittenRunsKept;
size_t WrittenRunCount();
const CWrittenRun& WrittenRunAt(size_t index);
// The emitter's side: every byte pass 3 stores into page at offset, from the
// storage address address, and, without a device, while runs are kept,
// every run of bytes it sends to the output at an address.
void NoteDeviceWrite(CDevicePage& page, uint32_t offset, uint32_t count, uint32_t address);
void NoteAddressWrite(uint32_t address, uint32_t count);
// The memory of the runs freed (the end of a run).
void ReleaseWrittenRuns();

// ---- Directives -------------------------------------------------------------------
void DeviceDirective();
void PageDirective();
void SlotDirective();
// MMU slot, page and MMU first-last, page: maps pages into slots without
// selecting a slot, the way the Next's MMU registers do.
void MmuDirective();
// ORG's page operand: maps page number into the current slot; reports the
// range message and returns false when there is no such page.
bool MapPageForOrg(uint32_t number);

// ---- Binary inclusion ---------------------------------------------------------------
// offset <= 0: from the start; length <= 0: up to the end of the file.
void IncludeBinary(const char* fileName, int64_t offset, int64_t length);
void IncbinDirective();   // INCBIN, BINARY, INSERT
void InchobDirective();
void InctrdDirective();
