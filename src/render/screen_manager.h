#pragma once
// TScreenManager: the presentation of the scene's front picture on the display. It lists the
// full-screen modes the display offers (and the best of them), keeps the pixel depth every
// picture surface uses, switches between window and full screen, and shows the dirty
// rectangles of each drawn frame. Only memory surfaces exist here: the scene draws into its own
// 32-bit pictures and the display (the window) copies and scales them.

#include <cstdint>
#include <span>
#include <vector>

#include "core/rect.h"
#include "platform/display.h"

namespace orva {

class TDIBX;

class TScreenManager {
 public:
  // Reads the display's format and modes, then SetMode(-1): windowed.
  TScreenManager(platform::Display& display, int32_t screen_width, int32_t screen_height, int32_t preferred_width,
                 int32_t preferred_height);

  int32_t ModeCount() const { return static_cast<int32_t>(modes_.size()); }
  // Mode index's record; false (and out untouched) outside the list.
  bool Mode(int32_t index, platform::DisplayMode& out) const;
  const std::vector<platform::DisplayMode>& Modes() const { return modes_; }

  // -1 windowed, otherwise full screen (the window covers the display; the display's own mode is
  // never changed, whichever listed mode is named). Nothing when index is the mode in force.
  void SetMode(int32_t index);
  int32_t ModeIndex() const { return mode_index_; }
  bool FullScreen() const { return full_screen_; }

  int32_t BestMode() const { return best_mode_; }
  void SetBestMode(int32_t index) { best_mode_ = index; }

  int32_t DesktopBits() const { return desktop_bits_; }
  int32_t DisplayBits() const { return display_bits_; }
  // The depth of every picture surface: 15, 16 or 32.
  int32_t SurfaceBits() const { return surface_bits_; }

  // Shows the non-empty dirty rectangles of the front picture (after the scene drew it);
  // FramesPresented counts the calls that showed anything. A display that lost its picture
  // gets the whole frame back even when nothing is dirty.
  void Present(TDIBX& front, std::span<const TRect> dirty);
  // Shows the whole front picture (the window was uncovered or resized).
  void PresentWhole(TDIBX& front);
  uint32_t FramesPresented() const { return frames_presented_; }
  void ResetFramesPresented() { frames_presented_ = 0; }

  // Forgets the mode in force (ModeIndex -2), as before the first SetMode.
  void Release() { mode_index_ = -2; }

 private:
  void AddMode(const platform::DisplayMode& mode);
  void ChooseSurfaceBits();

  platform::Display& display_;
  int32_t screen_width_;
  int32_t screen_height_;
  int32_t preferred_width_;
  int32_t preferred_height_;
  std::vector<platform::DisplayMode> modes_;
  int32_t best_mode_ = -1;
  int32_t mode_index_ = -2;
  int32_t desktop_bits_ = 24;
  int32_t display_bits_ = 24;
  int32_t surface_bits_ = 32;
  bool full_screen_ = false;
  uint32_t frames_presented_ = 0;
  std::vector<TRect> visible_;
};

}  // namespace orva
