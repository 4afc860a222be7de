/*
 * Checks what RenderPage draws into the word's CoverageSurface and ColorSurface, using the test
 * glyph cache. Rendered lays its mark-up out at width 120 and renders the first page. Inked
 * reports whether any pixel in a half-open rectangle has coverage.
 */
#include <gtest/gtest.h>

#include "text/qn_word.h"
#include "text_support.h"

namespace orva {
namespace {

using testing::MakeTestGlyphCache;
using testing::Sjis;

struct Rendered {
  std::unique_ptr<TFontPixelManager> cache = MakeTestGlyphCache();
  TQnWord word;
  std::vector<std::unique_ptr<TWdPage>> pages;

  explicit Rendered(const char* markup, int32_t font_size = 24) {
    word.Glyphs = cache.get();
    word.FontSize = font_size;
    word.Width = 120;
    word.PageHeight = 100;
    word.SetText({Sjis(markup)});
    word.Layout(pages, 0, -1);
    word.RenderPage(*pages[0], true, 32);
  }
  bool Inked(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    for (int32_t y = top; y < bottom; ++y)
      for (int32_t x = left; x < right; ++x)
        if (word.CoverageSurface.GetPixel(x, y) != 0) return true;
    return false;
  }
};

TEST(PageRender, RubyIsCentredOverItsRunAboveTheCharacters) {
  Rendered r("<RUBY VALUE=\"かな\">漢字</RUBY>あ");
  // Characters 24 wide and 36 high (24 + ruby 12), drawn 12 lower; the two ruby characters are
  // centred at 48 / 4 = 12 and 3 * 48 / 4 = 36, each 12 wide.
  EXPECT_TRUE(r.Inked(6, 0, 18, 12));
  EXPECT_TRUE(r.Inked(30, 0, 42, 12));
  EXPECT_FALSE(r.Inked(18, 0, 30, 12));
  EXPECT_FALSE(r.Inked(48, 0, 120, 12));
  EXPECT_TRUE(r.Inked(0, 12, 48, 36));
  EXPECT_TRUE(r.Inked(48, 12, 72, 36));
}

// Scans up from the bottom of a's cell for the lowest row that is fully covered across both link
// cells. That row must lie within the last three rows, and the same row under c must be empty.
TEST(PageRender, LinksAreUnderlinedAcrossTheirCells) {
  Rendered r("<A HREF=x>ab</A>c", 20);
  // Every column of the two link cells has ink on the underline row; the plain character has none.
  const TWdChar& a = *static_cast<const TWdChar*>(r.word.Glyph(0));
  int32_t underline_row = -1;
  for (int32_t y = a.H - 1; y >= 0 && underline_row < 0; --y) {
    bool full = true;
    for (int32_t x = 0; x < 2 * a.W; ++x) full &= r.word.CoverageSurface.GetPixel(x, y) == 255;
    if (full) underline_row = y;
  }
  EXPECT_GE(underline_row, a.H - 3);
  EXPECT_FALSE(r.Inked(2 * a.W, underline_row, 3 * a.W, underline_row + 1));
}

// Returns the colour under the first fully covered pixel in the glyph's rendered box, or all ones
// if none is found. FONT COLOR gives green, and the default resolves to 0.
TEST(PageRender, ColorsResolveAgainstTheText) {
  Rendered r("<FONT COLOR=#00FF00>a</FONT>b");
  const auto inked_color = [&](const TWdChar& g) {
    for (int32_t y = g.Rendered.Top; y < g.Rendered.Bottom; ++y)
      for (int32_t x = g.Rendered.Left; x < g.Rendered.Right; ++x)
        if (r.word.CoverageSurface.GetPixel(x, y) == 255) return r.word.ColorSurface.GetPixel(x, y);
    return 0xFFFFFFFFu;
  };
  EXPECT_EQ(inked_color(*static_cast<const TWdChar*>(r.word.Glyph(0))), 0x00FF00u);
  EXPECT_EQ(inked_color(*static_cast<const TWdChar*>(r.word.Glyph(1))), 0u);
}

}  // namespace
}  // namespace orva
