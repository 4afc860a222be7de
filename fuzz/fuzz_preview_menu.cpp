// Preview-menu files: the items read from the bytes and every field touched, then the same bytes
// as the source of a preview menu that is hovered item by item, chosen from and drawn. A damaged
// file must leave the menu empty and reach its caller as one error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "components/orva_prev_menu.h"
#include "components/preview_menu_file.h"
#include "components/scene.h"
#include "core/error.h"
#include "fuzz_pictures.h"
#include "images/mosa_collection.h"
#include "scenario/event_queue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::optional<orva::TContSelList> list;
  try {
    list = orva::TContSelList::Read({data, size}, "m\\");
  } catch (const orva::EOrvaError&) {
  }
  if (list) {
    size_t touched = static_cast<size_t>(list->width) + static_cast<size_t>(list->height);
    for (const orva::TContSelButton& item : list->items) {
      touched += item.picture.size() + item.hover_picture.size() + item.name.size() + item.flag;
      touched += static_cast<size_t>(item.x) + static_cast<size_t>(item.y) + static_cast<size_t>(item.values[0]);
      for (const std::string& file : item.other_files) touched += file.size();
      if (item.name.empty()) std::abort();
    }
    volatile size_t sink = touched;
    (void)sink;
  }

  static const std::string kPicture = orva::fuzzing::GradientPicture(40),
                           kHover = orva::fuzzing::GradientPicture(200, 2);
  const std::map<std::string, std::string> files = {
      {"m\\a.mos", kPicture},
      {"m\\b.mos", kHover},
      {"m\\menu.opm", std::string(reinterpret_cast<const char*>(data), size)}};
  orva::TMosaCollection cache(orva::fuzzing::SourceOf(files));
  orva::TTimerList events;
  orva::TOrvaBaseList scene(events);
  scene.SetSize(32, 24);
  scene.SetImageCache(&cache);
  auto* menu = scene.Create<orva::TOrvaPrevMenu>();
  menu->SetParent(&scene.FrontBase());
  try {
    menu->SetSource("m\\menu.opm");
  } catch (const orva::EOrvaError&) {
    if (list || menu->GetCount() != 0) std::abort();
  }
  // Hover over a grid of points, drawing whenever the item changes.
  for (int32_t y = 0; y < 24; y += 2) {
    for (int32_t x = 0; x < 32; x += 3) {
      const int32_t before = menu->CurrentItem();
      menu->MouseMove(x, y);
      if (menu->CurrentItem() != before) {
        scene.FrontBase().WantsFullRedraw();
        scene.Draw();
        scene.ClearDirty();
      }
    }
  }
  scene.Destroy(*menu);
  return 0;
}
