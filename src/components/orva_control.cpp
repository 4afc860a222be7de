/*
 * The base of every placed component: a node in a tree of controls under a screen, with its
 * geometry, clip, visibility, focus rules, mouse and key events and the drawing walk. A screen
 * position is worked out from the parent's screen position and scroll, the zoom, the offsets and
 * the flips. It is kept in a cache that ForgetScreenPosition drops down the subtree. Children stay
 * sorted by SortsBefore, and a parent keeps a row of its children's drawn rectangles, refreshed
 * from slots the children report. Setters call Invalidate before and after a change, so both the
 * old and the new area are repainted.
 */
#include "components/orva_control.h"

#include <algorithm>
#include <cmath>

#include "components/scene.h"
#include "core/error.h"
#include "core/limits.h"
#include "render/custom_dibx.h"

namespace orva {
namespace {

// v × z / 256, truncated towards zero, skipped at 256; wraps as 32-bit.
int32_t Scaled(int32_t v, int32_t z) {
  // With z 128, 100 becomes 50 and -3 becomes -1, since the division truncates towards zero.
  if (z == 256) return v;
  return static_cast<int32_t>(int64_t{v} * z / 256);
}

// Keeps the low 32 bits of a result worked out in 64.
int32_t Wrap(int64_t v) { return static_cast<int32_t>(v); }

// The depth of the deepest control in the subtree, counting the control as 1.
int SubtreeHeight(const TOrvaControl& control) {
  // A leaf gives 1, and a control with one leaf child gives 2.
  int deepest = 0;
  for (const TOrvaControl* child : control.Children()) deepest = std::max(deepest, SubtreeHeight(*child));
  return deepest + 1;
}

int Depth(const TOrvaControl* control) {
  // Counts the control and every ancestor; null gives 0.
  int depth = 0;
  for (; control != nullptr; control = control->Parent()) ++depth;
  return depth;
}

}  // namespace

// The order children are kept and drawn in, bottom first. System-named controls lie lowest and the
// snapshot lies above everything. The rest go by priority plus offset, and equal sums go by name,
// so "a" lies under "b".
bool SortsBefore(const TOrvaObject& a, const TOrvaObject& b) {
  const std::string& an = a.Name();
  const std::string& bn = b.Name();
  const bool a_top = an == kSnapshotName;
  const bool b_top = bn == kSnapshotName;
  if (a_top != b_top) return b_top;
  const bool a_system = IsSystemName(an);
  const bool b_system = IsSystemName(bn);
  if (a_system != b_system) return a_system;
  // Summed in 64 bits, so a large priority and offset cannot overflow.
  const int64_t ap = int64_t{a.GetPriority()} + a.PriorityOffset();
  const int64_t bp = int64_t{b.GetPriority()} + b.PriorityOffset();
  if (ap != bp) return ap < bp;
  return an < bn;
}

TOrvaControl::TOrvaControl(TOrvaBaseList* scene) : TOrvaObject(scene) {
  // With nothing focused, a new control may be the one to take focus.
  if (scene != nullptr && scene->Focus() == nullptr) scene->RequestFocusRecompute();
}

TOrvaControl::~TOrvaControl() {
  if (TOrvaBaseList* scene = Scene()) scene->Forget(*this);
}

const PropertyRows& TOrvaControl::ClassRows() {
  using C = TOrvaControl;
  static const PropertyRows rows = ExtendRows(TOrvaObject::ClassRows(), LT_NONE,
                                              {
                                                  Row<PR_PARENT, &C::GetParentName, &C::SetParentName>(),
                                                  Row<PR_LEFT, &C::GetLeft, &C::SetLeft>(),
                                                  Row<PR_TOP, &C::GetTop, &C::SetTop>(),
                                                  Row<PR_WIDTH, &C::GetWidth, &C::SetWidth>(),
                                                  Row<PR_HEIGHT, &C::GetHeight, &C::SetHeight>(),
                                                  Row<PR_COLOR, &C::GetColor, &C::SetColor>(),
                                                  Row<PR_OFFSETX, &C::GetOffsetX, &C::SetOffsetX>(),
                                                  Row<PR_OFFSETY, &C::GetOffsetY, &C::SetOffsetY>(),
                                                  Row<PR_ONMOUSEMOVE, &C::GetOnMouseMove, &C::SetOnMouseMove>(),
                                                  Row<PR_ONMOUSEOUT, &C::GetOnMouseOut, &C::SetOnMouseOut>(),
                                                  Row<PR_ONLBTNDOWN, &C::GetOnLBtnDown, &C::SetOnLBtnDown>(),
                                                  Row<PR_ONLBTNUP, &C::GetOnLBtnUp, &C::SetOnLBtnUp>(),
                                                  Row<PR_ONRBTNDOWN, &C::GetOnRBtnDown, &C::SetOnRBtnDown>(),
                                                  Row<PR_ONRBTNUP, &C::GetOnRBtnUp, &C::SetOnRBtnUp>(),
                                                  Row<PR_ONWHEELDOWN, &C::GetOnWheelDown, &C::SetOnWheelDown>(),
                                                  Row<PR_ONWHEELUP, &C::GetOnWheelUp, &C::SetOnWheelUp>(),
                                                  Row<PR_VISIBLE, &C::GetVisible, &C::SetVisible>(),
                                                  Row<PR_IGNOREMOUSE, &C::GetIgnoreMouse, &C::SetIgnoreMouse>(),
                                                  Row<PR_CURSOR, &C::GetCursor, &C::SetCursor>(),
                                                  Row<PR_POSZOOMED, &C::GetPosZoomed, &C::SetPosZoomed>(),
                                                  Row<PR_ONMOUSEIN, &C::GetOnMouseIn, &C::SetOnMouseIn>(),
                                                  Row<PR_CLIPLEFT, &C::GetClipLeft, &C::SetClipLeft>(),
                                                  Row<PR_CLIPTOP, &C::GetClipTop, &C::SetClipTop>(),
                                                  Row<PR_CLIPWIDTH, &C::GetClipWidth, &C::SetClipWidth>(),
                                                  Row<PR_CLIPHEIGHT, &C::GetClipHeight, &C::SetClipHeight>(),
                                                  Row<PR_ANIPAUSED, &C::GetAniPaused, &C::SetAniPaused>(),
                                                  Row<PR_PLAYING, &C::GetPlaying, nullptr>(),
                                                  Row<PR_ONKEYDOWN, &C::GetOnKeyDown, &C::SetOnKeyDown>(),
                                                  Row<PR_ONKEYUP, &C::GetOnKeyUp, &C::SetOnKeyUp>(),
                                                  Row<PR_ONKEYREPEAT, &C::GetOnKeyRepeat, &C::SetOnKeyRepeat>(),
                                                  Row<PR_HANDLEKEY, &C::GetHandleKey, &C::SetHandleKey>(),
                                                  Row<PR_ONFOCUSIN, &C::GetOnFocusIn, &C::SetOnFocusIn>(),
                                                  Row<PR_ONFOCUSOUT, &C::GetOnFocusOut, &C::SetOnFocusOut>(),
                                                  Row<PR_PLUSX, &C::GetPlusX, &C::SetPlusX>(),
                                                  Row<PR_PLUSY, &C::GetPlusY, &C::SetPlusY>(),
                                              });
  return rows;
}

// Controls: a control already bearing the name steps aside to name_N instead of being deleted.
void TOrvaControl::SetName(std::string name) {
  // The screens keep their names: lookups and records depend on them.
  if (name == GetName() || IsBase()) return;
  TOrvaBaseList* scene = Scene();
  if (scene == nullptr) return TOrvaObject::SetName(std::move(name));
  // The holder steps aside to the first free name_N. "door" becomes "door_2". "door_3" restarts
  // its count at 3, which is its own name, and so becomes "door_4" if that is free. "a_1" is not a
  // step, so it becomes "a_1_2".
  if (TOrvaObject* other = scene->OtherNamed(name, this)) {
    const std::string held = other->GetName();
    std::string stem = held;
    uint32_t start = 2;
    // An underscore (after the first byte) followed by a decimal number above 1 is a former step.
    for (size_t i = held.size(); i-- > 1;) {
      if (held[i] != '_') continue;
      const std::string digits = held.substr(i + 1);
      // At most nine digits, so the value fits 32 bits for stoul and the cast.
      if (!digits.empty() && digits.size() <= 9 &&
          std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        const uint32_t n = static_cast<uint32_t>(std::stoul(digits));
        if (n > 1) {
          stem = held.substr(0, i);
          start = n;
        }
      }
      // Only the last underscore is looked at, whether or not a number follows it.
      break;
    }
    std::string candidate;
    // A 64-bit counter cannot wrap back onto names already tried.
    for (uint64_t n = start;; ++n) {
      candidate = stem + "_" + std::to_string(n);
      if (scene->OtherNamed(candidate, nullptr) == nullptr) break;
    }
    scene->Rename(*other, candidate);
    if (TOrvaControl* moved = other->AsControl(); moved != nullptr && moved->Parent() != nullptr) {
      moved->Parent()->SortChildren();
    }
  }
  // The name takes part in the sibling order, so both lists are re-sorted after the renames.
  scene->Rename(*this, std::move(name));
  if (parent_ != nullptr) parent_->SortChildren();
}

void TOrvaControl::SetPriority(int32_t priority) {
  // The control is repainted on both sides of the change, since the stacking order moves with the
  // priority.
  Invalidate();
  TOrvaObject::SetPriority(priority);
  Invalidate();
}

void TOrvaControl::SetPriorityOffset(int32_t offset) {
  if (offset == PriorityOffset()) return;
  Invalidate();
  TOrvaObject::SetPriorityOffset(offset);
  Invalidate();
}

void TOrvaControl::PriorityChanged() {
  // Priority takes part in the sibling order, so the parent re-sorts.
  if (parent_ != nullptr) parent_->SortChildren();
}

// ---- geometry

void TOrvaControl::SetGeometry(int32_t& field, int32_t value, bool position) {
  if (field == value) return;
  Invalidate();
  field = value;
  // Setting left or top directly zeroes the motion position on that axis.
  if (&field == &left_) motion_left_ = 0;
  if (&field == &top_) motion_top_ = 0;
  // A mirrored control is anchored from its right or bottom edge: its size moves it too.
  ForgetScreenPosition();
  Invalidate();
  // Only position fields tell the subtree; a size change has already dropped the screen positions
  // above.
  if (position) PositionChanged();
}

void TOrvaControl::SetLeft(int32_t v) { SetGeometry(left_, v, true); }
void TOrvaControl::SetTop(int32_t v) { SetGeometry(top_, v, true); }
void TOrvaControl::SetWidth(int32_t v) { SetGeometry(width_, v, false); }
void TOrvaControl::SetHeight(int32_t v) { SetGeometry(height_, v, false); }
void TOrvaControl::SetOffsetX(int32_t v) { SetGeometry(offset_x_, v, true); }
void TOrvaControl::SetOffsetY(int32_t v) { SetGeometry(offset_y_, v, true); }
void TOrvaControl::SetPlusX(int32_t v) { SetGeometry(plus_x_, v, true); }
void TOrvaControl::SetPlusY(int32_t v) { SetGeometry(plus_y_, v, true); }

void TOrvaControl::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  // All four fields change in one step, with one repaint before and one after instead of one pair
  // per field.
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  Invalidate();
  if (left != left_) motion_left_ = 0;
  if (top != top_) motion_top_ = 0;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  ForgetScreenPosition();
  Invalidate();
  PositionChanged();
}

void TOrvaControl::SetPosZoomed(bool v) {
  if (pos_zoomed_ == v) return;
  Invalidate();
  pos_zoomed_ = v;
  ForgetScreenPosition();
  Invalidate();
  PositionChanged();
}

void TOrvaControl::SetClip(int32_t& field, int32_t value) {
  if (field == value) return;
  Invalidate();
  field = value;
  Invalidate();
  // Children hear of the clip through ClipChanged, which passes it down the tree.
  ClipChanged();
}

void TOrvaControl::SetClipLeft(int32_t v) { SetClip(clip_left_, v); }
void TOrvaControl::SetClipTop(int32_t v) { SetClip(clip_top_, v); }
void TOrvaControl::SetClipWidth(int32_t v) { SetClip(clip_width_, v); }
void TOrvaControl::SetClipHeight(int32_t v) { SetClip(clip_height_, v); }

void TOrvaControl::SetColor(int32_t v) {
  // There is no early return, so setting the same colour still repaints.
  color_ = v;
  Invalidate();
}

// Gives the position within the parent. It starts from the motion position if there is one, else
// from the own coordinate, zoomed when PosZoomed. It subtracts the offset scaled by the zoom,
// measured from the far edge when flipped, and adds Plus. For left 100, offset 20, zoom 128, not
// zoomed: 100 - 10 = 90. Flipped with width 64, the anchor is 54, giving 46.
int32_t TOrvaControl::LocalAxis(bool vertical) const {
  const int32_t z = vertical ? GetZoomY() : GetZoomX();
  int32_t anchor = Scaled(vertical ? offset_y_ : offset_x_, z);
  if (vertical ? GetFlipV() : GetFlipH()) anchor = Wrap(int64_t{vertical ? GetHeight() : GetWidth()} - anchor);
  const int32_t own = vertical ? top_ : left_;
  const int32_t base = HasMotion() ? (vertical ? motion_top_ : motion_left_) : (pos_zoomed_ ? Scaled(own, z) : own);
  return Wrap(int64_t{base} - anchor + (vertical ? plus_y_ : plus_x_));
}

// Works as LocalAxis does, moved by the parent's screen position less its scroll. The flipped
// anchor here counts from the last pixel, width - 1.
int32_t TOrvaControl::ScreenAxis(bool vertical) const {
  const int32_t plus = vertical ? plus_y_ : plus_x_;
  int64_t parent_origin = 0;
  if (parent_ != nullptr) {
    parent_origin = int64_t{vertical ? parent_->GetScreenTop() : parent_->GetScreenLeft()} -
                    (vertical ? parent_->GetScrollY() : parent_->GetScrollX());
  }
  const int32_t z = vertical ? GetZoomY() : GetZoomX();
  const bool flipped = vertical ? GetFlipV() : GetFlipH();
  // Inside a parent that shows its own surface zoomed, positions are surface pixels of that parent.
  if (pos_zoomed_ && parent_ != nullptr && !parent_->IsBase() && parent_->GetOwnSurface() != nullptr &&
      GetOwnSurface() != nullptr && z == (vertical ? parent_->GetZoomY() : parent_->GetZoomX()) && !HasMotion()) {
    const TCustomDIBX& parent_surface = *parent_->GetOwnSurface();
    const int64_t parent_extent = vertical ? parent_->GetHeight() : parent_->GetWidth();
    const int64_t surface_extent = vertical ? parent_surface.GetHeight() : parent_surface.GetWidth();
    // A parent without extent falls through to the plain formula below.
    if (parent_extent > 0) {
      // d is the parent's surface extent per unit of its own extent, in 16.16 fixed point, kept at
      // least 1. A parent 100 wide on a 200-pixel surface gives d 131072, and a position of 50
      // maps to 25.
      const int64_t d =
          std::max<int64_t>(1, std::llrint(static_cast<long double>(surface_extent) / parent_extent * 65536.0L));
      const int64_t position = int64_t{vertical ? top_ : left_} - (vertical ? offset_y_ : offset_x_);
      const int64_t own_extent = vertical ? GetOwnSurface()->GetHeight() : GetOwnSurface()->GetWidth();
      // When flipped, the position counts from the far side of the parent's surface, less the
      // control's own surface extent.
      const int64_t n = (flipped ? surface_extent - position - own_extent : position) * 65536;
      int64_t v = n / d;
      if (n % d > 32767) ++v;
      return Wrap(v + parent_origin + plus);
    }
  }
  int32_t anchor = Scaled(vertical ? offset_y_ : offset_x_, z);
  if (flipped) anchor = Wrap(int64_t{vertical ? GetHeight() : GetWidth()} - 1 - anchor);
  const int32_t own = vertical ? top_ : left_;
  const int32_t base = HasMotion() ? (vertical ? motion_top_ : motion_left_) : (pos_zoomed_ ? Scaled(own, z) : own);
  return Wrap(parent_origin + base - anchor + plus);
}

void TOrvaControl::KeepScreenPosition() const {
  // The cached pair stays until ForgetScreenPosition clears the flag.
  if (screen_known_) return;
  screen_left_ = ScreenAxis(false);
  screen_top_ = ScreenAxis(true);
  screen_known_ = true;
}

void TOrvaControl::ForgetScreenPosition() {
  // The parent's row is told on every call. This control's own row is dropped, since every child
  // rectangle moves with it.
  if (parent_ != nullptr) parent_->ChildBoundsChanged(*this);
  child_bounds_valid_ = false;
  // A leaf whose position is already unknown has nothing more to clear; otherwise the whole
  // subtree is cleared.
  if (!screen_known_ && children_.empty()) return;
  screen_known_ = false;
  for (TOrvaControl* child : children_) child->ForgetScreenPosition();
}

int32_t TOrvaControl::GetScreenLeft() const {
  KeepScreenPosition();
  return screen_left_;
}

int32_t TOrvaControl::GetScreenTop() const {
  KeepScreenPosition();
  return screen_top_;
}
int32_t TOrvaControl::GetLocalLeft() const { return LocalAxis(false); }
int32_t TOrvaControl::GetLocalTop() const { return LocalAxis(true); }

TRect TOrvaControl::GetBoundsRect() const { return Bounds(GetScreenLeft(), GetScreenTop(), GetWidth(), GetHeight()); }

TRect TOrvaControl::ScreenClipRect() const {
  // A clip under one pixel wide or high means no clip and is returned empty; callers treat an
  // empty clip as unclipped.
  if (clip_width_ < 1 || clip_height_ < 1) return TRect{};
  return Bounds(Wrap(int64_t{GetScreenLeft()} + clip_left_), Wrap(int64_t{GetScreenTop()} + clip_top_), clip_width_,
                clip_height_);
}

void TOrvaControl::ClientToScreen(int32_t& x, int32_t& y) const {
  x = Wrap(int64_t{x} + GetScreenLeft());
  y = Wrap(int64_t{y} + GetScreenTop());
}

void TOrvaControl::ScreenToClient(int32_t& x, int32_t& y) const {
  x = Wrap(int64_t{x} - GetScreenLeft());
  y = Wrap(int64_t{y} - GetScreenTop());
}

bool TOrvaControl::IntersectsRect(TRect& rect) const {
  // Narrows rect in place to the part inside the control.
  rect = Intersect(rect, GetBoundsRect());
  return !rect.IsEmpty();
}

// ---- visibility

bool TOrvaControl::GetVisible() const {
  // Walks up without recursion; a base answers its own flag, a cabinet hides everything in it.
  for (const TOrvaControl* c = this; c != nullptr; c = c->parent_) {
    if (c->IsCabinet()) return false;
    if (!c->visible_) return false;
    if (c->IsBase()) return true;
  }
  // A control not under any screen reads as hidden.
  return false;
}

void TOrvaControl::SetVisible(bool v) {
  if (v == visible_) return;
  TOrvaBaseList* scene = Scene();
  if (!v) {
    // The control is repainted while still visible, since Invalidate does nothing for a hidden
    // control.
    Invalidate();
    visible_ = false;
    if (scene != nullptr) {
      TOrvaControl* focus = scene->Focus();
      // Focus inside a hidden subtree is given up, and the scene looks for another control to
      // focus.
      if (focus != nullptr && (focus == this || focus->IsDescendantOf(this))) {
        scene->SetFocus(nullptr);
        scene->RequestFocusRecompute();
      }
    }
    return;
  }
  visible_ = true;
  // The control is repainted once visible, for the same reason in reverse.
  Invalidate();
  if (scene != nullptr && scene->Focus() == nullptr) scene->RequestFocusRecompute();
}

bool TOrvaControl::IsShown() const {
  TOrvaBaseList* scene = Scene();
  // Shown means visible and on the front screen.
  return scene != nullptr && GetVisible() && GetBase() == &scene->FrontBase();
}

// ---- parent and children

std::string TOrvaControl::GetParentName() const { return parent_ != nullptr ? parent_->GetName() : std::string(); }

void TOrvaControl::SetParentName(std::string name) {
  if (IsBase() || Scene() == nullptr) return;
  // Screens keep their place, and an unknown name leaves the parent as it is.
  if (TOrvaControl* parent = Scene()->FindControl(name)) SetParent(parent);
}

bool TOrvaControl::IsDescendantOf(const TOrvaControl* ancestor) const {
  for (const TOrvaControl* c = parent_; c != nullptr; c = c->parent_) {
    if (c == ancestor) return true;
  }
  return false;
}

void TOrvaControl::SetParent(TOrvaControl* parent) {
  // Refused for no parent, the same parent, the control itself, a screen being moved, or a move
  // under the control's own descendant, which would make a loop.
  if (parent == nullptr || parent == parent_ || parent == this || IsBase() || parent->IsDescendantOf(this)) return;
  // Drawing, hit tests and records walk the tree recursively: a tree deeper than any screen is
  // refused rather than risked.
  if (Depth(parent) + SubtreeHeight(*this) > limits::kMaxNestingDepth) return;
  Invalidate();
  if (Scene() != nullptr) Scene()->ForgetHit();
  if (parent_ != nullptr) {
    TOrvaControl* old = parent_;
    // LeaveCabinet runs once the control has left a cabinet parent, and EnterCabinet runs once it
    // sits in one.
    old->RemoveChild(this);
    parent_ = nullptr;
    if (old->IsCabinet()) LeaveCabinet();
  }
  parent_ = parent;
  parent->AddChild(this);
  ForgetScreenPosition();
  if (parent->IsCabinet()) EnterCabinet();
  Invalidate();
  ReviseFocusAfterMove();
}

void TOrvaControl::ReviseFocusAfterMove() {
  TOrvaBaseList* scene = Scene();
  if (scene == nullptr) return;
  TOrvaControl* focus = scene->Focus();
  // Focus outside the moved subtree stays, and focus inside it stays only on the front screen.
  // With nothing focused, or with focus carried off the front screen, the scene clears focus and
  // recomputes it.
  const bool inside = focus != nullptr && (focus == this || focus->IsDescendantOf(this));
  if (focus != nullptr && !inside) return;
  if (inside && GetBase() == &scene->FrontBase()) return;
  scene->SetFocus(nullptr);
  scene->RequestFocusRecompute();
}

void TOrvaControl::AddChild(TOrvaControl* child) {
  // The list is kept sorted: the child goes after every sibling that does not sort after it.
  auto at = std::upper_bound(children_.begin(), children_.end(), child,
                             [](const TOrvaControl* a, const TOrvaControl* b) { return SortsBefore(*a, *b); });
  children_.insert(at, child);
  // The row of child rectangles no longer lines up with the list.
  DropChildBounds();
}

void TOrvaControl::RemoveChild(TOrvaControl* child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it != children_.end()) children_.erase(it);
  DropChildBounds();
}

void TOrvaControl::ChildBoundsChanged(const TOrvaControl& child) {
  // No row is built, so there is nothing to mark.
  if (!child_bounds_valid_) return;
  // A row that is not drawn for a while (a hidden parent) does not collect reports without end.
  if (child.slot_ < children_.size() && children_[child.slot_] == &child && stale_slots_.size() < children_.size()) {
    stale_slots_.push_back(child.slot_);
  } else {
    DropChildBounds();
    stale_slots_.clear();
  }
}

// Empty for a control hidden by its own flag or for a cabinet, so DrawChildren skips it without a
// further look.
TRect TOrvaControl::DrawnBounds() const { return visible_ && !IsCabinet() ? GetBoundsRect() : TRect{}; }

void TOrvaControl::RefreshChildBounds() {
  if (!child_bounds_valid_) {
    child_bounds_.resize(children_.size());
    stale_slots_.clear();
    // Working a rectangle out may lay a picture out anew and report a change: the row counts as
    // built from the start, and such reports land in the stale slots handled below.
    child_bounds_valid_ = true;
    for (size_t i = 0; i < children_.size(); ++i) {
      // The slot lets ChildBoundsChanged find this entry again.
      children_[i]->slot_ = static_cast<uint32_t>(i);
      child_bounds_[i] = children_[i]->DrawnBounds();
    }
  }
  // A slot reported while it is worked out is worked out again; each pass shortens the list
  // unless a child keeps changing, which a bounded number of passes leaves to the next drawing.
  for (int pass = 0; pass < 4 && !stale_slots_.empty() && child_bounds_valid_; ++pass) {
    std::vector<uint32_t> slots;
    slots.swap(stale_slots_);
    for (uint32_t slot : slots) {
      if (!child_bounds_valid_) break;
      if (slot < children_.size()) child_bounds_[slot] = children_[slot]->DrawnBounds();
    }
  }
  if (!child_bounds_valid_ || !stale_slots_.empty()) {
    // Still changing: measure every child directly this time.
    child_bounds_valid_ = false;
    child_bounds_.resize(children_.size());
    for (size_t i = 0; i < children_.size(); ++i) child_bounds_[i] = children_[i]->DrawnBounds();
    stale_slots_.clear();
  }
}

// Unlike SetParent, this neither repaints nor revises focus.
void TOrvaControl::DetachFromParent() {
  if (parent_ == nullptr) return;
  parent_->RemoveChild(this);
  parent_ = nullptr;
  ForgetScreenPosition();
}

void TOrvaControl::SortChildren() {
  if (Scene() != nullptr) Scene()->ForgetHit();
  DropChildBounds();
  // Stable, so siblings that sort equal keep their order.
  std::stable_sort(children_.begin(), children_.end(),
                   [](const TOrvaControl* a, const TOrvaControl* b) { return SortsBefore(*a, *b); });
}

TOrvaBase* TOrvaControl::GetBase() const {
  for (const TOrvaControl* c = this; c != nullptr; c = c->parent_) {
    // Walks up to the first screen, which may be the control itself.
    if (c->IsBase()) return static_cast<TOrvaBase*>(const_cast<TOrvaControl*>(c));
  }
  return nullptr;
}

bool TOrvaControl::IsInCabinet() const {
  for (const TOrvaControl* c = parent_; c != nullptr; c = c->parent_) {
    if (c->IsCabinet()) return true;
  }
  return false;
}

bool TOrvaControl::GetAniPaused() const {
  // System children follow their owner.
  if (IsSystemName(GetName()) && parent_ != nullptr) return parent_->GetAniPaused();
  return ani_paused_;
}

void TOrvaControl::SetHandleKey(bool v) {
  if (v == handle_key_) return;
  handle_key_ = v;
  TOrvaBaseList* scene = Scene();
  if (scene == nullptr) return;
  // Turning key handling on may give focus where there was none; turning it off on the focused
  // control hands the focus on.
  if (v && scene->Focus() == nullptr) scene->RequestFocusRecompute();
  if (!v && scene->Focus() == this) {
    scene->SetFocus(nullptr);
    scene->RequestFocusRecompute();
  }
}

void TOrvaControl::SetIgnoreMouse(int32_t v) {
  // Stored as a byte, so 257 compares and stores as 1.
  if (static_cast<uint8_t>(v) == ignore_mouse_) return;
  ignore_mouse_ = static_cast<uint8_t>(v);
  if (Scene() != nullptr) Scene()->ForgetHit();
}

void TOrvaControl::SetHighlight(bool v) {
  if (v == highlight_) return;
  highlight_ = v;
  Invalidate();
}

// ---- input

std::vector<std::string> TOrvaControl::MouseParams(int32_t x, int32_t y) const {
  // The pointer position relative to the control's top-left corner, as decimal text.
  return {std::to_string(Wrap(int64_t{x} - GetScreenLeft())), std::to_string(Wrap(int64_t{y} - GetScreenTop()))};
}

TOrvaControl* TOrvaControl::HitTest(int32_t x, int32_t y, MouseSet allowed) {
  // Only the control's own visible flag is checked here, and the clip is not applied.
  if (!visible_ || !GetBoundsRect().Contains(x, y) || IsCabinet()) return nullptr;
  // The control itself is a candidate when the bit for its IgnoreMouse value is set in allowed;
  // values 8 and above never are.
  TOrvaControl* result = ignore_mouse_ < 8 && ((allowed >> ignore_mouse_) & 1) != 0 ? this : nullptr;
  // Children are tried from the top of the order down, and any hit among them wins over the
  // control itself.
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    if (TOrvaControl* hit = (*it)->HitTest(x, y, allowed)) return hit;
  }
  return result;
}

void TOrvaControl::MouseLeftDown(int32_t x, int32_t y) {
  TOrvaBaseList* scene = Scene();
  // Accepted when the control ignores no clicks or only right clicks.
  const bool accepts = ignore_mouse_ == IM_NONE || ignore_mouse_ == IM_RCLICK;
  if (scene == nullptr || IsBase() || !accepts) return;
  TOrvaBase::Mouse& mouse = scene->FrontBase().mouse;
  // The event is raised only when the control is not paused, not suppressed, and no left-press
  // event from this sender is already queued. Only then is the left button captured.
  if (!GetPaused() && scene->Events().IndexOf(Sender().get(), PR_ONLBTNDOWN) < 0 && !IsEventSuppressed()) {
    RaiseEvent(PR_ONLBTNDOWN, on_lbtn_down_, MouseParams(x, y), EventRule::kOnce);
    mouse.left_capture = true;
  }
  // The latch is cleared even when no event is raised.
  mouse.left_latched = false;
}

void TOrvaControl::MouseRightDown(int32_t x, int32_t y) {
  TOrvaBaseList* scene = Scene();
  const bool accepts = ignore_mouse_ == IM_NONE || ignore_mouse_ == IM_LCLICK;
  if (scene == nullptr || IsBase() || !accepts) return;
  TOrvaBase::Mouse& mouse = scene->FrontBase().mouse;
  if (!GetPaused() && scene->Events().IndexOf(Sender().get(), PR_ONRBTNDOWN) < 0 && !IsEventSuppressed()) {
    RaiseEvent(PR_ONRBTNDOWN, on_rbtn_down_, MouseParams(x, y), EventRule::kOnce);
    mouse.right_capture = true;
  }
  mouse.right_latched = false;
}

void TOrvaControl::MouseLeftUp(int32_t x, int32_t y) {
  // Releases raise their event every time; presses and moves use the once rule.
  RaiseEvent(PR_ONLBTNUP, on_lbtn_up_, MouseParams(x, y), EventRule::kEveryTime);
}

void TOrvaControl::MouseRightUp(int32_t x, int32_t y) {
  RaiseEvent(PR_ONRBTNUP, on_rbtn_up_, MouseParams(x, y), EventRule::kEveryTime);
}

void TOrvaControl::MouseMove(int32_t x, int32_t y) {
  RaiseEvent(PR_ONMOUSEMOVE, on_mouse_move_, MouseParams(x, y), EventRule::kOnce);
}

void TOrvaControl::MouseEnter() { RaiseEvent(PR_ONMOUSEIN, on_mouse_in_, {}, EventRule::kEveryTime); }
void TOrvaControl::MouseLeave() { RaiseEvent(PR_ONMOUSEOUT, on_mouse_out_, {}, EventRule::kEveryTime); }

void TOrvaControl::KeyDown() {
  // A screen raises no key events.
  if (!GetPaused() && !IsBase()) RaiseEvent(PR_ONKEYDOWN, on_key_down_, {}, EventRule::kOnce);
}
void TOrvaControl::KeyUp() {
  if (!GetPaused() && !IsBase()) RaiseEvent(PR_ONKEYUP, on_key_up_, {}, EventRule::kOnce);
}
void TOrvaControl::KeyRepeat() {
  if (!GetPaused() && !IsBase()) RaiseEvent(PR_ONKEYREPEAT, on_key_repeat_, {}, EventRule::kOnce);
}

// Searches depth first from the topmost child, a subtree before its parent. A control that is
// paused or does not handle keys passes the search on.
TOrvaControl* TOrvaControl::FindFocusable() {
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    if (!(*it)->visible_ || (*it)->IsCabinet()) continue;
    if (TOrvaControl* found = (*it)->FindFocusable()) return found;
  }
  return handle_key_ && !GetPaused() ? this : nullptr;
}

// ---- drawing

void TOrvaControl::Invalidate() {
  // The parent's row hears of every change, even one that is not repainted.
  if (parent_ != nullptr) parent_->ChildBoundsChanged(*this);
  TOrvaBaseList* scene = Scene();
  if (scene == nullptr || !GetVisible()) return;
  TOrvaBase* base = GetBase();
  if (base == nullptr) return;
  TRect area = GetBoundsRect();
  // Only the part inside the parent is repainted; a control wholly outside it changes nothing on
  // screen.
  if (parent_ != nullptr && !parent_->IntersectsRect(area)) return;
  // Hit tests ignore the clip: a control clipped away can still change what lies under the pointer.
  scene->AreaChanged(*base, area);
  const TRect clip = ScreenClipRect();
  // A control clipped away entirely needs no repaint. Otherwise its whole area is marked, not just
  // its clipped part.
  if (!clip.IsEmpty() && Intersect(clip, area).IsEmpty()) return;
  // Ancestors hear of the area before it is marked dirty.
  ChildRectChanged(area);
  scene->AddDirtyRect(*base, area);
}

void TOrvaControl::ChildRectChanged(const TRect& rect) {
  // Passes the rectangle up to each ancestor in turn.
  if (parent_ != nullptr) parent_->ChildRectChanged(rect);
}

void TOrvaControl::PositionChanged() {
  // Each child is told in turn, after this control's screen position is dropped.
  ForgetScreenPosition();
  for (TOrvaControl* child : children_) child->PositionChanged();
}

void TOrvaControl::ClipChanged() {
  for (TOrvaControl* child : children_) child->ClipChanged();
}

void TOrvaControl::Draw(TCustomDIBX& surface) { DrawChildren(surface); }

namespace {

// The children one DrawChildren draws, from the top down; nested calls stack theirs above.
thread_local std::vector<uint32_t> draw_list;

}  // namespace

void TOrvaControl::DrawChildren(TCustomDIBX& surface, const Background* background) {
  const TRect saved = surface.GetClipRect();
  const TRect area = Intersect(GetBoundsRect(), saved);
  if (area.IsEmpty()) {
    // With nothing of the control inside the clip, only the background is filled.
    if (background != nullptr) surface.FillRect(background->rect, background->value);
  } else {
    RefreshChildBounds();
    // One pass from the top picks the children meeting the area, down to the first that paints
    // all of it opaquely (a title's background): nothing under that one would be seen.
    const size_t first = draw_list.size();
    bool covered = false;
    // For example, with children 0 .. 4 and child 3 covering the area opaquely, the list holds 4,
    // 3. The loop below then draws 3, then 4, with no background fill.
    for (size_t i = children_.size(); i-- > 0;) {
      // The row turns the children outside the area away without touching them: most children
      // of a large screen end here.
      const bool known = i < child_bounds_.size();
      if (known && Intersect(area, child_bounds_[i]).IsEmpty()) continue;
      const TOrvaControl* child = children_[i];
      if (!child->visible_ || child->IsCabinet()) continue;
      draw_list.push_back(static_cast<uint32_t>(i));
      // A child missing from the row cannot be judged by its rectangle, so its own PaintsOpaquely
      // decides alone.
      if ((!known || Covers(child_bounds_[i], area)) && child->PaintsOpaquely(area)) {
        covered = true;
        break;
      }
    }
    if (background != nullptr && !covered) surface.FillRect(background->rect, background->value);
    for (size_t k = draw_list.size(); k-- > first;) {
      TOrvaControl* child = children_[draw_list[k]];
      // A control draws itself and its children inside its own rectangle, so one outside the area
      // has nothing to draw.
      const TRect bounds = child->GetBoundsRect();
      if (Intersect(area, bounds).IsEmpty()) continue;
      const TRect child_clip = child->ScreenClipRect();
      // The child's clip narrows the area when it is set.
      const TRect clip = child_clip.IsEmpty() ? area : Intersect(area, child_clip);
      // An empty clip would read as no clip at all.
      if (clip.IsEmpty() || Intersect(clip, bounds).IsEmpty()) continue;
      surface.SetClipRect(clip);
      child->Draw(surface);
      // Restored after each child, so one child's clip does not reach the next.
      surface.SetClipRect(saved);
    }
    // Drops only this call's entries.
    draw_list.resize(first);
  }
  surface.SetClipRect(saved);
  // A video shows in its own window above the surface: a checker under it would never be seen.
  if (highlight_ && GetCompoType() != LT_VIDEO && Scene() != nullptr) {
    // The checker goes over the children, inside the control's rectangle.
    surface.PatternFillRect(GetBoundsRect(), Scene()->HighlightPattern(), false, false, 0, 0);
  }
}

// True when bounds cover the area and, if the control has a clip, the clip covers it too.
bool TOrvaControl::Reaches(const TRect& bounds, const TRect& area) const {
  const TRect clip = ScreenClipRect();
  return Covers(bounds, area) && (clip.IsEmpty() || Covers(clip, area));
}

bool TOrvaControl::Update() { return false; }

}  // namespace orva
