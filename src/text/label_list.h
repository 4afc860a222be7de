#pragma once
// Plain one-line labels without mark-up, as list boxes draw their rows: a list of labels shares one
// font style, measures each label once and renders it into its own colour and coverage surfaces.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/dibx.h"

namespace orva {

class ByteReader;
class ByteWriter;
class TFontPixelManager;

class TQnLabelDIB {
 public:
  const std::string& Text() const { return text_; }
  // A different text marks the label for rendering again.
  void SetText(const std::string& text);

  uint8_t Dirty = 1;
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<int32_t> CharWidths;
  TDIBX Color;
  TDIBX Coverage;
  int32_t RenderedBits = 0;

 private:
  std::string text_;
};

// The outline text metrics of a font in the Windows layout (212 bytes).
using OutlineMetricsBytes = std::array<uint8_t, 212>;

class TQnLabelList {
 public:
  explicit TQnLabelList(TFontPixelManager* glyphs = nullptr);

  int32_t AntiAlias = 3;
  int32_t BorderWidth = 0;
  int32_t Alpha = 255;
  int32_t FontSize = 12;
  std::string FontName;  // "ＭＳ Ｐゴシック" in Shift-JIS
  int32_t Color = 0xFFFFFF;
  int32_t BorderColor = 0;
  uint8_t Style = 0;
  OutlineMetricsBytes Metrics{};
  int32_t ShadowWidth = 0;
  int32_t ShadowColor = 0;
  TCustomDIBX* Target = nullptr;

  TQnLabelDIB* Add();
  TQnLabelDIB* Label(int32_t index) const;
  int32_t Count() const { return static_cast<int32_t>(labels_.size()); }
  void Clear() { labels_.clear(); }
  void SetFontSize(int32_t size);

  // Measures every label; needs the glyph cache (raises "Error:GetOutlineTextMetrics" when the
  // font cannot be measured).
  void Measure();
  int32_t MaxWidth() const;
  void InvalidateAll();

  void Render(TQnLabelDIB& label);
  void Draw(TQnLabelDIB& label, int32_t x, int32_t y);

  void Write(ByteWriter& writer) const;
  // The stored metrics are skipped: they are measured again from the installed face.
  void Read(ByteReader& reader, int32_t version);

 private:
  int32_t ScreenBits() const;

  TFontPixelManager* glyphs_;
  std::vector<std::unique_ptr<TQnLabelDIB>> labels_;
  int32_t line_height_ = 0;
  int32_t overhang_ = 0;
};

}  // namespace orva
