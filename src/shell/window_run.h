#pragma once
// A run in the desktop window: the title loads, the window opens with its caption and size, and
// frame turns run on the machine's clock (or, with --frame-ms, on a fixed clock as headless runs
// do) while the window's input reaches the scene.

#include <iosfwd>

#include "shell/command_line.h"
#include "shell/title_folder.h"
#include "shell/user_settings.h"

namespace orva {

// Returns the exit status: 0 when the run ended normally, 1 when the title or the window could
// not start.
int RunInWindow(const PlayerOptions& options, const UserSettings& settings, const TitleLocation& title,
                std::ostream& out, std::ostream& err);

}  // namespace orva
