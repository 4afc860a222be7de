/*
 * Shows a window of an owned big stream as a stream of its own. The constructor checks that the
 * window lies inside the file, and each Read moves the underlying stream to start_ + position_
 * before reading, so the file's position between calls does not matter.
 */
#include "resources/big_resource_stream.h"

#include <algorithm>
#include <vector>

#include "core/error.h"

namespace orva {

TQnBigResourceStream::TQnBigResourceStream(std::unique_ptr<TQnBigStream> file, int64_t start, int64_t size,
                                           std::string name, std::string type)
    : file_(std::move(file)), start_(start), size_(size), name_(std::move(name)), type_(std::move(type)) {
  // Comparing size_ with GetSize() - start_ rather than adding avoids overflow: with a file size
  // of 100, start 40 and size 70 fail because 70 > 60.
  if (start_ < 0 || size_ < 0 || start_ > file_->GetSize() || size_ > file_->GetSize() - start_) {
    throw EOrvaError("the resource " + name_ + " lies beyond the end of its file");
  }
}

void TQnBigResourceStream::SetPosition(int64_t position) { position_ = std::clamp<int64_t>(position, 0, size_); }

int64_t TQnBigResourceStream::Read(void* buffer, int64_t count) {
  // At position 90 of a 100-byte resource, a request for 50 bytes is cut to 10, and at the end it
  // returns 0.
  count = std::clamp<int64_t>(count, 0, size_ - position_);
  if (count == 0) return 0;
  file_->SetPosition(start_ + position_);
  const int64_t read = file_->Read(buffer, count);
  position_ += read;
  return read;
}

int64_t TQnBigResourceStream::CopyTo(Stream& destination, int64_t count) {
  // Copies in pieces of at most 1 MiB and stops early once Read returns 0 at the end of the
  // window.
  std::vector<char> buffer(static_cast<size_t>(std::min<int64_t>(count, int64_t{1} << 20)));
  int64_t copied = 0;
  while (copied < count) {
    const int64_t piece = Read(buffer.data(), std::min<int64_t>(count - copied, static_cast<int64_t>(buffer.size())));
    if (piece <= 0) break;
    destination.WriteBuffer(buffer.data(), piece);
    copied += piece;
  }
  return copied;
}

}  // namespace orva
