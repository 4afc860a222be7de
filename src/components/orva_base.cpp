/*
 * A screen: a control with its own 32-bit surface, resized together with its bounds, and a list of
 * dirty rectangles that DrawDirty repaints one at a time, each clipped to the surface, passing the
 * screen's colour as the background when that colour is not negative.
 */
#include "components/scene.h"
#include "core/error.h"
#include "core/limits.h"

namespace orva {

TOrvaBase::TOrvaBase(TOrvaBaseList* scene, std::string name)
    : TOrvaControl(scene), surface_(std::make_unique<TDIBX>()) {
  StoreName(std::move(name));
  surface_->SetSize(8, 8, 32);
}

void TOrvaBase::Resize(int32_t width, int32_t height) {
  SetBounds(0, 0, width, height);
  surface_->SetSize(width, height, 32);
  WantsFullRedraw();
}

void TOrvaBase::WantsFullRedraw() { dirty_.Add(TRect{0, 0, GetWidth(), GetHeight()}); }

void TOrvaBase::DrawDirty() {
  if (!OwnVisible() || surface_->IsEmpty()) return;
  TDIBX& surface = *surface_;
  const TRect own_clip = ScreenClipRect();
  // The background covers the screen and is narrowed to its clip only when one is set, since an
  // empty clip rectangle means no clip.
  TRect fill = Bounds(GetLeft(), GetTop(), GetWidth(), GetHeight());
  if (!own_clip.IsEmpty()) fill = Intersect(fill, own_clip);
  for (const TRect& dirty : dirty_.Rects()) {
    const TRect clip = Intersect(dirty, surface.GetBounds());
    if (clip.IsEmpty()) continue;
    surface.SetClipRect(clip);
    if (GetColor() >= 0 && !fill.IsEmpty()) {
      const Background background{fill, static_cast<uint32_t>(surface.ColorToPixel(GetColor()))};
      DrawChildren(surface, &background);
    } else {
      DrawChildren(surface);
    }
  }
  surface.ResetClip();
}

}  // namespace orva
