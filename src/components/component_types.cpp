/*
 * Looks up a type's row by code, ignoring the top bit.
 */
#include "components/component_types.h"

namespace orva {

const ComponentTypeInfo* FindComponentType(uint8_t code) {
  const uint8_t masked = code & 0x7F;
  // For example, 0x88 gives row 8; codes 28 to 127 give nullptr.
  return masked < kComponentTypes.size() ? &kComponentTypes[masked] : nullptr;
}

}  // namespace orva
