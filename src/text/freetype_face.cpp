/*
 * Wraps one FreeType face so that it is sized and drawn the way the Windows font mapper sizes a
 * logical font. Open loads the face, requires an OS/2 table with a positive Windows ascent plus
 * descent, selects the Unicode charmap and sizes the face to a 12-pixel cell. SetCellHeight maps
 * that ascent plus descent onto the requested height, then derives the ascent, underline and
 * strike-out metrics from the same ratio through Scale and RoundDiv. Render loads a glyph at the
 * current size, can thicken or slant it, rasterizes it and copies its coverage into a top-down
 * byte buffer.
 */
#include "text/freetype_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>

#include "core/error.h"

namespace orva {
namespace {

const char* const kMetricsError = "Error:GetOutlineTextMetrics";

// The denominator's sign is moved onto the numerator first. For example, 7/2 gives (14+2)/4 = 4,
// and -7/2 gives -((14+2)/4) = -4.
int32_t RoundDiv(int64_t numerator, int64_t denominator) {
  // Rounds half away from zero, as the font mapper rounds scaled metrics.
  if (denominator < 0) numerator = -numerator, denominator = -denominator;
  return static_cast<int32_t>(numerator >= 0 ? (2 * numerator + denominator) / (2 * denominator)
                                             : -((-2 * numerator + denominator) / (2 * denominator)));
}

}  // namespace

FreeTypeFace::FreeTypeFace(FT_Face face, platform::FontFile file) : face_(face), file_(std::move(file)) {}

FreeTypeFace::~FreeTypeFace() { FT_Done_Face(face_); }

std::unique_ptr<FreeTypeFace> FreeTypeFace::Open(FT_Library library, const platform::FontFile& file) {
  FT_Face face = nullptr;
  if (FT_New_Face(library, file.path.c_str(), file.index, &face) != 0) throw EOrvaError(kMetricsError);
  // The face is owned by result before the metric checks run, so a throw below frees it through
  // the destructor.
  std::unique_ptr<FreeTypeFace> result(new FreeTypeFace(face, file));
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 == nullptr || os2->version == 0xFFFF || !FT_IS_SCALABLE(face) ||
      int32_t{os2->usWinAscent} + int32_t{os2->usWinDescent} <= 0)
    throw EOrvaError(kMetricsError);
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  result->win_ascent_ = os2->usWinAscent;
  result->win_descent_ = os2->usWinDescent;
  // cell_height_ starts at 0, so this call never takes SetCellHeight's early return and always
  // fills the metrics.
  result->SetCellHeight(12);
  return result;
}

int32_t FreeTypeFace::Scale(int32_t units) const {
  // Pixels = units × cell height / (win ascent + win descent), rounded half away from zero.
  return RoundDiv(int64_t{units} * cell_height_, int64_t{win_ascent_} + win_descent_);
}

void FreeTypeFace::SetCellHeight(int32_t height) {
  if (height == cell_height_) return;
  cell_height_ = height;
  // Exact 16.16 scales: font units to 26.6 pixels, height / (win ascent + win descent) per unit.
  const int64_t scale = (int64_t{height} << 22) / (int64_t{win_ascent_} + win_descent_);
  FT_Size_RequestRec request{};
  request.type = FT_SIZE_REQUEST_TYPE_SCALES;
  // For example, height 12 over 2048 units gives (12 << 22) / 2048 = 24576. That is 0.375 in
  // 16.16, which equals 12 × 64 / 2048 26.6 units per font unit.
  request.width = static_cast<FT_Long>(scale);
  request.height = static_cast<FT_Long>(scale);
  FT_Request_Size(face_, &request);
  ascent_ = Scale(win_ascent_);
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
  const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face_, FT_SFNT_POST));
  // Uses the post table's thickness when the table exists, else FreeType's own value. The max
  // keeps underline and strike-out at least one pixel thick.
  underline_size_ = std::max(1, post != nullptr ? Scale(post->underlineThickness) : Scale(face_->underline_thickness));
  // Open already checked that the OS/2 table is present.
  strike_size_ = std::max(1, Scale(os2->yStrikeoutSize));
  strike_position_ = Scale(os2->yStrikeoutPosition);
}

uint32_t FreeTypeFace::GlyphIndex(char32_t code_point) const { return FT_Get_Char_Index(face_, code_point); }

int32_t FreeTypeFace::LoadFlags(GlyphRendering rendering) {
  // NO_BITMAP keeps embedded bitmaps out, so the slot holds an outline, which Render requires.
  return FT_LOAD_NO_BITMAP | (rendering == GlyphRendering::kMono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
}

bool FreeTypeFace::Render(uint32_t glyph_index, GlyphRendering rendering, bool embolden, bool oblique,
                          const std::array<uint8_t, 256>& levels, RenderedGlyph& out) {
  if (FT_Load_Glyph(face_, glyph_index, LoadFlags(rendering)) != 0) return false;
  FT_GlyphSlot slot = face_->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
  // Rounds the 26.6 advance to whole pixels. For example, 650 (about 10.16 pixels) gives (650 +
  // 32) >> 6 = 10.
  int32_t advance = static_cast<int32_t>((slot->advance.x + 32) >> 6);
  if (embolden) {
    // The font mapper thickens a face without a bold member by one pixel to the right.
    FT_Outline_EmboldenXY(&slot->outline, 64, 0);
    // A strength of 64 is one pixel in 26.6. Shifting by 32 moves the thickened outline half a
    // pixel right, and the advance grows by that added pixel.
    FT_Outline_Translate(&slot->outline, 32, 0);
    advance += 1;
  }
  if (oblique) {
    // Computes x' = x + (0x3333/0x10000, about 0.2) × y, which slants the upper parts of the glyph
    // to the right.
    FT_Matrix shear{0x10000, 0x3333, 0, 0x10000};
    FT_Outline_Transform(&slot->outline, &shear);
  }
  out.advance = advance;
  // Outlines without points, such as spaces, keep their advance but produce an empty box.
  if (slot->outline.n_points == 0) {
    out.width = out.height = 0;
    out.coverage.clear();
    out.origin_x = out.origin_y = 0;
    return true;
  }
  if (FT_Render_Glyph(slot, rendering == GlyphRendering::kMono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0)
    return false;
  const FT_Bitmap& bitmap = slot->bitmap;
  out.width = static_cast<int32_t>(bitmap.width);
  out.height = static_cast<int32_t>(bitmap.rows);
  out.origin_x = slot->bitmap_left;
  out.origin_y = slot->bitmap_top;
  out.coverage.assign(static_cast<size_t>(out.width) * out.height, 0);
  for (int32_t y = 0; y < out.height; ++y) {
    const uint8_t* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
    uint8_t* to = out.coverage.data() + static_cast<size_t>(y) * out.width;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
      // Mono rows pack eight pixels per byte, most significant bit first. For example, x = 10
      // reads byte 1 with mask 0x20.
      for (int32_t x = 0; x < out.width; ++x) to[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
    } else {
      // Gray coverage values 0..255 index levels directly.
      for (int32_t x = 0; x < out.width; ++x) to[x] = levels[row[x]];
    }
  }
  return true;
}

}  // namespace orva
