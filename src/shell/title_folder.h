#pragma once
// Where the title lives.

#include <optional>
#include <string>

namespace orva {

struct TitleLocation {
  // The title folder exactly as given (or the current folder with a trailing "/"), UTF-8.
  std::string folder;
  // The executable named on the command line, whose appended archive is a source; empty if none.
  std::string executable;
};

// No argument: the current folder. An argument naming a ".exe" or ".scr" file (ignoring case):
// that file's folder, keeping the file. Any other argument: the folder exactly as given.
// current_folder is the current working directory with a trailing "/".
TitleLocation LocateTitle(const std::optional<std::string>& argument, const std::string& current_folder);

// Whether the argument selects the configuration mode: "/config", ignoring case.
bool IsConfigArgument(const std::string& argument);

}  // namespace orva
