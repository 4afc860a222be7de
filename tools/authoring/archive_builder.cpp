/*
 * Builds archive files in memory: MakeBuiltEntry prepares one entry's stored bytes and CRC, and
 * BuildArchive writes a header, the names, an offset table, per-entry flag columns and then the
 * data, in that order. The version number alone decides which parts appear, how wide the offsets
 * are and whether names and offsets pass through the scramblers.
 */
#include "authoring/archive_builder.h"

#include "core/byte_writer.h"
#include "resources/archive_directory.h"
#include "resources/zlib_codec.h"

namespace orva {
namespace {

std::span<const uint8_t> BytesOf(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

}  // namespace

BuiltArchiveEntry MakeBuiltEntry(std::string name, const std::string& plain, bool stored, bool crc_of_plain) {
  BuiltArchiveEntry entry;
  entry.name = std::move(name);
  entry.stored = stored;
  entry.crc_of_plain = crc_of_plain;
  if (stored) {
    entry.data = plain;
  } else {
    MemoryStream packed;
    DeflateFast(BytesOf(plain), packed);
    entry.data = std::string(packed.View());
  }
  // The CRC covers either the plain contents or the bytes as stored; for a stored entry both are
  // the same.
  entry.crc = Crc32(BytesOf(crc_of_plain ? plain : entry.data));
  return entry;
}

std::string BuildArchive(int32_t version, const std::vector<BuiltArchiveEntry>& entries) {
  ByteWriter out;
  if (version != 0) {
    out.Chars("vf");
    out.I32(version);
  }
  out.I32(static_cast<int32_t>(entries.size()));
  // Names and offsets each get their own generator started from the same seed, so each scramble
  // sequence begins afresh.
  TQnRandom names(kArchiveScrambleSeed);
  for (const BuiltArchiveEntry& entry : entries) {
    std::string name = entry.name;
    if (version >= 100) ScrambleName(names, name);
    out.String(name);
  }
  const int64_t offset_size = version >= 101 ? 8 : 4;
  const int64_t flag_bytes = (version >= 101 ? 9 : 0) + (version >= 102 ? 1 : 0);
  const int64_t count = static_cast<int64_t>(entries.size());
  // The first entry's data starts after the count+1 offsets and the flag columns. For example,
  // version 102 with two entries adds 3×8 + 2×10 = 44 bytes to what has been written so far.
  int64_t position = static_cast<int64_t>(out.Size()) + (count + 1) * offset_size + count * flag_bytes;
  TQnRandom offsets(kArchiveScrambleSeed);
  auto put_offset = [&](int64_t offset) {
    if (offset_size == 8) {
      out.U64(version >= 100 ? ScrambleOffset64(offsets, static_cast<uint64_t>(offset))
                             : static_cast<uint64_t>(offset));
    } else {
      const auto value = static_cast<uint32_t>(offset);
      out.U32(version >= 100 ? ScrambleOffset32(offsets, value) : value);
    }
  };
  for (const BuiltArchiveEntry& entry : entries) {
    put_offset(position);
    position += static_cast<int64_t>(entry.data.size());
  }
  // A closing offset marks the end of the last entry's data, so each entry's size is the gap
  // between neighbouring offsets.
  put_offset(position);
  if (version >= 101) {
    for (const BuiltArchiveEntry& entry : entries) out.Bool(entry.stored);
    for (const BuiltArchiveEntry& entry : entries) out.I32(entry.timestamp);
    for (const BuiltArchiveEntry& entry : entries) out.U32(entry.crc);
    if (version >= 102) {
      for (const BuiltArchiveEntry& entry : entries) out.Bool(entry.crc_of_plain);
    }
  }
  for (const BuiltArchiveEntry& entry : entries) out.Chars(entry.data);
  return out.Take();
}

}  // namespace orva
