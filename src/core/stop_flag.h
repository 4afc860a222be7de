#pragma once
// StopRequested: the process-wide flag that any part sets to end the run in an orderly way.
// Readers: the entry point, the frame loop and the command loop.

#include <atomic>

namespace orva {

inline std::atomic<bool>& StopRequestedFlag() {
  static std::atomic<bool> flag{false};
  return flag;
}

inline bool StopRequested() { return StopRequestedFlag().load(std::memory_order_relaxed); }
inline void SetStopRequested(bool value) { StopRequestedFlag().store(value, std::memory_order_relaxed); }

// Set (with StopRequested) when the user interrupts the player (SIGINT, SIGTERM): the run ends at
// once, without the exit page, but writes what it was asked to write. Never reset.
inline std::atomic<bool> interrupt_requested_flag{false};
inline bool InterruptRequested() { return interrupt_requested_flag.load(std::memory_order_relaxed); }
inline void RequestInterrupt() {
  interrupt_requested_flag.store(true, std::memory_order_relaxed);
  SetStopRequested(true);
}

}  // namespace orva
