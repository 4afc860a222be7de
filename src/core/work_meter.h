#pragma once
// The work the scenario has done, in bytes copied or allocated (a command counts as a few bytes):
// the run loop ends a frame turn once a turn's share is used up. Counted, never timed, so that
// two headless runs split their turns identically.

#include <cstdint>

namespace orva {

namespace work_meter_detail {
inline int64_t work_done = 0;
}

inline void ChargeWork(int64_t bytes) { work_meter_detail::work_done += bytes; }
inline int64_t WorkDone() { return work_meter_detail::work_done; }

}  // namespace orva
