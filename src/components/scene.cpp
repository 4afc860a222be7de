/*
 * Owns the two screen bases and every registered component, and keeps a per-name count so that
 * name lookups can be rejected quickly. `update_idle_` runs parallel to `items_`, one flag per
 * item, so each insert or erase must touch both vectors together. Deletion is deferred:
 * `ScheduleDelete` queues an item and frees its name, and `Update` destroys queued items after its
 * pass. Cached hover, focus and hit state point at controls, so `Forget` and `ForgetHit` clear
 * those pointers whenever a control goes away.
 */
#include "components/scene.h"

#include <algorithm>

#include "components/orva_history.h"
#include "components/orva_read_list.h"
#include "core/error.h"
#include "core/limits.h"
#include "scenario/event_queue.h"

namespace orva {
namespace {

// Base names start with the `\x01` byte. `kBackBaseName` is that byte alone, and the lookups map
// it to whichever base is currently at the back.
const std::string kBase0Name =
    "\x01"
    "BASE0";
const std::string kBase1Name =
    "\x01"
    "BASE1";
const std::string kBackBaseName = "\x01";

}  // namespace

// `MakeBases` sizes the new bases from the current `width_` and `height_` members.
TOrvaBaseList::TOrvaBaseList(TTimerList& events)
    : events_(&events), history_(std::make_unique<TOrvaNewHistory>()), read_marks_(std::make_unique<TOrvaReadList>()) {
  MakeBases();
}

// Items are popped last first, and their idle flags with them, while both bases still exist. The
// bases are released last.
TOrvaBaseList::~TOrvaBaseList() {
  while (!items_.empty()) {
    items_.pop_back();
    update_idle_.pop_back();
  }
  bases_[0].reset();
  bases_[1].reset();
}

void TOrvaBaseList::MakeBases() {
  // The mouse position of each old base is saved so that it carries over to the rebuilt base.
  int32_t x[2] = {0, 0}, y[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    if (bases_[i] != nullptr) {
      x[i] = bases_[i]->mouse.x;
      y[i] = bases_[i]->mouse.y;
    }
  }
  ForgetHit();
  last_hit_ = nullptr;
  for (int i = 0; i < 2; ++i) {
    bases_[i].reset();
    bases_[i] = std::make_unique<TOrvaBase>(this, i == 0 ? kBase0Name : kBase1Name);
    bases_[i]->Resize(width_, height_);
    bases_[i]->mouse.x = x[i];
    bases_[i]->mouse.y = y[i];
  }
}

// Both sides must lie in 1..`limits::kMaxScreenSide`. For example, 0 x 480 throws and leaves the
// old size unchanged.
void TOrvaBaseList::SetSize(int32_t width, int32_t height) {
  if (width < 1 || height < 1 || width > limits::kMaxScreenSide || height > limits::kMaxScreenSide) {
    throw EOrvaError("screen size " + std::to_string(width) + " x " + std::to_string(height) + " is not possible");
  }
  width_ = width;
  height_ = height;
  for (auto& base : bases_) base->Resize(width, height);
  ForgetHit();
}

void TOrvaBaseList::SwitchFront(int index, bool restart) {
  // Only the low bit is used, so an index of 3 selects base 1.
  front_ = index & 1;
  ForgetHit();
  if (restart) {
    for (auto& base : bases_) base->WantsFullRedraw();
  }
  // Focus on a control of the old front base is dropped, and focus is recomputed.
  if (focus_ != nullptr && focus_->GetBase() != &FrontBase()) {
    SetFocus(nullptr);
    RequestFocusRecompute();
  }
}

// ---- registration and names

void TOrvaBaseList::Register(std::unique_ptr<TOrvaObject> item) {
  TOrvaObject& added = *item;
  items_.push_back(std::move(item));
  // The idle flag is read once here. Later changes must be reported through `UpdateIdleChanged`.
  update_idle_.push_back(added.UpdateIdle() ? 1 : 0);
  NameIndexAdd(added.GetName());
  // The old name is counted first so that `Rename` can uncount it before it adds the generated
  // name.
  if (added.WantsAutoName()) Rename(added, UniqueName("object"));
}

void TOrvaBaseList::NameIndexAdd(const std::string& name) {
  // Empty names are never counted, so an unnamed item cannot be found by name.
  if (!name.empty()) ++name_counts_[name];
}

void TOrvaBaseList::NameIndexRemove(const std::string& name) {
  if (name.empty()) return;
  auto it = name_counts_.find(name);
  if (it != name_counts_.end() && --it->second <= 0) name_counts_.erase(it);
}

void TOrvaBaseList::Rename(TOrvaObject& item, std::string name) {
  const TOrvaControl* control = item.AsControl();
  // Bases keep their names outside the count index.
  if (control != nullptr && control->IsBase()) {
    item.StoreName(std::move(name));
    return;
  }
  NameIndexRemove(item.GetName());
  NameIndexAdd(name);
  item.StoreName(std::move(name));
}

bool TOrvaBaseList::IsRegistered(const TOrvaObject* item) const {
  if (item == nullptr) return false;
  return std::any_of(items_.begin(), items_.end(), [item](const auto& owned) { return owned.get() == item; });
}

TOrvaObject* TOrvaBaseList::FindItem(const std::string& name) const {
  // An empty name or the BASE0 name means the current front base here, unlike in `FindControl`,
  // which maps BASE0 to base 0.
  if (name.empty() || name == kBase0Name) return bases_[front_].get();
  if (name == kBackBaseName || name == kBase1Name) return bases_[front_ ^ 1].get();
  return OtherNamed(name, nullptr);
}

TOrvaControl* TOrvaBaseList::FindControl(const std::string& name) const {
  if (name.empty()) return bases_[front_].get();
  if (name == kBackBaseName) return bases_[front_ ^ 1].get();
  if (name == kBase0Name) return bases_[0].get();
  if (name == kBase1Name) return bases_[1].get();
  // A name missing from the counts cannot match, so the linear scan is skipped.
  if (!name_counts_.contains(name)) return nullptr;
  for (const auto& item : items_) {
    // Returns the earliest registered control with that name, passing over non-control items.
    if (TOrvaControl* control = item->AsControl(); control != nullptr && item->Name() == name) return control;
  }
  return nullptr;
}

TOrvaObject* TOrvaBaseList::OtherNamed(const std::string& name, const TOrvaObject* self) const {
  if (name.empty() || !name_counts_.contains(name)) return nullptr;
  for (const auto& item : items_) {
    // Skips `self`, so callers can ask whether any other item already uses a name.
    if (item.get() != self && item->Name() == name) return item.get();
  }
  return nullptr;
}

std::string TOrvaBaseList::UniqueName(const std::string& prefix) const {
  // Tries prefix0, prefix1, and so on, for example "object0", and returns the first name with no
  // count entry.
  for (uint64_t n = 0;; ++n) {
    std::string name = prefix + std::to_string(n);
    if (!name_counts_.contains(name)) return name;
  }
}

int TOrvaBaseList::IndexOfName(const std::string& name) const {
  if (name.empty() || !name_counts_.contains(name)) return -1;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i]->Name() == name) return static_cast<int>(i);
  }
  return -1;
}

int TOrvaBaseList::ListNames(std::vector<std::string>& names, uint8_t type, const TOrvaControl* parent,
                             bool any_parent) const {
  // With no parent filter and no parent given, nothing is listed.
  if (!any_parent && parent == nullptr) return 0;
  int count = 0;
  for (const auto& item : items_) {
    if (type != LT_NONE && item->GetCompoType() != type) continue;
    if (IsDeletePending(*item)) continue;
    if (!any_parent) {
      const TOrvaControl* control = item->AsControl();
      if (control == nullptr || control->Parent() != parent) continue;
    }
    // Appends to `names` without clearing it first; the return value counts only the names added
    // by this call.
    names.push_back(item->GetName());
    ++count;
  }
  return count;
}

// ---- deletion

void TOrvaBaseList::ScheduleDelete(TOrvaObject& item) {
  const TOrvaControl* control = item.AsControl();
  // Bases are never deleted.
  if (control != nullptr && control->IsBase()) return;
  if (IsDeletePending(item)) return;
  pending_.push_back(&item);
  // Clearing the name frees it at once, so a new item can take it before the actual destruction.
  Rename(item, {});
}

bool TOrvaBaseList::IsDeletePending(const TOrvaObject& item) const {
  return !pending_.empty() && std::find(pending_.begin(), pending_.end(), &item) != pending_.end();
}

void TOrvaBaseList::Destroy(TOrvaObject& item) {
  if (TOrvaControl* control = item.AsControl()) {
    // Bases are never destroyed.
    if (control->IsBase()) return;
    // Children go first, the last one first, so that none outlives its parent.
    while (!control->Children().empty()) Destroy(*control->Children().back());
    control->Invalidate();
    control->DetachFromParent();
  }
  pending_.erase(std::remove(pending_.begin(), pending_.end(), &item), pending_.end());
  auto it = std::find_if(items_.begin(), items_.end(), [&item](const auto& owned) { return owned.get() == &item; });
  if (it == items_.end()) return;
  const size_t index = static_cast<size_t>(it - items_.begin());
  // Keeps the update loop on the same next item. For example, if the position is 5 and item 2 is
  // removed, the position becomes 4, which is where the old item 5 now sits.
  if (index < update_position_) --update_position_;
  NameIndexRemove(item.GetName());
  std::unique_ptr<TOrvaObject> doomed = std::move(*it);
  items_.erase(it);
  update_idle_.erase(update_idle_.begin() + static_cast<std::ptrdiff_t>(index));
  // The object is destroyed only after it has been taken out of both vectors.
  doomed.reset();
}

void TOrvaBaseList::UpdateIdleChanged(const TOrvaObject& item) {
  auto it = std::find_if(items_.begin(), items_.end(), [&item](const auto& owned) { return owned.get() == &item; });
  // Items that are not registered are ignored.
  if (it != items_.end()) update_idle_[static_cast<size_t>(it - items_.begin())] = item.UpdateIdle() ? 1 : 0;
}

void TOrvaBaseList::Forget(const TOrvaControl& control) {
  ForgetHit();
  if (last_hit_ == &control) last_hit_ = nullptr;
  // Clears every cached pointer to the control so that none of them dangles after it is removed.
  std::erase(rclick_closers_, &control);
  if (focus_ == &control) {
    focus_ = nullptr;
    focus_recompute_ = true;
  }
  for (auto& base : bases_) {
    if (base != nullptr && base->mouse.hover == &control) {
      base->mouse.hover = nullptr;
      base->mouse.left_capture = false;
      base->mouse.right_capture = false;
    }
  }
}

void TOrvaBaseList::AddRightClickCloser(TOrvaControl& control) {
  // A control is added at most once.
  if (std::find(rclick_closers_.begin(), rclick_closers_.end(), &control) == rclick_closers_.end()) {
    rclick_closers_.push_back(&control);
  }
}

TDIBX& TOrvaBaseList::HighlightPattern() {
  // Built on first use as a 2x2 checkerboard with black where x+y is even and white elsewhere.
  if (highlight_pattern_ == nullptr) {
    auto pattern = std::make_unique<TDIBX>();
    pattern->SetSize(2, 2, 32);
    const auto black = static_cast<uint32_t>(pattern->ColorToPixel(0x000000));
    const auto white = static_cast<uint32_t>(pattern->ColorToPixel(0xFFFFFF));
    for (int32_t y = 0; y < 2; ++y) {
      for (int32_t x = 0; x < 2; ++x) pattern->SetPixel(x, y, (x + y) % 2 == 0 ? black : white);
    }
    highlight_pattern_ = std::move(pattern);
  }
  return *highlight_pattern_;
}

void TOrvaBaseList::Reset() {
  while (!items_.empty()) Destroy(*items_.back());
  pending_.clear();
  name_counts_.clear();
  events_->Clear();
  focus_ = nullptr;
  focus_recompute_ = false;
  // Rebuilds the bases at the current size, keeping the mouse positions.
  MakeBases();
}

// ---- frame turn

void TOrvaBaseList::Update() {
  // Both bases are updated before any component.
  bases_[0]->Update();
  bases_[1]->Update();
  // The position is read anew each step: items may be added or destroyed by the updates.
  update_position_ = 0;
  while (update_position_ < items_.size()) {
    // Jumps to the next zero flag in one search; if none is left, the position becomes
    // `items_.size()` and the loop ends.
    if (update_idle_[update_position_] != 0) {
      // Still components are passed by in the compact row, without touching them.
      const auto next = std::find(update_idle_.begin() + static_cast<std::ptrdiff_t>(update_position_),
                                  update_idle_.end(), uint8_t{0});
      update_position_ = static_cast<size_t>(next - update_idle_.begin());
      continue;
    }
    TOrvaObject& item = *items_[update_position_];
    const bool in_cabinet = item.IsInCabinet();
    // OnIdle is raised even for paused or pending items; only cabinet items skip it.
    if (!in_cabinet) item.RaiseEvent(PR_ONIDLE, item.GetOnIdle(), {}, EventRule::kOnce);
    if (item.GetPaused() || in_cabinet || IsDeletePending(item)) {
      ++update_position_;
      continue;
    }
    // An update that returns true destroys its item, and the position stays put because the next
    // item shifts into it.
    if (item.Update()) {
      Destroy(item);
    } else {
      ++update_position_;
    }
  }
  // Takes the queue, including deletions scheduled during this pass, and leaves `pending_` empty.
  const std::vector<TOrvaObject*> doomed = std::move(pending_);
  pending_.clear();
  for (TOrvaObject* item : doomed) {
    // Items already destroyed during the pass, as children or through their own update, are
    // skipped.
    if (IsRegistered(item)) Destroy(*item);
  }
}

void TOrvaBaseList::Draw() {
  bases_[0]->DrawDirty();
  bases_[1]->DrawDirty();
}

void TOrvaBaseList::ClearDirty() {
  for (auto& base : bases_) base->Dirty().Clear();
}

void TOrvaBaseList::AreaChanged(const TOrvaBase& base, const TRect& area) {
  // The cached hit is discarded only when the changed area on the front base covers the mouse.
  if (hit_known_ && &base == bases_[front_].get() && area.Contains(base.mouse.x, base.mouse.y)) hit_known_ = false;
}

void TOrvaBaseList::AddDirtyRect(TOrvaBase& base, const TRect& rect) {
  AreaChanged(base, rect);
  // The rectangle is clipped to the base bounds before it is recorded as dirty.
  base.Dirty().Add(Intersect(rect, TRect{0, 0, base.GetWidth(), base.GetHeight()}));
}

}  // namespace orva
