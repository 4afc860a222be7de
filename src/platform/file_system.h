#pragma once
// The few file operations a durable file replacement needs, one call each, so that tests can make
// any of them fail (or stop the machine in the middle) and see what a disk would keep. Every call
// returns 0 or the errno value of its failure; handles are the implementation's own numbers.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace orva::platform {

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Makes the folder and its missing parents (an existing folder is fine).
  virtual int MakeFolders(const std::string& path) = 0;
  virtual int OpenFolder(const std::string& path, int& handle) = 0;
  // Waits for the exclusive lock of an open handle; it goes with the handle.
  virtual int Lock(int handle) = 0;
  // A new file in the open folder, which must not exist yet; opened for writing.
  virtual int CreateExclusive(int folder, const std::string& name, int& handle) = 0;
  // Writes at most size bytes and tells how many were written.
  virtual int Write(int handle, const char* data, size_t size, size_t& written) = 0;
  // Makes what was written to the file, or the names of the folder, survive a crash.
  virtual int Sync(int handle) = 0;
  virtual int Close(int handle) = 0;
  // Gives the file from the name to, replacing what is there, in one step.
  virtual int Rename(int folder, const std::string& from, const std::string& to) = 0;
  virtual int Remove(int folder, const std::string& name) = 0;
  virtual int List(int folder, std::vector<std::string>& names) = 0;
};

// The machine's own files.
std::unique_ptr<FileSystem> CreatePosixFileSystem();

}  // namespace orva::platform
