/*
 * Converts values between scenario parameters and typed property values in both directions.
 * Reading uses the parameter getter that matches the requested property type, and writing builds a
 * new parameter of the matching PT_ kind. Each direction handles only the four property types.
 */
#include "components/property_value.h"

#include "script/param.h"
#include "script/value_type.h"

namespace orva {

PropertyValue ConvertToProperty(const TCustomParam& value, PropertyType type) {
  switch (type) {
    case PropertyType::kInteger:
      return PropertyValue::Int(value.GetInt());
    case PropertyType::kFlag:
      return PropertyValue::Flag(value.GetBool());
    case PropertyType::kReal:
      return PropertyValue::Real(value.GetFloat());
    case PropertyType::kString:
      return PropertyValue::Text(value.GetStr());
  }
  // Reached only for a type outside the four cases, giving a default integer zero.
  return {};
}

std::unique_ptr<TCustomParam> PropertyToParam(const PropertyValue& value) {
  switch (value.type) {
    case PropertyType::kInteger: {
      auto p = NewParam(PT_INT);
      p->SetInt(value.integer);
      return p;
    }
    case PropertyType::kFlag: {
      auto p = NewParam(PT_BOOL);
      p->SetBool(value.flag);
      return p;
    }
    case PropertyType::kReal: {
      auto p = NewParam(PT_FLOAT);
      p->SetFloat(value.real);
      return p;
    }
    case PropertyType::kString: {
      auto p = NewParam(PT_STR);
      p->SetStr(value.text);
      return p;
    }
  }
  // The caller gets null for an unhandled type.
  return nullptr;
}

}  // namespace orva
