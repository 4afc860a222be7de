/*
 * Defines the value operations as templates over any Value type that offers VarType and getters
 * and setters for int, float, bool and string. The same arithmetic, comparison and concatenation
 * rules therefore hold for every operand representation. PerformOnValues is the entry point: it
 * routes an opcode to Arithmetic, IntegerOperation, or Compare with Comparison, and returns false
 * for codes it does not handle so the caller can dispatch them elsewhere. Faults raise EOrvaError,
 * which stops the expression.
 */
#pragma once
// The semantics of the value operations, written once for every kind of operand access: the
// store's values through their virtual interface, and the typed cells of bound expressions.

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "core/error.h"
#include "core/limits.h"
#include "core/work_meter.h"
#include "script/opcodes.h"
#include "script/value_type.h"

namespace orva::semantics {

[[noreturn]] inline void ThrowInvalidReal() { throw EOrvaError("Invalid floating point operation"); }

// Real arithmetic in extended precision; like the x87 with its usual exception mask, an overflow
// or an invalid operation stops the expression.
inline long double CheckedReal(long double a, long double b, long double r) {
  // Faults count only when the inputs were finite and not NaN, so NaN + 1 stays NaN and inf + 1
  // stays inf, while inf - inf throws the invalid-operation error.
  if (std::isnan(r) && !std::isnan(a) && !std::isnan(b)) ThrowInvalidReal();
  if (std::isinf(r) && std::isfinite(a) && std::isfinite(b)) throw EOrvaError("Floating point overflow");
  return r;
}

template <typename Value>
void Arithmetic(uint8_t opcode, Value& dest, const Value& a, const Value& b) {
  // The destination's type, not the operands', picks float or integer mode, and the operands are
  // read through the matching getter.
  if (dest.VarType() == PT_FLOAT) {
    const long double x = a.GetFloat();
    const long double y = b.GetFloat();
    long double r = 0;
    switch (opcode) {
      case ocPlus:
        r = x + y;
        break;
      case ocMinus:
        r = x - y;
        break;
      case ocMul:
        r = x * y;
        break;
      default:
        // 0 / 0 and NaN / 0 are invalid operations and any other x / 0 is a division by zero, so
        // 1.0 / 0 throws rather than giving infinity.
        if (y == 0) {
          if (x == 0 || std::isnan(x)) ThrowInvalidReal();
          throw EOrvaError("Floating point division by zero");
        }
        r = x / y;
        break;
    }
    dest.SetFloat(CheckedReal(x, y, r));
    return;
  }
  const int32_t x = a.GetInt();
  const int32_t y = b.GetInt();
  // Unsigned arithmetic wraps modulo 2^32 instead of overflowing signed values: 2147483647 + 1
  // gives -2147483648.
  const uint32_t ux = static_cast<uint32_t>(x);
  const uint32_t uy = static_cast<uint32_t>(y);
  int32_t r = 0;
  switch (opcode) {
    case ocPlus:
      r = static_cast<int32_t>(ux + uy);
      break;
    case ocMinus:
      r = static_cast<int32_t>(ux - uy);
      break;
    case ocMul:
      r = static_cast<int32_t>(ux * uy);
      break;
    default:
      if (y == 0) throw EOrvaError("Division by zero");
      // This is the only quotient that does not fit in 32 bits. Division truncates toward zero, so
      // -7 / 2 gives -3.
      if (x == std::numeric_limits<int32_t>::min() && y == -1) throw EOrvaError("Integer overflow");
      r = x / y;
      break;
  }
  dest.SetInt(r);
}

template <typename Value>
void IntegerOperation(uint8_t opcode, Value& dest, const Value& a, const Value& b) {
  const int32_t x = a.GetInt();
  const int32_t y = b.GetInt();
  const uint32_t ux = static_cast<uint32_t>(x);
  // Only the low five bits of the count are used, so a shift by 33 acts as a shift by 1 and a
  // count of -1 acts as 31.
  const uint32_t shift = static_cast<uint32_t>(y) & 31;
  int32_t r = 0;
  switch (opcode) {
    case ocMod:
      if (y == 0) throw EOrvaError("Division by zero");
      if (x == std::numeric_limits<int32_t>::min() && y == -1) throw EOrvaError("Integer overflow");
      // The result takes the sign of x: -7 mod 3 gives -1.
      r = x % y;
      break;
    case ocOr:
      r = x | y;
      break;
    case ocAnd:
      r = x & y;
      break;
    case ocXor:
      r = x ^ y;
      break;
    case ocShiftL:
      r = static_cast<int32_t>(ux << shift);
      break;
    default:
      // ocShiftR is a logical shift on the unsigned value: -1 shifted right by 1 gives 2147483647.
      r = static_cast<int32_t>(ux >> shift);
      break;
  }
  dest.SetInt(r);
}

// -1, 0 or 1 in the mode operand a's type decides.
template <typename Value>
int Compare(const Value& a, const Value& b) {
  switch (a.VarType()) {
    case PT_STR: {
      // std::string::compare orders bytes as unsigned values, and a string is greater than any
      // proper prefix of it.
      const int c = a.GetStr().compare(b.GetStr());
      return (c > 0) - (c < 0);
    }
    case PT_FLOAT: {
      const long double x = a.GetFloat();
      const long double y = b.GetFloat();
      // Comparing with NaN throws instead of giving false for every relation.
      if (std::isnan(x) || std::isnan(y)) ThrowInvalidReal();
      return (x > y) - (x < y);
    }
    case PT_BOOL: {
      const int x = a.GetBool() ? 1 : 0;
      const int y = b.GetBool() ? 1 : 0;
      // false orders below true.
      return x - y;
    }
    // Integers and every other type compare through GetInt.
    default: {
      const int32_t x = a.GetInt();
      const int32_t y = b.GetInt();
      return (x > y) - (x < y);
    }
  }
}

// Turns Compare's sign into the opcode's truth value; any code not listed counts as not-equal.
inline bool Comparison(uint8_t opcode, int c) {
  switch (opcode) {
    case ocEqual:
      return c == 0;
    case ocBig:
      return c > 0;
    case ocSmall:
      return c < 0;
    case ocEBig:
      return c >= 0;
    case ocESmall:
      return c <= 0;
    default:
      return c != 0;  // ocNEqual
  }
}

// ocTo, arithmetic, bitwise, shifts, concatenation and comparisons; false for other codes.
template <typename Value>
bool PerformOnValues(uint8_t opcode, Value& dest, const Value& a, const Value& b) {
  switch (opcode) {
    case ocTo:
      // Converts a to the destination's type through the matching getter; a destination of another
      // type is left unchanged, yet the operation still counts as handled.
      switch (dest.VarType()) {
        case PT_INT:
          dest.SetInt(a.GetInt());
          break;
        case PT_FLOAT:
          dest.SetFloat(a.GetFloat());
          break;
        case PT_BOOL:
          dest.SetBool(a.GetBool());
          break;
        case PT_STR:
          dest.SetStr(a.GetStr());
          break;
        default:
          break;
      }
      return true;
    case ocPlus:
    case ocMinus:
    case ocMul:
    case ocDiv:
      Arithmetic(opcode, dest, a, b);
      return true;
    case ocMod:
    case ocOr:
    case ocAnd:
    case ocXor:
    case ocShiftL:
    case ocShiftR:
      IntegerOperation(opcode, dest, a, b);
      return true;
    case ocComboStr: {
      // "v = v ++ x" appends to v where it is: amortised constant time instead of a copy of v.
      if constexpr (requires { dest.AppendInPlace(a, b); }) {
        if (dest.AppendInPlace(a, b)) return true;
      }
      std::string text = a.GetStr();
      const std::string tail = b.GetStr();
      // Work is charged by the combined length before the limit check, so a rejected concatenation
      // still costs its size.
      ChargeWork(static_cast<int64_t>(text.size() + tail.size()));
      if (static_cast<int64_t>(text.size() + tail.size()) > limits::kMaxStringBytes)
        throw EOrvaError("文字列が長すぎます");
      text += tail;
      dest.SetStr(text);
      return true;
    }
    case ocEqual:
    case ocBig:
    case ocSmall:
    case ocEBig:
    case ocESmall:
    case ocNEqual:
      dest.SetBool(Comparison(opcode, Compare(a, b)));
      return true;
    default:
      return false;
  }
}

}  // namespace orva::semantics
