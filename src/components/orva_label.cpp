/*
 * Implements the caption component, which renders its text into its own 32-bit surface filled with
 * the font colour and an 8-bit coverage mask shaped by the glyphs. Every text or font setter only
 * marks the text dirty through TextChanged; RenderText does the work lazily from Update or Draw.
 * Lines are measured and drawn as labels of one label list, stacked with the line space and
 * aligned within the widest line. A size that is empty or too large leaves a 1 x 1 surface with
 * zero coverage.
 */
#include "components/orva_label.h"

#include <algorithm>
#include <vector>

#include "components/scene.h"
#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/error.h"
#include "core/limits.h"
#include "script/builtins/text_search.h"
#include "text/label_list.h"

namespace orva {
namespace {

// Anti-aliasing on draws with the glyph cache's finest level, off with plain (mono) glyphs.
constexpr int32_t kSmoothLevel = 3, kPlainLevel = 0;

}  // namespace

// The mask starts as 1 x 1 with zero coverage, so a caption not yet rendered draws nothing.
TOrvaLabel::TOrvaLabel(TOrvaBaseList* scene) : TOrvaCustomImage(scene) {
  coverage_.SetSize(1, 1, 8);
  coverage_.Fill(0);
  SetMask(&coverage_);
}

TOrvaLabel::~TOrvaLabel() = default;

const PropertyRows& TOrvaLabel::ClassRows() {
  using C = TOrvaLabel;
  static const PropertyRows rows = ExtendRows(TOrvaCustomImage::ClassRows(), LT_LABEL,
                                              {
                                                  Row<PR_SOURCE, &C::GetSource, &C::SetSource>(),
                                                  Row<PR_TEXT, &C::GetText, &C::SetText>(),
                                                  Row<PR_FONTNAME, &C::GetFontName, &C::SetFontName>(),
                                                  Row<PR_FONTHEIGHT, &C::GetFontHeight, &C::SetFontHeight>(),
                                                  Row<PR_FONTSTYLE, &C::GetFontStyle, &C::SetFontStyle>(),
                                                  Row<PR_LINESPACE, &C::GetLineSpace, &C::SetLineSpace>(),
                                                  Row<PR_FONTCOLOR, &C::GetFontColor, &C::SetFontColor>(),
                                                  Row<PR_ANTIALIAS, &C::GetAntiAlias, &C::SetAntiAlias>(),
                                                  Row<PR_HALIGN, &C::GetHAlign, &C::SetHAlign>(),
                                                  Row<PR_PAUSED, &C::GetPaused, &C::SetPaused>(),
                                                  Row<PR_REPEAT, &C::GetRepeat, &C::SetRepeat>(),
                                                  Row<PR_ONPLAYEND, &C::GetOnPlayEnd, &C::SetOnPlayEnd>(),
                                                  Row<PR_AUTOSCRAP, &C::GetAutoScrap, &C::SetAutoScrap>(),
                                                  Row<PR_ONIDLE, &C::GetOnIdle, &C::SetOnIdle>(),
                                                  // A caption is hit by its rectangle and has no
                                                  // picture size of its own to report.
                                                  Row<PR_CAPTUREMASK, nullptr, nullptr>(),
                                                  Row<PR_ORIGWIDTH, nullptr, nullptr>(),
                                                  Row<PR_ORIGHEIGHT, nullptr, nullptr>(),
                                              });
  return rows;
}

// Both the text and the layout are marked dirty; the picture is rebuilt only on the next Update or
// Draw.
void TOrvaLabel::TextChanged() {
  text_dirty_ = true;
  MarkLayoutDirty();
  Invalidate();
}

void TOrvaLabel::SetText(std::string v) {
  // Each setter returns early on an unchanged value, so setting the same property again costs no
  // render.
  if (v == text_) return;
  text_ = std::move(v);
  TextChanged();
}

void TOrvaLabel::SetFontName(std::string v) {
  if (v == font_name_) return;
  font_name_ = std::move(v);
  TextChanged();
}

void TOrvaLabel::SetFontHeight(int32_t v) {
  if (v == font_height_) return;
  font_height_ = v;
  TextChanged();
}

void TOrvaLabel::SetFontStyle(int32_t v) {
  if (v == font_style_) return;
  font_style_ = v;
  TextChanged();
}

void TOrvaLabel::SetLineSpace(int32_t v) {
  if (v == line_space_) return;
  line_space_ = v;
  TextChanged();
}

void TOrvaLabel::SetFontColor(int32_t v) {
  if (v == font_color_) return;
  font_color_ = v;
  TextChanged();
}

void TOrvaLabel::SetAntiAlias(bool v) {
  if (v == anti_alias_) return;
  anti_alias_ = v;
  TextChanged();
}

void TOrvaLabel::SetHAlign(int32_t v) {
  if (v == h_align_) return;
  h_align_ = v;
  TextChanged();
}

void TOrvaLabel::RenderText() {
  // The flag is cleared before rendering, so a font that fails is not retried every frame.
  if (!text_dirty_) return;
  text_dirty_ = false;
  TDIBX& picture = OwnSurface();
  TFontPixelManager* glyphs = Scene() != nullptr ? Scene()->GlyphCache() : nullptr;
  // Each line of the text becomes one label of the list.
  const std::vector<std::string> lines = SplitLines(text_);
  TQnLabelList list(glyphs);
  list.AntiAlias = anti_alias_ ? kSmoothLevel : kPlainLevel;
  if (!font_name_.empty()) list.FontName = font_name_;
  // A font the glyph cache cannot draw leaves the caption empty, as does a size of 0 or less.
  list.FontSize = std::clamp(font_height_, 0, limits::kMaxPictureSide);
  // Only the low four style bits reach the labels.
  list.Style = static_cast<uint8_t>(font_style_ & 0x0F);
  list.Color = font_color_;
  int64_t width = 0, height = 0;
  if (glyphs != nullptr && list.FontSize > 0 && !lines.empty()) {
    for (const std::string& line : lines) list.Add()->SetText(line);
    try {
      list.Measure();
      width = list.MaxWidth();
      // Every line is given the first label's height. Example: 3 lines of height 16 with a line
      // space of 4 give 3 * 16 + 2 * 4 = 56.
      const int64_t line_height = list.Label(0)->Height;
      const int64_t rows = static_cast<int64_t>(lines.size());
      // The sum is taken in 64 bits so a large line space cannot overflow before the size check.
      height = rows * line_height + (rows - 1) * line_space_;
    } catch (const EOrvaError&) {
      // A measuring error counts as no size, which the check below turns into an empty caption.
      width = height = 0;
    }
  }
  // Any size below 1 or past the side or pixel limits falls back to a blank 1 x 1 picture with
  // zero coverage.
  if (width < 1 || height < 1 || width > limits::kMaxPictureSide || height > limits::kMaxPictureSide ||
      width * height > limits::kMaxPicturePixels) {
    picture.SetSize(1, 1, 32);
    coverage_.SetSize(1, 1, 8);
    coverage_.Fill(0);
    MarkLayoutDirty();
    return;
  }
  const auto w = static_cast<int32_t>(width), h = static_cast<int32_t>(height);
  picture.SetSize(w, h, 32);
  // The picture is one solid colour; the glyph shapes come only from the coverage mask.
  picture.Fill(static_cast<uint32_t>(picture.ColorToPixel(font_color_)));
  coverage_.SetSize(w, h, 8);
  coverage_.Fill(0);
  int64_t y = 0;
  for (int32_t i = 0; i < list.Count(); ++i) {
    TQnLabelDIB& label = *list.Label(i);
    list.Render(label);
    int64_t x = 0;
    if (h_align_ == HA_CENTER) x = (w - label.Width) / 2;
    if (h_align_ == HA_RIGHT) x = w - label.Width;
    // Labels with empty coverage, such as blank lines, still take their height but draw nothing.
    if (label.Coverage.GetWidth() > 0 && label.Coverage.GetHeight() > 0) {
      coverage_.Draw(static_cast<int32_t>(x), static_cast<int32_t>(y), label.Coverage, label.Coverage.GetBounds(),
                     false, false, false);
    }
    y += int64_t{label.Height} + line_space_;
  }
  MarkLayoutDirty();
}

bool TOrvaLabel::Update() {
  RenderText();
  return TOrvaCustomImage::Update();
}

void TOrvaLabel::Draw(TCustomDIBX& surface) {
  // Drawing renders first and recomputes the layout so the size matches the new picture before the
  // base draws it.
  if (text_dirty_) {
    RenderText();
    RecomputeLayout();
  }
  TOrvaCustomImage::Draw(surface);
}

void TOrvaLabel::WriteTo(ByteWriter& writer) const {
  TOrvaCustomImage::WriteTo(writer);
  writer.String(text_);
  writer.String(font_name_);
  writer.I32(font_height_);
  writer.I32(font_style_);
  writer.I32(line_space_);
  writer.I32(font_color_);
  writer.Bool(anti_alias_);
  writer.I32(h_align_);
  writer.String(source_);
  writer.Bool(repeat_);
  writer.Bool(paused_);
  writer.String(on_play_end_);
  writer.Bool(auto_scrap_);
  writer.String(on_idle_);
}

void TOrvaLabel::ReadFrom(ByteReader& reader, int32_t version) {
  TOrvaCustomImage::ReadFrom(reader, version);
  text_ = reader.String();
  font_name_ = reader.String();
  font_height_ = reader.I32();
  font_style_ = reader.I32();
  line_space_ = reader.I32();
  font_color_ = reader.I32();
  anti_alias_ = reader.Bool();
  h_align_ = reader.I32();
  source_ = reader.String();
  repeat_ = reader.Bool();
  paused_ = reader.Bool();
  on_play_end_ = reader.String();
  auto_scrap_ = reader.Bool();
  on_idle_ = reader.String();
  // Fields are read in the order WriteTo writes them; the picture is then rendered again on the
  // next Update or Draw.
  TextChanged();
}

}  // namespace orva
