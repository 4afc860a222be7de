// The message history's record at the version the first byte picks: read, written, read back at the
// newest version and written again to the same bytes; then its entries are shown in a message box
// (every command's text is one short line) and a new entry is added.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "components/orva_history.h"
#include "components/orva_mes.h"
#include "components/scene.h"
#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/error.h"
#include "scenario/event_queue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int32_t version = 100 + data[0] % 32;
  orva::TOrvaNewHistory history;
  try {
    orva::ByteReader reader(std::span<const uint8_t>(data + 1, size - 1));
    history.ReadFrom(reader, version);
  } catch (const orva::EOrvaError&) {
    if (history.Count() != 0) std::abort();  // damage changes nothing
    return 0;
  }
  orva::ByteWriter first;
  history.WriteTo(first);
  orva::TOrvaNewHistory again;
  orva::ByteReader reader(first.Data());
  again.ReadFrom(reader, 130);
  orva::ByteWriter second;
  again.WriteTo(second);
  if (first.Data() != second.Data() || !reader.AtEnd()) std::abort();

  static const std::string line = [] {
    orva::TQnWord word;
    word.SetText({"a<BR>bc<BR>d"});
    orva::ByteWriter w;
    word.WriteGlyphs(w);
    return w.Take();
  }();
  history.SetCommandText([](const std::string&, int32_t) -> std::optional<std::string> { return line; });
  orva::TTimerList events;
  orva::TOrvaBaseList scene(events);
  auto* box = scene.Create<orva::TOrvaMes>();
  box->SetBounds(0, 0, 64, 48);
  history.Show(0, std::min(history.Count(), 16), *box);
  for (int32_t i = 0; i < box->GetCount(); ++i) box->SetIndex(i);
  history.EndEntry(history.PendingBox());
  history.SetCapacity(2);
  return 0;
}
