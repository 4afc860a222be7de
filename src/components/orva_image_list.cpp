/*
 * Holds the frames of one cache item for one component, plus an animation cursor. Load acquires an
 * item from the cache for a user, wraps each of its frames in a TOrvaImageData and releases the
 * previous item; Clear and the destructor release it. Each TOrvaImageData reads through to the
 * cached frame unless SetBrightness gave it a private, channel-shifted copy of the picture with a
 * matching key colour.
 */
#include "components/orva_image_list.h"

#include <algorithm>

#include "images/mosa_collection.h"

namespace orva {

// A negative colour passes through unchanged; only the three low bytes are shifted and the top
// byte is dropped. Example: 0x0080FF10 with +32 gives 0x00A0FF30, the 0xFF channel staying at 255.
int32_t ShiftedColor(int32_t color, int32_t brightness) {
  if (color < 0) return color;
  const auto c = static_cast<uint32_t>(color);
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int64_t channel = std::clamp<int64_t>(int64_t{(c >> shift) & 0xFF} + brightness, 0, 255);
    out |= static_cast<uint32_t>(channel) << shift;
  }
  return static_cast<int32_t>(out);
}

TCustomDIBX& TOrvaImageData::Picture() {
  // A nonzero brightness has made a private copy; otherwise the cached frame's picture is used.
  if (copy_ != nullptr) return *copy_;
  return frame_->Picture;
}

TCustomDIBX* TOrvaImageData::Mask() { return frame_->Mask(); }

int32_t TOrvaImageData::TransparentColor() const {
  return copy_ != nullptr ? ShiftedColor(frame_->TransparentColor, brightness_) : frame_->TransparentColor;
}

int32_t TOrvaImageData::Delay() const { return frame_->Delay; }

void TOrvaImageData::SetBrightness(int32_t brightness) {
  // Brightness 0 needs no copy, so any copy is dropped.
  if (brightness == 0) {
    copy_.reset();
    brightness_ = 0;
    return;
  }
  // A copy already made for the same brightness is kept.
  if (copy_ != nullptr && brightness == brightness_) return;
  TDIBX& source = frame_->Picture;
  auto copy = std::make_unique<TDIBX>();
  copy->SetSize(source.GetWidth(), source.GetHeight(), source.GetBitCount());
  copy->Assign(source);
  // The shift size is capped at 255; negating through int64 keeps INT32_MIN from overflowing.
  const int32_t magnitude =
      static_cast<int32_t>(std::min<int64_t>(255, brightness < 0 ? -int64_t{brightness} : brightness));
  const auto grey = static_cast<uint32_t>(copy->ColorToPixel(magnitude | magnitude << 8 | magnitude << 16));
  const TRect whole = copy->GetBounds();
  if (brightness > 0) {
    // A positive brightness adds the grey per channel, a negative one subtracts it.
    copy->AddFillRect(whole, grey);
  } else {
    copy->SubFillRect(whole, grey);
  }
  brightness_ = brightness;
  // The key colour is shifted the same way as the pixels so keyed pixels still match after the
  // shift.
  copy->ColorKey = copy->ColorToPixel(ShiftedColor(frame_->TransparentColor, brightness));
  copy_ = std::move(copy);
}

TOrvaImageList::~TOrvaImageList() { Clear(); }

void TOrvaImageList::Load(TMosaCollection& cache, const void* user, const std::string& file_name, bool masks) {
  // Taken before the old item is let go, so that a picture shown again is not freed in between.
  TMosaItem* old = item_;
  TMosaCollection* old_cache = cache_;
  const void* old_user = user_;
  TMosaItem* item = cache.Acquire(user, file_name, false, masks);
  frames_.clear();
  index = -1;
  remaining = 0;
  cache_ = &cache;
  user_ = user;
  item_ = item;
  // The old item is released only when it is a different item or was held for a different user.
  if (old != nullptr && (old != item || old_user != user)) old_cache->Release(old, old_user);
  // Each frame record points into the cached item, so these must be dropped before the item is
  // released.
  for (int i = 0; i < item->Count(); ++i) frames_.push_back(std::make_unique<TOrvaImageData>(&item->Frame(i)));
}

void TOrvaImageList::Clear() {
  frames_.clear();
  index = -1;
  remaining = 0;
  // Nothing is released when nothing was loaded; the cache and user are kept for the next Load.
  if (item_ != nullptr && cache_ != nullptr) cache_->Release(item_, user_);
  item_ = nullptr;
}

// Only ASCII A-Z in the text are lowered and the suffix is compared as given, so it must be lower
// case; a text shorter than the suffix never matches.
bool EndsWithNoCase(const std::string& text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  for (size_t i = 0; i < suffix.size(); ++i) {
    char c = text[text.size() - suffix.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

}  // namespace orva
