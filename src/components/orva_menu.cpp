/*
 * Turns a list box into a menu that opens by growing its height from 0 to its original height over
 * delay_ and closes by shrinking back. animation_ is a state machine advanced once per Update.
 * SetPlayState, Cancel and RowChosen mostly just pick the next state. Opening and closing events
 * go out through Announce, which keeps announcing_ set while RaiseEvent runs. The timed closing
 * paths end in kAwaitEvents, where Update returns true only once the scene holds no pending
 * closing or closed event from this menu.
 */
#include "components/orva_menu.h"

#include <algorithm>

#include "components/scene.h"
#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "script/param_collection.h"

namespace orva {
namespace {

constexpr int32_t kKeyEscape = 0x1B;

}  // namespace

TOrvaMenu::TOrvaMenu(TOrvaBaseList* scene) : TOrvaCustomListBox(scene) {
  // Registering as a right-click closer lets the scene call RightClickScrap. Without a scene
  // nothing is registered.
  if (scene != nullptr) scene->AddRightClickCloser(*this);
}

TOrvaMenu::~TOrvaMenu() = default;

const PropertyRows& TOrvaMenu::ClassRows() {
  using C = TOrvaMenu;
  static const PropertyRows rows =
      ExtendRows(TOrvaCustomListBox::ClassRows(), LT_MENU,
                 {
                     Row<PR_DELAY, &C::GetDelay, &C::SetDelay>(),
                     Row<PR_AUTOSCRAP, &C::GetAutoScrap, &C::SetAutoScrap>(),
                     Row<PR_RCLICKSCRAP, &C::GetRClickScrap, &C::SetRClickScrap>(),
                     Row<PR_ONOPENING, &C::GetOnOpening, &C::SetOnOpening>(),
                     Row<PR_ONOPENED, &C::GetOnOpened, &C::SetOnOpened>(),
                     Row<PR_ONCLOSING, &C::GetOnClosing, &C::SetOnClosing>(),
                     Row<PR_ONCLOSED, &C::GetOnClosed, &C::SetOnClosed>(),
                     Row<PR_HOVERCOLOR, &C::GetHoverColor, &C::SetHoverColor>(),
                     Row<PR_FONTHOVERCOLOR, &C::GetFontHoverColor, &C::SetFontHoverColor>(),
                     Row<PR_FONTHOVERSTYLE, &C::GetFontHoverStyle, &C::SetFontHoverStyle>(),
                     Row<PR_FONTHOVERBORDER, &C::GetFontHoverBorder, &C::SetFontHoverBorder>(),
                     Row<PR_FONTHOVERBORDERCOLOR, &C::GetFontHoverBorderColor, &C::SetFontHoverBorderColor>(),
                     Row<PR_FONTHOVERSHADOW, &C::GetFontHoverShadow, &C::SetFontHoverShadow>(),
                     Row<PR_FONTHOVERSHADOWCOLOR, &C::GetFontHoverShadowColor, &C::SetFontHoverShadowColor>(),
                 });
  return rows;
}

void TOrvaMenu::Announce(uint8_t kind, const std::string& text) {
  announcing_ = true;
  RaiseEvent(kind, text, {}, EventRule::kEveryTime);
  announcing_ = false;
}

int32_t TOrvaMenu::Grown(bool opening) const {
  const int64_t full = GetOrigHeight();
  // Height grows linearly with elapsed_, clamped to 0..delay_. The 64-bit math keeps height times
  // elapsed from overflowing, and max(delay_, 1) avoids dividing by zero. For height 200, delay
  // 400 and elapsed 100, the result is 50 when opening and 150 when closing.
  const int64_t grown = full * std::clamp<int64_t>(elapsed_, 0, delay_) / std::max(delay_, 1);
  return static_cast<int32_t>(opening ? grown : full - grown);
}

void TOrvaMenu::StartOpening() {
  Layout();
  Announce(PR_ONOPENING, on_opening_);
  // A delay of 0 or less opens at once: there is no time to grow over.
  if (delay_ <= 0) {
    animation_ = kIdle;
    TOrvaControl::SetHeight(GetOrigHeight());
    Announce(PR_ONOPENED, on_opened_);
    return;
  }
  // The height starts at 0. elapsed_ is reset by kOpenTime on the next Update, so growth counts
  // from that Update, not from this call.
  TOrvaControl::SetHeight(0);
  animation_ = kOpenTime;
}

void TOrvaMenu::StartClosing() {
  // Events are suppressed and timing restarts before PR_ONCLOSING is raised.
  suppressed_ = true;
  elapsed_ = 0;
  Announce(PR_ONCLOSING, on_closing_);
  if (delay_ <= 0) {
    TOrvaControl::SetHeight(0);
    Announce(PR_ONCLOSED, on_closed_);
    animation_ = kAwaitEvents;
    return;
  }
  animation_ = kClosing;
}

void TOrvaMenu::SetPlayState(int32_t state) {
  // Taken before any change: whether the menu is already in a closing state or cancelled.
  const bool closing = animation_ >= kCloseStart || animation_ == kCancelled;
  switch (state) {
    case LP_PLAY: {
      // LP_PLAY opens at once with no growth, so both opening events go out back to back.
      play_state_ = state;
      suppressed_ = false;
      animation_ = kIdle;
      Layout();
      // Focus goes to the menu only when it handles keys and is not paused.
      if (TOrvaBaseList* scene = Scene(); scene != nullptr && GetHandleKey() && !GetPaused()) scene->SetFocus(this);
      Announce(PR_ONOPENING, on_opening_);
      Announce(PR_ONOPENED, on_opened_);
      break;
    }
    case LP_PLAYFADE:
      play_state_ = state;
      suppressed_ = false;
      StartOpening();
      break;
    case LP_STOP: {
      play_state_ = state;
      TOrvaControl::SetHeight(0);
      animation_ = kIdle;
      // When the menu held the focus, the scene is asked to recompute it.
      if (TOrvaBaseList* scene = Scene(); scene != nullptr && scene->Focus() == this) scene->RequestFocusRecompute();
      Announce(PR_ONCLOSING, on_closing_);
      Announce(PR_ONCLOSED, on_closed_);
      break;
    }
    case LP_STOPFADE:
      // A menu already on its way out keeps going.
      if (closing) return;
      play_state_ = state;
      StartClosing();
      break;
    // Any other state changes nothing, play_state_ included.
    default:
      break;
  }
}

bool TOrvaMenu::AcceptsRightClick() const {
  // Right clicks count unless the menu ignores them, meaning any setting besides IM_NONE or
  // IM_LCLICK, or unless its events are suppressed.
  return (IgnoreMouse() == IM_NONE || IgnoreMouse() == IM_LCLICK) && !IsEventSuppressed();
}

void TOrvaMenu::Cancel() {
  TOrvaBaseList* scene = Scene();
  if (scene != nullptr && scene->VariableStore() != nullptr) {
    scene->VariableStore()->SetSelStr("");
    scene->VariableStore()->SetSelIndex(-1);
  }
  // Closing is deferred. kCancelled makes the next Update lay out, set LP_STOPFADE and call
  // StartClosing, while suppressed_ stops events right away.
  suppressed_ = true;
  animation_ = kCancelled;
}

void TOrvaMenu::MouseRightDown(int32_t x, int32_t y) {
  TOrvaBaseList* scene = Scene();
  if (rclick_scrap_ && AcceptsRightClick() && scene != nullptr) {
    Cancel();
    // The right press is the menu's: no right-press event, nothing under it sees it.
    scene->FrontBase().mouse.right_latched = false;
    return;
  }
  TOrvaCustomListBox::MouseRightDown(x, y);
}

bool TOrvaMenu::RightClickScrap() {
  if (!AcceptsRightClick()) return false;
  Cancel();
  return true;
}

void TOrvaMenu::KeyRepeat() {
  TOrvaBaseList* scene = Scene();
  // Escape cancels only when rclick_scrap_ is set and the menu takes input. The base handler is
  // then skipped for this call.
  if (scene != nullptr && rclick_scrap_ && TakesInput() && scene->KeyRepeated(kKeyEscape)) {
    Cancel();
    return;
  }
  TOrvaCustomListBox::KeyRepeat();
}

void TOrvaMenu::RowChosen(int32_t row) {
  SetIndex(row);
  TOrvaBaseList* scene = Scene();
  if (scene != nullptr && scene->VariableStore() != nullptr) {
    // row must index RowTexts(). The row's text and index become the selection.
    scene->VariableStore()->SetSelStr(RowTexts()[static_cast<size_t>(row)]);
    scene->VariableStore()->SetSelIndex(row);
  }
  RaiseEvent(PR_ONSELECT, GetOnSelect(), RowParams(row), EventRule::kOnce);
  // With auto-scrap, the next Update raises both closing events together, without the timed
  // shrink.
  if (auto_scrap_) animation_ = kChosenClose;
}

bool TOrvaMenu::Update() {
  // A true from the base class is passed on before any menu step runs.
  if (TOrvaCustomListBox::Update()) return true;
  TOrvaBaseList* scene = Scene();
  // The frame time is capped at 1,000,000 before narrowing so it fits int32, and elapsed_
  // saturates at INT32_MAX below.
  const int32_t elapsed =
      scene != nullptr ? static_cast<int32_t>(std::min<uint32_t>(scene->FrameElapsed(), 1000000)) : 0;
  switch (animation_) {
    case kCancelled:
      Layout();
      play_state_ = LP_STOPFADE;
      StartClosing();
      break;
    case kOpenTime:
      elapsed_ = 0;
      animation_ = kOpening;
      break;
    case kOpening:
      elapsed_ = static_cast<int32_t>(std::min<int64_t>(int64_t{elapsed_} + elapsed, INT32_MAX));
      if (elapsed_ >= delay_) {
        animation_ = kIdle;
        TOrvaControl::SetHeight(GetOrigHeight());
        Announce(PR_ONOPENED, on_opened_);
      } else {
        TOrvaControl::SetHeight(Grown(true));
      }
      break;
    case kClosing:
      elapsed_ = static_cast<int32_t>(std::min<int64_t>(int64_t{elapsed_} + elapsed, INT32_MAX));
      if (elapsed_ >= delay_) {
        TOrvaControl::SetHeight(0);
        Announce(PR_ONCLOSED, on_closed_);
        animation_ = kAwaitEvents;
      } else {
        TOrvaControl::SetHeight(Grown(false));
      }
      break;
    // kChosenClose and then kChosenWait each take one Update before kAwaitEvents.
    case kChosenClose:
      suppressed_ = true;
      Announce(PR_ONCLOSING, on_closing_);
      Announce(PR_ONCLOSED, on_closed_);
      animation_ = kChosenWait;
      break;
    case kChosenWait:
      animation_ = kAwaitEvents;
      break;
    case kAwaitEvents: {
      if (scene == nullptr) return true;
      const TTimerList& events = scene->Events();
      // The menu stays until the scene's event list has no PR_ONCLOSING or PR_ONCLOSED entry from
      // this sender, so those handlers still find it. With no scene it goes at once.
      return events.IndexOf(Sender().get(), PR_ONCLOSING) < 0 && events.IndexOf(Sender().get(), PR_ONCLOSED) < 0;
    }
    default:
      break;
  }
  return false;
}

void TOrvaMenu::WriteTo(ByteWriter& writer) const {
  // The field order here must match ReadFrom's.
  TOrvaCustomListBox::WriteTo(writer);
  writer.I32(delay_);
  writer.Bool(auto_scrap_);
  writer.Bool(rclick_scrap_);
  for (const std::string* event : {&on_opening_, &on_opened_, &on_closing_, &on_closed_}) writer.String(*event);
  writer.I32(play_state_);
  writer.I32(animation_);
  writer.I32(elapsed_);
  writer.I32(GetHeight());
  writer.Bool(suppressed_);
}

void TOrvaMenu::ReadFrom(ByteReader& reader, int32_t version) {
  TOrvaCustomListBox::ReadFrom(reader, version);
  // Records older than kListBoxRecordVersion carry no menu fields, so the defaults stay.
  if (version < kListBoxRecordVersion) return;
  delay_ = reader.I32();
  auto_scrap_ = reader.Bool();
  rclick_scrap_ = reader.Bool();
  for (std::string* event : {&on_opening_, &on_opened_, &on_closing_, &on_closed_}) *event = reader.String();
  const int32_t play_state = reader.I32();
  const int32_t animation = reader.I32();
  // A negative stored elapsed time reads as 0.
  elapsed_ = std::max(reader.I32(), 0);
  const int32_t height = reader.I32();
  suppressed_ = reader.Bool();
  // A play state outside LP_PLAY..LP_STOPFADE reads as LP_STOP.
  play_state_ = play_state >= LP_PLAY && play_state <= LP_STOPFADE ? play_state : LP_STOP;
  // A state no menu takes reads as open; the height of a menu caught opening or closing is kept.
  switch (animation) {
    case kCancelled:
    case kOpenTime:
    case kOpening:
    case kClosing:
    case kChosenClose:
    case kChosenWait:
    case kAwaitEvents:
      animation_ = animation;
      // The stored height is clamped to 0..original height. For kIdle, this method sets no height.
      TOrvaControl::SetHeight(std::clamp(height, 0, GetOrigHeight()));
      break;
    default:
      animation_ = kIdle;
      break;
  }
}

}  // namespace orva
