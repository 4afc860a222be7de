#pragma once
// Enlarges (or shrinks) a frame into a window's 32-bit pixels at a layout: nearest, bilinear or
// sharp-bilinear (nearest inside each source pixel, blended only across a one-pixel seam, so
// odd factors stay crisp without uneven pixel widths). Tables per column and row are built once
// per layout; a frame is then drawn with table look-ups only.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/rect.h"
#include "platform/display.h"
#include "platform/view_layout.h"

namespace orva::platform {

// 32-bit target pixels 0x00RRGGBB (any fourth byte), top row first.
struct TargetPixels {
  uint8_t* top_row = nullptr;
  ptrdiff_t pitch = 0;
  int32_t width = 0;
  int32_t height = 0;
  uint32_t* Row(int32_t y) const { return reinterpret_cast<uint32_t*>(top_row + pitch * y); }
};

class FrameScaler {
 public:
  void Configure(const ViewLayout& layout, ScaleFilter filter);
  const ViewLayout& Layout() const { return layout_; }
  ScaleFilter Filter() const { return filter_; }

  // The target rectangle that shows a source rectangle, clipped to the target: the rectangle
  // times the factors when they are whole, the whole panel otherwise (a filtered pixel mixes its
  // neighbours, and the original stretched the whole picture at such scales too).
  TRect TargetOf(const TRect& source) const;
  // Draws the target rectangle of the source rectangle; returns it (empty: nothing drawn).
  TRect Draw(const FrameView& frame, const TRect& source, const TargetPixels& target) const;
  // Paints the letterbox: every target pixel outside the panel black.
  void ClearOutsidePanel(const TargetPixels& target) const;

 private:
  struct Tap {
    int32_t first = 0;
    int32_t second = 0;
    uint32_t weight = 0;  // of second, 0 .. 256
  };
  static std::vector<Tap> Taps(int32_t target_count, int32_t source_count, ScaleFilter filter);

  ViewLayout layout_;
  ScaleFilter filter_ = ScaleFilter::kNearest;
  std::vector<Tap> columns_;  // per panel column
  std::vector<Tap> rows_;     // per panel row
};

}  // namespace orva::platform
