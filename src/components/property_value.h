#pragma once
// A property's value, typed as its id says.

#include <cstdint>
#include <memory>
#include <string>

#include "components/property_table.h"

namespace orva {

class TCustomParam;

struct PropertyValue {
  PropertyType type = PropertyType::kInteger;
  int32_t integer = 0;
  bool flag = false;
  long double real = 0;
  std::string text;

  static PropertyValue Int(int32_t v) { return {PropertyType::kInteger, v, false, 0, {}}; }
  static PropertyValue Flag(bool v) { return {PropertyType::kFlag, 0, v, 0, {}}; }
  static PropertyValue Real(long double v) { return {PropertyType::kReal, 0, false, v, {}}; }
  static PropertyValue Text(std::string v) { return {PropertyType::kString, 0, false, 0, std::move(v)}; }
};

// A scenario value converted to a property type as variables convert.
PropertyValue ConvertToProperty(const TCustomParam& value, PropertyType type);
// A property value as a fresh scenario value of its type.
std::unique_ptr<TCustomParam> PropertyToParam(const PropertyValue& value);

}  // namespace orva
