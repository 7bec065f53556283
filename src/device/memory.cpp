// Device memory. The DEVICE directive is not built yet, so no device is ever
// active and the emitter and the evaluator never reach emulated memory.
#include "device/device.h"

const char* DeviceID = nullptr;
CDevicePage* Page = nullptr;
uint8_t* MemoryPointer = nullptr;

void CheckPage() {
  if (!DeviceID) return;
}

uint8_t MemGetByte(uint32_t) { return 0; }

void ReleaseDevices() {}
