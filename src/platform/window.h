#pragma once
// The player's window: a display (modes, presentation) that also brings the user's input,
// already turned into what titles see: virtual-key codes and scene pixels. Opened once the
// project is loaded, with the project's title as caption and the scene's size.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/display.h"
#include "platform/view_layout.h"

namespace orva::platform {

struct WindowEvent {
  enum class Kind : uint8_t {
    kCloseRequest,  // the window's close box (or the desktop's quit)
    kKeyDown,
    kKeyUp,
    kMouseMove,   // inside the panel only: the letterbox has no mouse events
    kButtonDown,  // inside the panel only
    kButtonUp,    // anywhere: a press that started inside ends
    kWheel,
    kFocusLost,
    kFocusGained,
    kExposed,  // the window needs its picture again (shown, resized, uncovered)
  };
  enum class Button : uint8_t { kLeft, kRight, kOther };
  Kind kind = Kind::kExposed;
  uint8_t virtual_key = 0;  // keys
  bool repeat = false;      // keys: the system's auto-repeat, not a new press
  bool alt = false;         // keys: Alt held (with the key itself)
  bool ctrl = false;        // keys: Ctrl held
  Button button = Button::kLeft;
  int32_t x = 0, y = 0;   // mouse: scene pixels
  bool in_panel = false;  // button up: whether x, y are valid
  int32_t wheel = 0;      // +1 up (away from the user), -1 down
};

struct WindowSetup {
  std::string caption;  // UTF-8
  int32_t scene_width = 640;
  int32_t scene_height = 480;
  ViewScaling scaling = ViewScaling::kFit;
  ScaleFilter filter = ScaleFilter::kAuto;
};

class Window : public Display {
 public:
  virtual void SetCaption(const std::string& utf8) = 0;
  // The next event, waiting up to wait_ms milliseconds for one (0: only looks). False when none
  // came in that time.
  virtual bool NextEvent(WindowEvent& event, int32_t wait_ms) = 0;
  // Moves the mouse pointer onto the scene pixel. False where the window system refuses
  // (Wayland): the scene then takes the position without the pointer moving.
  virtual bool WarpPointer(int32_t x, int32_t y) = 0;
  // Zooms the window by whole factors of the scene's size (+1 larger, -1 smaller), within the
  // desktop; nothing in full screen.
  virtual void Zoom(int32_t steps) = 0;
  // The panel's layout in the window now.
  virtual ViewLayout Layout() const = 0;
};

// Whether a window can be opened at all: a display is named in the environment (DISPLAY,
// WAYLAND_DISPLAY, or SDL's video driver chosen explicitly).
bool DisplayAvailable();

// Opens the desktop window (SDL); EOrvaError when no window can be opened.
std::unique_ptr<Window> OpenDesktopWindow(const WindowSetup& setup);

}  // namespace orva::platform
