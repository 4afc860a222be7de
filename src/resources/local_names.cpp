#include "resources/local_names.h"

#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "core/encoding.h"
#include "core/sjis.h"
#include "resources/folder_index.h"

namespace orva {
namespace {

enum class Kind { kFile, kFolder };

bool IsKind(const std::string& path, Kind kind) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  return kind == Kind::kFile ? S_ISREG(st.st_mode) : S_ISDIR(st.st_mode);
}

std::vector<std::string> Components(std::string_view name) {
  std::vector<std::string> parts;
  std::string current;
  for (size_t i = 0; i < name.size(); ++i) {
    if (sjis::IsPathDelimiterAt(name, i, /*slash_too=*/true)) {
      if (!current.empty()) parts.push_back(std::move(current));
      current.clear();
    } else {
      current += name[i];
    }
  }
  if (!current.empty()) parts.push_back(std::move(current));
  return parts;
}

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; });
}

// The entry of folder that is component: its raw bytes or UTF-8 form first, then any entry
// equal to it ignoring case (the smallest such name, so that the choice does not depend on the
// order the file system lists them in). The folder's index answers both at the cost of one
// look-up; a folder that cannot be listed is still searched by the exact name.
std::optional<std::string> FindComponent(const std::string& folder, const std::string& component, Kind kind) {
  if (component == "." || component == "..") {
    const std::string path = folder + component;
    return IsKind(path, kind) ? std::optional(path) : std::nullopt;
  }
  const std::optional<std::string> utf8 = IsAscii(component) ? std::optional(component) : TryCp932ToUtf8(component);
  const std::vector<std::string> entries = FolderEntriesIgnoringCase(folder, component);
  if (entries.empty()) {
    if (IsKind(folder + component, kind)) return folder + component;
    if (utf8 && *utf8 != component && IsKind(folder + *utf8, kind)) return folder + *utf8;
    return std::nullopt;
  }
  for (const std::string* exact : {&component, utf8 ? &*utf8 : nullptr}) {
    if (exact != nullptr && std::binary_search(entries.begin(), entries.end(), *exact) &&
        IsKind(folder + *exact, kind)) {
      return folder + *exact;
    }
  }
  for (const std::string& entry : entries) {
    if (IsKind(folder + entry, kind)) return folder + entry;
  }
  return std::nullopt;
}

}  // namespace

bool LocalFileExists(const std::string& path) { return IsKind(path, Kind::kFile); }

std::optional<std::string> FindLocalFile(const std::string& folder, std::string_view sjis_name) {
  const std::vector<std::string> parts = Components(sjis_name);
  // A source without a folder (the in-memory source) has no files on disk.
  if (parts.empty() || folder.empty()) return std::nullopt;
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path += '/';
  for (size_t i = 0; i < parts.size(); ++i) {
    const bool last = i + 1 == parts.size();
    std::optional<std::string> found = FindComponent(path, parts[i], last ? Kind::kFile : Kind::kFolder);
    if (!found) return std::nullopt;
    path = *found;
    if (!last) path += '/';
  }
  return path;
}

std::optional<std::string> FindLocalPath(const std::string& path) {
  if (LocalFileExists(path)) return path;
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    std::optional<std::string> found = FindLocalFile("./", path);
    if (found) found->erase(0, 2);
    return found;
  }
  const std::string name = path.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  return FindLocalFile(path.substr(0, slash + 1), name);
}

}  // namespace orva
