/*
 * Keeps a process-wide list of paths to delete at exit, guarded by one mutex. Both the list and
 * the lock are function-local statics, so they are created on first use.
 */
#include "core/exit_files.h"

#include <algorithm>
#include <mutex>

namespace orva {
namespace {

std::mutex& ListLock() {
  static std::mutex lock;
  return lock;
}

std::vector<std::string>& List() {
  static std::vector<std::string> files;
  return files;
}

}  // namespace

void DeleteAtExit(std::string path) {
  std::lock_guard<std::mutex> guard(ListLock());
  std::vector<std::string>& files = List();
  if (std::find(files.begin(), files.end(), path) == files.end()) files.push_back(std::move(path));
}

std::vector<std::string> TakeFilesToDeleteAtExit() {
  std::lock_guard<std::mutex> guard(ListLock());
  std::vector<std::string> files;
  files.swap(List());
  return files;
}

}  // namespace orva
