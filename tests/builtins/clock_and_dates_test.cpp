// Date-times as day numbers, the clock rows and the font list rows.

#include <gtest/gtest.h>

#include <limits>

#include "core/error.h"
#include "platform/clock.h"
#include "platform/font_catalogue.h"
#include "script/builtins/date_time.h"
#include "script/builtins/installed_fonts.h"
#include "script/builtins/player_rows.h"
#include "script/builtins/system_variable_rows.h"
#include "script/param_collection.h"

namespace orva {
namespace {

// Day 0 is 1899-12-30 and each whole unit is one day, negative before it; 1900 is no leap year, so
// 1900-03-01 is 2 + 31 + 28 = 61. day_of_week runs 1 for Sunday to 7 for Saturday: 1899-12-30 was
// a Saturday (7), 2001-01-01 a Monday (2).
TEST(DateTime, DayNumbersCountFromTheEndOf1899) {
  struct Case {
    int32_t year, month, day;
    long double number;
    int32_t week;
  };
  const Case cases[] = {
      {1899, 12, 30, 0, 7},    {1900, 1, 1, 2, 2},    {1900, 3, 1, 61, 5},        {2001, 1, 1, 36892, 2},
      {2000, 2, 29, 36585, 3}, {1, 1, 1, -693593, 2}, {9999, 12, 31, 2958465, 6}, {1899, 12, 29, -1, 6},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeDate(c.year, c.month, c.day), c.number) << c.year << "-" << c.month << "-" << c.day;
    const DateParts parts = DecodeDate(c.number);
    EXPECT_EQ(parts.year, c.year);
    EXPECT_EQ(parts.month, c.month);
    EXPECT_EQ(parts.day, c.day);
    EXPECT_EQ(parts.day_of_week, c.week);
  }
  // Invalid dates throw: 29 February of a common year, years outside 1 to 9999, month 13, 31 April
  // and day 0.
  for (const auto& [y, m, d] :
       {std::tuple{1900, 2, 29}, {2001, 2, 29}, {0, 1, 1}, {10000, 1, 1}, {2001, 13, 1}, {2001, 4, 31}, {2001, 1, 0}}) {
    EXPECT_THROW(EncodeDate(y, m, d), EOrvaError) << y << "-" << m << "-" << d;
  }
  EXPECT_EQ(DecodeDate(-700000).year, 0) << "dates before the year 1 decode to zeros";
}

TEST(DateTime, TimesRoundToTheMillisecond) {
  // A time is a fraction of a day, so noon is exactly one half.
  EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5L);
  EXPECT_THROW(EncodeTime(24, 0, 0, 0), EOrvaError);
  EXPECT_THROW(EncodeTime(0, 60, 0, 0), EOrvaError);
  EXPECT_THROW(EncodeTime(0, 0, -1, 0), EOrvaError);

  // 36892 is 2001-01-01; only the fraction after the day number gives the time.
  const TimeParts t = DecodeTime(36892.0L + EncodeTime(18, 30, 15, 250));
  EXPECT_EQ(t.hour, 18);
  EXPECT_EQ(t.minute, 30);
  EXPECT_EQ(t.second, 15);
  EXPECT_EQ(t.millisecond, 250);
  // A moment before midnight within half a millisecond is midnight of the next day.
  EXPECT_EQ(DecodeDate(0.9999999999L).day, 31);
  EXPECT_EQ(DecodeTime(0.9999999999L).hour, 0);
  // Before 1899 the time of day still counts forward from midnight.
  EXPECT_EQ(DecodeTime(-1.25L).hour, 6);
  // -1.25 is day -1, 1899-12-29, with 0.25 of a day (06:00) counted forward from its midnight.
  EXPECT_EQ(DecodeDate(-1.25L).day, 29);
  // NaN and numbers far beyond the date range throw rather than decode.
  EXPECT_THROW(DecodeDate(std::numeric_limits<long double>::quiet_NaN()), EOrvaError);
  EXPECT_THROW(DecodeTime(1e300L), EOrvaError);
}

// Every Now call adds one to calls and returns that count as the second, so @Sec shows how many
// times the clock was read.
class CountingClock final : public platform::Clock {
 public:
  uint32_t TickCount() const override { return 0; }
  platform::LocalDateTime Now() const override {
    ++calls;
    platform::LocalDateTime t;
    t.year = 2024;
    t.month = 2;
    t.day = 29;
    t.hour = 13;
    t.minute = 45;
    t.second = static_cast<int>(calls);
    t.day_of_week = 5;
    return t;
  }
  mutable int calls = 0;
};

TEST(ClockRows, LocalTimeIsTakenOncePerClockStep) {
  CountingClock clock;
  uint32_t step = 0;
  SystemVariableRows rows;
  // The step function decides when the time is read again: all reads at the same step share one
  // Now call.
  RegisterClockRows(rows, clock, [&] { return step; });
  TParamCollection store;
  store.SetSystemHost(&rows);
  auto read = [&](const char* name) { return store.FindVar(name)->Value()->GetInt(); };
  // Seven rows read at step 0 cost a single clock call.
  EXPECT_EQ(read("@Year"), 2024);
  EXPECT_EQ(read("@Month"), 2);
  EXPECT_EQ(read("@Day"), 29);
  EXPECT_EQ(read("@Week"), 5);
  EXPECT_EQ(read("@Hour"), 13);
  EXPECT_EQ(read("@Min"), 45);
  EXPECT_EQ(read("@Sec"), 1);
  EXPECT_EQ(clock.calls, 1);
  // A new step makes the next read take the time afresh; row names match regardless of case, as
  // "@sec" shows.
  step = 16;
  EXPECT_EQ(read("@Sec"), 2);
  EXPECT_EQ(read("@sec"), 2);
  EXPECT_EQ(clock.calls, 2);
  store.FindVar("@Year")->Value()->SetInt(1999);
  EXPECT_EQ(read("@Year"), 2024) << "the clock rows ignore writes";
  store.SetSystemHost(nullptr);
}

// Names starting with "@" and empty names are dropped, duplicates kept once, the rest sorted and
// joined with CR LF; with the flag set, only fixed-pitch fonts remain.
TEST(FontRows, NamesAreFilteredSortedAndJoined) {
  const std::vector<InstalledFont> fonts = {{"b font", false}, {"@vertical", true}, {"A fixed", true},
                                            {"c fixed", true}, {"b font", false},   {"", true}};
  EXPECT_EQ(FontListText(fonts, false), "A fixed\r\nb font\r\nc fixed");
  EXPECT_EQ(FontListText(fonts, true), "A fixed\r\nc fixed");
  EXPECT_EQ(FontListText({}, false), "");
  EXPECT_EQ(FontListText({{" spaced", false}, {"z tail ", false}}, false), "spaced\r\nz tail")
      << "the list is trimmed at its ends";

  SystemVariableRows rows;
  int listed = 0;
  // The lister counts its calls, showing both rows share one listing.
  RegisterFontRows(rows, [&] {
    ++listed;
    return fonts;
  });
  TParamCollection store;
  store.SetSystemHost(&rows);
  EXPECT_EQ(store.FindVar("@FixedFonts")->Value()->GetStr(), "A fixed\r\nc fixed");
  EXPECT_EQ(store.FindVar("@Fonts")->Value()->GetStr(), "A fixed\r\nb font\r\nc fixed");
  EXPECT_EQ(listed, 1) << "the fonts are listed once";
  store.SetSystemHost(nullptr);
}

class FixedCatalogue : public platform::FontCatalogue {
 public:
  // Names are UTF-8, as a platform catalogue returns them.
  std::vector<platform::FontFamily> JapaneseFamilies() const override {
    // "ＭＳ ゴシック" and a name with a character Shift-JIS lacks.
    return {{"\xEF\xBC\xAD\xEF\xBC\xB3 \xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF", true},
            {"Emoji \xF0\x9F\x98\x80", false},
            {"IPAexMincho", false}};
  }
};

// Each name is converted to Shift-JIS; a name holding a character Shift-JIS lacks is left out,
// while order and the fixed-pitch flag of the rest are kept.
TEST(FontRows, CatalogueNamesBecomeShiftJisAndUnconvertibleOnesAreLeftOut) {
  const std::vector<InstalledFont> fonts = ListInstalledJapaneseFonts(FixedCatalogue());
  ASSERT_EQ(fonts.size(), 2u);
  EXPECT_EQ(fonts[0].name, "\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E");
  EXPECT_TRUE(fonts[0].fixed_pitch);
  EXPECT_EQ(fonts[1].name, "IPAexMincho");
  EXPECT_FALSE(fonts[1].fixed_pitch);
}

}  // namespace
}  // namespace orva
