#include "shell/window_run.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <ostream>

#include "components/scene.h"
#include "core/encoding.h"
#include "core/error.h"
#include "core/stop_flag.h"
#include "platform/file_system.h"
#include "platform/headless/virtual_clock.h"
#include "platform/platform.h"
#include "platform/stop_signals.h"
#include "platform/window.h"
#include "render/screen_manager.h"
#include "shell/frame_loop.h"
#include "shell/places.h"
#include "shell/player_session.h"
#include "shell/run_outputs.h"
#include "shell/title_sources.h"

namespace orva {
namespace {

// The turn's length the project asks for when it sleeps between turns.
constexpr int32_t kFrameInterval = 16;
// While nothing may run (the window in the background), how long one wait for input lasts.
constexpr int32_t kBackgroundWait = 100;

// The player's own key chords. Only the chord's last key is taken: Alt and Ctrl themselves reach
// the title as on Windows. --no-hotkeys lets every key through.
enum class Hotkey : uint8_t { kFullScreen, kScreenshot, kZoomIn, kZoomOut };
struct HotkeyRow {
  bool alt;
  bool ctrl;
  uint8_t key;  // virtual-key code
  Hotkey action;
};
constexpr HotkeyRow kHotkeys[] = {
    {true, false, 0x0D, Hotkey::kFullScreen},  // Alt+Enter
    {true, false, 0x53, Hotkey::kScreenshot},  // Alt+S
    {true, true, 0xBB, Hotkey::kZoomIn},       // Ctrl+Alt+Plus (the "=/+" key)
    {true, true, 0x6B, Hotkey::kZoomIn},       // Ctrl+Alt+keypad Plus
    {true, true, 0xBD, Hotkey::kZoomOut},      // Ctrl+Alt+Minus
    {true, true, 0x6D, Hotkey::kZoomOut},      // Ctrl+Alt+keypad Minus
};

class WindowRun {
 public:
  // pacer: the machine's own clock, which paces the turns even when the title's clock is fixed.
  WindowRun(const PlayerOptions& options, const TitleLocation& title, platform::Platform& machine,
            const platform::Clock& pacer, platform::Window& window, PlayerSession& session, FrameLoop& loop,
            std::ostream& err)
      : options_(options),
        title_(title),
        machine_(machine),
        window_(window),
        session_(session),
        loop_(loop),
        pacer_(pacer),
        err_(err) {}

  bool Active() const { return active_; }
  bool Closing() const { return closing_; }

  // Handles every event that comes within wait_ms (at least the ones already waiting).
  void HandleEventsFor(int32_t wait_ms) {
    const uint32_t until = pacer_.TickCount() + static_cast<uint32_t>(std::max(wait_ms, 0));
    platform::WindowEvent event;
    for (;;) {
      const auto left = static_cast<int32_t>(until - pacer_.TickCount());
      if (!window_.NextEvent(event, std::max(left, 0))) return;
      Handle(event);
      if (closing_) return;
    }
  }

  uint32_t PacerNow() const { return pacer_.TickCount(); }

  // After a frame turn: the keys let go in the same turn as they went down are let go now, so
  // that even a tap shorter than a turn is seen held for one turn (as a headless "key" line is).
  void TurnDone() {
    for (int code = 0; code < 256; ++code) {
      if (released_early_[code]) Scene().KeyUp(code);
    }
    went_down_.fill(false);
    released_early_.fill(false);
  }

 private:
  TOrvaBaseList& Scene() { return *session_.Scene(); }

  void Handle(const platform::WindowEvent& event) {
    using K = platform::WindowEvent::Kind;
    switch (event.kind) {
      case K::kCloseRequest:
        AskToQuit();
        break;
      case K::kKeyDown:
        if (TakeHotkey(event)) break;
        // The system's auto-repeat is not a new press: the scene keeps its own repeat.
        if (active_ && !event.repeat) {
          Scene().KeyDown(event.virtual_key);
          went_down_[event.virtual_key] = true;
          released_early_[event.virtual_key] = false;
        }
        break;
      case K::kKeyUp:
        if (taken_[event.virtual_key]) {
          taken_[event.virtual_key] = false;
        } else if (went_down_[event.virtual_key]) {
          released_early_[event.virtual_key] = true;
        } else {
          Scene().KeyUp(event.virtual_key);
        }
        break;
      case K::kMouseMove:
        Scene().MouseMoveTo(event.x, event.y);
        break;
      case K::kButtonDown:
        if (!active_ || event.button == platform::WindowEvent::Button::kOther) break;
        Scene().MouseMoveTo(event.x, event.y);
        Scene().MouseDown(event.button == platform::WindowEvent::Button::kLeft ? TOrvaBaseList::Button::kLeft
                                                                               : TOrvaBaseList::Button::kRight);
        break;
      case K::kButtonUp:
        if (event.button == platform::WindowEvent::Button::kOther) break;
        if (event.in_panel) Scene().MouseMoveTo(event.x, event.y);
        Scene().MouseUp();
        break;
      case K::kWheel:
        Scene().Wheel(event.wheel > 0);
        break;
      case K::kFocusLost:
        if (options_.keep_playing_unfocused || !active_) break;
        active_ = false;
        Scene().ClearInput();
        went_down_.fill(false);
        released_early_.fill(false);
        break;
      case K::kFocusGained:
        if (active_) break;
        active_ = true;
        // The time in the background is not counted.
        loop_.ResetLastTick(machine_.clock->TickCount());
        break;
      case K::kExposed:
        if (TScreenManager* screen = session_.Screen()) {
          screen->PresentWhole(Scene().Base(session_.DrawnFront()).Surface());
        }
        break;
    }
  }

  bool TakeHotkey(const platform::WindowEvent& event) {
    if (options_.no_hotkeys) return false;
    for (const HotkeyRow& row : kHotkeys) {
      if (row.key != event.virtual_key || row.alt != event.alt || row.ctrl != event.ctrl) continue;
      taken_[event.virtual_key] = true;
      if (event.repeat) return true;
      switch (row.action) {
        case Hotkey::kFullScreen:
          session_.SetFullScreen(session_.Screen() == nullptr || !session_.Screen()->FullScreen());
          break;
        case Hotkey::kScreenshot:
          SaveScreenshot();
          break;
        case Hotkey::kZoomIn:
          window_.Zoom(1);
          break;
        case Hotkey::kZoomOut:
          window_.Zoom(-1);
          break;
      }
      return true;
    }
    return false;
  }

  // Alt+S: the screen as a PNG in the user's screenshot folder, named by the title and the time.
  void SaveScreenshot() {
    const std::string id = ReadTitleId(title_);
    const std::string folder = PlacesOf(title_.folder, id, options_.save_dir).screenshots;
    const platform::LocalDateTime now = machine_.clock->Now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "-%04d%02d%02d-%02d%02d%02d-%03d.png", now.year, now.month, now.day, now.hour,
                  now.minute, now.second, now.millisecond);
    const std::string path = folder + "/" + id + stamp;
    try {
      if (platform::CreatePosixFileSystem()->MakeFolders(folder) != 0) {
        throw EOrvaError("cannot make the screenshot folder " + folder);
      }
      WriteScreenPicture(session_, path);
      err_ << "orvaplayer: screenshot saved as " << path << "\n";
    } catch (const EOrvaError& e) {
      err_ << "orvaplayer: " << e.what() << "\n";
    }
  }

  // The quit question: no frames run while it is open; "Yes" ends the run.
  void AskToQuit() {
    const bool was_stopping = StopRequested();
    SetStopRequested(true);
    const std::string title = Cp932ToUtf8(session_.ProjectTitle());
    const platform::MessageChoice choice =
        machine_.message_boxes->Show({title, "「" + title + "」を終了しますか？", platform::MessageIcon::kQuestion,
                                      platform::MessageButtons::kYesNo, platform::MessageChoice::kYes});
    if (choice == platform::MessageChoice::kYes) {
      closing_ = true;
      return;
    }
    SetStopRequested(was_stopping);
    // The question's time is not counted either.
    loop_.ResetLastTick(machine_.clock->TickCount());
  }

  const PlayerOptions& options_;
  const TitleLocation& title_;
  platform::Platform& machine_;
  platform::Window& window_;
  PlayerSession& session_;
  FrameLoop& loop_;
  const platform::Clock& pacer_;
  std::ostream& err_;
  bool active_ = true;
  bool closing_ = false;
  std::array<bool, 256> went_down_{};
  std::array<bool, 256> released_early_{};
  std::array<bool, 256> taken_{};  // keys whose going up belongs to a hotkey
};

}  // namespace

int RunInWindow(const PlayerOptions& options, const UserSettings& settings, const TitleLocation& title,
                std::ostream& out, std::ostream& err) {
  LoadedInput input = LoadInputScript(options.input, err);
  if (input.failure_status != 0) return input.failure_status;
  platform::Platform machine = platform::CreateDesktopPlatform();
  // --frame-ms fixes the clock: every turn lasts exactly that long to the title, as in a headless
  // run, so a window run and a headless run of the same title show the same pictures.
  platform::VirtualClock* fixed_clock = nullptr;
  std::unique_ptr<platform::Clock> machine_clock;
  if (options.frame_ms_given) {
    machine_clock = std::move(machine.clock);
    auto clock = std::make_unique<platform::VirtualClock>(ParseClock(options.clock));
    fixed_clock = clock.get();
    machine.clock = std::move(clock);
  }
  platform::InstallStopSignals();
  TraceInstallation trace(options.trace);
  // The window outlives the session: the exit page still reaches the screen and the pointer.
  std::unique_ptr<platform::Window> window;
  PlayerSession session(machine, title);
  TextEchoInstallation echo(options, session, out);
  if (fixed_clock != nullptr) session.SetRandomSeed(options.seed);
  session.SetDiscFolders(options.discs);
  session.SetSaveFolder(options.save_dir);
  session.SetFontSubstitutes(settings.font_substitutes);
  if (!session.Start()) {
    if (!session.Failure().empty()) err << "orvaplayer: " << session.Failure() << "\n";
    return 1;
  }
  try {
    platform::WindowSetup setup;
    setup.caption = Cp932ToUtf8(session.ProjectTitle());
    setup.scene_width = session.ScreenWidth();
    setup.scene_height = session.ScreenHeight();
    setup.scaling = options.scaling;
    setup.filter = options.filter;
    window = platform::OpenDesktopWindow(setup);
  } catch (const EOrvaError& e) {
    err << "orvaplayer: " << e.what() << "; use --headless to play without a window\n";
    return 1;
  }
  session.AttachDisplay(*window);
  trace.Open();
  echo.Open();
  FrameLoop loop(session, session.Timing());
  WindowRun run(options, title, machine, machine_clock ? *machine_clock : *machine.clock, *window, session, loop, err);
  // The scenario's @MouseX and @MouseY move the pointer (where the window system allows it).
  session.Scene()->SetPointerMover([&window](int32_t x, int32_t y) { window->WarpPointer(x, y); });
  int turn = 0;
  while (!StopRequested() && !session.CloseRequested() && !run.Closing() &&
         (!options.frames_given || turn < options.frames)) {
    run.HandleEventsFor(0);
    if (run.Closing() || StopRequested()) break;
    if (!run.Active()) {
      run.HandleEventsFor(kBackgroundWait);
      continue;
    }
    const uint32_t started = run.PacerNow();
    if (fixed_clock != nullptr) fixed_clock->Advance(static_cast<uint32_t>(options.frame_ms));
    ++turn;
    if (input.script) input.script->Apply(turn, *session.Scene());
    try {
      loop.Idle(machine.clock->TickCount());
    } catch (const EOrvaError& e) {
      session.ReportTurnError(e.what());
    }
    run.TurnDone();
    WriteScreenshots(options, turn, session, err);
    const auto spent = static_cast<int32_t>(run.PacerNow() - started);
    int32_t rest = 1;  // without sleeping the original spins; we wait for input up to 1 ms
    if (fixed_clock != nullptr) {
      rest = options.frame_ms - spent;
    } else if (session.FrameSleep()) {
      rest = std::max(2, kFrameInterval - spent);
    }
    run.HandleEventsFor(rest);
  }
  WriteVariableDump(options, session, out);
  if (InterruptRequested()) {
    err << "orvaplayer: interrupted; the run ended early\n";
    return 1;
  }
  return 0;
}

}  // namespace orva
