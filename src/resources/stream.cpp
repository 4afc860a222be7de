/*
 * Implements the stream family's transfers: the base class derives the size and the whole-buffer
 * reads and writes from the virtual Read, Write and Seek. MemoryStream keeps its bytes in a
 * reference-counted malloc block and copies it, through Own, before any change while another
 * stream shares it. Growth runs Write to Grow to Reserve to Own, and Memory() is the only route to
 * writable bytes, so a pointer from it should be taken again after any resize. FileStream keeps
 * its own position and passes it to ReadAt and WriteAt on each transfer.
 */
#include "resources/stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "core/error.h"
#include "resources/file_io.h"

namespace orva {

// Measures by seeking to the end and back, so the position is unchanged afterwards; subclasses
// that know their size override this.
int64_t Stream::Size() {
  const int64_t here = Position();
  const int64_t end = Seek(0, SeekOrigin::kEnd);
  Seek(here, SeekOrigin::kBeginning);
  return end;
}

void Stream::ReadBuffer(void* buffer, int64_t count) {
  // A negative count is refused without calling Read; a short read, say 4 of 10 bytes, raises with
  // those 4 bytes already consumed.
  if (count < 0 || Read(buffer, count) != count) throw EOrvaError("stream read error");
}

void Stream::WriteBuffer(const void* buffer, int64_t count) {
  if (count < 0 || Write(buffer, count) != count) throw EOrvaError("stream write error");
}

int64_t MemoryStream::Read(void* buffer, int64_t count) {
  if (count <= 0 || position_ >= size_) return 0;
  const int64_t n = std::min(count, size_ - position_);
  std::memcpy(buffer, Data() + position_, static_cast<size_t>(n));
  position_ += n;
  return n;
}

int64_t MemoryStream::Write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  const int64_t end = position_ + count;
  // Growth is at least half again the capacity and never below 8192 bytes: with capacity 8192,
  // writing up to offset 9000 reserves 12288.
  if (end > Capacity()) Grow(end);
  // Grow only runs when capacity is short; this call also copies a block shared with another
  // stream, keeping the capacity, so the write never shows through in the sharer.
  Own(Capacity());
  // A seek beyond the end leaves a gap; it is zeroed so it reads as zeros instead of whatever the
  // block held.
  if (position_ > size_) std::memset(block_->bytes + size_, 0, static_cast<size_t>(position_ - size_));
  std::memcpy(block_->bytes + position_, buffer, static_cast<size_t>(count));
  position_ = end;
  size_ = std::max(size_, end);
  return count;
}

int64_t MemoryStream::Seek(int64_t offset, SeekOrigin origin) {
  int64_t base = 0;
  if (origin == SeekOrigin::kCurrent) base = position_;
  if (origin == SeekOrigin::kEnd) base = size_;
  // Positions below zero clamp to 0; positions beyond the size are allowed and only matter to the
  // next Write.
  position_ = std::max<int64_t>(0, base + offset);
  return position_;
}

void MemoryStream::Own(int64_t capacity) {
  // Never sized below the bytes in use.
  capacity = std::max(capacity, size_);
  // Sole owner: the block grows in place by realloc, or is left alone when already big enough.
  if (block_ && block_.use_count() == 1) {
    if (capacity <= block_->capacity) return;
    void* grown = std::realloc(block_->bytes, static_cast<size_t>(capacity));
    if (grown == nullptr) throw std::bad_alloc();
    block_->bytes = static_cast<uint8_t*>(grown);
    block_->capacity = capacity;
    return;
  }
  // Reached only with nothing in use and no block of its own; the stream just drops its reference.
  if (capacity == 0) {
    block_.reset();
    return;
  }
  // Copy-on-write: a fresh block receives the size_ bytes in use, and replacing block_ releases
  // only this stream's reference, so other holders keep the old block.
  auto* bytes = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(capacity)));
  if (bytes == nullptr) throw std::bad_alloc();
  if (size_ > 0) std::memcpy(bytes, Data(), static_cast<size_t>(size_));
  block_ = std::make_shared<Block>(bytes, capacity);
}

void MemoryStream::Grow(int64_t needed) {
  int64_t capacity = std::max<int64_t>(Capacity() + Capacity() / 2, 8192);
  Reserve(std::max(capacity, needed));
}

void MemoryStream::Reserve(int64_t capacity) {
  if (capacity <= Capacity()) return;
  Own(capacity);
}

void MemoryStream::ShrinkToFit() {
  // A shared block is left as is, since realloc could move it under the other holders.
  if (!block_ || block_.use_count() > 1 || block_->capacity == size_) return;
  if (size_ == 0) {
    block_.reset();
    return;
  }
  void* block = std::realloc(block_->bytes, static_cast<size_t>(size_));
  // A failed shrink keeps the larger block, which is still valid.
  if (block == nullptr) return;
  block_->bytes = static_cast<uint8_t*>(block);
  block_->capacity = size_;
}

uint8_t* MemoryStream::Memory() {
  if (!block_) return nullptr;
  Own(Capacity());
  return block_->bytes;
}

// Bytes between the old and the new size keep whatever the block held.
void MemoryStream::SetSizeForOverwrite(int64_t size) {
  size = std::max<int64_t>(0, size);
  if (size > Capacity()) Reserve(size);
  size_ = size;
  position_ = std::min(position_, size_);
}

void MemoryStream::SetSize(int64_t size) {
  size = std::max<int64_t>(0, size);
  const int64_t old_size = size_;
  SetSizeForOverwrite(size);
  // Memory() is taken after the resize so the zeroing lands in this stream's own block.
  if (size > old_size) std::memset(Memory() + old_size, 0, static_cast<size_t>(size - old_size));
}

void MemoryStream::Clear() {
  block_.reset();
  size_ = position_ = 0;
}

// The block is later released with free, so it must come from malloc or realloc; capacity is taken
// as given.
void MemoryStream::Adopt(uint8_t* block, int64_t size, int64_t capacity) {
  block_ = std::make_shared<Block>(block, capacity);
  size_ = size;
  position_ = 0;
}

void MemoryStream::SwapContents(MemoryStream& other) {
  std::swap(block_, other.block_);
  std::swap(size_, other.size_);
  std::swap(position_, other.position_);
}

void MemoryStream::ShareContents(const MemoryStream& other) {
  block_ = other.block_;
  size_ = other.size_;
  position_ = 0;
}

void MemoryStream::LoadFromStream(Stream& source) {
  // The size is read after rewinding; Clear drops any shared block first, so the new block is
  // allocated without copying old bytes.
  source.SetPosition(0);
  const int64_t count = source.Size();
  Clear();
  SetSizeForOverwrite(count);
  source.ReadBuffer(Memory(), count);
}

void MemoryStream::LoadFromFile(const std::string& path) {
  FileStream file(path, FileOpenMode::kRead);
  LoadFromStream(file);
}

// kCreate truncates an existing file before the size_ bytes are written.
void MemoryStream::SaveToFile(const std::string& path) {
  FileStream file(path, FileOpenMode::kCreate);
  file.WriteBuffer(Data(), size_);
}

FileStream::FileStream(const std::string& path, FileOpenMode mode) {
  int flags = O_RDONLY;
  if (mode == FileOpenMode::kReadWrite) flags = O_RDWR;
  if (mode == FileOpenMode::kCreate) flags = O_RDWR | O_CREAT | O_TRUNC;
  // 0644 only matters when kCreate creates the file; O_CLOEXEC keeps the descriptor out of child
  // processes.
  fd_ = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
  if (fd_ < 0) throw EOrvaError("cannot open " + path + ": " + std::strerror(errno));
}

FileStream::~FileStream() {
  if (fd_ >= 0) ::close(fd_);
}

// The position lives in this object, not in the descriptor, and advances by the bytes actually
// moved.
int64_t FileStream::Read(void* buffer, int64_t count) {
  const int64_t done = ReadAt(fd_, buffer, count, position_);
  position_ += done;
  return done;
}

int64_t FileStream::Write(const void* buffer, int64_t count) {
  const int64_t done = WriteAt(fd_, buffer, count, position_);
  position_ += done;
  return done;
}

int64_t FileStream::Seek(int64_t offset, SeekOrigin origin) {
  int64_t base = 0;
  if (origin == SeekOrigin::kCurrent) base = position_;
  // Seeking from the end asks the file system for the current size each time.
  if (origin == SeekOrigin::kEnd) base = Size();
  position_ = std::max<int64_t>(0, base + offset);
  return position_;
}

int64_t FileStream::Size() {
  struct stat st {};
  // A failed fstat reports an empty file instead of raising.
  if (::fstat(fd_, &st) != 0) return 0;
  return st.st_size;
}

}  // namespace orva
