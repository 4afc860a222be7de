// The desktop window over SDL2: presentation through the window surface (no renderer: the
// scene is already a memory picture, and on machines without a GPU SDL's software framebuffer
// is the fastest path), input turned into virtual-key codes and scene pixels.

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/error.h"
#include "platform/frame_scaler.h"
#include "platform/virtual_keys.h"
#include "platform/window.h"

namespace orva::platform {
namespace {

constexpr uint32_t kGlRenderer = 0x1F01;  // GL_RENDERER

// Whether an OpenGL renderer that is not a software rasteriser is at hand. Asked once, before
// the window exists, in a hidden window of its own.
bool HardwareOpenGl() {
  // A hidden 1x1 OpenGL window exists only to hold a context; if it cannot be made, hardware GL
  // counts as absent.
  SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (probe == nullptr) return false;
  bool hardware = false;
  if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
    using GetString = const unsigned char* (*)(uint32_t);
    // glGetString is looked up through SDL at run time; a missing function or a null name leaves
    // hardware false.
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get_string != nullptr ? get_string(kGlRenderer) : nullptr;
    if (name != nullptr) {
      const std::string renderer(reinterpret_cast<const char*>(name));
      // A renderer name containing any of these substrings counts as software, e.g. a name with
      // llvmpipe in it gives false.
      hardware = renderer.find("llvmpipe") == std::string::npos && renderer.find("softpipe") == std::string::npos &&
                 renderer.find("Software") == std::string::npos && renderer.find("SWR") == std::string::npos;
    }
    SDL_GL_DeleteContext(context);
  }
  // The probe context and window are gone before the real window is created.
  SDL_DestroyWindow(probe);
  return hardware;
}

// The colour depth a title sees for an SDL pixel format, e.g. XRGB8888 (24 bits in 4 bytes) gives
// 32 and RGB565 gives 16.
int32_t ModeBits(uint32_t format) {
  // A display that stores 24-bit colour in 32-bit pixels is a 32-bit display to titles.
  return SDL_BYTESPERPIXEL(format) == 4 ? 32 : static_cast<int32_t>(SDL_BITSPERPIXEL(format));
}

// One SDL window. Events become WindowEvents in scene pixels through the scaler's layout, and
// Present draws the scene through the scaler into the window surface. whole_needed_ is set
// whenever the layout changes or the window is exposed, so the next Present repaints everything
// instead of only the changed rectangles.
class SdlWindow final : public Window {
 public:
  // Initialises SDL video (released again by the destructor), chooses the framebuffer hint, sizes
  // and opens the window and gives the scaler its first layout; each failure throws EOrvaError.
  explicit SdlWindow(const WindowSetup& setup) : setup_(setup) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      throw EOrvaError(std::string("no display to open a window on (") + SDL_GetError() + ")");
    }
    // The window surface is uploaded by the CPU; SDL's accelerated framebuffer only pays off with
    // a real GPU. A user's SDL_FRAMEBUFFER_ACCELERATION still decides.
    if (std::getenv("SDL_FRAMEBUFFER_ACCELERATION") == nullptr && !HardwareOpenGl()) {
      // Set before the window exists, so its surface is created under this hint.
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    // A click on the window while another one has the focus reaches the title, as on Windows.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The window is sized in points, starting at the scene's own size.
    int32_t width = setup.scene_width;
    int32_t height = setup.scene_height;
    SDL_Rect usable;
    // E.g. a 1600x1200 scene on a 1280x1000 usable area: 1280*1200 <= 1000*1600, so the width
    // fills and the height is (1200*1280+800)/1600 = 960, giving a 1280x960 window.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0 &&
        (width > usable.w || height > usable.h)) {
      // A scene larger than the desktop starts in a window that fits, scaled down.
      const ViewLayout fit = ViewLayout::Compute(width, height, usable.w, usable.h, ViewScaling::kFit);
      width = fit.width;
      height = fit.height;
    }
    // With SDL_WINDOW_ALLOW_HIGHDPI the drawable can hold more pixels than these point sizes,
    // which is why Relayout measures in pixels.
    window_ = SDL_CreateWindow(setup.caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) {
      const std::string reason = SDL_GetError();
      // Released here because a constructor that throws never reaches the destructor.
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      throw EOrvaError("the window cannot be opened (" + reason + ")");
    }
    // No text input events: titles read keys, and an input method would swallow them.
    SDL_StopTextInput();
    // No screen saver while a title plays.
    SDL_DisableScreenSaver();
    // Gives the scaler its first layout for the actual drawable and marks a whole redraw.
    Relayout();
  }

  ~SdlWindow() override {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  std::vector<DisplayMode> Modes() const override {
    std::vector<DisplayMode> modes;
    // A negative display index from SDL falls back to display 0; modes SDL cannot describe are
    // skipped.
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    const int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
      SDL_DisplayMode mode;
      if (SDL_GetDisplayMode(display, i, &mode) != 0) continue;
      modes.push_back({mode.w, mode.h, ModeBits(mode.format), mode.refresh_rate});
    }
    return modes;
  }

  // The desktop's depth and green mask, e.g. 32 and 0x0000FF00 for XRGB8888; any SDL failure gives
  // nullopt.
  std::optional<DisplayFormat> DesktopFormat() const override {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &mode) != 0) return std::nullopt;
    int bpp = 0;
    Uint32 red = 0, green = 0, blue = 0, alpha = 0;
    if (SDL_PixelFormatEnumToMasks(mode.format, &bpp, &red, &green, &blue, &alpha) != SDL_TRUE) return std::nullopt;
    return DisplayFormat{ModeBits(mode.format), green};
  }

  // Draws the changed parts of the frame into the window surface and pushes only those parts to
  // the screen. A surface whose size differs from the layout's target (a resize not yet seen as an
  // event) reconfigures first, which forces a whole redraw.
  void Present(const FrameView& frame, std::span<const TRect> rects) override {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return;
    if (surface->w != scaler_.Layout().target_width || surface->h != scaler_.Layout().target_height) {
      Configure(surface->w, surface->h);
    }
    // Nothing changed and no whole redraw is owed, so the surface is left as it is.
    if (!whole_needed_ && rects.empty()) return;
    // Only a 4-byte surface with red, green and blue in XRGB order is drawn into directly; any
    // other format goes through staging_.
    const bool direct = surface->format->BytesPerPixel == 4 && surface->format->Rmask == 0x00FF0000 &&
                        surface->format->Gmask == 0x0000FF00 && surface->format->Bmask == 0x000000FF;
    // A surface that needs locking but cannot be locked skips the frame; whole_needed_ is
    // untouched, so an owed full redraw still happens later.
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    TargetPixels target;
    if (direct) {
      target = {static_cast<uint8_t*>(surface->pixels), surface->pitch, surface->w, surface->h};
    } else {
      // An unusual window format: draw in ours, then let SDL convert the changed parts.
      staging_.resize(static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h));
      // staging_ is packed at exactly 4 bytes per pixel, e.g. a pitch of 2560 bytes for a
      // 640-pixel-wide surface.
      target = {reinterpret_cast<uint8_t*>(staging_.data()), ptrdiff_t{surface->w} * 4, surface->w, surface->h};
    }
    updates_.clear();
    if (whole_needed_) {
      // A whole redraw also paints the letterbox around the panel and sends the entire surface.
      scaler_.ClearOutsidePanel(target);
      scaler_.Draw(frame, TRect{0, 0, frame.width, frame.height}, target);
      updates_.push_back(SDL_Rect{0, 0, surface->w, surface->h});
      whole_needed_ = false;
    } else {
      for (const TRect& rect : rects) {
        // Draw returns the window rectangle it changed; an empty result adds no update.
        const TRect drawn = scaler_.Draw(frame, rect, target);
        if (drawn.IsEmpty()) continue;
        updates_.push_back(SDL_Rect{drawn.Left, drawn.Top, drawn.Right - drawn.Left, drawn.Bottom - drawn.Top});
        // Away from whole factors one rectangle is the whole panel.
        if (!scaler_.Layout().WholeFactors() || scaler_.Filter() != ScaleFilter::kNearest) break;
      }
    }
    if (!direct) {
      for (const SDL_Rect& r : updates_) {
        // Only the updated rectangles are converted from the packed XRGB staging buffer into the
        // surface's format, each offset by its row pitch and bytes per pixel.
        SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_RGB888, staging_.data() + ptrdiff_t{r.y} * surface->w + r.x,
                          surface->w * 4, surface->format->format,
                          static_cast<uint8_t*>(surface->pixels) + ptrdiff_t{r.y} * surface->pitch +
                              ptrdiff_t{r.x} * surface->format->BytesPerPixel,
                          surface->pitch);
      }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    // Only the rectangles drawn reach the screen; an empty list sends nothing.
    if (!updates_.empty()) SDL_UpdateWindowSurfaceRects(window_, updates_.data(), static_cast<int>(updates_.size()));
  }

  // Returns whether the window reached the requested state; asking for the current state succeeds
  // without touching the window.
  bool SetFullScreen(bool on) override {
    if (on == full_screen_) return true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "x11") == 0) {
      // On X a borderless window over the whole display is full screen with or without a window
      // manager (without one nobody acts on SDL's full-screen request); the display's mode stays.
      if (on) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds) != 0) return false;
        // The windowed place and size are saved on entering and restored on leaving.
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, bounds.x, bounds.y);
        SDL_SetWindowSize(window_, bounds.w, bounds.h);
        SDL_RaiseWindow(window_);
      } else {
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
      }
    } else if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
      return false;
    }
    full_screen_ = on;
    // Either path changes the drawable size, so the scaler is laid out again.
    Relayout();
    return true;
  }

  bool FullScreen() const override { return full_screen_; }

  void SetCaption(const std::string& utf8) override { SDL_SetWindowTitle(window_, utf8.c_str()); }

  // Waits up to wait_ms for the first event (zero or a negative wait only polls), then drains the
  // queue without waiting until an event translates. Events that translate to nothing are dropped,
  // and false means the queue ran dry.
  bool NextEvent(WindowEvent& out, int32_t wait_ms) override {
    SDL_Event event;
    bool got = wait_ms > 0 ? SDL_WaitEventTimeout(&event, wait_ms) != 0 : SDL_PollEvent(&event) != 0;
    while (got) {
      if (Translate(event, out)) return true;
      got = SDL_PollEvent(&event) != 0;
    }
    return false;
  }

  // Moves the pointer to the middle of scene pixel (x, y). ToTarget gives drawable pixels, which
  // are scaled back to logical points for SDL, e.g. drawable 1280 over logical 640 turns 400 into
  // 200. Under the wayland driver the pointer is not moved and false is returned.
  bool WarpPointer(int32_t x, int32_t y) override {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "wayland") == 0) return false;
    const ScenePoint target = scaler_.Layout().ToTarget(x, y);
    int logical_width = 1, logical_height = 1;
    SDL_GetWindowSize(window_, &logical_width, &logical_height);
    const ViewLayout& layout = scaler_.Layout();
    SDL_WarpMouseInWindow(window_, static_cast<int>(int64_t{target.x} * logical_width / layout.target_width),
                          static_cast<int>(int64_t{target.y} * logical_height / layout.target_height));
    return true;
  }

  // Resizes the window to a whole multiple of the scene, steps factors away from the current one.
  // The factor stays at least 1 and shrinks until the window fits the usable area. E.g. a 640x480
  // scene in a 1300x1000 window has now = 2; one step asks for 3 (1920x1440), which on a 1920x1040
  // area drops back to 2 (1280x960). Full screen ignores it.
  void Zoom(int32_t steps) override {
    if (full_screen_) return;
    int width = 1, height = 1;
    SDL_GetWindowSize(window_, &width, &height);
    // The whole factor the window shows now, then one more or one less.
    const int32_t now = std::max<int32_t>(1, std::min(width / setup_.scene_width, height / setup_.scene_height));
    int32_t factor = std::max<int32_t>(1, now + steps);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &usable) == 0) {
      while (factor > 1 && (setup_.scene_width * factor > usable.w || setup_.scene_height * factor > usable.h))
        --factor;
    }
    SDL_SetWindowSize(window_, setup_.scene_width * factor, setup_.scene_height * factor);
    Relayout();
  }

  ViewLayout Layout() const override { return scaler_.Layout(); }

 private:
  // Every pixel may move under the new layout, so a whole redraw is owed.
  void Configure(int32_t target_width, int32_t target_height) {
    scaler_.Configure(
        ViewLayout::Compute(setup_.scene_width, setup_.scene_height, target_width, target_height, setup_.scaling),
        setup_.filter);
    whole_needed_ = true;
  }

  // Lays out for the drawable in pixels, not points, so a high-DPI window is scaled at its real
  // resolution.
  void Relayout() {
    int width = 0, height = 0;
    SDL_GetWindowSizeInPixels(window_, &width, &height);
    Configure(width, height);
  }

  // A pointer position in the window's logical points, in drawable pixels.
  std::pair<int32_t, int32_t> ToDrawable(int32_t x, int32_t y) const {
    int logical_width = 1, logical_height = 1;
    SDL_GetWindowSize(window_, &logical_width, &logical_height);
    const ViewLayout& layout = scaler_.Layout();
    // E.g. logical width 640 with a drawable of 1280: x 100 becomes 200; the max with 1 guards
    // against a zero logical size.
    return {static_cast<int32_t>(int64_t{x} * layout.target_width / std::max(logical_width, 1)),
            static_cast<int32_t>(int64_t{y} * layout.target_height / std::max(logical_height, 1))};
  }

  // Fills out from one SDL event and returns whether it is something the window reports; out is
  // reset first so fields from an earlier event never carry over.
  bool Translate(const SDL_Event& event, WindowEvent& out) {
    out = WindowEvent{};
    using K = WindowEvent::Kind;
    switch (event.type) {
      case SDL_QUIT:
        out.kind = K::kCloseRequest;
        return true;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST:
            out.kind = K::kFocusLost;
            return true;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.kind = K::kFocusGained;
            return true;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Relays out before reporting, so the next Present repaints at the new size.
            Relayout();
            out.kind = K::kExposed;
            return true;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_RESTORED:
            whole_needed_ = true;
            out.kind = K::kExposed;
            return true;
          case SDL_WINDOWEVENT_CLOSE:
            out.kind = K::kCloseRequest;
            return true;
          default:
            return false;
        }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        out.kind = event.type == SDL_KEYDOWN ? K::kKeyDown : K::kKeyUp;
        out.virtual_key = VirtualKeyFor(event.key.keysym.sym, event.key.keysym.scancode);
        out.repeat = event.key.repeat != 0;
        out.alt = (event.key.keysym.mod & KMOD_ALT) != 0;
        out.ctrl = (event.key.keysym.mod & KMOD_CTRL) != 0;
        // Keys VirtualKeyFor maps to 0 are swallowed.
        return out.virtual_key != 0;
      case SDL_MOUSEMOTION: {
        const auto [x, y] = ToDrawable(event.motion.x, event.motion.y);
        const auto inside = scaler_.Layout().ToScene(x, y);
        const bool held = (event.motion.state & (SDL_BUTTON_LMASK | SDL_BUTTON_RMASK)) != 0;
        // Outside the panel, motion is reported only while the left or right button is held, at
        // ToSceneAnywhere's positions, which can be negative or beyond the scene; in_panel tells
        // the two apart.
        if (!inside && !held) return false;
        const ScenePoint at = inside ? *inside : scaler_.Layout().ToSceneAnywhere(x, y);
        out.kind = K::kMouseMove;
        out.x = at.x;
        out.y = at.y;
        out.in_panel = inside.has_value();
        return true;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const auto [x, y] = ToDrawable(event.button.x, event.button.y);
        const auto inside = scaler_.Layout().ToScene(x, y);
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        // A press outside the panel is dropped, but a release is always reported, so a press
        // inside always sees its release; outside the panel x and y keep their reset values.
        if (down && !inside) return false;
        out.kind = down ? K::kButtonDown : K::kButtonUp;
        out.button = event.button.button == SDL_BUTTON_LEFT    ? WindowEvent::Button::kLeft
                     : event.button.button == SDL_BUTTON_RIGHT ? WindowEvent::Button::kRight
                                                               : WindowEvent::Button::kOther;
        if (inside) {
          out.x = inside->x;
          out.y = inside->y;
        }
        out.in_panel = inside.has_value();
        return true;
      }
      case SDL_MOUSEWHEEL: {
        int32_t amount = event.wheel.y;
        // A flipped wheel reports reversed values, so it is negated to keep the sign's meaning the
        // same on every device; any amount becomes a single step.
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) amount = -amount;
        if (amount == 0) return false;
        out.kind = K::kWheel;
        out.wheel = amount > 0 ? 1 : -1;
        return true;
      }
      default:
        return false;
    }
  }

  // A copy of the setup, whose scene size, scaling and filter are read again on every relayout and
  // zoom.
  WindowSetup setup_;
  SDL_Window* window_ = nullptr;
  FrameScaler scaler_;
  // Starts true, so the first Present paints the whole surface, letterbox included.
  bool whole_needed_ = true;
  bool full_screen_ = false;
  SDL_Rect windowed_{0, 0, 0, 0};  // the window's place before full screen
  // Packed XRGB pixels, used only for unusual surface formats; the buffer keeps its size between
  // frames.
  std::vector<uint32_t> staging_;
  // A member, so its storage is reused from one Present to the next.
  std::vector<SDL_Rect> updates_;
};

}  // namespace

// Looks only at the environment: any of these variables set to a non-empty value counts, and an
// empty DISPLAY counts as unset.
bool DisplayAvailable() {
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

// The constructor throws EOrvaError when there is no display or no window can be opened.
std::unique_ptr<Window> OpenDesktopWindow(const WindowSetup& setup) { return std::make_unique<SdlWindow>(setup); }

}  // namespace orva::platform
