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

// The folder of the user's data: $XDG_DATA_HOME, else $HOME/.local/share; empty when neither is set.
std::string UserDataDirectory();

// The folder of the user's logs and other state: $XDG_STATE_HOME, else $HOME/.local/state; empty
// when neither is set.
std::string UserStateDirectory();

// The user's pictures folder as xdg-user-dir names it: XDG_PICTURES_DIR of the user's
// user-dirs.dirs (with $HOME expanded), else $HOME/Pictures; empty without a home.
std::string UserPicturesDirectory();

// $ORVAPLAYER_HOME when it is set to an absolute path: one folder that holds every place of the
// player (settings, logs, saves, screenshots) instead of the user's XDG folders. Empty otherwise.
std::string PlayerHomeDirectory();

}  // namespace orva::platform
