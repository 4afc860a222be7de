// Map files: the regions read from the bytes, every region's box and pixels around it (each row's
// runs checked against the pixels one by one), then the same bytes as the map of a map image that
// is hovered region by region and drawn. A damaged map must leave the image without regions and
// never reach the scenario as an error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "components/map_regions.h"
#include "components/orva_map_image.h"
#include "components/scene.h"
#include "core/error.h"
#include "fuzz_pictures.h"
#include "images/mosa_collection.h"
#include "scenario/event_queue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::optional<std::vector<orva::MapRegion>> regions;
  try {
    regions = orva::ReadMapRegions({data, size});
  } catch (const orva::EOrvaError&) {
  }
  if (regions) {
    uint32_t inside = 0;
    for (const orva::MapRegion& region : *regions) {
      const orva::TRect box = region.Box();
      if (!box.IsEmpty() &&
          (!region.Contains(box.Left, box.Top) && region.shape == orva::MapRegion::Shape::kRectangle)) {
        std::abort();
      }
      std::vector<orva::MapRegion::Run> runs;
      for (int32_t y = -2; y < 14; y += 3) {
        for (int32_t x = -2; x < 18; x += 3) inside += region.Contains(x, y);
        // A row's runs hold exactly the pixels that test inside one by one.
        region.RowRuns(y, -2, 18, runs);
        int64_t x = -2;
        for (const orva::MapRegion::Run& run : runs) {
          if (run.first < x || run.last < run.first || run.last >= 18) std::abort();
          for (; x < run.first; ++x) {
            if (region.Contains(static_cast<int32_t>(x), y)) std::abort();
          }
          for (; x <= run.last; ++x) {
            if (!region.Contains(static_cast<int32_t>(x), y)) std::abort();
          }
        }
        for (; x < 18; ++x) {
          if (region.Contains(static_cast<int32_t>(x), y)) std::abort();
        }
      }
      inside += region.Contains(box.Right - 1, box.Bottom - 1) + region.name.size();
    }
    volatile uint32_t sink = inside;
    (void)sink;
  }

  static const std::string kSource = orva::fuzzing::GradientPicture(40),
                           kHover = orva::fuzzing::GradientPicture(200, 2);
  const std::map<std::string, std::string> files = {{"p.mos", kSource}, {"h.mos", kHover}, {"m.map", bytes}};
  orva::TMosaCollection cache(orva::fuzzing::SourceOf(files));
  orva::TTimerList events;
  orva::TOrvaBaseList scene(events);
  scene.SetSize(32, 24);
  scene.SetImageCache(&cache);
  auto* map = scene.Create<orva::TOrvaMapImage>();
  map->SetParent(&scene.FrontBase());
  map->SetBounds(4, 3, 0, 0);
  map->SetSource("p.mos");
  map->SetHoverSource("h.mos");
  map->SetMapSource("m.map");
  if (!regions && !map->Regions().empty()) std::abort();
  // Hover over a grid of points, drawing whenever the region changes.
  for (int32_t y = 0; y < 24; y += 2) {
    for (int32_t x = 0; x < 32; x += 3) {
      const int32_t before = map->CurrentRegion();
      map->MouseMove(x, y);
      if (map->CurrentRegion() != before) {
        scene.FrontBase().WantsFullRedraw();
        scene.Draw();
        scene.ClearDirty();
      }
    }
  }
  scene.Destroy(*map);
  return 0;
}
