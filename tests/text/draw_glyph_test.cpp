#include <gtest/gtest.h>

#include "text_support.h"

namespace orva {
namespace {

using testing::SurfacePair;

constexpr int32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;

// A glyph of the given coverage rows, placed at the cell's top left, as wide as its cell.
TFontPixel Synthetic(std::vector<std::vector<uint8_t>> rows, int32_t height = 0) {
  TFontPixel g;
  g.HasBitmap = true;
  g.BoxHeight = static_cast<int32_t>(rows.size());
  g.BoxWidth = static_cast<int32_t>(rows[0].size());
  for (const auto& r : rows) g.Coverage.insert(g.Coverage.end(), r.begin(), r.end());
  g.Height = height > 0 ? height : g.BoxWidth;
  g.WidthB = g.BoxWidth;
  return g;
}

TRect Cell(int32_t x, int32_t y, int32_t w, int32_t h) { return TRect{x, y, x + w, y + h}; }

TEST(DrawGlyph, ABorderOfOneMakesAFullPixelAThreeByThreeSquare) {
  SurfacePair s(8, 8);
  const TFontPixel g = Synthetic({{255}});
  const TRect covered =
      TFontPixelManager::DrawGlyph(g, s.color, s.coverage, kBlue, kGreen, kRed, false, false, 0, 1, Cell(2, 2, 1, 1));
  EXPECT_EQ(covered, (TRect{2, 2, 5, 5}));
  for (int32_t y = 0; y < 8; ++y) {
    for (int32_t x = 0; x < 8; ++x) {
      const bool in = x >= 2 && x <= 4 && y >= 2 && y <= 4;
      EXPECT_EQ(s.CoverageAt(x, y), in ? 255 : 0) << x << "," << y;
      if (!in) continue;
      const int32_t want = (x == 3 && y == 3) ? kRed : kGreen;
      EXPECT_EQ(s.ColorAt(x, y), static_cast<uint32_t>(s.color.ColorToPixel(want))) << x << "," << y;
    }
  }
}

TEST(DrawGlyph, AShadowWithoutBorderIsTheGlyphMovedUnderIt) {
  SurfacePair s(10, 10);
  const TFontPixel g = Synthetic({{255, 255}, {255, 0}});
  TFontPixelManager::DrawGlyph(g, s.color, s.coverage, kBlue, kGreen, kRed, false, false, 2, 0, Cell(1, 1, 2, 2));
  const uint32_t red = s.color.ColorToPixel(kRed), blue = s.color.ColorToPixel(kBlue);
  // The glyph at (1,1); its shadow at (3,3), the same shape.
  EXPECT_EQ(s.ColorAt(1, 1), red);
  EXPECT_EQ(s.ColorAt(2, 1), red);
  EXPECT_EQ(s.ColorAt(1, 2), red);
  EXPECT_EQ(s.CoverageAt(2, 2), 0);
  EXPECT_EQ(s.ColorAt(3, 3), blue);
  EXPECT_EQ(s.ColorAt(4, 3), blue);
  EXPECT_EQ(s.ColorAt(3, 4), blue);
  EXPECT_EQ(s.CoverageAt(3, 3), 255);
  EXPECT_EQ(s.CoverageAt(4, 4), 0);
}

TEST(DrawGlyph, TheShadowKeepsWhatANeighbourDrew) {
  SurfacePair s(10, 10);
  s.coverage.SetPixel(4, 4, 200);
  const TFontPixel g = Synthetic({{255, 255}, {255, 0}});
  TFontPixelManager::DrawGlyph(g, s.color, s.coverage, kBlue, kGreen, kRed, false, false, 2, 0, Cell(1, 1, 2, 2));
  EXPECT_EQ(s.CoverageAt(4, 4), 200);
}

TEST(DrawGlyph, PartialCoverageFollowsTheCompositingRule) {
  SurfacePair s(4, 4);
  // The pixel (1,1) already holds green at coverage 100; red at q = 128 goes over it.
  s.coverage.SetPixel(1, 1, 100);
  s.color.SetPixel(1, 1, s.color.ColorToPixel(kGreen));
  const TFontPixel g = Synthetic({{128}});
  TFontPixelManager::DrawGlyph(g, s.color, s.coverage, 0, 0, kRed, false, false, 1, 0, Cell(1, 1, 1, 1));
  const int32_t coverage = 100 + 128 * (255 - 100) / 255;  // 177
  const int32_t t = 128 * 255 / coverage;                  // 184
  EXPECT_EQ(s.CoverageAt(1, 1), coverage);
  const uint32_t pixel = s.ColorAt(1, 1);
  EXPECT_EQ((pixel >> 16) & 0xFF, static_cast<uint32_t>(t * 255 / 256));         // red
  EXPECT_EQ((pixel >> 8) & 0xFF, static_cast<uint32_t>((255 - t) * 255 / 256));  // green
  EXPECT_EQ(pixel & 0xFF, 0u);
}

TEST(DrawGlyph, WithoutBorderTheLargerCoverageWins) {
  SurfacePair s(4, 4);
  s.coverage.SetPixel(0, 0, 200);
  const TFontPixel g = Synthetic({{100, 250}});
  TFontPixelManager::DrawGlyph(g, s.color, s.coverage, 0, 0, kRed, false, false, 0, 0, Cell(0, 0, 2, 1));
  EXPECT_EQ(s.CoverageAt(0, 0), 200);
  EXPECT_EQ(s.CoverageAt(1, 0), 250);
  EXPECT_EQ(s.ColorAt(0, 0), static_cast<uint32_t>(s.color.ColorToPixel(kRed)));
}

TEST(DrawGlyph, NarrowGlyphsAreCentredByTheirWidths) {
  struct Row {
    int32_t a, b, c, offset_x, extra, box, cell, expected_left;
  };
  const Row rows[] = {
      // free = 20 - 4 = 16; (2 + 2) * 16 / 8 = 8, minus OffsetX 2 -> 6.
      {2, 4, 2, 2, 2, 4, 20, 2 + 6},
      // Halves go to the even neighbour: (1 + 1) * 9 / 4 = 4.5 -> 4.
      {1, 2, 1, 0, 1, 2, 11, 0 + 0 + 4},
      // (1 + 1) * 5 / 4 = 2.5 -> 2, and 3.5 -> 4 when free is 7.
      {1, 2, 1, 0, 1, 2, 7, 2},
      {1, 2, 1, 0, 1, 2, 9, 4},
      // A + C = 0: free / 2.
      {0, 2, 0, 0, 0, 2, 12, 5},
      // A zero advance (A + B + C = 0) would divide by zero: free / 2 as well.
      {-3, 2, 1, 0, 0, 2, 12, 5},
      // A glyph that fills its advance is not moved.
      {0, 10, 0, 0, 0, 10, 10, 0},
  };
  for (const Row& r : rows) {
    SurfacePair s(40, 4);
    TFontPixel g = Synthetic({std::vector<uint8_t>(r.box, 255)}, r.cell);
    g.WidthA = r.a;
    g.WidthB = r.b;
    g.WidthC = r.c;
    g.OffsetX = r.offset_x;
    g.ExtraAdvance = r.extra;
    const TRect covered =
        TFontPixelManager::DrawGlyph(g, s.color, s.coverage, 0, 0, kRed, false, false, 0, 0, Cell(0, 0, r.cell, 1));
    EXPECT_EQ(covered.Left, r.expected_left) << r.a << " " << r.b << " " << r.c << " cell " << r.cell;
    EXPECT_EQ(s.CoverageAt(r.expected_left, 0), 255);
  }
}

TEST(DrawGlyph, BarsRunThroughTheCellAndStopShortOfAShadowAtTheEnds) {
  SurfacePair s(20, 20);
  TFontPixel g = Synthetic({{255}});
  g.UnderlineSize = 1;
  g.StrikePosition = 3;
  g.StrikeSize = 1;
  // Cell 10 x 10 at (2, 2), shadow 2, border 1, no join on the right.
  const TRect covered =
      TFontPixelManager::DrawGlyph(g, s.color, s.coverage, kBlue, kGreen, kRed, true, false, 2, 1, Cell(2, 2, 10, 10));
  const uint32_t red = s.color.ColorToPixel(kRed), green = s.color.ColorToPixel(kGreen);
  // Underline at y = 2 + 10 - 2 - 1 - 1 = 8, x from 2 to 2 + 10 - 2 (exclusive); border rows at 7 and 9.
  EXPECT_EQ(s.ColorAt(2, 8), red);
  EXPECT_EQ(s.ColorAt(9, 8), red);
  EXPECT_EQ(s.ColorAt(2, 7), green);
  EXPECT_EQ(s.ColorAt(2, 9), green);
  // Past the cut the underline shadow shows (rows 2 + 10 - 2 - 1 = 9 .. 11, full width).
  EXPECT_EQ(s.ColorAt(10, 8), static_cast<uint32_t>(s.color.ColorToPixel(kBlue)));
  // Strike-out at y = 2 + 1 + 3 = 6, border at 5 and 7.
  EXPECT_EQ(s.ColorAt(4, 6), red);
  EXPECT_EQ(s.ColorAt(4, 5), green);
  EXPECT_EQ(covered.Left, 2);
  EXPECT_EQ(covered.Right, 12);
  EXPECT_EQ(covered.Bottom, 12);
}

TEST(DrawGlyph, WritesOutsideTheSurfacesAreSkipped) {
  SurfacePair s(3, 3);
  const TFontPixel g = Synthetic({{255, 255, 255}, {255, 128, 255}, {255, 255, 255}});
  TFontPixelManager::DrawGlyph(g, s.color, s.coverage, kBlue, kGreen, kRed, false, false, 3, 3, Cell(-2, -2, 3, 3));
  TFontPixelManager::DrawGlyph(g, s.color, s.coverage, kBlue, kGreen, kRed, false, false, 0, 0, Cell(2, 2, 3, 3));
  EXPECT_EQ(s.CoverageAt(2, 2), 255);
  TFontPixel none;
  EXPECT_TRUE(
      TFontPixelManager::DrawGlyph(none, s.color, s.coverage, 0, 0, 0, false, false, 0, 0, Cell(0, 0, 3, 3)).IsEmpty());
}

TEST(DrawGlyph, SixteenBitSurfacesMixWithTheirMasks) {
  SurfacePair s(4, 4, 16);
  const TFontPixel g = Synthetic({{255}});
  TFontPixelManager::DrawGlyph(g, s.color, s.coverage, 0, kBlue, kRed, false, false, 0, 1, Cell(1, 1, 1, 1));
  // The border widens the cell: the glyph sits one pixel in.
  EXPECT_EQ(s.ColorAt(2, 2), static_cast<uint32_t>(s.color.ColorToPixel(kRed)));
  EXPECT_EQ(s.ColorAt(1, 1), static_cast<uint32_t>(s.color.ColorToPixel(kBlue)));
}

}  // namespace
}  // namespace orva
