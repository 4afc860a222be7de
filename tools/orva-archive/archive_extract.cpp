#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "archive_commands.h"
#include "core/encoding.h"
#include "core/error.h"
#include "core/sjis.h"
#include "resources/atomic_file.h"

namespace orva::archive_tool {
namespace {

// Names shown in messages: UTF-8, one line whatever the name holds.
std::string Shown(const std::string& sjis_name) {
  std::string shown = Cp932ToUtf8(sjis_name);
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return shown;
}

// The components of an entry name, refused when the name could leave the output folder:
// absolute names, drive prefixes, ".." segments, NUL bytes, or nothing to write.
std::vector<std::string> SafeComponents(const std::string& sjis_name) {
  auto refuse = [&](const char* why) -> std::vector<std::string> {
    throw EOrvaError("\"" + Shown(sjis_name) + "\": refused, " + why);
  };
  if (sjis_name.find('\0') != std::string::npos) refuse("the name holds a NUL byte");
  if (sjis_name.empty()) refuse("the name is empty");
  if (sjis::IsPathDelimiterAt(sjis_name, 0, true)) refuse("the name is absolute");
  if (sjis_name.size() >= 2 && sjis_name[1] == ':') refuse("the name has a drive prefix");
  std::vector<std::string> parts;
  std::string current;
  auto finish = [&]() {
    if (current == "..") refuse("the name leaves the output folder");
    if (!current.empty() && current != ".") {
      const std::optional<std::string> utf8 = TryCp932ToUtf8(current);
      parts.push_back(utf8 ? *utf8 : current);
    }
    current.clear();
  };
  for (size_t i = 0; i < sjis_name.size(); ++i) {
    if (sjis::IsPathDelimiterAt(sjis_name, i, true)) {
      finish();
    } else {
      current += sjis_name[i];
    }
  }
  finish();
  if (parts.empty()) refuse("the name has no file part");
  return parts;
}

// A folder handle that closes itself.
class Folder {
 public:
  explicit Folder(int fd = -1) : fd_(fd) {}
  Folder(Folder&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Folder& operator=(Folder&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  ~Folder() {
    if (fd_ >= 0) ::close(fd_);
  }
  int fd() const { return fd_; }

 private:
  int fd_;
};

// Opens the sub-folder name of parent without following a symbolic link; -1 with errno set when
// it is missing, a link or not a folder.
Folder OpenSubfolder(const Folder& parent, const std::string& name) {
  return Folder(::openat(parent.fd(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

struct Planned {
  int index;
  std::vector<std::string> parts;
  std::string shown_path;  // OUTDIR-relative, for messages
};

std::string Joined(const std::vector<std::string>& parts, size_t count) {
  std::string path;
  for (size_t k = 0; k < count; ++k) path += (k ? "/" : "") + parts[k];
  return path;
}

// Refuses an entry whose way into the output folder is blocked: a symbolic link, or a file where a
// folder must be, anywhere on the way; an existing file unless it may be replaced.
void CheckWay(const Folder& root, const Planned& entry, ExtractMode mode) {
  auto refuse = [&](const std::string& at, const std::string& why) {
    throw EOrvaError("\"" + at + "\": " + why + "; nothing was extracted");
  };
  Folder walk;
  const Folder* current = &root;
  for (size_t k = 0; k < entry.parts.size(); ++k) {
    const bool last = k + 1 == entry.parts.size();
    const std::string at = Joined(entry.parts, k + 1);
    struct stat st {};
    if (::fstatat(current->fd(), entry.parts[k].c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT) return;  // the rest is made fresh
      refuse(at, std::strerror(errno));
    }
    if (S_ISLNK(st.st_mode)) refuse(at, "a symbolic link is in the way");
    if (!last) {
      if (!S_ISDIR(st.st_mode)) refuse(at, "exists and is not a folder");
      walk = OpenSubfolder(*current, entry.parts[k]);
      if (walk.fd() < 0) refuse(at, std::strerror(errno));
      current = &walk;
    } else if (S_ISDIR(st.st_mode)) {
      refuse(at, "exists and is a folder");
    } else if (!S_ISREG(st.st_mode)) {
      refuse(at, "exists and is not a regular file");
    } else if (mode != ExtractMode::kReplaceExisting) {
      refuse(at, "exists (--force replaces existing files)");
    }
  }
}

}  // namespace

void Extract(const std::string& path, const std::string& output_folder, ExtractMode mode) {
  const auto table = OpenArchive(path);
  const int count = DirectoryEntryCount(*table);

  // Every name is checked, and the way to each, before anything is written. Of two entries with
  // one name the later one stays, as lookups find it.
  std::map<std::string, Planned> by_path;
  for (int i = 0; i < count; ++i) {
    Planned entry{i, SafeComponents(table->File(i)->Name()), {}};
    entry.shown_path = Joined(entry.parts, entry.parts.size());
    by_path[entry.shown_path] = std::move(entry);
  }
  std::set<std::string> folders;
  for (const auto& [shown, entry] : by_path) {
    for (size_t k = 1; k < entry.parts.size(); ++k) folders.insert(Joined(entry.parts, k));
  }
  for (const auto& [shown, entry] : by_path) {
    if (folders.count(shown)) {
      throw EOrvaError("\"" + shown + "\": the archive holds it both as a file and as a folder; nothing was extracted");
    }
  }
  std::vector<const Planned*> order;
  order.reserve(by_path.size());
  for (const auto& [shown, entry] : by_path) order.push_back(&entry);
  std::sort(order.begin(), order.end(), [](const Planned* a, const Planned* b) { return a->index < b->index; });

  std::string root_path = output_folder;
  while (root_path.size() > 1 && root_path.back() == '/') root_path.pop_back();
  // OUTDIR itself is the user's choice and may be reached through links; below it nothing is followed.
  Folder root(::open(root_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (root.fd() < 0) {
    if (errno != ENOENT) throw EOrvaError(root_path + ": " + std::strerror(errno));
  } else {
    for (const Planned* entry : order) CheckWay(root, *entry, mode);
  }

  if (root.fd() < 0) {
    if (::mkdir(root_path.c_str(), 0777) != 0) {
      throw EOrvaError("cannot create " + root_path + ": " + std::strerror(errno));
    }
    root = Folder(::open(root_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (root.fd() < 0) throw EOrvaError(root_path + ": " + std::strerror(errno));
  }
  const ExistingFile existing = mode == ExtractMode::kReplaceExisting ? ExistingFile::kReplace : ExistingFile::kKeep;
  for (const Planned* entry : order) {
    // Folder by folder from the OUTDIR handle: a link planted since the check is refused, not followed.
    Folder walk;
    const Folder* current = &root;
    for (size_t k = 0; k + 1 < entry->parts.size(); ++k) {
      if (::mkdirat(current->fd(), entry->parts[k].c_str(), 0777) != 0 && errno != EEXIST) {
        throw EOrvaError("cannot create " + Joined(entry->parts, k + 1) + ": " + std::strerror(errno));
      }
      Folder next = OpenSubfolder(*current, entry->parts[k]);
      if (next.fd() < 0) throw EOrvaError(Joined(entry->parts, k + 1) + ": " + std::strerror(errno));
      walk = std::move(next);
      current = &walk;
    }
    MemoryStream contents;
    table->ReadStoredData(*table->File(entry->index), contents);
    TVrFileCollection::InflateEntry(*table->File(entry->index), contents);
    AtomicFile file(current->fd(), entry->parts.back(), existing);
    file.Write(contents.View());
    file.Commit();
  }
}

}  // namespace orva::archive_tool
