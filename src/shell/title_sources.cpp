/*
 * Registers with a file manager the places a title's files come from, and reads the title id from
 * the project file found through them.
 */
#include "shell/title_sources.h"

#include "core/error.h"
#include "core/limits.h"
#include "resources/file_manager.h"
#include "resources/local_names.h"
#include "resources/program_archives.h"
#include "resources/stream.h"
#include "scenario/project_file.h"
#include "shell/places.h"

namespace orva {
namespace {

std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

void AddTitleSources(TVrFileManager& files, const TitleLocation& title) {
  const std::string folder = WithSlash(title.folder);
  // Source 0 has no folder and no archive: it receives the files built-in functions make.
  files.AddArchive("");
  files.SetBaseFolder(folder);
  // A named program supplies whichever of its resource and appended archives it has; a plain
  // folder adds game.dat when that file is present.
  if (!title.executable.empty()) {
    // The resource comes before the appended archive, as the original adds them.
    const ProgramArchives archives = FindProgramArchives(title.executable);
    if (archives.resource) files.AddResourceArchive(title.executable, kArchiveResourceName, kArchiveResourceType);
    if (archives.appended) files.AddArchive(title.executable);
  } else if (const std::optional<std::string> archive = FindLocalFile(folder, "game.dat")) {
    files.AddArchive(*archive);
  }
}

std::string ReadTitleId(const TitleLocation& title) {
  // A separate manager with the default setup, used only to read the project file.
  TVrFileManager files(FileManagerSetup{});
  AddTitleSources(files, title);
  MemoryStream bytes;
  try {
    files.Load(bytes, "orva.opb", limits::kMaxProjectFileBytes);
  } catch (const EOrvaError& e) {
    // A missing or unreadable orva.opb is reported as "no title here".
    throw EOrvaError(std::string("no title here: ") + e.what());
  }
  const ProjectFile project = ProjectFile::Read(bytes.View());
  // The id is derived from the project's title and the bytes of the project file.
  return TitleId(project.title, bytes.View());
}

}  // namespace orva
