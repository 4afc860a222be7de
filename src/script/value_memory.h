#pragma once
// One memory budget for the element storage of all the scenario's values: a value asks before it
// grows, and an allocation beyond the budget fails the expression or command like any other error
// instead of taking the machine's memory.

#include <cstdint>

#include "core/error.h"
#include "core/limits.h"
#include "core/work_meter.h"

namespace orva::value_memory {

namespace detail {
inline int64_t held = 0;
}

// Moves a value's charge from charged to bytes; raises EOrvaError, leaving both as they were,
// when that would take all values past the budget.
inline void Recharge(int64_t& charged, int64_t bytes) {
  const int64_t growth = bytes - charged;
  if (growth > 0) {
    if (detail::held + growth > limits::kMaxValueBytes) throw EOrvaError("Out of memory");
    ChargeWork(growth);
  }
  detail::held += growth;
  charged = bytes;
}

inline void Release(int64_t charged) { detail::held -= charged; }

inline int64_t Held() { return detail::held; }

}  // namespace orva::value_memory
