#pragma once
// Files that must survive a crash whole, such as the save file. A replacement writes the new bytes
// to a fresh temporary file beside the old file (created exclusively), writes every byte, flushes
// it to the disk, closes it, renames it over the old name and flushes the folder, whose name
// table then holds the new file for good. Until the rename the old file is untouched; after a
// crash at any point the name holds the old bytes or the new ones, never a mixture.
//
// Two players can share one folder (two copies of a title share its data folder), so every
// replacement holds an exclusive lock on the folder itself while it works: no lock file is left
// behind, and a temporary file found while holding the lock belongs to a writer that died.

#include <string>
#include <string_view>

namespace orva::platform {

class FileSystem;

// Replaces the file at path (made with its missing folders) with bytes. Raises EOrvaError naming
// the file and the cause; the old file is then as it was, unless only the final flush of the
// folder failed (the new file is in place, but a crash might still bring back the old one).
void ReplaceFileDurably(FileSystem& files, const std::string& path, std::string_view bytes);

// Removes the temporary files that killed writers left beside path. Failures are ignored: the
// debris only takes room.
void RemoveStaleTemporaries(FileSystem& files, const std::string& path);

// Whether a folder entry is a temporary file of a replacement of the file named base.
bool IsTemporaryOf(std::string_view entry, std::string_view base);

}  // namespace orva::platform
