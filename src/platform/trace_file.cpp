/*
 * Converts each trace line from CP932 to UTF-8 and keeps the lines in memory until Open creates
 * the file. Open writes those kept lines first, so the file holds every line in order, and later
 * lines go straight to it. Calls to Open after the file exists do nothing.
 */
#include "platform/trace_file.h"

#include <cerrno>
#include <cstring>

#include "core/encoding.h"
#include "core/error.h"

namespace orva::platform {

std::unique_ptr<TraceFile> TraceFile::Create(const std::string& path) {
  return std::unique_ptr<TraceFile>(new TraceFile(path));
}

TraceFile::~TraceFile() {
  if (file_ != nullptr) std::fclose(file_);
}

void TraceFile::Open() {
  if (file_ != nullptr) return;
  file_ = std::fopen(path_.c_str(), "wb");
  if (file_ == nullptr) throw EOrvaError("cannot create the trace file " + path_ + ": " + std::strerror(errno));
  std::fwrite(kept_.data(), 1, kept_.size(), file_);
  kept_.clear();
  kept_.shrink_to_fit();
}

void TraceFile::WriteLine(std::string_view sjis_line) {
  const std::string text = Cp932ToUtf8(sjis_line);
  if (file_ == nullptr) {
    kept_ += text;
    kept_ += '\n';
    return;
  }
  std::fwrite(text.data(), 1, text.size(), file_);
  std::fputc('\n', file_);
}

}  // namespace orva::platform
