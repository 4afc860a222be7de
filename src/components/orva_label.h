#pragma once
// TOrvaLabel (LT_LABEL): a caption — its text drawn line by line in one font, colour and style, the
// lines aligned by PR_HALIGN within the widest one. The rendered text is the component's picture
// (the glyphs' coverage its mask), so it is blended, zoomed, turned and mirrored as a picture is,
// and its size follows the text times the zoom unless the scenario sets it.

#include <string>

#include "components/orva_custom_image.h"
#include "render/dibx.h"

namespace orva {

// Horizontal alignments (PR_HALIGN).
inline constexpr int32_t HA_LEFT = 0, HA_CENTER = 1, HA_RIGHT = 2;

class TOrvaLabel : public TOrvaCustomImage {
 public:
  explicit TOrvaLabel(TOrvaBaseList* scene);
  ~TOrvaLabel() override;

  static const PropertyRows& ClassRows();
  const PropertyRows& Rows() const override { return ClassRows(); }
  uint8_t GetCompoType() const override { return LT_LABEL; }

  std::string GetText() const { return text_; }
  void SetText(std::string v);
  std::string GetFontName() const { return font_name_; }
  void SetFontName(std::string v);
  int32_t GetFontHeight() const { return font_height_; }
  void SetFontHeight(int32_t v);
  int32_t GetFontStyle() const { return font_style_; }
  void SetFontStyle(int32_t v);
  int32_t GetLineSpace() const { return line_space_; }
  void SetLineSpace(int32_t v);
  int32_t GetFontColor() const { return font_color_; }
  void SetFontColor(int32_t v);
  bool GetAntiAlias() const { return anti_alias_; }
  void SetAntiAlias(bool v);
  int32_t GetHAlign() const { return h_align_; }
  void SetHAlign(int32_t v);
  // A film (".omt") would move the caption; any other name is only kept.
  std::string GetSource() const { return source_; }
  void SetSource(std::string v) { source_ = std::move(v); }
  bool GetRepeat() const { return repeat_; }
  void SetRepeat(bool v) { repeat_ = v; }
  bool GetPaused() const override { return paused_; }
  void SetPaused(bool v) { paused_ = v; }
  std::string GetOnPlayEnd() const { return on_play_end_; }
  void SetOnPlayEnd(std::string v) { on_play_end_ = std::move(v); }
  bool GetAutoScrap() const override { return auto_scrap_; }
  void SetAutoScrap(bool v) { auto_scrap_ = v; }
  std::string GetOnIdle() const override { return on_idle_; }
  void SetOnIdle(std::string v) { on_idle_ = std::move(v); }

  // Renders the text now when a text property changed since (Update and Draw do it too).
  void RenderText();

  bool Update() override;
  void Draw(TCustomDIBX& surface) override;
  void WriteTo(ByteWriter& writer) const override;
  void ReadFrom(ByteReader& reader, int32_t version) override;

 protected:
  bool HasSource() const override { return !text_.empty(); }

 private:
  void TextChanged();

  TDIBX coverage_;
  bool text_dirty_ = true;
  std::string text_;
  std::string font_name_;
  int32_t font_height_ = 12;
  int32_t font_style_ = 0;
  int32_t line_space_ = 0;
  int32_t font_color_ = 0xFFFFFF;
  bool anti_alias_ = false;
  int32_t h_align_ = 0;
  std::string source_;
  bool repeat_ = false;
  bool paused_ = false;
  std::string on_play_end_;
  bool auto_scrap_ = false;
  std::string on_idle_;
};

}  // namespace orva
