/*
 * Appends one line to a log file, rotating it first once it has grown to kLogRotateBytes, and
 * ignores every failure.
 */
#include "platform/log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/file_system.h"

namespace orva::platform {

void AppendLogLine(const std::string& path, std::string_view line) {
  if (path.empty()) return;
  const size_t slash = path.rfind('/');
  // A path right under "/" has nothing to make; the result of MakeFolders is ignored, and a failed
  // open below covers it.
  if (slash != std::string::npos && slash > 0) CreatePosixFileSystem()->MakeFolders(path.substr(0, slash));
  struct stat st {};
  // A log of 1048576 bytes or more becomes "<path>.1", replacing any older one, and the line
  // starts a new file; a failed stat, as for a log not yet made, skips rotation.
  if (::stat(path.c_str(), &st) == 0 && st.st_size >= kLogRotateBytes) {
    std::rename(path.c_str(), (path + ".1").c_str());
  }
  // O_APPEND puts each write at the file's end at the moment of writing, even with several
  // writers.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  std::string text(line);
  text += '\n';
  // One write per line: lines of two players appending at once do not interleave.
  [[maybe_unused]] const ssize_t written = ::write(fd, text.data(), text.size());
  ::close(fd);
}

}  // namespace orva::platform
