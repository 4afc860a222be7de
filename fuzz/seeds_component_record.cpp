// Seeds for fuzz_component_record: boxes with children, a cabinet, animated and turned pictures, a
// tile and a map image, at several versions.
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "components/orva_box.h"
#include "components/orva_images.h"
#include "components/orva_map_image.h"
#include "components/orva_tile.h"
#include "components/scene.h"
#include "core/byte_writer.h"
#include "fuzz_pictures.h"
#include "images/mosa_collection.h"
#include "scenario/event_queue.h"
#include "script/build_parser.h"
#include "script/orva_parser.h"

// The cabinet is given no parent, and the alpha values of 300 here and 400 on the map are passed
// as they stand, so their records show whatever the setters keep of them.
int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string folder = argv[1];
  const std::map<std::string, std::string> files = {
      {"a.mos", orva::fuzzing::GradientPicture(40)},
      {"b.mos", orva::fuzzing::GradientPicture(90, 3, false, 5, 4)},
  };
  // The cache reads from the two in-memory pictures only, so "a.mos" and "b.mos" are found, while
  // "m.map", given to the map image below, is not among them.
  orva::TMosaCollection cache(orva::fuzzing::SourceOf(files));
  orva::TTimerList events;
  orva::TOrvaBaseList scene(events);
  scene.SetSize(64, 64);
  // The cache is attached before any component is created or given a source, so every SetSource
  // call below runs with it in place.
  scene.SetImageCache(&cache);
  auto* box = scene.Create<orva::TOrvaBox>();
  box->SetParent(&scene.FrontBase());
  box->SetBounds(1, 2, 30, 40);
  box->SetBorderWidth(2);
  box->SetBorderColor(0x00FF00);
  box->SetOnIdle("idle.osb");
  box->SetTag("tag");
  auto* child = scene.Create<orva::TOrvaBox>();
  child->SetParent(box);
  child->SetHandleKey(true);
  // The cabinet is made from its type code instead of a class template and comes back as
  // TOrvaObject*, which is why its tuple below needs no cast.
  auto* cabinet = scene.CreateComponent(orva::LT_CABINET);

  auto* images = scene.Create<orva::TOrvaImages>();
  images->SetParent(&scene.FrontBase());
  images->SetSource("b.mos");
  images->SetIndex(1);
  images->SetZoomX(384);
  images->SetZoomY(200);
  images->SetAngle(40);
  images->SetAlpha(300);
  images->SetFlipH(true);
  images->SetCaptureMask(true);
  images->SetBrightness(-60);
  images->SetRepeat(true);
  images->SetOnPlayEnd("end.osb");
  orva::TOrvaParser delay;
  // "250" is compiled into delay, which then becomes the last-frame expression, so the images
  // record carries a compiled expression and not just plain fields.
  orva::CompileExpression("250", delay);
  images->SetLastFrameExpression(delay);
  // The masked picture sits under the images component rather than a base, so the images record
  // includes a child.
  auto* masked = scene.Create<orva::TOrvaImages>();
  masked->SetParent(images);
  masked->SetSource("a.mos");
  masked->SetWidth(30);
  masked->SetAlpha(160);
  masked->SetBrightness(70);

  auto* tile = scene.Create<orva::TOrvaTile>();
  tile->SetParent(&scene.FrontBase());
  tile->SetBounds(3, 4, 50, 40);
  tile->SetSource("b.mos");
  tile->SetScrollX(-7);
  tile->SetScrollY(13);
  tile->SetDistanceX(9);
  tile->SetDistanceY(2);
  tile->SetAlpha(128);

  auto* map = scene.Create<orva::TOrvaMapImage>();
  map->SetParent(&scene.FrontBase());
  map->SetSource("a.mos");
  map->SetHoverSource("b.mos");
  map->SetMapSource("m.map");
  map->SetBrightness(20);
  map->SetAlpha(400);
  map->SetOnMapIn("in.osb");
  map->SetOnSelect("select.osb");
  map->SetRClickScrap(true);
  map->SetAutoScrap(true);

  // Each tuple holds the file-name stem, the type code written as the seed's first byte, and the
  // object. Box, images, tile and map are cast so that all five tuples share the cabinet's
  // TOrvaObject* type.
  for (const auto& [name, code, object] :
       {std::tuple{"box", orva::LT_BOX, static_cast<orva::TOrvaObject*>(box)},
        std::tuple{"cabinet", orva::LT_CABINET, cabinet},
        std::tuple{"images", orva::LT_IMAGES, static_cast<orva::TOrvaObject*>(images)},
        std::tuple{"tile", orva::LT_TILE, static_cast<orva::TOrvaObject*>(tile)},
        std::tuple{"map", orva::LT_MAPIMG, static_cast<orva::TOrvaObject*>(map)}}) {
    // Each object is written once, and the same bytes are reused for all four version bytes.
    orva::ByteWriter writer;
    object->WriteTo(writer);
    // The newest layout, and the same bytes offered to older versions.
    for (uint8_t version : {30, 0, 4, 18}) {
      // The file name adds 100 to the version byte, so byte 18 gives "box-118" and byte 0 gives
      // "box-100".
      std::ofstream out(folder + "/" + name + "-" + std::to_string(100 + version), std::ios::binary);
      // Each seed is laid out as the type code, then the version byte, then the record.
      out.put(static_cast<char>(code));
      out.put(static_cast<char>(version));
      out << writer.Data();
    }
  }
  return 0;
}
