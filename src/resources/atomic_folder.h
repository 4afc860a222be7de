#pragma once
// Folder outputs that are all-or-nothing: the new contents are built in a fresh folder beside the
// final one, which takes the final name with one rename (exchanging places with the old folder,
// which is kept until then and removed after). A failed run leaves the old folder as it was; a
// killed run leaves at most a folder named ".NAME.orva-build-XXXXXX", which the next run writing a
// folder beside it removes.

#include <string>
#include <string_view>

namespace orva {

class AtomicFolder {
 public:
  // Removes the fresh folders that killed runs left beside path, then makes a new one.
  // Raises EOrvaError when path exists and is not a folder, or the fresh folder cannot be made.
  explicit AtomicFolder(std::string path);
  // Without Commit the fresh folder is removed with everything in it.
  ~AtomicFolder();
  AtomicFolder(const AtomicFolder&) = delete;
  AtomicFolder& operator=(const AtomicFolder&) = delete;

  // The fresh folder to fill.
  const std::string& WorkPath() const { return work_path_; }
  const std::string& FinalPath() const { return path_; }

  // Puts the fresh folder in place of the final one and removes the old one.
  void Commit();

  // Whether a folder entry is a fresh folder of this writer (".NAME.orva-build-XXXXXX").
  static bool IsTemporaryName(std::string_view entry);

 private:
  std::string path_;
  std::string parent_;
  std::string name_;
  std::string work_name_;
  std::string work_path_;
  int parent_fd_ = -1;
  int lock_fd_ = -1;  // held on the fresh folder: a live build is not debris
  bool committed_ = false;
};

}  // namespace orva
