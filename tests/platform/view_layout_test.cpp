/*
 * Checks ViewLayout::Compute, which places a 64 x 48 scene in a target by a scaling rule and maps
 * target points to scene points and back. It also checks FrameScaler, which is configured from
 * such a layout and a filter. The scaler draws frames into the target, grows dirty rectangles into
 * target rectangles and blackens what lies outside the panel. The main test fills a frame whose
 * pixels hold their own positions, so the drawn result can be compared with the pointer mapping
 * pixel by pixel.
 */
#include "platform/view_layout.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/frame_scaler.h"

namespace orva::platform {
namespace {

// The scaling rule and target size, then the expected panel position and size.
struct LayoutCase {
  ViewScaling scaling;
  int32_t target_width, target_height;
  int32_t x, y, width, height;
};

TEST(ViewLayout, PlacesTheSceneByEachScalingRule) {
  // A 64 x 48 scene.
  const LayoutCase cases[] = {
      {ViewScaling::kFit, 64, 48, 0, 0, 64, 48},        {ViewScaling::kFit, 128, 96, 0, 0, 128, 96},
      {ViewScaling::kFit, 131, 97, 1, 0, 129, 97},     // height limits; the width rounds
      {ViewScaling::kFit, 200, 60, 60, 0, 80, 60},     // pillarbox
      {ViewScaling::kFit, 100, 300, 0, 112, 100, 75},  // letterbox
      {ViewScaling::kInteger, 131, 97, 1, 0, 128, 96},  {ViewScaling::kInteger, 300, 200, 22, 4, 256, 192},
      {ViewScaling::kInteger, 40, 30, -12, -9, 64, 48},  // never below 1 x: the scene is cut
      {ViewScaling::kStretch, 131, 97, 0, 0, 131, 97},  {ViewScaling::kCenter, 131, 97, 33, 24, 64, 48},
  };
  for (const LayoutCase& c : cases) {
    // For example, kFit in 131 x 97 is limited by the height at 97 / 48, so the width is 64 * 97 /
    // 48 = 129.3, rounded to 129, and x = (131 - 129) / 2 = 1. kInteger in 40 x 30 keeps a factor
    // of 1, so x = (40 - 64) / 2 = -12 and y = (30 - 48) / 2 = -9.
    const ViewLayout l = ViewLayout::Compute(64, 48, c.target_width, c.target_height, c.scaling);
    EXPECT_EQ((std::vector<int32_t>{l.x, l.y, l.width, l.height}), (std::vector<int32_t>{c.x, c.y, c.width, c.height}))
        << static_cast<int>(c.scaling) << " in " << c.target_width << " x " << c.target_height;
  }
}

TEST(ViewLayout, EveryScenePixelIsReachedWhereItIsDrawn) {
  // The sizes cover an exact fit, a whole factor, an odd factor, stretching, a wide target and a
  // target smaller than the scene.
  for (const auto& [width, height, scaling] :
       std::vector<std::tuple<int32_t, int32_t, ViewScaling>>{{64, 48, ViewScaling::kFit},
                                                              {192, 144, ViewScaling::kInteger},
                                                              {131, 97, ViewScaling::kFit},
                                                              {131, 97, ViewScaling::kStretch},
                                                              {300, 113, ViewScaling::kFit},
                                                              {50, 40, ViewScaling::kFit}}) {
    const ViewLayout l = ViewLayout::Compute(64, 48, width, height, scaling);
    FrameScaler nearest;
    nearest.Configure(l, ScaleFilter::kNearest);
    // A frame whose every pixel is its own position: what the nearest filter draws at a target
    // pixel must be what the mouse mapping answers there.
    std::vector<uint32_t> frame(64 * 48);
    // Each pixel's value is its own index y * 64 + x, so a drawn value tells which scene pixel
    // landed there.
    for (uint32_t i = 0; i < frame.size(); ++i) frame[i] = i;
    // 0xFFFFFFFF is no index below 3072, so any pixel the scaler left untouched can be told apart.
    std::vector<uint32_t> target(static_cast<size_t>(width) * height, 0xFFFFFFFF);
    nearest.Draw(FrameView{reinterpret_cast<const uint8_t*>(frame.data()), 64 * 4, 64, 48}, TRect{0, 0, 64, 48},
                 TargetPixels{reinterpret_cast<uint8_t*>(target.data()), ptrdiff_t{width} * 4, width, height});
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        const auto at = l.ToScene(x, y);
        const uint32_t drawn = target[static_cast<size_t>(y) * width + x];
        if (!at) {
          EXPECT_EQ(drawn, 0xFFFFFFFFu) << "letterbox pixel " << x << "," << y << " was drawn";
          continue;
        }
        ASSERT_EQ(drawn, static_cast<uint32_t>(at->y * 64 + at->x))
            << x << "," << y << " in " << width << "x" << height;
        // Inside the panel, the mapping that keeps counting past the edges must agree with the
        // plain one.
        EXPECT_EQ(l.ToSceneAnywhere(x, y), *at);
      }
    }
    // Only when the scene is enlarged does every scene pixel get a target pixel; 50 x 40 is
    // skipped.
    if (width >= 64 && height >= 48) {
      // Enlarged, the pointer can be put on every scene pixel and is read back there.
      for (int32_t sy = 0; sy < 48; ++sy)
        for (int32_t sx = 0; sx < 64; ++sx) {
          const ScenePoint t = l.ToTarget(sx, sy);
          ASSERT_EQ(l.ToScene(t.x, t.y), (ScenePoint{sx, sy})) << sx << "," << sy;
        }
    }
  }
}

TEST(ViewLayout, DragsPastTheEdgeKeepCounting) {
  // A factor of 4 with the panel at 22, 4, so the panel spans x 22 to 277 and y 4 to 195.
  const ViewLayout l = ViewLayout::Compute(64, 48, 300, 200, ViewScaling::kInteger);  // 4 x at 22, 4
  EXPECT_FALSE(l.ToScene(21, 10).has_value());
  // Outside the panel, coordinates round down: (21 - 22) / 4 and (3 - 4) / 4 both give -1, not 0.
  EXPECT_EQ(l.ToSceneAnywhere(21, 3), (ScenePoint{-1, -1}));
  // (17 - 22) / 4 = -1.25 rounds down to -2, and (10 - 4) / 4 = 1.5 rounds down to 1.
  EXPECT_EQ(l.ToSceneAnywhere(17, 10), (ScenePoint{-2, 1}));
  // One pixel past the panel's last pixel maps one past the scene's last pixel.
  EXPECT_EQ(l.ToSceneAnywhere(22 + 256, 4 + 192), (ScenePoint{64, 48}));
}

TEST(ViewLayout, TheFilterIsNearestAtWholeFactors) {
  const ViewLayout doubled = ViewLayout::Compute(64, 48, 128, 96, ViewScaling::kFit);
  const ViewLayout odd = ViewLayout::Compute(64, 48, 131, 97, ViewScaling::kFit);
  // At a whole factor every filter becomes nearest; at an odd factor auto becomes sharp bilinear
  // and an explicit choice is kept.
  EXPECT_EQ(doubled.Resolve(ScaleFilter::kAuto), ScaleFilter::kNearest);
  EXPECT_EQ(doubled.Resolve(ScaleFilter::kBilinear), ScaleFilter::kNearest);
  EXPECT_EQ(odd.Resolve(ScaleFilter::kAuto), ScaleFilter::kSharpBilinear);
  EXPECT_EQ(odd.Resolve(ScaleFilter::kBilinear), ScaleFilter::kBilinear);
  EXPECT_EQ(odd.Resolve(ScaleFilter::kNearest), ScaleFilter::kNearest);
  // Each name parses to its enum value; an unknown name gives no value.
  EXPECT_EQ(ParseViewScaling("integer"), ViewScaling::kInteger);
  EXPECT_FALSE(ParseViewScaling("zoom").has_value());
  EXPECT_EQ(ParseScaleFilter("sharp-bilinear"), ScaleFilter::kSharpBilinear);
  EXPECT_FALSE(ParseScaleFilter("cubic").has_value());
}

// Draws a 2 x 1 frame (black, white) into a 1-row target of the given width.
std::vector<uint32_t> Enlarge(int32_t width, ScaleFilter filter) {
  const uint32_t frame[2] = {0x000000, 0xFFFFFF};
  // Stretching fills the whole width, so width / 2 is the factor.
  const ViewLayout l = ViewLayout::Compute(2, 1, width, 1, ViewScaling::kStretch);
  FrameScaler scaler;
  scaler.Configure(l, filter);
  std::vector<uint32_t> target(static_cast<size_t>(width));
  // The source row is 2 pixels of 4 bytes each, so its stride is 8.
  scaler.Draw(FrameView{reinterpret_cast<const uint8_t*>(frame), 8, 2, 1}, TRect{0, 0, 2, 1},
              TargetPixels{reinterpret_cast<uint8_t*>(target.data()), ptrdiff_t{width} * 4, width, 1});
  return target;
}

TEST(FrameScaler, SharpBilinearBlendsOnlyTheSeam) {
  // 5 x: crisp halves with one mixed pixel between them; plain bilinear ramps across.
  const std::vector<uint32_t> sharp = Enlarge(10, ScaleFilter::kSharpBilinear);
  EXPECT_EQ(sharp, Enlarge(10, ScaleFilter::kNearest));  // whole factor: nearest
  // 11 pixels make a factor of 5.5.
  const std::vector<uint32_t> odd = Enlarge(11, ScaleFilter::kSharpBilinear);
  int mixed = 0;
  for (size_t i = 0; i < odd.size(); ++i) {
    if (odd[i] != 0 && odd[i] != 0xFFFFFF) ++mixed;
    if (i > 0) {
      // Black rises to white from left to right, so the low byte never falls.
      EXPECT_GE(odd[i] & 0xFF, odd[i - 1] & 0xFF) << "not monotonic at " << i;
    }
  }
  EXPECT_EQ(odd.front(), 0u);
  EXPECT_EQ(odd.back(), 0xFFFFFFu);
  EXPECT_EQ(mixed, 1);
  const std::vector<uint32_t> soft = Enlarge(11, ScaleFilter::kBilinear);
  int soft_mixed = 0;
  for (uint32_t pixel : soft) soft_mixed += pixel != 0 && pixel != 0xFFFFFF;
  // Plain bilinear blends over several pixels instead of one.
  EXPECT_GT(soft_mixed, 3);
}

TEST(FrameScaler, DirtyRectanglesGrowByWholeFactorsOnly) {
  FrameScaler scaler;
  scaler.Configure(ViewLayout::Compute(64, 48, 300, 200, ViewScaling::kInteger), ScaleFilter::kAuto);
  // Rectangles are left, top, right, bottom: {1, 2, 3, 5} times 4 is {4, 8, 12, 20}, then moved by
  // 22, 4.
  EXPECT_EQ(scaler.TargetOf(TRect{1, 2, 3, 5}), (TRect{22 + 4, 4 + 8, 22 + 12, 4 + 20}));
  // The part past the scene is clipped at 64, 48 before scaling.
  EXPECT_EQ(scaler.TargetOf(TRect{60, 40, 99, 99}), (TRect{22 + 240, 4 + 160, 22 + 256, 4 + 192}));
  // A rectangle wholly outside the 64-pixel-wide scene maps to nothing.
  EXPECT_TRUE(scaler.TargetOf(TRect{70, 0, 80, 10}).IsEmpty());
  scaler.Configure(ViewLayout::Compute(64, 48, 131, 97, ViewScaling::kFit), ScaleFilter::kAuto);
  // At an odd factor any dirty rectangle grows to the whole panel, which spans columns 1 to 129.
  EXPECT_EQ(scaler.TargetOf(TRect{1, 2, 3, 5}), (TRect{1, 0, 130, 97}));  // the whole panel

  // The letterbox is painted black, the panel left alone.
  std::vector<uint32_t> target(131 * 97, 0x123456);
  // Columns 0 and 130 lie outside the panel and turn black; columns 1 and 129 keep their color.
  scaler.ClearOutsidePanel(TargetPixels{reinterpret_cast<uint8_t*>(target.data()), 131 * 4, 131, 97});
  EXPECT_EQ(target[0], 0u);
  EXPECT_EQ(target[1], 0x123456u);
  EXPECT_EQ(target[129], 0x123456u);
  EXPECT_EQ(target[130], 0u);
}

}  // namespace
}  // namespace orva::platform
