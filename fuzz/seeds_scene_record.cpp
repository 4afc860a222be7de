// Seeds for fuzz_scene_record: scenes with boxes on both bases, a cabinet, events and a focus.
#include <fstream>
#include <string>

#include "components/orva_box.h"
#include "components/orva_cabinet.h"
#include "components/scene.h"
#include "core/byte_writer.h"
#include "scenario/event_queue.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string folder = argv[1];
  orva::TTimerList events;
  orva::TOrvaBaseList scene(events);
  scene.SetSize(32, 24);
  auto* box = scene.Create<orva::TOrvaBox>();
  box->SetName("a");
  box->SetParent(&scene.FrontBase());
  box->SetBounds(2, 2, 10, 10);
  box->SetHandleKey(true);
  box->SetOnIdle("idle.osb");
  auto* back = scene.Create<orva::TOrvaBox>();
  back->SetParent(&scene.BackBase());
  auto* cabinet = scene.Create<orva::TOrvaCabinet>();
  // The cabinet goes under Base(0), while the boxes use FrontBase and BackBase.
  cabinet->SetParent(&scene.Base(0));
  scene.InputStep(16);
  scene.Update();
  // The event is raised after the update, so the record holds it along with its arguments and
  // rule.
  box->RaiseEvent(orva::PR_ONMOUSEIN, "in.osb", {"1", "2"}, orva::EventRule::kEveryTime);
  orva::ByteWriter writer;
  scene.WriteTo(writer);
  // The scene is written once, and the same bytes follow each version byte. File names add 100, so
  // byte 14 gives "scene-114".
  for (uint8_t version : {30, 18, 14, 0}) {
    std::ofstream out(folder + "/scene-" + std::to_string(100 + version), std::ios::binary);
    out.put(static_cast<char>(version));
    out << writer.Data();
  }
  return 0;
}
