// The read marks of the status data: read, written back and read again to the same bytes, then
// asked about every pair they hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "components/orva_read_list.h"
#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orva::TOrvaReadList marks;
  try {
    orva::ByteReader reader(std::span<const uint8_t>(data, size));
    marks.ReadFrom(reader);
  } catch (const orva::EOrvaError&) {
    if (marks.Count() != 0 || !marks.PendingKey().empty()) std::abort();  // damage changes nothing
    return 0;
  }
  orva::ByteWriter writer;
  marks.WriteTo(writer);
  orva::TOrvaReadList again;
  orva::ByteReader reader(writer.Data());
  again.ReadFrom(reader);
  orva::ByteWriter rewriter;
  again.WriteTo(rewriter);
  if (rewriter.Data() != writer.Data()) std::abort();
  for (int i = 0; i < marks.Count(); ++i) {
    const auto& item = *orva::ItemAs<orva::TOrvaRead>(marks, i);
    for (const auto& [number, page] : item.Pairs())
      if (!item.Holds(number, page)) std::abort();
  }
  marks.Commit(marks.PendingBox());
  return 0;
}
