// Values: the conversion table, the text rules, shapes and element access.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/error.h"
#include "script/param_types.h"
#include "script/value_text.h"
#include "script_support.h"

namespace orva {
namespace {

// ParseIntText accepts leading spaces but no trailing ones, an optional sign, and hex after $, 0x,
// 0X or a bare x; anything outside int32 gives nullopt.
TEST(IntegerText, FollowsTheRule) {
  struct Case {
    const char* text;
    std::optional<int32_t> expected;
  };
  // Hex digits are read as a magnitude before the sign: $80000000 is 2147483648 and too large,
  // while -$80000000 is exactly the int32 minimum.
  const Case cases[] = {
      {"12", 12},
      {"  12", 12},
      {"-12", -12},
      {"+7", 7},
      {"$1F", 31},
      {"0x1F", 31},
      {"0X1f", 31},
      {"x1F", 31},
      {"-$10", -16},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<int32_t>::min()},
      {"2147483648", {}},
      {"$80000000", {}},
      {"-$80000000", std::numeric_limits<int32_t>::min()},
      {"12abc", {}},
      {"12 ", {}},
      {"", {}},
      {"   ", {}},
      {"-", {}},
      {"$", {}},
      {"3.9", {}},
      {"1e3", {}},
      {"99999999999999999999", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseIntText(c.text), c.expected) << c.text;
}

// Real text may have spaces on both sides, a sign, an exponent and a bare leading or trailing
// point; hex, a decimal comma, inf, nan and values beyond long double range give nullopt.
TEST(RealText, FollowsTheRule) {
  struct Case {
    const char* text;
    std::optional<long double> expected;
  };
  const Case cases[] = {
      {"2.5", 2.5L}, {" -2.5 ", -2.5L}, {"+1e3", 1000.0L}, {"1E-2", 0.01L}, {".5", 0.5L},  {"5.", 5.0L},
      {"12", 12.0L}, {"", {}},          {".", {}},         {"1e", {}},      {"1.2.3", {}}, {"$1F", {}},
      {"1,5", {}},   {"inf", {}},       {"nan", {}},       {"1e99999", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseRealText(c.text), c.expected) << c.text;
}

TEST(RealText, PrintsFifteenSignificantDigitsAndTheShortEForm) {
  struct Case {
    long double value;
    const char* text;
  };
  // Values round to fifteen significant digits first, then the E form is used for exponents from
  // 15 up and below -4, with no plus sign or leading zeros in the exponent; so 999999999999999.9
  // rounds to 1E15 while 1e14 and 0.0001 print in full.
  const Case cases[] = {
      {2.5L, "2.5"},
      {3.0L, "3"},
      {-0.125L, "-0.125"},
      {0.0L, "0"},
      {1e20L, "1E20"},
      {0.0001L, "0.0001"},
      {0.00001L, "1E-5"},
      {1.5e-5L, "1.5E-5"},
      {1e15L, "1E15"},
      {1e14L, "100000000000000"},
      {123456789012345.0L, "123456789012345"},
      {1.0L / 3, "0.333333333333333"},
      {2.0L / 3, "0.666666666666667"},
      {-1e-10L, "-1E-10"},
      {1234.5678L, "1234.5678"},
      {0.1L, "0.1"},
      {999999999999999.9L, "1E15"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatReal(c.value), c.text);
}

TEST(Conversions, FollowTheTable) {
  TParamInt i;
  // A text that is not integer text stores 0, whatever the value held before.
  i.SetStr("12abc");
  EXPECT_EQ(i.GetInt(), 0);
  i.SetStr(" 12");
  EXPECT_EQ(i.GetInt(), 12);
  i.SetStr("$1F");
  EXPECT_EQ(i.GetInt(), 31);
  i.SetStr("3.9");
  EXPECT_EQ(i.GetInt(), 0);
  // Reals are truncated toward zero: -2.7 becomes -2.
  i.SetFloat(-2.7L);
  EXPECT_EQ(i.GetInt(), -2);
  i.SetBool(true);
  EXPECT_EQ(i.GetInt(), 1);
  i.SetInt(-42);
  EXPECT_EQ(i.GetStr(), "-42");
  EXPECT_TRUE(i.GetBool());

  TParamFlag f;
  f.SetFloat(0.0L);
  EXPECT_FALSE(f.GetBool());
  // Only the exact uppercase text "TRUE" sets a flag from text.
  f.SetStr("true");
  EXPECT_FALSE(f.GetBool());
  f.SetStr("TRUE");
  EXPECT_TRUE(f.GetBool());
  EXPECT_EQ(f.GetStr(), "TRUE");
  EXPECT_EQ(f.GetFloat(), 1.0L);

  TParamFloat r;
  r.SetFloat(1e20L);
  EXPECT_EQ(r.GetStr(), "1E20");
  r.SetStr(" 2.5 ");
  EXPECT_EQ(r.GetFloat(), 2.5L);
  r.SetStr("abc");
  EXPECT_EQ(r.GetFloat(), 0.0L);
  // Truncation to 64 bits keeps the low 32.
  r.SetFloat(4294967301.9L);
  EXPECT_EQ(r.GetInt(), 5);

  TParamStr s;
  s.SetBool(false);
  EXPECT_EQ(s.GetStr(), "FALSE");
  s.SetFloat(0.5L);
  EXPECT_EQ(s.GetStr(), "0.5");
  EXPECT_EQ(s.GetFloat(), 0.5L);
  // The text "0.5" is not integer text, so reading it as an integer gives 0.
  EXPECT_EQ(s.GetInt(), 0);
}

TEST(Shapes, RowMajorAndScalarWritesDropTheShape) {
  TParamInt a;
  const int32_t dims[] = {3, 4};
  a.SetDims(dims);
  EXPECT_EQ(a.Count(), 12);
  EXPECT_EQ(a.DimCount(), 2);
  EXPECT_EQ(a.GetDim(1), 4);
  // A dimension index past the shape reports 1.
  EXPECT_EQ(a.GetDim(5), 1);
  // Row-major order puts element [1][2] of a 3 by 4 shape at 1 * 4 + 2 = 6.
  a.SetIntAt(1 * 4 + 2, 99);
  EXPECT_EQ(a.GetIntAt(6), 99);
  // A scalar write drops the shape back to one element with no dimensions.
  a.SetInt(5);
  EXPECT_EQ(a.Count(), 1);
  EXPECT_TRUE(a.Dims().empty());
  EXPECT_EQ(a.GetInt(), 5);
}

TEST(Shapes, BadShapesAndIndicesFailWithTheirMessages) {
  TParamStr a;
  const int32_t bad[] = {2, 0};
  try {
    // A zero in any dimension is refused, and the message lists the whole shape.
    a.SetDims(bad);
    FAIL();
  } catch (const EOrvaError& e) {
    EXPECT_STREQ(e.what(), "配列の要素数[2,0]が不正です");
  }
  // A shape beyond what the player holds is refused the same way, before allocating.
  const int32_t huge[] = {65536, 65536};
  // 65536 * 65536 is 2^32 elements.
  EXPECT_THROW(a.SetDims(huge), EOrvaError);
  // A refused shape leaves the value as it was, a single element.
  EXPECT_EQ(a.Count(), 1);
  // On a scalar only index 0 is valid; both neighbours throw and leave the value empty.
  for (int32_t index : {-1, 1}) {
    try {
      a.SetStrAt(index, "x");
      FAIL();
    } catch (const EOrvaError& e) {
      EXPECT_STREQ(e.what(), "配列の添字が不正です");
    }
  }
  EXPECT_EQ(a.GetStr(), "");
}

TEST(Shapes, SetCountKeepsElementsAndConvertFromConverts) {
  TParamInt a;
  const int32_t dims[] = {2, 2};
  a.SetDims(dims);
  for (int32_t i = 0; i < 4; ++i) a.SetIntAt(i, i + 1);
  // Growing the count keeps the existing elements in order and fills the new ones with 0.
  a.SetCount(6);
  EXPECT_EQ(a.GetIntAt(3), 4);
  EXPECT_EQ(a.GetIntAt(5), 0);
  TParamStr s;
  // ConvertFrom keeps the 2 by 2 shape and converts each element to text; it yields the 4 elements
  // of that shape, not the 6 that SetCount gave a.
  s.ConvertFrom(a);
  EXPECT_EQ(s.DimCount(), 2);
  EXPECT_EQ(s.Count(), 4);
  EXPECT_EQ(s.GetStrAt(3), "4");
}

TEST(CopyFrom, NeedsTheSameClass) {
  TParamInt a;
  TParamInt b;
  const int32_t dims[] = {3};
  b.SetDims(dims);
  b.SetIntAt(2, 7);
  // CopyFrom takes both the shape and the elements.
  a.CopyFrom(b);
  EXPECT_EQ(a.Count(), 3);
  EXPECT_EQ(a.GetIntAt(2), 7);
  TParamStr s;
  try {
    // Copying between different classes throws instead of converting.
    s.CopyFrom(a);
    FAIL();
  } catch (const EOrvaError& e) {
    EXPECT_STREQ(e.what(), "CopyMem:変数の型があいません");
  }
}

TEST(FindStr, ExactCaseInsensitiveAndPartial) {
  TParamStr a;
  const int32_t dims[] = {3};
  a.SetDims(dims);
  a.SetStrAt(0, "apple");
  a.SetStrAt(1, "Banana");
  a.SetStrAt(2, "cherry");
  // The second argument makes the match case-sensitive and the third allows a match anywhere
  // inside an element; the result is the first matching index counted from 0, or -1.
  EXPECT_EQ(a.FindStr("banana", true, false), -1);
  EXPECT_EQ(a.FindStr("banana", false, false), 1);
  EXPECT_EQ(a.FindStr("ERR", false, true), 2);
  EXPECT_EQ(a.FindStr("ERR", true, true), -1);
  EXPECT_EQ(a.FindStr("", true, true), 0) << "an empty text is part of every element";
  EXPECT_EQ(a.FindStr("rry", true, true), 2);
  EXPECT_EQ(a.FindStr("cherry!", true, true), -1);
  TParamInt n;
  n.SetInt(42);
  // A non-string value is searched by its text.
  EXPECT_EQ(n.FindStr("42", true, false), 0);
}

TEST(ValueRecords, RoundTripEveryClass) {
  TParamCollection store;
  std::vector<std::unique_ptr<TCustomParam>> values;
  // Builds one value of each type from PT_INT to PT_STR, each 2 by 3, with element 4 set from the
  // text "1" through that type's own conversion.
  for (uint8_t type = PT_INT; type <= PT_STR; ++type) {
    auto v = NewParam(type);
    const int32_t dims[] = {2, 3};
    v->SetDims(dims);
    v->SetStrAt(4, "1");
    values.push_back(std::move(v));
  }
  for (const auto& v : values) {
    ByteWriter w;
    v->WriteTo(w);
    auto copy = NewParam(v->VarType());
    ByteReader r(w.Data());
    copy->ReadFrom(r, &store);
    // AtEnd shows that ReadFrom consumes exactly the bytes WriteTo produced.
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(copy->Dims(), v->Dims());
    EXPECT_EQ(copy->GetStrAt(4), v->GetStrAt(4));
  }
}

TEST(ValueRecords, CountsBeyondTheBytesLeftAreRefused) {
  // D = 1, dims {1}, N = 1000 with four bytes present.
  const std::string bytes("\x01\x00\x00\x00\x01\x00\x00\x00\xE8\x03\x00\x00\x01\x00\x00\x00", 16);
  TParamInt v;
  ByteReader r(bytes);
  // The count is checked against the bytes left, and the refused read leaves the value a single
  // element.
  EXPECT_THROW(v.ReadFrom(r, nullptr), EOrvaError);
  EXPECT_EQ(v.Count(), 1);
}

}  // namespace
}  // namespace orva
