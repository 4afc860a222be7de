// The player in a real window on a private X server: what it shows, where it shows it, and the
// input that reaches the title through the window system.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "window/window_support.h"

namespace orva::test {
namespace {

namespace fs = std::filesystem;

const std::string kPlayer = std::string(ORVA_BINARY_DIR) + "/src/shell/orvaplayer";
const std::string kDemo = std::string(ORVA_BINARY_DIR) + "/titles/demo";
const std::string kInputTitle = std::string(ORVA_BINARY_DIR) + "/titles/tests/window_input";
const std::string kWarpTitle = std::string(ORVA_BINARY_DIR) + "/titles/tests/pointer_warp";

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class TemporaryFolder {
 public:
  TemporaryFolder() : path_(fs::temp_directory_path() / ("orva-window-test-" + std::to_string(getpid()))) {
    fs::create_directories(path_);
  }
  ~TemporaryFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  // A copy of a built title of its own: other tests may play the original at the same time, and
  // the instance guard lets only one player run a title folder.
  std::string CopyOf(const std::string& title) const {
    const fs::path copy = path_ / fs::path(title).filename();
    if (!fs::exists(copy)) fs::copy(title, copy, fs::copy_options::recursive);
    return copy.string();
  }

 private:
  fs::path path_;
};

class Window : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { screen_ = new VirtualScreen(); }
  static void TearDownTestSuite() {
    delete screen_;
    screen_ = nullptr;
  }
  void SetUp() override {
    if (!screen_->Available()) GTEST_SKIP() << "Xvfb, xdotool or xwd is missing (scripts/setup installs them)";
  }
  static VirtualScreen* screen_;
  TemporaryFolder folder_;
};
VirtualScreen* Window::screen_ = nullptr;

TEST(WindowWithoutDisplay, EndsWithOneLineSuggestingHeadless) {
  TemporaryFolder folder;
  const Finished run = RunToEnd(kPlayer, {folder.CopyOf(kDemo)}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "orvaplayer: no display to open a window on; use --headless to play without one\n");
}

TEST_F(Window, ShowsWhatAHeadlessRunShows) {
  const std::string demo = folder_.CopyOf(kDemo);
  const Finished window =
      RunToEnd(kPlayer, {"--frame-ms", "16", "--frames", "110", "--screenshot", "100:" + folder_ / "w.png", demo},
               screen_->Environment());
  ASSERT_EQ(window.status, 0) << window.err;
  const Finished headless =
      RunToEnd(kPlayer, {"--headless", "--frames", "110", "--screenshot", "100:" + folder_ / "h.png", demo});
  ASSERT_EQ(headless.status, 0) << headless.err;
  const std::string shown = ReadText(folder_ / "w.png");
  EXPECT_FALSE(shown.empty());
  EXPECT_EQ(shown, ReadText(folder_ / "h.png"));
}

// The window's picture in a grab of the whole screen, at 1 x and at 2 x whole-factor scaling:
// the nearest enlargement of the headless picture, at the window's client position, with a
// black letterbox around it.
TEST_F(Window, TheScreenShowsTheSceneEnlargedAtTheClientPosition) {
  const std::string title = folder_.CopyOf(kInputTitle);
  ASSERT_EQ(RunToEnd(kPlayer, {"--headless", "--frames", "5", "--screenshot", "5:" + folder_ / "h.png", title}).status,
            0);
  const auto scene = ReadPng(folder_ / "h.png");
  ASSERT_TRUE(scene.has_value());
  for (const int factor : {1, 2}) {
    BackgroundProgram player(kPlayer, {"--frame-ms", "16", "--scale", "integer", title}, screen_->Environment());
    const std::string window = screen_->WaitForWindow("window input");
    ASSERT_FALSE(window.empty());
    // Two more pixels each way: a letterbox row and column around the panel.
    const int width = 64 * factor + 2, height = 48 * factor + 2;
    screen_->Tool({"windowsize", window, std::to_string(width), std::to_string(height)});
    ASSERT_TRUE(screen_->WaitForSize(window, width, height));
    const VirtualScreen::Geometry at = screen_->WindowGeometry(window);
    std::optional<RgbPicture> grab;
    for (int attempt = 0; attempt < 50; ++attempt) {
      const Finished xwd = RunToEnd(*FindProgram("xwd"), {"-root", "-silent"}, screen_->Environment());
      grab = ReadXwd(xwd.out);
      ASSERT_TRUE(grab.has_value());
      // Drawn once the corner pixel shows the scene.
      if (grab->At(at.x + 1, at.y + 1) == scene->At(0, 0)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const bool panel = x >= 1 && y >= 1 && x < width - 1 && y < height - 1;
        const uint32_t expected = panel ? scene->At((x - 1) / factor, (y - 1) / factor) : 0;
        if (grab->At(at.x + x, at.y + y) != expected && ++wrong < 5) {
          ADD_FAILURE() << factor << " x: pixel " << x << "," << y << " is " << std::hex << grab->At(at.x + x, at.y + y)
                        << ", not " << expected;
        }
      }
    }
    EXPECT_EQ(wrong, 0) << factor << " x";
    player.Terminate();
    player.Wait();
  }
}

struct InputCase {
  const char* scale;
  int width, height;  // the window's size
  int panel_x, panel_y, panel_width, panel_height;
};

// Presses on the panel's corner pixels reach the scene's corner pixels, at 1 x to 4 x and at an
// odd fit; A, Alt and Ctrl reach @KeyPush. The run ends the same as its headless twin.
TEST_F(Window, CornersAndKeysReachTheTitle) {
  const std::string title = folder_.CopyOf(kInputTitle);
  const std::string expected = ReadText(fs::path(ORVA_SOURCE_DIR) / "titles/tests/window_input/expect/vars.json");
  const InputCase cases[] = {
      {"integer", 64, 48, 0, 0, 64, 48},     {"integer", 130, 98, 1, 1, 128, 96}, {"integer", 192, 144, 0, 0, 192, 144},
      {"integer", 257, 193, 0, 0, 256, 192}, {"fit", 131, 97, 1, 0, 129, 97},
  };
  for (const InputCase& c : cases) {
    fs::remove(folder_ / "vars.json");  // a run that ends early leaves none behind
    BackgroundProgram player(
        kPlayer,
        {"--frame-ms", "16", "--frames", "3000", "--scale", c.scale, "--dump-vars", folder_ / "vars.json", title},
        screen_->Environment());
    const std::string window = screen_->WaitForWindow("window input");
    ASSERT_FALSE(window.empty());
    screen_->Tool({"windowsize", window, std::to_string(c.width), std::to_string(c.height)});
    ASSERT_TRUE(screen_->WaitForSize(window, c.width, c.height));
    const VirtualScreen::Geometry at = screen_->WindowGeometry(window);
    const int left = at.x + c.panel_x, top = at.y + c.panel_y;
    const int right = left + c.panel_width - 1, bottom = top + c.panel_height - 1;
    // The window has the keyboard before anything is pressed; a busy machine gets a moment
    // between presses.
    screen_->Tool({"windowfocus", "--sync", window});
    for (const auto& [x, y] : {std::pair{left, top}, {right, top}, {left, bottom}, {right, bottom}}) {
      screen_->Tool({"mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1"});
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    for (const char* key : {"a", "alt", "ctrl"}) {
      screen_->Tool({"key", key});
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    const Finished run = player.Wait(60000);
    EXPECT_EQ(run.status, 0) << c.scale << " in " << c.width << " x " << c.height << ": " << run.err;
    EXPECT_EQ(ReadText(folder_ / "vars.json"), expected) << c.scale << " in " << c.width << " x " << c.height;
  }
}

// @MouseX = 10 and @MouseY = 20 put the pointer on that scene pixel.
TEST_F(Window, TheScenarioMovesThePointer) {
  const std::string title = folder_.CopyOf(kWarpTitle);
  BackgroundProgram player(kPlayer, {"--frame-ms", "16", "--frames", "3000", title}, screen_->Environment());
  const std::string window = screen_->WaitForWindow("pointer warp");
  ASSERT_FALSE(window.empty());
  const VirtualScreen::Geometry at = screen_->WindowGeometry(window);
  const std::string expected = "x:" + std::to_string(at.x + 10) + " y:" + std::to_string(at.y + 20);
  std::string where;
  for (int attempt = 0; attempt < 100 && where.rfind(expected, 0) != 0; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    where = screen_->Tool({"getmouselocation"}).out;
  }
  EXPECT_EQ(where.substr(0, expected.size()), expected);
  player.Terminate();
  player.Wait();
}

// A flag of the variable dump: "true" or "false" ("" when absent).
std::string FlagOf(const std::string& json, const std::string& name) {
  const std::string head = "{\"name\": \"" + name + "\", \"type\": \"flag\", \"dims\": [], \"values\": [";
  const size_t at = json.find(head);
  if (at == std::string::npos) return "";
  const size_t from = at + head.size();
  return json.substr(from, json.find(']', from) - from);
}

// Alt+Enter makes the window cover the screen (the screen's mode stays) and takes the Enter key
// alone: Alt still reaches the title. With --no-hotkeys the Enter key reaches it and nothing else
// happens.
TEST_F(Window, AltEnterCoversTheScreenWithoutChangingItsMode) {
  const std::string title = folder_.CopyOf(kInputTitle);
  const auto xrandr = FindProgram("xrandr");
  for (const bool hotkeys : {true, false}) {
    fs::remove(folder_ / "vars.json");
    std::vector<std::string> args{"--frame-ms", "16", "--frames", "3000", "--dump-vars", folder_ / "vars.json", title};
    if (!hotkeys) args.insert(args.begin(), "--no-hotkeys");
    const std::string mode_before = xrandr ? RunToEnd(*xrandr, {"-q"}, screen_->Environment()).out : "";
    BackgroundProgram player(kPlayer, args, screen_->Environment());
    const std::string window = screen_->WaitForWindow("window input");
    ASSERT_FALSE(window.empty());
    screen_->Tool({"windowfocus", "--sync", window});
    screen_->Tool({"key", "alt+Return"});
    if (hotkeys) {
      ASSERT_TRUE(screen_->WaitForSize(window, 1024, 768));
      const VirtualScreen::Geometry at = screen_->WindowGeometry(window);
      EXPECT_EQ(at.x, 0);
      EXPECT_EQ(at.y, 0);
      if (xrandr) {
        EXPECT_EQ(RunToEnd(*xrandr, {"-q"}, screen_->Environment()).out, mode_before);
      }
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      const VirtualScreen::Geometry at = screen_->WindowGeometry(window);
      EXPECT_EQ(at.width, 64);
      EXPECT_EQ(at.height, 48);
    }
    // Keys that go down in one turn raise one key event: the chord counts once either way.
    for (const char* key : {"a", "ctrl"}) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      screen_->Tool({"key", key});
    }
    const Finished run = player.Wait(30000);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string vars = ReadText(folder_ / "vars.json");
    EXPECT_EQ(FlagOf(vars, "alt"), "true") << vars;
    EXPECT_EQ(FlagOf(vars, "a"), "true") << vars;
    EXPECT_EQ(FlagOf(vars, "enter"), hotkeys ? "false" : "true") << vars;
  }
}

}  // namespace
}  // namespace orva::test
