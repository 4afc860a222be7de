/*
 * Shows one still picture: the first frame of a ".mos" source taken from the scene's image cache,
 * optionally dimmed towards black. SetSource drops the old surfaces, loads the source into the
 * image list and calls ShowFrame, which makes either the cached picture or a dimmed private copy
 * the component's external surface. SetBrightness also goes through ShowFrame. Save data holds the
 * base record, the source and the brightness, and reading applies the source again.
 */
#include "components/orva_image.h"

#include <algorithm>
#include <utility>

#include "components/scene.h"
#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "images/mosa_collection.h"

namespace orva {

TOrvaImage::TOrvaImage(TOrvaBaseList* scene) : TOrvaCustomImage(scene) {}

// The list lets its cache item go before the component's surfaces go.
TOrvaImage::~TOrvaImage() {
  // The external surface is cleared first so that it no longer points at a picture owned by the
  // list or by dimmed_.
  SetExternalSurface(nullptr);
  list_.Clear();
}

void TOrvaImage::SetSource(std::string v) {
  source_ = std::move(v);
  Invalidate();
  SetExternalSurface(nullptr);
  SetMask(nullptr);
  dimmed_.reset();
  TOrvaBaseList* scene = Scene();
  TMosaCollection* cache = scene != nullptr ? scene->ImageCache() : nullptr;
  // Only ".mos" names are loaded, and only when the component has a scene with an image cache; any
  // other case empties the list, so ShowFrame clears the surface.
  if (cache != nullptr && EndsWithNoCase(source_, ".mos")) {
    list_.Load(*cache, this, source_, false);
  } else {
    list_.Clear();
  }
  ShowFrame();
}

void TOrvaImage::SetBrightness(int32_t v) {
  v = std::clamp(v, 0, 255);
  // Repeating the current value skips rebuilding the dimmed copy.
  if (v == brightness_) return;
  brightness_ = v;
  ShowFrame();
}

void TOrvaImage::ShowFrame() {
  if (list_.Count() == 0) {
    SetExternalSurface(nullptr);
    dimmed_.reset();
    RecomputeLayout();
    return;
  }
  TOrvaImageData& data = list_.Data(0);
  TCustomDIBX& picture = data.Picture();
  SetMask(data.Mask());
  // At full brightness the cached picture is shown as it is and no copy is kept.
  if (brightness_ == 255) {
    dimmed_.reset();
    SetExternalSurface(&picture);
  } else {
    // Dimming is a blend towards black; the key colour is dimmed the same way so keying still works.
    auto copy = std::make_unique<TDIBX>();
    copy->SetSize(picture.GetWidth(), picture.GetHeight(), picture.GetBitCount());
    copy->Assign(picture);
    // The blend alpha grows as brightness falls: brightness 0 gives alpha 255 (all black),
    // brightness 192 gives alpha 63.
    copy->BlendFillRect(copy->GetBounds(), 0, 255 - brightness_);
    if (data.TransparentColor() >= 0) {
      TDIBX key;
      key.SetSize(1, 1, picture.GetBitCount());
      key.SetPixel(0, 0, picture.ColorToPixel(data.TransparentColor()));
      key.BlendFillRect(key.GetBounds(), 0, 255 - brightness_);
      copy->ColorKey = static_cast<int32_t>(key.GetPixel(0, 0));
    }
    // The new copy becomes the surface before dimmed_ takes it, so the previous copy is freed only
    // after nothing points at it.
    SetExternalSurface(copy.get());
    dimmed_ = std::move(copy);
  }
  RecomputeLayout();
  Invalidate();
}

void TOrvaImage::WriteTo(ByteWriter& writer) const {
  TOrvaCustomImage::WriteTo(writer);
  writer.String(source_);
  writer.I32(brightness_);
}

void TOrvaImage::ReadFrom(ByteReader& reader, int32_t version) {
  TOrvaCustomImage::ReadFrom(reader, version);
  std::string source = reader.String();
  // Brightness is read before the source because SetSource ends in ShowFrame, which uses it.
  brightness_ = std::clamp(reader.I32(), 0, 255);
  SetSource(std::move(source));
}

}  // namespace orva
