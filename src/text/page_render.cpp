// Rendering a laid-out page's characters, ruby included, into the text's colour and coverage
// surfaces through the glyph cache.

#include <algorithm>

#include "core/limits.h"
#include "core/sjis.h"
#include "text/font_pixel_manager.h"
#include "text/qn_word.h"

namespace orva {
namespace {

// Quotient rounded to nearest, ties to even; d must be positive. 5/2 gives 2, 7/2 gives 4, -3/2
// gives -2.
int64_t DivideRoundingToEven(int64_t n, int64_t d) {
  int64_t q = n / d, r = n % d;
  // Turns truncating division into floor division, so r lies in [0, d).
  if (r < 0) r += d, q -= 1;
  if (2 * r > d || (2 * r == d && (q & 1) != 0)) q += 1;
  return q;
}

}  // namespace

// Draws one character at its layout position offset by origin_y and, if it starts a ruby run, the
// run's ruby above it. Both result rectangles are emptied first, so a character skipped for
// lacking a glyph cache or for a code below 32 reports nothing drawn.
void TQnWord::RenderChar(TWdChar& glyph, TWdRow& row, size_t index_in_row, int32_t origin_y) {
  glyph.Rendered = TRect{};
  glyph.RubyRendered = TRect{};
  if (Glyphs == nullptr || glyph.Code < 32) return;
  const TDecorate* d = glyph.Decoration;
  const int32_t size = ResolvedSize(d);
  const int32_t bw = std::clamp(ResolvedBorder(d), 0, limits::kMaxGlyphBorderWidth);
  const int32_t sw = std::clamp(ResolvedShadow(d), 0, limits::kMaxGlyphBorderWidth);
  const std::string& font = (d != nullptr && !d->FontName.empty()) ? d->FontName.str() : FontName;
  uint8_t flags = d != nullptr ? d->Flags : 0;
  // A link adds bit 0x04 to the cache flags; the ruby keeps only bits 0x03.
  if (!glyph.Link.empty()) flags |= 0x04;
  const int32_t color = ColorOf(glyph);
  const int32_t border_color = (d != nullptr && d->BorderColor != -1) ? d->BorderColor : BorderColor;
  const int32_t shadow_color = (d != nullptr && d->ShadowColor != -1) ? d->ShadowColor : ShadowColor;

  // Bars join a neighbour of the same border and shadow.
  const auto joins = [&](const TWdGlyph* other) {
    // Colours are compared as stored, -1 covering both no decoration and an inherited colour;
    // widths are compared after resolution.
    if (other == nullptr || !other->IsCharacter()) return false;
    const TDecorate* o = static_cast<const TWdChar*>(other)->Decoration;
    return ResolvedBorder(o) == ResolvedBorder(d) && ResolvedShadow(o) == ResolvedShadow(d) &&
           (o ? o->BorderColor : -1) == (d ? d->BorderColor : -1) &&
           (o ? o->ShadowColor : -1) == (d ? d->ShadowColor : -1);
  };
  // Neighbours come only from this row, so joins never cross a line break.
  const TWdGlyph* before = index_in_row > 0 ? row.Glyphs[index_in_row - 1] : nullptr;
  const TWdGlyph* after = index_in_row + 1 < row.Glyphs.size() ? row.Glyphs[index_in_row + 1] : nullptr;

  const bool has_ruby = d != nullptr && !d->Ruby.empty();
  // Half the font size, at least 1: size 24 gives 12.
  const int32_t ruby_size = has_ruby ? std::max(1, size / 2) : 0;
  const int32_t x = glyph.X, y = origin_y + glyph.Y;
  Glyphs->SetLevel(AntiAlias);
  const TFontPixel* pixel = Glyphs->GetGlyph(glyph.Code, font, flags, size);
  // The cell starts ruby_size down, below the band that MeasureChar added to H.
  const TRect cell{x, y + ruby_size, x + glyph.W, y + glyph.H};
  glyph.Rendered = TFontPixelManager::DrawGlyph(*pixel, ColorSurface, CoverageSurface, shadow_color, border_color,
                                                color, !joins(after), !joins(before), sw, bw, cell);

  // The ruby is drawn once per run of characters with the same ruby, by the run's first character.
  if (!has_ruby) return;
  // A preceding glyph with the same ruby means the run's first character already drew it.
  if (before != nullptr && before->RubyText() == d->Ruby) return;
  int64_t run_width = 0;
  for (size_t k = index_in_row; k < row.Glyphs.size() && row.Glyphs[k]->RubyText() == d->Ruby; ++k)
    run_width += row.Glyphs[k]->Width();
  std::vector<std::pair<uint16_t, bool>> ruby;
  const std::string& text = d->Ruby.str();
  for (size_t i = 0; i < text.size();) {
    const size_t n = sjis::CharLengthAt(text, i);
    const uint16_t code =
        n == 2 ? static_cast<uint16_t>(static_cast<uint8_t>(text[i]) << 8 | static_cast<uint8_t>(text[i + 1]))
               : static_cast<uint8_t>(text[i]);
    ruby.emplace_back(code, n == 2);
    i += n;
  }
  const int64_t n = static_cast<int64_t>(ruby.size());
  const uint8_t ruby_flags = flags & 0x03;
  const int32_t ruby_bw = std::min(bw, 1), ruby_sw = std::min(sw, 1);
  for (int64_t k = 0; k < n; ++k) {
    const auto [code, wide] = ruby[static_cast<size_t>(k)];
    if (code < 32) continue;
    // Centre of the k-th of n equal shares: run_width 48 with three characters gives 8, 24 and 40.
    const int64_t centre = DivideRoundingToEven((2 * k + 1) * run_width, 2 * n);
    // Wide characters shift left by half the ruby size, narrow ones by a quarter: 6 and 3 for
    // ruby_size 12.
    const int32_t left = x + static_cast<int32_t>(centre) - (wide ? ruby_size / 2 : ruby_size / 4);
    const int32_t cell_width = (wide ? ruby_size : ruby_size / 2) + 2 * ruby_bw + ruby_sw;
    const TFontPixel* rp = Glyphs->GetGlyph(code, font, ruby_flags, ruby_size);
    const TRect ruby_cell{left, y, left + cell_width, y + ruby_size + 2 * ruby_bw + ruby_sw};
    const TRect drawn = TFontPixelManager::DrawGlyph(*rp, ColorSurface, CoverageSurface, shadow_color, border_color,
                                                     color, true, true, ruby_sw, ruby_bw, ruby_cell);
    // RubyRendered becomes the union of the non-empty ruby rectangles, kept on the run's first
    // character.
    if (drawn.IsEmpty()) continue;
    TRect& band = glyph.RubyRendered;
    band = band.IsEmpty() ? drawn
                          : TRect{std::min(band.Left, drawn.Left), std::min(band.Top, drawn.Top),
                                  std::max(band.Right, drawn.Right), std::max(band.Bottom, drawn.Bottom)};
  }
}

// Hover wins, then a decoration colour other than -1, then the link colour, then the font colour.
int32_t TQnWord::ColorOf(const TWdChar& glyph) const {
  const TDecorate* d = glyph.Decoration;
  if (glyph.Hover) return HoverColor;
  if (d != nullptr && d->Color != -1) return d->Color;
  if (!glyph.Link.empty()) return LinkColor;
  return FontColor;
}

bool TQnWord::Decorated(const TWdChar& glyph) const {
  return ResolvedBorder(glyph.Decoration) != 0 || ResolvedShadow(glyph.Decoration) != 0;
}

// Redraws the listed characters over the current surfaces without clearing them; does nothing
// before RenderPage has sized the colour surface.
void TQnWord::RenderGlyphs(TWdPage& page, const std::vector<TWdGlyph*>& glyphs) {
  if (ColorSurface.GetWidth() == 0) return;
  for (auto& row : page.Rows) {
    for (size_t i = 0; i < row->Glyphs.size(); ++i) {
      TWdGlyph* g = row->Glyphs[i];
      if (g->IsCharacter() && std::find(glyphs.begin(), glyphs.end(), g) != glyphs.end())
        RenderChar(static_cast<TWdChar&>(*g), *row, i, row->Y);
    }
  }
}

// Surfaces take the text's width and the larger page height; unsupported depths become 32 and a
// size PictureFits rejects leaves them untouched. They are reallocated only on a size or depth
// change and cleared to 0 before drawing.
void TQnWord::RenderPage(TWdPage& page, bool reset, int32_t screen_bits) {
  const int32_t width = std::max(Width, 0);
  const int32_t height = std::max(page.PageHeight, PageHeight);
  const int32_t bits = (screen_bits == 15 || screen_bits == 16 || screen_bits == 32) ? screen_bits : 32;
  if (!limits::PictureFits(width, height)) return;
  if (ColorSurface.GetWidth() != width || ColorSurface.GetHeight() != height || ColorSurface.GetBitCount() != bits)
    ColorSurface.SetSize(width, height, bits);
  if (CoverageSurface.GetWidth() != width || CoverageSurface.GetHeight() != height)
    CoverageSurface.SetSize(width, height, 8);
  ColorSurface.Fill(0);
  CoverageSurface.Fill(0);
  for (auto& row : page.Rows) {
    for (size_t i = 0; i < row->Glyphs.size(); ++i) {
      TWdGlyph* g = row->Glyphs[i];
      // Reset zeroes FadeLevel of characters and images only.
      if (reset && (g->IsCharacter() || g->Kind() == GlyphKind::kImg)) static_cast<TWdReal*>(g)->SetFadeLevel(0);
      if (g->IsCharacter()) RenderChar(static_cast<TWdChar&>(*g), *row, i, row->Y);
    }
  }
}

}  // namespace orva
