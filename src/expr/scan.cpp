// The small routines every parser walks a statement with. They work in place
// on the statement and allocate nothing.
#include <cstddef>
#include <cstring>

#include "driver/driver.h"
#include "expr/expr.h"
#include "source/source.h"

namespace {

// Each as long as the longest statement; results are cut at the end.
char IdentifierBuffer[kLineBufferSize];
char InstructionBuffer[kLineBufferSize];

char UpperCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Shared by IsEquKeyword / IsDeflKeyword / IsFieldKeyword: an optional
// one-character shorthand, an optional dot, then the keyword.
bool MatchLabelKeyword(char shorthand, const char* keyword) {
  char* const saved = ParsePointer;
  SkipLineSpace();
  if (shorthand && *ParsePointer == shorthand) {
    ++ParsePointer;
    return true;
  }
  if (*ParsePointer == '.') ++ParsePointer;
  if (MatchKeyword(ParsePointer, keyword)) return true;
  ParsePointer = saved;
  return false;
}

}  // namespace

bool AtSpace() { return IsBlank(*ParsePointer); }

void SkipToComma(char*& p) {
  SkipSpace(p);
  while (*p && *p != ',') ++p;
}

bool ExpectComma(char*& p) {
  SkipSpace(p);
  const bool comma = *p == ',';
  if (!comma) ReportError("Comma expected", nullptr, LEVEL_PASS2);
  if (*p) ++p;
  return comma;
}

bool MatchKeyword(char*& p, const char* keyword) {
  const bool upper = *p >= 'A' && *p <= 'Z';
  size_t n = 0;
  for (; keyword[n]; ++n) {
    // A NUL in the line fails the comparison before anything past it is read.
    const char expected = upper ? UpperCase(keyword[n]) : keyword[n];
    if (p[n] != expected) return false;
  }
  if (p[n] != 0 && !IsBlank(p[n])) return false;
  p += n;
  return true;
}

int MatchKeywords(char*& p, const char* keyword1, int code1, const char* keyword2, int code2,
                  const char* keyword3, int code3) {
  if (!IsLetter(*p)) return 0;
  if (MatchKeyword(p, keyword1)) return code1;
  if (keyword2 && MatchKeyword(p, keyword2)) return code2;
  if (keyword3 && MatchKeyword(p, keyword3)) return code3;
  return 0;
}

int MatchOperator(char*& p, const char* table) {
  SkipSpace(p);
  const char c = *p;
  if (c == 0) return 0;
  for (const char* cell = table; cell[0] && cell[1]; cell += 2) {
    if (c != cell[0]) continue;
    if (cell[1] == ' ') {
      ++p;
      return static_cast<unsigned char>(c);
    }
    if (cell[1] == '_') {
      if (p[1] == c) continue;
      ++p;
      return static_cast<unsigned char>(c);
    }
    if (p[1] == cell[1]) {
      p += 2;
      return static_cast<unsigned char>(c) + static_cast<unsigned char>(cell[1]);
    }
  }
  return 0;
}

char* ScanIdentifier(char*& p) {
  SkipSpace(p);
  size_t used = 0;
  if (*p != 0) {
    if (!IsLetter(*p) && *p != '_') return nullptr;
    // The whole name is consumed even where the buffer cuts it.
    const char* const start = p;
    char* end = p;  // a copy, stepped without a store per byte
    while (IsLabelChar(*end)) ++end;
    p = end;
    used = static_cast<size_t>(end - start);
    if (used > sizeof(IdentifierBuffer) - 1) used = sizeof(IdentifierBuffer) - 1;
    std::memcpy(IdentifierBuffer, start, used);
  }
  IdentifierBuffer[used] = 0;
  return IdentifierBuffer;
}

char* ScanInstruction(char*& p, size_t* length) {
  SkipSpace(p);
  if (!IsLetter(*p) && *p != '.') return nullptr;
  const char* const start = p++;
  while (IsAlnum(*p) || *p == '_') ++p;
  size_t used = static_cast<size_t>(p - start);
  if (used > sizeof(InstructionBuffer) - 1) used = sizeof(InstructionBuffer) - 1;
  std::memcpy(InstructionBuffer, start, used);
  InstructionBuffer[used] = 0;
  if (length) *length = used;
  return InstructionBuffer;
}

bool MayBeLabelKeyword() {
  switch (*ParsePointer) {
    case '=': case '#': case '.': case 'e': case 'E': case 'd': case 'D': case 'f': case 'F': return true;
  }
  return false;
}

bool IsEquKeyword() { return MatchLabelKeyword(0, "equ"); }
bool IsDeflKeyword() { return MatchLabelKeyword('=', "defl"); }
bool IsFieldKeyword() { return MatchLabelKeyword('#', "field"); }
