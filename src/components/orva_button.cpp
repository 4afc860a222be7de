/*
 * A button's behaviour, layered on the picture base. Mouse and key handlers decide a visual state,
 * and SetState shows that state's frames from frame 0. Once the clicked state is entered it holds
 * until its picture finishes; Update then returns the button to the state remembered meanwhile.
 * phase_ follows one left press from down to up and also marks a button for scrapping. Group rules
 * scan the parent's children for the same group index.
 */
#include "components/orva_button.h"

#include "components/scene.h"
#include "core/byte_reader.h"
#include "core/byte_writer.h"

namespace orva {
namespace {

constexpr int32_t kKeyEnter = 0x0D, kKeySpace = 0x20;

}  // namespace

TOrvaButton::TOrvaButton(TOrvaBaseList* scene) : TOrvaImages(scene, 4) {}

TOrvaButton::~TOrvaButton() = default;

const PropertyRows& TOrvaButton::ClassRows() {
  using C = TOrvaButton;
  static const PropertyRows rows = ExtendRows(TOrvaImages::ClassRows(), LT_BUTTON,
                                              {
                                                  Row<PR_HOVERSOURCE, &C::GetHoverSource, &C::SetHoverSource>(),
                                                  Row<PR_PRESSEDSOURCE, &C::GetPressedSource, &C::SetPressedSource>(),
                                                  Row<PR_CLICKEDSOURCE, &C::GetClickedSource, &C::SetClickedSource>(),
                                                  Row<PR_GROUPINDEX, &C::GetGroupIndex, &C::SetGroupIndex>(),
                                                  Row<PR_SELECTED, &C::GetSelected, &C::SetSelected>(),
                                                  Row<PR_ALLOWALLUP, &C::GetAllowAllUp, &C::SetAllowAllUp>(),
                                                  Row<PR_ONNOTIFY, &C::GetOnNotify, &C::SetOnNotify>(),
                                              });
  return rows;
}

// A state has a picture when its list holds at least one frame.
bool TOrvaButton::StateHasPicture(int32_t state) const { return StateList(state).Count() > 0; }

void TOrvaButton::ShowFromStart(int32_t state) {
  // The shown frame lets go of its brightness copy before another list is shown.
  SetIndex(-1);
  ShowState(state);
  SetWait(0);
  SetIndex(0);
}

void TOrvaButton::SetStateSource(int32_t state, std::string source) {
  sources_[state] = std::move(source);
  const bool shown = visual_state_ == state;
  // The frames shown are about to go: nothing may point at them meanwhile.
  if (shown) SetIndex(-1);
  LoadStateSource(state, sources_[state]);
  if (!shown) return;
  if (StateHasPicture(state)) {
    ShowFromStart(state);
  } else {
    // A state whose picture went is left for the normal one.
    visual_state_ = kNormal;
    ShowFromStart(kNormal);
  }
}

void TOrvaButton::SetState(int32_t s) {
  // While the clicked picture plays, a request only changes the state it returns to, so a move or
  // a release cannot cut the clicked picture short.
  if (visual_state_ == kClicked) {
    return_state_ = s;
    return;
  }
  // Asking for the current state keeps its frames running. A hover request without hover frames
  // leaves the button as it is.
  if (s == visual_state_ || (s != kNormal && !StateHasPicture(s))) return;
  visual_state_ = s;
  if (s == kClicked) return_state_ = kNormal;
  ShowFromStart(s);
}

bool TOrvaButton::UnderPointer(int32_t x, int32_t y) {
  TOrvaBase* base = GetBase();
  // Only controls that accept left presses take part, so a covering control that takes left
  // presses hides the button.
  return base != nullptr && base->HitTest(x, y, MouseSetOf({IM_NONE, IM_RCLICK})) == this;
}

void TOrvaButton::MouseMove(int32_t x, int32_t y) {
  if (phase_ == kPressing) {
    // While pressed, the button shows whether a release would click it.
    SetState(selected_ || UnderPointer(x, y) ? kPressed : kNormal);
    return;
  }
  if (selected_) {
    SetState(kPressed);
  } else {
    SetState(GetPaused() ? kNormal : kHover);
  }
  TOrvaImages::MouseMove(x, y);
}

void TOrvaButton::MouseLeave() {
  // During the clicked picture this only changes the state it returns to.
  SetState(selected_ ? kPressed : kNormal);
  TOrvaImages::MouseLeave();
}

void TOrvaButton::MouseLeftDown(int32_t x, int32_t y) {
  const uint8_t ignore = IgnoreMouse();
  TOrvaBaseList* scene = Scene();
  // A button that ignores left presses, or has no scene, is handled as a plain control.
  if ((ignore != IM_NONE && ignore != IM_RCLICK) || scene == nullptr) {
    TOrvaImages::MouseLeftDown(x, y);
    return;
  }
  TOrvaBase::Mouse& mouse = scene->FrontBase().mouse;
  // A paused button, or one playing its clicked picture, takes no press and does not capture the
  // mouse.
  if (!GetPaused() && visual_state_ != kClicked) {
    mouse.left_capture = true;
    SetState(kPressed);
    phase_ = kPressing;
  }
  // The press is the button's in any case: no left-press event, no click wait sees it.
  mouse.left_latched = false;
}

void TOrvaButton::MouseLeftUp(int32_t x, int32_t y) {
  if (phase_ == kPressing) {
    // The phase goes idle before Click, so that a scrap decided by Click survives the next line.
    phase_ = kIdle;
    if (UnderPointer(x, y)) Click();
  }
  if (phase_ != kDeleting) phase_ = kIdle;
  // A button in a group keeps showing its selection. A lone button goes back to normal unless its
  // clicked picture is playing.
  if (group_index_ == 0 && visual_state_ != kClicked) SetState(kNormal);
}

void TOrvaButton::KeyRepeat() {
  TOrvaBaseList* scene = Scene();
  // Each repeat of Enter or Space clicks the button, and the base still raises its own key-repeat
  // event.
  if (scene != nullptr && (scene->KeyRepeated(kKeyEnter) || scene->KeyRepeated(kKeySpace))) Click();
  TOrvaImages::KeyRepeat();
}

void TOrvaButton::Click() {
  RaiseEvent(PR_ONNOTIFY, on_notify_, {}, EventRule::kEveryTime);
  if (group_index_ == 0) {
    SetState(kClicked);
    // With no clicked picture to wait for and AutoScrap set, the button is marked for scrapping,
    // and Update answers true while it stays marked.
    if (!StateHasPicture(kClicked) && GetAutoScrap()) phase_ = kDeleting;
  } else if (allow_all_up_ || !selected_) {
    selected_ = !selected_;
    NormaliseGroup();
  }
}

void TOrvaButton::SetGroupIndex(int32_t v) {
  group_index_ = v;
  // A button that leaves every group cannot stay selected.
  if (v == 0 && selected_) {
    selected_ = false;
    SetState(kNormal);
  }
  NormaliseGroup();
}

void TOrvaButton::SetSelected(bool v) {
  if (v && group_index_ == 0) return;
  selected_ = v;
  NormaliseGroup();
}

void TOrvaButton::SetAllowAllUp(bool v) {
  allow_all_up_ = v;
  TOrvaControl* parent = Parent();
  if (group_index_ != 0 && parent != nullptr) {
    for (TOrvaControl* sibling : parent->Children()) {
      auto* button = dynamic_cast<TOrvaButton*>(sibling);
      if (button != nullptr && button->group_index_ == group_index_) button->allow_all_up_ = v;
    }
  }
  NormaliseGroup();
}

void TOrvaButton::NormaliseGroup() {
  if (group_index_ == 0) {
    if (selected_) SetState(kPressed);
    return;
  }
  std::vector<TOrvaButton*> members;
  if (TOrvaControl* parent = Parent()) {
    for (TOrvaControl* sibling : parent->Children()) {
      auto* button = dynamic_cast<TOrvaButton*>(sibling);
      if (button != nullptr && button->group_index_ == group_index_) members.push_back(button);
    }
  }
  if (members.empty()) members.push_back(this);
  // The caller wins when it is selected. Otherwise the first selected member in the parent's order
  // wins, and without AllowAllUp the first member. For example, with A selected,
  // B.SetSelected(true) chooses B, and A goes to normal.
  TOrvaButton* chosen = selected_ ? this : nullptr;
  for (TOrvaButton* member : members) {
    if (chosen == nullptr && member->selected_) chosen = member;
  }
  if (chosen == nullptr && !allow_all_up_) chosen = members.front();
  for (TOrvaButton* member : members) {
    const bool selected = member == chosen;
    const bool changed = member->selected_ != selected;
    member->selected_ = selected;
    if (selected) {
      member->SetState(kPressed);
    } else if (changed) {
      member->SetState(kNormal);
    }
  }
}

bool TOrvaButton::Update() {
  if (phase_ == kDeleting) return true;
  // This is taken before the picture's update, so only a clicked picture that was already playing
  // is ended here.
  const bool clicked = visual_state_ == kClicked;
  if (TOrvaImages::Update()) return true;
  // The clicked picture has ended (its end event is raised): back to the state remembered.
  if (clicked && visual_state_ == kClicked && Finished()) {
    // Normal is set first so that SetState is not diverted into return_state_. A selected button
    // goes back to pressed whatever was remembered.
    visual_state_ = kNormal;
    const int32_t back = return_state_;
    ShowFromStart(kNormal);
    SetState(selected_ ? kPressed : back);
  }
  return false;
}

void TOrvaButton::WriteTo(ByteWriter& writer) const {
  TOrvaImages::WriteTo(writer);
  for (int32_t state = kHover; state <= kClicked; ++state) writer.String(sources_[state]);
  writer.I32(group_index_);
  writer.Bool(selected_);
  writer.Bool(allow_all_up_);
  writer.String(on_notify_);
  writer.I32(visual_state_);
  writer.I32(return_state_);
  writer.I32(phase_);
  writer.I32(GetIndex());
  writer.I32(Wait());
}

void TOrvaButton::ReadFrom(ByteReader& reader, int32_t version) {
  TOrvaImages::ReadFrom(reader, version);
  if (version < kOwnRecordVersion) return;
  for (int32_t state = kHover; state <= kClicked; ++state) {
    sources_[state] = reader.String();
    // Each state's frames are loaded as they are read, so the saved state can be checked against
    // them below.
    LoadStateSource(state, sources_[state]);
  }
  group_index_ = reader.I32();
  selected_ = reader.Bool();
  allow_all_up_ = reader.Bool();
  on_notify_ = reader.String();
  int32_t state = reader.I32();
  int32_t back = reader.I32();
  const int32_t phase = reader.I32();
  const int32_t index = reader.I32();
  const int32_t wait = reader.I32();
  // Values no button takes read as the idle normal button.
  if (state < kNormal || state > kClicked || (state != kNormal && !StateHasPicture(state))) state = kNormal;
  if (back < kNormal || back > kClicked) back = kNormal;
  // A press in progress is not resumed: any phase but scrapping reads as idle.
  phase_ = phase == kDeleting ? kDeleting : kIdle;
  return_state_ = back;
  visual_state_ = state;
  SetIndex(-1);
  ShowState(state);
  // The saved frame index and wait go to RestoreCursor instead of starting at frame 0.
  RestoreCursor(index, wait);
}

}  // namespace orva
