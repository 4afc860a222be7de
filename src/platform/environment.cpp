#include "platform/environment.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "core/error.h"

namespace orva::platform {
namespace {

std::string WithSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

}  // namespace

std::string CurrentDirectory() {
  std::vector<char> buffer(4096);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) throw EOrvaError(std::string("cannot read the current folder: ") + std::strerror(errno));
    buffer.resize(buffer.size() * 2);
  }
  return WithSlash(buffer.data());
}

std::string CanonicalFolder(const std::string& folder) {
  std::string path;
  if (char* resolved = ::realpath(folder.c_str(), nullptr)) {
    path = resolved;
    std::free(resolved);
    return path;
  }
  path = std::filesystem::path(folder.empty() || folder[0] != '/' ? CurrentDirectory() + folder : folder)
             .lexically_normal()
             .string();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string TemporaryDirectory() {
  const char* tmp = std::getenv("TMPDIR");
  if (tmp != nullptr && tmp[0] != '\0') return tmp;
  return "/tmp";
}

std::string UserConfigDirectory() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return config;
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != 0) return std::string(home) + "/.config";
  return {};
}

}  // namespace orva::platform
