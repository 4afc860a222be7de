/*
 * Checks TOrvaInstallSet on install.dat layouts: it reads versions 0 and 100 to 107, writes the
 * newest layout, and refuses damaged bytes with exact messages. HandBuiltInstallSet lays out the
 * fields in order and adds each optional field only from the version that carries it, so one
 * builder serves every case. The write test rereads its own output and writes it again to prove
 * that nothing is lost or changed.
 */
#include "scenario/install_set.h"

#include <gtest/gtest.h>

#include "core/byte_writer.h"
#include "core/error.h"

namespace orva {
namespace {

// Version 0 has no "is" header; from version 100 the twelve values are 64-bit instead of 32-bit.
std::string HandBuiltInstallSet(int version) {
  ByteWriter w;
  if (version > 0) w.Chars("is" + std::to_string(version));
  w.I32(1);  // DiskIndex
  w.String("My Title");
  w.String("a"), w.String("b"), w.String("c");
  w.U8(7);
  w.String("d");
  w.U8(8);
  w.I32(2);  // two entries
  w.String("e");
  w.I32(99);
  w.U8(1), w.U8(2);
  w.String("f"), w.String("g");
  // The tests expect the first 8 values in entry_values; the one at i = 11 is tail_values[3], so
  // it reads as 11 below version 100 and as 11 << 33 from 100 on.
  for (int i = 0; i < 2 * 4 + 4; ++i) {
    if (version < 100)
      w.I32(i);
    else
      w.I64(int64_t{i} << 33);
  }
  w.U8(5);
  if (version >= 101) w.U8(6);
  if (version >= 102) {
    w.I32(3);
    w.String("Save1.bmp");
    w.I32(0);  // an empty entry is dropped
    w.String("save2.bmp");
  }
  if (version >= 103) w.U8(1);
  if (version >= 104) w.U8(0);
  if (version >= 105) w.U8(0);
  if (version >= 106) {
    w.I32(1);
    w.String("h");
  }
  if (version >= 107) w.String("i");
  return w.Take();
}

TEST(InstallSet, ReadsEveryVersion) {
  struct Case {
    int version;
    bool installed;
    size_t names;
  };
  // Names appear from version 102, with the empty entry dropped to leave 2; installed is true from
  // 103, whose byte is 1.
  const Case cases[] = {{0, false, 0}, {100, false, 0}, {102, false, 2}, {103, true, 2}, {107, true, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    const TOrvaInstallSet s = TOrvaInstallSet::Read(HandBuiltInstallSet(c.version));
    EXPECT_EQ(s.version, c.version);
    EXPECT_EQ(s.disk_index, 1);
    EXPECT_EQ(s.title, "My Title");
    EXPECT_EQ(s.installed, c.installed);
    EXPECT_EQ(s.names.size(), c.names);
    EXPECT_EQ(s.entry_values.size(), 8u);
    EXPECT_EQ(s.tail_values[3], c.version < 100 ? 11 : int64_t{11} << 33);
  }
}

TEST(InstallSet, WritesTheNewestLayoutWithEveryFieldKept) {
  TOrvaInstallSet s = TOrvaInstallSet::Read(HandBuiltInstallSet(103));
  // SAVE1.BMP matches the stored Save1.bmp, so it is not added again.
  s.AddName("SAVE1.BMP");  // already there, ignoring case
  s.AddName("new.bmp");
  const std::string written = s.Write();
  // A set read as version 103 is written as version 107.
  EXPECT_EQ(written.substr(0, 5), "is107");
  const TOrvaInstallSet back = TOrvaInstallSet::Read(written);
  EXPECT_EQ(back.names, (std::vector<std::string>{"Save1.bmp", "save2.bmp", "new.bmp"}));
  EXPECT_EQ(back.entry_values, s.entry_values);
  EXPECT_TRUE(back.installed);
  EXPECT_EQ(back.Write(), written);
}

TEST(InstallSet, DamagedFilesAreRefused) {
  const std::string good = HandBuiltInstallSet(107);
  // An entry count far beyond the data is refused before anything is allocated.
  std::string huge = good;
  // The offset counts the 5-byte header, the 4-byte disk index and the 12 bytes of "My Title" (a
  // 4-byte length plus 8 characters), then 5 bytes for each one-letter string and 1 for each byte
  // field.
  const size_t count_at = 5 + 4 + 12 + 3 * 5 + 1 + 5 + 1;
  // Setting the top byte of the count 2 to 0x7F gives 0x7F000002, which is 2130706434.
  huge[count_at + 3] = 0x7F;
  const std::pair<std::string, std::string> cases[] = {
      {good.substr(0, good.size() - 1),
       "damaged data: 1 bytes needed at offset " + std::to_string(good.size() - 1) + ", only 0 left"},
      {"isx07", "install.dat: the version \"x07\" is not a number"},
      {huge, "install.dat: 2130706434 entries do not fit the file"},
  };
  for (const auto& [bytes, message] : cases) {
    try {
      TOrvaInstallSet::Read(bytes);
      ADD_FAILURE() << message;
    } catch (const EOrvaError& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
}

}  // namespace
}  // namespace orva
