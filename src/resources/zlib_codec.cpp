/*
 * Wraps the two compression libraries: inflation goes through a libdeflate decompressor kept per
 * thread, compression and checksums through zlib. InflateZlib calls InflateInto with ever larger
 * malloc blocks until the stream fits or a cap is reached, then hands the fitting block to the
 * MemoryStream without a copy and shrinks it to the result.
 */
#include "resources/zlib_codec.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "core/error.h"
#include "core/limits.h"

namespace orva {
namespace {

// The first guess is 8 times the compressed size (at least 64 KiB), doubled until the data fits.
// Pages of the guess that the inflater never writes are never touched, so a generous guess costs
// address space, not memory.
constexpr int64_t kGuessFactor = 8;
constexpr int64_t kMinimumGuess = 64 * 1024;

struct DecompressorDeleter {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// Allocated once per thread on first use and freed when the thread ends; a thread whose allocation
// failed raises bad_alloc on every call.
libdeflate_decompressor* Decompressor() {
  thread_local std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(
      libdeflate_alloc_decompressor());
  if (!decompressor) throw std::bad_alloc();
  return decompressor.get();
}

[[noreturn]] void FailDamaged(std::string_view what) {
  throw EOrvaError(std::string(what) + ": damaged compressed data");
}

}  // namespace

InflateResult InflateInto(std::span<const uint8_t> compressed, std::span<uint8_t> out, size_t& produced) {
  produced = 0;
  const libdeflate_result result = libdeflate_zlib_decompress(Decompressor(), compressed.data(), compressed.size(),
                                                              out.data(), out.size(), &produced);
  if (result == LIBDEFLATE_SUCCESS) return InflateResult::kDone;
  // Only a full output buffer counts as kNoRoom; every other failure is treated as damaged data.
  return result == LIBDEFLATE_INSUFFICIENT_SPACE ? InflateResult::kNoRoom : InflateResult::kDamaged;
}

std::vector<uint8_t> Deflate(std::span<const uint8_t> plain, std::string_view what) {
  uLongf bound = compressBound(static_cast<uLong>(plain.size()));
  std::vector<uint8_t> out(bound);
  // compressBound sizes the output so level 1 cannot run out of room; bound then holds the real
  // length.
  if (compress2(out.data(), &bound, plain.data(), static_cast<uLong>(plain.size()), 1) != Z_OK) {
    throw EOrvaError("cannot compress " + std::string(what));
  }
  out.resize(bound);
  return out;
}

void InflateZlib(std::span<const uint8_t> compressed, MemoryStream& out, std::string_view what, int64_t max_plain) {
  const int64_t in_size = static_cast<int64_t>(compressed.size());
  // Empty input is damaged data, not an empty result.
  if (in_size == 0) FailDamaged(what);
  // The cap is the smaller of the ratio limit and max_plain, and which one applied picks the
  // error. For 1000 compressed bytes, max_plain 100000 and a ratio limit above that, the guesses
  // are 65536 then 100000, and a second kNoRoom raises the too-large error.
  const bool capped_by_ratio = in_size * limits::kMaxInflateRatio <= max_plain;
  const int64_t cap = capped_by_ratio ? in_size * limits::kMaxInflateRatio : max_plain;
  int64_t guess = std::min(std::max(in_size * kGuessFactor, kMinimumGuess), cap);
  for (;;) {
    auto* block = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(guess)));
    if (block == nullptr) throw std::bad_alloc();
    size_t out_size = 0;
    const InflateResult result = InflateInto(compressed, {block, static_cast<size_t>(guess)}, out_size);
    if (result == InflateResult::kDone) {
      // The block passes to the stream with its whole guessed capacity, and the unused tail is
      // then handed back.
      out.Adopt(block, static_cast<int64_t>(out_size), guess);
      out.ShrinkToFit();
      return;
    }
    // The failed block is freed before raising or retrying.
    std::free(block);
    if (result != InflateResult::kNoRoom) FailDamaged(what);
    if (guess >= cap) {
      if (!capped_by_ratio) ThrowTooLarge(what, max_plain);
      throw EOrvaError(std::string(what) + ": compressed data inflates beyond " +
                       std::to_string(limits::kMaxInflateRatio) + " times its size");
    }
    guess = std::min(guess * 2, cap);
  }
}

void DeflateFast(std::span<const uint8_t> plain, MemoryStream& out) {
  uLongf bound = compressBound(static_cast<uLong>(plain.size()));
  const int64_t start = out.Position();
  // The output is grown past the position to hold the worst case, unzeroed, since compress2 writes
  // every byte it reports.
  out.SetSizeForOverwrite(std::max(out.Size(), start + static_cast<int64_t>(bound)));
  const int status = compress2(out.Memory() + start, &bound, plain.data(), static_cast<uLong>(plain.size()), 1);
  if (status != Z_OK) throw EOrvaError("compression failed");
  // The final size is the end of the compressed data, so any bytes the stream held beyond it are
  // cut off.
  out.SetSize(start + static_cast<int64_t>(bound));
  out.SetPosition(start + static_cast<int64_t>(bound));
}

uint32_t Crc32(std::span<const uint8_t> bytes) {
  // crc32_z with a null buffer returns zlib's starting value.
  return static_cast<uint32_t>(crc32_z(crc32_z(0, nullptr, 0), bytes.data(), bytes.size()));
}

}  // namespace orva
