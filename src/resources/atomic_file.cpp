/*
 * Writes a file so that it appears under its final name only once it is complete. Create opens an
 * unnamed file in the folder, or falls back to a hidden, randomly named file beside the final
 * name, and holds an exclusive flock on it. Write appends through that descriptor. Commit fsyncs
 * the file, then either links the unnamed file in or moves the temporary name onto the final one,
 * closes it and fsyncs the folder. Discard and the destructor unlink any temporary name, and the
 * path constructor first sweeps out temporary files that no live writer has locked. Calls go in
 * this order: construct, Write any number of times, then Commit once.
 */
#include "resources/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <vector>

#include "core/error.h"
#include "resources/file_io.h"

namespace orva {
namespace {

constexpr std::string_view kTemporaryMark = ".orva-tmp-";
constexpr size_t kRandomLength = 6;

// "a/b" gives folder "a" and base "b"; "/x" gives "/" and "x"; "x" gives "." and "x". A trailing
// slash leaves an empty base, which Create rejects with EINVAL.
void SplitPath(const std::string& path, std::string& folder, std::string& base) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    folder = ".";
    base = path;
  } else {
    folder = slash == 0 ? "/" : path.substr(0, slash);
    base = path.substr(slash + 1);
  }
}

// linkat with AT_SYMLINK_FOLLOW on this path gives a name to a file opened with O_TMPFILE, which
// has no other name to link from.
std::string ProcPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

}  // namespace

AtomicFile::AtomicFile(std::string path) : shown_path_(std::move(path)) {
  std::string folder;
  SplitPath(shown_path_, folder, name_);
  // The folder stays open so that every later openat, linkat and renameat works in the same
  // folder, whatever happens to its path meanwhile.
  folder_fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_fd_ < 0) Fail("create a temporary file for");
  own_folder_fd_ = true;
  RemoveStaleTemporaries(folder_fd_);
  Create();
}

AtomicFile::AtomicFile(int folder_fd, std::string name, ExistingFile existing)
    : shown_path_(name), name_(std::move(name)), folder_fd_(folder_fd), existing_(existing) {
  Create();
}

void AtomicFile::Create() {
  if (name_.empty() || name_.find('/') != std::string::npos) {
    errno = EINVAL;
    Fail("create");
  }
  // A file without a name vanishes with the process however it ends.
  fd_ = ::openat(folder_fd_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  if (fd_ < 0) {
    // These errors mean the kernel or file system cannot make unnamed files, so a named temporary
    // is used instead; any other error is thrown.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) Fail("create a temporary file for");
    // O_EXCL turns a name clash into EEXIST, which is retried with a fresh name; attempts 0
    // through 101 are made before giving up. O_NOFOLLOW refuses a symbolic link lying under the
    // chosen name.
    for (int attempt = 0; fd_ < 0; ++attempt) {
      temporary_name_ = FreshTemporaryName();
      fd_ = ::openat(folder_fd_, temporary_name_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      if (fd_ < 0 && (errno != EEXIST || attempt > 100)) {
        // Cleared so that Discard never unlinks a name this object did not create.
        temporary_name_.clear();
        Fail("create a temporary file for");
      }
    }
  }
  // The lock tells a later run that this temporary file is alive, not debris of a killed run.
  ::flock(fd_, LOCK_EX);
}

std::string AtomicFile::FreshTemporaryName() const {
  // Static, so every AtomicFile shares one generator, seeded once on first use.
  static std::mt19937_64 generator{std::random_device{}()};
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  // For name_ "out.bin" this builds ".out.bin.orva-tmp-" followed by six letters, the shape
  // IsTemporaryName accepts.
  std::string name = "." + name_ + std::string(kTemporaryMark);
  // The -1 leaves out the terminating NUL, so only the 62 letters and digits are drawn.
  for (size_t i = 0; i < kRandomLength; ++i) name += kLetters[generator() % (sizeof(kLetters) - 1)];
  return name;
}

void AtomicFile::Fail(const std::string& what) const {
  // errno is read when Fail runs, so a caller that makes other calls first must restore it, as
  // Commit does around Discard.
  throw EOrvaError("cannot " + what + " " + shown_path_ + ": " + std::strerror(errno));
}

AtomicFile::~AtomicFile() {
  if (!finished_) Discard();
  if (own_folder_fd_) ::close(folder_fd_);
}

void AtomicFile::Write(std::string_view bytes) {
  if (!WriteAll(fd_, bytes)) Fail("write");
}

void AtomicFile::Commit() {
  if (finished_) return;
  // Flushing before any name is given means the final name never points at unflushed data.
  if (::fsync(fd_) != 0) Fail("write");
  if (temporary_name_.empty() && existing_ == ExistingFile::kKeep) {
    // linkat never replaces: an existing name stays as it is.
    if (::linkat(AT_FDCWD, ProcPath(fd_).c_str(), folder_fd_, name_.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      Fail(errno == EEXIST ? "replace the existing" : "write");
    }
  } else {
    if (temporary_name_.empty()) {
      // rename is the one atomic replacement; it needs a name to move from.
      for (int attempt = 0;; ++attempt) {
        temporary_name_ = FreshTemporaryName();
        if (::linkat(AT_FDCWD, ProcPath(fd_).c_str(), folder_fd_, temporary_name_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
          break;
        }
        if (errno != EEXIST || attempt > 100) {
          temporary_name_.clear();
          Fail("write");
        }
      }
    }
    // kKeep links the temporary name to the final one, which fails with EEXIST if the final name
    // exists, and then drops the temporary name. kReplace renames over the final name in one step.
    const int moved = existing_ == ExistingFile::kKeep
                          ? ::linkat(folder_fd_, temporary_name_.c_str(), folder_fd_, name_.c_str(), 0)
                          : ::renameat(folder_fd_, temporary_name_.c_str(), folder_fd_, name_.c_str());
    if (moved != 0) {
      const int error = errno;
      // Discard unlinks the temporary name, closes the descriptor and marks the object finished,
      // so the destructor does nothing more.
      Discard();
      errno = error;
      Fail(error == EEXIST ? "replace the existing" : "replace");
    }
    if (existing_ == ExistingFile::kKeep) ::unlinkat(folder_fd_, temporary_name_.c_str(), 0);
  }
  // Set before close, so that a failed close, which throws, does not lead the destructor to unlink
  // or close anything a second time.
  finished_ = true;
  const int closed = ::close(fd_);
  fd_ = -1;
  if (closed != 0) Fail("write");
  ::fsync(folder_fd_);
}

void AtomicFile::Discard() {
  if (finished_) return;
  if (!temporary_name_.empty()) ::unlinkat(folder_fd_, temporary_name_.c_str(), 0);
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  finished_ = true;
}

bool AtomicFile::IsTemporaryName(std::string_view entry) {
  // For ".a.orva-tmp-Xy12ab", the 10-character mark sits at index 2, and the size is 2 + 10 + 6 =
  // 18. mark > 1 requires at least one character between the leading dot and the mark. The six
  // trailing characters themselves are not checked.
  const size_t mark = entry.rfind(kTemporaryMark);
  return entry.size() > 1 && entry[0] == '.' && mark != std::string_view::npos && mark > 1 &&
         entry.size() == mark + kTemporaryMark.size() + kRandomLength;
}

void AtomicFile::RemoveStaleTemporaries(int folder_fd) {
  // A second descriptor is opened because closedir also closes the descriptor that fdopendir took,
  // and folder_fd must stay open.
  const int listing_fd = ::openat(folder_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing_fd < 0) return;
  DIR* listing = ::fdopendir(listing_fd);
  if (listing == nullptr) {
    ::close(listing_fd);
    return;
  }
  // All names are collected before any is unlinked, so removal does not disturb the readdir walk.
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(listing)) {
    if (IsTemporaryName(entry->d_name)) stale.emplace_back(entry->d_name);
  }
  ::closedir(listing);
  for (const std::string& name : stale) {
    // O_NONBLOCK keeps a FIFO under a matching name from blocking the open, and O_NOFOLLOW skips
    // symbolic links.
    const int fd = ::openat(folder_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    // Only a regular file no writer holds; its writer was killed before it could finish.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      ::unlinkat(folder_fd, name.c_str(), 0);
    }
    ::close(fd);
  }
}

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  // If Write throws, the destructor discards the temporary file and the final name stays
  // untouched.
  AtomicFile file(path);
  file.Write(bytes);
  file.Commit();
}

}  // namespace orva
