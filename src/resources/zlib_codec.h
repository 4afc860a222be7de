#pragma once
// Compressed archive entries: one zlib stream each, written at zlib's fastest level and inflated
// into a buffer guessed from the compressed size, since the directory stores no plain size.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "resources/stream.h"

namespace orva {

// Inflates one zlib stream into out (replacing its contents, position 0). The result may be at
// most 1032 times the compressed bytes. Raises EOrvaError naming what (UTF-8) on damaged data.
// A result longer than max_plain bytes is refused the same way, before more is allocated.
void InflateZlib(std::span<const uint8_t> compressed, MemoryStream& out, std::string_view what,
                 int64_t max_plain = INT64_MAX);

// One whole-buffer inflate of a zlib stream into out (bytes after the stream are ignored);
// produced tells how many bytes came out when it is done.
enum class InflateResult { kDone, kNoRoom, kDamaged };
InflateResult InflateInto(std::span<const uint8_t> compressed, std::span<uint8_t> out, size_t& produced);

// The zlib stream of plain at level 1; what (UTF-8) names the data if zlib fails.
std::vector<uint8_t> Deflate(std::span<const uint8_t> plain, std::string_view what);

// Appends the zlib stream of plain, compressed at level 1, to out at its position.
void DeflateFast(std::span<const uint8_t> plain, MemoryStream& out);

// CRC-32 as zlib computes it (reflected 0xEDB88320, initial value and final XOR 0xFFFFFFFF).
uint32_t Crc32(std::span<const uint8_t> bytes);

}  // namespace orva
