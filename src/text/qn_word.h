#pragma once
// TQnWord: one marked-up text — its glyphs, shared decorations, style, and the surfaces its pages
// are rendered into. Built from mark-up text (SetText) or from a compiled glyph stream (ReadGlyphs).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/rect.h"
#include "render/dibx.h"
#include "text/decorate.h"
#include "text/glyphs.h"

namespace orva {

class ByteReader;
class ByteWriter;
class TFontPixelManager;
class TParamCollection;

class TQnWord {
 public:
  TQnWord();
  ~TQnWord();
  TQnWord(const TQnWord&) = delete;
  TQnWord& operator=(const TQnWord&) = delete;

  // Style and display fields, in the order of the style record.
  int32_t TextOriginX = 0;
  int32_t TextOriginY = 0;
  int32_t FontSize = 12;
  std::string FontName;  // "ＭＳ ゴシック" in Shift-JIS
  int32_t FontColor = 0;
  int32_t PageHeight = 0;
  int32_t Width = 0;
  int32_t AntiAlias = 3;
  int32_t LineSpace = 0;
  uint8_t Paging = 1;
  int32_t LinkColor = 0xFF0000;
  int32_t HoverColor = 0x008000;
  int32_t FadeTime = 1;
  int32_t BorderColor = 0x808080;
  int32_t Alpha = 255;
  uint8_t Paused = 0;
  int32_t CaretX = 0;
  int32_t CaretY = 0;
  int32_t DelayRatio = 0;
  uint8_t NotifyEvents = 0;
  int32_t ShadowColor = 0;
  int32_t BorderWidth = 0;
  int32_t ShadowWidth = 0;

  int32_t CaretHeight = 0;
  int32_t DecorationBase = 0;
  std::function<void(const std::string&)> NotifyHandler;
  std::vector<std::string> VarSnapshot;  // "expression=value" lines

  // What the text needs from above (not owned; each may be absent): the variable store for VAR
  // glyphs and @TextDelay, the glyph cache for measuring and rendering, image frames by name.
  TParamCollection* Store = nullptr;
  TFontPixelManager* Glyphs = nullptr;
  InlineImageSource* Images = nullptr;

  TDIBX ColorSurface;
  TDIBX CoverageSurface;
  // Target rectangles changed by the current display step.
  std::vector<TRect> ChangedRects;

  void SetText(const std::vector<std::string>& lines);
  void Clear();

  TWdGlyph* Glyph(int32_t i) const;
  // Appends a glyph made by the owner (a page break between pieces of text).
  void AppendGlyph(std::unique_ptr<TWdGlyph> glyph) { glyphs_.push_back(std::move(glyph)); }
  // The index of the glyph in the text, -1 when it is not the text's.
  int32_t IndexOf(const TWdGlyph* glyph) const;
  int32_t GlyphCount() const { return static_cast<int32_t>(glyphs_.size()); }
  TDecorateList& Decorations() { return decorations_; }

  int32_t PositionToGlyph(int32_t position) const;
  int32_t GlyphToPosition(int32_t glyph) const;

  void Layout(std::vector<std::unique_ptr<TWdPage>>& pages, int32_t first, int32_t last);
  void EvaluateVars(int32_t first, int32_t last);
  void ClearVars(int32_t first, int32_t last);
  void CopyGlyphs(const TQnWord& source, int32_t first, int32_t last);

  // Sizes the surfaces to the page and renders its characters (with reset every glyph's FadeLevel
  // becomes 0 first). Needs the glyph cache.
  void RenderPage(TWdPage& page, bool reset, int32_t screen_bits);
  // Renders the given characters of the page again (a highlight changed).
  void RenderGlyphs(TWdPage& page, const std::vector<TWdGlyph*>& glyphs);
  // Whether the character draws with a border or a shadow, and its colour as shown now.
  bool Decorated(const TWdChar& glyph) const;
  int32_t ColorOf(const TWdChar& glyph) const;

  void ReadGlyphs(ByteReader& reader);
  void WriteGlyphs(ByteWriter& writer) const;
  void WriteStyle(ByteWriter& writer) const;
  void ReadStyle(ByteReader& reader, int32_t version);

  // The cell of a character: width and height from its decoration and the text's style.
  void MeasureChar(TWdChar& glyph) const;

 private:
  friend class MarkupBuilder;
  int32_t LastIndex(int32_t last) const;
  int32_t ResolvedSize(const TDecorate* d) const;
  int32_t ResolvedBorder(const TDecorate* d) const;
  int32_t ResolvedShadow(const TDecorate* d) const;
  std::vector<std::unique_ptr<TWdGlyph>> Produce(TWdOpeVar& var);
  void RenderChar(TWdChar& glyph, TWdRow& row, size_t index_in_row, int32_t origin_y);

  std::vector<std::unique_ptr<TWdGlyph>> glyphs_;
  TDecorateList decorations_;
};

}  // namespace orva
