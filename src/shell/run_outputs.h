#pragma once
// What a headless run and a window run share: the start time of a fixed clock, the input file,
// the trace file, screenshots and the variable dump.

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "shell/command_line.h"
#include "shell/input_script.h"

namespace orva {

namespace platform {
class TraceFile;
}
class PlayerSession;

// --clock's text (already checked by the command line) as a local time.
platform::LocalDateTime ParseClock(const std::string& text);

// The --input file's lines; on failure the message is written and the exit status (2) returned.
struct LoadedInput {
  std::optional<InputScript> script;
  int failure_status = 0;
};
LoadedInput LoadInputScript(const std::string& path, std::ostream& err);

// Installs the trace file (--trace) for the run and restores "no trace" however the run ends.
class TraceInstallation {
 public:
  explicit TraceInstallation(const std::string& path);
  ~TraceInstallation();
  TraceInstallation(const TraceInstallation&) = delete;
  TraceInstallation& operator=(const TraceInstallation&) = delete;
  // Opens the file once the title has started (the trace of a failed start stays empty).
  void Open();

 private:
  std::unique_ptr<platform::TraceFile> file_;
};

// --echo-text: the message pages as they begin to show, one line each, to the file (made once the
// title has started) or to out (each line flushed).
class TextEchoInstallation {
 public:
  TextEchoInstallation(const PlayerOptions& options, PlayerSession& session, std::ostream& out);
  ~TextEchoInstallation();
  TextEchoInstallation(const TextEchoInstallation&) = delete;
  TextEchoInstallation& operator=(const TextEchoInstallation&) = delete;
  void Open();

 private:
  std::unique_ptr<platform::TraceFile> file_;
};

// The front screen as the last drawing left it, as an RGB PNG at path (EOrvaError on failure).
void WriteScreenPicture(PlayerSession& session, const std::string& path);
// Writes the screenshots asked for after turn (1-based); failures go to err.
void WriteScreenshots(const PlayerOptions& options, int turn, PlayerSession& session, std::ostream& err);
// Writes --dump-vars (to out for "-").
void WriteVariableDump(const PlayerOptions& options, PlayerSession& session, std::ostream& out);

}  // namespace orva
