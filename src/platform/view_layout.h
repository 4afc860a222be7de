#pragma once
// How the scene sits in the window: its place and size in the window's pixels for each scaling
// rule, the filter that enlarges it, and the way back from a window pixel to a scene pixel. The
// scene itself always draws at its own size; everything here happens below it.

#include <cstdint>
#include <optional>
#include <string_view>

namespace orva::platform {

enum class ViewScaling : uint8_t {
  kFit,      // as large as fits, aspect kept (any factor)
  kInteger,  // the largest whole factor that fits (at least 1)
  kStretch,  // the whole window, aspect not kept
  kCenter,   // factor 1
};

enum class ScaleFilter : uint8_t {
  kAuto,  // nearest at whole factors, else sharp-bilinear
  kNearest,
  kBilinear,
  kSharpBilinear,
};

std::optional<ViewScaling> ParseViewScaling(std::string_view text);
std::optional<ScaleFilter> ParseScaleFilter(std::string_view text);

struct ScenePoint {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const ScenePoint&, const ScenePoint&) = default;
};

struct ViewLayout {
  int32_t scene_width = 1, scene_height = 1;
  int32_t target_width = 1, target_height = 1;  // the window's drawable pixels
  // The panel: where the scene lies in the drawable (it may reach beyond it when the window is
  // smaller than the scene); outside it is the black letterbox.
  int32_t x = 0, y = 0, width = 1, height = 1;

  static ViewLayout Compute(int32_t scene_width, int32_t scene_height, int32_t target_width, int32_t target_height,
                            ViewScaling scaling);

  // Both factors whole numbers (1 x included).
  bool WholeFactors() const { return width % scene_width == 0 && height % scene_height == 0; }
  bool Identity() const { return width == scene_width && height == scene_height; }
  // The filter in force: kAuto resolved, and nearest wherever the factors are whole.
  ScaleFilter Resolve(ScaleFilter asked) const;

  // The scene pixel shown at the drawable pixel; nothing outside the panel. It is the pixel
  // whose picture the nearest filter puts there, so a click lands on what it points at.
  std::optional<ScenePoint> ToScene(int32_t target_x, int32_t target_y) const;
  // The same rule carried past the panel's edges (a drag that leaves the panel keeps reporting
  // where the pointer is, in scene pixels, as a captured mouse does).
  ScenePoint ToSceneAnywhere(int32_t target_x, int32_t target_y) const;
  // The drawable pixel at the middle of the scene pixel's picture.
  ScenePoint ToTarget(int32_t scene_x, int32_t scene_y) const;
};

}  // namespace orva::platform
