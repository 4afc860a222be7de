// Numbers: conversions, arithmetic helpers, trigonometry and the random generator.

#include <cmath>

#include "core/error.h"
#include "script/builtins/builtin_args.h"
#include "script/builtins/builtin_context.h"
#include "script/value_text.h"

namespace orva {
namespace {

// A result that is not a number came from an argument outside the function's domain; one that
// is infinite from finite arguments overflowed.
long double Checked(long double result) {
  // The NaN test comes first because a NaN result is reported as a domain error, never as an
  // overflow.
  if (std::isnan(result)) throw EOrvaError("浮動小数点演算が不正です");
  if (std::isinf(result)) throw EOrvaError("浮動小数点演算でオーバーフローしました");
  return result;
}

// The real argument goes through TruncateRealToInt with no rounding step, unlike the record
// tables, which round to nearest first.
void Int(BuiltinContext&, FunctionCall& c) { c.dest.SetInt(TruncateRealToInt(ArgFloat(c, 0))); }
void Float(BuiltinContext&, FunctionCall& c) { c.dest.SetFloat(ArgFloat(c, 0)); }
void Sin(BuiltinContext&, FunctionCall& c) { c.dest.SetFloat(Checked(std::sin(ArgFloat(c, 0)))); }
void Cos(BuiltinContext&, FunctionCall& c) { c.dest.SetFloat(Checked(std::cos(ArgFloat(c, 0)))); }
void Tan(BuiltinContext&, FunctionCall& c) { c.dest.SetFloat(Checked(std::tan(ArgFloat(c, 0)))); }
void ArcSin(BuiltinContext&, FunctionCall& c) { c.dest.SetFloat(Checked(std::asin(ArgFloat(c, 0)))); }
void ArcCos(BuiltinContext&, FunctionCall& c) { c.dest.SetFloat(Checked(std::acos(ArgFloat(c, 0)))); }
void ArcTan(BuiltinContext&, FunctionCall& c) { c.dest.SetFloat(Checked(std::atan(ArgFloat(c, 0)))); }
// Argument 0 is passed as the y of std::atan2 and argument 1 as the x, so ArcTan2(1, 0) gives
// pi/2.
void ArcTan2(BuiltinContext&, FunctionCall& c) { c.dest.SetFloat(Checked(std::atan2(ArgFloat(c, 0), ArgFloat(c, 1)))); }
// std::hypot avoids overflow in the squares, so only a result that is itself too large reaches
// Checked as infinite, e.g. Hypot(3, 4) = 5.
void Hypot(BuiltinContext&, FunctionCall& c) { c.dest.SetFloat(Checked(std::hypot(ArgFloat(c, 0), ArgFloat(c, 1)))); }

void Abs(BuiltinContext&, FunctionCall& c) {
  // Negation is done in unsigned arithmetic so nothing overflows a signed value: -5 becomes 0u -
  // 4294967291 = 5 in 32 bits.
  const int32_t n = ArgInt(c, 0);
  // The smallest integer has no positive counterpart and stays as it is.
  c.dest.SetInt(n < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(n)) : n);
}
void Fabs(BuiltinContext&, FunctionCall& c) { c.dest.SetFloat(std::fabs(ArgFloat(c, 0))); }
void Min(BuiltinContext&, FunctionCall& c) { c.dest.SetInt(std::min(ArgInt(c, 0), ArgInt(c, 1))); }
void Max(BuiltinContext&, FunctionCall& c) { c.dest.SetInt(std::max(ArgInt(c, 0), ArgInt(c, 1))); }
void Fmin(BuiltinContext&, FunctionCall& c) {
  const long double a = ArgFloat(c, 0);
  const long double b = ArgFloat(c, 1);
  // If either value is NaN the comparison is false and b is returned, so Fmin(NaN, 1) is 1 while
  // Fmin(1, NaN) is NaN.
  c.dest.SetFloat(a < b ? a : b);
}
void Fmax(BuiltinContext&, FunctionCall& c) {
  const long double a = ArgFloat(c, 0);
  const long double b = ArgFloat(c, 1);
  // As in Fmin, a NaN makes the comparison false and b is returned.
  c.dest.SetFloat(a > b ? a : b);
}

// The result comes from the context's shared generator. It lies in [0, n) for positive n, and
// Random(0) gives 0 because the product with zero is zero.
void Random(BuiltinContext& context, FunctionCall& c) { c.dest.SetInt(context.random.Below(ArgInt(c, 0))); }

// value_or takes its argument eagerly, so argument 1 is read even when the text parses; the
// default is used only when ParseIntText finds no integer.
void StrToIntDef(BuiltinContext&, FunctionCall& c) { c.dest.SetInt(ParseIntText(ArgStr(c, 0)).value_or(ArgInt(c, 1))); }
void StrToFloatDef(BuiltinContext&, FunctionCall& c) {
  c.dest.SetFloat(ParseRealText(ArgStr(c, 0)).value_or(ArgFloat(c, 1)));
}

void Not(BuiltinContext&, FunctionCall& c) { c.dest.SetBool(!ArgBool(c, 0)); }
// The argument's type code is returned as a plain integer.
void GetVarType(BuiltinContext&, FunctionCall& c) { c.dest.SetInt(Arg(c, 0).VarType()); }

// Each row pairs a FunctionId with its body. SystemFunctionManager turns every row into a dispatch
// handler.
constexpr BuiltinRow kRows[] = {
    {FunctionId::kNot, Not},
    {FunctionId::kRandom, Random},
    {FunctionId::kInt, Int},
    {FunctionId::kFloat, Float},
    {FunctionId::kSin, Sin},
    {FunctionId::kCos, Cos},
    {FunctionId::kTan, Tan},
    {FunctionId::kArcSin, ArcSin},
    {FunctionId::kArcCos, ArcCos},
    {FunctionId::kArcTan, ArcTan},
    {FunctionId::kArcTan2, ArcTan2},
    {FunctionId::kHypot, Hypot},
    {FunctionId::kAbs, Abs},
    {FunctionId::kFabs, Fabs},
    {FunctionId::kMin, Min},
    {FunctionId::kMax, Max},
    {FunctionId::kFmin, Fmin},
    {FunctionId::kFmax, Fmax},
    {FunctionId::kGetVarType, GetVarType},
    {FunctionId::kStrToIntDef, StrToIntDef},
    {FunctionId::kStrToFloatDef, StrToFloatDef},
};

}  // namespace

// The span refers to the static array, so it stays valid for the whole run.
std::span<const BuiltinRow> NumberFunctionRows() { return kRows; }

}  // namespace orva
