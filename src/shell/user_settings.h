#pragma once
// The user's own settings of the player, kept apart from any title: orvaplayer/orvaplayer.ini in
// the user's configuration folder, UTF-8, in the usual INI form. Section [fonts] adds to or
// replaces the font substitutions: "Windows face = installed family" per line.
//
//   ; MS faces this user has no copy of
//   [fonts]
//   ＭＳ ゴシック = Noto Sans CJK JP
//   Verdana = DejaVu Sans

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orva {

struct UserSettings {
  std::vector<std::pair<std::string, std::string>> font_substitutes;  // in file order
  // Lines that could not be understood, each "LINE: what", for the caller to report.
  std::vector<std::string> problems;
};

UserSettings ParseUserSettings(std::string_view text);

// The settings file's path; empty when the user has no configuration folder.
std::string UserSettingsPath();

// The settings of the file; none when it does not exist. A file that cannot be read is one problem.
UserSettings LoadUserSettings(const std::string& path);

}  // namespace orva
