#pragma once
// One font face opened with FreeType, sized as the Windows font mapper sizes a logical font: a
// positive logical height is the cell height, so the face's Windows ascent + descent equals it.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/font_matcher.h"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace orva {

struct RenderedGlyph {
  int32_t width = 0;  // black box
  int32_t height = 0;
  std::vector<uint8_t> coverage;  // 0 .. 255, rows top-down
  int32_t origin_x = 0;           // left of the box from the pen position
  int32_t origin_y = 0;           // top of the box above the baseline
  int32_t advance = 0;
};

enum class GlyphRendering { kMono, kGray };

class FreeTypeFace {
 public:
  // Raises "Error:GetOutlineTextMetrics" when the file cannot be opened or the face lacks the
  // Windows metrics (an OS/2 table with a non-zero ascent + descent) or outlines.
  static std::unique_ptr<FreeTypeFace> Open(FT_Library library, const platform::FontFile& file);
  ~FreeTypeFace();

  const platform::FontFile& File() const { return file_; }

  void SetCellHeight(int32_t height);
  int32_t Ascent() const { return ascent_; }
  int32_t UnderlineSize() const { return underline_size_; }
  int32_t StrikeOutPosition() const { return strike_position_; }  // above the baseline
  int32_t StrikeOutSize() const { return strike_size_; }

  // The face's glyph for the code point; 0 when the face lacks it.
  uint32_t GlyphIndex(char32_t code_point) const;
  // False when the rasterizer fails; embolden and oblique synthesize a style the face lacks. Gray
  // coverage passes through `levels` (full coverage to the anti-alias level's values) as it is copied.
  bool Render(uint32_t glyph_index, GlyphRendering rendering, bool embolden, bool oblique,
              const std::array<uint8_t, 256>& levels, RenderedGlyph& out);

  // The load flags of each rendering, so that measurements can compare with FreeType itself.
  static int32_t LoadFlags(GlyphRendering rendering);

 private:
  FreeTypeFace(FT_Face face, platform::FontFile file);
  int32_t Scale(int32_t units) const;

  FT_Face face_;
  platform::FontFile file_;
  int32_t cell_height_ = 0;
  int32_t win_ascent_ = 0;
  int32_t win_descent_ = 0;
  int32_t ascent_ = 0;
  int32_t underline_size_ = 1;
  int32_t strike_position_ = 0;
  int32_t strike_size_ = 1;
};

}  // namespace orva
