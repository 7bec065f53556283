// Literal values: numbers in every notation, characters and escapes,
// character constants, byte lists for data directives, file names, and the
// range checks every producer of bytes and words applies before emitting.
#include <cstring>

#include "driver/driver.h"
#include "expr/expr.h"

namespace {

constexpr size_t kMaxFileName = 2047;

// A character as the source language sees it: signed 8-bit, widened.
uint32_t CharacterCode(char c) {
  return static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
}

void ReportOverflow() { ReportError("Overflow", nullptr, LEVEL_PASS2_ALONE); }

// Base of a suffix letter, or 0 when the letter is no suffix.
uint32_t SuffixBase(char c) {
  switch (c) {
    case 'h': case 'H': return 16;
    case 'b': case 'B': return 2;
    case 'o': case 'O': case 'q': case 'Q': return 8;
    case 'd': case 'D': return 10;
    default: return 0;
  }
}

std::string ScanName(char*& p, bool turnSlashes, bool stopAtBlank) {
  std::string name;
  SkipSpace(p);
  if (*p == 0) return name;
  char open = 0;
  if (*p == '"' || *p == '<') open = *p++;
  const bool colonStops = open == 0 && std::strchr(p, ':') != nullptr;
  for (; *p; ++p) {
    const char c = *p;
    if (c == '"' || c == '>' || (colonStops && c == ':') || (stopAtBlank && IsBlank(c))) break;
    if (name.size() < kMaxFileName) name.push_back(turnSlashes && c == '/' ? '\\' : c);
  }
  if (open == 0) {
    // Substitution leaves the spaces before a removed comment; they are not
    // part of a plain name (bytes from 0x80 up are kept: they may be letters).
    while (!name.empty() && static_cast<unsigned char>(name.back()) <= ' ') name.pop_back();
  }
  if (*p == 0) return name;
  if (open == '"') {
    if (*p == '"') ++p;
    else ReportError("No closing '\"'", nullptr, LEVEL_PASS2);
  } else if (open == '<') {
    if (*p == '>') ++p;
    else ReportError("No closing '>'", nullptr, LEVEL_PASS2);
  } else if (*p == '"' || *p == '>' || *p == ':') {
    ++p;
  }
  return name;
}

}  // namespace

namespace {

// The value of every character as a digit: 0-9, A-Z and a-z from 10 up,
// 200 for the rest.
struct CDigitValues {
  uint8_t Value[256];
  constexpr CDigitValues() : Value() {
    for (int c = 0; c < 256; ++c) {
      if (c >= '0' && c <= '9') Value[c] = static_cast<uint8_t>(c - '0');
      else if (c >= 'A' && c <= 'Z') Value[c] = static_cast<uint8_t>(c - 'A' + 10);
      else if (c >= 'a' && c <= 'z') Value[c] = static_cast<uint8_t>(c - 'a' + 10);
      else Value[c] = 200;
    }
  }
};
constexpr CDigitValues kDigitValues;

}  // namespace

int DigitValue(char c) { return kDigitValues.Value[static_cast<unsigned char>(c)]; }

bool ScanNumber(char*& p, uint32_t& value) {
  char* q = p;
  SkipSpace(q);
  if (ScanShortDecimal(q, value)) {
    p = q;
    return true;
  }
  const bool found = ScanLongNumber(q, value);
  if (found) p = q;
  return found;
}

bool ScanLongNumber(char*& p, uint32_t& value) {
  // Read into a local: a store through value could change the text as far
  // as the compiler knows, so it would be stored and read at every digit.
  char* q = p;
  char* const start = q;
  uint32_t number = 0;
  value = 0;

  uint32_t base = 0;
  if (*q == '#' || *q == '$') {
    base = 16;
    ++q;
  } else if (*q == '0' && (q[1] == 'x' || q[1] == 'X')) {
    base = 16;
    q += 2;
  } else if (*q == '%') {
    base = 2;
    ++q;
  }

  if (base != 0) {
    int digits = 0;
    // Binary takes decimal digits only, so "%10b" stops before the b.
    for (; base == 2 ? IsDigit(*q) : IsAlnum(*q); ++q, ++digits) {
      const uint32_t d = static_cast<uint32_t>(DigitValue(*q));
      if (d >= base) {
        ReportError("Digit not in base", start, LEVEL_PASS2);
        return false;
      }
      const uint32_t next = number * base + d;
      if (next < number) ReportOverflow();
      number = next;
    }
    if (digits == 0) {
      ReportError("Syntax error", start, LEVEL_PASS3_ONCE);
      return false;
    }
    value = number;
    p = q;
    return true;
  }

  char* end = q;
  while (IsAlnum(*end)) ++end;
  if (end == q) return false;
  char* digitsEnd = end;
  if (IsDigit(end[-1])) {
    base = 10;
  } else {
    base = SuffixBase(end[-1]);
    if (base == 0) return false;
    --digitsEnd;
    if (digitsEnd == q) return false;
  }
  uint32_t weight = 1;
  for (char* c = digitsEnd; c != q;) {
    --c;
    const uint32_t d = static_cast<uint32_t>(DigitValue(*c));
    if (d >= base) {
      ReportError("Digit not in base", start, LEVEL_PASS2);
      return false;
    }
    const uint32_t next = number + d * weight;
    if (next < number) ReportOverflow();
    number = next;
    weight *= base;
  }
  value = number;
  p = end;
  return true;
}

bool ScanCharacter(char*& p, uint32_t& value) {
  const char c = *p;
  if (c == 0) {  // nothing left to read; the cursor stays on the end
    value = 0;
    return true;
  }
  if (c != '\\') {
    value = CharacterCode(c);
    ++p;
    return true;
  }
  switch (p[1]) {
    case '\\': value = 92; break;
    case '\'': value = 39; break;
    case '"': value = 34; break;
    case '?': value = 63; break;
    case 'a': case 'A': value = 7; break;
    case 'b': case 'B': value = 8; break;
    case 'd': case 'D': value = 127; break;
    case 'e': case 'E': value = 27; break;
    case 'f': case 'F': value = 12; break;
    case 'n': case 'N': value = 10; break;
    case 'r': case 'R': value = 13; break;
    case 't': case 'T': value = 9; break;
    case 'v': case 'V': value = 11; break;
    default:
      // The backslash stands for itself; what follows is read on its own.
      ReportError("Unknown escape", p + 1, LEVEL_PASS2);
      value = 92;
      ++p;
      return true;
  }
  p += 2;
  return true;
}

bool ScanQuotedCharacter(char*& p, uint32_t& value) {
  const char c = *p;
  if (c == 0) {
    value = 0;
    return true;
  }
  if (c == '\\' && p[1] == '\'') {
    value = 39;
    p += 2;
    return true;
  }
  value = CharacterCode(c);
  ++p;
  return true;
}

bool ScanCharConstant(char*& p, uint32_t& value) {
  const char quote = *p;
  if (quote != '\'' && quote != '"') return false;
  char* q = p + 1;
  if (*q == 0 || *q == quote) return false;
  // Each character is taken as one byte; past four characters the oldest
  // ones drop out, so the constant keeps its last four.
  uint32_t sum = 0;
  int count = 0;
  while (*q != quote) {
    if (*q == 0) return false;
    uint32_t c;
    ScanCharacter(q, c);
    sum = (sum << 8) | (c & 0xFF);
    ++count;
  }
  if (count > 4) ReportOverflow();
  value = sum;
  p = q + 1;
  return true;
}

int ScanByteList(char*& p, int* out, int add, bool markLast, CByteListStrings* strings) {
  int count = 0;
  SkipSpace(p);
  for (;;) {
    if (*p == 0) {
      ReportError("Expression expected", nullptr, LEVEL_PASS2_ALONE);
      break;
    }
    if (count >= kByteListSize) {
      ReportError("Too many arguments", p, LEVEL_PASS2_ALONE);
      break;
    }
    char* const item = p;
    const bool doubleQuoted = *p == '"';
    // 'a' is a character constant (an expression); any other '...' a string.
    const bool singleQuoted = *p == '\'' && (p[1] == 0 || p[2] != '\'');
    if (doubleQuoted || singleQuoted) {
      const int first = count;
      const char quote = *p++;
      if (*p == quote) {
        ReportError("Syntax error", item, LEVEL_PASS2_ALONE);
        break;
      }
      bool ended = false;
      while (*p != quote) {
        if (*p == 0) {
          ReportError("Syntax error", item, LEVEL_PASS2_ALONE);
          ended = true;
          break;
        }
        if (count >= kByteListSize) {
          ReportError("Too many arguments", p, LEVEL_PASS2_ALONE);
          ended = true;
          break;
        }
        uint32_t value;
        if (doubleQuoted) ScanCharacter(p, value);
        else ScanQuotedCharacter(p, value);
        CheckByte(value, true);
        out[count++] = static_cast<int>((value + static_cast<uint32_t>(add)) & 0xFF);
      }
      if (ended) break;
      ++p;
      if (markLast) out[count - 1] |= 0x80;
      if (strings && strings->Count < kByteListSize) {
        strings->First[strings->Count] = first;
        strings->Length[strings->Count++] = count - first;
      }
    } else {
      uint32_t value;
      if (!EvaluateExpression(p, value)) {
        ReportError("Syntax error", item, LEVEL_PASS2_ALONE);
        break;
      }
      CheckByte(value, true);
      out[count++] = static_cast<int>((value + static_cast<uint32_t>(add)) & 0xFF);
    }
    SkipSpace(p);
    if (*p != ',') break;
    ++p;
    SkipSpace(p);
  }
  out[count] = -1;
  return count;
}

std::string ScanFileName(char*& p, bool turnSlashes) { return ScanName(p, turnSlashes, false); }

std::string ScanFileNameWord(char*& p) { return ScanName(p, false, true); }

bool ReportBytesLost() {
  ReportError("Bytes lost", nullptr, LEVEL_PASS2);
  return false;
}

bool ReportOffsetRange() {
  ReportError("Offset out of range", nullptr, LEVEL_PASS2);
  return false;
}
