#pragma once
// A glyph cache that sees only the test fonts, and small surface helpers.

#include <memory>
#include <string>

#include "render/dibx.h"
#include "text/font_pixel_manager.h"

namespace orva::testing {

std::unique_ptr<TFontPixelManager> MakeTestGlyphCache();

// A Shift-JIS string from a UTF-8 literal.
std::string Sjis(const char* utf8);

// A colour surface (32-bit) and an 8-bit coverage surface of one size.
struct SurfacePair {
  TDIBX color;
  TDIBX coverage;
  SurfacePair(int32_t width, int32_t height, int32_t bits = 32);
  uint8_t CoverageAt(int32_t x, int32_t y) const;
  uint32_t ColorAt(int32_t x, int32_t y) const;
};

}  // namespace orva::testing
