/*
 * Implements the value class shared by the four element kinds. Each value is a flat vector of
 * elements plus a shape (dims_). Every getter and setter converts between the stored element and
 * the kind asked for through the element converters. Scalar reads use element 0 and answer 0,
 * false or empty text when the vector is empty. Scalar writes drop the shape and regain element 0,
 * while indexed access throws outside 0 .. Count()-1. Growth through SetCount is charged to
 * value_memory before the vector resizes. WriteTo and ReadFrom use one byte layout: the shape, the
 * count, then each element.
 */
#include "script/param_types.h"

#include <algorithm>
#include <typeinfo>

#include "core/byte_reader.h"
#include "core/byte_search.h"
#include "core/byte_writer.h"
#include "core/error.h"
#include "core/sjis.h"
#include "script/element_conversion.h"
#include "script/value_text.h"

namespace orva {
using namespace element;
namespace {

// Each overload writes one element in its type's byte format; the ReadElement overloads below must
// read the same widths in the same order.
void WriteElement(ByteWriter& w, int32_t e) { w.I32(e); }
void WriteElement(ByteWriter& w, long double e) { w.Extended(e); }
void WriteElement(ByteWriter& w, uint8_t e) { w.U8(e); }
void WriteElement(ByteWriter& w, const std::string& e) { w.String(e); }

void ReadElement(ByteReader& r, int32_t& e) { e = r.I32(); }
void ReadElement(ByteReader& r, long double& e) { e = r.Extended(); }
void ReadElement(ByteReader& r, uint8_t& e) { e = r.U8(); }
void ReadElement(ByteReader& r, std::string& e) { e = r.String(); }

// The per-element record size handed to reader.Count with the element count: 4 bytes for int32 and
// for strings, 10 for the extended real, 1 for a flag byte.
template <typename E>
constexpr size_t kElementRecordSize = 4;
template <>
constexpr size_t kElementRecordSize<long double> = 10;
template <>
constexpr size_t kElementRecordSize<uint8_t> = 1;

// With partial, an empty s matches any element; otherwise it is a byte search, lowercased on both
// sides with the Shift-JIS aware AnsiLowerCase when case_sensitive is false. A whole match
// ignoring case needs equal lengths and folds only ASCII a-z, so "abc" matches "ABC" and every
// other byte must be identical.
bool TextMatches(std::string_view element, std::string_view s, bool case_sensitive, bool partial) {
  if (partial) {
    if (s.empty()) return true;
    if (case_sensitive) return FindBytes(element, s) != std::string_view::npos;
    return FindBytes(sjis::AnsiLowerCase(element), sjis::AnsiLowerCase(s)) != std::string_view::npos;
  }
  if (case_sensitive) return element == s;
  if (element.size() != s.size()) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    auto fold = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
    if (fold(element[i]) != fold(s[i])) return false;
  }
  return true;
}

}  // namespace

template <typename Kind>
void ParamArray<Kind>::SetCount(int32_t n) {
  // A negative count is taken as 0, which empties the value.
  const size_t count = n < 0 ? 0 : static_cast<size_t>(n);
  // Asked before allocating: beyond the budget the value stays as it was.
  value_memory::Recharge(charged_, static_cast<int64_t>(count * sizeof(Element)));
  elements_.resize(count);
}

template <typename Kind>
bool ParamArray<Kind>::GetBool() const {
  // An emptied value reads as false here, 0 or 0.0 in the numeric getters and empty text in
  // GetStr.
  const Element* e = First();
  return e != nullptr && ToBool(*e);
}
template <typename Kind>
long double ParamArray<Kind>::GetFloat() const {
  const Element* e = First();
  return e != nullptr ? ToFloat(*e) : 0.0L;
}
template <typename Kind>
int32_t ParamArray<Kind>::GetInt() const {
  const Element* e = First();
  return e != nullptr ? ToInt(*e) : 0;
}
template <typename Kind>
std::string ParamArray<Kind>::GetStr() const {
  const Element* e = First();
  return e != nullptr ? ToStr(*e) : std::string();
}
template <typename Kind>
void ParamArray<Kind>::SetBool(bool v) {
  // Scalar() runs ClearDims, which trims to element 0 only when a shape exists; a value given
  // extra elements by SetCount without a shape keeps them.
  Scalar() = FromBool<Element>(v);
}
template <typename Kind>
void ParamArray<Kind>::SetFloat(long double v) {
  Scalar() = FromFloat<Element>(v);
}
template <typename Kind>
void ParamArray<Kind>::SetInt(int32_t v) {
  Scalar() = FromInt<Element>(v);
}
template <typename Kind>
void ParamArray<Kind>::SetStr(std::string_view v) {
  Scalar() = FromStr<Element>(v);
}

template <typename Kind>
int32_t ParamArray<Kind>::GetIntAt(int32_t i) const {
  // At throws through ThrowBadIndex for any i below 0 or at or past Count().
  return ToInt(At(i));
}
template <typename Kind>
void ParamArray<Kind>::SetIntAt(int32_t i, int32_t v) {
  At(i) = FromInt<Element>(v);
}
template <typename Kind>
long double ParamArray<Kind>::GetFloatAt(int32_t i) const {
  return ToFloat(At(i));
}
template <typename Kind>
void ParamArray<Kind>::SetFloatAt(int32_t i, long double v) {
  At(i) = FromFloat<Element>(v);
}
template <typename Kind>
bool ParamArray<Kind>::GetBoolAt(int32_t i) const {
  return ToBool(At(i));
}
template <typename Kind>
void ParamArray<Kind>::SetBoolAt(int32_t i, bool v) {
  At(i) = FromBool<Element>(v);
}
template <typename Kind>
std::string ParamArray<Kind>::GetStrAt(int32_t i) const {
  return ToStr(At(i));
}
template <typename Kind>
void ParamArray<Kind>::SetStrAt(int32_t i, std::string_view v) {
  At(i) = FromStr<Element>(v);
}

template <typename Kind>
void ParamArray<Kind>::Assign(const TCustomParam& other) {
  // Callers pass a value of the same class; anything else is copied through the converters.
  // The class is compared by its type identity, which is far cheaper than a dynamic_cast on the
  // path that hands every expression's result out.
  if (typeid(other) == typeid(*this)) {
    // Equal typeid proves other is exactly this class, so the static_cast needs no runtime check.
    const auto& same = static_cast<const ParamArray<Kind>&>(other);
    // Scalar to scalar copies only element 0 and keeps the existing vector and shape.
    if (dims_.empty() && same.dims_.empty() && elements_.size() == 1 && same.elements_.size() == 1) {
      elements_[0] = same.elements_[0];  // scalar to scalar, the usual result
      return;
    }
    dims_ = same.dims_;
    elements_ = same.elements_;
    return;
  }
  ConvertFrom(other);
}

template <typename Kind>
void ParamArray<Kind>::Fill(const Element& v) {
  std::fill(elements_.begin(), elements_.end(), v);
}
template <typename Kind>
void ParamArray<Kind>::FillInt(int32_t v) {
  // Each Fill variant acts only when the call's kind is the value's own; a different kind leaves
  // every element unchanged, with no conversion.
  if constexpr (Kind::kTypeCode == PT_INT) Fill(v);
}
template <typename Kind>
void ParamArray<Kind>::FillFloat(long double v) {
  if constexpr (Kind::kTypeCode == PT_FLOAT) Fill(v);
}
template <typename Kind>
void ParamArray<Kind>::FillBool(bool v) {
  // Flags are filled with the byte 1 or 0.
  if constexpr (Kind::kTypeCode == PT_BOOL) Fill(v ? 1 : 0);
}
template <typename Kind>
void ParamArray<Kind>::FillStr(std::string_view v) {
  if constexpr (Kind::kTypeCode == PT_STR) Fill(std::string(v));
}

template <typename Kind>
void ParamArray<Kind>::CopyFrom(const TCustomParam& other) {
  const auto* same = dynamic_cast<const ParamArray<Kind>*>(&other);
  // Only the exact same class is accepted; a different class, including one derived from
  // ParamArray<Kind>, raises the type mismatch error.
  if (same == nullptr || typeid(*same) != typeid(*this)) throw EOrvaError("CopyMem:変数の型があいません");
  // Copying a value onto itself returns at once.
  if (same == this) return;
  std::vector<int32_t> dims = same->Shape();
  elements_ = same->elements_;
  dims_ = std::move(dims);
}

template <typename Kind>
void ParamArray<Kind>::WriteTo(ByteWriter& writer) const {
  // The order shape, count, elements is the stored layout and must match ReadFrom.
  WriteDims(writer);
  writer.I32(Count());
  for (const Element& e : elements_) WriteElement(writer, e);
}

template <typename Kind>
void ParamArray<Kind>::ReadFrom(ByteReader& reader, const TParamCollection*) {
  ReadDims(reader);
  // For a float value, kElementRecordSize is 10 bytes, the width of one extended real.
  const int32_t n = reader.Count(kElementRecordSize<Element>);
  // The elements are read into a separate vector, and elements_ is replaced only after all n have
  // been read.
  std::vector<Element> elements(static_cast<size_t>(n));
  for (Element& e : elements) ReadElement(reader, e);
  elements_ = std::move(elements);
}

template <typename Kind>
void ParamArray<Kind>::ClearDims() {
  if (dims_.empty()) return;
  dims_.clear();
  // Only element 0 survives; an empty vector stays empty.
  if (elements_.size() > 1) elements_.erase(elements_.begin() + 1, elements_.end());
}

template <typename Kind>
int32_t ParamArray<Kind>::FindStr(std::string_view s, bool case_sensitive, bool partial) const {
  // Returns the first matching index, or -1 when none matches. Non-string kinds are compared by
  // their text from ToStr, so an integer 12 matches "12".
  for (size_t i = 0; i < elements_.size(); ++i) {
    if constexpr (Kind::kTypeCode == PT_STR) {
      if (TextMatches(elements_[i], s, case_sensitive, partial)) return static_cast<int32_t>(i);
    } else {
      if (TextMatches(ToStr(elements_[i]), s, case_sensitive, partial)) return static_cast<int32_t>(i);
    }
  }
  return -1;
}

template <typename Kind>
void ParamArray<Kind>::Reset() {
  dims_.clear();
  elements_.resize(1);
  elements_[0] = Element();
}

// Explicit instantiations of the four kinds, matching the extern declarations in the header.
template class ParamArray<IntElement>;
template class ParamArray<FloatElement>;
template class ParamArray<FlagElement>;
template class ParamArray<StrElement>;

}  // namespace orva
