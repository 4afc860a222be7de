#pragma once
// Property access by id. Every component class has one table from property id to its getter and
// setter, built from its base class's table with its own rows on top; a property the class lacks
// has no getter (it reads the absent value of the property table) and no setter (writes are
// ignored). A row's getter and setter must have the id's value type: a wrong id fails to compile,
// an id given twice in one class fails at start-up, and a concrete class's table must cover
// exactly the properties the property table gives its type.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "components/property_table.h"
#include "components/property_value.h"

namespace orva {

class TOrvaObject;
class TCustomParam;

using PropertyGetter = PropertyValue (*)(const TOrvaObject&);
using PropertySetter = void (*)(TOrvaObject&, const PropertyValue&);

struct PropertyRow {
  PropertyGetter get = nullptr;
  PropertySetter set = nullptr;
};
using PropertyRows = std::array<PropertyRow, kPropertyCount>;

struct PropertyRowEntry {
  uint8_t id;
  PropertyGetter get;
  PropertySetter set;
};

// The rows of a class: its base's rows with its own on top. type_code is the class's LT code, or
// 0 for an intermediate class (no coverage check).
PropertyRows ExtendRows(const PropertyRows& base, uint8_t type_code, std::initializer_list<PropertyRowEntry> own);

// The entry points of commands and built-in functions. Reading an id above 161 fails with
// "GetPropエラー"; writing 92, 93 or an id above 161 fails with "SetPropエラー".
PropertyValue GetProp(const TOrvaObject& component, int32_t id);
void SetProp(TOrvaObject& component, int32_t id, const TCustomParam& value);
// The same with a value already of the id's type.
void SetPropValue(TOrvaObject& component, int32_t id, const PropertyValue& value);

namespace property_rows_detail {

template <typename T>
struct Member;
template <typename C, typename R>
struct Member<R (C::*)() const> {
  using Class = C;
  using Value = std::remove_cvref_t<R>;
};
template <typename C, typename A>
struct Member<void (C::*)(A)> {
  using Class = C;
  using Value = std::remove_cvref_t<A>;
};

template <typename V>
consteval PropertyType TypeOf() {
  if constexpr (std::is_same_v<V, int32_t>)
    return PropertyType::kInteger;
  else if constexpr (std::is_same_v<V, bool>)
    return PropertyType::kFlag;
  else if constexpr (std::is_same_v<V, long double>)
    return PropertyType::kReal;
  else {
    static_assert(std::is_same_v<V, std::string>, "property accessors take int32_t, bool, long double or std::string");
    return PropertyType::kString;
  }
}

template <typename V>
PropertyValue Wrap(V v) {
  if constexpr (std::is_same_v<V, int32_t>)
    return PropertyValue::Int(v);
  else if constexpr (std::is_same_v<V, bool>)
    return PropertyValue::Flag(v);
  else if constexpr (std::is_same_v<V, long double>)
    return PropertyValue::Real(v);
  else
    return PropertyValue::Text(std::move(v));
}

template <typename V>
V Unwrap(const PropertyValue& v) {
  if constexpr (std::is_same_v<V, int32_t>)
    return v.integer;
  else if constexpr (std::is_same_v<V, bool>)
    return v.flag;
  else if constexpr (std::is_same_v<V, long double>)
    return v.real;
  else
    return v.text;
}

template <auto Getter>
PropertyValue GetThunk(const TOrvaObject& object) {
  using M = Member<decltype(Getter)>;
  return Wrap<typename M::Value>((static_cast<const typename M::Class&>(object).*Getter)());
}

template <auto Setter>
void SetThunk(TOrvaObject& object, const PropertyValue& value) {
  using M = Member<decltype(Setter)>;
  (static_cast<typename M::Class&>(object).*Setter)(Unwrap<typename M::Value>(value));
}

}  // namespace property_rows_detail

// A row: Row<PR_LEFT, &TOrvaControl::GetLeft, &TOrvaControl::SetLeft>(). Either accessor may be
// nullptr (read-only properties; properties a type writes but does not read).
template <uint8_t Id, auto Getter, auto Setter>
constexpr PropertyRowEntry Row() {
  using namespace property_rows_detail;
  static_assert(Id < kPropertyCount, "property ids are 0 .. 161");
  PropertyRowEntry entry{Id, nullptr, nullptr};
  if constexpr (!std::is_same_v<decltype(Getter), std::nullptr_t>) {
    static_assert(TypeOf<typename Member<decltype(Getter)>::Value>() == kProperties[Id].type,
                  "the getter's type is not the property's");
    entry.get = &GetThunk<Getter>;
  }
  if constexpr (!std::is_same_v<decltype(Setter), std::nullptr_t>) {
    static_assert(TypeOf<typename Member<decltype(Setter)>::Value>() == kProperties[Id].type,
                  "the setter's type is not the property's");
    entry.set = &SetThunk<Setter>;
  }
  return entry;
}

}  // namespace orva
