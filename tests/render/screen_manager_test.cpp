/*
 * Checks TScreenManager against a HeadlessDisplay built from a mode list and a desktop format. The
 * manager lists only modes at least as large as the scene and with more than 8 bits, and picks a
 * best mode by index into that list. It derives the surface depth from the desktop format and
 * switches between windowed (-1) and full screen. It passes non-empty dirty rectangles to the
 * display while counting frames. The constructor takes the scene size, then the preferred
 * full-screen size.
 */
#include "render/screen_manager.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_display.h"
#include "render/dibx.h"

namespace orva {
namespace {

using platform::DisplayFormat;
using platform::DisplayMode;
using platform::HeadlessDisplay;

struct BestModeCase {
  const char* what;
  std::vector<DisplayMode> modes;
  int32_t desktop_bits;
  std::vector<int32_t> listed_widths;
  // Indexes the listed modes, not modes: in the first case 0 is 1024 x 768, the fourth mode given.
  int32_t best;
};

TEST(ScreenManager, ListsModesAtLeastTheSceneAndChoosesTheBest) {
  // Scene 640 x 480, preferred full-screen size 800 x 600.
  const BestModeCase cases[] = {
      {"smaller and 8-bit modes are never listed",
       {{320, 240, 32, 60}, {640, 400, 32, 60}, {640, 480, 8, 60}, {1024, 768, 32, 60}},
       32,
       {1024},
       0},
      {"without the preferred size: the first listed", {{1024, 768, 32, 60}, {640, 480, 32, 60}}, 32, {1024, 640}, 0},
      {"the preferred size at the desktop's depth with the lowest refresh",
       {{640, 480, 32, 60}, {800, 600, 16, 60}, {800, 600, 32, 85}, {800, 600, 32, 60}, {800, 600, 32, 75}},
       32,
       {640, 800, 800, 800, 800},
       3},
      {"a preferred size at another depth still beats other sizes",
       {{640, 480, 32, 60}, {800, 600, 16, 60}},
       32,
       {640, 800},
       1},
  };
  // In the third case the listed 800 x 600 entries at 32 bits have refreshes 85, 60 and 75, so the
  // 60 one at listed index 3 wins.
  for (const BestModeCase& c : cases) {
    HeadlessDisplay display(c.modes, DisplayFormat{c.desktop_bits, 0xFF00});
    TScreenManager screen(display, 640, 480, 800, 600);
    std::vector<int32_t> widths;
    for (const DisplayMode& m : screen.Modes()) widths.push_back(m.width);
    EXPECT_EQ(widths, c.listed_widths) << c.what;
    EXPECT_EQ(screen.BestMode(), c.best) << c.what;
    DisplayMode out{1, 1, 1, 1};
    // One past the end returns false and leaves out unchanged.
    EXPECT_FALSE(screen.Mode(screen.ModeCount(), out));
    EXPECT_EQ(out, (DisplayMode{1, 1, 1, 1}));
  }
  // No modes and no readable format: nothing listed, no best mode (-1), and a fallback of 24
  // desktop bits.
  HeadlessDisplay nothing({}, std::nullopt);
  TScreenManager screen(nothing, 640, 480, 640, 480);
  EXPECT_EQ(screen.ModeCount(), 0);
  EXPECT_EQ(screen.BestMode(), -1);
  EXPECT_EQ(screen.DesktopBits(), 24);  // unreadable
}

TEST(ScreenManager, SurfaceDepthFollowsTheDisplay) {
  struct Case {
    DisplayFormat format;
    int32_t surface_bits;
  };
  // At 16 bits the green mask decides between 15 and 16, 24 and 32 both give 32-bit surfaces, and
  // 8 bits gives 15. The checks after SetMode(0) show full screen keeps the same depth.
  const Case cases[] = {
      {{16, 0x03E0}, 15},  // a 5-5-5 desktop always gives 15
      {{16, 0x07E0}, 16},  // 5-6-5
      {{24, 0xFF00}, 32}, {{32, 0xFF00}, 32}, {{8, 0}, 15},
  };
  for (const Case& c : cases) {
    HeadlessDisplay display({{1920, 1080, c.format.bits, 60}}, c.format);
    TScreenManager screen(display, 640, 480, 640, 480);
    EXPECT_EQ(screen.SurfaceBits(), c.surface_bits) << c.format.bits << " bits";
    screen.SetMode(0);
    EXPECT_EQ(screen.SurfaceBits(), c.surface_bits) << c.format.bits << " bits, full screen";
  }
}

TEST(ScreenManager, FullScreenCoversTheDisplayAndFallsBackToTheWindow) {
  HeadlessDisplay display;  // one 1920 x 1080 x 32 mode
  TScreenManager screen(display, 640, 480, 640, 480);
  // -1 is the windowed state; after Release the index becomes -2.
  EXPECT_EQ(screen.ModeIndex(), -1);
  EXPECT_FALSE(display.FullScreen());
  screen.SetMode(screen.BestMode());
  EXPECT_EQ(screen.ModeIndex(), 0);
  EXPECT_TRUE(screen.FullScreen());
  EXPECT_TRUE(display.FullScreen());
  screen.SetMode(-1);
  EXPECT_FALSE(display.FullScreen());
  screen.SetMode(5);  // no such mode: windowed
  EXPECT_EQ(screen.ModeIndex(), -1);
  EXPECT_FALSE(screen.FullScreen());
  screen.Release();
  EXPECT_EQ(screen.ModeIndex(), -2);
}

TEST(ScreenManager, PresentsTheNonEmptyDirtyRectanglesAndCountsFrames) {
  HeadlessDisplay display;
  TScreenManager screen(display, 64, 48, 64, 48);
  TDIBX front;
  front.SetSize(64, 48, 32);
  // Neither an empty list nor one holding only zero-width rectangles reaches the display or counts
  // as a frame.
  screen.Present(front, {});
  const std::vector<TRect> only_empty{TRect{5, 5, 5, 9}};
  screen.Present(front, only_empty);
  EXPECT_EQ(screen.FramesPresented(), 0u);
  EXPECT_TRUE(display.Presented().empty());
  const std::vector<TRect> dirty{TRect{0, 0, 8, 8}, TRect{}, TRect{10, 10, 20, 12}};
  // Empty rectangles such as TRect{} are dropped from what is handed on, and PresentWhole sends
  // one rectangle covering the 64 x 48 scene.
  screen.Present(front, dirty);
  screen.PresentWhole(front);
  EXPECT_EQ(screen.FramesPresented(), 2u);
  ASSERT_EQ(display.Presented().size(), 2u);
  EXPECT_EQ(display.Presented()[0], (std::vector<TRect>{TRect{0, 0, 8, 8}, TRect{10, 10, 20, 12}}));
  EXPECT_EQ(display.Presented()[1], (std::vector<TRect>{TRect{0, 0, 64, 48}}));
  screen.ResetFramesPresented();
  EXPECT_EQ(screen.FramesPresented(), 0u);
}

}  // namespace
}  // namespace orva
