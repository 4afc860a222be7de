// Scene records of save data: read under a version into a scene that already holds components;
// a damaged record must leave them as they were, a good one must write back, read and write the
// same bytes, and survive a frame turn.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "components/orva_box.h"
#include "components/scene.h"
#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/error.h"
#include "scenario/event_queue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int32_t version = 100 + data[0] % 32;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  orva::TTimerList events;
  orva::TOrvaBaseList scene(events);
  scene.SetSize(32, 32);
  auto* keeper = scene.Create<orva::TOrvaBox>();
  keeper->SetName("keeper");
  keeper->SetParent(&scene.FrontBase());
  orva::ByteWriter before;
  scene.WriteTo(before);
  try {
    orva::ByteReader reader(bytes);
    scene.ReadFrom(reader, version);
  } catch (const orva::EOrvaError&) {
    orva::ByteWriter after;
    scene.WriteTo(after);
    if (after.Data() != before.Data()) std::abort();
    return 0;
  }
  orva::ByteWriter first;
  scene.WriteTo(first);
  orva::TTimerList other_events;
  orva::TOrvaBaseList other(other_events);
  orva::ByteReader reader(first.Data());
  other.ReadFrom(reader, 130);
  orva::ByteWriter second;
  other.WriteTo(second);
  if (first.Data() != second.Data() || !reader.AtEnd()) std::abort();
  scene.MouseMoveTo(5, 5);
  scene.MouseDown(orva::TOrvaBaseList::Button::kLeft);
  scene.InputStep(16);
  scene.Update();
  scene.Draw();
  return 0;
}
