/*
 * Presents a series of 1 GiB volume files as one seekable stream. A position maps to volume
 * position / kVolumeSize at offset position % kVolumeSize, and PieceInVolume splits reads and
 * writes at volume boundaries. Read modes open the existing volumes up front. Write modes create
 * volumes as writing reaches them, either as plain files or, with kCreateAtomic, as AtomicFile
 * objects that take their names only at Commit. Copies pass through a buffer of at most 1 MiB, in
 * pieces that stay inside one volume.
 */
#include "resources/big_file_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/error.h"
#include "resources/file_io.h"
#include "resources/local_names.h"

namespace orva {
namespace {

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// With position kVolumeSize - 100 and count 500, the offset is kVolumeSize - 100, so only 100
// bytes fit before the boundary.
int64_t PieceInVolume(int64_t position, int64_t count) {
  const int64_t offset = position % TQnBigFileStream::kVolumeSize;
  return std::min(count, TQnBigFileStream::kVolumeSize - offset);
}

}  // namespace

std::string TQnBigFileStream::VolumeName(const std::string& path, int index) {
  // Index 2 of "game.dat" gives "game.002". For "dir.v/file", the dot lies before the last slash
  // and is ignored, so index 1 gives "dir.v/file.001". "%.3d" pads to at least three digits, so
  // index 1000 gives ".1000".
  if (index == 0) return path;
  std::string stem = path;
  const size_t dot = path.rfind('.');
  const size_t slash = path.rfind('/');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) stem = path.substr(0, dot);
  char number[16];
  std::snprintf(number, sizeof number, ".%.3d", index);
  return stem + number;
}

TQnBigFileStream::TQnBigFileStream(std::string path, BigFileMode mode) : path_(std::move(path)), mode_(mode) {
  if (mode_ == BigFileMode::kRead || mode_ == BigFileMode::kReadWrite) {
    if (!OpenVolume(0)) throw EOrvaError("cannot open " + path_ + ": " + std::strerror(errno));
    // Opens volumes 1, 2, ... until the first one that is missing or cannot be opened.
    for (int i = 1; OpenVolume(i); ++i) {
    }
    return;
  }
  if (mode_ == BigFileMode::kCreate) {
    // Unlinks volumes 0, 1, 2, ... until the first unlink fails, so volumes after a gap are left
    // in place.
    for (int i = 0; ::unlink(VolumeName(path_, i).c_str()) == 0; ++i) {
    }
  }
  // With kCreateAtomic, volume 0 is an AtomicFile, whose constructor throws on its own failures.
  if (!EnsureVolume(0)) throw EOrvaError("cannot create " + path_ + ": " + std::strerror(errno));
}

// In read mode nothing was written, so no fsync is done.
TQnBigFileStream::~TQnBigFileStream() { CloseAll(mode_ != BigFileMode::kRead); }

void TQnBigFileStream::CloseAll(bool flush) {
  for (Volume& v : volumes_) {
    // That descriptor belongs to the AtomicFile; clear() below destroys the AtomicFile, which
    // discards it unless it was committed.
    if (v.atomic) continue;  // an uncommitted atomic volume is discarded by its own destructor
    if (v.fd < 0) continue;
    if (flush) ::fsync(v.fd);
    ::close(v.fd);
    v.fd = -1;
  }
  volumes_.clear();
}

bool TQnBigFileStream::OpenVolume(int index) {
  std::string name = VolumeName(path_, index);
  // Exists accepts only a regular file under the exact name.
  if (index > 0 && !Exists(name)) {
    // Volumes copied from a disc may carry their names in another case than the first one.
    const std::optional<std::string> found = FindLocalPath(name);
    if (!found) return false;
    name = *found;
  }
  // Only kRead and kReadWrite reach here; kReadWrite opens existing volumes read-write without
  // creating any.
  const int flags = mode_ == BigFileMode::kRead ? O_RDONLY : O_RDWR;
  const int fd = ::open(name.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return false;
  volumes_.push_back(Volume{fd, nullptr});
  return true;
}

bool TQnBigFileStream::EnsureVolume(int index) {
  // Read mode never creates volumes and answers only whether the volume is already open.
  if (mode_ == BigFileMode::kRead) return index < static_cast<int>(volumes_.size());
  // Creates every missing volume up to index. Since SetPosition caps the position at the size,
  // writing reaches new volumes one at a time.
  while (static_cast<int>(volumes_.size()) <= index) {
    const std::string name = VolumeName(path_, static_cast<int>(volumes_.size()));
    Volume v;
    if (mode_ == BigFileMode::kCreateAtomic) {
      v.atomic = std::make_unique<AtomicFile>(name);
      v.fd = v.atomic->Descriptor();
    } else {
      v.fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
      if (v.fd < 0) return false;
    }
    volumes_.push_back(std::move(v));
  }
  return true;
}

// The sum of the volume file sizes; a volume whose fstat fails counts as 0. After Commit, volumes_
// is empty and the size is 0.
int64_t TQnBigFileStream::GetSize() {
  int64_t total = 0;
  for (const Volume& v : volumes_) {
    struct stat st {};
    if (::fstat(v.fd, &st) == 0) total += st.st_size;
  }
  return total;
}

// Positions are clamped to 0..GetSize(), so writing can extend the stream only at its end.
void TQnBigFileStream::SetPosition(int64_t position) { position_ = std::clamp<int64_t>(position, 0, GetSize()); }

int64_t TQnBigFileStream::Read(void* buffer, int64_t count) {
  int64_t done = 0;
  while (done < count) {
    const int64_t index = position_ / kVolumeSize;
    // Past the last volume, the read stops and returns fewer bytes.
    if (index >= static_cast<int64_t>(volumes_.size())) break;
    const int64_t piece = PieceInVolume(position_, count - done);
    const int64_t n = ReadAt(volumes_[static_cast<size_t>(index)].fd, static_cast<char*>(buffer) + done, piece,
                             position_ % kVolumeSize);
    done += n;
    position_ += n;
    // A short read means the volume's data has ended, so the read stops instead of jumping into
    // the next volume.
    if (n < piece) break;
  }
  return done;
}

int64_t TQnBigFileStream::Write(const void* buffer, int64_t count) {
  int64_t done = 0;
  while (done < count) {
    const int64_t index = position_ / kVolumeSize;
    // Writing stops, returning fewer bytes, once the position reaches volume index 10000 or a
    // volume cannot be created.
    if (index > 9999 || !EnsureVolume(static_cast<int>(index))) break;
    const int64_t piece = PieceInVolume(position_, count - done);
    const int64_t n = WriteAt(volumes_[static_cast<size_t>(index)].fd, static_cast<const char*>(buffer) + done, piece,
                              position_ % kVolumeSize);
    done += n;
    position_ += n;
    if (n < piece) break;
  }
  return done;
}

namespace {

// Copies count bytes from source through write in pieces that limit() keeps inside volumes.
template <typename Source, typename Limit, typename Write>
int64_t CopyInPieces(Source& source, int64_t count, Limit limit, Write write) {
  constexpr int64_t kBuffer = TQnBigFileStream::kCopyBufferSize;
  // The buffer holds min(count, 1 MiB) bytes; a count of 0 or less gives an empty buffer, and the
  // loop does not run.
  std::vector<uint8_t> buffer(static_cast<size_t>(std::min(std::max<int64_t>(count, 0), kBuffer)));
  int64_t done = 0;
  while (done < count) {
    // limit trims each request so that both the source read and the following write stay within
    // one volume.
    const int64_t got = source.Read(buffer.data(), limit(std::min<int64_t>(count - done, kBuffer)));
    if (got <= 0) break;
    const int64_t put = write(buffer.data(), got);
    done += put;
    // A short write ends the copy, and done counts only the bytes actually written.
    if (put < got) break;
  }
  return done;
}

}  // namespace

int64_t TQnBigFileStream::CopyFromBig(TQnBigStream& source, int64_t count) {
  // Only a file stream's own position is known here, so only its volume boundaries can be
  // respected; for other sources, just this stream's boundaries apply.
  auto* file = dynamic_cast<TQnBigFileStream*>(&source);
  // Pieces never cross a volume boundary of either side.
  auto limit = [&](int64_t piece) {
    piece = PieceInVolume(position_, piece);
    return file != nullptr ? PieceInVolume(file->position_, piece) : piece;
  };
  return CopyInPieces(source, count, limit, [this](const uint8_t* data, int64_t n) { return Write(data, n); });
}

int64_t TQnBigFileStream::CopyFrom(Stream& source, int64_t count) {
  auto limit = [&](int64_t piece) { return PieceInVolume(position_, piece); };
  return CopyInPieces(source, count, limit, [this](const uint8_t* data, int64_t n) { return Write(data, n); });
}

// No piece limit is needed, because Read itself splits at volume boundaries.
int64_t TQnBigFileStream::CopyTo(Stream& destination, int64_t count) {
  std::vector<uint8_t> buffer(static_cast<size_t>(std::min(std::max<int64_t>(count, 0), kCopyBufferSize)));
  int64_t done = 0;
  while (done < count) {
    const int64_t got = Read(buffer.data(), std::min<int64_t>(count - done, kCopyBufferSize));
    if (got <= 0) break;
    const int64_t put = destination.Write(buffer.data(), got);
    done += put;
    if (put < got) break;
  }
  return done;
}

void TQnBigFileStream::Commit() {
  if (mode_ != BigFileMode::kCreateAtomic) return;
  for (Volume& v : volumes_) {
    // Volumes are committed in order, so a throw partway leaves the earlier volumes already in
    // place under their final names.
    v.atomic->Commit();
    v.fd = -1;
  }
  // Later volumes of an older, longer file would be read as part of this one.
  for (int i = static_cast<int>(volumes_.size()); i > 0 && ::unlink(VolumeName(path_, i).c_str()) == 0; ++i) {
  }
  // Destroys the committed AtomicFile objects, whose Discard does nothing once they are finished.
  volumes_.clear();
}

}  // namespace orva
