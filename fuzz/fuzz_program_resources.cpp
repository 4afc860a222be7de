// Windows program files: find the archive resource through the PE headers and read the archive
// it holds, as the player does with a title's executable.
#include <cstddef>
#include <cstdint>

#include "core/error.h"
#include "resources/big_resource_stream.h"
#include "resources/file_collection.h"
#include "resources/pe_resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto file = std::make_unique<orva::TQnBigMemoryStream>();
  file->WriteBuffer(data, static_cast<int64_t>(size));
  try {
    const auto resource = orva::FindPeResource(*file, "BINTYPE", "DUMMY");
    if (!resource) return 0;
    auto stream = std::make_unique<orva::TQnBigResourceStream>(std::move(file), resource->offset, resource->size,
                                                               "DUMMY", "BINTYPE");
    orva::TVrFileCollection table;
    table.OpenStream(std::move(stream));
    uint64_t sum = 0;
    for (int i = 0; i < table.Count(); ++i) sum += static_cast<uint64_t>(table.File(i)->offset) + table.File(i)->crc;
    return sum == 1 ? 1 : 0;
  } catch (const orva::EOrvaError&) {
    return 0;
  }
}
