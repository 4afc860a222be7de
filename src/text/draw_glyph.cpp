// Drawing a cached glyph into a colour surface and its coverage surface: the glyph centred in its
// cell by its A, B and C widths, optional shadow and border, and the underline and strike-out bars.

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "core/limits.h"
#include "render/custom_dibx.h"
#include "text/font_pixel_manager.h"

namespace orva {
namespace {

// The compositing rule's two divisions as tables: coverage + q * (255 - coverage) / 255, and
// q * 255 / coverage. A bordered glyph composites every pixel (2 bw + 1)^2 - 1 times.
struct CompositeTables {
  // Coverage after compositing q over c; for example, q 128 over c 100 gives 100 + 128 * 155 / 255
  // = 100 + 77 = 177.
  uint8_t grown[256][256];  // [q][coverage]
  // The new colour's weight out of 255 given the coverage after compositing; q 128 with 177 gives
  // 32640 / 177 = 184. A zero coverage maps to 255 rather than dividing by zero.
  uint8_t share[256][256];  // [q][coverage after]
  CompositeTables() {
    for (int q = 0; q < 256; ++q) {
      for (int c = 0; c < 256; ++c) {
        grown[q][c] = static_cast<uint8_t>(c + q * (255 - c) / 255);
        share[q][c] = static_cast<uint8_t>(c == 0 ? 255 : std::min(255, q * 255 / c));
      }
    }
  }
};

// The function-local static is built once, on first use; the language makes that first build
// thread-safe.
const CompositeTables& Tables() {
  static const std::unique_ptr<CompositeTables> tables = std::make_unique<CompositeTables>();
  return *tables;
}

// Both surfaces as raw rows for the duration of one glyph.
class Canvas {
 public:
  // A canvas that is empty, or whose coverage surface is not 8-bit or fails to lock, has zero
  // size, so every later draw on it clips to nothing.
  Canvas(TCustomDIBX& color, TCustomDIBX& coverage) : color_(color), coverage_(coverage) {
    width_ = std::min(color.GetWidth(), coverage.GetWidth());
    height_ = std::min(color.GetHeight(), coverage.GetHeight());
    if (width_ <= 0 || height_ <= 0 || coverage.GetStorageBitCount() != 8) {
      width_ = height_ = 0;
      return;
    }
    coverage_base_ = coverage.Lock(0, 0);
    coverage_pitch_ = coverage.GetPitch();
    const int32_t bits = color.GetBitCount();
    // Colour is locked only for 15-, 16- and 32-bit surfaces. Any other depth leaves color_base_
    // null, and drawing then updates coverage alone.
    if (bits == 15 || bits == 16 || bits == 32) {
      color_base_ = color.Lock(0, 0);
      color_pitch_ = color.GetPitch();
      color_bytes_ = bits == 32 ? 4 : 2;
      masks_[0] = color.GetRedMask();
      masks_[1] = color.GetGreenMask();
      masks_[2] = color.GetBlueMask();
    }
    if (coverage_base_ == nullptr) width_ = height_ = 0;
  }
  // Only the surfaces that were locked are unlocked.
  ~Canvas() {
    if (coverage_base_ != nullptr) coverage_.Unlock();
    if (color_base_ != nullptr) color_.Unlock();
  }

  // Casting to unsigned makes negative coordinates huge, so one comparison per axis checks both
  // bounds; -1 becomes 0xFFFFFFFF.
  bool Inside(int32_t x, int32_t y) const {
    return static_cast<uint32_t>(x) < static_cast<uint32_t>(width_) &&
           static_cast<uint32_t>(y) < static_cast<uint32_t>(height_);
  }
  // Has no bounds check; callers test Inside or clip first.
  uint8_t& CoverageAt(int32_t x, int32_t y) { return coverage_base_[static_cast<ptrdiff_t>(y) * coverage_pitch_ + x]; }
  uint32_t ColorAt(int32_t x, int32_t y) const {
    const uint8_t* p = color_base_ + static_cast<ptrdiff_t>(y) * color_pitch_ + x * color_bytes_;
    return color_bytes_ == 4 ? *reinterpret_cast<const uint32_t*>(p) : *reinterpret_cast<const uint16_t*>(p);
  }
  // On 15- and 16-bit surfaces the value is cut to its low 16 bits.
  void SetColor(int32_t x, int32_t y, uint32_t value) {
    if (color_base_ == nullptr) return;
    uint8_t* p = color_base_ + static_cast<ptrdiff_t>(y) * color_pitch_ + x * color_bytes_;
    if (color_bytes_ == 4) {
      *reinterpret_cast<uint32_t*>(p) = value;
    } else {
      *reinterpret_cast<uint16_t*>(p) = static_cast<uint16_t>(value);
    }
  }
  // Per channel (t * k + (255 - t) * p) / 256, channels taken with the surface's masks.
  uint32_t Mix(uint32_t t, uint32_t k, uint32_t p) const {
    uint32_t out = 0;
    // The shift divides by 256, not 255: t 255 with a channel of 0xFF over 0 gives 65025 >> 8 =
    // 254. Bits outside the three masks come out zero.
    for (uint32_t m : masks_) out |= ((t * (k & m) + (255 - t) * (p & m)) >> 8) & m;
    return out;
  }

  // Full coverage overwrites the pixel outright; partial coverage grows the coverage through the
  // table and then mixes colour by the weight looked up with the new coverage.
  void Composite(int32_t x, int32_t y, uint8_t q, uint32_t k) {
    if (q == 0 || !Inside(x, y)) return;
    uint8_t& c = CoverageAt(x, y);
    if (q == 255) {
      c = 255;
      SetColor(x, y, k);
      return;
    }
    const CompositeTables& tables = Tables();
    c = tables.grown[q][c];
    if (color_base_ == nullptr) return;
    SetColor(x, y, Mix(tables.share[q][c], k, ColorAt(x, y)));
  }

  void Solid(int32_t x, int32_t y, uint32_t k) {
    if (!Inside(x, y)) return;
    CoverageAt(x, y) = 255;
    SetColor(x, y, k);
  }

  // The band is clipped to the canvas, so bands off the edge draw only their inside part. With
  // with_color false, only coverage is set and the colour already there stays.
  void FillBand(const TRect& band, uint32_t k, bool with_color) {
    const int32_t left = std::max(band.Left, 0), right = std::min(band.Right, width_);
    const int32_t top = std::max(band.Top, 0), bottom = std::min(band.Bottom, height_);
    for (int32_t y = top; y < bottom; ++y) {
      for (int32_t x = left; x < right; ++x) {
        CoverageAt(x, y) = 255;
        if (with_color) SetColor(x, y, k);
      }
    }
  }

  bool HasColor() const { return color_base_ != nullptr; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  int32_t ColorBytes() const { return color_bytes_; }
  // Selects format 5, in which red and blue are blended in one multiply.
  bool Standard32() const {
    return color_bytes_ == 4 && masks_[0] == 0xFF0000 && masks_[1] == 0xFF00 && masks_[2] == 0xFF;
  }
  uint8_t* CoverageRow(int32_t y) { return coverage_base_ + static_cast<ptrdiff_t>(y) * coverage_pitch_; }
  uint8_t* ColorRow(int32_t y) { return color_base_ + static_cast<ptrdiff_t>(y) * color_pitch_; }

  // The compositing rule with the pixel format fixed at compile time: 0 bytes = no colour surface,
  // 2 = 15/16-bit through the masks, 4 = 32-bit through the masks, 5 = 32-bit 8-8-8.
  template <int kFormat, bool kChecked>
  void CompositeFast(int32_t x, int32_t y, uint8_t q, uint32_t k, const CompositeTables& tables) {
    // The unchecked form is used only after GrowAs has shown that the whole spread of the box lies
    // inside.
    if constexpr (kChecked) {
      if (!Inside(x, y)) return;
    }
    uint8_t* c = CoverageRow(y) + x;
    if (q == 255) {
      *c = 255;
      if constexpr (kFormat == 2) *(reinterpret_cast<uint16_t*>(ColorRow(y)) + x) = static_cast<uint16_t>(k);
      if constexpr (kFormat >= 4) *(reinterpret_cast<uint32_t*>(ColorRow(y)) + x) = k;
      return;
    }
    *c = tables.grown[q][*c];
    if constexpr (kFormat == 0) return;
    const uint32_t t = tables.share[q][*c];
    if constexpr (kFormat == 5) {
      uint32_t* p = reinterpret_cast<uint32_t*>(ColorRow(y)) + x;
      const uint32_t v = *p;
      // The red and blue lanes can share one product because each lane's sum is at most 255 * 255
      // = 0xFE01, which fits in 16 bits with no carry into the other lane. The top byte of the
      // result comes out zero.
      const uint32_t rb = ((t * (k & 0xFF00FF) + (255 - t) * (v & 0xFF00FF)) >> 8) & 0xFF00FF;
      const uint32_t g = ((t * (k & 0xFF00) + (255 - t) * (v & 0xFF00)) >> 8) & 0xFF00;
      *p = rb | g;
    } else if constexpr (kFormat == 4) {
      uint32_t* p = reinterpret_cast<uint32_t*>(ColorRow(y)) + x;
      *p = Mix(t, k, *p);
    } else if constexpr (kFormat == 2) {
      uint16_t* p = reinterpret_cast<uint16_t*>(ColorRow(y)) + x;
      *p = static_cast<uint16_t>(Mix(t, k, *p));
    }
  }

 private:
  TCustomDIBX& color_;
  TCustomDIBX& coverage_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  uint8_t* coverage_base_ = nullptr;
  ptrdiff_t coverage_pitch_ = 0;
  uint8_t* color_base_ = nullptr;
  ptrdiff_t color_pitch_ = 0;
  int32_t color_bytes_ = 0;
  uint32_t masks_[3] = {0, 0, 0};
};

// Right and Bottom are exclusive, so Band(2, 3, 4, 1) spans x 2..5 on row 3.
TRect Band(int32_t x, int32_t y, int32_t w, int32_t h) { return TRect{x, y, x + w, y + h}; }

void Include(TRect& covered, const TRect& band) {
  // Empty or inverted bands leave covered unchanged.
  if (band.Right <= band.Left || band.Bottom <= band.Top) return;
  covered.Left = std::min(covered.Left, band.Left);
  covered.Top = std::min(covered.Top, band.Top);
  covered.Right = std::max(covered.Right, band.Right);
  covered.Bottom = std::max(covered.Bottom, band.Bottom);
}

// n / d rounded to the nearest integer, halves to even.
int64_t DivideRoundingToEven(int64_t n, int64_t d) {
  // Flips both signs so the divisor is positive, then rounds the quotient down, which C++ division
  // alone does not do for negatives.
  if (d < 0) n = -n, d = -d;
  int64_t q = n / d, r = n % d;
  if (r < 0) r += d, q -= 1;  // floor division
  // Halves go to the even neighbour: 7 / 2 gives 4, 5 / 2 gives 2, and -7 / 2 gives -4.
  if (2 * r > d || (2 * r == d && (q & 1) != 0)) q += 1;
  return q;
}

// 2^24 caps the free room, so the product with a 32-bit width stays well inside 64 bits.
constexpr int64_t kMaxCellRoom = int64_t{1} << 24;

// Where the glyph's box starts right of its origin in the cell: a glyph narrower than the cell is
// centred by its A, B and C widths.
int32_t CentringShift(const TFontPixel& glyph, int32_t cell_width) {
  // Sizes from a damaged text can be anywhere in 32 bits: the free room is kept to what a cell can hold,
  // so neither it nor the product below overflows.
  const int64_t free =
      std::clamp<int64_t>(int64_t{std::min(cell_width, glyph.Height)} - glyph.BoxWidth, -kMaxCellRoom, kMaxCellRoom);
  // A glyph whose own offset and extra advance already fill the free room is not shifted.
  if (int64_t{glyph.OffsetX} + glyph.ExtraAdvance >= free) return 0;
  const int64_t a = glyph.WidthA, b = glyph.WidthB, c = glyph.WidthC;
  int64_t s;
  // A zero advance (A + B + C = 0) would divide by zero: such a glyph is centred by halves.
  if (a + c != 0 && a + b + c != 0) {
    // The box centre lands at the same fraction of the free room as the centre of B within A + B +
    // C; with A 1, B 6, C 1 and free room 8, s is 4, and after subtracting OffsetX 1 the shift is
    // 3.
    s = DivideRoundingToEven((a + b / 2) * free, a + b + c);
  } else {
    s = free / 2;
  }
  // The shift is never negative, so the glyph never moves left of its own offset.
  return static_cast<int32_t>(std::clamp<int64_t>(s - glyph.OffsetX, 0, INT32_MAX));
}

template <int kFormat, bool kChecked>
void GrowIn(Canvas& canvas, const TFontPixel& glyph, int32_t px, int32_t py, int32_t bw, uint32_t k) {
  const CompositeTables& tables = Tables();
  for (int32_t y = 0; y < glyph.BoxHeight; ++y) {
    const uint8_t* row = glyph.Coverage.data() + static_cast<size_t>(y) * glyph.BoxWidth;
    for (int32_t x = 0; x < glyph.BoxWidth; ++x) {
      const uint8_t q = row[x];
      if (q == 0) continue;
      for (int32_t j = -bw; j <= bw; ++j) {
        for (int32_t i = -bw; i <= bw; ++i) {
          if (i != 0 || j != 0) canvas.CompositeFast<kFormat, kChecked>(px + x + i, py + y + j, q, k, tables);
        }
      }
    }
  }
}

template <int kFormat>
void GrowAs(Canvas& canvas, const TFontPixel& glyph, int32_t px, int32_t py, int32_t bw, uint32_t k) {
  // Checks that the box, grown by bw on every side, fits inside the canvas; only then can the loop
  // skip Inside.
  const bool inside = px - bw >= 0 && py - bw >= 0 && px + glyph.BoxWidth + bw <= canvas.Width() &&
                      py + glyph.BoxHeight + bw <= canvas.Height();
  if (inside) {
    GrowIn<kFormat, false>(canvas, glyph, px, py, bw, k);
  } else {
    GrowIn<kFormat, true>(canvas, glyph, px, py, bw, k);
  }
}

// Every covered pixel composited at every offset of the square of side 2 bw + 1 but its centre,
// row by row, in the order the border's partial coverages accumulate.
void Grow(Canvas& canvas, const TFontPixel& glyph, int32_t px, int32_t py, int32_t bw, uint32_t k) {
  // A zero-size canvas has no locked rows to write.
  if (canvas.Width() == 0) return;
  if (!canvas.HasColor()) return GrowAs<0>(canvas, glyph, px, py, bw, k);
  if (canvas.Standard32()) return GrowAs<5>(canvas, glyph, px, py, bw, k);
  if (canvas.ColorBytes() == 4) return GrowAs<4>(canvas, glyph, px, py, bw, k);
  GrowAs<2>(canvas, glyph, px, py, bw, k);
}

// The plain glyph: colour where covered, the larger coverage kept; clipped once, then row by row.
void Stamp(Canvas& canvas, const TFontPixel& glyph, int32_t px, int32_t py, uint32_t k) {
  // The box is clipped once to the columns x0 to x1 and rows y0 to y1 that land on the canvas.
  const int32_t x0 = std::max(0, -px), y0 = std::max(0, -py);
  const int32_t x1 = std::min(glyph.BoxWidth, canvas.Width() - px),
                y1 = std::min(glyph.BoxHeight, canvas.Height() - py);
  if (x0 >= x1 || y0 >= y1) return;
  const int32_t bytes = canvas.HasColor() ? canvas.ColorBytes() : 0;
  for (int32_t y = y0; y < y1; ++y) {
    const uint8_t* from = glyph.Coverage.data() + static_cast<size_t>(y) * glyph.BoxWidth;
    // When px is negative the row pointer starts left of the row, but it is only indexed from x0,
    // which puts every access back inside.
    uint8_t* cov = canvas.CoverageRow(py + y) + px;
    if (bytes == 4) {
      uint32_t* col = reinterpret_cast<uint32_t*>(canvas.ColorRow(py + y)) + px;
      for (int32_t x = x0; x < x1; ++x) {
        const uint8_t q = from[x];
        // Taking the larger coverage keeps whatever was drawn there before; the colour is replaced
        // wherever the glyph has any coverage.
        cov[x] = std::max(cov[x], q);
        col[x] = q != 0 ? k : col[x];
      }
    } else if (bytes == 2) {
      uint16_t* col = reinterpret_cast<uint16_t*>(canvas.ColorRow(py + y)) + px;
      for (int32_t x = x0; x < x1; ++x) {
        const uint8_t q = from[x];
        cov[x] = std::max(cov[x], q);
        col[x] = q != 0 ? static_cast<uint16_t>(k) : col[x];
      }
    } else {
      for (int32_t x = x0; x < x1; ++x) cov[x] = std::max(cov[x], from[x]);
    }
  }
}

}  // namespace

TRect TFontPixelManager::DrawGlyph(const TFontPixel& glyph, TCustomDIBX& color_surface, TCustomDIBX& coverage,
                                   int32_t shadowColor, int32_t borderColor, int32_t color, bool noJoinRight,
                                   bool noJoinLeft, int32_t sw, int32_t bw, const TRect& cell) {
  // A glyph that could not be rasterized draws nothing and reports an empty rectangle.
  if (!glyph.HasBitmap) return TRect{};
  // Border and shadow widths are clamped to 0 to the shared limit, which bounds the work in Grow.
  bw = std::clamp(bw, 0, limits::kMaxGlyphBorderWidth);
  sw = std::clamp(sw, 0, limits::kMaxGlyphBorderWidth);
  const int32_t x = cell.Left, y = cell.Top;
  const int32_t cell_w = cell.Right - cell.Left, cell_h = cell.Bottom - cell.Top;
  const int32_t s = CentringShift(glyph, cell_w);
  // Starts from the box grown by the border on both sides and the shadow on one; each bar drawn is
  // added to it.
  TRect covered =
      Band(x + glyph.OffsetX + s, y + glyph.OffsetY, glyph.BoxWidth + 2 * bw + sw, glyph.BoxHeight + 2 * bw + sw);
  Canvas canvas(color_surface, coverage);
  // Colours are converted to the colour surface's pixel format before any pixel is written.
  const auto native = [&](int32_t c) { return static_cast<uint32_t>(color_surface.ColorToPixel(c)); };
  const uint32_t k = native(color);
  const bool decorated = bw != 0 || sw != 0;
  const uint32_t border = decorated ? native(borderColor) : 0, shadow = decorated ? native(shadowColor) : 0;
  const int32_t underline = glyph.UnderlineSize, strike = glyph.StrikeSize;

  // Without border or shadow, the glyph is stamped and the bars mark coverage only, leaving the
  // colour surface as it was.
  if (bw == 0 && sw == 0) {
    if (canvas.Width() > 0) Stamp(canvas, glyph, x + glyph.OffsetX + s, y + glyph.OffsetY, k);
    if (underline > 0) {
      const TRect band = Band(x, y + cell_h - underline, cell_w, underline);
      canvas.FillBand(band, k, false);
      Include(covered, band);
    }
    if (strike > 0) {
      const TRect band = Band(x, y + glyph.StrikePosition, cell_w, strike);
      canvas.FillBand(band, k, false);
      Include(covered, band);
    }
    return covered;
  }

  // A side with no join gives up sw columns: the shadow bars start sw right on the left, and the
  // foreground bars stop sw short on the right.
  const int32_t shadow_left = noJoinLeft ? sw : 0;
  const int32_t right_cut = noJoinRight ? sw : 0;
  if (sw > 0) {
    if (underline > 0) {
      // The shadow underline fills the bottom 2 bw + underline rows of the cell; cell height 20,
      // bw 1 and underline 1 give rows 17 to 19.
      const TRect band =
          Band(x + shadow_left, y + cell_h - 2 * bw - underline, cell_w - shadow_left, 2 * bw + underline);
      canvas.FillBand(band, shadow, true);
      Include(covered, band);
    }
    if (bw == 0) {
      // Without a border, the shadow is the glyph moved down and right by sw, with its coverage
      // copied as it is.
      const int32_t px = x + glyph.OffsetX + s + sw, py = y + glyph.OffsetY + sw;
      for (int32_t gy = 0; gy < glyph.BoxHeight; ++gy) {
        for (int32_t gx = 0; gx < glyph.BoxWidth; ++gx) {
          const uint8_t q = glyph.CoverageAt(gx, gy);
          // Only the covered pixels are copied: a zero would wipe the character drawn before.
          if (q == 0 || !canvas.Inside(px + gx, py + gy)) continue;
          canvas.CoverageAt(px + gx, py + gy) = q;
          canvas.SetColor(px + gx, py + gy, shadow);
        }
      }
    } else {
      // With a border, the shadow is the bordered outline moved by sw, drawn in the shadow colour.
      Grow(canvas, glyph, x + bw + glyph.OffsetX + s + sw, y + bw + glyph.OffsetY + sw, bw, shadow);
    }
    if (strike > 0) {
      // The shadow strike is the bordered strike bar moved down by sw.
      const TRect band = Band(x + shadow_left, y + sw + glyph.StrikePosition, cell_w - shadow_left, 2 * bw + strike);
      canvas.FillBand(band, shadow, true);
      Include(covered, band);
    }
  }
  if (underline > 0) {
    // The underline and its border rows end sw rows above the cell bottom; cell height 20, sw 2,
    // bw 1 and underline 1 put the bar on row 16, with border rows 15 and 17.
    const int32_t top = y + cell_h - sw - bw - underline;
    const TRect band = Band(x, top, cell_w - right_cut, underline);
    canvas.FillBand(band, k, true);
    Include(covered, band);
    if (bw > 0) {
      const TRect above = Band(x, top - bw, cell_w - right_cut, bw);
      const TRect below = Band(x, top + underline, cell_w - right_cut, bw);
      canvas.FillBand(above, border, true);
      canvas.FillBand(below, border, true);
      Include(covered, above);
      Include(covered, below);
    }
  }
  // Everything drawn from here on lies over the shadow, which was drawn earlier.
  const int32_t px = x + bw + glyph.OffsetX + s, py = y + bw + glyph.OffsetY;
  if (bw == 0) {
    // Without a border, the glyph is composited pixel by pixel over the shadow.
    for (int32_t gy = 0; gy < glyph.BoxHeight; ++gy)
      for (int32_t gx = 0; gx < glyph.BoxWidth; ++gx) canvas.Composite(px + gx, py + gy, glyph.CoverageAt(gx, gy), k);
  } else {
    // The border is grown first; then every covered glyph pixel becomes fully covered, and its
    // colour is a mix of the text colour over the border colour by its own coverage.
    Grow(canvas, glyph, px, py, bw, border);
    for (int32_t gy = 0; gy < glyph.BoxHeight; ++gy) {
      for (int32_t gx = 0; gx < glyph.BoxWidth; ++gx) {
        const uint8_t q = glyph.CoverageAt(gx, gy);
        if (q == 0 || !canvas.Inside(px + gx, py + gy)) continue;
        canvas.CoverageAt(px + gx, py + gy) = 255;
        if (canvas.HasColor()) canvas.SetColor(px + gx, py + gy, q == 255 ? k : canvas.Mix(q, k, border));
      }
    }
  }
  if (strike > 0) {
    // The strike bar sits bw below StrikePosition, with bw border rows above and below it; bw 1,
    // StrikePosition 8 and strike 1 put it on row 9, with border rows 8 and 10.
    const TRect band = Band(x, y + bw + glyph.StrikePosition, cell_w - right_cut, strike);
    canvas.FillBand(band, k, true);
    Include(covered, band);
    if (bw > 0) {
      const TRect above = Band(x, y + glyph.StrikePosition, cell_w - right_cut, bw);
      const TRect below = Band(x, y + glyph.StrikePosition + bw + strike, cell_w - right_cut, bw);
      canvas.FillBand(above, border, true);
      canvas.FillBand(below, border, true);
      Include(covered, above);
      Include(covered, below);
    }
  }
  // covered may reach beyond the canvas, since it is not clipped to the surface.
  return covered;
}

}  // namespace orva
