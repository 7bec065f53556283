// Directives that produce no bytes: DISPLAY, ASSERT, SHELLEXEC and
// ENCODING, and the ones that feed the export, label-list and breakpoint
// files (EXPORT, LABELSLIST, BPLIST, SETBP).
#include <cstdio>
#include <string>

#include "device/device.h"
#include "directives/directives.h"
#include "driver/driver.h"
#include "driver/platform.h"
#include "expr/expr.h"
#include "output/output.h"
#include "source/source.h"
#include "tables/tables.h"

namespace {

// A program started by SHELLEXEC holds up the assembly at most this long.
constexpr int kProgramWaitMilliseconds = 500;
constexpr int kMaxProgramsStarted = 1000;  // in one run

char LowerCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The line DISPLAY prints, "> " and the text. Expanded values can be far longer than the
// statement that names them, so the text grows instead of being cut; it is
// kept from statement to statement so that it is allocated once.
std::string DisplayText;

void AppendHex(uint32_t value) {
  char hex[16];
  HexText(value, hex);
  DisplayText += "0x";
  DisplayText += hex;
}

void AppendDecimal(uint32_t value) {
  char decimal[16];
  std::snprintf(decimal, sizeof(decimal), "%d", static_cast<int>(static_cast<int32_t>(value)));
  DisplayText += decimal;
}

// The message shows the whole statement, so nothing of it is reported again
// as left over.
void DisplaySyntaxError() {
  ReportError("[DISPLAY] Syntax error", LineBuffer, LEVEL_PASS3);
  *ParsePointer = 0;
}

// Appends the quoted string at ParsePointer; false for an empty or
// unclosed one.
bool AppendDisplayString() {
  char* p = ParsePointer;
  const char quote = *p++;
  if (*p == quote) return false;
  while (*p != quote) {
    if (*p == 0) return false;
    uint32_t value;
    if (quote == '"') ScanCharacter(p, value);
    else ScanQuotedCharacter(p, value);
    CheckByte(value, true);
    DisplayText += static_cast<char>(value);
  }
  ParsePointer = p + 1;
  return true;
}

// LABELSLIST and BPLIST read their file name in pass 1 only, and only with
// a device; returns the name read, empty when there is nothing to do.
std::string ReadDeviceFileName(const char* deviceMessage, const char* missingMessage,
                               const char* missingDetail) {
  if (!DeviceID) ReportError(deviceMessage, nullptr, LEVEL_PASS2);
  // The name is read in every pass, so that a quoted one holding a comma
  // is never left over.
  std::string name = ScanFileName(ParsePointer, false);
  if (PassNumber != 1 || !DeviceID) return std::string();
  // Pass 1 is the only pass that reads the name, so the message must be
  // one that pass 1 shows.
  if (name.empty()) ReportError(missingMessage, missingDetail, LEVEL_PASS1);
  return name;
}

}  // namespace

void DisplayDirective() {
  DisplayText.assign("> ");
  char format = 'H';
  for (;;) {
    SkipSpace(ParsePointer);
    if (*ParsePointer == 0) {
      ReportError("[DISPLAY] Expression expected", nullptr, LEVEL_PASS3);
      break;
    }
    if (*ParsePointer == '/') {
      char flag = ParsePointer[1];
      if (flag >= 'a' && flag <= 'z') flag = static_cast<char>(flag - 'a' + 'A');
      if (flag != 'H' && flag != 'D' && flag != 'A' && flag != 'L' && flag != 'T') {
        DisplaySyntaxError();
        return;
      }
      ParsePointer += 2;
      if (!TakeComma(ParsePointer)) {
        DisplaySyntaxError();
        return;
      }
      SkipSpace(ParsePointer);
      if (flag == 'D' || flag == 'A') format = flag;
      else if (flag == 'H') format = 'H';
    }
    if (*ParsePointer == '"' || *ParsePointer == '\'') {
      if (!AppendDisplayString()) {
        DisplaySyntaxError();
        return;
      }
    } else {
      uint32_t value;
      if (!EvaluateExpression(ParsePointer, value)) {
        DisplaySyntaxError();
        return;
      }
      if (format != 'D') AppendHex(value);
      if (format == 'A') DisplayText += ", ";
      if (format != 'H') AppendDecimal(value);
      format = 'H';
    }
    if (!TakeComma(ParsePointer)) break;
  }
  if (PassNumber == 3) PrintLine(DisplayText.c_str());
}

void AssertDirective() {
  SkipSpace(ParsePointer);
  char* const expression = ParsePointer;
  uint32_t value;
  if (!EvaluateExpression(ParsePointer, value)) {
    ReportError("[ASSERT] Syntax error", nullptr, LEVEL_PASS3_ONCE);
    return;
  }
  if (PassNumber == 3 && value == 0) ReportError("[ASSERT] Assertion failed", expression, LEVEL_PASS2);
}

void ShellExecDirective() {
  const std::string program = ScanFileName(ParsePointer, false);
  std::string parameters;
  const bool withParameters = TakeComma(ParsePointer);
  if (withParameters) parameters = ScanFileName(ParsePointer, false);
  if (PassNumber != 3) return;

  std::string command = program;
  if (withParameters) {
    command += ' ';
    command += parameters;
  }
  // A build runs a few programs; a SHELLEXEC in a long DUP would start
  // millions, for hours.
  static int started = 0;
  if (++started > kMaxProgramsStarted) ReportError("[SHELLEXEC] Over 1000 programs started", nullptr, LEVEL_FATAL);
  PrintLine(("Executing " + command).c_str());
  if (!PlatformRunProgram(program.c_str(), withParameters ? parameters.c_str() : nullptr,
                          kProgramWaitMilliseconds))
    ReportError("[SHELLEXEC] Execution of command failed", command.c_str(), LEVEL_PASS3);
}

void EncodingDirective() {
  std::string word = ScanFileNameWord(ParsePointer);
  if (word.empty()) {
    ReportError("[ENCODING] Syntax error. No parameters", InstructionStart, LEVEL_PASS3_ONCE);
    return;
  }
  for (char& c : word) c = LowerCase(c);
  if (word == "dos") CharacterConversion = true;
  else if (word == "win") CharacterConversion = false;
  else ReportError("[ENCODING] Syntax error. Bad parameter", nullptr, LEVEL_PASS3_ONCE);
}

void ExportDirective() {
  if (!ExportFileName[0]) DeriveExportFileName(SourceFiles[CurrentSourceFile]);
  const char* name = ScanIdentifier(ParsePointer);
  if (!name || !*name) {
    ReportError("[EXPORT] Syntax error", ParsePointer, LEVEL_PASS3_ONCE);
    return;
  }
  if (PassNumber != 3) return;
  static char written[kLineBufferSize];
  static char reference[kLineBufferSize];
  CopyText(written, sizeof(written), name);
  CopyText(reference, sizeof(reference), name);
  char* p = reference;
  uint32_t value = 0;
  UnresolvedLabel = 0;
  ResolveLabel(p, value);
  if (UnresolvedLabel) {
    ReportError("[EXPORT] Label not found", written, LEVEL_PASS2_ALONE);
    return;
  }
  WriteExport(written, value);
}

void LabelsListDirective() {
  const std::string name =
      ReadDeviceFileName("LABELSLIST only allowed in real device emulation mode (See DEVICE)",
                         "[LABELSLIST] Syntax error. No parameters", InstructionStart);
  if (!name.empty()) CopyText(LabelsListFileName, sizeof(LabelsListFileName), name.c_str());
}

void BreakpointListDirective() {
  const std::string name =
      ReadDeviceFileName("BPLIST only allowed in real device emulation mode (See DEVICE)",
                         "[BPLIST] Syntax error. No parameters", nullptr);
  if (name.empty()) return;
  CopyText(BreakpointFileName, sizeof(BreakpointFileName), name.c_str());
  OpenBreakpointList();
}

void SetBreakpointDirective() {
  // Without a list the operands stay, and are reported as left over.
  if (!BreakpointFileName[0]) return;
  SkipSpace(ParsePointer);
  uint32_t address = CurrentAddress;
  if (*ParsePointer && !EvaluateExpression(ParsePointer, address)) {
    ReportError("[SETBP] Syntax error", nullptr, LEVEL_PASS3_ONCE);
    return;
  }
  char mode = 'r';
  if (TakeComma(ParsePointer)) {
    // The mode is the very next character: no blank is skipped before it.
    uint32_t character;
    ScanQuotedCharacter(ParsePointer, character);
    mode = LowerCase(static_cast<char>(character));
  }
  if (mode != 'r' && mode != 'w' && mode != 'x') {
    ReportError("[SETBP] Unsupported mode", nullptr, LEVEL_PASS3_ONCE);
    return;
  }
  if (PassNumber == 2) WriteBreakpoint(address, mode);
}
