/*
 * Implements FileSystem on POSIX calls, each returning 0 or errno, with file descriptors as
 * handles. Names are resolved relative to an open folder descriptor (openat, renameat, unlinkat),
 * so later calls reach the folder that was opened even if its path changes.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "platform/file_system.h"

namespace orva::platform {
namespace {

// errno is read only when the call failed, since a successful call may leave an old value in it.
int Result(int r) { return r == 0 ? 0 : errno; }

class PosixFileSystem final : public FileSystem {
 public:
  int MakeFolders(const std::string& path) override {
    // Makes each prefix ending before a '/' and then the whole path: "/a/b" tries "/a", then
    // "/a/b"; starting at 1 skips the root. EEXIST is accepted, and the final stat returns ENOTDIR
    // when a file stands at the path.
    for (size_t at = 1; at <= path.size(); ++at) {
      if (at != path.size() && path[at] != '/') continue;
      const std::string part = path.substr(0, at);
      if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return errno;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
  }

  int OpenFolder(const std::string& path, int& handle) override {
    handle = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return handle >= 0 ? 0 : errno;
  }

  int Lock(int handle) override {
    for (;;) {
      // Retries when a signal interrupts the wait.
      if (::flock(handle, LOCK_EX) == 0) return 0;
      if (errno != EINTR) return errno;
    }
  }

  int CreateExclusive(int folder, const std::string& name, int& handle) override {
    // O_EXCL fails with EEXIST when the name exists, and O_NOFOLLOW refuses a symbolic link there.
    handle = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    return handle >= 0 ? 0 : errno;
  }

  int Write(int handle, const char* data, size_t size, size_t& written) override {
    written = 0;
    for (;;) {
      // One write, retried only on EINTR; a short count is returned for the caller to write the
      // rest.
      const ssize_t n = ::write(handle, data, size);
      if (n >= 0) {
        written = static_cast<size_t>(n);
        return 0;
      }
      if (errno != EINTR) return errno;
    }
  }

  int Sync(int handle) override { return Result(::fsync(handle)); }
  int Close(int handle) override { return Result(::close(handle)); }

  int Rename(int folder, const std::string& from, const std::string& to) override {
    return Result(::renameat(folder, from.c_str(), folder, to.c_str()));
  }

  int Remove(int folder, const std::string& name) override { return Result(::unlinkat(folder, name.c_str(), 0)); }

  int List(int folder, std::vector<std::string>& names) override {
    // A separate descriptor is opened because closedir closes the one fdopendir takes, and the
    // caller's folder handle must stay open.
    const int listing_fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing_fd < 0) return errno;
    DIR* listing = ::fdopendir(listing_fd);
    if (listing == nullptr) {
      const int error = errno;
      ::close(listing_fd);
      return error;
    }
    // names is cleared only once the folder opens, so a failure leaves it unchanged; entries keep
    // readdir's order.
    names.clear();
    while (const dirent* entry = ::readdir(listing)) {
      const std::string_view name = entry->d_name;
      if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(listing);
    return 0;
  }
};

}  // namespace

std::unique_ptr<FileSystem> CreatePosixFileSystem() { return std::make_unique<PosixFileSystem>(); }

}  // namespace orva::platform
