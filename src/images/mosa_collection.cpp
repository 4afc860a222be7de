/*
 * Implements the shared picture cache. Acquire finds or creates the item of a key, loads it
 * through MosaSource, and records the user. Release drops the user and puts an unused item on the
 * idle list, which TrimIdle shortens from its oldest end. Load decodes the file into a
 * TMosaFrameList, can turn the colour key into alpha and crop frames, and then FillFrames copies
 * the frames into surface objects reused from earlier loads. A film file, a missing file or an
 * EOrvaError gives an invisible 8 x 8 picture. Frames left over go to retired_ rather than being
 * destroyed.
 */
#include "images/mosa_collection.h"

#include <algorithm>

#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/error.h"
#include "images/mosa_frames.h"
#include "images/surface_copy.h"

namespace orva {
namespace {

int64_t SurfaceMemory(const TCustomDIBX& surface) {
  // Counts whole bytes per pixel without row padding: 100 x 50 at 15 bits is 100 x 50 x 2 =
  // 10,000.
  return int64_t{surface.GetWidth()} * surface.GetHeight() * ((surface.GetBitCount() + 7) / 8);
}

// Names compare as the collection compares them: single-byte letters without case.
std::string Lowered(std::string text) {
  for (char& c : text) {
    // Only ASCII letters change; bytes of 0x80 and above are left as they are.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The extension test ignores case, so ".OMT" also counts as a film.
bool IsFilm(const std::string& name) { return name.size() >= 4 && Lowered(name.substr(name.size() - 4)) == ".omt"; }

}  // namespace

TMosaItemFrame::TMosaItemFrame() = default;
TMosaItemFrame::~TMosaItemFrame() = default;

int64_t TMosaItemFrame::Memory() const { return SurfaceMemory(Picture) + (HasMask ? SurfaceMemory(MaskSurface) : 0); }

int64_t TMosaItem::Memory() const {
  int64_t total = 0;
  for (const auto& frame : frames_) total += frame->Memory();
  return total;
}

TMosaCollection::TMosaCollection(MosaSource source, int32_t display_bits)
    : source_(std::move(source)), display_bits_(display_bits) {}

TMosaCollection::~TMosaCollection() = default;

std::string TMosaCollection::KeyOf(const std::string& file_name, bool keep_offsets, bool masks) {
  std::string key = file_name;
  // The mask suffix always comes first: "a.png" with both flags gives "a.png?m?t".
  if (masks) key += "?m";
  if (keep_offsets) key += "?t";
  return key;
}

TMosaItem* TMosaCollection::Acquire(const void* user, const std::string& file_name, bool keep_offsets, bool masks) {
  const std::string key = KeyOf(file_name, keep_offsets, masks);
  auto* item = static_cast<TMosaItem*>(Find(key));
  if (item == nullptr) {
    auto owned = std::make_unique<TMosaItem>(key);
    item = owned.get();
    item->file_name_ = file_name;
    item->keeps_offsets_ = keep_offsets;
    item->masks_ = masks;
    // The item is loaded before Add, so it enters the collection already holding frames.
    Load(*item);
    Add(std::move(owned));
  }
  // A user appears once, so one Release undoes any number of Acquires by the same user.
  if (std::find(item->users_.begin(), item->users_.end(), user) == item->users_.end()) item->users_.push_back(user);
  // A reused item may have been idle; it is in use again, so it must not be freed.
  idle_.erase(std::remove(idle_.begin(), idle_.end(), item), idle_.end());
  return item;
}

void TMosaCollection::Release(TMosaItem* item, const void* user) {
  if (item == nullptr) return;
  auto& users = item->users_;
  // Every entry of this user is removed. The item goes idle only when no user remains, and it is
  // never listed twice.
  users.erase(std::remove(users.begin(), users.end(), user), users.end());
  if (!users.empty()) return;
  if (std::find(idle_.begin(), idle_.end(), item) == idle_.end()) idle_.push_back(item);
  TrimIdle();
}

void TMosaCollection::TrimIdle() {
  while (idle_.size() > 1 && IdleMemory() > kIdleMemoryLimit) Free(idle_.front());
}

// The sum of Memory over idle items only; items in use are never counted toward the limit.
int64_t TMosaCollection::IdleMemory() const {
  int64_t total = 0;
  for (const TMosaItem* item : idle_) total += item->Memory();
  return total;
}

void TMosaCollection::Free(TMosaItem* item) {
  idle_.erase(std::remove(idle_.begin(), idle_.end(), item), idle_.end());
  // The item is taken off the idle list first, then removed from the collection by its index.
  Delete(item->Index());
}

void TMosaCollection::Forget(const std::string& file_name) {
  std::vector<std::string> keys;
  for (bool masks : {false, true}) {
    // Names are compared lowercased on both sides, so the four keys are lowercased as well.
    for (bool keep_offsets : {false, true}) keys.push_back(Lowered(KeyOf(file_name, keep_offsets, masks)));
  }
  std::vector<TMosaItem*> doomed;
  // Only idle items are freed; an item still in use stays under every key.
  for (TMosaItem* item : idle_) {
    if (std::find(keys.begin(), keys.end(), Lowered(item->Name())) != keys.end()) doomed.push_back(item);
  }
  for (TMosaItem* item : doomed) Free(item);
}

void TMosaCollection::SetMode(bool mode) {
  if (mode == mode_) return;
  mode_ = mode;
  // Load reuses each item's frame objects, so surfaces that components point at stay valid across
  // the reload.
  for (int i = 0; i < Count(); ++i) Load(*ItemAs<TMosaItem>(*this, i));
}

void TMosaCollection::ReleaseSurfaces() {
  for (int i = 0; i < Count(); ++i) {
    TMosaItem& item = *ItemAs<TMosaItem>(*this, i);
    for (auto& frame : item.frames_) {
      frame->Picture.ReleaseSurface();
      frame->MaskSurface.ReleaseSurface();
    }
  }
}

void TMosaCollection::RestoreSurfaces(int32_t display_bits) {
  // The new bit count is stored first, because FillFrames and LoadMissing size every surface from
  // display_bits_.
  display_bits_ = display_bits;
  for (int i = 0; i < Count(); ++i) Load(*ItemAs<TMosaItem>(*this, i));
}

TMosaItemFrame& TMosaCollection::NextFrame(TMosaItem& item, size_t index) const {
  if (index < item.frames_.size()) return *item.frames_[index];
  // Callers ask for indexes in order 0, 1, 2..., so an appended frame always lands at the
  // requested index.
  item.frames_.push_back(std::make_unique<TMosaItemFrame>());
  return *item.frames_.back();
}

void TMosaCollection::Load(TMosaItem& item) {
  const std::string& name = item.file_name_;
  TMosaFrameList list(source_.key);
  // With the mode set, frames are decoded at the display's bit count; otherwise at 32 bits.
  list.TargetBitCount = mode_ ? display_bits_ : 32;
  bool loaded = false;
  std::vector<std::pair<int32_t, int32_t>> offsets;
  if (IsFilm(name)) {
    if (source_.log) source_.log("film pictures cannot be shown yet, shown as missing: " + name);
  } else if (source_.read) {
    try {
      if (std::optional<std::string> bytes = source_.read(name)) {
        const auto* data = reinterpret_cast<const uint8_t*>(bytes->data());
        // A list with no frames counts as a failure, because FillFrames reads the first frame for
        // the item's size.
        loaded = list.LoadFromFileBytes(name, {data, bytes->size()}, FrameSelection::All, Preparation::Prepare) &&
                 list.Count() > 0;
      }
      // The key is turned into alpha before trimming, so trimming sees the final transparency.
      if (loaded && item.masks_) list.KeyToAlpha();
      if (loaded && item.keeps_offsets_) {
        // Frames are cropped to what they show; the offset keeps their place in the picture.
        offsets.resize(static_cast<size_t>(list.Count()));
        for (int i = 0; i < list.Count(); ++i) {
          TRect kept{};
          // Trim reports the part it kept; its top-left corner is the frame's offset within the
          // whole picture.
          list.Trim(i, kept);
          offsets[static_cast<size_t>(i)] = {kept.Left, kept.Top};
        }
      }
      if (loaded) FillFrames(item, list, offsets);
    } catch (const EOrvaError& e) {
      loaded = false;
      offsets.clear();
      if (source_.log) source_.log("damaged picture shown as missing: " + name + ": " + e.what());
    }
  }
  if (!loaded) LoadMissing(item);
}

void TMosaCollection::FillFrames(TMosaItem& item, const TMosaFrameList& list,
                                 const std::vector<std::pair<int32_t, int32_t>>& offsets) const {
  item.total_delay_ = 0;
  for (int i = 0; i < list.Count(); ++i) {
    const TMosaFrame& source = *list[i];
    TMosaItemFrame& frame = NextFrame(item, static_cast<size_t>(i));
    // Gives the surface the display's bit count before the copy; width and height are then read
    // back from the copied surface.
    frame.Picture.SetSize(1, 1, display_bits_);
    CopyToSurface(source, frame.Picture);
    // The key is converted only after the copy, since a pixel's form depends on the surface's bit
    // count.
    frame.Picture.ColorKey = frame.Picture.ColorToPixel(source.TransparentColor);
    frame.HasMask = source.Picture.Alpha() != nullptr;
    if (frame.HasMask) CopyAlphaToSurface(source, frame.MaskSurface);
    frame.TransparentColor = source.TransparentColor;
    // A delay of 0 becomes 1, so delays 0, 5, 0 give a total of 7, and the total is never below
    // the frame count.
    frame.Delay = source.Delay == 0 ? 1 : source.Delay;
    frame.OffsetX = offsets.empty() ? 0 : offsets[static_cast<size_t>(i)].first;
    frame.OffsetY = offsets.empty() ? 0 : offsets[static_cast<size_t>(i)].second;
    item.total_delay_ += frame.Delay;
  }
  const auto count = static_cast<size_t>(list.Count());
  // Surplus frames are moved to retired_ instead of being destroyed, so components still showing
  // them keep valid objects.
  while (item.frames_.size() > count) {
    item.retired_.push_back(std::move(item.frames_.back()));
    item.frames_.pop_back();
  }
  item.width_ = item.frames_.front()->Picture.GetWidth();
  item.height_ = item.frames_.front()->Picture.GetHeight();
}

void TMosaCollection::LoadMissing(TMosaItem& item) const {
  // An invisible picture: 8 x 8 black, keyed on black.
  TMosaItemFrame& frame = NextFrame(item, 0);
  frame.Picture.SetSize(8, 8, display_bits_);
  // Filled with 0 and keyed on 0, so every pixel is transparent. With masks, the all-zero mask
  // hides it as well.
  frame.Picture.Fill(0);
  frame.Picture.ColorKey = 0;
  frame.TransparentColor = 0;
  frame.HasMask = item.masks_;
  if (frame.HasMask) {
    frame.MaskSurface.SetSize(8, 8, 8);
    frame.MaskSurface.Fill(0);
  }
  frame.Delay = 1;
  frame.OffsetX = 0;
  frame.OffsetY = 0;
  while (item.frames_.size() > 1) {
    item.retired_.push_back(std::move(item.frames_.back()));
    item.frames_.pop_back();
  }
  item.width_ = 8;
  item.height_ = 8;
  item.total_delay_ = 1;
}

std::optional<std::string> TMosaCollection::ReadFile(const std::string& name) const {
  return source_.read ? source_.read(name) : std::nullopt;
}

void TMosaCollection::Log(const std::string& line) const {
  if (source_.log) source_.log(line);
}

void TMosaCollection::WriteTo(ByteWriter& writer) const { writer.Bool(mode_); }

void TMosaCollection::ReadFrom(ByteReader& reader, int32_t version) {
  // Older save data has no mode byte and leaves the mode unchanged. SetMode reloads only when the
  // value differs.
  if (version >= 101) SetMode(reader.Bool());
}

}  // namespace orva
