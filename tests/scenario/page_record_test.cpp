/*
 * Tests that scenario page records read and write back byte for byte. PageBuilder assembles a page
 * by hand: the version, the property sets for each command type, then each command as a common
 * header followed by its fields. ReadPageRecord parses those bytes and WritePageRecord must return
 * the same bytes. The cases cover property blocks chosen by the set for a command's type, set
 * sizes other than 21, masked type bytes, fields gated by version, and pages whose version lies
 * outside the range read. Truncated or malformed pages must throw EOrvaError.
 */
#include "scenario/page_record.h"

#include <gtest/gtest.h>

#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/error.h"

namespace orva {
namespace {

// The record of "____arg = value": one assignment of an integer literal.
std::string IntExpression(int32_t value) {
  // The record opens with a 32-bit 1 for its single assignment. EmptyExpression's four zero bytes
  // take the place of that leading integer, with nothing after them.
  ByteWriter w;
  w.I32(1);
  w.U8(1);
  w.String("____arg");
  w.I32(1);
  w.U8(1);
  w.I32(value);
  return w.Take();
}

std::string EmptyExpression() { return std::string(4, '\0'); }

struct PageBuilder {
  // With these defaults the page is readable, at version 110 with 21-byte property sets. Tests
  // change them to reach other read paths.
  int32_t version = 110;
  int32_t set_size = 21;
  std::vector<std::string> sets;  // by command type, each set_size bytes
  std::vector<std::string> commands;

  // Writes the header every command starts with. The caller then appends the fields that its type
  // needs.
  void Common(ByteWriter& w, uint8_t type_byte, int32_t line) {
    w.U8(type_byte);
    w.I32(0);  // indent
    w.U8(0);   // disabled
    w.U8(1);   // continue
    w.I32(line);
  }
  // Layout: the version, a byte 1, the set count, the set size, the raw sets, then the command
  // count and each command's bytes joined together.
  std::string Build() const {
    ByteWriter w;
    w.I32(version);
    w.U8(1);
    w.I32(static_cast<int32_t>(sets.size()));
    w.I32(set_size);
    for (const auto& s : sets) w.Chars(s);
    w.I32(static_cast<int32_t>(commands.size()));
    for (const auto& c : commands) w.Chars(c);
    return w.Take();
  }
};

TEST(PageRecord, PropertyBlocksFollowThePagesSetForTheType) {
  PageBuilder b;
  // One zeroed 21-byte set for each of the 61 type ids, so only kBoxNew's set names any property.
  b.sets.assign(61, std::string(21, '\0'));
  // 0x19 is binary 11001: bits 0, 3 and 4 of byte 0. The command therefore carries three
  // expressions, in ascending id order.
  b.sets[command_id::kBoxNew][0] = 0x19;  // PR_NAME (0), PR_LEFT (3), PR_TOP (4)
  ByteWriter c;
  b.Common(c, command_id::kBoxNew, 7);
  c.Chars(IntExpression(0) + IntExpression(3) + IntExpression(4));
  b.commands.push_back(c.Take());
  const std::string bytes = b.Build();
  const PageRecord page = ReadPageRecord(bytes);
  ASSERT_EQ(page.commands.size(), 1u);
  // The properties form field 0: one expression per set bit, each keeping its whole record bytes.
  const auto& block = page.commands[0].fields.at(0).expressions;
  ASSERT_EQ(block.size(), 3u);
  EXPECT_EQ(block[0].property_id, 0);
  EXPECT_EQ(block[1].property_id, 3);
  EXPECT_EQ(block[2].property_id, 4);
  EXPECT_EQ(block[2].record, IntExpression(4));
  EXPECT_EQ(page.commands[0].line, 7);
  EXPECT_EQ(WritePageRecord(page), bytes);
}

TEST(PageRecord, SetSizesOtherThan21KeepTheFirst21BytesOrLeaveTheRestZero) {
  for (int32_t size : {25, 10}) {
    PageBuilder b;
    b.set_size = size;
    b.sets.assign(61, std::string(static_cast<size_t>(size), '\0'));
    b.sets[command_id::kBoxNew][0] = 0x01;
    // Byte 9, bit 7 gives id 9 * 8 + 7 = 79. With size 10 this is the last byte the set has.
    b.sets[command_id::kBoxNew][9] = static_cast<char>(0x80);                  // PR_TOP... id 79, never created here
    if (size > 21) b.sets[command_id::kBoxNew][22] = static_cast<char>(0xFF);  // beyond 21: ignored
    const PageRecord page = ReadPageRecord(b.Build());
    const PropertySet set = page.SetOf(command_id::kBoxNew);
    EXPECT_TRUE(HasProperty(set, 0));
    EXPECT_TRUE(HasProperty(set, 79));
    // Bytes 10 to 20 are absent from the 10-byte set and zero in the 25-byte one, so both cases
    // read them as zero.
    for (int i = 10; i < 21; ++i) EXPECT_EQ(set[static_cast<size_t>(i)], 0) << size;
    // The write must still return byte 22 of the 25-byte set, even though SetOf ignores it.
    EXPECT_EQ(WritePageRecord(page), b.Build());
  }
}

TEST(PageRecord, TypeBytesAreMaskedAndFieldsFollowTheVersion) {
  for (int32_t version : {106, 107}) {
    PageBuilder b;
    b.version = version;
    ByteWriter call;
    b.Common(call, 0x85, 1);  // the top bit is ignored: id 5, Call
    call.String("sub.osb");
    call.I32(2);
    call.String("r");
    call.Chars(EmptyExpression());
    call.I32(1);
    call.Chars(IntExpression(9));
    b.commands.push_back(call.Take());
    ByteWriter wait;
    b.Common(wait, command_id::kWait, 2);
    wait.Chars(EmptyExpression() + IntExpression(100));
    // Version 107 adds a third expression to Wait. At 106 the reader must stop after two fields,
    // or the next command would be read from the wrong offset.
    if (version >= 107) wait.Chars(IntExpression(1));
    b.commands.push_back(wait.Take());
    const std::string bytes = b.Build();
    const PageRecord page = ReadPageRecord(bytes);
    // TypeId applies the mask, so 0x85 reads as kCall. The round trip below still needs the byte
    // 0x85 itself.
    EXPECT_EQ(page.commands[0].TypeId(), command_id::kCall);
    EXPECT_EQ(page.commands[0].fields[0].bytes, "sub.osb");
    EXPECT_EQ(page.commands[0].fields[4].expressions.size(), 1u);
    EXPECT_EQ(page.commands[1].fields.size(), version >= 107 ? 3u : 2u);
    EXPECT_EQ(WritePageRecord(page), bytes);
  }
}

TEST(PageRecord, PagesOutsideTheReadVersionsKeepTheirBody) {
  ByteWriter w;
  // Version 111 is newer than any version read. Everything after the version stays unparsed, so
  // the write returns it unchanged.
  w.I32(111);
  w.Chars("anything at all");
  const PageRecord newer = ReadPageRecord(w.Data());
  EXPECT_TRUE(newer.commands.empty());
  EXPECT_EQ(WritePageRecord(newer), w.Data());
  ByteWriter old;
  // Version 102 is older than the range read. Such a page does not throw; it reports itself
  // unreadable.
  old.I32(102);
  EXPECT_FALSE(ReadPageRecord(old.Data()).IsReadable());
}

TEST(PageRecord, DamagedPagesRaiseErrors) {
  PageBuilder b;
  ByteWriter calc;
  b.Common(calc, command_id::kCalc, 1);
  calc.Chars(IntExpression(5));
  b.commands.push_back(calc.Take());
  const std::string good = b.Build();
  // Every proper prefix, the empty one included, must throw rather than yield a partial page.
  for (size_t cut = 0; cut < good.size(); ++cut) {
    EXPECT_THROW(ReadPageRecord(std::string_view(good).substr(0, cut)), EOrvaError) << cut;
  }
  PageBuilder unknown;
  ByteWriter bad;
  // Type 61 must be rejected with the message checked below.
  unknown.Common(bad, 61, 1);
  unknown.commands.push_back(bad.Take());
  try {
    ReadPageRecord(unknown.Build());
    FAIL();
  } catch (const EOrvaError& e) {
    EXPECT_STREQ(e.what(), "不正なコマンド");
  }
  // Property sets that claim more bytes than the page holds.
  PageBuilder huge;
  // A single set claims 0x7FFFFFFF bytes while the page holds only one byte of set data, so the
  // read must throw.
  huge.set_size = 0x7FFFFFFF;
  huge.sets.push_back("x");
  EXPECT_THROW(ReadPageRecord(huge.Build()), EOrvaError);
}

}  // namespace
}  // namespace orva
