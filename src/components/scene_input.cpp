// Input: window messages change the key and mouse state at once; the input step of each frame
// turn latches presses, routes the mouse on the front base, sends keys to the focus and repeats
// held keys.

#include <algorithm>

#include "components/scene.h"
#include "scenario/event_queue.h"

namespace orva {
namespace {

constexpr int32_t kRepeatDelay = 300;
constexpr int32_t kRepeatInterval = 50;

// Still there after a call that may have destroyed it; a base never counts (it is never
// captured, entered or focused).
bool StillThere(const std::shared_ptr<ComponentSender>& sender) {
  if (sender == nullptr || !sender->IsRegistered()) return false;
  const TOrvaControl* control = sender->Owner()->AsControl();
  return control != nullptr && !control->IsBase();
}

TOrvaControl* Revalidate(const std::shared_ptr<ComponentSender>& sender) {
  return StillThere(sender) ? sender->Owner()->AsControl() : nullptr;
}

}  // namespace

void TOrvaBaseList::KeyDown(int32_t code) {
  if (code < 0 || code >= 256 || keys_.held[code]) return;
  keys_.held[code] = true;
  keys_.repeated[code] = true;
  keys_.countdown[code] = kRepeatDelay;
  keys_.went_down = true;
  keys_.repeated_flag = true;
  keys_.clicked[code] = true;
}

void TOrvaBaseList::KeyUp(int32_t code) {
  if (code < 0 || code >= 256 || !keys_.held[code]) return;
  keys_.held[code] = false;
  keys_.went_up = true;
}

void TOrvaBaseList::MouseDown(Button button) {
  for (auto& base : bases_) {
    base->mouse.left_held = button == Button::kLeft;
    base->mouse.right_held = button == Button::kRight;
  }
  FrontBase().mouse.left_pending = button == Button::kLeft;
  FrontBase().mouse.right_pending = button == Button::kRight;
}

void TOrvaBaseList::MouseUp() {
  for (auto& base : bases_) {
    base->mouse.left_held = false;
    base->mouse.right_held = false;
  }
}

void TOrvaBaseList::MouseMoveTo(int32_t x, int32_t y) {
  for (auto& base : bases_) {
    if (base->mouse.x != x || base->mouse.y != y) base->mouse.moved = true;
    base->mouse.x = x;
    base->mouse.y = y;
  }
}

void TOrvaBaseList::Wheel(bool up) {
  if (up) {
    FrontBase().mouse.wheel_up_pending = true;
  } else {
    FrontBase().mouse.wheel_down_pending = true;
  }
}

void TOrvaBaseList::ClearInput() {
  keys_ = Keys{};
  for (auto& base : bases_) {
    TOrvaBase::Mouse& m = base->mouse;
    m.left_pending = m.right_pending = m.left_held = m.right_held = false;
    m.wheel_down_pending = m.wheel_up_pending = false;
  }
}

bool TOrvaBaseList::LeftPush() const {
  const TOrvaBase::Mouse& m = bases_[front_]->mouse;
  return m.left_held && !m.left_capture;
}

bool TOrvaBaseList::RightPush() const {
  const TOrvaBase::Mouse& m = bases_[front_]->mouse;
  return m.right_held && !m.right_capture;
}

void TOrvaBaseList::SetFocus(TOrvaControl* control) {
  if (control == focus_) return;
  TOrvaControl* old = focus_;
  if (old != nullptr && !old->GetName().empty()) {
    old->RaiseEvent(PR_ONFOCUSOUT, old->GetOnFocusOut(), {}, EventRule::kEveryTime);
  }
  focus_ = control;
  if (control != nullptr) control->RaiseEvent(PR_ONFOCUSIN, control->GetOnFocusIn(), {}, EventRule::kEveryTime);
  focus_recompute_ = false;
  if (control != nullptr) control->FocusGained();
}

void TOrvaBaseList::InputStep(uint32_t elapsed_ms) {
  frame_elapsed_ = elapsed_ms;
  if (pointer_request_) {
    MouseMoveTo(pointer_request_->first, pointer_request_->second);
    pointer_request_.reset();
  }
  if (focus_recompute_) {
    SetFocus(FrontBase().FindFocusable());
    focus_recompute_ = false;
  }
  keys_.clicked_last = keys_.clicked;
  keys_.clicked.fill(false);
  keys_.repeated_last = keys_.repeated;

  RouteMouse(FrontBase());

  if (focus_ != nullptr && focus_->GetHandleKey()) {
    const std::shared_ptr<ComponentSender> sender = focus_->Sender();
    if (keys_.went_down && StillThere(sender)) sender->Owner()->AsControl()->KeyDown();
    if (keys_.repeated_flag && StillThere(sender)) sender->Owner()->AsControl()->KeyRepeat();
    if (keys_.went_up && StillThere(sender)) sender->Owner()->AsControl()->KeyUp();
  }
  keys_.went_down = keys_.went_up = keys_.repeated_flag = false;

  const int32_t elapsed = elapsed_ms > 1000000 ? 1000000 : static_cast<int32_t>(elapsed_ms);
  for (int k = 0; k < 256; ++k) {
    // A key that is no longer held repeats no more (it would otherwise report a repeat for ever).
    if (!keys_.held[k]) {
      keys_.repeated[k] = false;
      continue;
    }
    keys_.countdown[k] -= elapsed;
    keys_.repeated[k] = keys_.countdown[k] <= 0;
    if (keys_.repeated[k]) {
      keys_.countdown[k] += kRepeatInterval;
      keys_.repeated_flag = true;
    }
  }
}

// A right press is offered to the components that close on it, in the order they were made; the
// first that closes takes the press, so neither a component under the pointer nor a click wait
// sees it.
void TOrvaBaseList::CloseOnRightClick(TOrvaBase& base) {
  // Closing may free components: the walk goes over a copy and skips any that left the list.
  const std::vector<TOrvaControl*> closers = rclick_closers_;
  for (TOrvaControl* closer : closers) {
    if (std::find(rclick_closers_.begin(), rclick_closers_.end(), closer) == rclick_closers_.end()) continue;
    const uint8_t ignore = closer->IgnoreMouse();
    if (!closer->GetRClickScrap() || !closer->GetVisible() || closer->GetBase() != &base || closer->GetPaused() ||
        (ignore != IM_NONE && ignore != IM_LCLICK)) {
      continue;
    }
    if (closer->RightClickScrap()) {
      base.mouse.right_latched = false;
      return;
    }
  }
}

void TOrvaBaseList::RouteMouse(TOrvaBase& base) {
  TOrvaBase::Mouse& m = base.mouse;
  m.left_latched = m.left_pending;
  m.left_pending = false;
  m.right_latched = m.right_pending;
  m.right_pending = false;
  m.wheel_down_latched = m.wheel_down_pending;
  m.wheel_down_pending = false;
  m.wheel_up_latched = m.wheel_up_pending;
  m.wheel_up_pending = false;

  if (m.right_latched && !rclick_closers_.empty()) CloseOnRightClick(base);

  const int32_t x = m.x, y = m.y;
  if ((m.left_capture || m.right_capture) && m.hover != nullptr) {
    const std::shared_ptr<ComponentSender> held = m.hover->Sender();
    if (m.left_capture && !m.left_held) {
      m.hover->MouseLeftUp(x, y);
      m.left_capture = false;
    } else if (m.right_capture && !m.right_held) {
      m.hover->MouseRightUp(x, y);
      m.right_capture = false;
    }
    if (TOrvaControl* hover = Revalidate(held)) {
      if (m.moved) hover->MouseMove(x, y);
      if (TOrvaControl* still = Revalidate(held)) still->MouseDrag(x, y);
    }
    m.moved = false;
    ForgetHit();
    return;
  }

  MouseSet allowed = MouseSetOf({IM_NONE, IM_CLICK, IM_LCLICK, IM_RCLICK});
  if (m.left_latched) {
    allowed = MouseSetOf({IM_NONE, IM_RCLICK});
  } else if (m.right_latched) {
    allowed = MouseSetOf({IM_NONE, IM_LCLICK});
  }
  // Under a still pointer with nothing latched the answer of the last such test stands until
  // something under the pointer changes (AreaChanged, ForgetHit): idle screens are not walked.
  const bool full_set = !m.left_latched && !m.right_latched;
  TOrvaControl* target = full_set && !m.moved && hit_known_ ? last_hit_ : base.HitTest(x, y, allowed);
  last_hit_ = target;
  hit_known_ = full_set;
  m.left_capture = m.right_capture = false;
  std::shared_ptr<ComponentSender> target_sender = target != nullptr ? target->Sender() : nullptr;

  if (target != nullptr) {
    m.cursor = target->EffectiveCursor();
    if (m.left_latched) {
      target->MouseLeftDown(x, y);
      target = Revalidate(target_sender);
      if (target != nullptr && !target->GetPaused() && target->GetHandleKey()) SetFocus(target);
    } else if (m.right_latched) {
      target->MouseRightDown(x, y);
      target = Revalidate(target_sender);
    } else if (m.wheel_down_latched) {
      target->RaiseEvent(PR_ONWHEELDOWN, target->GetOnWheelDown(), {}, EventRule::kOnce);
    } else if (m.wheel_up_latched) {
      target->RaiseEvent(PR_ONWHEELUP, target->GetOnWheelUp(), {}, EventRule::kOnce);
    }
  }

  TOrvaControl* previous = m.hover;
  if (previous != nullptr && previous != target) {
    const std::shared_ptr<ComponentSender> previous_sender = previous->Sender();
    if (StillThere(previous_sender)) {
      previous->MouseLeave();
      target = Revalidate(target_sender);
    }
  }
  if (target != nullptr && (m.moved || target != previous)) {
    if (target != previous) {
      target->MouseEnter();
      target = Revalidate(target_sender);
    }
    if (target != nullptr) target->MouseMove(x, y);
  }
  m.hover = target;
  m.moved = false;
}

}  // namespace orva
