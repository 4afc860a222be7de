// The message box's record at the version the first byte picks: read, written, read back at the
// newest version and written again to the same bytes; then, within work bounds, its pages are built
// again from the record, take their saved display state, are shown for a few turns, hovered,
// clicked and drawn.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "components/orva_mes.h"
#include "components/scene.h"
#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/error.h"
#include "fuzz_text_support.h"
#include "scenario/event_queue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int32_t version = 100 + data[0] % 32;
  orva::TTimerList events;
  orva::TOrvaBaseList scene(events);
  scene.SetSize(64, 48);
  auto* box = scene.Create<orva::TOrvaMes>();
  box->SetParent(&scene.FrontBase());
  try {
    orva::ByteReader reader(std::span<const uint8_t>(data + 1, size - 1));
    box->ReadFrom(reader, version);
  } catch (const orva::EOrvaError&) {
    return 0;
  }
  orva::ByteWriter first;
  box->WriteTo(first);
  auto* again = scene.Create<orva::TOrvaMes>();
  again->SetParent(&scene.FrontBase());
  orva::ByteReader reader(first.Data());
  again->ReadFrom(reader, 130);
  orva::ByteWriter second;
  again->WriteTo(second);
  if (first.Data() != second.Data() || !reader.AtEnd()) std::abort();
  scene.Destroy(*again);

  // Work bounds: a small box whose text renders quickly.
  if (box->GetWidth() < 0 || box->GetWidth() > 256 || box->GetHeight() < 0 || box->GetHeight() > 256) return 0;
  orva::TQnWord probe;
  const orva::TQnWord& engine = box->Engine();
  probe.FontSize = engine.FontSize;
  probe.BorderWidth = engine.BorderWidth;
  probe.ShadowWidth = engine.ShadowWidth;
  if (box->MessageData().HasText()) {
    box->MessageData().BuildInto(probe);
  } else {
    try {
      probe.SetText({box->RawText()});
    } catch (const orva::EOrvaError&) {
    }
  }
  for (int32_t i = 0; i < probe.GlyphCount(); ++i) {
    if (probe.Glyph(i)->IsCharacter()) probe.MeasureChar(*static_cast<orva::TWdChar*>(probe.Glyph(i)));
  }
  const int64_t work = orva::fuzzing::RenderWork(probe);
  if (probe.GlyphCount() > 300 || work < 0 || work > 2'000'000) return 0;
  scene.SetGlyphCache(orva::fuzzing::GlyphCache());
  box->SetVisible(true);
  for (int turn = 0; turn < 4; ++turn) {
    scene.InputStep(16);
    if (turn == 1) scene.MouseMoveTo(box->GetLeft() + 8, box->GetTop() + 8);
    if (turn == 2) scene.MouseDown(orva::TOrvaBaseList::Button::kLeft);
    scene.Update();
    scene.FrontBase().WantsFullRedraw();
    scene.Draw();
    scene.ClearDirty();
  }
  box->SetIndex(box->GetCount() - 1);
  scene.Update();
  return 0;
}
