/*
 * Shows an animated source picture, with an optional animated hover picture, split by regions read
 * from a map file. The region under the mouse, or the one stepped to with the arrow keys, is drawn
 * from the hover frames and the rest from the source frames. Every region change goes through
 * ChangeRegion, which raises the leave event before the enter event and restarts the hover
 * animation. Select and Cancel write the selection into the scene's variable store and then start
 * closing. Update advances both frame lists by the scene's elapsed time and moves closing_ from
 * requested to closing. Draw cuts the two masks again only when the frame pair or the region
 * differs from the one recorded in cut_key_.
 */
#include "components/orva_map_image.h"

#include <algorithm>

#include "components/scene.h"
#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/error.h"
#include "images/mosa_collection.h"
#include "script/param_collection.h"

namespace orva {
namespace {

constexpr int32_t kKeyEnter = 0x0D, kKeyEscape = 0x1B, kKeySpace = 0x20, kKeyLeft = 0x25, kKeyUp = 0x26,
                  kKeyRight = 0x27, kKeyDown = 0x28;

// A mask of the frame's size: its own mask, or fully opaque for a frame without one.
void CopyMaskOf(TOrvaImageData& frame, TDIBX& out) {
  const TCustomDIBX& picture = frame.Picture();
  // The output is an 8-bit mask at the picture's size, with one mask value per pixel.
  out.SetSize(picture.GetWidth(), picture.GetHeight(), 8);
  if (TCustomDIBX* mask = frame.Mask()) {
    for (int32_t y = 0; y < out.GetHeight(); ++y) {
      for (int32_t x = 0; x < out.GetWidth(); ++x) out.SetPixel(x, y, mask->GetPixel(x, y));
    }
  } else {
    out.Fill(255);
  }
}

}  // namespace

// Registering as a right-click closer lets the scene call RightClickScrap. Without a scene nothing
// is registered.
TOrvaMapImage::TOrvaMapImage(TOrvaBaseList* scene) : TOrvaControl(scene) {
  if (scene != nullptr) scene->AddRightClickCloser(*this);
}

TOrvaMapImage::~TOrvaMapImage() {
  source_frames_.Clear();
  hover_frames_.Clear();
}

const PropertyRows& TOrvaMapImage::ClassRows() {
  using C = TOrvaMapImage;
  // Built once, on the first call: the control's rows extended with this type's properties.
  // PR_REPEAT has no setter, so it is read-only.
  static const PropertyRows rows = ExtendRows(TOrvaControl::ClassRows(), LT_MAPIMG,
                                              {
                                                  Row<PR_SOURCE, &C::GetSource, &C::SetSource>(),
                                                  Row<PR_HOVERSOURCE, &C::GetHoverSource, &C::SetHoverSource>(),
                                                  Row<PR_MAPSOURCE, &C::GetMapSource, &C::SetMapSource>(),
                                                  Row<PR_ALPHA, &C::GetAlpha, &C::SetAlpha>(),
                                                  Row<PR_BRIGHTNESS, &C::GetBrightness, &C::SetBrightness>(),
                                                  Row<PR_AUTOSCRAP, &C::GetAutoScrap, &C::SetAutoScrap>(),
                                                  Row<PR_RCLICKSCRAP, &C::GetRClickScrap, &C::SetRClickScrap>(),
                                                  Row<PR_PAUSED, &C::GetPaused, &C::SetPaused>(),
                                                  Row<PR_REPEAT, &C::GetRepeat, nullptr>(),
                                                  Row<PR_ONMAPIN, &C::GetOnMapIn, &C::SetOnMapIn>(),
                                                  Row<PR_ONMAPOUT, &C::GetOnMapOut, &C::SetOnMapOut>(),
                                                  Row<PR_ONSELECT, &C::GetOnSelect, &C::SetOnSelect>(),
                                                  Row<PR_ONIDLE, &C::GetOnIdle, &C::SetOnIdle>(),
                                              });
  return rows;
}

// Fills list from the scene's image cache. With no scene, no cache or an empty name, the list is
// emptied instead. Only frame 0 gets brightness_, and its delay becomes the time left on it. This
// matches Animate, which keeps the brightness on the shown frame only.
void TOrvaMapImage::LoadPicture(TOrvaImageList& list, const std::string& source) {
  TOrvaBaseList* scene = Scene();
  TMosaCollection* cache = scene != nullptr ? scene->ImageCache() : nullptr;
  if (cache == nullptr || source.empty()) {
    list.Clear();
    return;
  }
  list.Load(*cache, this, source, true);
  if (list.Count() > 0) {
    list.index = 0;
    list.Data(0).SetBrightness(brightness_);
    list.remaining = list.Data(0).Delay();
  }
}

void TOrvaMapImage::SetSource(std::string v) {
  Invalidate();
  source_ = std::move(v);
  LoadPicture(source_frames_, source_);
  const bool any = source_frames_.Count() > 0;
  // The component takes the first frame's size, or 0 by 0 when nothing loaded.
  SetWidth(any ? source_frames_.Data(0).Picture().GetWidth() : 0);
  SetHeight(any ? source_frames_.Data(0).Picture().GetHeight() : 0);
  // Clearing cut_key_ forces CutMasks to cut again. It compares frame addresses only, and a
  // reloaded list may reuse them.
  cut_key_ = {};
  Invalidate();
}

void TOrvaMapImage::SetHoverSource(std::string v) {
  hover_source_ = std::move(v);
  LoadPicture(hover_frames_, hover_source_);
  cut_key_ = {};
  Invalidate();
}

void TOrvaMapImage::SetMapSource(std::string v) {
  map_source_ = std::move(v);
  LoadMap();
}

void TOrvaMapImage::LoadMap() {
  // The regions are dropped and current_ is set to -1 directly, so no PR_ONMAPOUT is raised for
  // the region that was under the mouse.
  regions_.clear();
  current_ = -1;
  cut_key_ = {};
  Invalidate();
  TOrvaBaseList* scene = Scene();
  TMosaCollection* cache = scene != nullptr ? scene->ImageCache() : nullptr;
  if (cache == nullptr || map_source_.empty()) return;
  // A missing map file has no regions; a damaged one has none either and says so.
  try {
    // When ReadFile gives no value, regions_ stays empty with no log entry; only a thrown
    // EOrvaError is logged.
    if (std::optional<std::string> bytes = cache->ReadFile(map_source_)) {
      regions_ = ReadMapRegions({reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()});
    }
  } catch (const EOrvaError& e) {
    regions_.clear();
    cache->Log("damaged map file, no regions: " + map_source_ + ": " + e.what());
  }
}

void TOrvaMapImage::SetAlpha(int32_t v) {
  if (v == alpha_) return;
  alpha_ = v;
  Invalidate();
}

void TOrvaMapImage::SetBrightness(int32_t v) {
  if (v == brightness_) return;
  brightness_ = v;
  // Only the shown frame of each list takes the new value. The other frames keep 0 until Animate
  // or ChangeRegion makes them current.
  for (TOrvaImageList* list : {&source_frames_, &hover_frames_}) {
    if (list->IsValid(list->index)) list->Data(list->index).SetBrightness(v);
  }
  Invalidate();
}

std::vector<std::string> TOrvaMapImage::RegionParams(int32_t region) const {
  // The event parameters are the region's name, then its index as a decimal string, for example
  // {name, "2"}. region must be a valid index into regions_.
  return {regions_[static_cast<size_t>(region)].name, std::to_string(region)};
}

void TOrvaMapImage::ChangeRegion(int32_t region) {
  // An unchanged region does nothing, so repeated moves inside one region raise no events.
  // Otherwise the leave event for the old region goes out before the enter event for the new one.
  if (region == current_) return;
  const int32_t old = current_;
  current_ = region;
  if (old >= 0) RaiseEvent(PR_ONMAPOUT, on_map_out_, RegionParams(old), EventRule::kEveryTime);
  if (region >= 0) RaiseEvent(PR_ONMAPIN, on_map_in_, RegionParams(region), EventRule::kEveryTime);
  // The hover animation starts again in the new region.
  if (hover_frames_.Count() > 0) {
    // The frame being left is dimmed unless it is frame 0, which is brightened again just below.
    if (hover_frames_.IsValid(hover_frames_.index) && hover_frames_.index != 0) {
      hover_frames_.Data(hover_frames_.index).SetBrightness(0);
    }
    hover_frames_.index = 0;
    hover_frames_.Data(0).SetBrightness(brightness_);
    hover_frames_.remaining = hover_frames_.Data(0).Delay();
  }
  Invalidate();
}

void TOrvaMapImage::MouseMove(int32_t x, int32_t y) {
  TOrvaControl::MouseMove(x, y);
  if (IsEventSuppressed()) return;
  // Screen offsets are subtracted in 64 bits, so a far-off position can't overflow. A position
  // outside int32 range hits no region and counts as leaving.
  const int64_t local_x = int64_t{x} - GetScreenLeft(), local_y = int64_t{y} - GetScreenTop();
  int32_t found = -1;
  if (local_x >= INT32_MIN && local_x <= INT32_MAX && local_y >= INT32_MIN && local_y <= INT32_MAX) {
    // The first region containing the point wins, so overlapping regions resolve to the lower
    // index.
    for (size_t i = 0; i < regions_.size(); ++i) {
      if (regions_[i].Contains(static_cast<int32_t>(local_x), static_cast<int32_t>(local_y))) {
        found = static_cast<int32_t>(i);
        break;
      }
    }
  }
  // Calling ChangeRegion(-1) here covers moving off every region while still over the picture.
  ChangeRegion(found);
}

void TOrvaMapImage::MouseLeave() {
  TOrvaControl::MouseLeave();
  if (!IsEventSuppressed()) ChangeRegion(-1);
}

void TOrvaMapImage::Select() {
  // With no current region nothing is selected, so Enter or a click outside the regions does
  // nothing.
  if (current_ < 0) return;
  const MapRegion& region = regions_[static_cast<size_t>(current_)];
  TOrvaBaseList* scene = Scene();
  if (scene != nullptr && scene->VariableStore() != nullptr) {
    scene->VariableStore()->SetSelStr(region.name);
    scene->VariableStore()->SetSelIndex(current_);
  }
  // Raised with EventRule::kOnce, unlike the enter and leave events. Auto-scrap starts closing
  // only after this event is raised.
  RaiseEvent(PR_ONSELECT, on_select_, RegionParams(current_), EventRule::kOnce);
  if (auto_scrap_) StartClosing();
}

void TOrvaMapImage::Cancel() {
  TOrvaBaseList* scene = Scene();
  if (scene != nullptr && scene->VariableStore() != nullptr) {
    scene->VariableStore()->SetSelStr("");
    scene->VariableStore()->SetSelIndex(-1);
  }
  StartClosing();
}

void TOrvaMapImage::StartClosing() {
  // A request made while closing is already under way leaves the state as it is, so repeated
  // cancels don't restart the countdown.
  if (closing_ == 0) closing_ = kClosingRequested;
}

void TOrvaMapImage::MouseLeftDown(int32_t x, int32_t y) {
  TOrvaControl::MouseLeftDown(x, y);
  // Left clicks count when the mouse is not ignored or only right clicks are ignored. A paused
  // component ignores them.
  const bool accepts = IgnoreMouse() == IM_NONE || IgnoreMouse() == IM_RCLICK;
  if (accepts && !paused_ && !IsEventSuppressed()) Select();
}

void TOrvaMapImage::MouseRightDown(int32_t x, int32_t y) {
  const bool accepts = IgnoreMouse() == IM_NONE || IgnoreMouse() == IM_LCLICK;
  TOrvaBaseList* scene = Scene();
  // A cancelling right click clears the front base's right latch and skips the base handler, so
  // nothing else sees this press. Any other right press goes to the base class.
  if (rclick_scrap_ && accepts && !IsEventSuppressed() && scene != nullptr) {
    Cancel();
    // The right click is used up here.
    scene->FrontBase().mouse.right_latched = false;
    return;
  }
  TOrvaControl::MouseRightDown(x, y);
}

// Called by the scene for registered right-click closers. It returns true only when it cancelled.
// Unlike MouseRightDown, it does not check rclick_scrap_.
bool TOrvaMapImage::RightClickScrap() {
  const bool accepts = IgnoreMouse() == IM_NONE || IgnoreMouse() == IM_LCLICK;
  if (!accepts || IsEventSuppressed()) return false;
  Cancel();
  return true;
}

void TOrvaMapImage::KeyRepeat() {
  TOrvaBaseList* scene = Scene();
  if (scene != nullptr && !IsEventSuppressed()) {
    const auto count = static_cast<int32_t>(regions_.size());
    // Up/Left and Down/Right wrap around. With 3 regions, Up from 0 or from -1 gives 2, and Down
    // from 2 or from -1 gives 0. Only one key action runs per call, in this order of priority.
    if (count > 0 && (scene->KeyRepeated(kKeyUp) || scene->KeyRepeated(kKeyLeft))) {
      ChangeRegion(current_ <= 0 ? count - 1 : current_ - 1);
    } else if (count > 0 && (scene->KeyRepeated(kKeyDown) || scene->KeyRepeated(kKeyRight))) {
      ChangeRegion(current_ < 0 || current_ >= count - 1 ? 0 : current_ + 1);
    } else if (scene->KeyRepeated(kKeyEscape) && rclick_scrap_) {
      Cancel();
    } else if (scene->KeyRepeated(kKeyEnter) || scene->KeyRepeated(kKeySpace)) {
      Select();
    }
  }
  // The base handler runs whether or not a key was handled above.
  TOrvaControl::KeyRepeat();
}

bool TOrvaMapImage::Animate(TOrvaImageList& list, uint32_t elapsed) {
  // A list of fewer than two frames never animates.
  if (list.Count() < 2 || !list.IsValid(list.index)) return false;
  int64_t total = 0;
  // Each delay counts as at least 1, so total is never 0 and the stepping loop always ends.
  for (int i = 0; i < list.Count(); ++i) total += std::max(1, list.Data(i).Delay());
  // Whole rounds change nothing: only the rest is stepped through.
  int64_t remaining = int64_t{list.remaining} - elapsed % static_cast<uint64_t>(total);
  const int32_t before = list.index;
  int32_t index = before;
  // Example with delays 100, 100, 100, remaining 50 and 720 elapsed: 720 % 300 = 120, so remaining
  // becomes -70. One step to the next frame adds 100, leaving 30 on that frame.
  while (remaining < 1) {
    index = (index + 1) % list.Count();
    remaining += std::max(1, list.Data(index).Delay());
  }
  list.remaining = static_cast<int32_t>(std::min<int64_t>(remaining, INT32_MAX));
  if (index == before) return false;
  // The frame being left is reset to brightness 0 and the new one takes brightness_, so only the
  // shown frame is lit.
  list.Data(before).SetBrightness(0);
  list.index = index;
  list.Data(index).SetBrightness(brightness_);
  return true;
}

bool TOrvaMapImage::Update() {
  // Once in kClosing, every call returns true. The first Update after StartClosing moves to
  // kClosing and returns false, and the one after that returns true.
  if (closing_ == kClosing) return true;
  if (closing_ == kClosingRequested) {
    closing_ = kClosing;
    return false;
  }
  // While animation is paused no frame advances, but the closing steps above still run.
  if (GetAniPaused()) return false;
  TOrvaBaseList* scene = Scene();
  const uint32_t elapsed = scene != nullptr ? scene->FrameElapsed() : 0;
  if (Animate(source_frames_, elapsed)) Invalidate();
  // The hover list animates only while a region is current; outside the regions its time stands
  // still.
  if (current_ >= 0 && Animate(hover_frames_, elapsed)) Invalidate();
  return false;
}

void TOrvaMapImage::CutMasks(TOrvaImageData& source, TOrvaImageData* hover) {
  // The masks are reused while the same source frame, hover frame and region are shown, and any
  // frame change from Animate cuts them again. current_ must index regions_, which Draw checks
  // before calling.
  const CutKey key{&source, hover, current_};
  if (key == cut_key_) return;
  cut_key_ = key;
  const MapRegion& region = regions_[static_cast<size_t>(current_)];
  CopyMaskOf(source, source_cut_);
  if (hover != nullptr) {
    CopyMaskOf(*hover, hover_cut_);
  }
  std::vector<MapRegion::Run> runs;
  // Runs from RowRuns are walked left to right for each row. With inside set, each run's pixels
  // are cleared; otherwise the gaps before each run and after the last run are cleared. For width
  // 10 and runs 2..4 and 7..7, the source loses 2, 3, 4 and 7, and the hover loses 0, 1, 5, 6, 8
  // and 9.
  const auto paint = [&](TDIBX& mask, bool inside) {
    for (int32_t y = 0; y < mask.GetHeight(); ++y) {
      region.RowRuns(y, 0, mask.GetWidth(), runs);
      int64_t x = 0;
      for (const MapRegion::Run& run : runs) {
        const int64_t clear_from = inside ? run.first : x, clear_to = inside ? run.last + 1 : run.first;
        for (int64_t i = clear_from; i < clear_to; ++i) mask.SetPixel(static_cast<int32_t>(i), y, 0);
        x = run.last + 1;
      }
      if (!inside) {
        for (int64_t i = x; i < mask.GetWidth(); ++i) mask.SetPixel(static_cast<int32_t>(i), y, 0);
      }
    }
  };
  paint(source_cut_, true);
  if (hover != nullptr) paint(hover_cut_, false);
}

void TOrvaMapImage::DrawFrame(TCustomDIBX& target, TOrvaImageData& frame, TCustomDIBX* mask) {
  TCustomDIBX& picture = frame.Picture();
  const TRect whole = picture.GetBounds();
  const int32_t x = GetScreenLeft(), y = GetScreenTop();
  // At alpha 256 and above the frame is drawn additively, with strength alpha_ - 256 capped at
  // 255: 300 gives 44 and 600 gives 255. Below 256, alpha_ itself is the blend level.
  const int32_t strength = std::min(alpha_ - 256, 255);
  if (mask != nullptr) {
    if (alpha_ >= 256) {
      target.DrawMaskedAdd(x, y, picture, whole, false, false, *mask, strength);
    } else {
      target.DrawMaskedAlpha(x, y, picture, whole, false, false, *mask, alpha_);
    }
  } else if (alpha_ >= 256) {
    target.DrawAdd(x, y, picture, whole, true, false, false, strength);
  } else {
    target.DrawAlpha(x, y, picture, whole, true, false, false, alpha_);
  }
}

void TOrvaMapImage::Draw(TCustomDIBX& surface) {
  // Nothing of the picture is drawn when it is hidden, when alpha is below 1, or when there is no
  // current source frame. Children are drawn in every case.
  if (OwnVisible() && alpha_ >= 1 && source_frames_.IsValid(source_frames_.index)) {
    TOrvaImageData& source = source_frames_.Data(source_frames_.index);
    TOrvaImageData* hover =
        hover_frames_.IsValid(hover_frames_.index) ? &hover_frames_.Data(hover_frames_.index) : nullptr;
    // A current_ outside regions_ draws the plain picture with its own mask, so CutMasks never
    // indexes past the regions.
    if (current_ < 0 || static_cast<size_t>(current_) >= regions_.size()) {
      DrawFrame(surface, source, source.Mask());
    } else {
      CutMasks(source, hover);
      DrawFrame(surface, source, &source_cut_);
      if (hover != nullptr) DrawFrame(surface, *hover, &hover_cut_);
    }
  }
  DrawChildren(surface);
}

void TOrvaMapImage::WriteTo(ByteWriter& writer) const {
  // The field order here must match ReadFrom's for the newest record version.
  TOrvaControl::WriteTo(writer);
  writer.String(source_);
  writer.String(hover_source_);
  writer.String(map_source_);
  writer.I32(alpha_);
  writer.I32(brightness_);
  writer.String(on_map_in_);
  writer.String(on_map_out_);
  writer.Bool(auto_scrap_);
  writer.Bool(rclick_scrap_);
  writer.String(on_idle_);
  writer.Bool(paused_);
  writer.String(on_select_);
  writer.I32(closing_);
}

void TOrvaMapImage::ReadFrom(ByteReader& reader, int32_t version) {
  TOrvaControl::ReadFrom(reader, version);
  // The names are held until the end, so SetSource and SetHoverSource run after the base record.
  // SetSource then replaces the width and height read by the base with the first frame's size.
  std::string source = reader.String();
  std::string hover = reader.String();
  std::string map = reader.String();
  alpha_ = reader.I32();
  brightness_ = reader.I32();
  on_map_in_ = reader.String();
  on_map_out_ = reader.String();
  auto_scrap_ = reader.Bool();
  rclick_scrap_ = reader.Bool();
  // The idle event, pause flag and select event exist from version 104, and the closing state from
  // 115. Older records keep the defaults for the first three and read closing as 0.
  if (version >= 104) {
    on_idle_ = reader.String();
    paused_ = reader.Bool();
    on_select_ = reader.String();
  }
  closing_ = version >= 115 ? reader.I32() : 0;
  // Only the closing states are kept; anything else reads as open.
  if (closing_ != kClosingRequested && closing_ != kClosing) closing_ = 0;
  SetSource(std::move(source));
  SetHoverSource(std::move(hover));
  // The map loads after the pictures, and current_ starts at -1 with no region events raised.
  map_source_ = std::move(map);
  LoadMap();
}

}  // namespace orva
