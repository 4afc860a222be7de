#pragma once
// TOrvaCustomImage: the base of every component that shows a picture. The picture is either the
// component's own surface or a cached frame shown in its place; it is drawn 1:1, stretched to the
// component's rectangle, or turned and zoomed about the origin point, and opaque, blended or
// added by Alpha. Width and Height follow the picture times the zoom, except on an axis whose size
// the scenario set itself (its zoom then reads 0 until it is set again).

#include <cstdint>
#include <memory>

#include "components/orva_control.h"
#include "render/dibx.h"

namespace orva {

class TOrvaCustomImage : public TOrvaControl {
 public:
  explicit TOrvaCustomImage(TOrvaBaseList* scene);
  ~TOrvaCustomImage() override;

  static const PropertyRows& ClassRows();
  const PropertyRows& Rows() const override { return ClassRows(); }

  // The picture shown: the external surface when there is one, else the own surface.
  TCustomDIBX* Surface() const;
  TDIBX& OwnSurface() { return *own_surface_; }
  void SetExternalSurface(TCustomDIBX* surface);
  TCustomDIBX* ExternalSurface() const { return external_; }
  // The current frame's mask; the second reference wins when both are set.
  TCustomDIBX* Mask() const { return mask2_ != nullptr ? mask2_ : mask_; }
  void SetMask(TCustomDIBX* mask) { mask_ = mask; }
  void SetMask2(TCustomDIBX* mask) { mask2_ = mask; }
  TCustomDIBX* GetOwnSurface() const override { return Surface(); }

  int32_t GetAlpha() const { return alpha_; }
  void SetAlpha(int32_t v);
  int32_t GetZoomX() const override { return zoom_x_; }
  int32_t GetZoomY() const override { return zoom_y_; }
  void SetZoomX(int32_t v);
  void SetZoomY(int32_t v);
  int32_t GetAngle() const { return angle_; }
  void SetAngle(int32_t v);
  bool GetFlipH() const override { return flip_h_; }
  bool GetFlipV() const override { return flip_v_; }
  void SetFlipH(bool v);
  void SetFlipV(bool v);
  bool GetCaptureMask() const { return capture_mask_; }
  void SetCaptureMask(bool v);
  int32_t GetOrigWidth() const;
  int32_t GetOrigHeight() const;

  // A size set directly opts that axis out of zoom.
  void SetWidth(int32_t v) override;
  void SetHeight(int32_t v) override;

  // The bounding box of the turned picture when Angle is not 0.
  TRect GetBoundsRect() const override;
  TOrvaControl* HitTest(int32_t x, int32_t y, MouseSet allowed) override;
  void Draw(TCustomDIBX& surface) override;
  bool Update() override;
  void WriteTo(ByteWriter& writer) const override;
  void ReadFrom(ByteReader& reader, int32_t version) override;

  // Asks the next Update to size the component after its picture.
  void MarkLayoutDirty() { layout_dirty_ = true; }
  bool LayoutDirty() const { return layout_dirty_; }
  // Sizes the component after its picture now; whether the size changed.
  bool RecomputeLayout();

 protected:
  // Whether the component has a picture to size itself after besides an external surface.
  virtual bool HasSource() const { return false; }
  // Draws the picture (not the children).
  void DrawPicture(TCustomDIBX& surface);
  // Whether DrawPicture paints every pixel of area opaquely: an unturned picture at Alpha 255,
  // without a mask or key, drawn 1:1 over all of it.
  bool PictureCovers(const TRect& area) const;
  // Draws the picture once, 1:1 at (x, y), with the mask or key, the flips and the alpha class.
  void DrawCopy(TCustomDIBX& target, int32_t x, int32_t y);
  // Whether Width and Height follow the picture (tiles keep the size they are given).
  virtual bool FollowsPicture() const { return true; }

 private:
  // Picture pixels per component pixel on one axis, as 16.16 for hit testing and turning.
  int64_t EffectiveZoom(bool vertical) const;
  bool MaskHit(int32_t x, int32_t y) const;
  bool InsideTurned(int32_t x, int32_t y) const;
  void PivotOf(int32_t& screen_x, int32_t& screen_y, int32_t& source_x, int32_t& source_y) const;
  void ZoomChanged();

  std::unique_ptr<TDIBX> own_surface_;
  TCustomDIBX* external_ = nullptr;
  TCustomDIBX* mask_ = nullptr;
  TCustomDIBX* mask2_ = nullptr;
  int32_t alpha_ = 255;
  int32_t zoom_x_ = 256;
  int32_t zoom_y_ = 256;
  int32_t angle_ = 0;
  bool flip_h_ = false;
  bool flip_v_ = false;
  bool capture_mask_ = false;
  bool layout_dirty_ = false;
};

}  // namespace orva
