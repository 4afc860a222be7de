#include "title_build.h"

#include <string>
#include <system_error>

#include "authoring/page_listing.h"
#include "authoring/project_source.h"
#include "core/error.h"
#include "markup_source.h"
#include "picture_source.h"
#include "resources/atomic_file.h"
#include "resources/atomic_folder.h"
#include "resources/folder_archive.h"
#include "resources/local_files.h"

namespace orva::title_tool {
namespace {

namespace fs = std::filesystem;

// Source files written as text and the files they become: a listing's name with its suffix
// replaced, built by its function.
struct TextSource {
  std::string_view suffix;
  std::string_view built_suffix;
  std::string (*build)(std::string_view listing);
};

std::string BuildPage(std::string_view listing) { return WritePageRecord(AssemblePage(CompileMarkupFields(listing))); }

constexpr TextSource kTextSources[] = {
    {".page", ".osb", BuildPage},
    {".picture", ".mos", BuildPicture},
    {".regions", ".map", BuildMap},
};

// Whether inner is outer or lies below it.
bool IsWithin(const fs::path& inner, const fs::path& outer) {
  const fs::path relative = inner.lexically_relative(outer);
  return !relative.empty() && *relative.begin() != "..";
}

// The project file, the assembled pages and the other files of source, loose in output.
void BuildLoose(const fs::path& source, const fs::path& output) {
  const fs::path project = source / "project.txt";
  try {
    WriteFileAtomically((output / "orva.opb").string(), ParseProjectSource(ReadLocalFile(project.string())).Write());
  } catch (const EOrvaError& e) {
    throw EOrvaError(project.string() + ": " + e.what());
  }
  for (auto it = fs::recursive_directory_iterator(source); it != fs::recursive_directory_iterator(); ++it) {
    if (!it->is_regular_file() || it->path() == project) continue;
    const fs::path relative = it->path().lexically_relative(source);
    std::string name = relative.string();
    fs::create_directories((output / relative).parent_path());
    const std::string bytes = ReadLocalFile(it->path().string());
    const TextSource* text = nullptr;
    for (const TextSource& candidate : kTextSources) {
      if (name.size() > candidate.suffix.size() && name.ends_with(candidate.suffix)) text = &candidate;
    }
    if (text != nullptr) {
      name.resize(name.size() - text->suffix.size());
      try {
        WriteFileAtomically((output / (name + std::string(text->built_suffix))).string(), text->build(bytes));
      } catch (const EOrvaError& e) {
        throw EOrvaError(it->path().string() + ": " + e.what());
      }
    } else {
      WriteFileAtomically((output / relative).string(), bytes);
    }
  }
}

}  // namespace

void Build(const fs::path& source, const fs::path& output, Packing packing) {
  if (!fs::is_directory(source)) throw EOrvaError(source.string() + ": not a folder");
  const fs::path project = source / "project.txt";
  if (!fs::is_regular_file(project)) throw EOrvaError(project.string() + ": the project description is missing");
  // A folder inside its own source would be copied into itself one level deeper on every build;
  // a source inside the folder would be removed with the old folder.
  const fs::path source_real = fs::canonical(source);
  const fs::path output_real = fs::weakly_canonical(fs::absolute(output));
  if (IsWithin(output_real, source_real))
    throw EOrvaError(output.string() + ": lies inside the source " + source.string());
  if (IsWithin(source_real, output_real))
    throw EOrvaError(source.string() + ": lies inside the output " + output.string());

  AtomicFolder folder(output.string());
  const fs::path work = folder.WorkPath();
  if (packing == Packing::kLoose) {
    BuildLoose(source, work);
  } else {
    // Everything is built loose in a folder inside the new one, then all but the project file is archived.
    const fs::path staging = work / ".pack";
    fs::create_directory(staging);
    BuildLoose(source, staging);
    fs::rename(staging / "orva.opb", work / "orva.opb");
    WriteFolderArchive((work / "game.dat").string(), staging.string());
    fs::remove_all(staging);
  }
  folder.Commit();
}

}  // namespace orva::title_tool
