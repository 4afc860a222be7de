#pragma once
// How a creating command fills a new component: the fixed order the properties are applied in,
// the ids never applied, and the value a property takes when its expression yields nothing.

#include <array>
#include <cstdint>

#include "components/property_value.h"

namespace orva {

extern const std::array<uint8_t, kPropertyCount> kPropertyApplicationOrder;

bool IsNeverApplied(uint8_t id);

// The command's default for an absent value, of the property's type.
PropertyValue CommandDefault(uint8_t id);

}  // namespace orva
