/*
 * Works out the title folder from the player's command-line argument, and the executable when the
 * argument names a program.
 */
#include "shell/title_folder.h"

#include "core/sjis.h"

namespace orva {
namespace {

bool EndsWithIgnoringCase(const std::string& text, const std::string& suffix) {
  if (text.size() < suffix.size()) return false;
  return sjis::SameTextIgnoringCase(std::string_view(text).substr(text.size() - suffix.size()), suffix);
}

}  // namespace

TitleLocation LocateTitle(const std::optional<std::string>& argument, const std::string& current_folder) {
  if (!argument) return {current_folder, {}};
  const std::string& arg = *argument;
  if (EndsWithIgnoringCase(arg, ".exe") || EndsWithIgnoringCase(arg, ".scr")) {
    const size_t slash = arg.rfind('/');
    // A bare "demo.EXE" keeps the current folder; "games/demo.exe" gives the folder "games/" and
    // keeps the argument as the executable.
    if (slash == std::string::npos) return {current_folder, arg};
    return {arg.substr(0, slash + 1), arg};
  }
  return {arg, {}};
}

bool IsConfigArgument(const std::string& argument) { return sjis::SameTextIgnoringCase(argument, "/config"); }

}  // namespace orva
