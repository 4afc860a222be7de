/*
 * Reports which archive markers an executable carries: it checks whether the file's last two bytes
 * are "oa", and, when FindPeResource locates the archive resource, whether that resource's last
 * two bytes are "vf". The other two functions pick program files by their extension alone.
 */
#include "resources/program_archives.h"

#include <algorithm>
#include <filesystem>

#include "core/sjis.h"
#include "resources/big_file_stream.h"
#include "resources/pe_resources.h"

namespace orva {
namespace {

// Compares the two bytes just before end; false when there are fewer than two.
bool EndsWith(TQnBigStream& file, int64_t end, const char* two) {
  if (end < 2) return false;
  char last[2] = {};
  file.SetPosition(end - 2);
  file.ReadBuffer(last, 2);
  return last[0] == two[0] && last[1] == two[1];
}

}  // namespace

ProgramArchives FindProgramArchives(const std::string& path) {
  TQnBigFileStream file(path, BigFileMode::kRead);
  ProgramArchives found;
  found.appended = EndsWith(file, file.GetSize(), "oa");
  if (const auto resource = FindPeResource(file, kArchiveResourceType, kArchiveResourceName)) {
    // The size check makes sure the two bytes compared belong to the resource itself rather than
    // to what precedes it.
    found.resource = EndsWith(file, resource->offset + resource->size, "vf") && resource->size >= 2;
  }
  return found;
}

bool IsProgramFileName(const std::string& path) {
  if (path.size() < 4) return false;
  // The last four bytes with letters upper-cased: "game.Exe" gives ".EXE".
  const std::string extension = sjis::AnsiUpperCase(std::string_view(path).substr(path.size() - 4));
  return extension == ".EXE" || extension == ".SCR";
}

std::vector<std::string> ProgramFilesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  // An empty folder means the current directory. If the folder cannot be opened, error is set and
  // the loop does not run.
  for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? "." : folder, error)) {
    const std::string name = entry.path().filename().string();
    std::error_code kind_error;
    // An entry whose kind cannot be read is skipped.
    if (IsProgramFileName(name) && entry.is_regular_file(kind_error)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace orva
