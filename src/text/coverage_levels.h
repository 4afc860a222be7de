#pragma once
// The coverage values of each anti-alias level: the rasterizer's steps of a level mapped to 0 .. 255.

#include <array>
#include <cstdint>

namespace orva {

// Level 1: 5 steps, level 2: 17 steps, level 3: 65 steps (level 0 is one bit: 0 or 255).
int32_t CoverageSteps(int32_t level);

// The coverage value of step v (0 .. steps - 1) at a level of 1 to 3.
uint8_t CoverageOfStep(int32_t level, int32_t v);

// A full 0 .. 255 coverage first reduced to the level's steps, round(c * (steps - 1) / 255), then
// mapped; a table per level, so that rendering costs one look-up per pixel.
const std::array<uint8_t, 256>& CoverageReduction(int32_t level);

}  // namespace orva
