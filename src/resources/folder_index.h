#pragma once
// The entries of local folders by their names with letter case folded, so that a name given in
// another case than the file's costs one hash look-up instead of a pass over the whole folder.
// A folder is read on first use and read again when its modification time changes; every
// look-up of the process shares the one index.

#include <string>
#include <string_view>
#include <vector>

namespace orva {

// The entries of folder (a local path ending in "/") whose names equal sjis_name ignoring the
// case of single-byte letters, compared as stored or in their Shift-JIS form when they are UTF-8;
// sorted by their bytes. Empty when there is none or the folder cannot be read.
std::vector<std::string> FolderEntriesIgnoringCase(const std::string& folder, std::string_view sjis_name);

}  // namespace orva
