#pragma once
// TOrvaTile (LT_TILE): a rectangle filled by repeating the current frame of its picture, one copy
// every period (the picture's size, or DistanceX/DistanceY when those are larger), the pattern
// shifted by ScrollX and ScrollY. Its size is the one it is given, never the picture's; its
// position ignores the origin point and zoom.

#include <string>

#include "components/orva_custom_images.h"

namespace orva {

class TOrvaTile : public TOrvaCustomImages {
 public:
  explicit TOrvaTile(TOrvaBaseList* scene);
  ~TOrvaTile() override;

  static const PropertyRows& ClassRows();
  const PropertyRows& Rows() const override { return ClassRows(); }
  uint8_t GetCompoType() const override { return LT_TILE; }

  std::string GetSource() const { return source_; }
  void SetSource(std::string v);
  // A tile always repeats its animation.
  bool GetRepeat() const override { return true; }
  int32_t GetScrollX() const override { return scroll_x_; }
  int32_t GetScrollY() const override { return scroll_y_; }
  void SetScrollX(int32_t v);
  void SetScrollY(int32_t v);
  int32_t GetDistanceX() const { return distance_x_; }
  int32_t GetDistanceY() const { return distance_y_; }
  void SetDistanceX(int32_t v);
  void SetDistanceY(int32_t v);
  std::string GetOnIdle() const override { return on_idle_; }
  void SetOnIdle(std::string v) { on_idle_ = std::move(v); }

  // The size stays as set: the zoom is not touched.
  void SetWidth(int32_t v) override { TOrvaControl::SetWidth(v); }
  void SetHeight(int32_t v) override { TOrvaControl::SetHeight(v); }

  TRect GetBoundsRect() const override;
  TOrvaControl* HitTest(int32_t x, int32_t y, MouseSet allowed) override;
  void Draw(TCustomDIBX& surface) override;
  void WriteTo(ByteWriter& writer) const override;
  void ReadFrom(ByteReader& reader, int32_t version) override;

  // Where the pattern starts inside one period: the scroll taken modulo the period, counted from
  // the period's start also for a negative scroll. Computed in 64 bits; period must be positive.
  static int64_t PatternShift(int64_t scroll, int64_t period);

 protected:
  TOrvaImageList* CurrentList() override { return &list_; }
  bool HasSource() const override { return !source_.empty(); }
  bool FollowsPicture() const override { return false; }

 private:
  void ApplySource();
  void DrawTiles(TCustomDIBX& surface);

  TOrvaImageList list_;
  int32_t scroll_x_ = 0, scroll_y_ = 0;
  std::string source_;
  std::string on_idle_;
  int32_t distance_x_ = 0, distance_y_ = 0;
};

}  // namespace orva
