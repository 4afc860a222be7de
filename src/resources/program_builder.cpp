/*
 * Builds in memory a minimal 32-bit Windows program file whose only section holds resources, laid
 * out in the form FindPeResource reads. ResourceSection first computes every offset of a
 * three-level directory (type, name, one language), then writes the parts in exactly that order.
 * BuildProgramWithResources adds the DOS header, the file header, an optional header whose
 * data-directory entry 2 points at the section, and a single section header.
 */
#include "resources/program_builder.h"

#include <map>

#include "core/byte_writer.h"

namespace orva {
namespace {

constexpr uint32_t kSectionAddress = 0x1000;
constexpr uint32_t kSectionFileOffset = 0x200;
constexpr uint16_t kOptionalHeaderSize = 224;  // a 32-bit optional header with 16 data directories
constexpr uint16_t kJapaneseLanguage = 1041;

// Rounds up to a multiple: Aligned(0x2345, 0x200) is 0x2400.
uint32_t Aligned(uint32_t value, uint32_t alignment) { return (value + alignment - 1) / alignment * alignment; }

void WriteDirectoryHeader(ByteWriter& out, uint16_t named, uint16_t numbered) {
  out.U32(0);  // characteristics
  out.U32(0);  // time stamp
  out.U32(0);  // version
  out.U16(named);
  out.U16(numbered);
}

// The resource section for RVA kSectionAddress.
std::string ResourceSection(const std::vector<BuiltResource>& resources) {
  // A type shared by several resources gets a single directory; the std::map keeps the types
  // sorted by bytes.
  std::map<std::string, std::vector<size_t>> by_type;  // sorted, as the directory wants
  for (size_t i = 0; i < resources.size(); ++i) by_type[resources[i].type].push_back(i);

  // Offsets: root, type directories, name directories, data entries, names, data.
  uint32_t offset = 16 + 8 * static_cast<uint32_t>(by_type.size());
  std::map<std::string, uint32_t> type_directory;
  for (const auto& [type, members] : by_type) {
    type_directory[type] = offset;
    offset += 16 + 8 * static_cast<uint32_t>(members.size());
  }
  std::vector<uint32_t> name_directory(resources.size()), data_entry(resources.size());
  // Each name directory has one entry, for its single language.
  for (size_t i = 0; i < resources.size(); ++i) name_directory[i] = offset, offset += 16 + 8;
  for (size_t i = 0; i < resources.size(); ++i) data_entry[i] = offset, offset += 16;
  std::map<std::string, uint32_t> type_name;
  for (const auto& [type, members] : by_type)
    type_name[type] = offset, offset += 2 + 2 * static_cast<uint32_t>(type.size());
  std::vector<uint32_t> resource_name(resources.size()), data(resources.size());
  for (size_t i = 0; i < resources.size(); ++i) {
    resource_name[i] = offset;
    offset += 2 + 2 * static_cast<uint32_t>(resources[i].name.size());
  }
  // Each resource's data starts on a 4-byte boundary.
  for (size_t i = 0; i < resources.size(); ++i) {
    offset = Aligned(offset, 4);
    data[i] = offset;
    offset += static_cast<uint32_t>(resources[i].data.size());
  }

  ByteWriter out;
  WriteDirectoryHeader(out, static_cast<uint16_t>(by_type.size()), 0);
  for (const auto& [type, members] : by_type) {
    // Both fields carry the high bit: the type has a string name, and the target is a
    // sub-directory.
    out.U32(0x80000000u | type_name[type]);
    out.U32(0x80000000u | type_directory[type]);
  }
  for (const auto& [type, members] : by_type) {
    WriteDirectoryHeader(out, static_cast<uint16_t>(members.size()), 0);
    for (size_t i : members) {
      out.U32(0x80000000u | resource_name[i]);
      out.U32(0x80000000u | name_directory[i]);
    }
  }
  for (size_t i = 0; i < resources.size(); ++i) {
    WriteDirectoryHeader(out, 0, 1);
    // A numbered entry whose target lacks the high bit, so it points at a data entry.
    out.U32(kJapaneseLanguage);
    out.U32(data_entry[i]);
  }
  for (size_t i = 0; i < resources.size(); ++i) {
    // The data's address as the image sees it: the section's address plus the offset within the
    // section.
    out.U32(kSectionAddress + data[i]);
    out.U32(static_cast<uint32_t>(resources[i].data.size()));
    out.U32(0);  // code page
    out.U32(0);
  }
  // The length is written in UTF-16 code units, and each byte becomes one code unit of the same
  // value.
  auto name_text = [&](const std::string& text) {
    out.U16(static_cast<uint16_t>(text.size()));
    for (char c : text) out.U16(static_cast<uint8_t>(c));
  };
  for (const auto& [type, members] : by_type) name_text(type);
  for (const BuiltResource& resource : resources) name_text(resource.name);
  for (size_t i = 0; i < resources.size(); ++i) {
    while (out.Data().size() < data[i]) out.U8(0);
    out.Chars(resources[i].data);
  }
  return out.Take();
}

}  // namespace

std::string BuildProgramWithResources(const std::vector<BuiltResource>& resources) {
  const std::string section = ResourceSection(resources);
  // The section's size on disk is rounded up to a multiple of 0x200.
  const uint32_t raw_size = Aligned(static_cast<uint32_t>(section.size()), 0x200);

  ByteWriter out;
  out.Chars("MZ");
  while (out.Data().size() < 0x3C) out.U8(0);
  // 0x40 places the PE header right after the 64-byte DOS header.
  out.U32(0x40);  // the PE header's position
  out.Chars(std::string("PE\0\0", 4));
  out.U16(0x14C);  // i386
  out.U16(1);      // sections
  out.U32(0);      // time stamp
  out.U32(0);      // symbol table
  out.U32(0);      // symbols
  out.U16(kOptionalHeaderSize);
  out.U16(0x0102);  // an executable for 32-bit machines

  // The 224 bytes are 92 up to the directory count, 4 for the count, and 16 × 8 for the
  // directories. The section table follows at once.
  const size_t optional_start = out.Data().size();
  out.U16(0x10B);
  while (out.Data().size() < optional_start + 92) out.U8(0);
  out.U32(16);  // data directories
  for (int i = 0; i < 16; ++i) {
    const bool resources_entry = i == 2;
    out.U32(resources_entry ? kSectionAddress : 0);
    out.U32(resources_entry ? static_cast<uint32_t>(section.size()) : 0);
  }

  out.Chars(std::string(".rsrc\0\0\0", 8));
  // The virtual size is the section's exact length; the raw size is rounded up.
  out.U32(static_cast<uint32_t>(section.size()));
  out.U32(kSectionAddress);
  out.U32(raw_size);
  out.U32(kSectionFileOffset);
  out.U32(0);
  out.U32(0);
  out.U16(0);
  out.U16(0);
  out.U32(0x40000040u);  // initialised data, readable
  while (out.Data().size() < kSectionFileOffset) out.U8(0);
  out.Chars(section);
  while (out.Data().size() < kSectionFileOffset + raw_size) out.U8(0);
  return out.Take();
}

}  // namespace orva
