#include "platform/headless/headless_display.h"

namespace orva::platform {

// Records the rectangles of each presentation in order, skipping calls with none; the frame's
// pixels are not kept.
void HeadlessDisplay::Present(const FrameView&, std::span<const TRect> rects) {
  if (rects.empty()) return;
  presented_.emplace_back(rects.begin(), rects.end());
}

}  // namespace orva::platform
