/*
 * Finds a title's files by name, looking in the base folder, then in the archive sources in the
 * order added, then on the disc roots. Recently loaded bytes stay in a list ordered by use. Load
 * is the central path: it takes or makes a cache slot, serves a filled slot, and otherwise fills
 * the slot from the first place that has the name before handing it on. A failure removes the
 * slot. OpenRange and RealFileName search in the same order but give a window or a local path, and
 * RealFileName writes archive entries to work files in the temporary folder. RequestDisk drops
 * sources from disc roots and prompts the user, and ScanForDisc adds matching game.dat archives
 * after listing the roots again.
 */
#include "resources/file_manager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "core/encoding.h"
#include "core/error.h"
#include "core/sjis.h"
#include "core/stop_flag.h"
#include "resources/local_names.h"
#include "resources/stream_records.h"

namespace orva {
namespace {

// The size of a local file; 0 when it cannot be asked (the read that follows reports why).
int64_t FileSizeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
}

// Set by SetProcessFileManager; the destructor clears it only when it still names that manager.
TVrFileManager* process_manager = nullptr;

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && sjis::SameTextIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// The extension of an entry name with its dot, as a local file name part.
std::string WorkFileExtension(std::string_view name) {
  size_t dot = std::string_view::npos;
  // Steps over whole Shift-JIS characters, so a second byte equal to "." is not taken for a dot; a
  // delimiter after a dot clears it.
  for (size_t i = 0; i < name.size(); i += sjis::CharLengthAt(name, i)) {
    if (name[i] == '.') dot = i;
    if (sjis::IsPathDelimiterAt(name, i, /*slash_too=*/true)) dot = std::string_view::npos;
  }
  if (dot == std::string_view::npos) return {};
  std::string extension = Cp932ToUtf8(name.substr(dot));
  for (char& c : extension) {
    // Any "/" becomes "_", so the extension cannot add a folder to the work file's path.
    if (c == '/') c = '_';
  }
  return extension;
}

}  // namespace

TVrFileManager* ProcessFileManager() { return process_manager; }
void SetProcessFileManager(TVrFileManager* manager) { process_manager = manager; }

TVrFileManager::TVrFileManager(FileManagerSetup setup)
    : work_folder_(std::move(setup.temporary_parent)),
      fixed_cd_roots_(std::move(setup.cd_roots)),
      read_mounts_(setup.read_mounts ? std::move(setup.read_mounts) : SystemMountsTable),
      extra_disc_roots_(std::move(setup.extra_disc_roots)),
      message_boxes_(setup.message_boxes) {
  // Extra roots get a trailing slash so that they match like mount roots.
  for (std::string& root : extra_disc_roots_) {
    if (!root.empty() && root.back() != '/') root += '/';
  }
  RefreshCdRoots();
}

void TVrFileManager::RefreshCdRoots() {
  // Fixed roots, when given, replace the mounts table; extra roots are appended either way.
  cd_roots_ = fixed_cd_roots_ ? *fixed_cd_roots_ : OpticalMountRoots(read_mounts_());
  cd_roots_.insert(cd_roots_.end(), extra_disc_roots_.begin(), extra_disc_roots_.end());
}

TVrFileManager::~TVrFileManager() {
  if (process_manager == this) process_manager = nullptr;
}

int TVrFileManager::AddArchive(const std::string& path) {
  for (const auto& source : sources_) {
    // Matches, ignoring case, a source whose Folder() equals path; for an archive file Folder() is
    // the folder that holds it, ending in a slash.
    if (sjis::SameTextIgnoringCase(source->Folder(), path)) return -1;
  }
  auto table = std::make_unique<TVrFileCollection>();
  table->Open(path);
  // When Open raises, the table is discarded and no source is added.
  sources_.push_back(std::move(table));
  return static_cast<int>(sources_.size()) - 1;
}

int TVrFileManager::AddResourceArchive(const std::string& module_file, const std::string& resource_name,
                                       const std::string& resource_type) {
  auto table = std::make_unique<TVrFileCollection>();
  table->OpenResource(module_file, resource_name, resource_type);
  sources_.push_back(std::move(table));
  return static_cast<int>(sources_.size()) - 1;
}

void TVrFileManager::RemoveSource(int index) {
  // An index out of range is ignored.
  if (index < 0 || index >= SourceCount()) return;
  sources_.erase(sources_.begin() + index);
}

void TVrFileManager::SetBaseFolder(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  base_folder_ = std::move(folder);
}

void TVrFileManager::NoteDiscSource(const std::string& root) {
  // Each root is kept once.
  if (std::find(used_cd_roots_.begin(), used_cd_roots_.end(), root) == used_cd_roots_.end()) {
    used_cd_roots_.push_back(root);
  }
}

std::optional<std::string> TVrFileManager::FindOnDisc(std::string_view name) const {
  for (const std::string& root : cd_roots_) {
    if (auto path = FindLocalFile(root, name)) return path;
  }
  return std::nullopt;
}

TVrFile* TVrFileManager::FindEntry(std::string_view name) const {
  for (const auto& source : sources_) {
    if (TVrFile* entry = source->FindFile(name)) return entry;
  }
  return nullptr;
}

bool TVrFileManager::Exists(std::string_view name) {
  if (name.empty()) return false;
  if (FindEntry(name) != nullptr) return true;
  if (FindLocalFile(base_folder_, name)) return true;
  return FindOnDisc(name).has_value();
}

int64_t TVrFileManager::CachedBytes() const {
  int64_t total = 0;
  for (const CachedFile& file : cache_) total += file.data->Size();
  return total;
}

TVrFileManager::CachedFile& TVrFileManager::TakeCacheEntry(const std::string& upper_name) {
  for (auto it = cache_.begin(); it != cache_.end(); ++it) {
    if (it->name == upper_name) {
      // A hit moves to the front, marking it most recently used.
      cache_.splice(cache_.begin(), cache_, it);
      return cache_.front();
    }
  }
  cache_.push_front(CachedFile{upper_name, std::make_unique<MemoryStream>()});
  // The bound is kept only when a new name comes in, so one large file stays until then.
  while (cache_.size() > 1 && CachedBytes() > kCacheLimit) cache_.pop_back();
  return cache_.front();
}

void TVrFileManager::DropCacheEntry(const std::string& upper_name) {
  cache_.remove_if([&](const CachedFile& file) { return file.name == upper_name; });
}

void TVrFileManager::ForgetCached(std::string_view name) { DropCacheEntry(sjis::AnsiUpperCase(name)); }

void TVrFileManager::Load(Stream& destination, std::string_view name, int64_t max_bytes) {
  if (auto* memory = dynamic_cast<MemoryStream*>(&destination)) memory->Clear();
  const std::string upper = sjis::AnsiUpperCase(name);
  // The slot is made before the search, so the read goes straight into it; making it may evict
  // other files first.
  MemoryStream& cached = *TakeCacheEntry(upper).data;
  auto serve = [&]() {
    // A memory destination shares the cached bytes; they are copied only if one side changes them.
    if (auto* memory = dynamic_cast<MemoryStream*>(&destination)) {
      memory->ShareContents(cached);
      return;
    }
    CopyStream(destination, cached, 0);
    destination.SetPosition(0);
  };
  // Only a slot with bytes is a hit, so a zero-length file is looked up again each time.
  if (cached.Size() > 0) return serve();
  try {
    auto refuse_above = [&](int64_t size) {
      if (size > max_bytes) ThrowTooLarge(Cp932ToUtf8(std::string(name)), max_bytes);
    };
    // The base folder comes first, so a loose file wins over an archive entry of the same name.
    if (auto local = FindLocalFile(base_folder_, name)) {
      refuse_above(FileSizeOf(*local));
      cached.LoadFromFile(*local);
      return serve();
    }
    for (const auto& source : sources_) {
      TVrFile* entry = source->FindFile(name);
      // Entries of sources without a stream (folder or empty sources) are skipped.
      if (entry == nullptr || (!entry->memory && source->Source() == nullptr)) continue;
      if (entry->memory) {
        // In-memory files change under their name, so they are never cached.
        DropCacheEntry(upper);
        CopyStream(destination, *entry->memory, 0);
        destination.SetPosition(0);
        return;
      }
      // A compressed entry is limited by InflateEntry as it inflates; a stored one is limited by
      // its size here.
      if (entry->size > 0) {
        if (entry->stored) refuse_above(entry->size);
        source->ReadStoredData(*entry, cached);
        TVrFileCollection::InflateEntry(*entry, cached, max_bytes);
        return serve();
      }
      // A zero-size entry ends the search; the destination stays as cleared above.
      return;
    }
    if (auto disc = FindOnDisc(name)) {
      refuse_above(FileSizeOf(*disc));
      cached.LoadFromFile(*disc);
      return serve();
    }
  } catch (...) {
    // A failed load leaves no half-filled cache entry behind; the error goes on to the caller.
    DropCacheEntry(upper);
    throw;
  }
  // Found nowhere: the empty slot is removed before the error.
  DropCacheEntry(upper);
  ThrowFileMissing(std::string(name));
}

std::unique_ptr<TRangeStream> TVrFileManager::OpenRange(std::string_view name) {
  if (auto local = FindLocalFile(base_folder_, name))
    return std::make_unique<TFileRangeStream>(*local, 0, std::nullopt);
  for (const auto& source : sources_) {
    if (auto range = source->EntryRange(name)) return range;
  }
  if (auto disc = FindOnDisc(name)) return std::make_unique<TFileRangeStream>(*disc, 0, std::nullopt);
  ThrowFileMissing(std::string(name));
}

std::string TVrFileManager::RealFileName(std::string_view name) {
  if (auto local = FindLocalFile(base_folder_, name)) return *local;
  if (FindEntry(name) != nullptr) {
    for (const WorkFileRecord& record : locks_) {
      // Each entry name gets one work file, which later calls reuse.
      if (record.entry_name == name) return record.path;
    }
    char id_text[16];
    // The id as eight hex digits: id 26 gives "0000001A", so the file is "~oa0000001A" followed by
    // the entry's extension.
    std::snprintf(id_text, sizeof id_text, "%.8X", static_cast<unsigned>(next_lock_id_));
    WorkFileRecord record{std::string(name), next_lock_id_++, {}};
    record.path = TempFolder() + "~oa" + id_text + WorkFileExtension(name);
    ::chmod(record.path.c_str(), 0600);
    // O_NOFOLLOW refuses a symbolic link at that path, O_TRUNC empties an existing file, and 0600
    // limits the file to its owner.
    const int fd = ::open(record.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) throw EOrvaError("作業用ファイルが作れません");
    ::close(fd);
    try {
      FileStream file(record.path, FileOpenMode::kReadWrite);
      // Load writes through the FileStream, so the contents also pass through the cache.
      Load(file, name);
    } catch (...) {
      // The record is dropped with its file, so that a later request tries again.
      ::unlink(record.path.c_str());
      throw;
    }
    locks_.push_back(std::move(record));
    return locks_.back().path;
  }
  if (auto disc = FindOnDisc(name)) return *disc;
  // A name found nowhere is returned unchanged.
  return std::string(name);
}

std::string TVrFileManager::FolderOf(std::string_view name) {
  // True for names that start with two backslashes or with a drive letter and colon, such as
  // "C:x"; only then does a colon end the folder part.
  const bool drive_or_unc =
      (name.size() >= 2 && name[0] == '\\' && name[1] == '\\') || (name.size() >= 2 && name[1] == ':');
  size_t end = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    // "C:data\a.png" gives "C:data\" and "C:a.png" gives "C:". A colon that is the second byte of
    // a double-byte character is not counted.
    if (sjis::IsPathDelimiterAt(name, i) || (drive_or_unc && name[i] == ':' && !sjis::IsTrailByteAt(name, i))) {
      end = i + 1;
    }
  }
  return std::string(name.substr(0, end));
}

bool TVrFileManager::ScanForDisc(int number) {
  RefreshCdRoots();
  bool found = false;
  for (const std::string& root : cd_roots_) {
    const auto archive = FindLocalFile(root, "game.dat");
    const auto install = FindLocalFile(root, "install.dat");
    if (!archive || !install) continue;
    const std::optional<InstallSetIdentity> identity = disc_host_->ReadInstallSet(*install);
    // disk_index counts from 0 and number from 1, so disc 2 matches index 1. Every matching root
    // is added, not only the first.
    if (identity && identity->title == disc_host_->ProjectTitle() && identity->disk_index == number - 1) {
      AddArchive(*archive);
      NoteDiscSource(root);
      found = true;
    }
  }
  return found;
}

bool TVrFileManager::RequestDisk(int number) {
  // Removes sources whose folder starts with a current or earlier used disc root. It walks
  // backward, so a removal does not shift indexes still to be visited.
  std::vector<std::string> roots = cd_roots_;
  roots.insert(roots.end(), used_cd_roots_.begin(), used_cd_roots_.end());
  for (int i = SourceCount() - 1; i >= 0; --i) {
    for (const std::string& root : roots) {
      if (StartsWithIgnoringCase(sources_[static_cast<size_t>(i)]->Folder(), root)) {
        RemoveSource(i);
        break;
      }
    }
  }
  used_cd_roots_.clear();
  // Without message boxes or a host, the old disc sources are still dropped and false is returned.
  if (message_boxes_ == nullptr || disc_host_ == nullptr) return false;
  const std::string caption = Cp932ToUtf8(disc_host_->ApplicationTitle());
  for (;;) {
    platform::MessageRequest prompt;
    prompt.caption = caption;
    prompt.text = Cp932ToUtf8(FormatDiskPrompt(disc_host_->DiskPrompt(), number));
    prompt.icon = platform::MessageIcon::kInformation;
    prompt.buttons = platform::MessageButtons::kOkCancel;
    prompt.ending_choice = platform::MessageChoice::kCancel;
    if (message_boxes_->Show(prompt) == platform::MessageChoice::kOk) {
      if (ScanForDisc(number)) return true;
      // OK without a matching disc shows the prompt again.
      continue;
    }
    platform::MessageRequest quit;
    quit.caption = caption;
    quit.text = Cp932ToUtf8(disc_host_->QuitPrompt());
    quit.icon = platform::MessageIcon::kQuestion;
    quit.buttons = platform::MessageButtons::kOkCancel;
    quit.ending_choice = platform::MessageChoice::kOk;
    if (message_boxes_->Show(quit) == platform::MessageChoice::kOk) {
      // Quitting sets the stop flag and asks the window to close, and the caller gets false.
      SetStopRequested(true);
      disc_host_->RequestClose();
      return false;
    }
  }
}

}  // namespace orva
