#include "platform/durable_file.h"

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <vector>

#include "core/error.h"
#include "platform/file_system.h"

namespace orva::platform {
namespace {

constexpr std::string_view kTemporaryMark = ".orva-tmp-";

void Split(const std::string& path, std::string& folder, std::string& base) {
  const size_t slash = path.rfind('/');
  folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  base = slash == std::string::npos ? path : path.substr(slash + 1);
}

[[noreturn]] void Fail(const std::string& path, int error) {
  throw EOrvaError("cannot write " + path + ": " + std::strerror(error));
}

// The folder, open and locked for as long as this object lives.
class LockedFolder {
 public:
  LockedFolder(FileSystem& files, const std::string& folder) : files_(files) {
    error_ = files_.OpenFolder(folder, handle_);
    if (error_ != 0) {
      handle_ = -1;
      return;
    }
    error_ = files_.Lock(handle_);
  }
  ~LockedFolder() {
    // Closing a folder handle cannot lose data; the lock goes with it.
    if (handle_ >= 0) files_.Close(handle_);
  }
  LockedFolder(const LockedFolder&) = delete;
  LockedFolder& operator=(const LockedFolder&) = delete;

  int Error() const { return error_; }
  int Handle() const { return handle_; }

  // Every temporary file of base: with the lock held, none of them has a live writer.
  void RemoveTemporaries(const std::string& base) {
    std::vector<std::string> names;
    if (files_.List(handle_, names) != 0) return;
    for (const std::string& name : names) {
      if (IsTemporaryOf(name, base)) files_.Remove(handle_, name);
    }
  }

 private:
  FileSystem& files_;
  int handle_ = -1;
  int error_ = 0;
};

std::string FreshTemporaryName(const std::string& base) {
  static std::atomic<unsigned> counter{0};
  return "." + base + std::string(kTemporaryMark) + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

}  // namespace

bool IsTemporaryOf(std::string_view entry, std::string_view base) {
  const std::string prefix = "." + std::string(base) + std::string(kTemporaryMark);
  return entry.size() > prefix.size() && entry.substr(0, prefix.size()) == prefix;
}

void ReplaceFileDurably(FileSystem& files, const std::string& path, std::string_view bytes) {
  std::string folder_path;
  std::string base;
  Split(path, folder_path, base);
  if (base.empty()) Fail(path, EISDIR);
  if (const int error = files.MakeFolders(folder_path); error != 0) Fail(path, error);
  LockedFolder folder(files, folder_path);
  if (folder.Error() != 0) Fail(path, folder.Error());

  std::string temporary;
  int handle = -1;
  for (int attempt = 0;; ++attempt) {
    temporary = FreshTemporaryName(base);
    const int error = files.CreateExclusive(folder.Handle(), temporary, handle);
    if (error == 0) break;
    if (error != EEXIST || attempt >= 100) Fail(path, error);
  }
  // From here on a failure takes the temporary file away again; the old file is untouched.
  const auto give_up = [&](int error, bool close) {
    if (close) files.Close(handle);
    files.Remove(folder.Handle(), temporary);
    Fail(path, error);
  };
  while (!bytes.empty()) {
    size_t written = 0;
    const int error = files.Write(handle, bytes.data(), bytes.size(), written);
    if (error != 0) give_up(error, true);
    // A write that makes no progress without an error is a full disk by another name.
    if (written == 0) give_up(ENOSPC, true);
    bytes.remove_prefix(written);
  }
  if (const int error = files.Sync(handle); error != 0) give_up(error, true);
  if (const int error = files.Close(handle); error != 0) give_up(error, false);
  if (const int error = files.Rename(folder.Handle(), temporary, base); error != 0) give_up(error, false);
  if (const int error = files.Sync(folder.Handle()); error != 0) Fail(path, error);
}

void RemoveStaleTemporaries(FileSystem& files, const std::string& path) {
  std::string folder_path;
  std::string base;
  Split(path, folder_path, base);
  LockedFolder folder(files, folder_path);
  if (folder.Error() == 0) folder.RemoveTemporaries(base);
}

}  // namespace orva::platform
