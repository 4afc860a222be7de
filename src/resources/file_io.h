#pragma once
// Whole reads and writes on file descriptors: interrupted calls are retried, short transfers
// continued, so callers see only the end of the file or a real error.

#include <cstdint>
#include <string_view>

namespace orva {

// Reads up to count bytes at offset; returns how many were read (fewer at the end of the file or
// on an error).
int64_t ReadAt(int fd, void* buffer, int64_t count, int64_t offset);
// Writes up to count bytes at offset; returns how many were written (fewer on an error).
int64_t WriteAt(int fd, const void* buffer, int64_t count, int64_t offset);
// Writes every byte at the descriptor's position; false on an error (errno tells which).
bool WriteAll(int fd, std::string_view bytes);

}  // namespace orva
