/*
 * Checks TQnLabelList: how its record reads back under each format version, how labels are
 * measured with the glyph cache, and when a label must be drawn again. A list takes the cache when
 * it is built. Labels come from Add, take text through SetText, get their sizes from Measure and
 * are painted by Draw onto Target.
 */
#include "text/label_list.h"

#include <gtest/gtest.h>

#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "text_support.h"

namespace orva {
namespace {

using testing::MakeTestGlyphCache;
using testing::Sjis;

TEST(LabelRecord, VersionsReadTheirFields) {
  TQnLabelList written;
  written.AntiAlias = 2;
  written.BorderWidth = 1;
  written.Alpha = 128;
  written.FontSize = 18;
  written.FontName = "Arial";
  written.Color = 0x0000FF;
  written.BorderColor = 0x00FF00;
  written.Style = 0x05;
  written.Metrics.fill(0xAB);
  written.ShadowWidth = 2;
  written.ShadowColor = 0x123456;
  ByteWriter writer;
  written.Write(writer);
  const std::string full = writer.Take();
  // The sum counts the written fields: a one-byte style, 212 metric bytes and, last, 8 bytes of
  // shadow width and colour, which rows for versions before 122 leave off.
  ASSERT_EQ(full.size(), 4u * 4 + 4 + 5 + 4 * 2 + 1 + 212 + 8);
  struct Row {
    int32_t version;
    int32_t anti_alias_stored;
    size_t bytes;
    int32_t anti_alias, shadow_width, shadow_color;
  };
  // Version 108 turns a stored 2 into 3 and 1 or 0 into 0; from 109 on, the stored value is kept.
  // Only version 122 reads the shadow fields.
  const Row rows[] = {
      {108, 2, full.size() - 8, 3, 0, 0}, {108, 1, full.size() - 8, 0, 0, 0}, {108, 0, full.size() - 8, 0, 0, 0},
      {109, 2, full.size() - 8, 2, 0, 0}, {121, 1, full.size() - 8, 1, 0, 0}, {122, 2, full.size(), 2, 2, 0x123456},
  };
  for (const Row& r : rows) {
    std::string bytes = full.substr(0, r.bytes);
    // Byte 0 holds the stored anti-alias value here, so overwriting it tries each stored setting.
    bytes[0] = static_cast<char>(r.anti_alias_stored);
    TQnLabelList read;
    ByteReader reader(bytes);
    read.Read(reader, r.version);
    // Being at the end shows that each version reads exactly the bytes it is given.
    EXPECT_TRUE(reader.AtEnd()) << r.version;
    EXPECT_EQ(read.AntiAlias, r.anti_alias) << r.version << " " << r.anti_alias_stored;
    EXPECT_EQ(read.FontSize, 18);
    EXPECT_EQ(read.FontName, "Arial");
    EXPECT_EQ(read.Style, 0x05);
    EXPECT_EQ(read.ShadowWidth, r.shadow_width);
    EXPECT_EQ(read.ShadowColor, r.shadow_color);
    // The stored metrics are measured again, never taken from the file.
    EXPECT_EQ(read.Metrics[0], 0);
  }
  TQnLabelList truncated;
  // At 100 bytes the record ends inside the metrics block, so reading it must throw.
  ByteReader short_reader(std::string_view(full).substr(0, 100));
  EXPECT_ANY_THROW(truncated.Read(short_reader, 122));
}

TEST(Labels, AnOverhangingLastCharacterWidensTheLabel) {
  auto cache = MakeTestGlyphCache();
  TQnLabelList list(cache.get());
  list.FontName = "Times New Roman";
  list.FontSize = 24;
  list.Style = 0x02;
  // Find an italic letter whose C width is negative (it leans past its advance).
  char overhanging = 0;
  for (char c : std::string("fjdly")) {
    if (cache->GetGlyph(static_cast<uint8_t>(c), "Times New Roman", 0x02, 24)->WidthC < 0) {
      overhanging = c;
      break;
    }
  }
  ASSERT_NE(overhanging, 0);
  const TFontPixel* g = cache->GetGlyph(static_cast<uint8_t>(overhanging), "Times New Roman", 0x02, 24);
  const int32_t advance = g->WidthA + g->WidthB + g->WidthC;
  TQnLabelDIB* at_end = list.Add();
  at_end->SetText(std::string("x") + overhanging);
  TQnLabelDIB* inside = list.Add();
  inside->SetText(std::string("x") + overhanging + "x");
  TQnLabelDIB* alone = list.Add();
  alone->SetText("x");
  list.Measure();
  // A negative C width at the end of a text is not taken back: the label is wider than "x" by A +
  // B. For an advance of 8 with C = -2, that adds 10.
  EXPECT_EQ(at_end->Width, alone->Width + advance - g->WidthC);
  // Inside a text, a character counts its full advance A + B + C.
  EXPECT_EQ(inside->CharWidths[1], advance);
  EXPECT_EQ(list.MaxWidth(), inside->Width);
  EXPECT_EQ(at_end->Height, 24);
  // Measure rewrites the metrics instead of keeping the 0xAB filler.
  EXPECT_EQ(list.Metrics[0], 212);
}

TEST(Labels, RenderOnlyWhenTheTextChanges) {
  auto cache = MakeTestGlyphCache();
  TDIBX target;
  target.SetSize(80, 30, 32);
  TQnLabelList list(cache.get());
  list.Target = &target;
  list.FontSize = 20;
  list.Color = 0x0000FF;
  list.BorderWidth = 0;
  TQnLabelDIB* label = list.Add();
  label->SetText(Sjis("あいう"));
  list.Measure();
  list.Draw(*label, 5, 5);
  // Draw clears Dirty; setting the same text leaves it clear, and only a change sets it.
  EXPECT_EQ(label->Dirty, 0);
  label->SetText(Sjis("あいう"));
  EXPECT_EQ(label->Dirty, 0);
  label->SetText(Sjis("あい"));
  EXPECT_EQ(label->Dirty, 1);
  // The label's ink is painted in its colour.
  int32_t red = 0;
  for (int32_t y = 0; y < 30; ++y)
    for (int32_t x = 0; x < 80; ++x) red += target.GetPixel(x, y) == 0xFF0000u;
  EXPECT_GT(red, 20);
  // The label is drawn at (5, 5), so the corner stays untouched.
  EXPECT_EQ(target.GetPixel(0, 0), 0u);
}

}  // namespace
}  // namespace orva
