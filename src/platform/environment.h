#pragma once
// What the player learns from its environment: folders and the user. Only the platform reads
// environment variables and asks the system for such facts.

#include <string>

namespace orva::platform {

// The current working directory, with a trailing "/".
std::string CurrentDirectory();

// The folder's canonical path: absolute, every link resolved, "." and ".." and repeated "/" gone,
// the letter case as on disk (Linux folders that differ by case are different folders). A folder
// that cannot be resolved keeps its absolute spelling, tidied the same way.
std::string CanonicalFolder(const std::string& folder);

// The folder for temporary files: $TMPDIR, else /tmp.
std::string TemporaryDirectory();

// The folder of the user's settings: $XDG_CONFIG_HOME, else $HOME/.config; empty when neither is
// set.
std::string UserConfigDirectory();

}  // namespace orva::platform
