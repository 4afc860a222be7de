/*
 * Builds each class's property rows and routes reads and writes by id through them. ExtendRows
 * layers a class's own rows on its base's and, for a concrete type, checks them against
 * kProperties. GetProp falls back to the table's absent value, and the two setters ignore ids a
 * class does not write.
 */
#include "components/property_rows.h"

#include <string>

#include "components/orva_object.h"
#include "core/error.h"
#include "script/param.h"

namespace orva {
namespace {

[[noreturn]] void Fail(const std::string& what) { throw std::logic_error("property rows: " + what); }

// Width and height absents are read through GetProp, so they follow the component's own width and
// height rows. Every other property takes absent_value in its own type.
PropertyValue AbsentValue(const TOrvaObject& component, const PropertyInfo& info) {
  switch (info.absent) {
    case Absent::kWidth:
      return PropertyValue::Int(GetProp(component, PR_WIDTH).integer);
    case Absent::kHeight:
      return PropertyValue::Int(GetProp(component, PR_HEIGHT).integer);
    default:
      break;
  }
  switch (info.type) {
    case PropertyType::kInteger:
      return PropertyValue::Int(info.absent_value);
    case PropertyType::kFlag:
      return PropertyValue::Flag(info.absent_value != 0);
    case PropertyType::kReal:
      return PropertyValue::Real(info.absent_value);
    case PropertyType::kString:
      return PropertyValue::Text({});
  }
  return {};
}

}  // namespace

// Only repeats within own fail; replacing a base row is allowed. For a concrete type, a getter is
// required exactly when the type reads the id or the id is kNever. A setter is required exactly
// when the id is kReadWrite and the type writes it. Example: LT_TILE with PR_REPEAT needs a getter
// and no setter.
PropertyRows ExtendRows(const PropertyRows& base, uint8_t type_code, std::initializer_list<PropertyRowEntry> own) {
  PropertyRows rows = base;
  std::array<bool, kPropertyCount> given{};
  for (const PropertyRowEntry& entry : own) {
    if (given[entry.id]) Fail("id " + std::to_string(entry.id) + " given twice");
    given[entry.id] = true;
    rows[entry.id] = PropertyRow{entry.get, entry.set};
  }
  if (type_code == LT_NONE) return rows;
  // A concrete type reads and writes exactly what the property table gives it.
  const uint32_t bit = uint32_t{1} << type_code;
  for (const PropertyInfo& info : kProperties) {
    const bool reads = info.absent == Absent::kNever || (info.readers & bit) != 0;
    const bool writes =
        info.access == PropertyAccess::kReadWrite && (info.absent == Absent::kNever || (info.WriterMask() & bit) != 0);
    if (reads != (rows[info.id].get != nullptr) || writes != (rows[info.id].set != nullptr)) {
      Fail(std::string(kComponentTypes[type_code].identifier) + " and " + std::string(info.identifier));
    }
  }
  return rows;
}

PropertyValue GetProp(const TOrvaObject& component, int32_t id) {
  if (id < 0 || id >= kPropertyCount) throw EOrvaError("GetPropエラー");
  const PropertyRow& row = component.Rows()[static_cast<size_t>(id)];
  if (row.get != nullptr) return row.get(component);
  return AbsentValue(component, kProperties[static_cast<size_t>(id)]);
}

void SetPropValue(TOrvaObject& component, int32_t id, const PropertyValue& value) {
  // Ids 92 and 93 are refused here by number; a class without a setter turns the write into a
  // no-op.
  if (id < 0 || id >= kPropertyCount || id == PR_APPEARX || id == PR_APPEARY) throw EOrvaError("SetPropエラー");
  const PropertyRow& row = component.Rows()[static_cast<size_t>(id)];
  if (row.set != nullptr) row.set(component, value);
}

void SetProp(TOrvaObject& component, int32_t id, const TCustomParam& value) {
  if (id < 0 || id >= kPropertyCount || id == PR_APPEARX || id == PR_APPEARY) throw EOrvaError("SetPropエラー");
  const PropertyRow& row = component.Rows()[static_cast<size_t>(id)];
  // The value is converted only when a setter exists.
  if (row.set == nullptr) return;
  row.set(component, ConvertToProperty(value, kProperties[static_cast<size_t>(id)].type));
}

}  // namespace orva
