// The label list's record inside list boxes, at the version the first byte picks; the rest after
// the record becomes a label that is measured and drawn.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "fuzz_text_support.h"
#include "text/label_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int32_t version = 100 + data[0] % 30;
  orva::TQnLabelList list(orva::fuzzing::GlyphCache());
  orva::ByteReader reader(std::span<const uint8_t>(data + 1, size - 1));
  try {
    list.Read(reader, version);
  } catch (const orva::EOrvaError&) {
    return 0;
  }
  orva::ByteWriter writer;
  list.Write(writer);
  if (version >= 122 && writer.Size() != reader.Position()) std::abort();
  // Work bounds: a label of a few characters at a moderate size. A border or shadow composites
  // every covered pixel once per offset of its square, so the size and the widths are bounded
  // together (a 200-pixel label with a border of 8 took seconds under the sanitizers).
  if (list.FontSize < -200 || list.FontSize > 200 || list.BorderWidth > 8 || list.ShadowWidth > 8) return 0;
  const auto square = [](int64_t width) {
    return (2 * std::max<int64_t>(width, 0) + 1) * (2 * std::max<int64_t>(width, 0) + 1);
  };
  const int64_t side = list.FontSize < 0 ? -int64_t{list.FontSize} : list.FontSize;
  if (side * side * 16 * (1 + square(list.BorderWidth) + square(list.ShadowWidth)) > 8'000'000) return 0;
  orva::TDIBX target;
  target.SetSize(64, 32, 32);
  list.Target = &target;
  const auto rest = reader.Chars(std::min<size_t>(reader.Remaining(), 16));
  list.Add()->SetText(std::string(rest));
  try {
    list.Measure();
    list.Draw(*list.Label(0), 2, 2);
  } catch (const orva::EOrvaError&) {
  }
  return 0;
}
