#include <gtest/gtest.h>

#include "components/orva_read_list.h"
#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/error.h"

namespace orva {
namespace {

TEST(ReadList, CommitMarksOnlyTheBoxThatHoldsThePendingPage) {
  TOrvaReadList marks;
  marks.SetPending("mes", "a.osb", 1, 7);
  marks.Commit("other");  // another box's page ending commits nothing
  EXPECT_FALSE(marks.IsRead("a.osb", 7, 1));
  marks.Commit("mes");
  EXPECT_TRUE(marks.IsRead("a.osb", 7, 1));
  EXPECT_TRUE(marks.IsRead("A.OSB", 7, 1));  // keys ignore case
  EXPECT_FALSE(marks.IsRead("a.osb", 7, 0));
  EXPECT_FALSE(marks.IsRead("a.osb", 1, 7));
  EXPECT_TRUE(marks.PendingKey().empty());

  // A pair already held is not added again; a committed mark is not committed twice.
  marks.SetPending("mes", "a.osb", 1, 7);
  marks.Commit("mes");
  marks.Commit("mes");
  ASSERT_EQ(marks.Count(), 1);
  EXPECT_EQ(ItemAs<TOrvaRead>(marks, 0)->Pairs().size(), 1u);

  marks.SetPending("mes", "b.osb", 0, 2);
  marks.Clear();  // ClrRead: every mark and the pending one
  EXPECT_FALSE(marks.IsRead("a.osb", 7, 1));
  marks.Commit("mes");
  EXPECT_EQ(marks.Count(), 0);
}

// The record, written and read from one table of bytes.
TEST(ReadList, RecordRoundTripsAndDamageLeavesTheMarks) {
  ByteWriter expected;
  expected.I32(2);
  expected.String("a.osb");
  expected.I32(2);
  expected.I32(3), expected.I32(4);  // read numbers
  expected.I32(0), expected.I32(1);  // page indexes
  expected.String("b.osb");
  expected.I32(0);
  expected.String("c.osb");  // pending: key, read number, page index, box
  expected.I32(9);
  expected.I32(2);
  expected.String("mes");
  const std::string bytes = expected.Take();

  TOrvaReadList read;
  ByteReader reader(bytes);
  read.ReadFrom(reader);
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_TRUE(read.IsRead("a.osb", 4, 1));
  EXPECT_FALSE(read.IsRead("a.osb", 4, 0));
  EXPECT_EQ(read.PendingKey(), "c.osb");
  EXPECT_EQ(read.PendingBox(), "mes");
  ByteWriter again;
  read.WriteTo(again);
  EXPECT_EQ(again.Data(), bytes);

  // Every truncation and a count larger than the data: a clean error, the marks unchanged.
  for (size_t length = 0; length < bytes.size(); ++length) {
    ByteReader cut(std::string_view(bytes).substr(0, length));
    EXPECT_THROW(read.ReadFrom(cut), EOrvaError) << length;
    EXPECT_TRUE(read.IsRead("a.osb", 3, 0)) << length;
  }
  ByteWriter huge;
  huge.I32(1);
  huge.String("k");
  huge.I32(0x10000000);
  const std::string huge_bytes = huge.Take();
  ByteReader too_many(huge_bytes);
  EXPECT_THROW(read.ReadFrom(too_many), EOrvaError);
  EXPECT_EQ(read.PendingKey(), "c.osb");
}

}  // namespace
}  // namespace orva
