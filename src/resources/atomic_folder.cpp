/*
 * Builds a folder output in a fresh hidden folder beside the final path and swaps it in at Commit.
 * The constructor checks the name, opens the parent, removes unlocked leftovers of killed runs,
 * makes the fresh folder with mkdtemp, and holds an exclusive flock on it while the object lives.
 * Commit exchanges the fresh and existing folders with renameat2 where supported, or else moves
 * the old folder aside. Afterwards, whatever sits under work_path_ is removed both by Commit and
 * by the destructor.
 */
#include "resources/atomic_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/error.h"

namespace orva {
namespace {

constexpr std::string_view kMark = ".orva-build-";
constexpr size_t kRandomLength = 6;

void RemoveTree(const std::string& path) {
  std::error_code ignored;
  // Errors are ignored; anything left behind matches the mark and is swept by a later run's
  // RemoveStaleFolders.
  std::filesystem::remove_all(path, ignored);
}

// Removes the fresh folders of killed runs for any name in the folder: those no live run holds.
void RemoveStaleFolders(int parent_fd, const std::string& parent) {
  const int listing_fd = ::openat(parent_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing_fd < 0) return;
  DIR* listing = ::fdopendir(listing_fd);
  if (listing == nullptr) {
    ::close(listing_fd);
    return;
  }
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(listing)) {
    // Leftovers of every name in the parent are collected, not only those of this object's name.
    if (AtomicFolder::IsTemporaryName(entry->d_name)) stale.emplace_back(entry->d_name);
  }
  ::closedir(listing);
  for (const std::string& name : stale) {
    const int fd = ::openat(parent_fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    // The non-blocking lock fails while a live AtomicFolder holds lock_fd_ on that folder, so only
    // leftovers of finished or killed runs are removed.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) RemoveTree(std::string(parent).append("/").append(name));
    ::close(fd);
  }
}

}  // namespace

AtomicFolder::AtomicFolder(std::string path) : path_(std::move(path)) {
  while (path_.size() > 1 && path_.back() == '/') path_.pop_back();
  const size_t slash = path_.rfind('/');
  // "out" gives parent "." and name "out"; "/out" gives "/" and "out"; "a/b" gives "a" and "b".
  parent_ = slash == std::string::npos ? "." : slash == 0 ? "/" : path_.substr(0, slash);
  name_ = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  if (name_.empty() || name_ == "." || name_ == "..") throw EOrvaError(path_ + ": not a name for a folder to make");
  struct stat st {};
  // lstat does not follow links, so a symbolic link at path counts as not a folder.
  if (::lstat(path_.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
    throw EOrvaError(path_ + ": exists and is not a folder");
  }
  parent_fd_ = ::open(parent_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parent_fd_ < 0) throw EOrvaError("cannot open " + parent_ + ": " + std::strerror(errno));
  RemoveStaleFolders(parent_fd_, parent_);
  // Parent "a" and name "b" give "a/.b.orva-build-XXXXXX", and mkdtemp replaces the six X in
  // place.
  std::string pattern = parent_ + "/." + name_ + std::string(kMark) + std::string(kRandomLength, 'X');
  if (::mkdtemp(pattern.data()) == nullptr) {
    const int error = errno;
    ::close(parent_fd_);
    throw EOrvaError("cannot make a folder beside " + path_ + ": " + std::strerror(error));
  }
  work_path_ = pattern;
  // The fresh folder's name within the parent, used by every renameat call on parent_fd_.
  work_name_ = pattern.substr(parent_.size() + 1);
  // mkdtemp makes the folder private; the output gets the usual permissions of a new folder.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::chmod(work_path_.c_str(), 0777 & ~mask);
  lock_fd_ = ::open(work_path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lock_fd_ >= 0) ::flock(lock_fd_, LOCK_EX);
}

AtomicFolder::~AtomicFolder() {
  // Once swapped, the fresh name holds the old folder; either way it goes.
  RemoveTree(work_path_);
  if (lock_fd_ >= 0) ::close(lock_fd_);
  ::close(parent_fd_);
}

void AtomicFolder::Commit() {
  if (committed_) return;
  struct stat st {};
  // AT_SYMLINK_NOFOLLOW, so a link that has replaced the folder since the constructor ran is
  // caught here as not a folder.
  if (::fstatat(parent_fd_, name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    if (!S_ISDIR(st.st_mode)) throw EOrvaError(path_ + ": exists and is not a folder");
    // One step: the new folder takes the name and the old one takes the fresh folder's name.
    if (::renameat2(parent_fd_, work_name_.c_str(), parent_fd_, name_.c_str(), RENAME_EXCHANGE) != 0) {
      if (errno != EINVAL && errno != ENOSYS) throw EOrvaError("cannot replace " + path_ + ": " + std::strerror(errno));
      // File systems without the exchange: move the old folder aside under a name the next run removes.
      std::string aside = "." + name_ + std::string(kMark) + work_name_.substr(work_name_.size() - kRandomLength);
      aside.back() = aside.back() == 'z' ? 'y' : 'z';
      if (::renameat(parent_fd_, name_.c_str(), parent_fd_, aside.c_str()) != 0 ||
          ::renameat(parent_fd_, work_name_.c_str(), parent_fd_, name_.c_str()) != 0) {
        throw EOrvaError("cannot replace " + path_ + ": " + std::strerror(errno));
      }
      // work_path_ is pointed at the old folder so that the removal below deletes it.
      work_path_ = parent_ + "/" + aside;
    }
  } else if (::renameat2(parent_fd_, work_name_.c_str(), parent_fd_, name_.c_str(), RENAME_NOREPLACE) != 0) {
    if ((errno != EINVAL && errno != ENOSYS) ||
        ::renameat(parent_fd_, work_name_.c_str(), parent_fd_, name_.c_str()) != 0) {
      throw EOrvaError("cannot make " + path_ + ": " + std::strerror(errno));
    }
  }
  // Set before the removal; the destructor's second RemoveTree on the same path finds nothing, or
  // only leftovers.
  committed_ = true;
  ::fsync(parent_fd_);
  RemoveTree(work_path_);
}

bool AtomicFolder::IsTemporaryName(std::string_view entry) {
  // The same shape test as AtomicFile::IsTemporaryName, with the 12-character ".orva-build-" mark
  // and a six-character suffix.
  const size_t mark = entry.rfind(kMark);
  return entry.size() > 1 && entry[0] == '.' && mark != std::string_view::npos && mark > 1 &&
         entry.size() == mark + kMark.size() + kRandomLength;
}

}  // namespace orva
