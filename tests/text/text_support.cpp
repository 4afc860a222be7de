/*
 * Builds the helpers the text tests share. These are a glyph cache whose font matcher sees only
 * the test fonts configuration, with logging turned off, a UTF-8 to CP932 conversion, and a colour
 * surface paired with an 8-bit coverage surface of the same size.
 */
#include "text_support.h"

#include "core/encoding.h"
#include "platform/font_matcher.h"

namespace orva::testing {

std::unique_ptr<TFontPixelManager> MakeTestGlyphCache() {
  auto cache = TFontPixelManager::create(platform::CreateFontconfigMatcher(ORVA_TEST_FONTS_CONF));
  cache->SetLog(nullptr);
  return cache;
}

std::string Sjis(const char* utf8) { return Utf8ToCp932(utf8); }

SurfacePair::SurfacePair(int32_t width, int32_t height, int32_t bits) {
  color.SetSize(width, height, bits);
  coverage.SetSize(width, height, 8);
}

uint8_t SurfacePair::CoverageAt(int32_t x, int32_t y) const { return static_cast<uint8_t>(coverage.GetPixel(x, y)); }
uint32_t SurfacePair::ColorAt(int32_t x, int32_t y) const { return color.GetPixel(x, y); }

}  // namespace orva::testing
