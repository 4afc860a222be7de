#pragma once
// The one way our tools write their outputs: bytes go to a file that has no name yet (or, where the
// file system cannot make one, a recognisable temporary name beside the final one), which takes the
// final name only when everything was written and flushed. An interrupted, failed or killed run
// leaves no truncated file under the final name and, where unnamed files exist, nothing at all.

#include <string>
#include <string_view>

namespace orva {

// What Commit does when the final name exists.
enum class ExistingFile { kReplace, kKeep };

class AtomicFile {
 public:
  // Writes path, replacing what is there at Commit. Temporary files of earlier runs that were
  // killed before finishing this name are removed first. Raises EOrvaError when the file cannot
  // be made.
  explicit AtomicFile(std::string path);
  // Writes name inside the open folder folder_fd (not taken over). The name is a single component;
  // a symbolic link under it is replaced, never followed. With kKeep, Commit raises EOrvaError
  // (and leaves the existing file alone) when the name exists.
  AtomicFile(int folder_fd, std::string name, ExistingFile existing);
  // Without Commit the temporary file is removed.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Writes every byte at the current end; raises EOrvaError on failure.
  void Write(std::string_view bytes);
  int Descriptor() const { return fd_; }
  const std::string& FinalPath() const { return shown_path_; }

  // Flushes the file, gives it its final name, then flushes the folder.
  void Commit();
  // Removes the temporary file; the final name is left as it was.
  void Discard();

  // Whether a folder entry is a temporary file of this writer (".NAME.orva-tmp-XXXXXX").
  static bool IsTemporaryName(std::string_view entry);
  // Removes the temporary files in the folder that no live writer holds.
  static void RemoveStaleTemporaries(int folder_fd);

 private:
  void Create();
  std::string FreshTemporaryName() const;
  [[noreturn]] void Fail(const std::string& what) const;

  std::string shown_path_;  // for messages
  std::string name_;        // the final name inside the folder
  int folder_fd_ = -1;
  bool own_folder_fd_ = false;
  ExistingFile existing_ = ExistingFile::kReplace;
  std::string temporary_name_;  // empty while the file has no name
  int fd_ = -1;
  bool finished_ = false;
};

// Writes the whole file atomically.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace orva
