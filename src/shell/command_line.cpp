/*
 * Turns the player's argument list into a PlayerOptions value or the message of the first usage
 * error. ParseCommandLine walks the arguments once, matching each argument that starts with two
 * dashes by name: first against member-pointer tables of flags, bounded integers and text values,
 * then against options with their own checks. Any other argument becomes the single title
 * argument. A value comes after '=' or from the next argument. Checks that involve several
 * options, and the clock format, run after the walk, so an error is reported even when --help or
 * --version was given.
 */
#include "shell/command_line.h"

#include <charconv>
#include <functional>

namespace orva {
namespace {

// Only a whole decimal string counts: "12" gives 12, while "12x", "" and "+5" give nullopt,
// because from_chars accepts no leading '+' or whitespace and ptr must reach the end.
std::optional<int> ParseInt(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

// A bounded integer option; low and high are inclusive and appear in the error message.
struct IntOption {
  const char* name;
  // A pointer to the int member of PlayerOptions that the parsed value is written into.
  int PlayerOptions::*field;
  int low;
  int high;
};

struct TextOption {
  const char* name;
  std::string PlayerOptions::*field;
};

// Each text option needs a non-empty value; giving one again replaces the earlier value.
constexpr TextOption kTextOptions[] = {
    {"--dump-vars", &PlayerOptions::dump_vars}, {"--trace", &PlayerOptions::trace},
    {"--clock", &PlayerOptions::clock},         {"--input", &PlayerOptions::input},
    {"--save-dir", &PlayerOptions::save_dir},
};

// YYYY-MM-DDTHH:MM:SS with a real calendar date.
bool IsClockText(const std::string& text) {
  // The length and separator positions are checked first, so the substr and stoi calls below
  // always see exactly two or four characters.
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
    return false;
  // Every other position must be an ASCII digit, so none of the stoi calls below can throw or see
  // a sign.
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18})
    if (text[i] < '0' || text[i] > '9') return false;
  const int year = std::stoi(text.substr(0, 4));
  const int month = std::stoi(text.substr(5, 2));
  const int day = std::stoi(text.substr(8, 2));
  // The Gregorian leap rule: 2000 and 2024 give February 29 days, and 1900 gives 28, so
  // "1900-02-29T00:00:00" is rejected.
  const int days_in_month[] = {
      31, (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Hours must be below 24 and minutes and seconds below 60. The default "2001-01-01T00:00:00"
  // passes, which matters because the clock is checked even when --clock is absent.
  return year >= 1601 && month >= 1 && month <= 12 && day >= 1 && day <= days_in_month[month - 1] &&
         std::stoi(text.substr(11, 2)) < 24 && std::stoi(text.substr(14, 2)) < 60 && std::stoi(text.substr(17, 2)) < 60;
}

// --frames accepts 0 up to the largest 32-bit int; --frame-ms accepts 1 to 1000.
constexpr IntOption kIntOptions[] = {
    {"--frames", &PlayerOptions::frames, 0, 2147483647},
    {"--frame-ms", &PlayerOptions::frame_ms, 1, 1000},
};

struct FlagOption {
  const char* name;
  bool PlayerOptions::*field;
};

// Flags take no value; giving one twice leaves it true.
constexpr FlagOption kFlagOptions[] = {
    {"--headless", &PlayerOptions::headless},
    {"--help", &PlayerOptions::help},
    {"--version", &PlayerOptions::version},
    {"--font-map", &PlayerOptions::font_map},
    {"--where", &PlayerOptions::where},
    {"--json", &PlayerOptions::json},
    {"--keep-playing-unfocused", &PlayerOptions::keep_playing_unfocused},
    {"--no-hotkeys", &PlayerOptions::no_hotkeys},
};

}  // namespace

std::variant<PlayerOptions, CommandLineError> ParseCommandLine(const std::vector<std::string>& args) {
  PlayerOptions options;
  // After "--" every remaining argument, even one that starts with dashes, is taken as the title.
  bool options_ended = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!options_ended && arg == "--") {
      options_ended = true;
      continue;
    }
    // "-", "-x" and "/config" do not match this and fall through to the title argument; only
    // arguments longer than two characters that start with "--" are options.
    if (!options_ended && arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
      std::string name = arg;
      std::optional<std::string> inline_value;
      // The first '=' splits the name from the value: "--frames=10" gives name "--frames" and
      // value "10", and "--frames=" gives an empty value that fails the checks below.
      if (const size_t eq = arg.find('='); eq != std::string::npos) {
        name = arg.substr(0, eq);
        inline_value = arg.substr(eq + 1);
      }
      bool known = false;
      // The names in all the tables and checks below are distinct, so at most one of them sets
      // known for a given name.
      for (const auto& flag : kFlagOptions) {
        if (name != flag.name) continue;
        if (inline_value) return CommandLineError{std::string(flag.name) + " takes no value"};
        options.*flag.field = true;
        known = true;
      }
      for (const auto& option : kIntOptions) {
        if (name != option.name) continue;
        known = true;
        std::string value;
        if (inline_value) {
          value = *inline_value;
        } else if (i + 1 < args.size()) {
          value = args[++i];
        } else {
          return CommandLineError{std::string(option.name) + " needs a value"};
        }
        const auto parsed = ParseInt(value);
        // For example, "--frame-ms 0" is below low 1 and gives "--frame-ms must be a whole number
        // from 1 to 1000, not '0'".
        if (!parsed || *parsed < option.low || *parsed > option.high) {
          return CommandLineError{std::string(option.name) + " must be a whole number from " +
                                  std::to_string(option.low) + " to " + std::to_string(option.high) + ", not '" +
                                  value + "'"};
        }
        options.*option.field = *parsed;
        // The given flags are set only after the value has passed its range check.
        if (name == "--frames") options.frames_given = true;
        if (name == "--frame-ms") options.frame_ms_given = true;
      }
      for (const auto& option : kTextOptions) {
        if (name != option.name) continue;
        known = true;
        if (inline_value) {
          options.*option.field = *inline_value;
        } else if (i + 1 < args.size()) {
          options.*option.field = args[++i];
        } else {
          return CommandLineError{std::string(option.name) + " needs a value"};
        }
        // This catches both "--input=" and an empty next argument.
        if ((options.*option.field).empty()) return CommandLineError{std::string(option.name) + " needs a value"};
      }
      if (name == "--seed") {
        known = true;
        // A missing value becomes an empty string, which fails the check below.
        const std::string value = inline_value ? *inline_value : (i + 1 < args.size() ? args[++i] : std::string());
        uint32_t seed = 0;
        // Parsing into uint32_t rejects "-1" and gives out of range for "4294967296", so only 0 to
        // 4294967295 pass.
        auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
        if (value.empty() || ec != std::errc() || ptr != value.data() + value.size()) {
          return CommandLineError{"--seed must be a whole number from 0 to 4294967295, not '" + value + "'"};
        }
        options.seed = seed;
      }
      if (name == "--screenshot") {
        known = true;
        const std::string value = inline_value ? *inline_value : (i + 1 < args.size() ? args[++i] : std::string());
        const size_t colon = value.find(':');
        // The first colon splits frame from path, so "5:a:b.png" gives frame 5 and path "a:b.png";
        // without a colon, frame stays nullopt.
        const auto frame = colon == std::string::npos ? std::nullopt : ParseInt(value.substr(0, colon));
        // "30:shot.png" passes, while "0:x.png" (frame below 1) and "30:" (empty path) fail.
        if (!frame || *frame < 1 || colon + 1 >= value.size()) {
          return CommandLineError{"--screenshot needs F:OUT.png with a frame turn from 1, not '" + value + "'"};
        }
        options.screenshots.push_back({*frame, value.substr(colon + 1)});
      }
      if (name == "--echo-text") {
        known = true;
        // The bare form never takes the next argument; it stores "", which selects standard
        // output, and only the '=' form can name a file.
        if (inline_value && inline_value->empty()) return CommandLineError{"--echo-text= needs a file"};
        options.echo_text = inline_value.value_or(std::string());
      }
      if (name == "--disc") {
        known = true;
        // Each --disc appends a folder, so repeats accumulate in order.
        const std::string value = inline_value ? *inline_value : (i + 1 < args.size() ? args[++i] : std::string());
        if (value.empty()) return CommandLineError{"--disc needs a folder"};
        options.discs.push_back(value);
      }
      // The value is handed to the platform parsers, and a nullopt result from them is turned into
      // the usage message.
      if (name == "--scale" || name == "--filter") {
        known = true;
        const std::string value = inline_value ? *inline_value : (i + 1 < args.size() ? args[++i] : std::string());
        if (name == "--scale") {
          const auto scaling = platform::ParseViewScaling(value);
          if (!scaling) return CommandLineError{"--scale must be fit, integer, stretch or center, not '" + value + "'"};
          options.scaling = *scaling;
        } else {
          const auto filter = platform::ParseScaleFilter(value);
          if (!filter) {
            return CommandLineError{"--filter must be auto, nearest, bilinear or sharp-bilinear, not '" + value + "'"};
          }
          options.filter = *filter;
        }
      }
      // The message quotes the whole argument, including any "=value".
      if (!known) return CommandLineError{"unknown option '" + arg + "'"};
      continue;
    }
    // Options may follow the title, but a second non-option argument is an error.
    if (options.title_argument) return CommandLineError{"more than one title given ('" + arg + "')"};
    options.title_argument = arg;
  }
  // Checked after the walk, so "--json --where" and "--where --json" both pass.
  if (options.json && !options.where) return CommandLineError{"--json goes with --where"};
  if (!IsClockText(options.clock)) {
    return CommandLineError{"--clock must be a local time YYYY-MM-DDTHH:MM:SS, not '" + options.clock + "'"};
  }
  return options;
}

std::string PlayerUsage() {
  return "Usage: orvaplayer [OPTIONS] [TITLE]\n"
         "       orvaplayer /config\n"
         "\n"
         "Plays a title made with the authoring tool. TITLE is the title's folder, or an executable\n"
         "(.exe/.scr) with an archive appended; without TITLE the current folder is played.\n"
         "\"/config\" opens the sound settings of the title in the current folder.\n"
         "\n"
         "Options:\n"
         "  --headless       run without window and sound on a virtual clock\n"
         "  --frames N       run at most N frame turns (headless default 3600; a window: no limit)\n"
         "  --frame-ms MS    each frame turn lasts MS milliseconds, 1 to 1000 (default 16); in a window\n"
         "                   it fixes the clock as headless runs do (virtual time, --clock, --seed)\n"
         "  --scale MODE     window: fit (default), integer, stretch or center\n"
         "  --filter F       window: auto (default: nearest at whole factors, else sharp-bilinear),\n"
         "                   nearest, bilinear or sharp-bilinear\n"
         "  --keep-playing-unfocused  window: do not pause while another window has the focus\n"
         "  --no-hotkeys     window: Alt+Enter (full screen), Alt+S (screenshot) and Ctrl+Alt+Plus/Minus\n"
         "                   (zoom) reach the title instead of the player\n"
         "  --dump-vars FILE headless: write the variables as JSON after the last turn\n"
         "  --trace FILE     write a line per executed command\n"
         "  --clock TIME     headless: the local time at the start, YYYY-MM-DDTHH:MM:SS\n"
         "                   (default 2001-01-01T00:00:00)\n"
         "  --screenshot F:OUT.png  the screen after frame turn F as a PNG (repeatable)\n"
         "  --input FILE     headless: mouse and key input by frame turn, one per line\n"
         "  --seed N         headless: the seed of the scenario's random numbers (default 0)\n"
         "  --echo-text[=FILE]  write a line per message page as it begins to show, to FILE or to\n"
         "                   standard output: PAGE:COMMAND<TAB>BOX<TAB>TEXT (the page file and index of\n"
         "                   the text-insert command, \":-1\" for text set as a property; line breaks as\n"
         "                   \\n, ruby as base《ruby》); pages of the history and pages shown again are left out\n"
         "  --disc DIR       search DIR as a disc of the title, besides the optical drives (repeatable)\n"
         "  --save-dir DIR   keep the save file in DIR instead of the title's folder or data folder\n"
         "  --where          show where the title's settings, log, screenshots, lock and saves are,\n"
         "                   one \"key<TAB>path\" line each (--json: one JSON object), and end\n"
         "  --font-map       show which installed face draws each font name titles use, and end;\n"
         "                   [fonts] in ~/.config/orvaplayer/orvaplayer.ini adds \"Windows face = family\"\n"
         "  --help           show this help and end\n"
         "  --version        show the version and end\n";
}

}  // namespace orva
