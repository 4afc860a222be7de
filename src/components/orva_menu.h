#pragma once
// TOrvaMenu (LT_MENU): a list box that opens and closes. Opening with LP_PLAYFADE grows it from
// height 0 to its full height over PR_DELAY milliseconds (at once for a delay of 0 or less) between
// PR_ONOPENING and PR_ONOPENED; closing with LP_STOPFADE shrinks it the same way between
// PR_ONCLOSING and PR_ONCLOSED, after which it is deleted once those two events have run. Choosing
// a row reports it in @SelStr and @SelIndex and raises PR_ONSELECT (with PR_AUTOSCRAP the menu then
// closes at once); a right click cancels with PR_RCLICKSCRAP (@SelStr empty, @SelIndex -1).
// While closing the menu takes no input and raises no events but its closing ones.
//
// The animation states: 100 lay out and start opening, 101 take the start time, 102 grow;
// 200 start closing, 201 shrink; 300 close after a choice, 301 one update later, 302 wait for the
// closing events, then delete; 10 cancelled: close with the fade.
//
// Its record, after the list box's: Delay (int32), AutoScrap, RClickScrap (bytes), OnOpening,
// OnOpened, OnClosing, OnClosed (strings), the play state, the animation state, the time the
// animation has run, the full height (int32 each) and the suppression (byte).

#include <cstdint>
#include <string>

#include "components/orva_list_box.h"

namespace orva {

class TOrvaMenu : public TOrvaCustomListBox {
 public:
  enum Animation : int32_t {
    kIdle = 0,
    kCancelled = 10,
    kOpenStart = 100,
    kOpenTime = 101,
    kOpening = 102,
    kCloseStart = 200,
    kClosing = 201,
    kChosenClose = 300,
    kChosenWait = 301,
    kAwaitEvents = 302,
  };

  explicit TOrvaMenu(TOrvaBaseList* scene);
  ~TOrvaMenu() override;

  static const PropertyRows& ClassRows();
  const PropertyRows& Rows() const override { return ClassRows(); }
  uint8_t GetCompoType() const override { return LT_MENU; }

  int32_t GetDelay() const { return delay_; }
  void SetDelay(int32_t v) { delay_ = v; }
  bool GetAutoScrap() const override { return auto_scrap_; }
  void SetAutoScrap(bool v) { auto_scrap_ = v; }
  bool GetRClickScrap() const override { return rclick_scrap_; }
  void SetRClickScrap(bool v) { rclick_scrap_ = v; }
#define ORVA_MENU_EVENT(Name, field)              \
  std::string Get##Name() const { return field; } \
  void Set##Name(std::string v) { field = std::move(v); }
  ORVA_MENU_EVENT(OnOpening, on_opening_)
  ORVA_MENU_EVENT(OnOpened, on_opened_)
  ORVA_MENU_EVENT(OnClosing, on_closing_)
  ORVA_MENU_EVENT(OnClosed, on_closed_)
#undef ORVA_MENU_EVENT

  int32_t GetPlayState() const override { return play_state_; }
  void SetPlayState(int32_t state) override;
  int32_t AnimationState() const { return animation_; }
  bool IsEventSuppressed() const override { return suppressed_ && !announcing_; }

  void MouseRightDown(int32_t x, int32_t y) override;
  bool RightClickScrap() override;
  void KeyRepeat() override;

  bool Update() override;
  void WriteTo(ByteWriter& writer) const override;
  void ReadFrom(ByteReader& reader, int32_t version) override;

 protected:
  void RowChosen(int32_t row) override;

 private:
  void Cancel();
  bool AcceptsRightClick() const;
  // Raises one of the opening or closing events, which suppression does not hold back.
  void Announce(uint8_t kind, const std::string& text);
  void StartOpening();
  void StartClosing();
  // The height for an animation that has run elapsed of delay milliseconds.
  int32_t Grown(bool opening) const;

  int32_t delay_ = 0;
  bool auto_scrap_ = false;
  bool rclick_scrap_ = false;
  std::string on_opening_, on_opened_, on_closing_, on_closed_;
  int32_t play_state_ = LP_STOP;
  int32_t animation_ = kIdle;
  int32_t elapsed_ = 0;
  bool suppressed_ = false;
  bool announcing_ = false;
};

}  // namespace orva
