// Lexing and expressions: the scanning routines every parser walks a
// statement with, literal values, range checks and the expression evaluator.
//
// A cursor is a reference to a char pointer into a writable, NUL-terminated
// statement. Scanners advance it on success and leave it on failure.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

// Character classes, one table look-up each.
enum : uint8_t {
  CHAR_BLANK = 1,   // any character but NUL whose code, read as signed 8-bit, is
                    // at most 32 (so bytes 0x80-0xFF are blanks too)
  CHAR_LETTER = 2,  // A-Z, a-z
  CHAR_DIGIT = 4,   // 0-9
  CHAR_NAME = 8,    // letters, digits and _ . ? ! # @
  // What a label reference can start with: letters and _ (a plain name),
  // with . and @ (prefixed names). One look-up each: every operand asks.
  CHAR_PLAIN_START = 16,
  CHAR_LABEL_START = 32,
};
struct CCharClasses {
  uint8_t Bits[256];
  constexpr CCharClasses() : Bits() {
    for (int c = 1; c < 256; ++c) {
      uint8_t bits = 0;
      if (static_cast<signed char>(c) <= 32) bits |= CHAR_BLANK;
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) bits |= CHAR_LETTER | CHAR_NAME;
      if (c >= '0' && c <= '9') bits |= CHAR_DIGIT | CHAR_NAME;
      if (c == '_' || c == '.' || c == '?' || c == '!' || c == '#' || c == '@') bits |= CHAR_NAME;
      if ((bits & CHAR_LETTER) || c == '_') bits |= CHAR_PLAIN_START | CHAR_LABEL_START;
      if (c == '.' || c == '@') bits |= CHAR_LABEL_START;
      Bits[c] = bits;
    }
  }
};
inline constexpr CCharClasses kCharClasses;
inline uint8_t CharClass(char c) { return kCharClasses.Bits[static_cast<unsigned char>(c)]; }

inline bool IsBlank(char c) { return CharClass(c) & CHAR_BLANK; }
inline bool IsLetter(char c) { return CharClass(c) & CHAR_LETTER; }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsAlnum(char c) { return CharClass(c) & (CHAR_LETTER | CHAR_DIGIT); }
inline bool IsLabelChar(char c) { return CharClass(c) & CHAR_NAME; }

// ---- Blocks ----------------------------------------------------------------------
// Finding the first byte of interest in a text sixteen bytes at a step, where
// the text's buffer has room for the read: the reader, substitution and
// blank skipping pass over long runs of bytes that need no decision.
constexpr int kScanBlock = 16;

#if defined(__GNUC__)
#define BRIMVEX_BYTE_BLOCKS 1
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Sixteen bytes; comparisons give 0xFF in each byte where they hold, 0 elsewhere.
typedef unsigned char CScanBlock __attribute__((vector_size(kScanBlock)));

inline CScanBlock LoadScanBlock(const char* p) {
  CScanBlock block;
  std::memcpy(&block, p, sizeof(block));
  return block;
}

inline void StoreScanBlock(char* p, CScanBlock block) { std::memcpy(p, &block, sizeof(block)); }

// The position of the first marked byte, or kScanBlock when none is.
inline int FirstMarked(CScanBlock marks) {
#if defined(__SSE2__)
  // One bit per byte, the first byte lowest; the bit above them stands for
  // "none", so that no test is needed.
  const unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(reinterpret_cast<__m128i>(marks)));
  return std::countr_zero(bits | 1u << kScanBlock);
#else
  uint64_t half[2];
  std::memcpy(half, &marks, sizeof(half));
  for (int i = 0; i < 2; ++i) {
    if (!half[i]) continue;
    const int bits = std::endian::native == std::endian::little ? std::countr_zero(half[i])
                                                                 : std::countl_zero(half[i]);
    return 8 * i + bits / 8;
  }
  return kScanBlock;
#endif
}

// Skips whole blocks of blanks from p while they lie before limit; the
// caller skips the blanks that are left one at a time.
inline char* SkipBlankBlocks(char* p, const char* limit) {
  typedef signed char CSignedBlock __attribute__((vector_size(kScanBlock)));
  for (; p + kScanBlock <= limit; p += kScanBlock) {
    CSignedBlock x;
    std::memcpy(&x, p, sizeof(x));
    const int first = FirstMarked(reinterpret_cast<CScanBlock>((x > 32) | (x == 0)));
    if (first < kScanBlock) return p + first;
  }
  return p;
}

#endif

// ---- Scanning --------------------------------------------------------------------
// Every parser skips blanks before nearly everything it reads: these are inline.
inline void SkipSpace(char*& p) {
  while (IsBlank(*p)) ++p;
}
extern char* ParsePointer;       // the parse position (source/source.h)
// On ParsePointer; true at the end of the line.
inline bool SkipLineSpace() {
  SkipSpace(ParsePointer);
  return *ParsePointer == 0;
}
bool AtSpace();                  // ParsePointer stands on a blank
void SkipToComma(char*& p);
// Inline: operands are separated by them, several to a statement.
inline bool TakeChar(char*& p, char c) {
  SkipSpace(p);
  if (*p != c) return false;
  ++p;
  return true;
}
inline bool TakeComma(char*& p) { return TakeChar(p, ','); }
bool ExpectComma(char*& p);
bool MatchKeyword(char*& p, const char* keyword);
// keyword2 / keyword3 may be null.
int MatchKeywords(char*& p, const char* keyword1, int code1, const char* keyword2, int code2,
                  const char* keyword3, int code3);
int MatchOperator(char*& p, const char* table);
// Results live in static buffers, overwritten by the next call of the same routine.
char* ScanIdentifier(char*& p);
// length (when given) receives the length of the word returned.
char* ScanInstruction(char*& p, size_t* length = nullptr);
// At ParsePointer, after the blanks: false where none of IsEquKeyword,
// IsDeflKeyword and IsFieldKeyword can hold (most label fields), which
// spares the three their look at the text.
bool MayBeLabelKeyword();
bool IsEquKeyword();
bool IsDeflKeyword();
bool IsFieldKeyword();

// ---- Literals --------------------------------------------------------------------
constexpr int kByteListSize = 128;  // values; the array holds one more for the -1 mark
int DigitValue(char c);
bool ScanNumber(char*& p, uint32_t& value);
// ScanNumber at p (no blanks before) for a number that ScanShortDecimal
// does not take.
bool ScanLongNumber(char*& p, uint32_t& value);
// Most numbers are a few decimal digits: up to nine of them at p (no blanks
// before), not followed by a letter or another digit. They cannot overflow,
// and read from the left they give what ScanNumber's general reading gives
// from the right. False, with nothing changed, for any other text.
inline bool ScanShortDecimal(char*& p, uint32_t& value) {
  uint32_t decimal = 0;
  char* c = p;
  for (; IsDigit(*c) && c - p < 9; ++c) decimal = decimal * 10 + static_cast<uint32_t>(*c - '0');
  if (c == p || IsAlnum(*c)) return false;
  value = decimal;
  p = c;
  return true;
}
bool ScanCharacter(char*& p, uint32_t& value);
bool ScanQuotedCharacter(char*& p, uint32_t& value);
bool ScanCharConstant(char*& p, uint32_t& value);
// Where the strings of a byte list lie among its values: the listing by
// source line shows each one as a mark of its own.
struct CByteListStrings {
  int Count = 0;
  int First[kByteListSize];
  int Length[kByteListSize];
};
// out must hold kByteListSize + 1 entries. Returns the count of values;
// strings, when given, receives where the strings lie.
int ScanByteList(char*& p, int* out, int add, bool markLast, CByteListStrings* strings = nullptr);
std::string ScanFileName(char*& p, bool turnSlashes);
std::string ScanFileNameWord(char*& p);
// The range checks of operands, inline: nearly every operand passes them.
// What they report is out of line; both report and give false.
[[gnu::noinline, gnu::cold]] bool ReportBytesLost();
[[gnu::noinline, gnu::cold]] bool ReportOffsetRange();
inline bool CheckByte(uint32_t value, bool report) {
  return value <= 0xFF || value >= 0xFFFFFF80u || !report || ReportBytesLost();
}
inline bool CheckWord(uint32_t value, bool report) {
  return value <= 0xFFFF || value >= 0xFFFF8000u || !report || ReportBytesLost();
}
inline bool Check24(uint32_t value, bool report) {
  return value <= 0xFFFFFF || value >= 0xFF800000u || !report || ReportBytesLost();
}
inline bool CheckOffset(uint32_t value) { return value <= 0x7F || value >= 0xFFFFFF80u || ReportOffsetRange(); }

// ---- Evaluator -------------------------------------------------------------------
// 0, or the kind of the last failed label lookup: 1 not in the table, 2 only a placeholder.
extern int UnresolvedLabel;
extern bool ReportSyntaxErrors;
bool EvaluateExpression(char*& p, uint32_t& value);

// Whether two texts of length n are the same; compared a word at a step (names
// are short, and a call of the library's compare costs more than they do).
inline bool SameCharacters(const char* a, const char* b, size_t n) {
  auto word = [](const char* p, size_t at, size_t bytes) {
    uint64_t w = 0;
    std::memcpy(&w, p + at, bytes);
    return w;
  };
  if (n >= 8) {
    // Up to sixteen: the first and the last eight, without a loop.
    if (n > 8) {
      if (word(a, 0, 8) != word(b, 0, 8)) return false;
      for (size_t i = 8; i + 8 < n; i += 8)
        if (word(a, i, 8) != word(b, i, 8)) return false;
    }
    return word(a, n - 8, 8) == word(b, n - 8, 8);  // the last eight, overlapping
  }
  if (n >= 4) return word(a, 0, 4) == word(b, 0, 4) && word(a, n - 4, 4) == word(b, n - 4, 4);
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// Copies at most size - 1 characters and always terminates the copy.
inline void CopyText(char* destination, size_t size, const char* source) {
  size_t i = 0;
  for (; i + 1 < size && source[i]; ++i) destination[i] = source[i];
  destination[i] = 0;
}
