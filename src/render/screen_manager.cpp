/*
 * Lists the display's full-screen modes, picks the best of them, switches between window and full
 * screen, and shows the front picture on the display. The constructor reads the desktop depth,
 * filters each offered mode through AddMode, and then calls SetMode(-1). Each SetMode call ends in
 * ChooseSurfaceBits, so the surface depth always follows the desktop format read after the latest
 * switch. Present gathers the non-empty dirty rectangles into the reused visible_ list. It then
 * hands the display a row pointer and pitch view of the 32-bit front picture.
 */
#include "render/screen_manager.h"

#include "render/dibx.h"

namespace orva {

TScreenManager::TScreenManager(platform::Display& display, int32_t screen_width, int32_t screen_height,
                               int32_t preferred_width, int32_t preferred_height)
    : display_(display),
      screen_width_(screen_width),
      screen_height_(screen_height),
      preferred_width_(preferred_width),
      preferred_height_(preferred_height) {
  if (const auto format = display_.DesktopFormat()) desktop_bits_ = format->bits;
  for (const platform::DisplayMode& mode : display_.Modes()) AddMode(mode);
  // The initial mode_index_ of -2 differs from -1, so this call is not skipped by SetMode's early
  // return, and it also sets the surface depth.
  SetMode(-1);
}

void TScreenManager::AddMode(const platform::DisplayMode& mode) {
  // Modes smaller than the screen or under 16 bits are dropped, so indices count only kept modes,
  // not the display's list.
  if (mode.width < screen_width_ || mode.height < screen_height_ || mode.bits < 16) return;
  modes_.push_back(mode);
  const auto index = static_cast<int32_t>(modes_.size()) - 1;
  // A mode of the preferred size at the desktop's depth with the lowest refresh rate wins;
  // failing that, the first mode listed.
  auto preferred = [this](const platform::DisplayMode& m) {
    return m.width == preferred_width_ && m.height == preferred_height_;
  };
  if (best_mode_ < 0) {
    best_mode_ = index;
    return;
  }
  const platform::DisplayMode& best = modes_[static_cast<size_t>(best_mode_)];
  // Preferred 640x480 and desktop 32 bits: first 800x600x16 becomes best, then 640x480x16 wins
  // (preferred beats not), then 640x480x32@75 (desktop depth), then 640x480x32@60 (lower refresh);
  // a later 640x480x16 loses.
  if (preferred(mode) && (!preferred(best) || (mode.bits == desktop_bits_ &&
                                               (best.bits != desktop_bits_ || mode.refresh < best.refresh)))) {
    best_mode_ = index;
  }
}

bool TScreenManager::Mode(int32_t index, platform::DisplayMode& out) const {
  if (index < 0 || index >= ModeCount()) return false;
  out = modes_[static_cast<size_t>(index)];
  return true;
}

void TScreenManager::ChooseSurfaceBits() {
  const platform::DisplayFormat format = display_.DesktopFormat().value_or(platform::DisplayFormat{});
  display_bits_ = format.bits;
  // A 16-bit format with green mask 0x03E0 has five green bits, so it is treated like depths under
  // 16 and gets 15-bit surfaces.
  const bool five_five_five = format.bits == 16 && format.green_mask == 0x03E0;
  if (format.bits < 16 || five_five_five) {
    surface_bits_ = 15;
  } else if (format.bits == 16) {
    surface_bits_ = 16;
  } else {
    surface_bits_ = 32;
  }
}

void TScreenManager::SetMode(int32_t index) {
  if (index == mode_index_) return;
  mode_index_ = index;
  if (index >= 0 && index < ModeCount() && display_.SetFullScreen(true)) {
    full_screen_ = true;
  } else {
    // Windowed, also when full screen was asked for and could not be had.
    if (index >= 0) mode_index_ = -1;
    display_.SetFullScreen(false);
    full_screen_ = false;
  }
  ChooseSurfaceBits();
}

void TScreenManager::Present(TDIBX& front, std::span<const TRect> dirty) {
  // Pictures that are not 32-bit or are empty are ignored without touching the display or the
  // counter.
  if (front.GetBitCount() != 32 || front.GetWidth() <= 0 || front.GetHeight() <= 0) return;
  visible_.clear();
  for (const TRect& rect : dirty) {
    if (!rect.IsEmpty()) visible_.push_back(rect);
  }
  const TDIBSurface& bitmap = front.Bitmap();
  platform::FrameView frame;
  frame.top_row = bitmap.Row(0);
  // Pitch is the distance from row 0 to row 1, so it is negative when rows lie bottom-up; a
  // single-row picture falls back to RowBytes.
  frame.pitch = front.GetHeight() > 1 ? bitmap.Row(1) - bitmap.Row(0) : bitmap.RowBytes();
  frame.width = front.GetWidth();
  frame.height = front.GetHeight();
  display_.Present(frame, visible_);
  // The display is called even with no visible rectangle, but only calls with at least one count
  // as frames.
  if (!visible_.empty()) ++frames_presented_;
}

void TScreenManager::PresentWhole(TDIBX& front) {
  const TRect whole{0, 0, front.GetWidth(), front.GetHeight()};
  Present(front, std::span<const TRect>(&whole, 1));
}

}  // namespace orva
