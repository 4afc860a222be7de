/*
 * Draws a picture, either its own surface or one set from outside, scaled, mirrored, turned and
 * blended, as a scene control, and hit-tests it against its turned outline and an optional mask.
 * Zoom is in 1/256 units (256 is 1:1), and a zoom of 0 means the size on that axis was set
 * directly. Setters mark the layout dirty and forget screen positions; Update then resizes the
 * control from the picture. PivotOf gives the turning point, and bounds, hit testing and drawing
 * all share it. WriteTo and ReadFrom keep the extra fields after the base record.
 */
#include "components/orva_custom_image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "components/scene.h"
#include "core/byte_reader.h"
#include "core/byte_writer.h"

namespace orva {
namespace {

// Saturates a 64-bit result to the 32-bit range, so a huge zoom or offset gives INT32_MAX rather
// than wrapping.
int32_t Clamped(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Angles are in 1/256 of a turn: 64 gives π/2 and 128 gives π.
long double Radians(int32_t angle) {
  return static_cast<long double>(angle) * 2.0L * std::numbers::pi_v<long double> / 256.0L;
}

}  // namespace

TOrvaCustomImage::TOrvaCustomImage(TOrvaBaseList* scene)
    : TOrvaControl(scene), own_surface_(std::make_unique<TDIBX>()) {
  // Starts as a 1x1 32-bit picture, so Surface() has something to read before any picture is set.
  own_surface_->SetSize(1, 1, 32);
}

TOrvaCustomImage::~TOrvaCustomImage() = default;

const PropertyRows& TOrvaCustomImage::ClassRows() {
  using C = TOrvaCustomImage;
  static const PropertyRows rows = ExtendRows(TOrvaControl::ClassRows(), 0,
                                              {
                                                  Row<PR_ZOOMX, &C::GetZoomX, &C::SetZoomX>(),
                                                  Row<PR_ZOOMY, &C::GetZoomY, &C::SetZoomY>(),
                                                  Row<PR_ALPHA, &C::GetAlpha, &C::SetAlpha>(),
                                                  Row<PR_ANGLE, &C::GetAngle, &C::SetAngle>(),
                                                  Row<PR_FLIPH, &C::GetFlipH, &C::SetFlipH>(),
                                                  Row<PR_FLIPV, &C::GetFlipV, &C::SetFlipV>(),
                                                  Row<PR_CAPTUREMASK, &C::GetCaptureMask, &C::SetCaptureMask>(),
                                                  Row<PR_ORIGWIDTH, &C::GetOrigWidth, nullptr>(),
                                                  Row<PR_ORIGHEIGHT, &C::GetOrigHeight, nullptr>(),
                                              });
  return rows;
}

TCustomDIBX* TOrvaCustomImage::Surface() const { return external_ != nullptr ? external_ : own_surface_.get(); }

void TOrvaCustomImage::SetExternalSurface(TCustomDIBX* surface) {
  if (surface == external_) return;
  external_ = surface;
  // The control's size follows the picture, so a new surface needs the size worked out again on
  // the next Update.
  layout_dirty_ = true;
}

int32_t TOrvaCustomImage::GetOrigWidth() const { return Surface()->GetWidth(); }
int32_t TOrvaCustomImage::GetOrigHeight() const { return Surface()->GetHeight(); }

void TOrvaCustomImage::SetAlpha(int32_t v) {
  if (v == alpha_) return;
  alpha_ = v;
  Invalidate();
}

void TOrvaCustomImage::ZoomChanged() {
  layout_dirty_ = true;
  // The new size is worked out when next asked for: the next hit test must ask.
  if (Scene() != nullptr) Scene()->ForgetHit();
  // Positions inside this control scale with its zoom, so children placed with zoomed positions
  // move too, and child images re-size after them.
  ForgetScreenPosition();
  for (TOrvaControl* child : Children()) {
    if (!child->GetPosZoomed()) continue;
    child->ForgetScreenPosition();
    if (auto* image = dynamic_cast<TOrvaCustomImage*>(child)) image->MarkLayoutDirty();
  }
}

void TOrvaCustomImage::SetCaptureMask(bool v) {
  if (v == capture_mask_) return;
  capture_mask_ = v;
  if (Scene() != nullptr) Scene()->ForgetHit();
}

void TOrvaCustomImage::SetZoomX(int32_t v) {
  Invalidate();
  // The zoom is kept at 1 or more, because 0 marks a size set directly and would be read that way
  // by the layout, MaskHit and DrawPicture.
  zoom_x_ = std::max(v, 1);
  ZoomChanged();
}

void TOrvaCustomImage::SetZoomY(int32_t v) {
  Invalidate();
  zoom_y_ = std::max(v, 1);
  ZoomChanged();
}

void TOrvaCustomImage::SetAngle(int32_t v) {
  if (v == angle_) return;
  // Repainting before and after the change covers both the old and the new turned bounding boxes.
  Invalidate();
  angle_ = v;
  Invalidate();
}

void TOrvaCustomImage::SetFlipH(bool v) {
  if (v == flip_h_) return;
  Invalidate();
  flip_h_ = v;
  // Mirroring moves the pivot (see PivotOf), so positions that depend on it are recomputed.
  PositionChanged();
  Invalidate();
}

void TOrvaCustomImage::SetFlipV(bool v) {
  if (v == flip_v_) return;
  Invalidate();
  flip_v_ = v;
  PositionChanged();
  Invalidate();
}

void TOrvaCustomImage::SetWidth(int32_t v) {
  TOrvaControl::SetWidth(v);
  // Setting the size directly gives up zoom on that axis: a zoom of 0 keeps the size when the
  // layout runs.
  if (!HasMotion()) zoom_x_ = 0;
}

void TOrvaCustomImage::SetHeight(int32_t v) {
  TOrvaControl::SetHeight(v);
  if (!HasMotion()) zoom_y_ = 0;
}

bool TOrvaCustomImage::RecomputeLayout() {
  layout_dirty_ = false;
  // Returns true only when the size actually changed. With neither a source nor an external
  // surface, the size falls to 0x0.
  if (HasMotion() || !FollowsPicture()) return false;
  int32_t width = 0, height = 0;
  if (HasSource() || external_ != nullptr) {
    const TCustomDIBX& picture = *Surface();
    // An axis whose size was set directly keeps it.
    width = zoom_x_ == 0 ? GetWidth() : Clamped(int64_t{picture.GetWidth()} * zoom_x_ / 256);
    height = zoom_y_ == 0 ? GetHeight() : Clamped(int64_t{picture.GetHeight()} * zoom_y_ / 256);
  }
  if (width == GetWidth() && height == GetHeight()) return false;
  // The base's setters: sizing after the picture is not the scenario opting out of zoom.
  TOrvaControl::SetWidth(width);
  TOrvaControl::SetHeight(height);
  return true;
}

bool TOrvaCustomImage::Update() {
  // The layout is worked out lazily, once per update, however many setters ran before it.
  if (layout_dirty_) RecomputeLayout();
  return false;
}

// The pivot is the offset scaled by zoom and, when mirrored, counted from the far edge. Example:
// offset 10, zoom 512, width 200, flipped: anchor 20, so screen_x = left + 179. The source pivot
// stays in unscaled picture pixels.
void TOrvaCustomImage::PivotOf(int32_t& screen_x, int32_t& screen_y, int32_t& source_x, int32_t& source_y) const {
  const TCustomDIBX& picture = *Surface();
  const int64_t anchor_x = int64_t{GetOffsetX()} * zoom_x_ / 256;
  const int64_t anchor_y = int64_t{GetOffsetY()} * zoom_y_ / 256;
  screen_x = Clamped(int64_t{GetScreenLeft()} + (flip_h_ ? int64_t{GetWidth()} - 1 - anchor_x : anchor_x));
  screen_y = Clamped(int64_t{GetScreenTop()} + (flip_v_ ? int64_t{GetHeight()} - 1 - anchor_y : anchor_y));
  source_x = flip_h_ ? Clamped(int64_t{picture.GetWidth()} - 1 - GetOffsetX()) : GetOffsetX();
  source_y = flip_v_ ? Clamped(int64_t{picture.GetHeight()} - 1 - GetOffsetY()) : GetOffsetY();
}

TRect TOrvaCustomImage::GetBoundsRect() const {
  const TRect plain = TOrvaControl::GetBoundsRect();
  // An unturned or empty control keeps the plain rectangle.
  if (angle_ == 0 || plain.IsEmpty()) return plain;
  int32_t px, py, sx, sy;
  PivotOf(px, py, sx, sy);
  const long double theta = Radians(angle_);
  const long double c = std::cos(theta), s = std::sin(theta);
  long double min_x = INFINITY, min_y = INFINITY, max_x = -INFINITY, max_y = -INFINITY;
  // Each of the four corners is turned about the pivot, and the box is their extent.
  for (const int64_t cx : {int64_t{plain.Left}, int64_t{plain.Right}}) {
    for (const int64_t cy : {int64_t{plain.Top}, int64_t{plain.Bottom}}) {
      const long double u = static_cast<long double>(cx - px), v = static_cast<long double>(cy - py);
      const long double x = px + u * c - v * s, y = py + u * s + v * c;
      min_x = std::min(min_x, x);
      max_x = std::max(max_x, x);
      min_y = std::min(min_y, y);
      max_y = std::max(max_y, y);
    }
  }
  // One pixel of slack on every side: the turned copy samples at pixel corners. The slack is added
  // before the edge is clamped to 32 bits, so an edge at the limit stays there.
  auto edge = [](long double v, int64_t slack) {
    // The value is limited to ±4e9 before the cast to int64, which keeps an infinite or huge value
    // from being converted outside the range of the integer.
    return Clamped(static_cast<int64_t>(std::clamp<long double>(v, -4e9L, 4e9L)) + slack);
  };
  return TRect{edge(std::floor(min_x), -1), edge(std::floor(min_y), -1), edge(std::ceil(max_x), 1),
               edge(std::ceil(max_y), 1)};
}

bool TOrvaCustomImage::InsideTurned(int32_t x, int32_t y) const {
  int32_t px, py, sx, sy;
  PivotOf(px, py, sx, sy);
  const long double theta = Radians(angle_);
  const long double c = std::cos(theta), s = std::sin(theta);
  const long double dx = static_cast<long double>(x) - px, dy = static_cast<long double>(y) - py;
  // Turns the point back by the angle, the inverse of GetBoundsRect, so the test is done against
  // the unturned rectangle.
  const long double lx = px + dx * c + dy * s, ly = py - dx * s + dy * c;
  const TRect plain = TOrvaControl::GetBoundsRect();
  return lx >= plain.Left && lx < plain.Right && ly >= plain.Top && ly < plain.Bottom;
}

bool TOrvaCustomImage::MaskHit(int32_t x, int32_t y) const {
  const TCustomDIBX* mask = Mask();
  const TCustomDIBX& picture = *Surface();
  const int64_t local_x = int64_t{x} - GetScreenLeft();
  const int64_t local_y = int64_t{y} - GetScreenTop();
  // A size set directly leaves the zoom at 0: the point is then mapped by picture size over
  // component size instead of dividing by the zoom.
  auto to_picture = [](int64_t local, int32_t zoom, int32_t picture_size, int32_t size) -> int64_t {
    // Example: zoom 512 and local 30 map to picture pixel 15. With a zoom of 0, a picture 100 wide
    // drawn 50 wide maps local 20 to 40.
    if (zoom > 0) return local * 256 / zoom;
    // Gives -1, which the range check below rejects.
    if (size <= 0) return -1;
    return local * picture_size / size;
  };
  int64_t px = to_picture(local_x, zoom_x_, picture.GetWidth(), GetWidth());
  int64_t py = to_picture(local_y, zoom_y_, picture.GetHeight(), GetHeight());
  if (flip_h_) px = int64_t{picture.GetWidth()} - 1 - px;
  if (flip_v_) py = int64_t{picture.GetHeight()} - 1 - py;
  if (px < 0 || py < 0 || px >= mask->GetWidth() || py >= mask->GetHeight()) return false;
  // Only mask pixels brighter than 127 count as part of the picture.
  return mask->GetPixel(static_cast<int32_t>(px), static_cast<int32_t>(py)) > 127;
}

TOrvaControl* TOrvaCustomImage::HitTest(int32_t x, int32_t y, MouseSet allowed) {
  // A hidden control hides its children from the mouse as well, and points outside the turned box
  // reach no child.
  if (!OwnVisible() || !GetBoundsRect().Contains(x, y)) return nullptr;
  const auto& children = Children();
  // Children are tried from the last one, since later children are drawn on top.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (TOrvaControl* hit = (*it)->HitTest(x, y, allowed)) return hit;
  }
  const uint8_t ignore = IgnoreMouse();
  // allowed holds one bit per IM_ value. A value of 8 or more would shift past the byte, so it is
  // refused outright.
  if (ignore >= 8 || ((allowed >> ignore) & 1) == 0) return nullptr;
  if (angle_ != 0 && !InsideTurned(x, y)) return nullptr;
  if (capture_mask_ && Mask() != nullptr && !MaskHit(x, y)) return nullptr;
  return this;
}

void TOrvaCustomImage::DrawPicture(TCustomDIBX& target) {
  TCustomDIBX* picture = Surface();
  if (picture == nullptr || alpha_ < 1 || GetWidth() < 1 || GetHeight() < 1) return;
  TCustomDIBX* mask = Mask();
  const TRect whole = picture->GetBounds();
  if (whole.IsEmpty()) return;
  if (angle_ != 0) {
    int32_t px, py, sx, sy;
    PivotOf(px, py, sx, sy);
    // With a size set directly, the zoom is derived from size over picture size, and never below
    // 1. Example: 50 over 100 gives 128.
    const auto zoom_of = [](int32_t zoom, int32_t size, int32_t picture_size) {
      if (zoom > 0) return zoom;
      return Clamped(std::max<int64_t>(1, int64_t{size} * 256 / std::max(picture_size, 1)));
    };
    const int32_t zx = zoom_of(zoom_x_, GetWidth(), whole.Width());
    const int32_t zy = zoom_of(zoom_y_, GetHeight(), whole.Height());
    if (mask != nullptr) {
      target.DrawMaskedRotateZoom(px, py, zx, zy, *picture, whole, sx, sy, angle_, *mask, flip_h_, flip_v_, alpha_);
    } else {
      target.DrawRotateZoom(px, py, zx, zy, *picture, whole, sx, sy, angle_, true, flip_h_, flip_v_, alpha_);
    }
    return;
  }
  // An alpha of 1 to 255 blends. An alpha of 256 or more adds, with strength alpha minus 256
  // capped at 255: 300 gives 44, 600 gives 255.
  const int32_t strength = std::min(alpha_ - 256, 255);
  const bool additive = alpha_ >= 256;
  // A picture drawn at its own size needs no stretching.
  if (whole.Width() == GetWidth() && whole.Height() == GetHeight()) {
    DrawCopy(target, GetScreenLeft(), GetScreenTop());
    return;
  }
  const TRect bounds = TOrvaControl::GetBoundsRect();
  if (mask != nullptr) {
    if (additive) {
      target.StretchDrawMaskedAdd(bounds, *picture, whole, flip_h_, flip_v_, *mask, strength);
    } else {
      target.StretchDrawMasked(bounds, *picture, whole, flip_h_, flip_v_, *mask, alpha_);
    }
  } else if (additive) {
    target.StretchDrawAdd(bounds, *picture, whole, true, flip_h_, flip_v_, strength);
  } else {
    target.StretchDraw(bounds, *picture, whole, true, flip_h_, flip_v_, alpha_);
  }
}

bool TOrvaCustomImage::PictureCovers(const TRect& area) const {
  const TCustomDIBX* picture = Surface();
  // Only a fully opaque, unturned, unmasked picture with a ColorKey below 0, drawn pixel for
  // pixel, can claim to cover an area.
  if (!OwnVisible() || picture == nullptr || alpha_ != 255 || angle_ != 0 || Mask() != nullptr ||
      picture->ColorKey >= 0) {
    return false;
  }
  return picture->GetWidth() == GetWidth() && picture->GetHeight() == GetHeight() && GetWidth() > 0 &&
         GetHeight() > 0 && Reaches(Bounds(GetScreenLeft(), GetScreenTop(), GetWidth(), GetHeight()), area);
}

// Draws the picture unscaled with its top-left corner at x, y, using the same alpha rules as
// DrawPicture.
void TOrvaCustomImage::DrawCopy(TCustomDIBX& target, int32_t x, int32_t y) {
  TCustomDIBX* picture = Surface();
  if (picture == nullptr || alpha_ < 1) return;
  TCustomDIBX* mask = Mask();
  const TRect whole = picture->GetBounds();
  const int32_t strength = std::min(alpha_ - 256, 255);
  const bool additive = alpha_ >= 256;
  if (mask != nullptr) {
    if (additive) {
      target.DrawMaskedAdd(x, y, *picture, whole, flip_h_, flip_v_, *mask, strength);
    } else {
      target.DrawMaskedAlpha(x, y, *picture, whole, flip_h_, flip_v_, *mask, alpha_);
    }
  } else if (additive) {
    target.DrawAdd(x, y, *picture, whole, true, flip_h_, flip_v_, strength);
  } else {
    target.DrawAlpha(x, y, *picture, whole, true, flip_h_, flip_v_, alpha_);
  }
}

void TOrvaCustomImage::Draw(TCustomDIBX& surface) {
  // Children are drawn even when this control's own flag hides its picture.
  if (OwnVisible()) DrawPicture(surface);
  DrawChildren(surface);
}

void TOrvaCustomImage::WriteTo(ByteWriter& writer) const {
  // The fields must be written in the order ReadFrom reads them, after the base record, with
  // zoom_y_ last.
  TOrvaControl::WriteTo(writer);
  writer.I32(alpha_);
  writer.I32(zoom_x_);
  writer.I32(angle_);
  writer.Bool(flip_h_);
  writer.Bool(flip_v_);
  writer.Bool(capture_mask_);
  writer.I32(zoom_y_);
}

void TOrvaCustomImage::ReadFrom(ByteReader& reader, int32_t version) {
  TOrvaControl::ReadFrom(reader, version);
  alpha_ = reader.I32();
  zoom_x_ = reader.I32();
  angle_ = reader.I32();
  flip_h_ = reader.Bool();
  flip_v_ = reader.Bool();
  capture_mask_ = reader.Bool();
  // Older records had one zoom for both axes.
  zoom_y_ = version >= 104 ? reader.I32() : zoom_x_;
  // The zoom and mirroring just read change where the control sits, so any cached screen position
  // is stale.
  ForgetScreenPosition();
}

}  // namespace orva
