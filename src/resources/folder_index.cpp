#include "resources/folder_index.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "core/encoding.h"
#include "core/sjis.h"

namespace orva {
namespace {

// What tells that a folder changed: entries added, removed or renamed change its modification
// (and change) time; a folder replaced by another has another inode.
struct FolderStamp {
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{};
  timespec changed{};

  bool operator==(const FolderStamp& o) const {
    return device == o.device && inode == o.inode && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
           changed.tv_nsec == o.changed.tv_nsec;
  }
};

bool StampOf(const std::string& folder, FolderStamp& stamp) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  stamp = {st.st_dev, st.st_ino, st.st_mtim, st.st_ctim};
  return true;
}

// File times advance in coarse steps of a few milliseconds, so a folder changed just now may
// change again without its time moving. Such a folder is not trusted until it has been still for
// a moment longer than a step.
bool ChangedJustNow(const FolderStamp& stamp) {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  auto nanoseconds = [](const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; };
  const int64_t latest = std::max(nanoseconds(stamp.modified), nanoseconds(stamp.changed));
  const int64_t age = nanoseconds(now) - latest;
  return age > -1'000'000'000 && age < 50'000'000;
}

struct FolderNames {
  FolderStamp stamp;
  // Folded name -> the entries with that folded name, sorted.
  std::unordered_map<std::string, std::vector<std::string>> by_folded_name;
};

void AddName(FolderNames& names, const std::string& key, const std::string& entry) {
  std::vector<std::string>& entries = names.by_folded_name[key];
  if (std::find(entries.begin(), entries.end(), entry) == entries.end()) entries.push_back(entry);
}

bool ReadFolder(const std::string& folder, FolderNames& names) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return false;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string on_disk = entry->d_name;
    if (on_disk == "." || on_disk == "..") continue;
    AddName(names, sjis::AnsiUpperCase(on_disk), on_disk);
    // A name stored in UTF-8 is also found by its Shift-JIS form.
    if (const std::optional<std::string> as_sjis = TryUtf8ToCp932(on_disk); as_sjis && *as_sjis != on_disk) {
      AddName(names, sjis::AnsiUpperCase(*as_sjis), on_disk);
    }
  }
  ::closedir(dir);
  for (auto& [key, entries] : names.by_folded_name) std::sort(entries.begin(), entries.end());
  return true;
}

// Folders a title reads from are few (its folder, its sub-folders, the disc roots); past this
// many the index starts afresh rather than grow without bound.
constexpr size_t kMaximumFolders = 256;

class FolderIndex {
 public:
  std::vector<std::string> Find(const std::string& folder, std::string_view sjis_name) {
    FolderStamp stamp;
    if (!StampOf(folder, stamp)) return {};
    const std::string key = sjis::AnsiUpperCase(sjis_name);
    std::lock_guard lock(mutex_);
    auto it = folders_.find(folder);
    if (it == folders_.end() || !(it->second.stamp == stamp)) {
      FolderNames names;
      if (!ReadFolder(folder, names)) {
        if (it != folders_.end()) folders_.erase(it);
        return {};
      }
      // A folder that changed while it was read, or so recently that it may change again
      // unnoticed, is read again at the next look-up.
      FolderStamp after;
      const bool settled = StampOf(folder, after) && after == stamp && !ChangedJustNow(stamp);
      names.stamp = settled ? stamp : FolderStamp{};
      if (folders_.size() >= kMaximumFolders && it == folders_.end()) folders_.clear();
      it = folders_.insert_or_assign(folder, std::move(names)).first;
    }
    const auto found = it->second.by_folded_name.find(key);
    if (found == it->second.by_folded_name.end()) return {};
    return found->second;
  }

 private:
  std::mutex mutex_;
  std::unordered_map<std::string, FolderNames> folders_;
};

FolderIndex& SharedIndex() {
  static FolderIndex index;
  return index;
}

}  // namespace

std::vector<std::string> FolderEntriesIgnoringCase(const std::string& folder, std::string_view sjis_name) {
  return SharedIndex().Find(folder, sjis_name);
}

}  // namespace orva
