#pragma once
// The archives a title's executable may carry: one stored as the resource "DUMMY" of type
// "BINTYPE" whose last two bytes are "vf", and one appended to the file (its last six bytes: the
// archive's position, then "oa"). Both are found without reading the file as a whole.

#include <string>
#include <vector>

namespace orva {

inline constexpr const char* kArchiveResourceName = "DUMMY";
inline constexpr const char* kArchiveResourceType = "BINTYPE";

struct ProgramArchives {
  bool resource = false;
  bool appended = false;
};

// Raises EOrvaError when the file cannot be read or is a damaged program file.
ProgramArchives FindProgramArchives(const std::string& path);

// Whether a file name ends in ".exe" or ".scr", ignoring case.
bool IsProgramFileName(const std::string& path);

// The names of the regular files in folder (a local path) that are programs by their name,
// sorted by their bytes; empty when the folder cannot be read.
std::vector<std::string> ProgramFilesIn(const std::string& folder);

}  // namespace orva
