#pragma once
// A trace sink writing one UTF-8 line per trace line into a file. The file is created (and an
// older one replaced) only when the title has started: a run that cannot start leaves it alone.

#include <cstdio>
#include <memory>
#include <string>

#include "core/trace.h"

namespace orva::platform {

class TraceFile final : public TraceSink {
 public:
  // Touches nothing yet: lines are kept until Open.
  static std::unique_ptr<TraceFile> Create(const std::string& path);
  ~TraceFile() override;
  // Creates the file and writes the lines kept so far; raises EOrvaError when it cannot be made.
  void Open();
  void WriteLine(std::string_view sjis_line) override;

 private:
  explicit TraceFile(std::string path) : path_(std::move(path)) {}
  std::string path_;
  std::string kept_;
  std::FILE* file_ = nullptr;
};

}  // namespace orva::platform
