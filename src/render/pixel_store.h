#pragma once
// How pixels of each bit count are laid out in a row: 1, 4 and 8 bits hold palette indexes (the
// leftmost pixel in the high bits), 15 and 16 bits one little-endian word, 24 bits B, G, R, and 32
// bits B, G, R, X. Surfaces and the layered-image code both store pixels this way.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace orva {

inline bool IsPictureBitCount(int32_t bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 15 || bits == 16 || bits == 24 || bits == 32;
}

// 15-bit pixels take 16 bits.
inline int32_t StorageBits(int32_t bits) { return bits == 15 ? 16 : bits; }

// Bytes of one row padded to four bytes.
inline size_t PaddedRowBytes(int32_t width, int32_t bits) {
  return static_cast<size_t>((int64_t{width} * StorageBits(bits) + 31) / 32 * 4);
}

// Bytes of one unpadded row of width pixels.
inline size_t PackedRowBytes(int32_t width, int32_t bits) {
  return static_cast<size_t>((int64_t{width} * StorageBits(bits) + 7) / 8);
}

// The native value of pixel x of a row stored at storage_bits (1, 4, 8, 16, 24 or 32).
inline uint32_t ReadStoredPixel(const uint8_t* row, int32_t x, int32_t storage_bits) {
  switch (storage_bits) {
    case 1:
      return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
      return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF;
    case 8:
      return row[x];
    case 16:
      return static_cast<uint32_t>(row[x * 2] | (row[x * 2 + 1] << 8));
    case 24:
      return static_cast<uint32_t>(row[x * 3] | (row[x * 3 + 1] << 8) | (row[x * 3 + 2] << 16));
    default: {
      uint32_t v;
      std::memcpy(&v, row + x * 4, 4);
      return v;
    }
  }
}

inline void WriteStoredPixel(uint8_t* row, int32_t x, int32_t storage_bits, uint32_t value) {
  switch (storage_bits) {
    case 1: {
      const auto bit = static_cast<uint8_t>(0x80 >> (x & 7));
      row[x >> 3] = static_cast<uint8_t>((value & 1) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit));
      break;
    }
    case 4: {
      uint8_t& b = row[x >> 1];
      b = (x & 1) ? static_cast<uint8_t>((b & 0xF0) | (value & 0xF))
                  : static_cast<uint8_t>((b & 0x0F) | ((value & 0xF) << 4));
      break;
    }
    case 8:
      row[x] = static_cast<uint8_t>(value);
      break;
    case 16:
      row[x * 2] = static_cast<uint8_t>(value);
      row[x * 2 + 1] = static_cast<uint8_t>(value >> 8);
      break;
    case 24:
      row[x * 3] = static_cast<uint8_t>(value);
      row[x * 3 + 1] = static_cast<uint8_t>(value >> 8);
      row[x * 3 + 2] = static_cast<uint8_t>(value >> 16);
      break;
    default:
      std::memcpy(row + x * 4, &value, 4);
      break;
  }
}

}  // namespace orva
