#pragma once
// The player's own log of a title (places: $XDG_STATE_HOME/orvaplayer/<id>.log): what went wrong
// without stopping the title, for the user to look up later. It never grows without end: a log
// that reached its limit is kept once as "<log>.1" and a new one begins.

#include <cstdint>
#include <string>
#include <string_view>

namespace orva::platform {

inline constexpr int64_t kLogRotateBytes = 1 << 20;

// Appends line and a line feed; the folder is made when missing. A log of kLogRotateBytes or more
// first becomes "<path>.1", replacing the older one. Failures are ignored: a log that cannot be
// written must not stop the title.
void AppendLogLine(const std::string& path, std::string_view line);

}  // namespace orva::platform
