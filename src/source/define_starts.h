// The characters that define names start with, shared by the reader and
// substitution: both pass over plain text sixteen bytes at a step and stop
// only where a replaceable name may start.
#pragma once

#include <cstdint>

#include "expr/expr.h"
#include "tables/tables.h"

// When they are few, the text between two of them (or a comment start, a
// quote, the end) is passed over sixteen bytes at a step.
constexpr int kMaxQuickStarts = 3;
struct CQuickStarts {
  uint64_t Changes = 0;  // the define table's StartChanges() they were made at
  int Count = -1;                                   // -1: too many
  char Chars[kMaxQuickStarts] = {};
#ifdef BRIMVEX_BYTE_BLOCKS
  // Each character in all sixteen bytes, made once for every block scan;
  // past Count the last one repeats, so that the comparisons need no loop.
  CScanBlock Splat[kMaxQuickStarts] = {};
#endif
};
extern CQuickStarts QuickStarts;

// Remakes the characters after a define whose name starts with a new one,
// or the last of one, has come or gone.
void RemakeQuickStarts();

// Whether they were made from the define table as it is.
inline bool QuickStartsCurrent() {
  return QuickStarts.Changes == DefineTable.StartChanges();
}

inline bool StartsName(char c) { return IsLetter(c) || c == '_'; }

// Whether the character at p continues an identifier. From, before p, is
// outside any identifier: an identifier starts at the first letter or '_'
// of a run of name characters, so p continues one when any of the run
// before it is one (looked for from p back, where it mostly is near).
inline bool InsideIdentifier(const char* from, const char* p) {
  for (const char* run = p; run > from && IsLabelChar(run[-1]); --run)
    if (StartsName(run[-1])) return true;
  return false;
}

// Whether a define's name may start at p, a character some define's name
// starts with, in text that starts outside any identifier. A mark after a
// letter or '_' continues a name; after a digit it may too, when a letter
// or '_' starts the run of name characters.
inline bool MayStartDefineName(const char* text, const char* p) {
  return p == text || (!StartsName(p[-1]) && !InsideIdentifier(text, p));
}

// Whether the reader's copy of a statement's plain prefix, with its look
// for define names, is still the first substitution scan's result: the
// characters were as they are now, few enough for the block scan, and no
// macro argument can replace a name. (The block comments are the caller's
// to check.)
inline bool ReaderCopyStands() {
  return !InMacroExpansion && QuickStartsCurrent() && QuickStarts.Count >= 0;
}

// Asked for every statement scanned.
inline const CQuickStarts& CurrentQuickStarts() {
  if (!QuickStartsCurrent()) RemakeQuickStarts();
  return QuickStarts;
}

#ifdef BRIMVEX_BYTE_BLOCKS
// Marks the bytes of a block that some define's name starts with (with
// quick.Count > 0): with Marks 3, three comparisons whatever the count,
// cheaper than a test of it; with Marks 1, for a Count of 1 (the built-in
// defines all start with '_', so most programs have that one), a single
// comparison. Made before a scan's loop: its copies of the characters stay
// in registers, where the scan's stores to char buffers would make the
// compiler read them from memory again for every block.
template <int Marks = kMaxQuickStarts>
struct CQuickMarker {
  static_assert(Marks >= 1 && Marks <= kMaxQuickStarts);
  CScanBlock Splat[Marks];
  explicit CQuickMarker(const CQuickStarts& quick) {
    for (int i = 0; i < Marks; ++i) Splat[i] = quick.Splat[i];
  }
  CScanBlock operator()(CScanBlock x) const {
    CScanBlock marks = x == Splat[0];
    for (int i = 1; i < Marks; ++i) marks |= x == Splat[i];
    return marks;
  }
};

// One bit per marked byte of a block, the first byte lowest.
inline unsigned MarkBits(CScanBlock marks) {
#if defined(__SSE2__)
  return static_cast<unsigned>(_mm_movemask_epi8(reinterpret_cast<__m128i>(marks)));
#else
  unsigned bits = 0;
  for (int i = 0; i < kScanBlock; ++i)
    if (marks[i]) bits |= 1u << i;
  return bits;
#endif
}

// The marks of block x that do not follow a letter or '_' (after one, the
// byte continues an identifier); afterLetter: the byte before x is one.
// Without SSE2 every mark is kept: more stops, never fewer.
inline CScanBlock MarksNotAfterLetter(CScanBlock marks, CScanBlock x, bool afterLetter) {
#if defined(__SSE2__)
  const CScanBlock letters = (static_cast<CScanBlock>((x | 0x20) - 'a') < 26) | (x == '_');
  // Each byte's predecessor: the letters moved on by one byte.
  CScanBlock after = reinterpret_cast<CScanBlock>(_mm_slli_si128(reinterpret_cast<__m128i>(letters), 1));
  // The first byte's predecessor is the byte before x: or-ed in, not
  // stored into the block (which would go through memory).
  const CScanBlock firstByte = {0xFF};
  if (afterLetter) after |= firstByte;
  return marks & ~after;
#else
  (void)x;
  (void)afterLetter;
  return marks;
#endif
}
#endif
