#pragma once
// Resources of a Windows program file: a title's archive may be stored inside the player's
// executable as the resource "DUMMY" of type "BINTYPE". The headers, the section table and the
// resource directory are read piece by piece from the file, every offset and count checked
// against it; the resource's bytes are only located, never copied.

#include <cstdint>
#include <optional>
#include <string_view>

#include "resources/big_stream.h"

namespace orva {

struct PeResourceLocation {
  int64_t offset = 0;  // position of the resource's first byte in the file
  int64_t size = 0;
};

// The resource named name of the named type type (names compared ignoring the case of ASCII
// letters, as Windows does; the first language found). Nothing when the file is not a Windows
// program ("MZ" and "PE" signatures) or has no such resource. A program file whose headers or
// resource directory are damaged raises EOrvaError saying what is wrong.
std::optional<PeResourceLocation> FindPeResource(TQnBigStream& file, std::string_view type, std::string_view name);

}  // namespace orva
