#pragma once
// TOrvaBox (LT_BOX): a rectangle filled with PR_COLOR, optionally framed by a border, drawn
// opaque, blended or added by PR_ALPHA; the first concrete component type.

#include <string>

#include "components/orva_control.h"

namespace orva {

class TOrvaBox : public TOrvaControl {
 public:
  // Without an idle event a box has nothing to do in the update: a class that overrides Update
  // calls SetUpdateIdle(false).
  explicit TOrvaBox(TOrvaBaseList* scene) : TOrvaControl(scene) { SetUpdateIdle(true); }

  static const PropertyRows& ClassRows();
  const PropertyRows& Rows() const override { return ClassRows(); }
  uint8_t GetCompoType() const override { return LT_BOX; }

  int32_t GetBorderWidth() const { return border_width_; }
  void SetBorderWidth(int32_t v);
  int32_t GetBorderColor() const { return border_color_; }
  void SetBorderColor(int32_t v);
  int32_t GetAlpha() const { return alpha_; }
  void SetAlpha(int32_t v);
  std::string GetOnIdle() const override { return on_idle_; }
  void SetOnIdle(std::string v) {
    on_idle_ = std::move(v);
    SetUpdateIdle(on_idle_.empty());
  }
  // A film (".omt") would move the box; any other name is only kept.
  std::string GetSource() const { return source_; }
  void SetSource(std::string v) { source_ = std::move(v); }
  bool GetRepeat() const { return repeat_; }
  void SetRepeat(bool v) { repeat_ = v; }
  bool GetAutoScrap() const override { return auto_scrap_; }
  void SetAutoScrap(bool v) { auto_scrap_ = v; }
  std::string GetOnPlayEnd() const { return on_play_end_; }
  void SetOnPlayEnd(std::string v) { on_play_end_ = std::move(v); }
  bool GetPaused() const override { return paused_; }
  void SetPaused(bool v) { paused_ = v; }

  // An opaque colour fills every pixel, the border included when it has a colour of its own.
  bool PaintsOpaquely(const TRect& area) const override;
  void Draw(TCustomDIBX& surface) override;
  void WriteTo(ByteWriter& writer) const override;
  void ReadFrom(ByteReader& reader, int32_t version) override;

 private:
  int32_t border_width_ = 0;
  int32_t border_color_ = -1;
  int32_t alpha_ = 255;
  std::string on_idle_;
  std::string source_;
  bool repeat_ = false;
  bool auto_scrap_ = false;
  std::string on_play_end_;
  bool paused_ = false;
};

}  // namespace orva
