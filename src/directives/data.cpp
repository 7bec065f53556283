// Data definition: byte lists with strings, word, 24-bit and 32-bit lists,
// and filled blocks. Each line is gathered into a fixed local array and
// handed to the emitter in one call.
#include <cstdint>

#include "directives/directives.h"
#include "driver/driver.h"
#include "expr/expr.h"
#include "output/output.h"
#include "source/source.h"

namespace {

// 128 values, DZ's terminating zero and the end mark.
constexpr int kByteValuesSize = kByteListSize + 2;

void EmitByteList(int add, bool markLast, bool zeroTerminated, const char* noArguments) {
  int values[kByteValuesSize];
  CByteListStrings strings;
  int count = ScanByteList(ParsePointer, values, add, markLast, ListingBySourceLine ? &strings : nullptr);
  if (count < 0) count = 0;
  if (count > kByteListSize) count = kByteListSize;
  if (count == 0) {
    ReportError(noArguments, nullptr, LEVEL_PASS2);
    return;
  }
  if (zeroTerminated) values[count++] = 0;
  uint8_t bytes[kByteValuesSize];
  for (int i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(values[i]);
  const int recorded = LineBytesCount;
  EmitByteArray(bytes, count);
  if (ListingBySourceLine)
    for (int i = 0; i < strings.Count; ++i)
      MarkListedBytes(recorded + strings.First[i], strings.Length[i], LISTED_STRING, 0);
}

// The list is scanned from where the offset expression stopped; no comma is taken here between the
// two.
void EmitOffsetByteList(const char* noOffset, bool markLast, bool zeroTerminated,
                        const char* noArguments) {
  uint32_t offset;
  if (!EvaluateExpression(ParsePointer, offset)) {
    ReportError(noOffset, nullptr, LEVEL_PASS2);
    return;
  }
  // The check has to see the full 32-bit value, since the mask below hides what was out of range:
  // -1 arrives as 0xFFFFFFFF and is passed on as 255.
  CheckByte(offset, true);
  EmitByteList(static_cast<int>(offset & 0xFF), markLast, zeroTerminated, noArguments);
}

enum ValueKind { VALUE_WORD, VALUE_24, VALUE_DWORD };

struct CValueListForm {
  ValueKind Kind;
  const char* SyntaxError;
  const char* TooMany;
  const char* NoArguments;
};

constexpr CValueListForm kWordForm = {VALUE_WORD, "[DW/DEFW/WORD] Syntax error",
                                      "Over 128 values in DW/DEFW/WORD",
                                      "DW/DEFW/WORD with no arguments"};
constexpr CValueListForm k24Form = {VALUE_24, "[D24] Syntax error", "[D24] Over 128 values",
                                    "D24 with no arguments"};
constexpr CValueListForm kDwordForm = {VALUE_DWORD, "[DWORD] Syntax error",
                                       "[DWORD] Over 128 values", "DWORD with no arguments"};

// Each value of DW, D24 and DWORD goes out as its two, three or four bytes,
// low byte first.
void EmitValueList(const CValueListForm& form) {
  uint8_t out[4 * kByteListSize];
  int used = 0;
  int values = 0;
  const int size = form.Kind == VALUE_WORD ? 2 : form.Kind == VALUE_24 ? 3 : 4;
  for (;;) {
    if (SkipLineSpace()) break;  // a trailing comma ends the list quietly
    uint32_t value;
    if (!EvaluateExpression(ParsePointer, value)) {
      // Returning here drops the values already gathered, so a line with a bad value emits none of
      // its bytes.
      ReportError(form.SyntaxError, ParsePointer, LEVEL_PASS3_ONCE);
      return;
    }
    if (form.Kind == VALUE_WORD) CheckWord(value, true);
    if (form.Kind == VALUE_24) Check24(value, true);
    // Tested before storing: 128 values pass and the 129th is fatal. For DWORD, 128 values fill
    // all 512 bytes of the array.
    if (values == kByteListSize) {
      ReportError(form.TooMany, nullptr, LEVEL_FATAL);
      return;
    }
    // For D24, 0x123456 is stored as 0x56, 0x34, 0x12.
    for (int i = 0; i < size; ++i) out[used++] = static_cast<uint8_t>(value >> (8 * i));
    ++values;
    if (!TakeComma(ParsePointer)) break;
  }
  if (values == 0) {
    ReportError(form.NoArguments, nullptr, LEVEL_PASS2);
    return;
  }
  EmitByteArray(out, used);
}

}  // namespace

void ByteDirective() { EmitByteList(0, false, false, "BYTE/DEFB/DB with no arguments"); }

void DcDirective() { EmitByteList(0, true, false, "DC with no arguments"); }

void DzDirective() { EmitByteList(0, false, true, "DZ with no arguments"); }

void AbyteDirective() {
  EmitOffsetByteList("[ABYTE] Expression expected", false, false, "ABYTE with no arguments");
}

void AbytecDirective() {
  EmitOffsetByteList("[ABYTEC] Expression expected", true, false, "ABYTEC with no arguments");
}

void AbytezDirective() {
  EmitOffsetByteList("[ABYTEZ] Expression expected", false, true, "ABYTEZ with no arguments");
}

void WordDirective() { EmitValueList(kWordForm); }

void DwordDirective() { EmitValueList(kDwordForm); }

void D24Directive() { EmitValueList(k24Form); }

void BlockDirective() {
  uint32_t count;
  if (!EvaluateExpression(ParsePointer, count)) {
    ReportError("[BLOCK] Syntax Error", ParsePointer, LEVEL_PASS3_ONCE);
    return;
  }
  if (static_cast<int32_t>(count) < 0) {
    ReportError("Negative BLOCK?", nullptr, LEVEL_FATAL);
    return;
  }
  if (count > kMaxOutputFileSize) {
    ReportOverSizeCap("[BLOCK] Over", nullptr);
  }
  uint32_t fill = 0;
  const bool filled = TakeComma(ParsePointer);
  if (filled && !EvaluateExpression(ParsePointer, fill)) fill = 0;
  const int recorded = LineBytesCount;
  EmitBlock(static_cast<int>(fill & 0xFF), count, false);
  if (ListingBySourceLine)
    MarkListedBytes(recorded, LineBytesCount - recorded, filled ? LISTED_FILL : LISTED_ZEROS, static_cast<int>(fill));
}
