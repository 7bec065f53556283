// Device emulation: the emulated memory of a ZX Spectrum model.
//
// Until device emulation is built, no device is ever active: DeviceID stays
// null, so the emitter and the evaluator take their plain paths.
#pragma once

#include <cstdint>

struct CDevicePage {
  uint32_t Size = 0;
  int Number = 0;
  uint8_t* RAM = nullptr;
};

extern const char* DeviceID;       // null outside device emulation mode
extern CDevicePage* Page;          // the page holding the storage address
extern uint8_t* MemoryPointer;     // where the emitter stores the next byte

// Recomputes Page and MemoryPointer from the storage address.
void CheckPage();
uint8_t MemGetByte(uint32_t address);
void ReleaseDevices();
