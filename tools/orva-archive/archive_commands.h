#pragma once
// The commands of orva-archive. Each raises EOrvaError (or a system error) with a one-line
// message on failure; names inside archives are shown and taken as UTF-8.

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

#include "common/tool_main.h"
#include "resources/file_collection.h"

namespace orva::archive_tool {

using tool::UsageError;

// The archive at path (an archive file, split volumes, ".ext" companion, or an executable with an
// appended archive); raises when path is not a file.
std::unique_ptr<TVrFileCollection> OpenArchive(const std::string& path);
// The number of entries of the directory, without the sentinel that follows them.
int DirectoryEntryCount(const TVrFileCollection& table);

void List(const std::string& path, bool json, std::ostream& out);
void Cat(const std::string& path, const std::string& utf8_name, std::ostream& out);
// Whether extraction may replace files that already exist in OUTDIR.
enum class ExtractMode { kKeepExisting, kReplaceExisting };

// Every entry into output_folder. Nothing is written when a name would leave the folder, when a
// symbolic link or a file lies on an entry's way, or (kKeepExisting) when a file would be replaced.
void Extract(const std::string& path, const std::string& output_folder, ExtractMode mode);

}  // namespace orva::archive_tool
