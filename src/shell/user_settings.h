#pragma once
// The user's own settings of the player, kept apart from any title: orvaplayer/orvaplayer.ini in
// the user's configuration folder, UTF-8, in the usual INI form. Section [fonts] adds to or
// replaces the font substitutions: "Windows face = installed family" per line.
//
//   ; MS faces this user has no copy of
//   [fonts]
//   ＭＳ ゴシック = Noto Sans CJK JP
//   Verdana = DejaVu Sans
//
//   [global]
//   scale = integer
//   [title:情報-1c291ca3]
//   scale = fit
//
// A setting is looked up in this order: the command line, the title's own section
// [title:<id>] (ids as in places.h), [global], then the title folder's "game.ini".

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orva {

struct SettingLine {
  std::string section;  // "global" or "title:<id>", as written in the file
  std::string name;
  std::string value;
};

struct UserSettings {
  std::vector<std::pair<std::string, std::string>> font_substitutes;  // in file order
  // Every "name = value" of [global] and of the [title:<id>] sections, in file order.
  std::vector<SettingLine> lines;
  // Lines that could not be understood, each "LINE: what", for the caller to report.
  std::vector<std::string> problems;
};

UserSettings ParseUserSettings(std::string_view text);

// The value of a setting for a title (names ignore ASCII case, the last line of a section wins):
// the command line's value, else the title's section, else [global], else the title's "game.ini";
// nothing when none sets it.
std::optional<std::string> ResolveSetting(const UserSettings& settings, std::string_view title_id,
                                          std::string_view name, const std::optional<std::string>& command_line,
                                          const std::optional<std::string>& game_ini);

// The settings file's path; empty when the user has no configuration folder.
std::string UserSettingsPath();

// The settings of the file; none when it does not exist. A file that cannot be read is one problem.
UserSettings LoadUserSettings(const std::string& path);

}  // namespace orva
