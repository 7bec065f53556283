// Address and layout control: where code is assembled (ORG, DISP, ALIGN),
// the MAP counter, the end of the source and its start address, and the
// output file with its size and write position.
#include <cstdio>
#include <new>
#include <string>

#include "device/device.h"
#include "directives/directives.h"
#include "driver/driver.h"
#include "expr/expr.h"
#include "output/output.h"
#include "source/source.h"

uint32_t MapAddress = 0;
int64_t StartAddress = -1;
bool SizeSeen = false;

namespace {

// Addresses saved by MAP, newest first; kept from pass to pass.
struct CMapEntry {
  uint32_t Address;
  CMapEntry* Next;
};
CMapEntry* MapStack = nullptr;
// Entries of MapStack. It outlives the passes, so a MAP that is never closed
// leaves an entry in each; the bound keeps a runaway one (a MAP in a long
// DUP) from growing the stack without end.
int MapDepth = 0;
constexpr int kMaxMapDepth = 1000;

bool IsValidAlignment(uint32_t alignment) {
  return alignment >= 2 && alignment <= 32768 && (alignment & (alignment - 1)) == 0;
}

}  // namespace

void ResetMapStack() {
  while (MapStack) {
    CMapEntry* next = MapStack->Next;
    delete MapStack;
    MapStack = next;
  }
  MapDepth = 0;
}

void CloseDisplacement() {
  if (!DispActive) return;
  CurrentAddress = RealAddress;
  DispActive = false;
}

void OrgDirective() {
  uint32_t address;
  if (!EvaluateExpression(ParsePointer, address)) {
    ReportError("[ORG] Syntax error", DeviceID ? ParsePointer : nullptr, LEVEL_PASS3_ONCE);
    return;
  }
  CurrentAddress = address;
  // Without a device a page operand is not read; it is left on the line.
  if (!DeviceID) return;
  if (TakeComma(ParsePointer)) {
    uint32_t page;
    if (!EvaluateExpression(ParsePointer, page)) {
      ReportError("[ORG] Syntax error", ParsePointer, LEVEL_PASS3_ONCE);
      return;
    }
    // The page goes into the current slot, not into the slot that holds the
    // new address. A refused page leaves the mapping as it was; the storage
    // position still follows the new address, so that the bytes that come
    // next land where the address says.
    MapPageForOrg(page);
  }
  CheckPage();
}

void DispDirective() {
  uint32_t address;
  if (!EvaluateExpression(ParsePointer, address)) {
    ReportError("[DISP] Syntax error", nullptr, LEVEL_PASS3_ONCE);
    return;
  }
  RealAddress = CurrentAddress;
  CurrentAddress = address;
  DispActive = true;
}

void EntDirective() {
  if (!DispActive) {
    ReportError("ENT should be after DISP", nullptr, LEVEL_PASS2);
    return;
  }
  CloseDisplacement();
}

void AlignDirective() {
  uint32_t alignment = 4;
  const bool given = EvaluateExpression(ParsePointer, alignment);
  if (!given) alignment = 4;
  if (alignment == 1) return;
  if (!IsValidAlignment(alignment)) {
    ReportError("[ALIGN] Illegal align", nullptr, LEVEL_PASS2);
    return;
  }
  const uint32_t gap = (alignment - 1) & (0u - CurrentAddress);
  uint32_t fill;
  if (given && TakeComma(ParsePointer) && EvaluateExpression(ParsePointer, fill)) {
    if (fill > 255) {
      ReportError("[ALIGN] Illegal align byte", nullptr, LEVEL_PASS2);
      return;
    }
    const int recorded = LineBytesCount;
    EmitBlock(static_cast<int>(fill), gap, false);
    if (ListingBySourceLine && LineBytesCount > recorded)
      MarkListedBytes(recorded, LineBytesCount - recorded, LISTED_FILL, static_cast<int>(fill));
    return;
  }
  // Without a fill byte the gap is skipped in emulated memory, which keeps
  // whatever it holds; the output files still get zeros.
  const int recorded = LineBytesCount;
  EmitBlock(0, gap, true);
  if (ListingBySourceLine && LineBytesCount > recorded)
    MarkListedBytes(recorded, LineBytesCount - recorded, LISTED_ZEROS, 0);
}

void MapDirective() {
  if (MapDepth >= kMaxMapDepth) ReportError("Over 1000 MAPs nested", nullptr, LEVEL_FATAL);
  CMapEntry* entry = new (std::nothrow) CMapEntry{MapAddress, MapStack};
  if (!entry) {
    ReportError("No enough memory!", nullptr, LEVEL_FATAL);
    return;
  }
  MapStack = entry;
  ++MapDepth;
  UnresolvedLabel = 0;
  uint32_t address;
  if (EvaluateExpression(ParsePointer, address))
    MapAddress = address;
  else
    ReportError("[MAP] Syntax error", nullptr, LEVEL_PASS3_ONCE);
  if (UnresolvedLabel) ReportError("[MAP] Forward reference", nullptr, LEVEL_ANY);
}

void EndMapDirective() {
  if (!MapStack) {
    ReportError("ENDMAP without MAP", nullptr, LEVEL_PASS2);
    return;
  }
  CMapEntry* top = MapStack;
  MapAddress = top->Address;
  MapStack = top->Next;
  delete top;
  --MapDepth;
}

void EndDirective() {
  char* const start = ParsePointer;
  uint32_t address;
  if (EvaluateExpression(ParsePointer, address)) {
    if (address > 0xFFFF) {
      char message[48];
      std::snprintf(message, sizeof(message), "[END] Invalid address: 0x%lX",
                    static_cast<unsigned long>(address));
      ReportError(message, nullptr, LEVEL_PASS3_ONCE);
      return;
    }
    StartAddress = address;
  } else {
    ParsePointer = start;
  }
  AssemblyRunning = false;
}

void SizeDirective() {
  uint32_t size;
  if (!EvaluateExpression(ParsePointer, size)) {
    ReportError("[SIZE] Syntax error", InstructionStart, LEVEL_PASS3_ONCE);
    return;
  }
  if (static_cast<int32_t>(size) > static_cast<int32_t>(kMaxOutputFileSize)) {
    ReportOverSizeCap("[SIZE] Over", nullptr);
  }
  // Pass 3 writes with the size that passes 1 and 2 settled.
  if (PassNumber == 3) return;
  if (SizeSeen) {
    ReportError("[SIZE] Multiple sizes?", nullptr, LEVEL_PASS2);
    return;
  }
  // A negative size means none, so a mistyped SIZE -1 cannot ask for
  // gigabytes of padding.
  OutputSize = static_cast<int32_t>(size);
  SizeSeen = true;
}

void FposDirective() {
  SkipSpace(ParsePointer);
  const bool relative = *ParsePointer == '+' || *ParsePointer == '-';
  uint32_t offset;
  if (!EvaluateExpression(ParsePointer, offset)) {
    ReportError("[FORG] Syntax error", nullptr, LEVEL_PASS3_ONCE);
    return;
  }
  if (PassNumber == 3) SeekOutput(static_cast<int32_t>(offset), relative);
}

void OutputDirective() {
  const std::string name = ScanFileName(ParsePointer, false);
  int mode = OUTPUT_TRUNCATE;
  if (TakeComma(ParsePointer)) {
    switch (*ParsePointer) {
      case 't':
      case 'T':
        break;
      case 'r':
      case 'R':
        mode = OUTPUT_REWRITE;
        break;
      case 'a':
      case 'A':
        mode = OUTPUT_APPEND;
        break;
      default:
        ReportError("Syntax error", InstructionStart, LEVEL_PASS3_ONCE);
        break;
    }
    if (*ParsePointer) ++ParsePointer;
  }
  if (PassNumber == 3) SwitchOutput(name.c_str(), mode);
}
