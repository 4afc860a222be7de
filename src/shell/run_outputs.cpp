/*
 * Helpers shared by headless and window runs: turning --clock text into a local time, loading the
 * --input script, installing the trace and text-echo sinks, and writing screenshots and the
 * variable dump. Each installation class attaches its sink when constructed. Any file it owns is
 * opened only when Open is called after the title has started.
 */
#include "shell/run_outputs.h"

#include <ostream>
#include <variant>
#include <vector>

#include "components/scene.h"
#include "core/encoding.h"
#include "core/error.h"
#include "core/trace.h"
#include "images/picture_files.h"
#include "platform/trace_file.h"
#include "resources/atomic_file.h"
#include "resources/local_files.h"
#include "shell/player_session.h"
#include "shell/variable_dump.h"

namespace orva {

// Fields are read at fixed offsets, so "2024-03-15 13:45:30" gives 2024, 3, 15, 13, 45, 30; the
// separators are never looked at.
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

LoadedInput LoadInputScript(const std::string& path, std::ostream& err) {
  LoadedInput loaded;
  // With no --input path there is no script and the status stays 0.
  if (path.empty()) return loaded;
  std::string text;
  try {
    text = ReadLocalFile(path, 16 * 1024 * 1024);
  } catch (const EOrvaError& e) {
    err << "orvaplayer: " << e.what() << "\n";
    loaded.failure_status = 2;
    return loaded;
  }
  auto parsed = ParseInputScript(text);
  if (const std::string* error = std::get_if<std::string>(&parsed)) {
    // Parse errors are prefixed with the script's path.
    err << "orvaplayer: " << path << ": " << *error << "\n";
    loaded.failure_status = 2;
    return loaded;
  }
  loaded.script.emplace(std::move(std::get<std::vector<InputLine>>(parsed)));
  return loaded;
}

TraceInstallation::TraceInstallation(const std::string& path) {
  // With no --trace path no sink is installed, though the destructor still clears the sink.
  if (path.empty()) return;
  file_ = platform::TraceFile::Create(path);
  InstallTraceSink(file_.get());
}

TraceInstallation::~TraceInstallation() { InstallTraceSink(nullptr); }

TextEchoInstallation::TextEchoInstallation(const PlayerOptions& options, PlayerSession& session, std::ostream& out) {
  if (!options.echo_text) return;
  // An empty --echo-text value means standard output, with each line converted from CP932 and
  // flushed by std::endl.
  if (options.echo_text->empty()) {
    session.SetTextEcho([&out](const std::string& line) { out << Cp932ToUtf8(line) << std::endl; });
    return;
  }
  file_ = platform::TraceFile::Create(*options.echo_text);
  platform::TraceFile* sink = file_.get();
  // The file sink receives each line unconverted, and the lambda points at file_, which this
  // object owns.
  session.SetTextEcho([sink](const std::string& line) { sink->WriteLine(line); });
}

TextEchoInstallation::~TextEchoInstallation() = default;

void TextEchoInstallation::Open() {
  if (file_) file_->Open();
}

void TraceInstallation::Open() {
  if (file_) file_->Open();
}

void WriteScreenPicture(PlayerSession& session, const std::string& path) {
  TDIBX& surface = session.Scene()->Base(session.DrawnFront()).Surface();
  const int32_t width = surface.GetWidth();
  const int32_t height = surface.GetHeight();
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  size_t at = 0;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t pixel = surface.GetPixel(x, y);
      // The pixel's bits 16–23, 8–15 and 0–7 become red, green and blue, so 0x00FF8000 gives 255,
      // 128, 0.
      rgb[at++] = static_cast<uint8_t>(pixel >> 16);
      rgb[at++] = static_cast<uint8_t>(pixel >> 8);
      rgb[at++] = static_cast<uint8_t>(pixel);
    }
  }
  WriteFileAtomically(path, WritePngRgb(width, height, rgb));
}

void WriteScreenshots(const PlayerOptions& options, int turn, PlayerSession& session, std::ostream& err) {
  for (const PlayerOptions::Screenshot& shot : options.screenshots) {
    // Every screenshot asked for this turn is written, and one that fails does not stop the
    // others.
    if (shot.frame != turn) continue;
    try {
      WriteScreenPicture(session, shot.path);
    } catch (const EOrvaError& e) {
      err << "orvaplayer: " << e.what() << "\n";
    }
  }
}

void WriteVariableDump(const PlayerOptions& options, PlayerSession& session, std::ostream& out) {
  if (options.dump_vars.empty()) return;
  const std::string json = DumpVariablesJson(session.Store());
  // "-" sends the JSON to out as it is; any other non-empty value is a file path.
  if (options.dump_vars == "-") {
    out << json;
  } else {
    WriteFileAtomically(options.dump_vars, json);
  }
}

}  // namespace orva
