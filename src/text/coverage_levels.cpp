/*
 * Maps the rasterizer's anti-alias steps to coverage bytes at each level. Once, it builds a
 * 256-entry table per level that takes a full 0 to 255 coverage to that level's stepped value.
 */
#include "text/coverage_levels.h"

namespace orva {
namespace {

constexpr std::array<uint8_t, 5> kLevel1 = {0, 79, 127, 207, 255};
constexpr std::array<uint8_t, 17> kLevel2 = {0,   43,  55,  67,  79,  91,  103, 115, 159,
                                             171, 183, 195, 207, 219, 231, 243, 255};

// Level 3 rises by 3 within each of four ranges: v from 1 to 7 gives 18 to 36, 8 to 23 gives 55 to
// 100, 24 to 39 gives 119 to 164, and 40 to 64 gives 183 to 255.
uint8_t Level3(int32_t v) {
  if (v <= 0) return 0;
  if (v <= 7) return static_cast<uint8_t>(18 + 3 * (v - 1));
  if (v <= 23) return static_cast<uint8_t>(55 + 3 * (v - 8));
  if (v <= 39) return static_cast<uint8_t>(119 + 3 * (v - 24));
  return static_cast<uint8_t>(183 + 3 * (v - 40));
}

std::array<uint8_t, 256> BuildReduction(int32_t level) {
  std::array<uint8_t, 256> table{};
  const int32_t top = CoverageSteps(level) - 1;
  for (int32_t c = 0; c < 256; ++c) {
    // 2 * c * top is even and 255 odd, so the quotient is never exactly half way.
    const int32_t v = (2 * c * top + 255) / 510;
    table[c] = CoverageOfStep(level, v);
  }
  return table;
}

}  // namespace

int32_t CoverageSteps(int32_t level) {
  switch (level) {
    case 1:
      return 5;
    case 2:
      return 17;
    case 3:
      return 65;
    default:
      return 2;
  }
}

uint8_t CoverageOfStep(int32_t level, int32_t v) {
  // Steps outside the range are clamped to the nearest end.
  if (v < 0) v = 0;
  switch (level) {
    case 1:
      return kLevel1[v < 5 ? v : 4];
    case 2:
      return kLevel2[v < 17 ? v : 16];
    case 3:
      return Level3(v < 65 ? v : 64);
    default:
      return v != 0 ? 255 : 0;
  }
}

const std::array<uint8_t, 256>& CoverageReduction(int32_t level) {
  static const std::array<std::array<uint8_t, 256>, 4> tables = {BuildReduction(0), BuildReduction(1),
                                                                 BuildReduction(2), BuildReduction(3)};
  // A level outside 0 to 3 gets level 3's table.
  return tables[level >= 0 && level <= 3 ? level : 3];
}

}  // namespace orva
