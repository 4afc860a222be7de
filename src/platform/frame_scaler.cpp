/*
 * Scales a scene-sized frame into the panel of a target through per-column and per-row tap tables.
 * Configure stores the layout, resolves the filter and builds the tables with Taps. TargetOf maps
 * a changed source rectangle to the target area it affects, and Draw fills that area by reading
 * one or two source pixels per axis and blending them with Mix. ClearOutsidePanel blacks the rest
 * of the target. Configure must run first, since the other calls index its tables by panel
 * position.
 */
#include "platform/frame_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace orva::platform {
namespace {

// Blends two 0x00RRGGBB pixels with weight/256 of b. Red and blue share one product and green has
// its own, since a channel times at most 256 still fits below the next channel. The fourth byte is
// dropped. Weight 128 of 0x000000 and 0xFF0000 gives red (255 * 128) >> 8 = 127, so 0x7F0000.
inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t weight) {
  const uint32_t keep = 256 - weight;
  const uint32_t red_blue = (((a & 0xFF00FF) * keep + (b & 0xFF00FF) * weight) >> 8) & 0xFF00FF;
  const uint32_t green = (((a & 0x00FF00) * keep + (b & 0x00FF00) * weight) >> 8) & 0x00FF00;
  return red_blue | green;
}

}  // namespace

// One tap per target pixel along an axis; source_count must be positive, since it divides.
std::vector<FrameScaler::Tap> FrameScaler::Taps(int32_t target_count, int32_t source_count, ScaleFilter filter) {
  std::vector<Tap> taps(static_cast<size_t>(target_count));
  const double scale = static_cast<double>(target_count) / source_count;
  for (int32_t i = 0; i < target_count; ++i) {
    Tap& tap = taps[static_cast<size_t>(i)];
    if (filter == ScaleFilter::kNearest) {
      // The source pixel holding the target pixel's centre, in integers: floor((2i + 1) * source /
      // (2 * target)); 3 targets from 2 sources give 0, 1, 1.
      tap.first = tap.second =
          static_cast<int32_t>(((2 * int64_t{i} + 1) * source_count) / (2 * int64_t{target_count}));
      continue;
    }
    // Position in source pixels (pixel k covers k .. k + 1).
    const double texel = (i + 0.5) / scale;
    // The target pixel's centre, i + 0.5, mapped back into source coordinates.
    double position = texel;
    if (filter == ScaleFilter::kSharpBilinear && scale > 1.0) {
      // Flat inside the pixel, a ramp one target pixel wide at its edge.
      const double floored = std::floor(texel);
      // flat is the half-width, in source pixels, of the middle where the position is pinned to
      // the pixel centre. At scale 2.5, flat is 0.3; target 2 maps to texel 1.0, 0.5 left of
      // centre, 0.2 past flat. That gives position 1 - 0.5 + 0.5 = 1.0, so an even blend of pixels
      // 0 and 1.
      const double flat = 0.5 - 0.5 / scale;
      const double from_middle = texel - floored - 0.5;
      // Only the distance beyond the flat middle moves the position, stretched by scale, so the
      // blend into the next pixel spans one target pixel.
      position = floored + (from_middle - std::clamp(from_middle, -flat, flat)) * scale + 0.5;
    }
    // Bilinear sampling between the middles of the two nearest pixels.
    const double at = position - 0.5;
    const double base = std::floor(at);
    const double fraction = at - base;
    const auto first = static_cast<int32_t>(base);
    // Positions near the edges clamp to the first and last pixel, so the border repeats instead of
    // reading outside the frame.
    tap.first = std::clamp(first, 0, source_count - 1);
    tap.second = std::clamp(first + 1, 0, source_count - 1);
    // The fraction is rounded to 1/256.
    tap.weight = static_cast<uint32_t>(std::lround(fraction * 256));
    // A fraction that rounds up to a whole becomes the second pixel alone with weight 0, so Draw
    // skips Mix for it.
    if (tap.weight == 256) {
      tap.first = tap.second;
      tap.weight = 0;
    }
  }
  return taps;
}

void FrameScaler::Configure(const ViewLayout& layout, ScaleFilter filter) {
  layout_ = layout;
  // The tables follow the filter Resolve returns, not the one passed in.
  filter_ = layout.Resolve(filter);
  columns_ = Taps(layout.width, layout.scene_width, filter_);
  rows_ = Taps(layout.height, layout.scene_height, filter_);
}

TRect FrameScaler::TargetOf(const TRect& source) const {
  const TRect scene{0, 0, layout_.scene_width, layout_.scene_height};
  const TRect clipped = Intersect(source, scene);
  if (clipped.IsEmpty()) return {};
  TRect panel_part;
  // With nearest and whole factors each source pixel fills exactly kx by ky target pixels. Only
  // the changed rectangle, scaled and offset, is redrawn: factor 2 with the panel at x 100 maps
  // source columns 10..20 to target columns 120..140.
  if (filter_ == ScaleFilter::kNearest && layout_.WholeFactors()) {
    const int32_t kx = layout_.width / layout_.scene_width;
    const int32_t ky = layout_.height / layout_.scene_height;
    panel_part = TRect{layout_.x + clipped.Left * kx, layout_.y + clipped.Top * ky, layout_.x + clipped.Right * kx,
                       layout_.y + clipped.Bottom * ky};
  } else {
    // Otherwise any source change redraws the whole panel.
    panel_part = Bounds(layout_.x, layout_.y, layout_.width, layout_.height);
  }
  return Intersect(panel_part, TRect{0, 0, layout_.target_width, layout_.target_height});
}

TRect FrameScaler::Draw(const FrameView& frame, const TRect& source, const TargetPixels& target) const {
  // A frame of another size is not drawn, since the tables index its rows and columns by the
  // configured scene size.
  if (frame.width != layout_.scene_width || frame.height != layout_.scene_height) return {};
  TRect area = TargetOf(source);
  area = Intersect(area, TRect{0, 0, target.width, target.height});
  if (area.IsEmpty()) return {};
  const Tap* previous_row = nullptr;
  for (int32_t y = area.Top; y < area.Bottom; ++y) {
    // The tables are indexed by position inside the panel, hence the subtraction of the panel's
    // origin; TargetOf keeps area inside the panel.
    const Tap& row = rows_[static_cast<size_t>(y - layout_.y)];
    uint32_t* out = target.Row(y) + area.Left;
    const size_t count = static_cast<size_t>(area.Right - area.Left);
    // Consecutive target rows with identical taps, common when enlarging, copy the row just
    // written above them instead of recomputing it.
    if (previous_row != nullptr && previous_row->first == row.first && previous_row->second == row.second &&
        previous_row->weight == row.weight) {
      // The same source rows mixed alike: the row above again.
      std::memcpy(out, target.Row(y - 1) + area.Left, count * 4);
      continue;
    }
    previous_row = &row;
    const uint32_t* upper = frame.Row(row.first);
    const uint32_t* lower = frame.Row(row.second);
    const Tap* column = columns_.data() + (area.Left - layout_.x);
    if (filter_ == ScaleFilter::kNearest) {
      // Nearest reads only the first pixel of each tap, from the upper row.
      for (size_t i = 0; i < count; ++i) out[i] = upper[column[i].first];
      continue;
    }
    for (size_t i = 0; i < count; ++i) {
      const Tap& c = column[i];
      uint32_t top = upper[c.first];
      uint32_t bottom = lower[c.first];
      // Each of the two source rows is blended horizontally first, then the two results
      // vertically; zero weights skip Mix.
      if (c.weight != 0) {
        top = Mix(top, upper[c.second], c.weight);
        bottom = Mix(bottom, lower[c.second], c.weight);
      }
      out[i] = row.weight == 0 ? top : Mix(top, bottom, row.weight);
    }
  }
  return area;
}

// Blacks whole rows above and below the panel, and the strips left and right of it in panel rows,
// leaving the panel untouched; an empty panel blacks everything.
void FrameScaler::ClearOutsidePanel(const TargetPixels& target) const {
  const TRect panel =
      Intersect(Bounds(layout_.x, layout_.y, layout_.width, layout_.height), TRect{0, 0, target.width, target.height});
  for (int32_t y = 0; y < target.height; ++y) {
    uint32_t* row = target.Row(y);
    if (panel.IsEmpty() || y < panel.Top || y >= panel.Bottom) {
      std::fill(row, row + target.width, 0u);
      continue;
    }
    std::fill(row, row + panel.Left, 0u);
    std::fill(row + panel.Right, row + target.width, 0u);
  }
}

}  // namespace orva::platform
