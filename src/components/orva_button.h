#pragma once
// TOrvaButton (LT_BUTTON): a picture with four visual states — normal, hover, pressed and clicked —
// each with its own frames. A left press shows the pressed picture and holds the mouse; releasing
// over the button (or Enter or Space while it has the focus) clicks it: PR_ONNOTIFY is raised and
// the clicked picture plays once. Buttons of one parent sharing a non-zero GroupIndex form a group
// in which at most one is Selected (exactly one unless AllowAllUp); a selected button shows its
// pressed picture.
//
// Its record, after the picture's: HoverSource, PressedSource, ClickedSource (strings), GroupIndex
// (int32), Selected, AllowAllUp (bytes), OnNotify (string), the visual state, the state to return
// to after the clicked picture, the press phase, the frame index and the wait (int32 each). Saves
// written before version 104 end at the picture's record.

#include <cstdint>
#include <string>

#include "components/orva_images.h"

namespace orva {

class TOrvaButton : public TOrvaImages {
 public:
  enum State : int32_t { kNormal = 0, kHover = 1, kPressed = 2, kClicked = 3 };
  enum Phase : int32_t { kIdle = 0, kPressing = 1, kDeleting = -1 };
  static constexpr int32_t kOwnRecordVersion = 104;

  explicit TOrvaButton(TOrvaBaseList* scene);
  ~TOrvaButton() override;

  static const PropertyRows& ClassRows();
  const PropertyRows& Rows() const override { return ClassRows(); }
  uint8_t GetCompoType() const override { return LT_BUTTON; }

  std::string GetHoverSource() const { return sources_[kHover]; }
  void SetHoverSource(std::string v) { SetStateSource(kHover, std::move(v)); }
  std::string GetPressedSource() const { return sources_[kPressed]; }
  void SetPressedSource(std::string v) { SetStateSource(kPressed, std::move(v)); }
  std::string GetClickedSource() const { return sources_[kClicked]; }
  void SetClickedSource(std::string v) { SetStateSource(kClicked, std::move(v)); }
  int32_t GetGroupIndex() const { return group_index_; }
  void SetGroupIndex(int32_t v);
  bool GetSelected() const { return selected_; }
  // Refused (nothing changes) for true without a group.
  void SetSelected(bool v);
  bool GetAllowAllUp() const { return allow_all_up_; }
  // Spreads to every member of the group.
  void SetAllowAllUp(bool v);
  std::string GetOnNotify() const { return on_notify_; }
  void SetOnNotify(std::string v) { on_notify_ = std::move(v); }
  // The normal, hover and pressed pictures loop; the clicked one plays once.
  bool GetRepeat() const override { return visual_state_ != kClicked; }

  int32_t VisualState() const { return visual_state_; }
  int32_t ReturnState() const { return return_state_; }
  int32_t PressPhase() const { return phase_; }
  // Shows state s, or only remembers it while the clicked picture plays. A state without a
  // picture is not taken (except the normal one).
  void SetState(int32_t s);
  void Click();

  void MouseMove(int32_t x, int32_t y) override;
  void MouseLeave() override;
  void MouseLeftDown(int32_t x, int32_t y) override;
  void MouseLeftUp(int32_t x, int32_t y) override;
  void KeyRepeat() override;

  bool Update() override;
  void WriteTo(ByteWriter& writer) const override;
  void ReadFrom(ByteReader& reader, int32_t version) override;

 private:
  void SetStateSource(int32_t state, std::string source);
  bool StateHasPicture(int32_t state) const;
  // Shows the state's frames from frame 0.
  void ShowFromStart(int32_t state);
  // Whether the button is the control under (x, y) for a left press.
  bool UnderPointer(int32_t x, int32_t y);
  // Leaves at most one member of the group selected (see the header comment), the changed one
  // winning when it is selected.
  void NormaliseGroup();

  std::string sources_[4];
  int32_t visual_state_ = kNormal;
  int32_t return_state_ = kNormal;
  int32_t phase_ = kIdle;
  int32_t group_index_ = 0;
  bool selected_ = false;
  bool allow_all_up_ = false;
  std::string on_notify_;
};

}  // namespace orva
