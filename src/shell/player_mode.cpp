#include "shell/player_mode.h"

#include <optional>
#include <ostream>
#include <variant>
#include <vector>

#include "components/scene.h"
#include "core/error.h"
#include "core/stop_flag.h"
#include "images/picture_files.h"
#include "platform/headless/headless_platform.h"
#include "platform/platform.h"
#include "platform/stop_signals.h"
#include "platform/trace_file.h"
#include "resources/atomic_file.h"
#include "resources/local_files.h"
#include "shell/frame_loop.h"
#include "shell/input_script.h"
#include "shell/player_session.h"
#include "shell/variable_dump.h"

namespace orva {
namespace {

platform::LocalDateTime ParseClock(const std::string& text) {
  platform::LocalDateTime t;
  t.year = std::stoi(text.substr(0, 4));
  t.month = std::stoi(text.substr(5, 2));
  t.day = std::stoi(text.substr(8, 2));
  t.hour = std::stoi(text.substr(11, 2));
  t.minute = std::stoi(text.substr(14, 2));
  t.second = std::stoi(text.substr(17, 2));
  return t;
}

// Restores "no trace" however the run ends.
struct TraceInstallation {
  std::unique_ptr<platform::TraceFile> file;
  ~TraceInstallation() { InstallTraceSink(nullptr); }
};

// The front screen as the last drawing left it, as an RGB PNG.
void WriteScreenshot(PlayerSession& session, const std::string& path) {
  TDIBX& surface = session.Scene()->Base(session.DrawnFront()).Surface();
  const int32_t width = surface.GetWidth();
  const int32_t height = surface.GetHeight();
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  size_t at = 0;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t pixel = surface.GetPixel(x, y);
      rgb[at++] = static_cast<uint8_t>(pixel >> 16);
      rgb[at++] = static_cast<uint8_t>(pixel >> 8);
      rgb[at++] = static_cast<uint8_t>(pixel);
    }
  }
  WriteFileAtomically(path, WritePngRgb(width, height, rgb));
}

int RunHeadless(const PlayerOptions& options, const UserSettings& settings, const TitleLocation& title,
                std::ostream& out, std::ostream& err) {
  std::optional<InputScript> input;
  if (!options.input.empty()) {
    std::string text;
    try {
      text = ReadLocalFile(options.input, 16 * 1024 * 1024);
    } catch (const EOrvaError& e) {
      err << "orvaplayer: " << e.what() << "\n";
      return 2;
    }
    auto parsed = ParseInputScript(text);
    if (const std::string* error = std::get_if<std::string>(&parsed)) {
      err << "orvaplayer: " << options.input << ": " << *error << "\n";
      return 2;
    }
    input.emplace(std::move(std::get<std::vector<InputLine>>(parsed)));
  }
  platform::HeadlessPlatform machine = platform::CreateHeadlessPlatform(err, ParseClock(options.clock));
  platform::InstallStopSignals();
  TraceInstallation trace;
  if (!options.trace.empty()) {
    trace.file = platform::TraceFile::Create(options.trace);
    InstallTraceSink(trace.file.get());
  }
  PlayerSession session(machine.services, title);
  session.SetRandomSeed(options.seed);
  session.SetDiscFolders(options.discs);
  session.SetFontSubstitutes(settings.font_substitutes);
  if (!session.Start()) {
    if (!session.Failure().empty()) err << "orvaplayer: " << session.Failure() << "\n";
    return 1;
  }
  if (trace.file) trace.file->Open();
  FrameLoop loop(session, session.Timing());
  for (int turn = 0; turn < options.frames && !StopRequested() && !session.CloseRequested(); ++turn) {
    machine.clock->Advance(static_cast<uint32_t>(options.frame_ms));
    if (input) input->Apply(turn + 1, *session.Scene());
    try {
      loop.Idle(machine.clock->TickCount());
    } catch (const EOrvaError& e) {
      session.ReportTurnError(e.what());
    }
    for (const PlayerOptions::Screenshot& shot : options.screenshots) {
      if (shot.frame != turn + 1) continue;
      try {
        WriteScreenshot(session, shot.path);
      } catch (const EOrvaError& e) {
        err << "orvaplayer: " << e.what() << "\n";
      }
    }
  }
  if (!options.dump_vars.empty()) {
    const std::string json = DumpVariablesJson(session.Store());
    if (options.dump_vars == "-") {
      out << json;
    } else {
      WriteFileAtomically(options.dump_vars, json);
    }
  }
  if (InterruptRequested()) {
    err << "orvaplayer: interrupted; the run ended early\n";
    return 1;
  }
  return 0;
}

int RunDesktop(const PlayerOptions& options, const UserSettings& settings, const TitleLocation& title,
               std::ostream& err) {
  platform::Platform machine = platform::CreateDesktopPlatform();
  PlayerSession session(machine, title);
  session.SetDiscFolders(options.discs);
  session.SetFontSubstitutes(settings.font_substitutes);
  if (!session.Start()) {
    if (!session.Failure().empty()) err << "orvaplayer: " << session.Failure() << "\n";
    return 1;
  }
  // Without a window there is nothing to show the title in yet.
  err << "orvaplayer: this build plays titles only with --headless (the window is not built yet)\n";
  return 1;
}

}  // namespace

int RunPlayerMode(const PlayerOptions& options, const UserSettings& settings, const TitleLocation& title,
                  std::ostream& out, std::ostream& err) {
  if (options.headless) return RunHeadless(options, settings, title, out, err);
  return RunDesktop(options, settings, title, err);
}

}  // namespace orva
