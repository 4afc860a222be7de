/*
 * Checks how a text label sizes, places and blends its text on the 64 by 48 scene. The fixture
 * gives the scene a glyph cache over the test fonts. It puts a full-size box at priority -1 behind
 * the label, so every pixel without text reads as kBackground. Each test changes the label and
 * runs a Turn so the text is measured and drawn. It then reads back the front base's pixels or the
 * label's properties.
 */
#include <gtest/gtest.h>

#include "components/orva_box.h"
#include "components/orva_label.h"
#include "components/property_rows.h"
#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "image_test_support.h"
#include "platform/font_matcher.h"
#include "text/font_pixel_manager.h"

namespace orva {
namespace {

// What the front base reads back where only the back box shows; Pixel masks to the low 24 bits
// before the comparison.
constexpr uint32_t kBackground = 0x000080;

class LabelTest : public ::testing::Test, protected testing::PictureScene {
 protected:
  LabelTest() {
    glyphs = TFontPixelManager::create(platform::CreateFontconfigMatcher(ORVA_TEST_FONTS_CONF));
    glyphs->SetLog(nullptr);
    scene.SetGlyphCache(glyphs.get());
    auto* back = scene.Create<TOrvaBox>();
    back->SetParent(&scene.FrontBase());
    back->SetBounds(0, 0, 64, 48);
    back->SetColor(0x800000);  // COLORREF: blue
    back->SetPriority(-1);
    label = scene.Create<TOrvaLabel>();
    label->SetParent(&scene.FrontBase());
    label->SetFontHeight(16);
    label->SetFontColor(0xFFFFFF);
  }
  // Pixels of the front base that are not the background.
  int Inked(int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += Pixel(x, y) != kBackground ? 1 : 0;
    return n;
  }

  std::unique_ptr<TFontPixelManager> glyphs;
  TOrvaLabel* label;
};

TEST_F(LabelTest, SizeFollowsTheLinesAndTheZoom) {
  label->SetText("Ab");
  Turn(16);
  // Read after a Turn, which measured and drew the text.
  const int32_t one_line = label->GetWidth();
  EXPECT_GT(one_line, 8);
  EXPECT_EQ(label->GetHeight(), 16);
  EXPECT_GT(Inked(0, 0, one_line, 16), 10);
  // Starting one column past the measured width: nothing may be drawn to the right of the label.
  EXPECT_EQ(Inked(one_line + 1, 0, 64, 48), 0);

  // Two lines (CR LF, LF or CR) with a spacing of 3: the widest line and both heights.
  for (const char* text : {"Ab\r\nAbAb", "Ab\nAbAb", "Ab\rAbAb"}) {
    label->SetText(text);
    label->SetLineSpace(3);
    Turn(16);
    EXPECT_GT(label->GetWidth(), one_line) << text;
    EXPECT_EQ(label->GetHeight(), 16 + 3 + 16) << text;
  }
  const int32_t two_lines = label->GetWidth();
  label->SetZoomX(512);
  label->SetZoomY(128);
  Turn(16);
  // The expectations take 256 as the unit zoom: 512 doubles the two-line width, and 128 halves the
  // 35-pixel height (16 + 3 + 16) to 17 by integer division.
  EXPECT_EQ(label->GetWidth(), two_lines * 2);
  EXPECT_EQ(label->GetHeight(), 35 / 2);

  label->SetText("");
  Turn(16);
  EXPECT_EQ(Inked(0, 0, 64, 48), 0);
}

TEST_F(LabelTest, AlignmentPlacesShorterLinesInTheWidest) {
  label->SetText("A\nAAAA");
  // Scans the rows of the first line, the one-letter line, column by column and returns the first
  // inked column, or -1 if there is none.
  const auto first_ink = [&]() {
    Turn(16);
    for (int x = 0; x < 64; ++x)
      if (Inked(x, 0, x + 1, 16) > 0) return x;
    return -1;
  };
  label->SetHAlign(HA_LEFT);
  const int left = first_ink();
  label->SetHAlign(HA_CENTER);
  const int centre = first_ink();
  label->SetHAlign(HA_RIGHT);
  const int right = first_ink();
  EXPECT_LT(left, centre);
  EXPECT_LT(centre, right);
}

TEST_F(LabelTest, AlphaBlendsTheTextOverWhatLiesBelow) {
  label->SetText("\x81\xA1");  // a full-width black square: solid ink
  label->SetAntiAlias(false);
  Turn(16);
  const int32_t w = label->GetWidth();
  uint32_t solid = 0;
  // Row 8 lies inside the 16-pixel line; the first non-background pixel on it is taken as the ink
  // colour.
  for (int x = 0; x < w && solid == 0; ++x)
    if (Pixel(x, 8) != kBackground) solid = Pixel(x, 8);
  EXPECT_EQ(solid, 0xFFFFFFu);
  label->SetAlpha(128);
  Turn(16);
  uint32_t blended = 0;
  for (int x = 0; x < w && blended == 0; ++x)
    if (Pixel(x, 8) != kBackground) blended = Pixel(x, 8);
  // Half of white over dark blue: every channel between the two.
  EXPECT_GT(blended & 0xFF, 0x80u);
  EXPECT_LT(blended & 0xFF, 0xFFu);
  EXPECT_GT((blended >> 16) & 0xFF, 0x40u);
  EXPECT_LT((blended >> 16) & 0xFF, 0xC0u);
  // With alpha 0 every pixel keeps the background.
  label->SetAlpha(0);
  Turn(16);
  EXPECT_EQ(Inked(0, 0, 64, 48), 0);
}

TEST_F(LabelTest, RecordKeepsTheTextProperties) {
  label->SetText("Rec");
  label->SetFontName("Arial");
  label->SetFontStyle(3);
  label->SetLineSpace(2);
  label->SetFontColor(0x123456);
  label->SetAntiAlias(true);
  label->SetHAlign(HA_RIGHT);
  label->SetZoomX(300);
  label->SetAlpha(200);
  label->SetOnIdle("idle.osb");
  ByteWriter writer;
  label->WriteTo(writer);
  auto* copy = scene.Create<TOrvaLabel>();
  ByteReader reader(writer.Data());
  copy->ReadFrom(reader, 134);
  // Reading must use up exactly the bytes that WriteTo wrote.
  EXPECT_EQ(reader.Remaining(), 0u);
  // The font height was set to 16 in the fixture, so it is compared too; a property matches only
  // when its integer, flag and text all agree.
  for (const int32_t id : {PR_TEXT, PR_FONTNAME, PR_FONTHEIGHT, PR_FONTSTYLE, PR_LINESPACE, PR_FONTCOLOR, PR_ANTIALIAS,
                           PR_HALIGN, PR_ZOOMX, PR_ALPHA, PR_ONIDLE}) {
    const PropertyValue a = GetProp(*copy, id), b = GetProp(*label, id);
    EXPECT_TRUE(a.integer == b.integer && a.flag == b.flag && a.text == b.text) << id;
  }
}

}  // namespace
}  // namespace orva
