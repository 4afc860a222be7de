// Inputs the fuzzers found, one row each: what the reader must make of them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/byte_reader.h"
#include "core/error.h"
#include "text/qn_word.h"
#include "text_support.h"

namespace orva {
namespace {

std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(ORVA_TEST_DATA_DIR) + "/malformed/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(GlyphStreamMalformed, FuzzFindsLayOutWithinRange) {
  struct Row {
    const char* file;
    const char* error;  // "" when the stream is accepted
    bool render = true;
  };
  const Row rows[] = {
      // Decorations of enormous sizes: cells are capped, so positions summed over a row stay in range.
      {"glyph_stream-huge-cell-sizes.bin", ""},
      // A decoration of size INT32_MIN: centring a glyph in its cell stays in range while it renders.
      {"glyph_stream-extreme-height.bin", ""},
      // A size of -65536 with a border of 64: glyphs of the largest height whose every covered pixel
      // composites 16,640 times. Slow by the border rule, not by reading or layout (the fuzz targets
      // bound that work), so it is read and laid out here, not rendered.
      {"glyph_stream-negative-size-wide-border.bin", "", false},
  };
  const auto cache = testing::MakeTestGlyphCache();
  for (const Row& r : rows) {
    const std::string bytes = ReadFixture(r.file);
    ASSERT_FALSE(bytes.empty()) << r.file;
    TQnWord word;
    ByteReader reader(bytes);
    if (*r.error != 0) {
      try {
        word.ReadGlyphs(reader);
        ADD_FAILURE() << r.file;
      } catch (const EOrvaError& e) {
        EXPECT_STREQ(e.what(), r.error) << r.file;
      }
      continue;
    }
    word.ReadGlyphs(reader);
    word.Width = 320;
    word.PageHeight = 240;
    std::vector<std::unique_ptr<TWdPage>> pages;
    word.Layout(pages, 0, -1);
    for (const auto& page : pages) {
      EXPECT_GE(page->PageHeight, 0) << r.file;
      for (const auto& row : page->Rows)
        for (const TWdGlyph* g : row->Glyphs) EXPECT_LE(std::abs(int64_t{g->X}), int64_t{INT32_MAX} / 2) << r.file;
    }
    if (pages.empty() || !r.render) continue;
    word.Glyphs = cache.get();
    try {
      word.RenderPage(*pages[0], true, 32);
    } catch (const EOrvaError&) {
    }
  }
}

}  // namespace
}  // namespace orva
