// Which bytes pass 3 wrote: the marks in the device pages, and the runs of
// writes that the memory map lists.
#include <bit>
#include <cstring>
#include <vector>

#include "device/device.h"

bool WrittenRunsKept = false;

namespace {

std::vector<CWrittenRun> Runs;
// Without a device, the addresses written so far (one bit each), kept only
// with the runs.
uint8_t AddressesWritten[0x10000 / 8];

void AddRun(const CDevice* device, int page, uint32_t offset, uint32_t address, uint32_t length,
            bool rewritten) {
  if (!Runs.empty()) {
    CWrittenRun& last = Runs.back();
    if (last.Device == device && last.Page == page && last.Rewritten == rewritten &&
        last.Offset + last.Length == offset && last.Address + last.Length == address) {
      last.Length += length;
      return;
    }
  }
  Runs.push_back({device, page, offset, address, length, rewritten});
}

}  // namespace

bool PageWrittenSpan(const CDevicePage& page, uint32_t begin, uint32_t end, uint32_t& first, uint32_t& last) {
  if (end > page.Size) end = page.Size;
  uint32_t at = begin;
  while (at < end && !PageByteWritten(page, at)) {
    // Whole bytes of marks that are clear are stepped over at once.
    if ((at & 7) == 0 && at + 8 <= end && page.Written[at >> 3] == 0) at += 8;
    else ++at;
  }
  if (at >= end) return false;
  first = at;
  uint32_t back = end;
  while (!PageByteWritten(page, back - 1)) {
    if ((back & 7) == 0 && back - 8 >= first && page.Written[(back - 8) >> 3] == 0) back -= 8;
    else --back;
  }
  last = back;
  return true;
}

uint32_t PageWrittenCount(const CDevicePage& page) {
  uint32_t count = 0;
  for (uint32_t i = 0; i < page.Size / 8; ++i) count += static_cast<uint32_t>(std::popcount(page.Written[i]));
  for (uint32_t offset = page.Size & ~7u; offset < page.Size; ++offset) count += PageByteWritten(page, offset);
  return count;
}

void KeepWrittenRuns() {
  WrittenRunsKept = true;
  Runs.clear();
  std::memset(AddressesWritten, 0, sizeof(AddressesWritten));
}

size_t WrittenRunCount() { return Runs.size(); }

const CWrittenRun& WrittenRunAt(size_t index) { return Runs[index]; }

void NoteDeviceWrite(CDevicePage& page, uint32_t offset, uint32_t count, uint32_t address) {
  for (uint32_t i = 0; i < count && offset + i < page.Size; ++i) {
    const uint32_t at = offset + i;
    const uint8_t bit = static_cast<uint8_t>(1u << (at & 7));
    const bool again = page.Written[at >> 3] & bit;
    page.Written[at >> 3] |= bit;
    if (again) page.Rewritten[at >> 3] |= bit;
    if (WrittenRunsKept) AddRun(Device, page.Number, at, address + i, 1, again);
  }
}

void NoteAddressWrite(uint32_t address, uint32_t count) {
  if (!WrittenRunsKept) return;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t at = (address + i) & 0xFFFF;
    const uint8_t bit = static_cast<uint8_t>(1u << (at & 7));
    const bool again = AddressesWritten[at >> 3] & bit;
    AddressesWritten[at >> 3] |= bit;
    AddRun(nullptr, -1, at, address + i, 1, again);
  }
}

void ReleaseWrittenRuns() {
  WrittenRunsKept = false;
  Runs.clear();
  Runs.shrink_to_fit();
}
