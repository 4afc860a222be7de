#pragma once
// The display of a run without a window: one 1920 x 1080 x 32 mode, a 32-bit desktop (tests may
// give it other formats and modes to exercise the depth and mode rules), and a record of what
// was presented.

#include <vector>

#include "platform/display.h"

namespace orva::platform {

class HeadlessDisplay final : public Display {
 public:
  HeadlessDisplay() = default;
  HeadlessDisplay(std::vector<DisplayMode> modes, std::optional<DisplayFormat> format)
      : modes_(std::move(modes)), format_(format) {}

  std::vector<DisplayMode> Modes() const override { return modes_; }
  std::optional<DisplayFormat> DesktopFormat() const override { return format_; }
  void Present(const FrameView& frame, std::span<const TRect> rects) override;
  bool SetFullScreen(bool on) override {
    full_screen_ = on;
    return true;
  }
  bool FullScreen() const override { return full_screen_; }

  // What the presentations asked for, in order: each call's rectangles.
  const std::vector<std::vector<TRect>>& Presented() const { return presented_; }

 private:
  std::vector<DisplayMode> modes_{{1920, 1080, 32, 60}};
  std::optional<DisplayFormat> format_{DisplayFormat{32, 0x00FF00}};
  bool full_screen_ = false;
  std::vector<std::vector<TRect>> presented_;
};

}  // namespace orva::platform
