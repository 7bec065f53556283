// Device memory: the ZX Spectrum models with their slots, pages and initial
// memory, the DEVICE, PAGE, SLOT and MMU directives, and the storage
// position the emitter writes through.
#include <cstdio>
#include <cstring>
#include <new>

#include "device/device.h"
#include "driver/driver.h"
#include "driver/platform.h"
#include "expr/expr.h"
#include "output/output.h"
#include "source/source.h"

// Builds emulated machines from a table of models and turns the storage address into a place in
// their memory. SetDevice picks a device by name or creates it, and PAGE, SLOT, MMU and ORG then
// change which page a slot shows. CheckPage follows that mapping to set Page and MemoryPointer,
// the position the emitter stores through, so a change of mapping has no effect on stored bytes
// until it runs. MemGetByte and SaveRAM go through the same mapping, and what they see depends on
// the last change to it. Devices stay in one linked list with their memory and mapping until
// ReleaseDevices.
CDevice* Devices = nullptr;
const char* DeviceID = nullptr;
CDevice* Device = nullptr;
CDeviceSlot* Slot = nullptr;
CDevicePage* Page = nullptr;
uint8_t* MemoryPointer = nullptr;
int CheckedPass = 0;

// The 48K system variables, 0x5C00-0x5D00.
const uint8_t kSystemVariables48[kSystemVariables48Size] = {
    0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x23, 0x05, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x06, 0x00, 0x0B, 0x00, 0x01, 0x00,
    0x01, 0x00, 0x06, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3C, 0x40, 0x00, 0xFF, 0xC0,
    0x01, 0x54, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFE, 0xFF, 0x01,
    0x38, 0x00, 0x00, 0xCB, 0x5C, 0x00, 0x00, 0xB6, 0x5C, 0xB6, 0x5C, 0xCB,
    0x5C, 0xDB, 0x5C, 0xCA, 0x5C, 0xCC, 0x5C, 0xD4, 0x5C, 0xDA, 0x5C, 0xCF,
    0x00, 0xDC, 0x5C, 0xDC, 0x5C, 0xDC, 0x5C, 0x2D, 0x92, 0x5C, 0x10, 0x02,
    0x00, 0x00, 0xFE, 0xFF, 0x01, 0x00, 0x00, 0x00, 0xB6, 0x1A, 0x00, 0x00,
    0xE5, 0x00, 0x00, 0x58, 0xFF, 0x00, 0x00, 0x21, 0x00, 0x5B, 0x21, 0x17,
    0x00, 0x40, 0xE0, 0x50, 0x21, 0x18, 0x21, 0x17, 0x01, 0x38, 0x00, 0x38,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x57, 0xFF,
    0xFF, 0xFF, 0xF4, 0x09, 0xA8, 0x10, 0x4B, 0xF4, 0x09, 0xC4, 0x15, 0x53,
    0x81, 0x0F, 0xC4, 0x15, 0x52, 0xF4, 0x09, 0xC4, 0x15, 0x50, 0x80, 0x80,
    0xF9, 0xC0, 0x33, 0x32, 0x37, 0x36, 0x38, 0x00, 0x0E, 0x00, 0x00, 0x00,
    0x80, 0x00, 0x0D, 0x80, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x0A, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00
};

// The 48K machine stack and user-defined graphics, 0xFF2D-0xFFFF.
const uint8_t kTopBlock48[kTopBlock48Size] = {
    0xB1, 0x33, 0xE0, 0x5C, 0xC2, 0x02, 0x4D, 0x00, 0xDC, 0x5C, 0x00, 0x80,
    0x2B, 0x2D, 0x54, 0x00, 0x2B, 0x2D, 0x2B, 0x2D, 0x65, 0x33, 0x00, 0x00,
    0xED, 0x10, 0x0D, 0x00, 0x09, 0x00, 0x85, 0x1C, 0x10, 0x1C, 0x52, 0x1B,
    0x76, 0x1B, 0x03, 0x13, 0x00, 0x3E, 0x00, 0x3C, 0x42, 0x42, 0x7E, 0x42,
    0x42, 0x00, 0x00, 0x7C, 0x42, 0x7C, 0x42, 0x42, 0x7C, 0x00, 0x00, 0x3C,
    0x42, 0x40, 0x40, 0x42, 0x3C, 0x00, 0x00, 0x78, 0x44, 0x42, 0x42, 0x44,
    0x78, 0x00, 0x00, 0x7E, 0x40, 0x7C, 0x40, 0x40, 0x7E, 0x00, 0x00, 0x7E,
    0x40, 0x7C, 0x40, 0x40, 0x40, 0x00, 0x00, 0x3C, 0x42, 0x40, 0x4E, 0x42,
    0x3C, 0x00, 0x00, 0x42, 0x42, 0x7E, 0x42, 0x42, 0x42, 0x00, 0x00, 0x3E,
    0x08, 0x08, 0x08, 0x08, 0x3E, 0x00, 0x00, 0x02, 0x02, 0x02, 0x42, 0x42,
    0x3C, 0x00, 0x00, 0x44, 0x48, 0x70, 0x48, 0x44, 0x42, 0x00, 0x00, 0x40,
    0x40, 0x40, 0x40, 0x40, 0x7E, 0x00, 0x00, 0x42, 0x66, 0x5A, 0x42, 0x42,
    0x42, 0x00, 0x00, 0x42, 0x62, 0x52, 0x4A, 0x46, 0x42, 0x00, 0x00, 0x3C,
    0x42, 0x42, 0x42, 0x42, 0x3C, 0x00, 0x00, 0x7C, 0x42, 0x42, 0x7C, 0x40,
    0x40, 0x00, 0x00, 0x3C, 0x42, 0x42, 0x52, 0x4A, 0x3C, 0x00, 0x00, 0x7C,
    0x42, 0x42, 0x7C, 0x44, 0x42, 0x00, 0x00, 0x3C, 0x40, 0x3C, 0x02, 0x42,
    0x3C, 0x00, 0x00, 0xFE, 0x10, 0x10, 0x10, 0x10, 0x10, 0x00, 0x00, 0x42,
    0x42, 0x42, 0x42, 0x42, 0x3C, 0x00, 0x00
};

// The 128K system variables, 0x5C00-0x5D22.
const uint8_t kSystemVariables128[kSystemVariables128Size] = {
    0x0D, 0x03, 0x20, 0x0D, 0xFF, 0x00, 0x1E, 0xF7, 0x0D, 0x23, 0x02, 0x00,
    0x00, 0x00, 0x16, 0x07, 0x01, 0x00, 0x06, 0x00, 0x0B, 0x00, 0x01, 0x00,
    0x01, 0x00, 0x06, 0x00, 0x3E, 0x3F, 0x01, 0xFD, 0xDF, 0x1E, 0x7F, 0x57,
    0xE6, 0x07, 0x6F, 0xAA, 0x0F, 0x0F, 0x0F, 0xCB, 0xE5, 0xC3, 0x99, 0x38,
    0x21, 0x00, 0xC0, 0xE5, 0x18, 0xE6, 0x00, 0x3C, 0x40, 0x00, 0xFF, 0xCC,
    0x01, 0xFC, 0x5F, 0x00, 0x00, 0x00, 0xFE, 0xFF, 0xFF, 0x01, 0x00, 0x02,
    0x38, 0x00, 0x00, 0xD8, 0x5D, 0x00, 0x00, 0x26, 0x5D, 0x26, 0x5D, 0x3B,
    0x5D, 0xD8, 0x5D, 0x3A, 0x5D, 0xD9, 0x5D, 0xD9, 0x5D, 0xD7, 0x5D, 0x00,
    0x00, 0xDB, 0x5D, 0xDB, 0x5D, 0xDB, 0x5D, 0x2D, 0x92, 0x5C, 0x10, 0x02,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x4A, 0x17, 0x00, 0x00,
    0xBB, 0x00, 0x00, 0x58, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x21, 0x17,
    0x00, 0x40, 0xE0, 0x50, 0x21, 0x18, 0x21, 0x17, 0x01, 0x38, 0x00, 0x38,
    0x00, 0x00, 0xAF, 0xD3, 0xF7, 0xDB, 0xF7, 0xFE, 0x1E, 0x28, 0x03, 0xFE,
    0x1F, 0xC0, 0xCF, 0x31, 0x3E, 0x01, 0x32, 0xEF, 0x5C, 0xC9, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x5F,
    0xFF, 0xFF, 0xF4, 0x09, 0xA8, 0x10, 0x4B, 0xF4, 0x09, 0xC4, 0x15, 0x53,
    0x81, 0x0F, 0xC9, 0x15, 0x52, 0x34, 0x5B, 0x2F, 0xFF, 0xFF, 0xFF, 0xFF,
    0x00, 0x00, 0x00, 0x22, 0x31, 0x35, 0x36, 0x31, 0x36, 0x22, 0x03, 0xDB,
    0x5C, 0x3D, 0x5D, 0xA2, 0x00, 0x62, 0x6F, 0x6F, 0x74, 0x20, 0x20, 0x20,
    0x20, 0x42, 0x9D, 0x00, 0x9D, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x01, 0x08, 0x00, 0x00, 0x00, 0x00, 0x08, 0xFF,
    0xFF, 0xFF, 0x80, 0x00, 0x00, 0xFF, 0xFA, 0x5C, 0xFA, 0x5C, 0x09, 0x00,
    0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x3C, 0x5D, 0xFC,
    0x5F, 0xFF, 0x3C, 0xAA, 0x00, 0x00, 0x01, 0x02, 0xF8, 0x5F, 0x00, 0x00,
    0xF7, 0x22, 0x62
};

namespace {

constexpr uint32_t kAttributesAddress = 0x5800;
// One attribute byte for each character cell of the screen, 32 columns by 24 rows.
constexpr uint32_t kAttributesSize = 768;
constexpr uint8_t kInitialAttribute = 0x38;      // black ink on white paper

// A model: its slots, which are as large as its pages and cover the 64 KiB
// address space side by side, its pages, the pages mapped at first, the
// slot PAGE and ORG map into at first (the one at 0xC000), and which
// initial memory image it starts with.
enum ModelImage { IMAGE_48, IMAGE_128 };

// The widest model in the table has eight slots. Rows with four leave the rest of SlotPages at
// zero, which is not read because the loops stop at Slots.
constexpr int kMaxModelSlots = 8;

// One row of the model table. Slots times PageSize must give 0x10000, as in 4 * 0x4000 and 8 *
// 0x2000: an address that no slot covers makes CheckPage end the run.
struct CModel {
  const char* Name;
  unsigned Pages;
  uint32_t PageSize;
  unsigned Slots;
  // Indexed by slot number; the entries are page numbers and must stay below Pages.
  unsigned SlotPages[kMaxModelSlots];
  // An index into the slots, not an address: 3 * 0x4000 and 6 * 0x2000 both give 0xC000.
  int FirstSlot;
  ModelImage Image;
};

// Names must be in upper case and shorter than 32 characters. SetDevice lowers a copy of them for
// matching, and the name as written here becomes the device's ID.
constexpr CModel kModels[] = {
    {"ZXSPECTRUM48", 4, kDevicePageSize, 4, {0, 1, 2, 3}, 3, IMAGE_48},
    {"ZXSPECTRUM128", 8, kDevicePageSize, 4, {0, 5, 2, 7}, 3, IMAGE_128},
    {"ZXSPECTRUM256", 16, kDevicePageSize, 4, {0, 5, 2, 7}, 3, IMAGE_128},
    {"ZXSPECTRUM512", 32, kDevicePageSize, 4, {0, 5, 2, 7}, 3, IMAGE_128},
    {"ZXSPECTRUM1024", 64, kDevicePageSize, 4, {0, 5, 2, 7}, 3, IMAGE_128},
    // The Next as a NEX program finds it: banks 5, 2 and 0 (pages 10-11, 4-5,
    // 0-1) from 0x4000 up, and pages 14 and 15 (bank 7) as writable memory
    // where the machine has its ROM.
    {"ZXSPECTRUMNEXT", kNextPages, kNextPageSize, 8, {14, 15, 10, 11, 4, 5, 0, 1}, 6, IMAGE_128},
};

// The page mapped at first at address, and the offset of address in it.
CDevicePage* InitialPageAt(CDevice* device, uint32_t address, uint32_t& offset) {
  for (unsigned i = 0; i < device->SlotsCount; ++i) {
    CDeviceSlot* slot = device->Slots[i];
    // The lower bound is tested first, so the unsigned subtraction cannot wrap.
    if (address >= slot->Address && address - slot->Address < slot->Size) {
      offset = address - slot->Address;
      return slot->MappedPage;
    }
  }
  return nullptr;
}

// Copies a block of initial memory only if it fits in one page; otherwise nothing is written. The
// 48K top block just fits: 0xFF2D is offset 0x3F2D of its page, and 0x3F2D + 211 = 0x4000. The
// copy goes straight to RAM and sets no Written bits, so these bytes still count as memory the
// program never touched.
void CopyInto(CDevice* device, uint32_t address, const uint8_t* data, size_t size) {
  uint32_t offset = 0;
  CDevicePage* page = InitialPageAt(device, address, offset);
  if (page && page->RAM && offset + size <= page->Size) std::memcpy(page->RAM + offset, data, size);
}

// Finds the attributes through the initial mapping: 0x5800 is offset 0x1800 of slot 1 with 16 KiB
// pages, and the same offset of slot 2 with 8 KiB pages. Like CopyInto, it leaves the Written bits
// clear.
void FillAttributes(CDevice* device) {
  uint32_t offset = 0;
  CDevicePage* page = InitialPageAt(device, kAttributesAddress, offset);
  if (page && page->RAM && offset + kAttributesSize <= page->Size)
    std::memset(page->RAM + offset, kInitialAttribute, kAttributesSize);
}

// Creates a device from its table row and appends it to Devices. The order matters: slots and
// pages must exist before they are mapped, and the mapping must be in place before the initial
// memory is copied, because CopyInto and FillAttributes find their page through it.
CDevice* SetUpModel(const CModel& model) {
  CDevice* last = Devices;
  while (last && last->Next) last = last->Next;
  // The constructor links the new device behind the last one. With an empty list there is nothing
  // to link to, so the head is set on the next line.
  CDevice* device = new CDevice(model.Name, last);
  if (!Devices) Devices = device;
  device->PageSize = model.PageSize;
  for (uint32_t i = 0; i < model.Slots; ++i) device->AddSlot(i * model.PageSize, model.PageSize);
  for (unsigned i = 0; i < model.Pages; ++i) device->AddPage(model.PageSize);
  for (unsigned i = 0; i < model.Slots; ++i) device->Slots[i]->MappedPage = device->Pages[model.SlotPages[i]];
  if (model.Image == IMAGE_48) {
    CopyInto(device, kSystemVariablesAddress, kSystemVariables48, sizeof(kSystemVariables48));
    FillAttributes(device);
    CopyInto(device, kTopBlock48Address, kTopBlock48, sizeof(kTopBlock48));
  } else {
    CopyInto(device, kSystemVariablesAddress, kSystemVariables128, sizeof(kSystemVariables128));
    FillAttributes(device);
  }
  // SetDevice reads this number to choose Slot, both now and when the source returns to this
  // device.
  device->CurrentSlot = model.FirstSlot;
  return device;
}

// The slot whose window holds address (unsigned), or null.
CDeviceSlot* SlotOf(uint32_t address) {
  // Device outlives DEVICE NONE, so this test does not tell whether emulation is on; callers check
  // DeviceID first.
  if (!Device) return nullptr;
  for (unsigned i = 0; i < Device->SlotsCount; ++i) {
    CDeviceSlot* slot = Device->Slots[i];
    if (slot && address >= slot->Address && address - slot->Address < slot->Size) return slot;
  }
  // Reached for 0x10000 and above. CheckPage differs here, as it accepts 0x10000 for the last
  // slot.
  return nullptr;
}

// Reads a PAGE or SLOT number; false after the message.
bool ReadNumber(const char* warning, uint32_t& number) {
  if (!DeviceID) {
    ReportWarning(warning, nullptr, LEVEL_PASS2);
    // Passes over the operand without evaluating it, so parsing can go on after the warning.
    SkipToComma(ParsePointer);
    return false;
  }
  // The number is unsigned, so a result such as 0xFFFFFFFF for -1 fails the callers' upper range
  // check and needs no test of its own.
  if (!EvaluateExpression(ParsePointer, number)) {
    ReportError("Syntax error", nullptr, LEVEL_PASS3_ONCE);
    return false;
  }
  return true;
}

// The format must hold exactly one %lu. It receives the highest valid number, not the count: a
// count of 8 prints 0..7.
void ReportRange(const char* format, unsigned count) {
  char message[80];
  std::snprintf(message, sizeof(message), format, static_cast<unsigned long>(count - 1));
  ReportError(message, nullptr, LEVEL_PASS3_ONCE);
}

}  // namespace

// The name is copied, so ID lives as long as the device. The previous device's Next is overwritten
// unseen, so previous must be the tail of the list or the devices behind it would be lost.
CDevice::CDevice(const char* name, CDevice* previous) {
  const size_t length = std::strlen(name);
  ID = new char[length + 1];
  std::memcpy(ID, name, length + 1);
  if (previous) previous->Next = this;
}

// Pages are freed through Pages alone. A slot's MappedPage is only borrowed, and several slots may
// show the same page. Next is left alone, since ReleaseDevices walks the list.
CDevice::~CDevice() {
  for (unsigned i = 0; i < SlotsCount; ++i) delete Slots[i];
  for (unsigned i = 0; i < PagesCount; ++i) {
    if (!Pages[i]) continue;
    delete[] Pages[i]->RAM;
    delete[] Pages[i]->Written;
    delete[] Pages[i]->Rewritten;
    delete Pages[i];
  }
  delete[] ID;
}

// Slots are numbered in the order they are added, so Number equals the index. A new slot has no
// page until one is mapped, and a slot beyond kMaxSlots is silently dropped.
void CDevice::AddSlot(uint32_t address, uint32_t size) {
  if (SlotsCount >= static_cast<unsigned>(kMaxSlots)) return;
  CDeviceSlot* slot = new CDeviceSlot;
  slot->Address = address;
  slot->Size = size;
  slot->Number = static_cast<int>(SlotsCount);
  Slots[SlotsCount++] = slot;
}

void CDevice::AddPage(uint32_t size) {
  if (PagesCount >= static_cast<unsigned>(kMaxPages)) return;
  // The trailing parentheses clear the memory. The nothrow form returns null on failure, so that
  // the assembler can end with its own message.
  uint8_t* ram = new (std::nothrow) uint8_t[size]();
  if (!ram) ReportError("No enough memory", nullptr, LEVEL_FATAL);
  CDevicePage* page = new CDevicePage;
  page->Size = size;
  page->Number = static_cast<int>(PagesCount);
  page->RAM = ram;
  // One bit per byte, rounded up to whole bytes: a page of 0x4000 bytes needs 2048. Both maps
  // start cleared, which means nothing has been written.
  page->Written = new uint8_t[(size + 7) / 8]();
  page->Rewritten = new uint8_t[(size + 7) / 8]();
  Pages[PagesCount++] = page;
}

// Entries beyond SlotsCount are null from the start, so a number below kMaxSlots that was never
// added also takes the error path. After the message the caller still gets slot 0 to work with.
CDeviceSlot* CDevice::GetSlot(unsigned number) {
  if (number < static_cast<unsigned>(kMaxSlots) && Slots[number]) return Slots[number];
  ReportError("Wrong slot number", ParsePointer, LEVEL_PASS2);
  return Slots[0];
}

CDevicePage* CDevice::GetPage(unsigned number) {
  if (number < static_cast<unsigned>(kMaxPages) && Pages[number]) return Pages[number];
  ReportError("Wrong page number", ParsePointer, LEVEL_PASS2);
  return Pages[0];
}

// Returns true for NONE, for a device already in the list and for a model it could set up.
// DeviceID is cleared before the search, so an unknown name leaves emulation mode off.
bool SetDevice(const char* name) {
  char word[32];
  CopyText(word, sizeof(word), name);
  char* cursor = word;
  if (MatchKeyword(cursor, "none")) {
    // Only DeviceID is cleared. The device keeps its memory and mapping, and a later DEVICE with
    // its stored name finds them again.
    DeviceID = nullptr;
    return true;
  }
  // Selecting the current device again changes nothing, neither the selected slot nor the mapping.
  if (DeviceID && std::strcmp(DeviceID, name) == 0) return true;
  DeviceID = nullptr;
  // Stored names are upper case and compared exactly, so a lower-case name
  // never returns to an existing device: it sets up a fresh one.
  for (CDevice* device = Devices; device; device = device->Next) {
    if (std::strcmp(device->ID, name) != 0) continue;
    Device = device;
    DeviceID = device->ID;
    // Restores the slot that was selected when this device was last in use. DeviceID and Device
    // are set first because CheckPage does nothing without them.
    Slot = device->GetSlot(static_cast<unsigned>(device->CurrentSlot));
    CheckPage();
    return true;
  }
  for (const CModel& model : kModels) {
    char lower[32];
    CopyText(lower, sizeof(lower), model.Name);
    for (char* c = lower; *c; ++c)
      if (*c >= 'A' && *c <= 'Z') *c = static_cast<char>(*c - 'A' + 'a');
    cursor = word;
    // The length test refuses a name that the 32-byte copy would have cut short, and the test of
    // the cursor demands that the whole word was used up, so a model name with more text after it
    // does not match.
    if (std::strlen(name) >= sizeof(word) || !MatchKeyword(cursor, lower) || *cursor) continue;
    Device = SetUpModel(model);
    DeviceID = Device->ID;
    Slot = Device->Slots[Device->CurrentSlot];
    // CheckPage goes on to replace this with the page at the storage address, which may lie in
    // another slot: at 0x8000 with 16 KiB slots that is slot 2, while Slot is slot 3.
    Page = Slot->MappedPage;
    CheckPage();
    return true;
  }
  return false;
}

// Must run after a change of the mapping or a jump of the storage address, or the emitter goes on
// storing at the old place. It does nothing outside emulation mode.
void CheckPage() {
  if (!DeviceID || !Device) return;
  // EmitIncluded compares this with PassNumber and calls CheckPage again when a new pass has
  // begun.
  CheckedPass = PassNumber;
  const uint32_t address = DispActive ? RealAddress : CurrentAddress;
  for (unsigned i = 0; i < Device->SlotsCount; ++i) {
    CDeviceSlot* slot = Device->Slots[i];
    if (!slot || !slot->MappedPage) continue;
    const uint64_t start = slot->Address;
    const uint64_t end = start + slot->Size;
    // 0x10000, reached after a byte was stored at 0xFFFF, still belongs to
    // the last slot; the emitter stops at the RAM limit before storing there.
    if (address >= start && (address < end || (address >= 0x10000 && address <= end))) {
      Page = slot->MappedPage;
      // With page 7 in the slot at 0xC000, address 0xC005 gives byte 5 of page 7. For 0x10000 the
      // pointer is one past the end of the page: it may be held and compared, but not stored
      // through.
      MemoryPointer = Page->RAM + (address - slot->Address);
      return;
    }
  }
  // No mapped slot holds the address, as happens above 0x10000. The run ends here because there is
  // no place for the next byte.
  ReportWarning("Error in CheckPage(). Please, contact with the author of this program.", nullptr,
                LEVEL_FATAL);
  ExitAssembler(1);
}

int MappedPageNumber(uint32_t address) {
  if (!DeviceID) return -1;
  const CDeviceSlot* slot = SlotOf(address);
  return slot && slot->MappedPage ? slot->MappedPage->Number : -1;
}

// Reads through the mapping in force at the moment of the call, so the same address can give
// another byte after PAGE or MMU. An address outside the slots ends the run.
uint8_t MemGetByte(uint32_t address) {
  if (!DeviceID || !Device || PassNumber != 3) return 0;
  const CDeviceSlot* slot = SlotOf(address);
  if (!slot) {
    ReportWarning("Error with MemGetByte!", nullptr, LEVEL_PASS2);
    ExitAssembler(1);
  }
  // Relies on each slot having a page, which SetUpModel ensures and the directives keep, since
  // they replace one page with another.
  return slot->MappedPage->RAM[address - slot->Address];
}

bool SaveRAM(CFile& file, int64_t start, int64_t length) {
  if (!DeviceID || !Device) return false;
  // A length that reaches the end exactly comes out unchanged: 0xC000 + 0x4000 exceeds 0xFFFF, and
  // 0x10000 - 0xC000 is 0x4000 again.
  if (start + length > 0xFFFF || length <= 0) length = 0x10000 - start;
  // One walk is enough because the slots lie in ascending order without gaps. Saving 0x200 bytes
  // from 0x7F00 with 16 KiB slots writes 0x100 from slot 1, moves start to 0x8000 and writes the
  // other 0x100 from slot 2.
  for (unsigned i = 0; i < Device->SlotsCount && length > 0; ++i) {
    const CDeviceSlot* slot = Device->Slots[i];
    if (!slot || !slot->MappedPage) continue;
    const int64_t begin = slot->Address;
    const int64_t end = begin + slot->Size;
    if (start < begin || start >= end) continue;
    int64_t piece = end - start;
    if (piece > length) piece = length;
    // On failure the pieces written before this one remain in the file.
    if (!file.Write(slot->MappedPage->RAM + (start - begin), static_cast<size_t>(piece))) return false;
    length -= piece;
    start += piece;
  }
  return true;
}

void ReleaseDevices() {
  while (Devices) {
    // Next must be read before the device that holds it is deleted.
    CDevice* next = Devices->Next;
    delete Devices;
    Devices = next;
  }
  // These pointers lead into the devices just freed, DeviceID included, since it is the device's
  // own ID string.
  DeviceID = nullptr;
  Device = nullptr;
  Slot = nullptr;
  Page = nullptr;
  MemoryPointer = nullptr;
}

void DeviceDirective() {
  char* name = ScanIdentifier(ParsePointer);
  if (!name) {
    ReportError("[DEVICE] Syntax error", nullptr, LEVEL_PASS3_ONCE);
    return;
  }
  if (!SetDevice(name)) ReportError("[DEVICE] Invalid parameter", nullptr, LEVEL_PASS3_ONCE);
}

void PageDirective() {
  uint32_t number;
  if (!ReadNumber("PAGE only allowed in real device emulation mode (See DEVICE)", number)) return;
  // The models have at least four pages, so the unsigned subtraction does not wrap.
  if (number > Device->PagesCount - 1) {
    ReportRange("[PAGE] Page number must be in range 0..%lu", Device->PagesCount);
    return;
  }
  Slot->MappedPage = Device->GetPage(number);
  // The storage address may lie in the slot just remapped; without this call MemoryPointer would
  // still lead into the page mapped before.
  CheckPage();
}

void SlotDirective() {
  uint32_t number;
  if (!ReadNumber("SLOT only allowed in real device emulation mode (See DEVICE)", number)) return;
  if (number > Device->SlotsCount - 1) {
    ReportRange("[SLOT] Slot number must be in range 0..%lu", Device->SlotsCount);
    return;
  }
  Slot = Device->GetSlot(number);
  // Kept in the device as well as in Slot, so that SetDevice can restore the choice after another
  // device was in use.
  Device->CurrentSlot = static_cast<int>(number);
  CheckPage();
}

// Device and Slot are used unchecked, so the caller must be in emulation mode. MemoryPointer is
// not refreshed here: until CheckPage runs it still follows the old mapping.
bool MapPageForOrg(uint32_t number) {
  if (number > Device->PagesCount - 1) {
    ReportRange("[ORG] Page number must be in range 0..%lu", Device->PagesCount);
    return false;
  }
  Slot->MappedPage = Device->GetPage(number);
  return true;
}

namespace {

// The '-' between the slots of "MMU first-last, page": the first one
// outside brackets and quotes, before the comma and after the first
// slot's text; null when there is none. A slot number that is a
// difference is written in brackets.
char* FindSlotRangeDash(char* p) {
  // Moves p to the first character of the operand, so that the test q != p below can tell a
  // leading minus sign from the dash of a range.
  SkipSpace(p);
  int depth = 0;
  for (char* q = p; *q; ++q) {
    const char c = *q;
    if (c == '\'' || c == '"') {
      // Jumps over quoted text, in which a dash, comma or bracket has no meaning here. Without a
      // closing quote no range is recognised, and the operand is evaluated as a single slot.
      char* close = std::strchr(q + 1, c);
      if (!close) return nullptr;
      q = close;
    } else if (c == '(' || c == '[') {
      ++depth;
    } else if ((c == ')' || c == ']') && depth > 0) {
      --depth;
    } else if (depth == 0 && c == ',') {
      // The slot operand ends here; a minus further on belongs to the page expression.
      return nullptr;
    } else if (depth == 0 && c == '-' && q != p) {
      // In "2-5, 20" this is the dash after 2, and in "(7-5)-3, 0" the one after the closing
      // bracket.
      return q;
    }
  }
  return nullptr;
}

// Returns false so that ReadSlotRange can report and fail in one statement.
bool MmuSyntaxError() {
  ReportError("[MMU] Syntax error", nullptr, LEVEL_PASS3_ONCE);
  return false;
}

// The slot or slot range of MMU.
bool ReadSlotRange(uint32_t& first, uint32_t& last) {
  // Reads one slot or a range; a single slot gives first equal to last. The range check and the
  // order of the two are left to MmuDirective.
  char* dash = FindSlotRangeDash(ParsePointer);
  if (!dash) {
    if (!EvaluateExpression(ParsePointer, first)) return MmuSyntaxError();
    last = first;
    return true;
  }
  *dash = 0;
  // The dash is replaced by a terminator during this call. Otherwise the evaluator would take
  // "2-5" as a subtraction. It is put back at once, whether or not the evaluation succeeded, so
  // the source line stays intact.
  const bool read = EvaluateExpression(ParsePointer, first);
  *dash = '-';
  SkipSpace(ParsePointer);
  // The first expression must reach right up to the dash; anything left over before it is a syntax
  // error.
  if (!read || ParsePointer != dash) return MmuSyntaxError();
  ParsePointer = dash + 1;
  if (!EvaluateExpression(ParsePointer, last)) return MmuSyntaxError();
  return true;
}

// A refused MMU leaves its page operand unread.
void SkipMmuOperands() {
  // Drops what remains of the slot operand, then the comma and the page behind it, so that the
  // page is not taken for something else on the line.
  SkipToComma(ParsePointer);
  if (TakeComma(ParsePointer)) SkipToComma(ParsePointer);
}

}  // namespace

// Checks all its operands before it maps anything, so a refused MMU leaves the mapping as it was.
void MmuDirective() {
  if (!DeviceID) {
    ReportWarning("MMU only allowed in real device emulation mode (See DEVICE)", nullptr, LEVEL_PASS2);
    SkipMmuOperands();
    return;
  }
  uint32_t first, last;
  if (!ReadSlotRange(first, last)) {
    SkipMmuOperands();
    return;
  }
  // Both ends are checked before the count is formed, which keeps the count between 1 and
  // SlotsCount once the order is checked too.
  if (first > Device->SlotsCount - 1 || last > Device->SlotsCount - 1) {
    ReportRange("[MMU] Slot number must be in range 0..%lu", Device->SlotsCount);
    SkipMmuOperands();
    return;
  }
  if (last < first) {
    ReportError("[MMU] Last slot is below the first", nullptr, LEVEL_PASS3_ONCE);
    SkipMmuOperands();
    return;
  }
  if (!TakeComma(ParsePointer)) {
    ReportError("[MMU] Comma expected", nullptr, LEVEL_PASS3_ONCE);
    SkipMmuOperands();
    return;
  }
  uint32_t page;
  if (!EvaluateExpression(ParsePointer, page)) {
    MmuSyntaxError();
    return;
  }
  // Consecutive pages into consecutive slots: the last page must exist too.
  const unsigned count = last - first + 1;
  // With 8 pages and 3 slots the highest first page is 8 - 3 = 5, which maps pages 5, 6 and 7.
  // ReportRange subtracts one from its count, so it is given 6 to print 0..5.
  if (page > Device->PagesCount - count) {
    ReportRange("[MMU] Page number must be in range 0..%lu", Device->PagesCount - count + 1);
    return;
  }
  // Writes to the slots directly; Slot and CurrentSlot stay as they are, so a following PAGE still
  // acts on the slot chosen before.
  for (unsigned i = 0; i < count; ++i) Device->Slots[first + i]->MappedPage = Device->GetPage(page + i);
  CheckPage();
}
