#pragma once
// TFontPixel: one cached glyph, its coverage bitmap and where it sits in a character cell.

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace orva {

// Style bits of a glyph (and of decorations and labels).
inline constexpr uint8_t kFontBold = 0x01;
inline constexpr uint8_t kFontItalic = 0x02;
inline constexpr uint8_t kFontUnderline = 0x04;
inline constexpr uint8_t kFontStrikeOut = 0x08;

class TFontPixel {
 public:
  // Coverage of the black box, rows top-down, 0 = transparent, 255 = full.
  int32_t BoxWidth = 0;
  int32_t BoxHeight = 0;
  std::vector<uint8_t> Coverage;
  // False only when rasterizing failed at every level: such a glyph draws nothing at all.
  bool HasBitmap = false;

  uint16_t Code = 0;
  std::string FontName;
  int32_t Height = 0;
  uint8_t Flags = 0;
  int32_t Level = 0;

  int32_t OffsetX = 0;
  int32_t OffsetY = 0;
  int32_t ExtraAdvance = 0;
  int32_t UnderlineSize = 0;
  int32_t StrikePosition = 0;
  int32_t StrikeSize = 0;

  // The character's A, B and C widths in its font, for centring in a wider cell.
  int32_t WidthA = 0;
  int32_t WidthB = 0;
  int32_t WidthC = 0;

  uint8_t CoverageAt(int32_t x, int32_t y) const { return Coverage[static_cast<size_t>(y) * BoxWidth + x]; }

 private:
  friend class TFontPixelManager;
  std::list<std::unique_ptr<TFontPixel>>::iterator recent_;
};

}  // namespace orva
