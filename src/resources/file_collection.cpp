/*
 * Builds the table of entries of one source (an archive file, a program with an appended archive,
 * a program resource or a given stream) and reads entries back out of it. Each Open variant resets
 * the fields, sets source_, and calls ReadDirectory. ReadDirectory turns the directory records
 * into TVrFile entries with offsets in the source stream and sizes taken from the next entry's
 * offset, then appends the end sentinel. Extract serves an in-memory entry as it is. Otherwise it
 * reads the stored bytes with ReadStoredData and inflates them with InflateEntry, or it falls back
 * to a file in the folder. EntryRange exposes stored bytes as a window into the file, shifted by
 * file_base_.
 */
#include "resources/file_collection.h"

#include "core/byte_reader.h"
#include "core/encoding.h"
#include "core/error.h"
#include "core/sjis.h"
#include "resources/archive_directory.h"
#include "resources/big_file_stream.h"
#include "resources/big_resource_stream.h"
#include "resources/local_names.h"
#include "resources/pe_resources.h"
#include "resources/stream_records.h"
#include "resources/zlib_codec.h"

namespace orva {
namespace {

// The extension with its dot, or empty: the part after the last "." of the last path component.
std::string ExtensionOf(const std::string& path) {
  // "a/b.dat" gives ".dat"; "x.d/data" gives nothing, because the last dot comes before the last
  // slash.
  const size_t dot = path.rfind('.');
  const size_t slash = path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return path.substr(dot);
}

std::string FolderOfPath(const std::string& path) {
  const size_t slash = path.rfind('/');
  // A bare name lies in the current folder "./".
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

}  // namespace

void TVrFileCollection::Reset() {
  // Clear empties the table; the other fields, except file_name_, return to their starting values.
  Clear();
  source_.reset();
  folder_.clear();
  file_base_ = 0;
  version_ = 0;
}

void TVrFileCollection::Open(const std::string& path) {
  Reset();
  file_name_ = path;
  // Returning here also keeps folder_.back() below from running on an empty string.
  if (path.empty()) return;
  const bool is_file = LocalFileExists(path);
  folder_ = is_file ? FolderOfPath(path) : path;
  if (folder_.back() != '/') folder_ += '/';
  // A path that is not a file is treated as a folder, so entries come only from the folder search
  // in Extract.
  if (!is_file) return;

  source_ = std::make_unique<TQnBigFileStream>(path, BigFileMode::kRead);
  const std::string extension = sjis::AnsiUpperCase(ExtensionOf(path));
  if (extension == ".EXE" || extension == ".SCR") {
    // An executable carries its archive at the end: int32 position of the archive, then "oa".
    const int64_t size = source_->GetSize();
    // Zeroed, so a file shorter than 6 bytes reads base 0 and then fails the check below.
    uint8_t tail[6] = {};
    if (size >= 6) {
      source_->SetPosition(size - 6);
      source_->ReadBuffer(tail, 6);
    }
    ByteReader reader{std::span<const uint8_t>(tail)};
    const int32_t base = reader.I32();
    // The base must leave room for the 6-byte tail; a 1000-byte file may put the archive anywhere
    // from 0 to 994.
    if (size < 6 || reader.Chars(2) != "oa" || base < 0 || base > size - 6) {
      throw EOrvaError(Cp932ToUtf8(path) + ": no archive is appended to this program");
    }
    source_->SetPosition(base);
    ReadDirectory(*source_, base);
    return;
  }
  // For "game.dat" this looks for "game.ext". When found, the directory comes from that file,
  // while entry offsets (base 0) still point into source_.
  const std::optional<std::string> companion =
      FindLocalPath(path.substr(0, path.size() - ExtensionOf(path).size()) + ".ext");
  if (companion) {
    TQnBigMemoryStream directory;
    directory.Memory().LoadFromFile(*companion);
    directory.SetPosition(0);
    ReadDirectory(directory, 0);
    return;
  }
  source_->SetPosition(0);
  ReadDirectory(*source_, 0);
}

void TVrFileCollection::OpenStream(std::unique_ptr<TQnBigStream> source) {
  Reset();
  file_name_.clear();
  source_ = std::move(source);
  ReadDirectory(*source_, source_->GetPosition());
}

void TVrFileCollection::OpenResource(const std::string& module_file, const std::string& resource_name,
                                     const std::string& resource_type) {
  Reset();
  file_name_ = module_file;
  std::unique_ptr<TQnBigStream> file;
  try {
    file = std::make_unique<TQnBigFileStream>(module_file, BigFileMode::kRead);
  } catch (const EOrvaError&) {
    // A module that cannot be loaded gives an empty source, as a library that failed to load did.
    return;
  }
  const std::optional<PeResourceLocation> resource = FindPeResource(*file, resource_type, resource_name);
  if (!resource || resource->size == 0) throw EOrvaError("リソースが見つかりません");
  auto stream = std::make_unique<TQnBigResourceStream>(std::move(file), resource->offset, resource->size, resource_name,
                                                       resource_type);
  stream->SetPosition(0);
  ReadDirectory(*stream, 0);
  source_ = std::move(stream);
  file_base_ = resource->offset;
}

void TVrFileCollection::ReadDirectory(TQnBigStream& directory_stream, int64_t base) {
  ArchiveDirectory directory = ReadArchiveDirectory(directory_stream);
  version_ = directory.version;
  const size_t count = directory.entries.size();
  for (size_t i = 0; i < count; ++i) {
    ArchiveDirectoryEntry& record = directory.entries[i];
    auto entry = std::make_unique<TVrFile>(std::move(record.name));
    // Each size is the gap to the next entry's offset, and the last one's to the end offset;
    // offsets 0 and 120 with end 300 give sizes 120 and 180.
    const int64_t next = i + 1 < count ? directory.entries[i + 1].offset : directory.end_offset;
    // Damaged offsets may make these wrap; such an entry is refused when it is loaded.
    entry->size = static_cast<int64_t>(static_cast<uint64_t>(next) - static_cast<uint64_t>(record.offset));
    // base moves directory offsets, which count from the archive's start, to positions in the
    // source stream.
    entry->offset = static_cast<int64_t>(static_cast<uint64_t>(record.offset) + static_cast<uint64_t>(base));
    entry->stored = record.stored;
    entry->timestamp = record.timestamp;
    entry->crc = record.crc;
    entry->crc_of_plain = record.crc_of_plain;
    Add(std::move(entry));
  }
  auto sentinel = std::make_unique<TVrFile>(std::string(kArchiveSentinelName));
  // The sentinel keeps the end offset without base, and its size stays 0.
  sentinel->offset = directory.end_offset;
  Add(std::move(sentinel));
}

void TVrFileCollection::ReadStoredData(const TVrFile& entry, MemoryStream& out) {
  const int64_t total = source_->GetSize();
  // Compares size with what remains after offset instead of adding the two, so the test itself
  // cannot overflow.
  if (entry.offset < 0 || entry.size < 0 || entry.offset > total || entry.size > total - entry.offset) {
    throw EOrvaError(Cp932ToUtf8(entry.Name()) + ": the entry's data lies beyond the end of the archive");
  }
  out.Clear();
  out.SetSizeForOverwrite(entry.size);
  source_->SetPosition(entry.offset);
  source_->ReadBuffer(out.Memory(), entry.size);
  out.SetPosition(0);
}

void TVrFileCollection::InflateEntry(const TVrFile& entry, MemoryStream& data, int64_t max_plain) {
  // Stored entries and empty data are left as they are.
  if (entry.stored || data.Size() == 0) return;
  MemoryStream plain;
  InflateZlib(data.Bytes(), plain, Cp932ToUtf8(entry.Name()), max_plain);
  data.SwapContents(plain);
  data.SetPosition(0);
}

void TVrFileCollection::Extract(std::string_view name, Stream& destination) {
  // Only a MemoryStream destination is filled directly; other streams get a copy of a temporary
  // buffer.
  auto* memory_destination = dynamic_cast<MemoryStream*>(&destination);
  if (memory_destination != nullptr) memory_destination->Clear();
  TVrFile* entry = FindFile(name);
  // An in-memory entry is copied without inflating.
  if (entry != nullptr && entry->memory) {
    CopyStream(destination, *entry->memory, 0);
    destination.SetPosition(0);
    return;
  }
  if (source_ && entry != nullptr) {
    if (memory_destination != nullptr) {
      ReadStoredData(*entry, *memory_destination);
      InflateEntry(*entry, *memory_destination);
    } else {
      MemoryStream data;
      ReadStoredData(*entry, data);
      InflateEntry(*entry, data);
      CopyStream(destination, data, 0);
    }
    destination.SetPosition(0);
    return;
  }
  const std::optional<std::string> local = FindLocalFile(folder_, name);
  // The archive file itself is not served as one of its own entries when it lies in the folder.
  if (local && !sjis::SameTextIgnoringCase(*local, file_name_)) {
    FileStream file(*local, FileOpenMode::kRead);
    CopyStream(destination, file, 0);
    destination.SetPosition(0);
    return;
  }
  ThrowFileMissing(std::string(name));
}

TVrFile* TVrFileCollection::AddMemoryEntry(std::string name) {
  auto entry = std::make_unique<TVrFile>(std::move(name));
  entry->memory = std::make_unique<TQnMemoryStream>();
  // Add hands back the stored item, which is the TVrFile just made.
  return static_cast<TVrFile*>(Add(std::move(entry)));
}

TVrFile* TVrFileCollection::AddFolderEntry(std::string name) {
  return static_cast<TVrFile*>(Add(std::make_unique<TVrFile>(std::move(name))));
}

void TVrFileCollection::DeleteEntry(std::string_view name) {
  // A name with no entry does nothing.
  if (TVrFile* entry = FindFile(name)) Delete(entry->Index());
}

std::unique_ptr<TRangeStream> TVrFileCollection::EntryRange(std::string_view name) {
  TVrFile* entry = FindFile(name);
  // In-memory entries, and sources opened by OpenStream (which leaves no file name), have no file
  // to window into.
  if (!source_ || entry == nullptr || entry->memory || file_name_.empty()) return nullptr;
  // An empty entry gets an empty window, not the rest of the archive.
  return std::make_unique<TFileRangeStream>(file_name_, file_base_ + entry->offset, std::max<int64_t>(entry->size, 0));
}

}  // namespace orva
