// Seeds for fuzz_component_record: boxes with children and a cabinet, at several versions.
#include <fstream>
#include <string>

#include "components/orva_box.h"
#include "components/scene.h"
#include "core/byte_writer.h"
#include "scenario/event_queue.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string folder = argv[1];
  orva::TTimerList events;
  orva::TOrvaBaseList scene(events);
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
  auto* cabinet = scene.CreateComponent(orva::LT_CABINET);
  for (const auto& [name, code, object] : {std::tuple{"box", orva::LT_BOX, static_cast<orva::TOrvaObject*>(box)},
                                           std::tuple{"cabinet", orva::LT_CABINET, cabinet}}) {
    orva::ByteWriter writer;
    object->WriteTo(writer);
    // The newest layout, and the same bytes offered to older versions.
    for (uint8_t version : {30, 0, 4, 18}) {
      std::ofstream out(folder + "/" + name + "-" + std::to_string(100 + version), std::ios::binary);
      out.put(static_cast<char>(code));
      out.put(static_cast<char>(version));
      out << writer.Data();
    }
  }
  return 0;
}
