/*
 * Checks how TVrFileCollection::WriteArchive chooses between storing and compressing each entry.
 * It goes by extension, size, a saving of at least a tenth, and the compression kind in a layered
 * image head. The tests also check which CRC it records, that any version is rewritten as 102,
 * that a bad image version number raises an error, and how DosDateTime packs a local time. Most
 * tests write the table to a memory stream and reopen it with WriteAndReopen, then compare flags,
 * sizes, CRCs and extracted contents.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <ctime>

#include "authoring/archive_builder.h"
#include "core/byte_writer.h"
#include "core/encoding.h"
#include "core/error.h"
#include "resources/archive_writer.h"
#include "resources/file_collection.h"
#include "resources/zlib_codec.h"
#include "resources_support.h"

namespace orva {
namespace {

std::span<const uint8_t> BytesOf(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Gives the size of the level-1 deflate stream, so inputs can be picked that land exactly on the
// saving threshold.
int64_t CompressedSize(const std::string& plain) {
  MemoryStream packed;
  DeflateFast(BytesOf(plain), packed);
  return packed.Size();
}

// Writes the table and reads the result back as a new table.
std::unique_ptr<TVrFileCollection> WriteAndReopen(TVrFileCollection& table) {
  auto big = std::make_unique<TQnBigMemoryStream>();
  // WriteArchive must report success, or the reopened table would read a partial archive.
  EXPECT_TRUE(table.WriteArchive(*big));
  big->SetPosition(0);
  auto reopened = std::make_unique<TVrFileCollection>();
  reopened->OpenStream(std::move(big));
  return reopened;
}

std::string Extracted(TVrFileCollection& table, std::string_view name) {
  MemoryStream out;
  table.Extract(name, out);
  return std::string(out.View());
}

// A layered-image head: signature, header size 40, then the 40-byte header record.
std::string LayeredImage(const std::string& version_digits, uint8_t compression_kind, size_t body) {
  ByteWriter w;
  w.Chars("Mosa" + version_digits);
  w.I32(40);
  std::string record(40, '\0');
  record[22] = static_cast<char>(compression_kind);
  w.Chars(record);
  return w.Take() + std::string(body, 'p');
}

TEST(ArchiveWrite, FolderFilesFollowTheCompressionRules) {
  test::ScratchFolder folder;
  struct Row {
    std::string name;
    std::string contents;
    bool stored;
  };
  const std::string small(2000, 's');
  // kLargeEntrySize or more is stored, one byte less is compressed. In .mos files with a "Mosa"
  // head, kinds 0 and 2 are stored and kind 1 is compressed, even when large. A version-102 head
  // or a missing head means the file is stored.
  const std::vector<Row> rows = {
      {"plain.txt", small, false},
      {"noext", small, false},
      {"clip.wav", small, true},
      {"x.MP", small, true},  // extensions are found as substrings of the media list
      {"x.wm", small, true},
      {"x.a", small, true},
      {"x.wave", small, false},
      {"game.dat", small, true},
      {"large.txt", std::string(kLargeEntrySize, 'l'), true},
      {"almost.txt", std::string(kLargeEntrySize - 1, 'l'), false},
      {"noise.bin", test::NoiseBytes(3000), true},  // saves less than a tenth
      {"kind0.mos", LayeredImage("106", 0, 3000), true},
      {"kind2.mos", LayeredImage("106", 2, 3000), true},
      {"kind1.mos", LayeredImage("106", 1, 3000), false},
      {"huge1.mos", LayeredImage("103", 1, kLargeEntrySize + 10), false},
      {"old.mos", LayeredImage("102", 1, 3000), true},
      {"notmosa.mos", std::string(3000, 'm'), true},
  };
  TVrFileCollection table;
  table.Open(folder.Path());
  for (const Row& row : rows) {
    folder.Write(row.name, row.contents);
    table.AddFolderEntry(row.name);
  }
  auto reopened = WriteAndReopen(table);
  // Count is one more than the rows because the reopened archive has its own sentinel.
  ASSERT_EQ(reopened->Count(), static_cast<int>(rows.size()) + 1);
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].name);
    const TVrFile* entry = reopened->File(static_cast<int>(i));
    EXPECT_EQ(entry->Name(), rows[i].name);
    EXPECT_EQ(entry->stored, rows[i].stored);
    EXPECT_NE(entry->timestamp, 0);
    // A folder entry has a timestamp from its file, and its CRC kind stays false unless set.
    EXPECT_FALSE(entry->crc_of_plain);
    EXPECT_EQ(Extracted(*reopened, rows[i].name), rows[i].contents);
  }
}

TEST(ArchiveWrite, AFileMustSaveATenthToBeCompressed) {
  // Data of 1000 bytes whose level-1 stream is exactly 900 or 901 bytes long.
  std::string at_900, at_901;
  // Lengthens a zero run at the end of 1000 noise bytes, trying 39 seeds at each length, until
  // level-1 output of exactly 900 and 901 bytes has been seen.
  for (size_t run = 0; run < 1000 && (at_900.empty() || at_901.empty()); ++run) {
    for (uint32_t seed = 1; seed < 40; ++seed) {
      std::string data = test::NoiseBytes(1000 - run, seed) + std::string(run, '\0');
      const int64_t size = CompressedSize(data);
      if (size == 900 && at_900.empty()) at_900 = data;
      if (size == 901 && at_901.empty()) at_901 = data;
    }
  }
  ASSERT_FALSE(at_900.empty());
  ASSERT_FALSE(at_901.empty());
  test::ScratchFolder folder;
  folder.Write("a900.bin", at_900);
  folder.Write("a901.bin", at_901);
  TVrFileCollection table;
  table.Open(folder.Path());
  table.AddFolderEntry("a900.bin")->crc_of_plain = true;
  table.AddFolderEntry("a901.bin")->crc_of_plain = true;
  auto reopened = WriteAndReopen(table);
  // 900 saves exactly 100 of 1000 bytes, a tenth, so it is compressed. 901 saves one byte less, so
  // it is stored at its full 1000 bytes.
  EXPECT_FALSE(reopened->File(0)->stored);
  EXPECT_EQ(reopened->File(0)->size, 900);
  EXPECT_TRUE(reopened->File(1)->stored);
  EXPECT_EQ(reopened->File(1)->size, 1000);
  // With crc_of_plain set, the CRC covers the plain bytes even though the compressed ones are
  // written.
  EXPECT_EQ(reopened->File(0)->crc, Crc32(BytesOf(at_900)));
  EXPECT_TRUE(reopened->File(0)->crc_of_plain);
}

TEST(ArchiveWrite, MemoryEntriesAndCrcKinds) {
  TVrFileCollection table;
  table.Open("");
  const std::string at_limit(kLargeEntrySize, 'm');
  const std::string below(kLargeEntrySize - 1, 'm');
  auto add = [&](const std::string& name, const std::string& data, bool crc_of_plain) {
    TVrFile* e = table.AddMemoryEntry(name);
    e->memory->WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
    e->crc_of_plain = crc_of_plain;
    e->timestamp = 77;
  };
  add("large", at_limit, false);
  add("below", below, false);
  add("plain-crc", "status data", true);
  add("packed-crc", "status data", false);
  auto reopened = WriteAndReopen(table);
  // The size limit applies to memory entries too: kLargeEntrySize bytes are stored, one less is
  // compressed.
  EXPECT_TRUE(reopened->File(0)->stored);
  EXPECT_EQ(reopened->File(0)->crc, Crc32(BytesOf(at_limit)));
  EXPECT_FALSE(reopened->File(1)->stored);
  EXPECT_EQ(reopened->File(2)->crc, Crc32(BytesOf(std::string("status data"))));
  MemoryStream packed;
  DeflateFast(BytesOf(std::string("status data")), packed);
  // Without crc_of_plain the CRC covers the deflate stream, which here is DeflateFast of the same
  // text. The timestamp set on the entry is kept.
  EXPECT_EQ(reopened->File(3)->crc, Crc32(packed.Bytes()));
  EXPECT_EQ(reopened->File(3)->timestamp, 77);
  EXPECT_EQ(Extracted(*reopened, "below"), below);
  EXPECT_EQ(Extracted(*reopened, "packed-crc"), "status data");
}

TEST(ArchiveWrite, RewritesAnyVersionAsVersion102WithoutTheSentinel) {
  const std::string big(kLargeEntrySize + 1, 'b');
  const std::string bytes = BuildArchive(0, {MakeBuiltEntry("one", "first", false), MakeBuiltEntry("big", big, false)});
  test::ScratchFolder folder;
  TVrFileCollection table;
  table.Open(folder.Write("old.dat", bytes));
  // The flag is kept on the entry, but the CRC written for it is computed over the compressed
  // bytes.
  table.File(0)->crc_of_plain = true;  // kept, although the CRC is of the bytes written
  auto reopened = WriteAndReopen(table);
  EXPECT_EQ(reopened->Version(), 102);
  // The old sentinel is not written as an entry: two entries come back, plus the sentinel added on
  // reading.
  ASSERT_EQ(reopened->Count(), 3);
  EXPECT_EQ(reopened->File(2)->Name(), kArchiveSentinelName);
  EXPECT_EQ(Extracted(*reopened, "one"), "first");
  EXPECT_TRUE(reopened->File(1)->stored);  // large data from an archive is stored
  EXPECT_EQ(Extracted(*reopened, "big"), big);
  EXPECT_TRUE(reopened->File(0)->crc_of_plain);
  MemoryStream packed;
  DeflateFast(BytesOf(std::string("first")), packed);
  EXPECT_EQ(reopened->File(0)->crc, Crc32(packed.Bytes()));
}

TEST(ArchiveWrite, RewritesStoredEntriesOfAnArchiveWithoutInflatingThem) {
  test::ScratchFolder folder;
  TVrFileCollection table;
  table.Open(folder.Write("save.dat", BuildArchive(102, {MakeBuiltEntry("raw", "kept as it is", true),
                                                         MakeBuiltEntry("packed", "compressed", false)})));
  auto reopened = WriteAndReopen(table);
  EXPECT_EQ(Extracted(*reopened, "raw"), "kept as it is");
  EXPECT_EQ(Extracted(*reopened, "packed"), "compressed");
  // Storing is decided anew: a small stored entry from an archive is compressed when it is
  // written.
  EXPECT_FALSE(reopened->File(0)->stored);  // small data from an archive is compressed anew
  // The written table still reads its own archive.
  EXPECT_EQ(Extracted(table, "raw"), "kept as it is");
  EXPECT_EQ(Extracted(table, "packed"), "compressed");
}

TEST(ArchiveWrite, ALayeredImageWithoutANumberFailsTheWrite) {
  test::ScratchFolder folder;
  // "1x6" fills the version digits, so the number parse fails and the whole write fails with it.
  folder.Write("bad.mos", "Mosa1x6" + std::string(50, '\0'));
  TVrFileCollection table;
  table.Open(folder.Path());
  table.AddFolderEntry("bad.mos");
  TQnBigMemoryStream out;
  try {
    table.WriteArchive(out);
    ADD_FAILURE() << "no error";
  } catch (const EOrvaError& e) {
    EXPECT_STREQ(e.what(), "'1x6' is not a valid integer value");
  }
}

TEST(ArchiveWrite, DosDateTimeInLocalTime) {
  std::tm local{};
  local.tm_year = 2003 - 1900;
  local.tm_mon = 4;
  local.tm_mday = 17;
  local.tm_hour = 13;
  local.tm_min = 45;
  local.tm_sec = 31;
  local.tm_isdst = -1;
  const std::time_t t = std::mktime(&local);
  // Date and time are packed into bits: 23 years after 1980, month 5 (tm_mon 4 plus one), day 17,
  // hour 13, minute 45, and 31 seconds halved to 15, since DOS counts seconds in steps of two.
  const uint32_t expected = ((2003 - 1980) << 25) | (5 << 21) | (17 << 16) | (13 << 11) | (45 << 5) | 15;
  EXPECT_EQ(static_cast<uint32_t>(DosDateTime(t)), expected);
  // Noon on the epoch day is still 1970 in any time zone. It clamps to 1980-01-01 00:00, which is
  // month 1 shifted 21 bits plus day 1 shifted 16 bits, or 0x00210000.
  EXPECT_EQ(static_cast<uint32_t>(DosDateTime(0 + 12 * 3600)), 0x00210000u);  // before 1980: the first DOS date
}

}  // namespace
}  // namespace orva
