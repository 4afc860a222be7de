#pragma once
// Helpers for tests of the real window: a private X server (Xvfb), programs run against it in
// the background or to the end, and the pictures its tools produce.

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orva::test {

// Environment changes: "NAME=value" sets, "NAME" alone removes.
using EnvironmentChanges = std::vector<std::string>;

struct Finished {
  int status = -1;
  std::string out;
  std::string err;
};

// A program started in the background; its output is kept in files until it ends.
class BackgroundProgram {
 public:
  BackgroundProgram(const std::string& program, const std::vector<std::string>& args,
                    const EnvironmentChanges& environment);
  ~BackgroundProgram();
  BackgroundProgram(const BackgroundProgram&) = delete;
  BackgroundProgram& operator=(const BackgroundProgram&) = delete;
  // Waits for the end (killing the program after timeout_ms).
  Finished Wait(int timeout_ms = 60000);
  void Terminate();

 private:
  pid_t pid_ = -1;
  std::string folder_;
  bool finished_ = false;
};

Finished RunToEnd(const std::string& program, const std::vector<std::string>& args,
                  const EnvironmentChanges& environment = {}, int timeout_ms = 60000);

// A private X server of 1024 x 768 x 24 for the test's lifetime; not started when Xvfb, xdotool
// or xwd is missing (Available() is then false and the test skips).
class VirtualScreen {
 public:
  VirtualScreen();
  ~VirtualScreen();
  bool Available() const { return pid_ > 0; }
  const std::string& Display() const { return display_; }
  EnvironmentChanges Environment() const { return {"DISPLAY=" + display_, "WAYLAND_DISPLAY"}; }
  // xdotool with this screen.
  Finished Tool(const std::vector<std::string>& args) const;
  // The first window whose name matches, waiting for it to appear; 0 when none came.
  std::string WaitForWindow(const std::string& name) const;
  struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
  };
  Geometry WindowGeometry(const std::string& window) const;
  // Waits until the window has the size (after a resize request).
  bool WaitForSize(const std::string& window, int width, int height) const;

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// 8-bit RGB pixels, top row first.
struct RgbPicture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

std::optional<RgbPicture> ReadPng(const std::string& path);
// An xwd dump of a 24/32-bit TrueColor screen.
std::optional<RgbPicture> ReadXwd(const std::string& bytes);

std::optional<std::string> FindProgram(const std::string& name);

}  // namespace orva::test
