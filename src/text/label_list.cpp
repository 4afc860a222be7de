/*
 * Keeps a list of text labels that share one font, size, style and set of colours, and draws them
 * through the glyph manager. Measure selects the face, fills the Windows-layout outline metrics
 * bytes, and gives each label its line height and per-character widths. Render rasterizes a label
 * into its colour and coverage surfaces using those widths, so Measure must have run since the
 * text or font last changed. Draw re-renders a label when it is dirty or the target's bit depth
 * has changed, then blits it. Write and Read persist the shared style, and Read marks every label
 * dirty.
 */
#include "text/label_list.h"

#include <algorithm>
#include <cstring>

#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/encoding.h"
#include "core/limits.h"
#include "core/sjis.h"
#include "text/font_pixel_manager.h"

namespace orva {
namespace {

// Text is Shift-JIS, and a two-byte character's code puts the lead byte high: bytes 0x82 0xA0 give
// 0x82A0. A one-byte character gives its byte.
uint16_t CodeAt(const std::string& s, size_t i, size_t length) {
  return length == 2 ? static_cast<uint16_t>(static_cast<uint8_t>(s[i]) << 8 | static_cast<uint8_t>(s[i + 1]))
                     : static_cast<uint8_t>(s[i]);
}

// Stores the value in host byte order at a byte offset into the metrics buffer.
void Put32(OutlineMetricsBytes& m, size_t at, int32_t v) { std::memcpy(m.data() + at, &v, 4); }

}  // namespace

void TQnLabelDIB::SetText(const std::string& text) {
  // Unchanged text leaves the label's Dirty flag as it is, which avoids a redraw.
  if (text == text_) return;
  text_ = text;
  Dirty = 1;
}

TQnLabelList::TQnLabelList(TFontPixelManager* glyphs) : FontName(Utf8ToCp932("ＭＳ Ｐゴシック")), glyphs_(glyphs) {}

TQnLabelDIB* TQnLabelList::Add() {
  labels_.push_back(std::make_unique<TQnLabelDIB>());
  return labels_.back().get();
}

TQnLabelDIB* TQnLabelList::Label(int32_t index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return labels_[static_cast<size_t>(index)].get();
}

void TQnLabelList::SetFontSize(int32_t size) {
  if (size == FontSize) return;
  FontSize = size;
  // This only marks labels dirty; their widths change only when Measure runs again.
  InvalidateAll();
}

void TQnLabelList::InvalidateAll() {
  for (auto& label : labels_) label->Dirty = 1;
}

int32_t TQnLabelList::MaxWidth() const {
  int32_t widest = 0;
  for (const auto& label : labels_) widest = std::max(widest, label->Width);
  return widest;
}

int32_t TQnLabelList::ScreenBits() const {
  const int32_t bits = Target != nullptr ? Target->GetBitCount() : 32;
  // A missing target, or any depth other than 15, 16 or 32 (such as 24), renders at 32 bits.
  return (bits == 15 || bits == 16 || bits == 32) ? bits : 32;
}

void TQnLabelList::Measure() {
  if (glyphs_ == nullptr) return;
  const int32_t bw = std::clamp(BorderWidth, 0, limits::kMaxGlyphBorderWidth);
  const std::string font = FontName.empty() ? Utf8ToCp932("ＭＳ Ｐゴシック") : FontName;
  FreeTypeFace& face = glyphs_->SelectFont(font, Style, FontSize);
  // The outline text metrics in the Windows layout, from our face.
  const int32_t height = std::clamp(FontSize < 0 ? -FontSize : FontSize, 1, limits::kMaxFontHeight);
  Metrics.fill(0);
  Put32(Metrics, 0, 212);
  Put32(Metrics, 4, height);                       // tmHeight
  Put32(Metrics, 8, face.Ascent());                // tmAscent
  Put32(Metrics, 12, height - face.Ascent());      // tmDescent
  Put32(Metrics, 32, (Style & 0x01) ? 700 : 400);  // tmWeight
  Put32(Metrics, 40, 96);                          // tmDigitizedAspectX
  Put32(Metrics, 44, 96);                          // tmDigitizedAspectY
  Metrics[52] = (Style & 0x02) ? 1 : 0;            // tmItalic
  Metrics[53] = (Style & 0x04) ? 1 : 0;            // tmUnderlined
  Metrics[54] = (Style & 0x08) ? 1 : 0;            // tmStruckOut
  Metrics[56] = 128;                               // tmCharSet: Shift-JIS
  Put32(Metrics, 96, face.Ascent());               // otmAscent
  Put32(Metrics, 100, face.Ascent() - height);     // otmDescent
  Put32(Metrics, 180, face.StrikeOutSize());
  Put32(Metrics, 184, face.StrikeOutPosition());
  Put32(Metrics, 188, face.UnderlineSize());
  overhang_ = 0;  // outline fonts have none
  line_height_ = height + 2 * bw;
  for (auto& label : labels_) {
    label->Height = line_height_;
    label->CharWidths.clear();
    int64_t total = 0;
    const std::string& text = label->Text();
    for (size_t i = 0; i < text.size();) {
      const size_t n = sjis::CharLengthAt(text, i);
      const TFontPixel* g = glyphs_->GetGlyph(CodeAt(text, i, n), font, Style, FontSize);
      i += n;
      const bool last = i >= text.size();
      // Only the last character drops a negative trailing bearing, so its overhang is not cut off.
      // For example, A = 1, B = 10, C = -2 gives 11 + 2 × bw for the last character but 9 + 2 × bw
      // elsewhere.
      const int32_t c = (last && g->WidthC < 0) ? 0 : g->WidthC;
      const int32_t w = g->WidthA + g->WidthB + c + overhang_ + 2 * bw;
      label->CharWidths.push_back(w);
      total += w;
    }
    // The total is summed in 64 bits and clamped to the largest picture side.
    label->Width = static_cast<int32_t>(std::clamp<int64_t>(total, 0, limits::kMaxPictureSide));
  }
}

void TQnLabelList::Render(TQnLabelDIB& label) {
  const int32_t bits = ScreenBits();
  label.RenderedBits = bits;
  if (label.Color.GetWidth() != label.Width || label.Color.GetHeight() != label.Height ||
      label.Color.GetBitCount() != bits) {
    // A size that does not fit returns without rendering and leaves Dirty unchanged.
    if (!limits::PictureFits(label.Width, label.Height)) return;
    label.Color.SetSize(label.Width, label.Height, bits);
    label.Coverage.SetSize(label.Width, label.Height, 8);
  }
  // Empty labels count as rendered, so Draw does not retry them on every call.
  if (label.Width == 0 || label.Height == 0 || glyphs_ == nullptr) {
    label.Dirty = 0;
    return;
  }
  label.Coverage.Fill(0);
  glyphs_->SetLevel(AntiAlias);
  const std::string font = FontName.empty() ? Utf8ToCp932("ＭＳ Ｐゴシック") : FontName;
  const std::string& text = label.Text();
  int32_t x = 0;
  size_t index = 0;
  // The loop stops at the widths Measure stored, because SetText changes the text without
  // remeasuring.
  for (size_t i = 0; i < text.size() && index < label.CharWidths.size(); ++index) {
    const size_t n = sjis::CharLengthAt(text, i);
    const TFontPixel* g = glyphs_->GetGlyph(CodeAt(text, i, n), font, Style, FontSize);
    i += n;
    const int32_t w = label.CharWidths[index];
    const bool first = index == 0, last = i >= text.size();
    TFontPixelManager::DrawGlyph(*g, label.Color, label.Coverage, ShadowColor, BorderColor, Color, last, first,
                                 ShadowWidth, BorderWidth, TRect{x, 0, x + w, FontSize});
    x += w;
  }
  label.Dirty = 0;
}

void TQnLabelList::Draw(TQnLabelDIB& label, int32_t x, int32_t y) {
  if (Target == nullptr) return;
  if (label.Dirty || label.RenderedBits != ScreenBits()) Render(label);
  if (label.Coverage.GetWidth() == 0 || label.Coverage.GetHeight() == 0) return;
  const TRect rect = label.Coverage.GetBounds();
  // Without a border or shadow, only the coverage is needed, drawn as a mask in the single text
  // colour. Otherwise the colour surface is drawn through the coverage, blended when Alpha is
  // below 255.
  if (BorderWidth == 0 && ShadowWidth == 0) {
    Target->DrawColorMasked(x, y, label.Coverage, rect, false, false,
                            static_cast<uint32_t>(Target->ColorToPixel(Color)), Alpha);
  } else if (Alpha < 255) {
    Target->DrawMaskedAlpha(x, y, label.Color, rect, false, false, label.Coverage, Alpha);
  } else {
    Target->DrawMasked(x, y, label.Color, rect, false, false, label.Coverage);
  }
}

void TQnLabelList::Write(ByteWriter& w) const {
  w.I32(AntiAlias);
  w.I32(BorderWidth);
  w.I32(Alpha);
  w.I32(FontSize);
  w.String(FontName);
  w.I32(Color);
  w.I32(BorderColor);
  w.U8(Style);
  w.Bytes(Metrics);
  w.I32(ShadowWidth);
  w.I32(ShadowColor);
}

void TQnLabelList::Read(ByteReader& r, int32_t version) {
  const int32_t anti_alias = r.I32();
  // Before version 109 the field was an on/off switch.
  AntiAlias = version < 109 ? (anti_alias > 1 ? 3 : 0) : anti_alias;
  BorderWidth = r.I32();
  Alpha = r.I32();
  FontSize = r.I32();
  FontName = r.String();
  Color = r.I32();
  BorderColor = r.I32();
  Style = r.U8();
  // The stored metrics bytes are skipped, because Measure rebuilds them.
  r.Skip(Metrics.size());
  if (version >= 122) {
    ShadowWidth = r.I32();
    ShadowColor = r.I32();
  }
  // Forces a redraw with the restored style; the widths still wait for the next Measure.
  InvalidateAll();
}

}  // namespace orva
