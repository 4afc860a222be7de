#pragma once
// Where the scene's pictures are shown: the display modes the machine offers, the desktop's pixel
// format, and the presentation of the changed parts of a frame. The window implements it on the
// desktop; the headless backend has one 1920 x 1080 x 32 mode and keeps what it was shown.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/rect.h"

namespace orva::platform {

struct DisplayMode {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bits = 0;
  int32_t refresh = 0;  // Hz, 0 when unknown
  friend bool operator==(const DisplayMode&, const DisplayMode&) = default;
};

// The desktop's pixel format: bits per pixel, and for 16-bit displays the green mask that tells
// 5-6-5 (0x07E0) from 5-5-5 (0x03E0).
struct DisplayFormat {
  int32_t bits = 24;
  uint32_t green_mask = 0x00FF00;
};

// A frame to show: rows of 32-bit pixels 0x00RRGGBB, top row first, pitch in bytes (negative for
// bottom-up storage).
struct FrameView {
  const uint8_t* top_row = nullptr;
  ptrdiff_t pitch = 0;
  int32_t width = 0;
  int32_t height = 0;
  const uint32_t* Row(int32_t y) const { return reinterpret_cast<const uint32_t*>(top_row + pitch * y); }
};

class Display {
 public:
  virtual ~Display() = default;
  // The modes of the display the player is on, as the system lists them.
  virtual std::vector<DisplayMode> Modes() const = 0;
  // The desktop's format; nothing when it cannot be read.
  virtual std::optional<DisplayFormat> DesktopFormat() const = 0;
  // Shows the rectangles (frame pixels) of the frame. An empty list shows nothing, unless the
  // display lost its picture (a resize, a switch to full screen) and shows the whole frame again.
  virtual void Present(const FrameView& frame, std::span<const TRect> rects) = 0;
  // Full screen covers the display the window is on, without changing its mode.
  virtual bool SetFullScreen(bool on) = 0;
  virtual bool FullScreen() const = 0;
};

}  // namespace orva::platform
