/*
 * Runs a title in player mode, either headless on a stepped clock or in a window. The headless
 * path loads the input script, builds the platform and the session, and starts the title. It then
 * drives a fixed number of turns through FrameLoop, applying scripted input and writing
 * screenshots after each turn, and finally dumps the variables. The trace and echo sinks are
 * installed before Start, but their files are opened only once the title has started.
 */
#include "shell/player_mode.h"

#include <ostream>

#include "core/error.h"
#include "core/stop_flag.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/headless_platform.h"
#include "platform/platform.h"
#include "platform/stop_signals.h"
#include "platform/window.h"
#include "shell/frame_loop.h"
#include "shell/player_session.h"
#include "shell/run_outputs.h"
#include "shell/window_run.h"

namespace orva {
namespace {

int RunHeadless(const PlayerOptions& options, const UserSettings& settings, const TitleLocation& title,
                std::ostream& out, std::ostream& err) {
  // A bad input file ends the run with its status (2) before any platform or session exists.
  LoadedInput input = LoadInputScript(options.input, err);
  if (input.failure_status != 0) return input.failure_status;
  platform::HeadlessPlatform machine = platform::CreateHeadlessPlatform(err, ParseClock(options.clock));
  platform::InstallStopSignals();
  TraceInstallation trace(options.trace);
  PlayerSession session(machine.services, title);
  // The echo has to be set before Start, because Start hands the session's echo callback to the
  // scene.
  TextEchoInstallation echo(options, session, out);
  session.SetRandomSeed(options.seed);
  session.SetDiscFolders(options.discs);
  session.SetSaveFolder(options.save_dir);
  session.SetFontSubstitutes(settings.font_substitutes);
  if (!session.Start()) {
    if (!session.Failure().empty()) err << "orvaplayer: " << session.Failure() << "\n";
    return 1;
  }
  platform::HeadlessDisplay display;
  session.AttachDisplay(display);
  trace.Open();
  echo.Open();
  FrameLoop loop(session, session.Timing());
  // The loop stops after options.frames turns, on a stop request, or when the title asks to close;
  // with 3 frames of 16 ms the clock moves 48 ms in all.
  for (int turn = 0; turn < options.frames && !StopRequested() && !session.CloseRequested(); ++turn) {
    machine.clock->Advance(static_cast<uint32_t>(options.frame_ms));
    // Input lines are keyed by the 1-based turn, the same numbering the screenshots use.
    if (input.script) input.script->Apply(turn + 1, *session.Scene());
    // An error escaping a turn is shown and logged, and the loop goes on with the next turn.
    try {
      loop.Idle(machine.clock->TickCount());
    } catch (const EOrvaError& e) {
      session.ReportTurnError(e.what());
    }
    WriteScreenshots(options, turn + 1, session, err);
  }
  // The dump is written even when the run was interrupted.
  WriteVariableDump(options, session, out);
  if (InterruptRequested()) {
    err << "orvaplayer: interrupted; the run ended early\n";
    return 1;
  }
  return 0;
}

}  // namespace

int RunPlayerMode(const PlayerOptions& options, const UserSettings& settings, const TitleLocation& title,
                  std::ostream& out, std::ostream& err) {
  // Headless runs never check whether a display is available.
  if (options.headless) return RunHeadless(options, settings, title, out, err);
  if (!platform::DisplayAvailable()) {
    // Found out before the title loads: nothing of it runs without a screen to show it on.
    err << "orvaplayer: no display to open a window on; use --headless to play without one\n";
    return 1;
  }
  return RunInWindow(options, settings, title, out, err);
}

}  // namespace orva
