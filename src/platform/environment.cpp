/*
 * Finds the folders the player uses on a POSIX system: the current and temporary folders, the XDG
 * config, data, state and pictures folders, and a player home from ORVAPLAYER_HOME. Most of them
 * read an environment variable, fall back to a path under HOME, and return an empty string when
 * neither gives an answer. CurrentDirectory, and CanonicalFolder through it, throw EOrvaError when
 * the current folder cannot be read. CurrentDirectory ends in a slash, while CanonicalFolder and
 * PlayerHomeDirectory strip trailing slashes.
 */
#include "platform/environment.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/error.h"

namespace orva::platform {
namespace {

// An empty path becomes "/".
std::string WithSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

}  // namespace

std::string CurrentDirectory() {
  std::vector<char> buffer(4096);
  // On ERANGE the buffer doubles (4096, then 8192, and so on) and getcwd is retried. Any other
  // error throws.
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) throw EOrvaError(std::string("cannot read the current folder: ") + std::strerror(errno));
    buffer.resize(buffer.size() * 2);
  }
  return WithSlash(buffer.data());
}

std::string CanonicalFolder(const std::string& folder) {
  std::string path;
  // realpath succeeds only for a folder that exists, and it resolves symbolic links.
  if (char* resolved = ::realpath(folder.c_str(), nullptr)) {
    path = resolved;
    std::free(resolved);
    return path;
  }
  // The fallback is purely lexical. A relative folder is joined to the current folder, which
  // already ends in a slash. For example, "/a/b/../c/" normalises to "/a/c/" and is trimmed to
  // "/a/c".
  path = std::filesystem::path(folder.empty() || folder[0] != '/' ? CurrentDirectory() + folder : folder)
             .lexically_normal()
             .string();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string TemporaryDirectory() {
  const char* tmp = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset. Unlike the XDG variables, a relative value is returned as
  // given.
  if (tmp != nullptr && tmp[0] != '\0') return tmp;
  return "/tmp";
}

std::string UserConfigDirectory() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored, as in XdgFolder.
  if (config != nullptr && config[0] == '/') return config;
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != 0) return std::string(home) + "/.config";
  return {};
}

namespace {

// An XDG base folder: the variable when it holds an absolute path (a relative one counts as unset,
// as for every XDG program), else the fallback under the home folder.
std::string XdgFolder(const char* variable, const char* under_home) {
  const char* value = std::getenv(variable);
  if (value != nullptr && value[0] == '/') return value;
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != 0) return std::string(home) + under_home;
  return {};
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  return home != nullptr ? std::string(home) : std::string();
}

}  // namespace

std::string UserDataDirectory() { return XdgFolder("XDG_DATA_HOME", "/.local/share"); }

std::string UserStateDirectory() { return XdgFolder("XDG_STATE_HOME", "/.local/state"); }

std::string UserPicturesDirectory() {
  const std::string home = HomeFolder();
  const std::string config = UserConfigDirectory();
  if (!config.empty()) {
    // The lines xdg-user-dirs writes: XDG_PICTURES_DIR="$HOME/Pictures" (or an absolute path).
    std::ifstream dirs(config + "/user-dirs.dirs");
    std::string line;
    while (std::getline(dirs, line)) {
      const std::string_view prefix = "XDG_PICTURES_DIR=\"";
      // rfind with position 0 acts as a starts-with test.
      if (line.rfind(prefix, 0) != 0) continue;
      const size_t end = line.find('"', prefix.size());
      if (end == std::string::npos) continue;
      std::string value = line.substr(prefix.size(), end - prefix.size());
      // substr(5) drops the five characters of "$HOME". With HOME=/home/u, "$HOME/Pictures"
      // becomes "/home/u/Pictures". Without HOME the line is skipped.
      if (value.rfind("$HOME", 0) == 0) {
        if (home.empty()) continue;
        value = home + value.substr(5);
      }
      // A pictures folder set to the home folder itself means "no pictures folder".
      if (!value.empty() && value[0] == '/' && value != home && value != home + "/") return value;
    }
  }
  // This fallback is used when the file is missing or has no usable line.
  return home.empty() ? std::string() : home + "/Pictures";
}

std::string PlayerHomeDirectory() {
  const char* value = std::getenv("ORVAPLAYER_HOME");
  // An unset or relative value gives an empty string.
  if (value == nullptr || value[0] != '/') return {};
  std::string folder = value;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace orva::platform
