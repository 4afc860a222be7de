#include "platform/stop_signals.h"

#include <signal.h>

#include "core/stop_flag.h"

namespace orva::platform {
namespace {

void OnStopSignal(int) { RequestInterrupt(); }

}  // namespace

void InstallStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // The handler runs once; a second signal finds the default action and ends the process.
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

}  // namespace orva::platform
