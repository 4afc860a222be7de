// Record tables: field conversions, selection, sorting, and the blocks saves keep them in.

#include <gtest/gtest.h>

#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/encoding.h"
#include "script/builtins/record_table_manager.h"
#include "script/param_types.h"

namespace orva {
namespace {

// Field indexes of the table MakeTable builds, in the order its fields are added.
enum Field { kInt, kReal, kFlag, kText };

// Builds one field of each kind, with the text field declared 4 long, and one record, so every
// case reads and writes record 0.
TDBTable MakeTable() {
  TDBTable t("t", 0);
  t.AddField("i", PT_INT, 0);
  t.AddField("r", PT_FLOAT, 0);
  t.AddField("f", PT_BOOL, 0);
  t.AddField("s", PT_STR, 4);
  t.Append();
  return t;
}

// Written through one kind, read back through another: the conversions of every field kind.
TEST(RecordTable, FieldsConvertOnWriteAndRead) {
  // Each case writes through one setter into one field, then states what GetStr and GetInt read
  // back.
  struct Case {
    const char* what;
    Field field;
    std::function<void(TDBTable&, int32_t f)> write;
    std::string as_text;
    int32_t as_int;
  };
  // Reals round half to even: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2, and 6.5 written into an
  // integer field stores 6. The text " $1F" reads as 31, with 1F taken as hexadecimal after the
  // dollar sign. A flag reads back as the text TRUE or FALSE, and only the exact upper-case word
  // sets it. Text is cut to 4 bytes, so 1234567 is stored as "1234".
  const Case cases[] = {
      {"real 2.5 read as integer rounds to even", kReal, [](TDBTable& t, int32_t f) { t.SetFloat(0, f, 2.5L); }, "2.5",
       2},
      {"real 3.5 rounds up to even", kReal, [](TDBTable& t, int32_t f) { t.SetFloat(0, f, 3.5L); }, "3.5", 4},
      {"real -2.5 rounds to even", kReal, [](TDBTable& t, int32_t f) { t.SetFloat(0, f, -2.5L); }, "-2.5", -2},
      {"real written into an integer rounds", kInt, [](TDBTable& t, int32_t f) { t.SetFloat(0, f, 6.5L); }, "6", 6},
      {"text that is no real stores 0", kReal, [](TDBTable& t, int32_t f) { t.SetStr(0, f, "x1"); }, "0", 0},
      {"text into an integer follows the integer text rule", kInt,
       [](TDBTable& t, int32_t f) { t.SetStr(0, f, " $1F"); }, "31", 31},
      {"integer into a flag stores non-zero", kFlag, [](TDBTable& t, int32_t f) { t.SetInt(0, f, -9); }, "TRUE", 1},
      {"only exactly TRUE sets a flag", kFlag, [](TDBTable& t, int32_t f) { t.SetStr(0, f, "true"); }, "FALSE", 0},
      {"a flag into text", kText, [](TDBTable& t, int32_t f) { t.SetBool(0, f, true); }, "TRUE", 0},
      {"text is cut to the declared length", kText, [](TDBTable& t, int32_t f) { t.SetStr(0, f, "abcdef"); }, "abcd",
       0},
      {"a number into text", kText, [](TDBTable& t, int32_t f) { t.SetInt(0, f, 1234567); }, "1234", 1234},
      {"a real into text", kText, [](TDBTable& t, int32_t f) { t.SetFloat(0, f, 0.5L); }, "0.5", 0},
  };
  for (const Case& c : cases) {
    TDBTable t = MakeTable();
    c.write(t, c.field);
    EXPECT_EQ(t.GetStr(0, c.field), c.as_text) << c.what;
    EXPECT_EQ(t.GetInt(0, c.field), c.as_int) << c.what;
  }
  TDBTable t = MakeTable();
  // Untouched fields read across kinds: a zero flag reads as real 0, and empty text reads as
  // false.
  EXPECT_EQ(t.GetFloat(0, kFlag), 0.0L);
  EXPECT_EQ(t.GetBool(0, kText), false);
  // A double-byte character may be cut in half.
  const std::string kana = Utf8ToCp932("あいう");
  // CP932 stores each of these three kana in two bytes, so the 6-byte text keeps only its first 4
  // bytes; the cut counts bytes, not characters.
  t.SetStr(0, kText, kana);
  EXPECT_EQ(t.GetStr(0, kText), kana.substr(0, 4));
  // Access out of range is reported: record 1 and field 4 do not exist, so the getters return an
  // empty optional and the setters return false.
  EXPECT_FALSE(t.GetInt(1, kInt).has_value());
  EXPECT_FALSE(t.GetStr(0, 4).has_value());
  EXPECT_FALSE(t.SetInt(0, -1, 1));
  EXPECT_FALSE(t.SetCurrent(1));
}

TEST(RecordTable, AddedFieldsGrowEveryRecordWithZeros) {
  TDBTable t("t", 0);
  t.AddField("a", PT_INT, 0);
  t.Append();
  t.SetInt(0, 0, 42);
  t.Append();
  // AddField returns the new field's index, or -1 when the kind is 0 or the declared length is too
  // large.
  EXPECT_EQ(t.AddField("b", PT_STR, 3), 1);
  EXPECT_EQ(t.AddField("a", PT_FLOAT, 0), 2) << "a taken name is accepted again";
  EXPECT_EQ(t.AddField("bad", 0, 0), -1);
  EXPECT_EQ(t.AddField("huge", PT_STR, 2147483647), -1);
  // The record length sums the field sizes: 4 for the integer, 3 + 1 for text of length 3, and 10
  // for the real, kept as 80 bits, giving 18.
  EXPECT_EQ(t.Fields().RecordLength(), 4 + 4 + 10);
  EXPECT_EQ(t.GetInt(0, 0), 42);
  EXPECT_EQ(t.GetStr(1, 1), "");
  EXPECT_EQ(t.GetFloat(0, 2), 0.0L);
  // Name lookup ignores case and finds the first of two repeated names, so "A" gives index 0.
  EXPECT_EQ(t.Fields().Find("A"), 0);
}

// A table of names, numbers and flags for selecting and sorting.
TDBTable People() {
  // Rows by index: 0 Ann 30 tall 1.5, 1 bob 25 short 2.0, 2 cde 30 short 1.5, 3 ann 41 tall 0.5;
  // the case-sensitive cases rely on the mixed case of the names.
  TDBTable t("people", 0);
  t.AddField("name", PT_STR, 10);
  t.AddField("age", PT_INT, 0);
  t.AddField("tall", PT_BOOL, 0);
  t.AddField("score", PT_FLOAT, 0);
  const struct {
    const char* name;
    int32_t age;
    bool tall;
    long double score;
  } rows[] = {{"Ann", 30, true, 1.5L}, {"bob", 25, false, 2.0L}, {"cde", 30, false, 1.5L}, {"ann", 41, true, 0.5L}};
  for (const auto& row : rows) {
    t.Append();
    const int32_t r = t.Current();
    t.SetStr(r, 0, row.name);
    t.SetInt(r, 1, row.age);
    t.SetBool(r, 2, row.tall);
    t.SetFloat(r, 3, row.score);
  }
  return t;
}

// Builds a one-dimensional parameter of kind Param holding the values in order; only the if
// constexpr branch that matches Param is instantiated.
template <typename Param, typename T>
std::unique_ptr<TCustomParam> ArrayOf(std::initializer_list<T> values) {
  auto v = std::make_unique<Param>();
  const int32_t n = static_cast<int32_t>(values.size());
  v->SetDims(std::span<const int32_t>(&n, 1));
  int32_t i = 0;
  for (const T& x : values) {
    if constexpr (std::is_same_v<Param, TParamStr>) v->SetStrAt(i++, x);
    if constexpr (std::is_same_v<Param, TParamInt>) v->SetIntAt(i++, x);
    if constexpr (std::is_same_v<Param, TParamFloat>) v->SetFloatAt(i++, x);
    if constexpr (std::is_same_v<Param, TParamFlag>) v->SetBoolAt(i++, x);
  }
  return v;
}

// Select returns, in record order, the indexes of the records where every keyed field equals its
// paired value, compared as the kind of the values array.
TEST(RecordTable, SelectComparesByTheValuesType) {
  const TDBTable t = People();
  struct Case {
    const char* what;
    std::unique_ptr<TCustomParam> keys;
    std::unique_ptr<TCustomParam> values;
    bool ignore_case;
    bool partial;
    std::vector<int32_t> expected;
  };
  std::vector<Case> cases;
  cases.push_back(
      {"integers", ArrayOf<TParamStr, const char*>({"age"}), ArrayOf<TParamInt, int32_t>({30}), false, false, {0, 2}});
  // Key names ignore case and every key must match; the flag compares with 1 as true, which leaves
  // only Ann.
  cases.push_back({"two keys",
                   ArrayOf<TParamStr, const char*>({"AGE", "tall"}),
                   ArrayOf<TParamInt, int32_t>({30, 1}),
                   false,
                   false,
                   {0}});
  cases.push_back({"reals",
                   ArrayOf<TParamStr, const char*>({"score"}),
                   ArrayOf<TParamFloat, long double>({1.5L}),
                   false,
                   false,
                   {0, 2}});
  cases.push_back(
      {"flags", ArrayOf<TParamStr, const char*>({"tall"}), ArrayOf<TParamFlag, bool>({false}), false, false, {1, 2}});
  cases.push_back({"exact text",
                   ArrayOf<TParamStr, const char*>({"name"}),
                   ArrayOf<TParamStr, const char*>({"ann"}),
                   false,
                   false,
                   {3}});
  cases.push_back({"text ignoring case",
                   ArrayOf<TParamStr, const char*>({"name"}),
                   ArrayOf<TParamStr, const char*>({"ANN"}),
                   true,
                   false,
                   {0, 3}});
  // Partial matching asks whether the field's text lies inside the searched value, not the
  // reverse: "cde" is inside "abcdef".
  cases.push_back({"field text inside the value",
                   ArrayOf<TParamStr, const char*>({"name"}),
                   ArrayOf<TParamStr, const char*>({"abcdef"}),
                   false,
                   true,
                   {2}});
  cases.push_back({"partial ignoring case",
                   ArrayOf<TParamStr, const char*>({"name"}),
                   ArrayOf<TParamStr, const char*>({"xBOBx"}),
                   true,
                   true,
                   {1}});
  // One key that names no field empties the whole selection.
  cases.push_back({"a key that names no field",
                   ArrayOf<TParamStr, const char*>({"age", "nothing"}),
                   ArrayOf<TParamInt, int32_t>({30, 1}),
                   false,
                   false,
                   {}});
  // Here the second key has no paired value and is skipped, so only bob at 25 matches.
  cases.push_back({"more keys than values",
                   ArrayOf<TParamStr, const char*>({"age", "nothing"}),
                   ArrayOf<TParamInt, int32_t>({25}),
                   false,
                   false,
                   {1}});
  for (const Case& c : cases)
    EXPECT_EQ(t.Select(c.keys.get(), c.values.get(), c.ignore_case, c.partial), c.expected) << c.what;
  EXPECT_EQ(t.Select(nullptr, nullptr, false, false), (std::vector<int32_t>{0, 1, 2, 3}));
}

// Sort orders by each key in turn, each in its own direction, and skips a key that names no field.
TEST(RecordTable, SortsByKeysInTurnAndKeepsCurrentsIndex) {
  TDBTable t = People();
  // Current is a position, not a record: after the sort it still reads 1 even though bob has moved
  // to the end.
  t.SetCurrent(1);
  const auto keys = ArrayOf<TParamStr, const char*>({"age", "nothing", "name"});
  const auto descending = ArrayOf<TParamFlag, bool>({true, false, false});
  t.Sort(*keys, *descending);
  std::vector<std::string> names;
  for (int32_t r = 0; r < t.RecordCount(); ++r) names.push_back(*t.GetStr(r, 0));
  // Ages in descending order put ann (41) first and bob (25) last; the two aged 30 fall to
  // ascending name order, Ann before cde.
  EXPECT_EQ(names, (std::vector<std::string>{"ann", "Ann", "cde", "bob"}));
  EXPECT_EQ(t.Current(), 1);

  const auto by_name = ArrayOf<TParamStr, const char*>({"name"});
  const auto down = ArrayOf<TParamFlag, bool>({true});
  t.Sort(*by_name, *down);
  names.clear();
  for (int32_t r = 0; r < t.RecordCount(); ++r) names.push_back(*t.GetStr(r, 0));
  // Names compare by byte value with case included, so descending order puts "ann" above "Ann".
  EXPECT_EQ(names, (std::vector<std::string>{"cde", "bob", "ann", "Ann"}));
}

// LoadTsv reads the first line as a header of tab-separated columns, each a name with an optional
// kind and length, and each later line as one record.
TEST(RecordTable, TsvHeaderMakesFieldsAndLinesMakeRecords) {
  TDBTable t("t", 0);
  // In the second line, backslash-quote, backslash-backslash and backslash-n become a quote, a
  // backslash and a carriage return with line feed. The empty line adds no record, and "x" adds a
  // record whose integer reads 0.
  t.LoadTsv({"id int\tname str 10\tnote", "7\tab\\\"c\\\\\\nd\tfree", "", "x"});
  ASSERT_EQ(t.Fields().Count(), 3);
  EXPECT_EQ(t.Fields().Field(0).type, PT_INT);
  // A text field's size is its declared length plus one, so "str 10" gives 11.
  EXPECT_EQ(t.Fields().Field(1).size, 11);
  EXPECT_EQ(t.Fields().Field(2).size, 81) << "strings default to 80 bytes";
  ASSERT_EQ(t.RecordCount(), 2);
  EXPECT_EQ(t.GetInt(0, 0), 7);
  EXPECT_EQ(t.GetStr(0, 1), "ab\"c\\\r\nd");
  EXPECT_EQ(t.GetInt(1, 0), 0);

  t.LoadTsv({"a int\t\tb int", "1\t2\t3"});
  EXPECT_EQ(t.Fields().Count(), 0) << "an empty name clears the fields and ends the load";
  EXPECT_EQ(t.RecordCount(), 0);
}

// The byte layout of a block, read and written from the same bytes.
TEST(RecordTableBlocks, LayoutOfAGameBlock) {
  // The expected bytes are written field by field without the manager, so any change to the layout
  // SaveTables writes shows up as a mismatch.
  ByteWriter expected;
  expected.I32(100);
  expected.I32(1);
  expected.U8(0);
  expected.String("T");
  expected.U8(0);
  expected.I32(2);
  expected.I32(4);
  expected.String("n");
  expected.U8(PT_INT);
  expected.I32(3);
  expected.String("s");
  expected.U8(PT_STR);
  expected.I32(1);
  // The record holds the integer 5 in four bytes, then "ab" and a zero byte, because "abc" is cut
  // to the declared length 2.
  expected.Chars(
      std::string("\x05\x00\x00\x00"
                  "ab\x00",
                  7));
  expected.I32(0);
  expected.String("T");

  TDBManager tables;
  tables.Create("T", 0);
  TDBTable& t = *tables.Active();
  t.AddField("n", PT_INT, 0);
  t.AddField("s", PT_STR, 2);
  t.Append();
  t.SetInt(0, 0, 5);
  t.SetStr(0, 1, "abc");
  ByteWriter written;
  tables.SaveTables(written, 0);
  EXPECT_EQ(written.Data(), expected.Data());

  TDBManager read;
  ByteReader reader(expected.Data());
  // Loading the same bytes must consume them exactly and leave the table active with record 0
  // current.
  read.LoadTables(reader, 0);
  EXPECT_TRUE(reader.AtEnd());
  ASSERT_NE(read.Active(), nullptr);
  EXPECT_EQ(read.Active()->Name(), "T");
  EXPECT_EQ(read.Active()->GetStr(0, 1), "ab");
  EXPECT_EQ(read.Active()->Current(), 0);
}

// Tables created with status 0 and 1 are saved into separate blocks, and loading a block replaces
// only the tables of its own status.
TEST(RecordTableBlocks, GameAndStatusTablesTravelSeparately) {
  TDBManager source;
  source.Create("game", 0);
  source.Active()->AddField("x", PT_FLOAT, 0);
  source.Active()->Append();
  source.Active()->SetFloat(0, 0, 0.1L);
  source.Create("status", 1);
  source.Active()->AddField("y", PT_STR, 5);
  // Table names match regardless of case, so "GAME" activates "game".
  source.SetActive("GAME");
  ByteWriter game;
  source.SaveTables(game, 0);
  ByteWriter status;
  source.SaveTables(status, 1);

  TDBManager target;
  target.Create("old game", 0);
  target.Create("old status", 1);
  ByteReader game_reader(game.Data());
  target.LoadTables(game_reader, 0);
  EXPECT_EQ(target.Find("old game"), -1);
  EXPECT_GE(target.Find("old status"), 0) << "status tables survive a game load";
  ASSERT_NE(target.Active(), nullptr);
  EXPECT_EQ(target.Active()->Name(), "game");
  EXPECT_EQ(target.Active()->GetFloat(0, 0), 0.1L) << "reals keep all 80 bits";

  ByteReader status_reader(status.Data());
  target.LoadTables(status_reader, 1);
  EXPECT_EQ(target.Find("old status"), -1);
  EXPECT_GE(target.Find("status"), 0);
  EXPECT_EQ(target.Active(), nullptr) << "loading a block resets the active table";

  // Removes the status-0 tables, which leaves the single status table.
  target.DeleteGameTables();
  EXPECT_EQ(target.Find("game"), -1);
  EXPECT_EQ(target.Count(), 1);

  // After a new game a status table may take the saved game table's name; loading that game
  // again makes its own table active, not the status table.
  target.Create("Game", 1);
  ByteReader again(game.Data());
  target.LoadTables(again, 0);
  ASSERT_NE(target.Active(), nullptr);
  EXPECT_EQ(target.Active()->Status(), 0);
  EXPECT_EQ(target.Active()->Name(), "game");
}

}  // namespace
}  // namespace orva
