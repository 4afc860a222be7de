#include <gtest/gtest.h>

#include <set>

#include "core/error.h"
#include "text/coverage_levels.h"
#include "text_support.h"

namespace orva {
namespace {

using testing::MakeTestGlyphCache;
using testing::Sjis;
using testing::SurfacePair;

TEST(CoverageLevels, StepsMapToTheLevelTables) {
  struct Row {
    int32_t level, step;
    uint8_t value;
  };
  // Each row is level, step and expected coverage: the top step is 4 at level 1, 16 at level 2 and
  // 64 at level 3, each mapping to 255; at level 0 any nonzero step is 255.
  const Row rows[] = {
      {1, 0, 0},    {1, 2, 127},  {1, 4, 255},  {2, 8, 159},  {2, 16, 255}, {2, 1, 43},
      {3, 1, 18},   {3, 7, 36},   {3, 8, 55},   {3, 23, 100}, {3, 24, 119}, {3, 32, 143},
      {3, 39, 164}, {3, 40, 183}, {3, 64, 255}, {0, 1, 255},  {0, 0, 0},
  };
  for (const Row& r : rows) EXPECT_EQ(CoverageOfStep(r.level, r.step), r.value) << r.level << "/" << r.step;
}

TEST(CoverageLevels, FullCoverageIsReducedToTheLevelsStepsFirst) {
  // 128 of 255 is step round(128 * 4 / 255) = 2 at level 1, round(128 * 64 / 255) = 32 at level 3.
  EXPECT_EQ(CoverageReduction(1)[128], 127);
  // Step 32 at level 3 is 143 in the table above.
  EXPECT_EQ(CoverageReduction(3)[128], 143);
  EXPECT_EQ(CoverageReduction(2)[255], 255);
  EXPECT_EQ(CoverageReduction(3)[0], 0);
  // A faint pixel below half a step vanishes at level 1 but not at level 3.
  EXPECT_EQ(CoverageReduction(1)[20], 0);
  // At level 3, 20 * 64 / 255 is about 5, so the pixel keeps a nonzero step.
  EXPECT_EQ(CoverageReduction(3)[20], 30);
}

// Height is part of the key, so 257 heights are 257 misses; with room for 256 entries, the least
// recently used one, height 10, is evicted.
TEST(GlyphCache, KeepsTheMostRecent256Glyphs) {
  auto cache = MakeTestGlyphCache();
  const std::string font = Sjis("ＭＳ ゴシック");
  for (int32_t height = 10; height < 10 + 257; ++height) cache->GetGlyph('A', font, 0, height);
  EXPECT_EQ(cache->CachedCount(), 256u);
  EXPECT_EQ(cache->Rasterizations(), 257);
  // The second glyph is still cached; the first was evicted and is rasterized anew.
  cache->GetGlyph('A', font, 0, 11);
  EXPECT_EQ(cache->Rasterizations(), 257);
  // Height 10 coming back is a miss that fills the cache again and evicts one more entry.
  cache->GetGlyph('A', font, 0, 10);
  EXPECT_EQ(cache->Rasterizations(), 258);
  // A hit moved glyph 11 to the front, so the next eviction took glyph 12.
  cache->GetGlyph('A', font, 0, 11);
  EXPECT_EQ(cache->Rasterizations(), 258);
  cache->GetGlyph('A', font, 0, 12);
  EXPECT_EQ(cache->Rasterizations(), 259);
}

// The same code, name, style and height return the same pointer; changing the style, the name or
// the level gives a different entry.
TEST(GlyphCache, KeyIncludesNameStyleAndLevel) {
  auto cache = MakeTestGlyphCache();
  const std::string font = Sjis("ＭＳ ゴシック");
  TFontPixel* plain = cache->GetGlyph(0x82A0, font, 0, 24);
  EXPECT_EQ(cache->GetGlyph(0x82A0, font, 0, 24), plain);
  EXPECT_NE(cache->GetGlyph(0x82A0, font, kFontBold, 24), plain);
  EXPECT_NE(cache->GetGlyph(0x82A0, Sjis("ＭＳ 明朝"), 0, 24), plain);
  cache->SetLevel(0);
  TFontPixel* mono = cache->GetGlyph(0x82A0, font, 0, 24);
  EXPECT_NE(mono, plain);
  EXPECT_EQ(mono->Level, 0);
  for (uint8_t v : mono->Coverage) EXPECT_TRUE(v == 0 || v == 255);
  // plain was rasterized before any SetLevel call, so these checks show the cache starts out
  // drawing with level 3's values, including partial ones.
  cache->SetLevel(3);
  std::set<uint8_t> level3;
  for (int32_t v = 0; v <= 64; ++v) level3.insert(CoverageOfStep(3, v));
  bool partial = false;
  for (uint8_t v : plain->Coverage) {
    EXPECT_TRUE(level3.count(v)) << int{v};
    partial |= v != 0 && v != 255;
  }
  EXPECT_TRUE(partial);
}

// For each face and height, a tall character must fill over half the height and end at most one
// row below it; the ascent must lie between half the height and the full height.
TEST(GlyphCache, GlyphsFitTheCellOfTheirHeight) {
  auto cache = MakeTestGlyphCache();
  struct Face {
    const char* name;
    uint16_t tall;  // a character that fills most of the cell's height
  };
  for (const Face face :
       {Face{"ＭＳ ゴシック", 0x81A1}, Face{"ＭＳ 明朝", 0x81A1}, Face{"Arial", 'H'}, Face{"Times New Roman", 'H'}}) {
    const char* name = face.name;
    for (int32_t height : {12, 24, 40}) {
      const TFontPixel* g = cache->GetGlyph(face.tall, Sjis(name), 0, height);
      ASSERT_TRUE(g->HasBitmap);
      EXPECT_GT(g->BoxHeight, height / 2) << name << " " << height;
      EXPECT_LE(g->OffsetY + g->BoxHeight, height + 1) << name << " " << height;
      EXPECT_GT(cache->Ascent(), height / 2);
      EXPECT_LT(cache->Ascent(), height);
    }
  }
}

TEST(GlyphCache, BlanksHaveNoBoxButAnAdvance) {
  auto cache = MakeTestGlyphCache();
  // A blank is drawn with no box at all, yet it still advances the pen; at height 24 the
  // ideographic space 0x8140 advances twice as far as ' '.
  const TFontPixel* space = cache->GetGlyph(' ', Sjis("ＭＳ ゴシック"), 0, 24);
  EXPECT_TRUE(space->HasBitmap);
  EXPECT_EQ(space->BoxWidth, 0);
  // The cell is the face's Windows ascent + descent, a little more than its em.
  EXPECT_EQ(space->ExtraAdvance, 11);
  const TFontPixel* wide = cache->GetGlyph(0x8140, Sjis("ＭＳ ゴシック"), 0, 24);
  EXPECT_EQ(wide->ExtraAdvance, 22);
}

// Bar sizes are nonzero only when the style asks for them; at height 24 the strike-out lies
// strictly between rows 4 and 20.
TEST(GlyphCache, UnderlineAndStrikeOutComeFromTheFont) {
  auto cache = MakeTestGlyphCache();
  const TFontPixel* g = cache->GetGlyph('A', Sjis("ＭＳ ゴシック"), kFontUnderline | kFontStrikeOut, 24);
  EXPECT_GE(g->UnderlineSize, 1);
  EXPECT_LE(g->UnderlineSize, 3);
  EXPECT_GE(g->StrikeSize, 1);
  EXPECT_GT(g->StrikePosition, 4);
  EXPECT_LT(g->StrikePosition, 20);
  const TFontPixel* plain = cache->GetGlyph('A', Sjis("ＭＳ ゴシック"), 0, 24);
  EXPECT_EQ(plain->UnderlineSize, 0);
  EXPECT_EQ(plain->StrikeSize, 0);
}

TEST(FontNames, WindowsFacesResolveToTheirStandIns) {
  auto cache = MakeTestGlyphCache();
  struct Row {
    const char* name;
    const char* family;
    bool yen;
  };
  // Each row gives a requested name, the family it must resolve to and whether backslash becomes
  // yen. Matching ignores case ("arial"), and an installed family's own name resolves to itself
  // without yen. Unknown and empty names fall back to IPAGothic with yen.
  const Row rows[] = {
      {"ＭＳ ゴシック", "IPAGothic", true},
      {"MS Gothic", "IPAGothic", true},
      {"ＭＳ Ｐゴシック", "IPAPGothic", true},
      {"ＭＳ 明朝", "IPAMincho", true},
      {"ＭＳ Ｐ明朝", "IPAPMincho", true},
      {"MS UI Gothic", "IPAPGothic", true},
      {"Meiryo", "IPAexGothic", true},
      {"arial", "Liberation Sans", false},
      {"Tahoma", "Liberation Sans", false},
      {"Times New Roman", "Liberation Serif", false},
      {"Courier New", "Liberation Mono", false},
      {"IPAMincho", "IPAMincho", false},
      {"Liberation Serif", "Liberation Serif", false},
      {"どこにもない書体", "IPAGothic", true},
      {"", "IPAGothic", true},
  };
  for (const Row& r : rows) {
    const auto choice = cache->Names().Resolve(Sjis(r.name), false, false);
    ASSERT_TRUE(choice) << r.name;
    EXPECT_EQ(choice->file.family, r.family) << r.name;
    EXPECT_EQ(choice->yen_for_backslash, r.yen) << r.name;
  }
  // Bold asks for the bold member where the family has one.
  EXPECT_TRUE(cache->Names().Resolve("Arial", true, false)->file.bold);
  // IPAGothic offers no bold member here, so the request falls back to the regular file.
  EXPECT_FALSE(cache->Names().Resolve(Sjis("ＭＳ ゴシック"), true, false)->file.bold);
}

TEST(FontNames, UnknownNamesDrawLikeMsGothic) {
  auto cache = MakeTestGlyphCache();
  const TFontPixel* a = cache->GetGlyph(0x82A0, Sjis("ＭＳ ゴシック"), 0, 20);
  const TFontPixel* b = cache->GetGlyph(0x82A0, Sjis("架空の書体"), 0, 20);
  // An unknown name must give coverage identical to MS Gothic's, byte for byte.
  EXPECT_EQ(a->Coverage, b->Coverage);
}

TEST(FontNames, BackslashDrawsAsYenInTheJapaneseStandIns) {
  auto cache = MakeTestGlyphCache();
  const TFontPixel* yen = cache->GetGlyph(0x5C, Sjis("ＭＳ ゴシック"), 0, 24);
  const auto yen_coverage = yen->Coverage;
  // Asked for by its own family name, IPAGothic has no yen flag (see the table above), so 0x5C
  // draws differently.
  const TFontPixel* backslash = cache->GetGlyph(0x5C, "IPAGothic", 0, 24);
  EXPECT_NE(yen_coverage, backslash->Coverage);
}

// Always names a font file that does not exist and never offers a fallback, so loading the face
// must fail.
class MissingFileMatcher : public platform::FontMatcher {
 public:
  std::optional<platform::FontFile> FindFamily(std::string_view, bool, bool) override {
    return platform::FontFile{"/nonexistent/font.ttf", 0, "Nowhere", false, false};
  }
  std::optional<platform::FontFile> FallbackFor(char32_t) override { return std::nullopt; }
};

// The failure must surface as EOrvaError with this message and must leave nothing cached.
TEST(GlyphCache, AFaceWithoutMetricsIsAnError) {
  auto cache = TFontPixelManager::create(std::make_unique<MissingFileMatcher>());
  try {
    cache->GetGlyph('A', "Nowhere", 0, 12);
    FAIL();
  } catch (const EOrvaError& e) {
    EXPECT_STREQ(e.what(), "Error:GetOutlineTextMetrics");
  }
  EXPECT_EQ(cache->CachedCount(), 0u);
}

TEST(GlyphCache, HostileHeightsStayBounded) {
  auto cache = MakeTestGlyphCache();
  // Zero, negative and extreme heights must neither throw nor give a box taller than 2048 rows.
  for (int32_t h : {0, -24, INT32_MIN, INT32_MAX}) {
    const TFontPixel* g = cache->GetGlyph(0x82A0, Sjis("ＭＳ ゴシック"), 0, h);
    EXPECT_LE(g->BoxHeight, 2048);
  }
}

}  // namespace
}  // namespace orva
