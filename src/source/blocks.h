// Finding the first byte of interest in a text sixteen bytes at a step: the
// reader and substitution pass over long runs of bytes that need no decision.
// Shared by the files of src/source only.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

constexpr int kBlockSize = 16;

#if defined(__GNUC__)
#define BRIMVEX_BYTE_BLOCKS 1

// Sixteen bytes; comparisons give 0xFF in each byte where they hold, 0 elsewhere.
typedef unsigned char CByteBlock __attribute__((vector_size(kBlockSize)));

inline CByteBlock LoadBlock(const char* p) {
  CByteBlock block;
  std::memcpy(&block, p, sizeof(block));
  return block;
}

inline void StoreBlock(char* p, CByteBlock block) { std::memcpy(p, &block, sizeof(block)); }

// The position of the first marked byte, or kBlockSize when none is.
inline int FirstMarked(CByteBlock marks) {
  uint64_t half[2];
  std::memcpy(half, &marks, sizeof(half));
  for (int i = 0; i < 2; ++i) {
    if (!half[i]) continue;
    const int bits = std::endian::native == std::endian::little ? std::countr_zero(half[i])
                                                                 : std::countl_zero(half[i]);
    return 8 * i + bits / 8;
  }
  return kBlockSize;
}

#endif
