/*
 * Locates one named resource inside a Windows program file without loading the file.
 * FindPeResource reads the DOS header for the PE header's position, checks the signature, then
 * reads the file header and optional header to find the resource table's data-directory entry, and
 * reads the section table used to map relative virtual addresses to file offsets.
 * ResourceDirectory walks the three levels (type, name, language) with Lookup, each returning a
 * raw target whose high bit marks a sub-directory, and Data turns the final data entry into an
 * offset and size. Each read goes through FileBytes, which checks it against the file's size. A
 * file that is simply not a program gives nothing, while inconsistent headers raise through
 * Damaged.
 */
#include "resources/pe_resources.h"

#include <string>
#include <vector>

#include "core/byte_reader.h"
#include "core/error.h"

namespace orva {
namespace {

// In the optional header's list of data directories, entry 2 is the resource table.
constexpr int kResourceDirectoryIndex = 2;
// In a directory entry's name field this bit marks a string name (the rest is the name's offset);
// in its target field it marks a sub-directory rather than a data entry.
constexpr uint32_t kHighBit = 0x80000000u;
// A section table longer than this is not a program's (Windows itself accepts at most 96).
constexpr uint32_t kMaximumSections = 96;
// Bytes of a resource name worth reading: longer names cannot be the ones looked for.
constexpr uint32_t kLongestName = 64;

[[noreturn]] void Damaged(const std::string& what) { throw EOrvaError("damaged program file: " + what); }

// Reads exact byte ranges of a stream whose size is taken once, at construction; each read seeks
// and then reads.
class FileBytes {
 public:
  explicit FileBytes(TQnBigStream& file) : file_(file), size_(file.GetSize()) {}

  int64_t Size() const { return size_; }

  // count bytes at offset; nothing when they do not all lie in the file.
  std::optional<std::string> TryAt(int64_t offset, uint32_t count) {
    // Ordered so that no sum can overflow: offset is checked alone first, then count against the
    // room left. With size 100, offset 90 and count 20, 20 > 10 gives nothing.
    if (offset < 0 || offset > size_ || count > size_ - offset) return std::nullopt;
    std::string bytes(count, '\0');
    file_.SetPosition(offset);
    file_.ReadBuffer(bytes.data(), count);
    return bytes;
  }
  // Like TryAt, but a range outside the file raises, naming what was being read.
  std::string At(int64_t offset, uint32_t count, const char* what) {
    std::optional<std::string> bytes = TryAt(offset, count);
    if (!bytes) Damaged(std::string(what) + " lies beyond the end of the file");
    return std::move(*bytes);
  }

 private:
  TQnBigStream& file_;
  int64_t size_;
};

struct Section {
  uint32_t virtual_address = 0;
  uint32_t virtual_size = 0;
  uint32_t raw_size = 0;
  uint32_t raw_offset = 0;
};

// The file offset of count bytes at a relative virtual address, through the section holding them.
int64_t FileOffsetOf(const std::vector<Section>& sections, uint32_t rva, uint32_t count, const char* what) {
  for (const Section& s : sections) {
    const uint64_t extent = s.virtual_size != 0 ? s.virtual_size : s.raw_size;
    if (rva < s.virtual_address || rva - s.virtual_address >= extent) continue;
    const uint64_t within = rva - s.virtual_address;
    if (within + count > s.raw_size) Damaged(std::string(what) + " runs past the data of its section");
    return static_cast<int64_t>(s.raw_offset) + static_cast<int64_t>(within);
  }
  // Damaged never returns, so no value is needed after the loop.
  Damaged(std::string(what) + " lies in no section");
}

// Folds only a to z; a byte of b at or above 0x80 is compared as the code unit of the same value.
bool SameNameIgnoringAsciiCase(std::u16string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i];
    char y = b[i];
    if (x >= u'a' && x <= u'z') x = static_cast<char16_t>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != static_cast<unsigned char>(y)) return false;
  }
  return true;
}

// Offsets passed in are counted from the resource root. visited_ persists across every Lookup of
// one object, so a search that meets the same directory twice raises instead of looping.
class ResourceDirectory {
 public:
  ResourceDirectory(FileBytes& file, const std::vector<Section>& sections, uint32_t rva, uint32_t size)
      : file_(file), sections_(sections), root_rva_(rva), size_(size) {}

  // The entry of the directory at offset (from the root) whose name is name: its raw target
  // field. Nothing when no entry has that name. with_name: match named entries (else the first
  // entry of any kind, for the language level).
  std::optional<uint32_t> Lookup(uint32_t offset, std::optional<std::string_view> name) {
    for (uint32_t seen : visited_) {
      if (seen == offset) Damaged("the resource directory loops");
    }
    visited_.push_back(offset);
    // A directory header is 16 bytes: 12 bytes of characteristics, time stamp and version, then
    // the counts of named and numbered entries, named ones listed first.
    const std::string header_bytes = Bytes(offset, 16, "a resource directory's header");
    ByteReader header(header_bytes);
    header.Skip(12);
    const uint32_t named = header.U16();
    const uint32_t numbered = header.U16();
    // At most 2 × 65535 entries, so entries * 8 cannot overflow.
    const uint32_t entries = named + numbered;
    if (entries == 0) return std::nullopt;
    const std::string table_bytes = Bytes(offset + 16, entries * 8, "a resource directory's entry table");
    ByteReader table(table_bytes);
    for (uint32_t i = 0; i < entries; ++i) {
      const uint32_t name_field = table.U32();
      const uint32_t target = table.U32();
      // Without a name, the first entry of any kind is taken; this is how a language is chosen.
      if (!name) return target;
      // Only entries with a string name are compared; numbered entries never match a name.
      if ((name_field & kHighBit) != 0 && SameNameIgnoringAsciiCase(NameAt(name_field & ~kHighBit), *name)) {
        return target;
      }
    }
    return std::nullopt;
  }

  static bool IsDirectory(uint32_t target) { return (target & kHighBit) != 0; }
  static uint32_t OffsetOf(uint32_t target) { return target & ~kHighBit; }

  // A data entry holds the data's relative virtual address and size (then a code page and a
  // reserved field). That address belongs to the image, not the directory, so it is mapped through
  // the sections directly.
  PeResourceLocation Data(uint32_t offset) {
    const std::string entry_bytes = Bytes(offset, 16, "a resource data entry");
    ByteReader entry(entry_bytes);
    const uint32_t rva = entry.U32();
    const uint32_t size = entry.U32();
    return {FileOffsetOf(sections_, rva, size, "a resource's data"), size};
  }

 private:
  // Bytes of the directory, offset counted from its root.
  std::string Bytes(uint32_t offset, uint32_t count, const char* what) {
    // The range must lie within the resource directory's declared size as well as in a section's
    // data.
    if (offset > size_ || count > size_ - offset) Damaged(std::string(what) + " lies outside the resource directory");
    return file_.At(FileOffsetOf(sections_, root_rva_ + offset, count, what), count, what);
  }

  // The length prefix counts UTF-16 code units.
  std::u16string NameAt(uint32_t offset) {
    const std::string length_bytes = Bytes(offset, 2, "a resource name");
    const uint32_t length = ByteReader(length_bytes).U16();
    // Longer names are not the ones looked for; reading them would be wasted.
    if (length > kLongestName) return u"?";
    // length is at most kLongestName here, so at most 128 bytes are read.
    const std::string char_bytes = Bytes(offset + 2, length * 2, "a resource name");
    ByteReader chars(char_bytes);
    std::u16string text;
    for (uint32_t i = 0; i < length; ++i) text.push_back(static_cast<char16_t>(chars.U16()));
    return text;
  }

  FileBytes& file_;
  const std::vector<Section>& sections_;
  uint32_t root_rva_;
  uint32_t size_;
  std::vector<uint32_t> visited_;
};

}  // namespace

std::optional<PeResourceLocation> FindPeResource(TQnBigStream& stream, std::string_view type, std::string_view name) {
  FileBytes file(stream);
  // A file shorter than a 64-byte DOS header, or without "MZ", is not a program.
  const std::optional<std::string> dos = file.TryAt(0, 64);
  if (!dos || dos->compare(0, 2, "MZ") != 0) return std::nullopt;
  ByteReader dos_header(*dos);
  // The PE header's position is a 32-bit field at 0x3C. Any value is accepted here, because TryAt
  // rejects one outside the file.
  dos_header.Seek(0x3C);
  const int64_t pe_offset = dos_header.U32();
  const std::optional<std::string> signature = file.TryAt(pe_offset, 4);
  if (!signature || *signature != std::string("PE\0\0", 4)) return std::nullopt;

  // The 20-byte file header: machine (skipped), section count, then time stamp, symbol table
  // position and symbol count (skipped), and the optional header's size.
  const std::string coff_bytes = file.At(pe_offset + 4, 20, "the file header");
  ByteReader coff(coff_bytes);
  coff.Skip(2);
  const uint32_t section_count = coff.U16();
  coff.Skip(12);
  const uint32_t optional_size = coff.U16();
  if (section_count > kMaximumSections) Damaged("it declares " + std::to_string(section_count) + " sections");
  // The optional header follows the 4-byte signature and the 20-byte file header.
  const int64_t optional_offset = pe_offset + 24;

  if (optional_size < 2) Damaged("the optional header is missing");
  const std::string optional_bytes = file.At(optional_offset, optional_size, "the optional header");
  ByteReader optional(optional_bytes);
  const uint16_t magic = optional.U16();
  // 0x10B is a 32-bit optional header and 0x20B a 64-bit one.
  if (magic != 0x10B && magic != 0x20B) Damaged("the optional header is of an unknown kind");
  // The directory count lies further on in the 64-bit form because some earlier fields are 8 bytes
  // wide there. For 0x10B the resource entry is at 92 + 4 + 16 = 112, so the header needs at least
  // 120 bytes.
  const size_t count_at = magic == 0x10B ? 92 : 108;
  if (optional_size < count_at + 4) Damaged("the optional header is cut short");
  optional.Seek(count_at);
  const uint32_t directory_count = optional.U32();
  // Fewer than three directories means no resource table.
  if (directory_count <= kResourceDirectoryIndex) return std::nullopt;
  const size_t resource_entry_at = count_at + 4 + kResourceDirectoryIndex * 8;
  if (optional_size < resource_entry_at + 8) Damaged("the optional header is cut short");
  optional.Seek(resource_entry_at);
  const uint32_t resource_rva = optional.U32();
  const uint32_t resource_size = optional.U32();
  if (resource_rva == 0 || resource_size == 0) return std::nullopt;

  // The section table follows the optional header, 40 bytes per section; with at most 96 sections
  // it is 3840 bytes at most.
  const std::string table_bytes = file.At(optional_offset + optional_size, section_count * 40, "the section table");
  ByteReader table(table_bytes);
  std::vector<Section> sections(section_count);
  for (Section& s : sections) {
    // Skipped: the 8-byte name. Then come virtual size, virtual address, raw size and raw offset,
    // and 16 bytes of other fields are skipped.
    table.Skip(8);
    s.virtual_size = table.U32();
    s.virtual_address = table.U32();
    s.raw_size = table.U32();
    s.raw_offset = table.U32();
    table.Skip(16);
    if (static_cast<int64_t>(s.raw_offset) + s.raw_size > file.Size())
      Damaged("a section lies beyond the end of the file");
  }

  ResourceDirectory directory(file, sections, resource_rva, resource_size);
  // Level one matches the type by name, level two the resource's name, level three takes the first
  // language.
  const std::optional<uint32_t> type_target = directory.Lookup(0, type);
  if (!type_target) return std::nullopt;
  if (!ResourceDirectory::IsDirectory(*type_target)) Damaged("a resource type has no names");
  const std::optional<uint32_t> name_target = directory.Lookup(ResourceDirectory::OffsetOf(*type_target), name);
  if (!name_target) return std::nullopt;
  if (!ResourceDirectory::IsDirectory(*name_target)) Damaged("a resource has no languages");
  const std::optional<uint32_t> language = directory.Lookup(ResourceDirectory::OffsetOf(*name_target), std::nullopt);
  if (!language) return std::nullopt;
  // A language entry must point at a data entry, not at another directory.
  if (ResourceDirectory::IsDirectory(*language)) Damaged("a resource's language holds a directory");
  return directory.Data(*language);
}

}  // namespace orva
