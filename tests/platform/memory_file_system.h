#pragma once
// A file system in memory that remembers what a disk would keep after a crash: file bytes reach
// the disk when the file is synced, names (creations, renames, removals) when their folder is.
// Any call can be made to fail, the bytes written can run out, and Crash() forgets everything
// that was not synced, as a power cut would.

#include <cerrno>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace orva::test {

class MemoryFileSystem final : public platform::FileSystem {
 public:
  // The call (counted from 0 over every call) that fails with error; none by default.
  std::optional<int> fail_call;
  int fail_error = EIO;
  // Bytes that may still be written before the disk is full (ENOSPC after a partial write).
  std::optional<size_t> bytes_left;
  // From this call on, every call fails with EIO: the machine stopped there.
  std::optional<int> stop_at_call;
  int calls = 0;

  // Puts a file in place as if it had been written and synced long ago.
  void Put(const std::string& path, const std::string& bytes) {
    const auto [folder, name] = Split(path);
    folders_.insert(folder);
    durable_folders_.insert(folder);
    const int inode = next_inode_++;
    inodes_[inode] = {bytes, bytes};
    names_[folder][name] = inode;
    durable_names_[folder][name] = inode;
  }
  std::optional<std::string> Read(const std::string& path) const {
    const auto [folder, name] = Split(path);
    const auto f = names_.find(folder);
    if (f == names_.end() || !f->second.count(name)) return std::nullopt;
    return inodes_.at(f->second.at(name)).data;
  }
  std::vector<std::string> Names(const std::string& folder) const {
    std::vector<std::string> out;
    if (const auto f = names_.find(folder); f != names_.end())
      for (const auto& [name, inode] : f->second) out.push_back(name);
    return out;
  }
  int OpenHandles() const { return static_cast<int>(handles_.size()); }
  // What the disk holds after a power cut.
  void Crash() {
    names_ = durable_names_;
    folders_ = durable_folders_;
    for (auto& [id, inode] : inodes_) inode.data = inode.synced;
    handles_.clear();
    locked_.clear();
    stop_at_call.reset();
  }

  int MakeFolders(const std::string& path) override {
    if (const int e = Enter()) return e;
    // Folders that were made are kept as made: a crash right after loses only names inside them.
    for (size_t at = 1; at <= path.size(); ++at) {
      if (at == path.size() || path[at] == '/') {
        folders_.insert(path.substr(0, at));
        durable_folders_.insert(path.substr(0, at));
      }
    }
    return 0;
  }
  int OpenFolder(const std::string& path, int& handle) override {
    if (const int e = Enter()) return e;
    if (!folders_.count(path)) return ENOENT;
    handle = next_handle_++;
    handles_[handle] = {path, "", true};
    return 0;
  }
  int Lock(int handle) override {
    if (const int e = Enter()) return e;
    const Handle& h = handles_.at(handle);
    if (locked_.count(h.folder)) return EDEADLK;  // one writer at a time: a second lock is a bug here
    locked_.insert(h.folder);
    handles_.at(handle).locks = true;
    return 0;
  }
  int CreateExclusive(int folder, const std::string& name, int& handle) override {
    if (const int e = Enter()) return e;
    const std::string& path = handles_.at(folder).folder;
    if (names_[path].count(name)) return EEXIST;
    const int inode = next_inode_++;
    inodes_[inode] = {};
    names_[path][name] = inode;
    handle = next_handle_++;
    handles_[handle] = {path, name, false, inode};
    return 0;
  }
  int Write(int handle, const char* data, size_t size, size_t& written) override {
    written = 0;
    if (const int e = Enter()) return e;
    size_t n = size;
    if (bytes_left) {
      if (*bytes_left == 0) return ENOSPC;
      n = std::min(n, *bytes_left);
      *bytes_left -= n;
    }
    inodes_.at(handles_.at(handle).inode).data.append(data, n);
    written = n;
    return 0;
  }
  int Sync(int handle) override {
    if (const int e = Enter()) return e;
    const Handle& h = handles_.at(handle);
    if (h.is_folder) {
      durable_names_[h.folder] = names_[h.folder];
    } else {
      inodes_.at(h.inode).synced = inodes_.at(h.inode).data;
    }
    return 0;
  }
  int Close(int handle) override {
    const int e = Enter();
    // A failing close still closes, as close(2) does.
    if (handles_.at(handle).locks) locked_.erase(handles_.at(handle).folder);
    handles_.erase(handle);
    return e;
  }
  int Rename(int folder, const std::string& from, const std::string& to) override {
    if (const int e = Enter()) return e;
    auto& names = names_[handles_.at(folder).folder];
    if (!names.count(from)) return ENOENT;
    names[to] = names[from];
    names.erase(from);
    return 0;
  }
  int Remove(int folder, const std::string& name) override {
    if (const int e = Enter()) return e;
    return names_[handles_.at(folder).folder].erase(name) ? 0 : ENOENT;
  }
  int List(int folder, std::vector<std::string>& names) override {
    if (const int e = Enter()) return e;
    names = Names(handles_.at(folder).folder);
    return 0;
  }

 private:
  struct Inode {
    std::string data;
    std::string synced;
  };
  struct Handle {
    std::string folder;
    std::string name;
    bool is_folder = false;
    int inode = -1;
    bool locks = false;
  };

  static std::pair<std::string, std::string> Split(const std::string& path) {
    const size_t slash = path.rfind('/');
    return {path.substr(0, slash), path.substr(slash + 1)};
  }
  int Enter() {
    const int call = calls++;
    if (stop_at_call && call >= *stop_at_call) return EIO;
    if (fail_call && call == *fail_call) return fail_error;
    return 0;
  }

  std::set<std::string> folders_;
  std::set<std::string> durable_folders_;
  std::map<std::string, std::map<std::string, int>> names_;
  std::map<std::string, std::map<std::string, int>> durable_names_;
  std::map<int, Inode> inodes_;
  std::map<int, Handle> handles_;
  std::set<std::string> locked_;
  int next_inode_ = 1;
  int next_handle_ = 1;
};

}  // namespace orva::test
