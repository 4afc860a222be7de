#pragma once
// SIGINT and SIGTERM end the run in an orderly way: the first one requests an interrupt (the run
// loop stops, outputs are written, the exit page is skipped); a second one ends the process at once.

namespace orva::platform {

void InstallStopSignals();

}  // namespace orva::platform
