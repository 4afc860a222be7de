#pragma once
// The glyphs of a marked-up text: characters, inline images, variable references and the layout
// operations, and the rows and pages layout builds from them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/rect.h"
#include "text/decorate.h"
#include "text/inline_image.h"
#include "text/shared_text.h"

namespace orva {

class ByteReader;
class ByteWriter;
class TCustomDIBX;
class TOrvaParser;
class TQnWord;
class TWdRow;

// Glyph type codes as glyph streams store them; the produced and layout-only glyphs have none.
enum class GlyphKind : uint8_t {
  kChar = 1,
  kAlign = 2,
  kReturn = 3,
  kIndent = 4,
  kUndent = 5,
  kEvent = 6,
  kVar = 7,
  kImg = 9,
  kVarChar = 20,
  kVarReturn,
  kSpace,
};

// Alignment codes of DIV and IMG.
inline constexpr uint8_t kAlignLeft = 1, kAlignRight = 2, kAlignCenter = 3, kAlignTop = 4, kAlignBottom = 5;

class TWdGlyph {
 public:
  virtual ~TWdGlyph() = default;
  virtual GlyphKind Kind() const = 0;
  // Text positions the glyph stands for: 1 for glyphs built from mark-up, 0 for produced ones.
  virtual int32_t SrcLen() const { return 1; }
  virtual int32_t Width() const { return 0; }
  virtual int32_t Height() const { return 0; }
  // The character's bytes ("" for anything but characters).
  virtual std::string Text() const { return {}; }
  virtual uint16_t CharCode() const { return 0; }
  virtual bool NoBreak() const { return false; }
  virtual const SharedText& RubyText() const;
  virtual int32_t Delay() const { return 0; }
  bool IsVisible() const;
  bool IsLineBreak() const { return Kind() == GlyphKind::kReturn || Kind() == GlyphKind::kVarReturn; }
  bool IsCharacter() const { return Kind() == GlyphKind::kChar || Kind() == GlyphKind::kVarChar; }

  TWdRow* Row = nullptr;
  int32_t X = 0;  // within the row
  int32_t Y = 0;
};

class TWdReal : public TWdGlyph {
 public:
  int32_t Width() const override { return W; }
  int32_t Height() const override { return H; }
  int32_t Delay() const override { return DelayMs; }
  int32_t FadeLevel() const { return fade_level_; }
  void SetFadeLevel(int32_t level) { fade_level_ = level < 0 ? 0 : level > 255 ? 255 : level; }

  int32_t W = 0;
  int32_t H = 0;
  SharedText Link;
  uint8_t Hover = 0;
  int32_t DelayMs = 0;

 private:
  int32_t fade_level_ = 0;
};

class TWdChar : public TWdReal {
 public:
  GlyphKind Kind() const override { return GlyphKind::kChar; }
  std::string Text() const override;
  uint16_t CharCode() const override { return Code; }
  bool NoBreak() const override { return Decoration != nullptr && Decoration->NoBreak != 0; }
  const SharedText& RubyText() const override {
    return Decoration != nullptr ? Decoration->Ruby : TWdGlyph::RubyText();
  }

  uint16_t Code = 0;
  TDecorate* Decoration = nullptr;
  TRect Rendered;  // in the colour surface
  // The ruby of a run, rendered by the run's first character (in the colour surface).
  TRect RubyRendered;
};

class TWdVarChar : public TWdChar {
 public:
  GlyphKind Kind() const override { return GlyphKind::kVarChar; }
  int32_t SrcLen() const override { return 0; }
};

class TWdOpeAlign : public TWdGlyph {
 public:
  GlyphKind Kind() const override { return GlyphKind::kAlign; }
  uint8_t Align = kAlignLeft;
};

class TWdOpeReturn : public TWdGlyph {
 public:
  GlyphKind Kind() const override { return GlyphKind::kReturn; }
  int32_t Height() const override { return H; }
  uint8_t Clear = 0;
  int32_t H = 0;  // the text's font size, so that an empty line keeps its height
};

class TWdVarReturn : public TWdOpeReturn {
 public:
  GlyphKind Kind() const override { return GlyphKind::kVarReturn; }
  int32_t SrcLen() const override { return 0; }
};

class TWdOpeIndent : public TWdGlyph {
 public:
  GlyphKind Kind() const override { return GlyphKind::kIndent; }
};

class TWdOpeUndent : public TWdGlyph {
 public:
  GlyphKind Kind() const override { return GlyphKind::kUndent; }
};

class TWdOpeEvent : public TWdGlyph {
 public:
  GlyphKind Kind() const override { return GlyphKind::kEvent; }
  int32_t Delay() const override { return End ? 1 : 0; }
  std::string Value;
  bool End = false;
};

class TWdOpeVar : public TWdGlyph {
 public:
  TWdOpeVar();
  ~TWdOpeVar() override;
  GlyphKind Kind() const override { return GlyphKind::kVar; }
  int32_t Delay() const override { return DelayMs; }

  TDecorate* Decoration = nullptr;
  int32_t DelayMs = 0;
  SharedText Link;
  std::string Expression;
  std::shared_ptr<TOrvaParser> Compiled;  // only from old glyph records
  std::vector<TWdGlyph*> Produced;
};

class TWdSpace : public TWdGlyph {
 public:
  GlyphKind Kind() const override { return GlyphKind::kSpace; }
  int32_t SrcLen() const override { return 0; }
  int32_t Width() const override { return W; }
  int32_t W = 0;
};

class TWdImg : public TWdReal {
 public:
  GlyphKind Kind() const override { return GlyphKind::kImg; }
  bool NoBreak() const override { return NoBreakFlag != 0; }
  const SharedText& RubyText() const override { return Ruby; }

  std::string Name;
  uint8_t VAlign = kAlignBottom;
  uint8_t NoBreakFlag = 0;
  SharedText Ruby;
  std::unique_ptr<InlineImage> Frames;
};

inline bool TWdGlyph::IsVisible() const {
  return Kind() == GlyphKind::kChar || Kind() == GlyphKind::kVarChar || Kind() == GlyphKind::kImg;
}

// One line of a page. It refers to the text's glyphs and owns only its leading indentation.
class TWdRow {
 public:
  std::vector<TWdGlyph*> Glyphs;
  std::unique_ptr<TWdSpace> Leading;
  uint8_t Align = kAlignLeft;
  int32_t Left = 0;
  int32_t Right = 0;
  int32_t RowWidth = 0;
  int32_t RowHeight = 0;
  int32_t Y = 0;
  int32_t FirstIndex = 0;  // the text's index of the row's first glyph

  // The tallest glyphs so far, for the row's height while it is being filled (-1: none yet).
  int32_t TallestChar = 0;
  int32_t TallestImage[3] = {-1, -1, -1};  // centre, top, bottom

  bool HasVisible() const;
};

// A page of rows with the state of its progressive display.
class TWdPage {
 public:
  std::vector<std::unique_ptr<TWdRow>> Rows;
  int32_t PageHeight = 0;
  TQnWord* Word = nullptr;  // the text whose glyphs the rows show

  int32_t ScrollOffset = 0;
  TWdGlyph* HoverGlyph = nullptr;
  std::vector<TWdReal*> FadeList;
  std::vector<TWdImg*> AnimatedList;
  int32_t TimeBudget = 0;
  int32_t RowIndex = 0;
  int32_t GlyphIndex = 0;
  int32_t SkipTicks = 1;
  std::string EventText;
  int32_t FadeAccumulator = 0;
  uint8_t Finished = 0;
  uint8_t AfterEvent = 0;
  std::string VarText;

  TWdGlyph* FirstGlyph() const;
  TWdGlyph* LastGlyph() const;

  // Setting the scroll offset also resumes the display.
  void SetScrollOffset(int32_t offset);
  void RestartDisplay();
  void ResumeDisplay();
  // One owner update: shows the glyphs whose time has come, fades, animates, reports events.
  // finished is true once, in the step after the last glyph has faded in.
  void DisplayStep(int32_t frame_elapsed, bool& finished, std::string& shown_text);
  bool IsDisplaying() const;

  TWdGlyph* GlyphAt(int32_t x, int32_t y) const;
  // Highlights the link run under the point; (-1, -1) removes the highlight.
  void HoverAt(int32_t x, int32_t y);
  std::string HoverText() const;
  void DrawPage(TCustomDIBX& target);

  void WriteDisplayState(ByteWriter& writer) const;
  void ReadDisplayState(ByteReader& reader);
  void CollectVarText();

 private:
  int32_t RowCount() const;
  int32_t RowTop(const TWdRow& row) const;
  TRect TargetRect(const TWdGlyph& g) const;
  std::vector<TWdGlyph*> LinkRun(TWdGlyph* first) const;
};

}  // namespace orva
