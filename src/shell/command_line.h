#pragma once
// The player's command line: options of the run, then at most one title argument.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/view_layout.h"

namespace orva {

struct PlayerOptions {
  bool headless = false;
  int frames = 3600;  // frame turns of a headless run
  int frame_ms = 16;  // virtual milliseconds per frame turn
  bool help = false;
  bool version = false;
  bool font_map = false;  // print the resolved font substitutions and end
  bool where = false;     // print the title's places and end
  bool json = false;      // --where prints one JSON object
  // The folder of the save file instead of the title folder or the title's data folder.
  std::string save_dir;
  std::string dump_vars;  // file for the variables after the last turn
  std::string trace;      // file for the trace lines
  // --echo-text[=FILE]: one line per message page as its display starts; "" is standard output.
  std::optional<std::string> echo_text;
  // The local time a headless run starts at (default 2001-01-01T00:00:00).
  std::string clock = "2001-01-01T00:00:00";
  uint32_t seed = 0;  // the built-in functions' random generator in a headless run
  // Headless: the front screen after turn F's drawing, as an RGB PNG (--screenshot F:OUT.png).
  struct Screenshot {
    int frame = 0;
    std::string path;
  };
  std::vector<Screenshot> screenshots;
  // Headless: the file of input lines applied at the start of their turns (--input FILE).
  std::string input;
  // Folders searched as discs besides the optical mounts (--disc, repeatable).
  std::vector<std::string> discs;
  // Window: how the scene is scaled into the window (--scale) and with which filter (--filter).
  platform::ViewScaling scaling = platform::ViewScaling::kFit;
  platform::ScaleFilter filter = platform::ScaleFilter::kAuto;
  // Window: frames go on while another window has the focus (--keep-playing-unfocused).
  bool keep_playing_unfocused = false;
  // Window: the player's own key chords (Alt+Enter, Alt+S, Ctrl+Alt+Plus/Minus) pass to the title.
  bool no_hotkeys = false;
  // Whether --frames and --frame-ms were given: in a window they fix the run's length and clock.
  bool frames_given = false;
  bool frame_ms_given = false;
  // The first argument that is not an option, exactly as given (UTF-8 on Linux).
  std::optional<std::string> title_argument;
};

struct CommandLineError {
  std::string message;
};

// Parses argv[1..]; on a usage error returns the message (the caller exits with status 2).
// Options may come before or after the title argument; "--" ends the options.
std::variant<PlayerOptions, CommandLineError> ParseCommandLine(const std::vector<std::string>& args);

std::string PlayerUsage();

}  // namespace orva
