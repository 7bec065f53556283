// The listing: one line per statement of pass 3 with its line number,
// include depth, address and bytes, and extra rows for long byte runs.
#include <cstdio>

#include "driver/driver.h"
#include "driver/platform.h"
#include "output/output.h"
#include "source/source.h"

uint32_t NextListAddress = 0;
bool ExpandingLines = false;
bool LineListed = false;

namespace {

constexpr int kListingLineSize = 4096;
constexpr int kRowValues = 32;
constexpr int kByteColumnWidth = 12;

char ListingLine[kListingLineSize];

const char kHexDigits[] = "0123456789ABCDEF";

// Builds one line in ListingLine; a text too long for it is cut, but the
// line end always fits.
class CLineBuilder {
 public:
  void Char(char c) {
    if (used_ + 2 < kListingLineSize) ListingLine[used_++] = c;
  }
  void LineEnd() { ListingLine[used_++] = '\n'; }
  void Text(const char* text) {
    while (*text) Char(*text++);
  }
  void Hex2(int value) {
    Char(kHexDigits[(value >> 4) & 0xF]);
    Char(kHexDigits[value & 0xF]);
  }
  void Hex4(uint32_t value) {
    Hex2(static_cast<int>((value >> 8) & 0xFF));
    Hex2(static_cast<int>(value & 0xFF));
  }
  void Spaces(int count) {
    while (count-- > 0) Char(' ');
  }
  const char* Finish() {
    ListingLine[used_] = 0;
    return ListingLine;
  }

 private:
  int used_ = 0;
};

uint32_t StatementAddress() {
  return ListAddress == -1 ? NextListAddress : static_cast<uint32_t>(ListAddress);
}

// Line number and include-depth marks: the part that byte rows repeat.
void LinePrefix(CLineBuilder& line) {
  char number[16];
  const int width = LineNumberWidth < 1 ? 1 : (LineNumberWidth > 10 ? 10 : LineNumberWidth);
  std::snprintf(number, sizeof(number), "%0*lu", width, static_cast<unsigned long>(CurrentLine));
  line.Text(number);
  for (int depth = 1; depth <= 3; ++depth) line.Char(IncludeDepth >= depth ? '+' : ' ');
}

void ByteColumn(CLineBuilder& line) {
  if (LineBytesCount >= 6) {
    line.Spaces(kByteColumnWidth);
  } else if (LineBytesCount == 5) {
    for (int i = 0; i < 5; ++i) line.Hex2(LineBytes[i]);
    line.Spaces(2);
  } else {
    for (int i = 0; i < LineBytesCount; ++i) {
      line.Hex2(LineBytes[i]);
      line.Char(' ');
    }
    line.Spaces(kByteColumnWidth - 3 * LineBytesCount);
  }
}

// Only the values that fit the record are listed for a statement that
// emitted more than it holds.
void ByteRows(uint32_t address) {
  for (int first = 0, row = 0; first < LineBytesCount; first += kRowValues, ++row) {
    CLineBuilder line;
    LinePrefix(line);
    line.Hex4(address + static_cast<uint32_t>(row) * kRowValues);
    line.Char(' ');
    const int end = first + kRowValues < LineBytesCount ? first + kRowValues : LineBytesCount;
    for (int i = first; i < end; ++i) line.Hex2(LineBytes[i]);
    line.LineEnd();
    ListingFile.WriteText(line.Finish());
  }
}

void EndStatement() {
  NextListAddress = CurrentAddress;
  ListAddress = -1;
  LineBytesCount = 0;
}

}  // namespace

void ListStatementLine() {
  if (PassNumber != 3 || LineListed) {
    LineListed = false;
    LineBytesCount = 0;
    return;
  }
  if (!ListingFile.IsOpen() || (ExpandingLines && LineBytesCount == 0)) {
    LineBytesCount = 0;
    return;
  }
  const uint32_t address = StatementAddress();
  CLineBuilder line;
  LinePrefix(line);
  line.Hex4(address);
  line.Char(' ');
  ByteColumn(line);
  if (ExpandingLines) line.Char('>');
  line.Text(LineBuffer);
  line.LineEnd();
  ListingFile.WriteText(line.Finish());
  if (LineBytesCount >= 6) ByteRows(address);
  EndStatement();
}

void ListSkippedStatementLine(const char* text) {
  if (PassNumber != 3 || LineListed) {
    LineListed = false;
    LineBytesCount = 0;
    return;
  }
  if (!ListingFile.IsOpen() || ExpandingLines) {
    LineBytesCount = 0;
    return;
  }
  if (LineBytesCount) ReportError("Internal error lfs", nullptr, LEVEL_FATAL);
  CLineBuilder line;
  LinePrefix(line);
  line.Hex4(StatementAddress());
  line.Char('~');
  line.Spaces(kByteColumnWidth);
  line.Text(text ? text : "");
  line.LineEnd();
  ListingFile.WriteText(line.Finish());
  EndStatement();
}
