// Component records: a control of the given type code read from the bytes under a version, then
// written, read back at the newest version and written again to the same bytes, and drawn. The
// pictures "a.mos" (one frame with alpha), "b.mos" (three opaque frames) and the map "m.map" exist,
// so that picture components show what their records name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "components/scene.h"
#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/error.h"
#include "fuzz_pictures.h"
#include "images/mosa_collection.h"
#include "scenario/event_queue.h"

namespace {

// A rectangle and a triangle.
std::string TwoRegionMap() {
  orva::ByteWriter w;
  w.I32(2);
  w.String("r");
  w.U8(0);
  for (int32_t v : {0, 0, 7, 11}) w.I32(v);
  w.String("t");
  w.U8(2);
  w.I32(3);
  for (int32_t v : {8, 0, 15, 11, 8, 11}) w.I32(v);
  return w.Take();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint8_t code = data[0];
  const int32_t version = 100 + data[1] % 32;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
  static const std::map<std::string, std::string> kFiles = {
      {"a.mos", orva::fuzzing::GradientPicture(40)},
      {"b.mos", orva::fuzzing::GradientPicture(90, 3, false, 5, 4)},
      {"m.map", TwoRegionMap()},
  };
  orva::TMosaCollection cache(orva::fuzzing::SourceOf(kFiles));
  orva::TTimerList events;
  orva::TOrvaBaseList scene(events);
  scene.SetSize(64, 64);
  scene.SetImageCache(&cache);
  orva::TOrvaObject* component = nullptr;
  try {
    component = scene.CreateComponent(code);
  } catch (const orva::EOrvaError&) {
    return 0;
  }
  if (component == nullptr || component->AsControl() == nullptr) return 0;
  component->AsControl()->SetParent(&scene.FrontBase());
  try {
    orva::ByteReader reader(bytes);
    component->ReadFrom(reader, version);
  } catch (const orva::EOrvaError&) {
    scene.Destroy(*component);
    return 0;
  }
  orva::ByteWriter first;
  component->WriteTo(first);
  orva::TOrvaObject* again = scene.CreateComponent(code);
  again->AsControl()->SetParent(&scene.FrontBase());
  orva::ByteReader reader(first.Data());
  again->ReadFrom(reader, 130);
  orva::ByteWriter second;
  again->WriteTo(second);
  if (first.Data() != second.Data() || !reader.AtEnd()) std::abort();
  scene.FrontBase().WantsFullRedraw();
  scene.Update();
  scene.Draw();
  return 0;
}
