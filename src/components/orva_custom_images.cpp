/*
 * Animates a list of frames that a subclass supplies through CurrentList. SetIndex puts a frame on
 * show: it points the external surface and mask at that frame's data, moves the brightness onto it
 * and adds the frame's delay to the wait, so time left over or overspent carries into the next
 * frame. Update spends the scene's elapsed milliseconds from that wait and calls SetIndex while
 * the wait is used up. WriteTo and ReadFrom save the cursor fields as they are, and RestoreCursor
 * reattaches the frame afterwards.
 */
#include "components/orva_custom_images.h"

#include <algorithm>

#include "components/scene.h"
#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "images/mosa_collection.h"
#include "script/orva_parser.h"
#include "script/param.h"

namespace orva {

TOrvaCustomImages::TOrvaCustomImages(TOrvaBaseList* scene)
    : TOrvaCustomImage(scene), last_frame_(std::make_unique<TOrvaParser>()) {}

TOrvaCustomImages::~TOrvaCustomImages() = default;

const PropertyRows& TOrvaCustomImages::ClassRows() {
  using C = TOrvaCustomImages;
  // Built once on first use: the base rows plus Index, Brightness and Paused, which scripts can
  // set, and Count, which has no setter.
  static const PropertyRows rows = ExtendRows(TOrvaCustomImage::ClassRows(), 0,
                                              {
                                                  Row<PR_INDEX, &C::GetIndex, &C::SetIndex>(),
                                                  Row<PR_COUNT, &C::GetCount, nullptr>(),
                                                  Row<PR_BRIGHTNESS, &C::GetBrightness, &C::SetBrightness>(),
                                                  Row<PR_PAUSED, &C::GetPaused, &C::SetPaused>(),
                                              });
  return rows;
}

int32_t TOrvaCustomImages::GetCount() const {
  auto* list = const_cast<TOrvaCustomImages*>(this)->CurrentList();
  return list != nullptr ? list->Count() : 0;
}

void TOrvaCustomImages::AddWait(int64_t milliseconds) {
  // The sum is taken in 64 bits and clamped, so a wait of INT32_MAX plus a delay of 10 stays
  // INT32_MAX instead of wrapping.
  wait_ = static_cast<int32_t>(std::clamp<int64_t>(int64_t{wait_} + milliseconds, INT32_MIN, INT32_MAX));
}

int32_t TOrvaCustomImages::LastFrameValue() {
  TOrvaBaseList* scene = Scene();
  if (last_frame_->Count() == 0 || scene == nullptr || scene->VariableStore() == nullptr) return 0;
  last_frame_->Execute(*scene->VariableStore());
  const TCustomParam* value = last_frame_->Result();
  return value != nullptr ? value->GetInt() : 0;
}

void TOrvaCustomImages::SetIndex(int32_t index) {
  TOrvaImageList* list = CurrentList();
  const bool old_valid = list != nullptr && list->IsValid(index_);
  // When no valid frame was shown, any old wait is dropped, so the new frame starts from its own
  // delay alone.
  if (!old_valid) {
    wait_ = 0;
  } else {
    Invalidate();
    // Only the frame shown keeps a brightness copy.
    if (index != index_) list->Data(index_).SetBrightness(0);
  }
  index_ = index;
  if (list != nullptr) list->index = index;
  if (list != nullptr && list->IsValid(index)) {
    TOrvaImageData& data = list->Data(index);
    data.SetBrightness(brightness_);
    SetExternalSurface(&data.Picture());
    SetMask(data.Mask());
    // Adding rather than assigning keeps an overspend: a wait of -20 plus a delay of 50 leaves 30.
    AddWait(data.Delay());
    if (index == list->Count() - 1 && list->Count() > 1) AddWait(LastFrameValue());
  } else {
    SetExternalSurface(nullptr);
    SetMask(nullptr);
  }
  RecomputeLayout();
  Invalidate();
}

void TOrvaCustomImages::SetBrightness(int32_t v) {
  if (v == brightness_) return;
  brightness_ = v;
  TOrvaImageList* list = CurrentList();
  if (list == nullptr || !list->IsValid(index_)) return;
  TOrvaImageData& data = list->Data(index_);
  data.SetBrightness(v);
  SetExternalSurface(&data.Picture());
  Invalidate();
}

void TOrvaCustomImages::SetPaused(bool v) {
  paused_ = v;
  // With the wait cleared, the first Update that runs moves on to the next frame at once.
  wait_ = 0;
}

void TOrvaCustomImages::SetVisible(bool v) {
  TOrvaCustomImage::SetVisible(v);
  wait_ = 0;
}

bool TOrvaCustomImages::Finished() {
  TOrvaImageList* list = CurrentList();
  return list != nullptr && list->IsValid(index_) && index_ == list->Count() - 1 && wait_ < 1 && !GetRepeat();
}

bool TOrvaCustomImages::GetPlaying() const {
  auto* list = const_cast<TOrvaCustomImages*>(this)->CurrentList();
  if (list == nullptr || !list->IsValid(index_) || paused_ || GetAniPaused()) return false;
  return GetRepeat() || index_ < list->Count() - 1 || wait_ >= 1;
}

void TOrvaCustomImages::SetLastFrameExpression(const TOrvaParser& expression) { last_frame_->Clone(expression); }

bool TOrvaCustomImages::LoadSource(TOrvaImageList& list, const std::string& source, bool masks) {
  TOrvaBaseList* scene = Scene();
  TMosaCollection* cache = scene != nullptr ? scene->ImageCache() : nullptr;
  if (cache == nullptr || !(EndsWithNoCase(source, ".mos") || EndsWithNoCase(source, ".omt"))) {
    list.Clear();
    return false;
  }
  list.Load(*cache, this, source, masks);
  return true;
}

void TOrvaCustomImages::RestoreCursor(int32_t index, int32_t wait) {
  // SetIndex adds the frame's delay to the wait, and the saved wait then replaces that sum, but
  // only when the index names a frame.
  SetIndex(index);
  TOrvaImageList* list = CurrentList();
  if (list != nullptr && list->IsValid(index)) wait_ = wait;
}

bool TOrvaCustomImages::Update() {
  TOrvaCustomImage::Update();
  TOrvaImageList* list = CurrentList();
  if (HasMotion() || list == nullptr || !list->IsValid(index_) || !GetVisible() || paused_ || GetAniPaused()) {
    return false;
  }
  TOrvaBaseList* scene = Scene();
  const uint32_t elapsed = scene != nullptr ? scene->FrameElapsed() : 0;
  // Only a positive wait is spent, so a debt left on the last frame is not deepened further.
  if (wait_ > 0) AddWait(-int64_t{elapsed});
  const int32_t count = list->Count();
  // Each step moves a frame on or ends the loop, so it runs at most once per frame.
  while (wait_ < 1) {
    // In a list of more than two frames, a wait of 30 with 100 elapsed leaves -70. Each following
    // frame with a delay of 50 adds to it, giving -20 and then 30, so one frame is passed over in
    // this update.
    if (index_ < count - 1) {
      if (count <= 2) wait_ = 0;
      SetIndex(index_ + 1);
      continue;
    }
    if (GetRepeat()) {
      // Repeating clears the debt and breaks after the wrap, so frame 0 starts with its full delay
      // and is shown for at least this update.
      wait_ = 0;
      SetIndex(0);
    } else if (GetAutoScrap()) {
      return true;
    } else {
      // The wait stays below 1 on the last frame, so each later Update comes back here and raises
      // the event again.
      RaiseEvent(PR_ONPLAYEND, GetOnPlayEnd(), {}, EventRule::kEveryTime);
    }
    break;
  }
  return false;
}

void TOrvaCustomImages::WriteTo(ByteWriter& writer) const {
  TOrvaCustomImage::WriteTo(writer);
  writer.I32(wait_);
  writer.I32(index_);
  writer.I32(brightness_);
  writer.Bool(paused_);
  last_frame_->SaveTo(writer);
}

void TOrvaCustomImages::ReadFrom(ByteReader& reader, int32_t version) {
  TOrvaCustomImage::ReadFrom(reader, version);
  // These fields are set directly rather than through SetIndex, so no surface, mask or brightness
  // is attached here.
  wait_ = reader.I32();
  index_ = reader.I32();
  brightness_ = reader.I32();
  paused_ = reader.Bool();
  last_frame_->LoadFrom(reader);
}

}  // namespace orva
