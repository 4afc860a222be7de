/*
 * Implements the base stream's whole-transfer helpers and the copy operations of the memory kind,
 * each of which hands the wrapped MemoryStream to CopyStream, with the destination first and the
 * source second.
 */
#include "resources/big_stream.h"

#include "core/error.h"
#include "resources/stream_records.h"

namespace orva {

void TQnBigStream::ReadBuffer(void* buffer, int64_t count) {
  // A negative count is rejected before Read is called.
  if (count < 0 || Read(buffer, count) != count) throw EOrvaError("stream read error");
}

void TQnBigStream::WriteBuffer(const void* buffer, int64_t count) {
  if (count < 0 || Write(buffer, count) != count) throw EOrvaError("stream write error");
}

int64_t TQnBigMemoryStream::CopyFromBig(TQnBigStream& source, int64_t count) {
  // Any source that is not a memory big stream copies nothing and returns 0.
  auto* memory = dynamic_cast<TQnBigMemoryStream*>(&source);
  if (memory == nullptr) return 0;
  return CopyStream(memory_, memory->memory_, count);
}

int64_t TQnBigMemoryStream::CopyFrom(Stream& source, int64_t count) { return CopyStream(memory_, source, count); }

int64_t TQnBigMemoryStream::CopyTo(Stream& destination, int64_t count) {
  return CopyStream(destination, memory_, count);
}

}  // namespace orva
