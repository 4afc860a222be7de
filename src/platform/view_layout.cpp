#include "platform/view_layout.h"

#include <algorithm>

namespace orva::platform {

std::optional<ViewScaling> ParseViewScaling(std::string_view text) {
  if (text == "fit") return ViewScaling::kFit;
  if (text == "integer") return ViewScaling::kInteger;
  if (text == "stretch") return ViewScaling::kStretch;
  if (text == "center") return ViewScaling::kCenter;
  return std::nullopt;
}

std::optional<ScaleFilter> ParseScaleFilter(std::string_view text) {
  if (text == "auto") return ScaleFilter::kAuto;
  if (text == "nearest") return ScaleFilter::kNearest;
  if (text == "bilinear") return ScaleFilter::kBilinear;
  if (text == "sharp-bilinear") return ScaleFilter::kSharpBilinear;
  return std::nullopt;
}

ViewLayout ViewLayout::Compute(int32_t scene_width, int32_t scene_height, int32_t target_width, int32_t target_height,
                               ViewScaling scaling) {
  ViewLayout l;
  l.scene_width = std::max(scene_width, 1);
  l.scene_height = std::max(scene_height, 1);
  l.target_width = std::max(target_width, 1);
  l.target_height = std::max(target_height, 1);
  const int64_t sw = l.scene_width, sh = l.scene_height, tw = l.target_width, th = l.target_height;
  switch (scaling) {
    case ViewScaling::kFit:
      // The side that limits the factor fills the window; the other keeps the aspect, rounded.
      if (tw * sh <= th * sw) {
        l.width = static_cast<int32_t>(tw);
        l.height = static_cast<int32_t>(std::max<int64_t>(1, (sh * tw + sw / 2) / sw));
      } else {
        l.height = static_cast<int32_t>(th);
        l.width = static_cast<int32_t>(std::max<int64_t>(1, (sw * th + sh / 2) / sh));
      }
      break;
    case ViewScaling::kInteger: {
      const int64_t factor = std::max<int64_t>(1, std::min(tw / sw, th / sh));
      l.width = static_cast<int32_t>(sw * factor);
      l.height = static_cast<int32_t>(sh * factor);
      break;
    }
    case ViewScaling::kStretch:
      l.width = l.target_width;
      l.height = l.target_height;
      break;
    case ViewScaling::kCenter:
      l.width = l.scene_width;
      l.height = l.scene_height;
      break;
  }
  // Signed division toward zero centres a panel larger than the window as well.
  l.x = static_cast<int32_t>((tw - l.width) / 2);
  l.y = static_cast<int32_t>((th - l.height) / 2);
  return l;
}

ScaleFilter ViewLayout::Resolve(ScaleFilter asked) const {
  if (WholeFactors()) return ScaleFilter::kNearest;
  return asked == ScaleFilter::kAuto ? ScaleFilter::kSharpBilinear : asked;
}

namespace {

// The source pixel whose picture covers target pixel i of a side of n target pixels showing m
// source pixels: the one under the target pixel's middle.
int32_t SourceOf(int64_t i, int64_t n, int64_t m) { return static_cast<int32_t>(((2 * i + 1) * m) / (2 * n)); }

}  // namespace

std::optional<ScenePoint> ViewLayout::ToScene(int32_t target_x, int32_t target_y) const {
  const int64_t dx = int64_t{target_x} - x;
  const int64_t dy = int64_t{target_y} - y;
  if (dx < 0 || dy < 0 || dx >= width || dy >= height) return std::nullopt;
  return ScenePoint{SourceOf(dx, width, scene_width), SourceOf(dy, height, scene_height)};
}

ScenePoint ViewLayout::ToSceneAnywhere(int32_t target_x, int32_t target_y) const {
  auto source = [](int64_t d, int64_t n, int64_t m) {
    const int64_t numerator = (2 * d + 1) * m;
    const int64_t denominator = 2 * n;
    // Floor division, so that pixels left of or above the panel give negative positions.
    const int64_t q = numerator / denominator;
    return static_cast<int32_t>(numerator % denominator < 0 ? q - 1 : q);
  };
  return ScenePoint{source(int64_t{target_x} - x, width, scene_width),
                    source(int64_t{target_y} - y, height, scene_height)};
}

ScenePoint ViewLayout::ToTarget(int32_t scene_x, int32_t scene_y) const {
  // The middle of the run of target pixels whose source is the scene pixel.
  auto middle = [](int64_t s, int64_t n, int64_t m, int64_t origin) {
    const int64_t first = (2 * s * n + m - 1) / (2 * m);      // first i with (2i+1)m >= 2sn
    const int64_t end = (2 * (s + 1) * n + m - 1) / (2 * m);  // first i of the next pixel
    return static_cast<int32_t>(origin + (first + std::max(first, end - 1)) / 2);
  };
  const int32_t sx = std::clamp(scene_x, 0, scene_width - 1);
  const int32_t sy = std::clamp(scene_y, 0, scene_height - 1);
  return ScenePoint{middle(sx, width, scene_width, x), middle(sy, height, scene_height, y)};
}

}  // namespace orva::platform
