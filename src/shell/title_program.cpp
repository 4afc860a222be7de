/*
 * Decides whether a folder is played as its own project or through the single program in it that
 * carries the title's archive.
 */
#include "shell/title_program.h"

#include <memory>
#include <optional>
#include <vector>

#include "core/error.h"
#include "resources/file_collection.h"
#include "resources/local_names.h"
#include "resources/program_archives.h"

namespace orva {
namespace {

std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

bool HasOwnProject(const std::string& folder) {
  // A loose orva.opb decides the question without opening game.dat.
  if (FindLocalFile(folder, "orva.opb")) return true;
  const std::optional<std::string> archive = FindLocalFile(folder, "game.dat");
  if (!archive) return false;
  try {
    TVrFileCollection table;
    table.Open(*archive);
    // Otherwise the project file must be listed in game.dat's table.
    return table.FindFile("orva.opb") != nullptr;
  } catch (const EOrvaError&) {
    // A damaged game.dat is the folder's own data: starting it reports what is wrong.
    return true;
  }
}

}  // namespace

TitleLocation ChooseTitleProgram(const TitleLocation& title) {
  if (!title.executable.empty()) return title;
  const std::string folder = WithSlash(title.folder);
  // A folder with its own project is never redirected to a program.
  if (HasOwnProject(folder)) return title;
  std::vector<std::string> carrying;
  for (const std::string& name : ProgramFilesIn(folder)) {
    const ProgramArchives archives = FindProgramArchives(folder + name);
    // Only programs that carry an appended or a resource archive count.
    if (archives.appended || archives.resource) carrying.push_back(name);
  }
  if (carrying.empty()) return title;
  if (carrying.size() > 1) {
    std::string names;
    for (const std::string& name : carrying) names += (names.empty() ? "" : ", ") + name;
    throw EOrvaError("the folder holds several programs with a title in them (" + names + "); name the one to play");
  }
  // The folder stays as given, and the executable is the slashed folder plus the program's name,
  // such as "games/" plus "demo.exe".
  return {title.folder, folder + carrying.front()};
}

}  // namespace orva
