// Every error and warning goes through the two reporters here. The level a
// caller gives decides in which passes a message is shown, because every
// pass rereads the whole source and would otherwise repeat it three times.
#include <cstdio>
#include <cstring>

#include "driver/driver.h"
#include "driver/platform.h"
#include "output/output.h"
#include "source/source.h"
#include "tables/tables.h"

namespace {

// The line number of the last reported error; only the number is compared.
int64_t LastErrorLine = -1;
// Set when the last reported error was LEVEL_PASS2_ALONE: the rest of that
// line stays silent.
bool SuppressRest = false;

char MessageBuffer[kMessageBufferSize];

// Appends text to the message buffer, cutting it where the buffer ends.
void Append(size_t& used, const char* text) {
  while (*text && used + 1 < sizeof(MessageBuffer)) MessageBuffer[used++] = *text++;
  MessageBuffer[used] = 0;
}

void Format(const char* kind, const char* message, const char* detail) {
  size_t used = 0;
  MessageBuffer[0] = 0;
  // Outside any source file (a command-line file that cannot be opened, the
  // raw file at the start of pass 3) there is no position to show.
  if (PassNumber <= 3 && CurrentFileName[0]) {
    char position[64];
    const unsigned long line = CurrentLine;
    if (!GnuMessageFormat) {
      std::snprintf(position, sizeof(position), "(%lu): ", line);
    } else if (const uint32_t column = MessageColumn(detail)) {
      std::snprintf(position, sizeof(position), ":%lu:%lu: ", line, static_cast<unsigned long>(column));
    } else {
      std::snprintf(position, sizeof(position), ":%lu: ", line);
    }
    Append(used, CurrentFileName);
    Append(used, position);
  }
  Append(used, kind);
  Append(used, message);
  if (detail) {
    Append(used, ": ");
    Append(used, detail);
  }
  // A cut message still ends its line.
  if (!std::strchr(MessageBuffer, '\n')) {
    if (used + 1 >= sizeof(MessageBuffer)) used = sizeof(MessageBuffer) - 2;
    MessageBuffer[used++] = '\n';
    MessageBuffer[used] = 0;
  }
  // A listing by source line holds source lines only: its readers take
  // every other line for one.
  if (ListingFile.IsOpen() && !ListingBySourceLine) ListingFile.WriteText(MessageBuffer);
  ConsoleWrite(MessageBuffer);
}

void SetCounter(const char* name, uint32_t count) {
  char text[16];
  std::snprintf(text, sizeof(text), "%lu", static_cast<unsigned long>(count));
  DefineTable.Replace(name, text);
}

}  // namespace

int DiagnosticsMuted = 0;

void ResetDiagnostics() {
  LastErrorLine = -1;
  SuppressRest = false;
}

void ReportError(const char* message, const char* detail, int level) {
  if (DiagnosticsMuted > 0 && level != LEVEL_FATAL) return;
  const int64_t line = CurrentLine;
  if (SuppressRest && LastErrorLine == line && level != LEVEL_FATAL) return;
  if (level == LEVEL_PASS3_ONCE && LastErrorLine == line) return;
  if (level == LEVEL_PASS1 && PassNumber != 1) return;
  if ((level == LEVEL_PASS3 || level == LEVEL_PASS3_ONCE) && PassNumber < 3) return;
  if ((level == LEVEL_PASS2 || level == LEVEL_PASS2_ALONE) && PassNumber < 2) return;

  ++ErrorCount;
  LastErrorLine = line;
  SuppressRest = level == LEVEL_PASS2_ALONE;
  SetCounter("_ERRORS", ErrorCount);
  Format("error: ", message, detail);
  if (level == LEVEL_FATAL) ExitAssembler(1);
}

void ReportWarning(const char* message, const char* detail, int level) {
  if (DiagnosticsMuted > 0) return;
  if (level == LEVEL_PASS1 && PassNumber != 1) return;
  if (level == LEVEL_PASS2 && PassNumber < 2) return;
  ++WarningCount;
  SetCounter("_WARNINGS", WarningCount);
  Format("warning: ", message, detail);
}
