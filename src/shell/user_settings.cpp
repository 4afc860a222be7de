/*
 * Parses the user's settings text line by line into three lists: setting lines of the [global] and
 * [title:…] sections, font substitutions of [fonts], and numbered problem messages.
 * LoadUserSettings reads the file, with a size limit, and turns a read failure into a single
 * problem. ResolveSetting then scans the parsed lines for one name in the order command line,
 * title section, [global], "game.ini", with the last matching line of a section winning.
 */
#include "shell/user_settings.h"

#include "core/error.h"
#include "resources/local_files.h"
#include "shell/places.h"

namespace orva {
namespace {

// The most bytes ReadLocalFile is asked to read: 1 << 20, which is 1048576.
constexpr uint64_t kMaxSettingsBytes = 1 << 20;

// Lines are split at '\n' only, so trimming '\r' also takes off the end of a CRLF line.
std::string_view Trimmed(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// Only A to Z are lowered, by adding 32 ('A' 65 becomes 'a' 97); every other byte, including those
// of UTF-8 characters, must match exactly.
bool SameAsciiIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// "[title:<id>]": the prefix in any case, the id exactly as places.h makes it.
bool IsTitleSection(std::string_view section) {
  // The size must exceed 6, so a bare "title:" with no id is not a title section.
  return section.size() > 6 && SameAsciiIgnoringCase(section.substr(0, 6), "title:");
}

std::optional<std::string> SectionValue(const UserSettings& settings, bool title_section, std::string_view title_id,
                                        std::string_view name) {
  // Overwritten by each matching line, so the last one in file order wins, even across repeated
  // headers of the same section.
  std::optional<std::string> found;
  for (const SettingLine& line : settings.lines) {
    // The id after "title:" is compared exactly, with case.
    const bool in_section = title_section ? IsTitleSection(line.section) && line.section.substr(6) == title_id
                                          : SameAsciiIgnoringCase(line.section, "global");
    if (in_section && SameAsciiIgnoringCase(line.name, name)) found = line.value;
  }
  return found;
}

}  // namespace

std::optional<std::string> ResolveSetting(const UserSettings& settings, std::string_view title_id,
                                          std::string_view name, const std::optional<std::string>& command_line,
                                          const std::optional<std::string>& game_ini) {
  // A value that is present wins even when it is an empty string.
  if (command_line) return command_line;
  if (auto value = SectionValue(settings, true, title_id, name)) return value;
  if (auto value = SectionValue(settings, false, title_id, name)) return value;
  return game_ini;
}

UserSettings ParseUserSettings(std::string_view text) {
  UserSettings settings;
  // A byte order mark some editors write is not part of the first line.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  // Starts empty, so lines before the first header belong to no known section and are skipped
  // without a problem.
  std::string section;
  // Counts every line, including blank and comment lines, so problems carry 1-based file line
  // numbers.
  int number = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    // A last line without '\n' empties the text; a trailing '\n' also leaves it empty, so no extra
    // line is counted.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++number;
    const auto problem = [&](const std::string& what) {
      settings.problems.push_back(std::to_string(number) + ": " + what);
    };
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      if (line.back() != ']') {
        problem("a section name needs a closing ']'");
        // "?" matches no known section, so the lines that follow are skipped silently until the
        // next valid header.
        section = "?";
        continue;
      }
      // For example, "[ Global ]" gives "Global", which still matches "global" because case is
      // ignored.
      section = Trimmed(line.substr(1, line.size() - 2));
      continue;
    }
    // The split is at the first '=', so "a = b=c" gives the name "a" and the value "b=c".
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      problem("'name = value' was expected");
      continue;
    }
    const std::string_view name = Trimmed(line.substr(0, eq)), value = Trimmed(line.substr(eq + 1));
    if (SameAsciiIgnoringCase(section, "global") || IsTitleSection(section)) {
      if (name.empty()) {
        problem("a setting needs a name");
        continue;
      }
      // An empty value is kept here, whereas [fonts] rejects it.
      settings.lines.push_back({section, std::string(name), std::string(value)});
      continue;
    }
    if (!SameAsciiIgnoringCase(section, "fonts")) continue;  // sections of other programs or later versions
    if (name.empty() || value.empty()) {
      problem("a font substitution needs a Windows face and an installed family");
      continue;
    }
    // Duplicate faces are all kept, in file order.
    settings.font_substitutes.emplace_back(std::string(name), std::string(value));
  }
  return settings;
}

std::string UserSettingsPath() { return SettingsFilePath(); }

UserSettings LoadUserSettings(const std::string& path) {
  // A missing file gives empty settings with no problems.
  if (path.empty() || !IsRegularFile(path)) return {};
  try {
    return ParseUserSettings(ReadLocalFile(path, kMaxSettingsBytes));
  } catch (const EOrvaError& e) {
    UserSettings settings;
    // This problem has no line number, unlike the parser's problems.
    settings.problems.push_back(std::string("cannot be read: ") + e.what());
    return settings;
  }
}

}  // namespace orva
