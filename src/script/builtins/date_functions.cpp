// Dates and times.

#include <array>

#include "core/encoding.h"
#include "script/builtins/builtin_args.h"
#include "script/builtins/builtin_context.h"
#include "script/builtins/date_time.h"

namespace orva {
namespace {

void EncodeDateBody(BuiltinContext&, FunctionCall& c) {
  // Year, month and day are read as integers, and the encoded date is returned as a float.
  c.dest.SetFloat(EncodeDate(ArgInt(c, 0), ArgInt(c, 1), ArgInt(c, 2)));
}

void EncodeTimeBody(BuiltinContext&, FunctionCall& c) {
  // Hour, minute and second are encoded with a fourth part of 0.
  c.dest.SetFloat(EncodeTime(ArgInt(c, 0), ArgInt(c, 1), ArgInt(c, 2), 0));
}

// The parts go to the arguments that refer to variables (the element each names).
void WriteParts(FunctionCall& c, int32_t a, int32_t b, int32_t d) {
  // Arguments 1, 2 and 3 receive the three parts in order. A missing argument, or one that holds a
  // plain value, is skipped, so a call with only a year variable writes just the year.
  const int32_t values[3] = {a, b, d};
  for (size_t k = 0; k < 3; ++k) {
    const size_t i = k + 1;
    if (i < c.args.size() && c.args[i] && c.args[i]->IsReference()) c.args[i]->SetInt(values[k]);
  }
}

void DecodeDateBody(BuiltinContext&, FunctionCall& c) {
  // Argument 0 is the encoded value; the call's own result is not set.
  const DateParts parts = DecodeDate(ArgFloat(c, 0));
  WriteParts(c, parts.year, parts.month, parts.day);
}

void DecodeTimeBody(BuiltinContext&, FunctionCall& c) {
  const TimeParts parts = DecodeTime(ArgFloat(c, 0));
  WriteParts(c, parts.hour, parts.minute, parts.second);
}

// Each getter decodes the whole value and keeps a single part.
void GetYear(BuiltinContext&, FunctionCall& c) { c.dest.SetInt(DecodeDate(ArgFloat(c, 0)).year); }
void GetMonth(BuiltinContext&, FunctionCall& c) { c.dest.SetInt(DecodeDate(ArgFloat(c, 0)).month); }
void GetDay(BuiltinContext&, FunctionCall& c) { c.dest.SetInt(DecodeDate(ArgFloat(c, 0)).day); }
void GetHour(BuiltinContext&, FunctionCall& c) { c.dest.SetInt(DecodeTime(ArgFloat(c, 0)).hour); }
void GetMin(BuiltinContext&, FunctionCall& c) { c.dest.SetInt(DecodeTime(ArgFloat(c, 0)).minute); }
void GetSec(BuiltinContext&, FunctionCall& c) { c.dest.SetInt(DecodeTime(ArgFloat(c, 0)).second); }
void GetWeek(BuiltinContext&, FunctionCall& c) { c.dest.SetInt(DecodeDate(ArgFloat(c, 0)).day_of_week); }

// Index 0 .. 6 of a day of the week, or nothing for a date before the year 1.
const std::string* DayName(const std::array<std::string, 7>& names, long double t) {
  // day_of_week runs from 1 for Sunday to 7 and is shifted to the 0-based index, so 3 picks
  // names[2]. Any other value gives null.
  const int32_t week = DecodeDate(t).day_of_week;
  return week >= 1 && week <= 7 ? &names[static_cast<size_t>(week - 1)] : nullptr;
}

void GetWeekStr(BuiltinContext&, FunctionCall& c) {
  static const std::array<std::string, 7> kNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                    "Thursday", "Friday", "Saturday"};
  const std::string* name = DayName(kNames, ArgFloat(c, 0));
  // A day without a name gives an empty string.
  c.dest.SetStr(name != nullptr ? *name : std::string());
}

void GetWeekJStr(BuiltinContext&, FunctionCall& c) {
  // The names are converted to Cp932 once, when the static is first initialised on the first call.
  static const std::array<std::string, 7> kNames = {Utf8ToCp932("日"), Utf8ToCp932("月"), Utf8ToCp932("火"),
                                                    Utf8ToCp932("水"), Utf8ToCp932("木"), Utf8ToCp932("金"),
                                                    Utf8ToCp932("土")};
  const std::string* name = DayName(kNames, ArgFloat(c, 0));
  c.dest.SetStr(name != nullptr ? *name : std::string());
}

// Each row ties a function id to its body.
constexpr BuiltinRow kRows[] = {
    {FunctionId::kEncodeDate, EncodeDateBody},
    {FunctionId::kEncodeTime, EncodeTimeBody},
    {FunctionId::kDecodeDate, DecodeDateBody},
    {FunctionId::kDecodeTime, DecodeTimeBody},
    {FunctionId::kGetYear, GetYear},
    {FunctionId::kGetMonth, GetMonth},
    {FunctionId::kGetDay, GetDay},
    {FunctionId::kGetHour, GetHour},
    {FunctionId::kGetMin, GetMin},
    {FunctionId::kGetSec, GetSec},
    {FunctionId::kGetWeek, GetWeek},
    {FunctionId::kGetWeekStr, GetWeekStr},
    {FunctionId::kGetWeekJStr, GetWeekJStr},
};

}  // namespace

std::span<const BuiltinRow> DateFunctionRows() { return kRows; }

}  // namespace orva
