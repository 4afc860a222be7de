// The scene driven by random operations: boxes created, properties written with any value (huge
// and negative geometry, parents naming any box, the box itself or a descendant), boxes deleted
// at once or deferred (also from inside the update), highlighting, map images closing on a right
// click, input, updates and drawing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "components/orva_box.h"
#include "components/orva_map_image.h"
#include "components/scene.h"
#include "core/error.h"
#include "scenario/event_queue.h"
#include "script/param_types.h"

namespace {

class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Empty() const { return at_ >= size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  int32_t Int() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | Byte();
    return static_cast<int32_t>(v);
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// A box that destroys a named box while it is updated.
class Destroyer : public orva::TOrvaBox {
 public:
  explicit Destroyer(orva::TOrvaBaseList* scene) : TOrvaBox(scene) { SetUpdateIdle(false); }
  bool Update() override {
    // A component asks for its own deletion through its result, never by destroying itself or an
    // ancestor while it runs.
    orva::TOrvaObject* victim = Scene()->FindItem(victim_name);
    if (victim != nullptr && victim != this &&
        (victim->AsControl() == nullptr || !IsDescendantOf(victim->AsControl()))) {
      Scene()->Destroy(*victim);
    }
    return self_destroy;
  }
  std::string victim_name;
  bool self_destroy = false;
};

std::string NameOf(uint8_t n) { return "object" + std::to_string(n % 16); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes in(data, size);
  orva::TTimerList events;
  orva::TOrvaBaseList scene(events);
  scene.SetSize(48, 48);
  for (int step = 0; step < 400 && !in.Empty(); ++step) {
    const uint8_t op = in.Byte() % 11;
    try {
      switch (op) {
        case 0: {
          if (scene.Items().size() >= 64) break;
          orva::TOrvaBox* box = (in.Byte() & 1) ? scene.Create<Destroyer>() : scene.Create<orva::TOrvaBox>();
          box->SetParent(&scene.FrontBase());
          if (auto* d = dynamic_cast<Destroyer*>(box)) {
            d->victim_name = NameOf(in.Byte());
            d->self_destroy = in.Byte() & 1;
          }
          break;
        }
        case 1: {
          orva::TOrvaObject* target = scene.FindItem(NameOf(in.Byte()));
          const int32_t id = in.Byte() % 170;
          if (target == nullptr) break;
          if (in.Byte() & 1) {
            orva::TParamStr value;
            value.SetStr((in.Byte() & 1) ? NameOf(in.Byte()) : std::to_string(in.Int()));
            orva::SetProp(*target, id, value);
          } else {
            orva::TParamInt value;
            value.SetInt(in.Int());
            orva::SetProp(*target, id, value);
          }
          break;
        }
        case 2:
          if (orva::TOrvaObject* target = scene.FindItem(NameOf(in.Byte()))) scene.ScheduleDelete(*target);
          break;
        case 3:
          if (orva::TOrvaObject* target = scene.FindItem(NameOf(in.Byte()))) scene.Destroy(*target);
          break;
        case 4:
          scene.MouseMoveTo(in.Byte() % 64, in.Byte() % 64);
          break;
        case 5:
          if (in.Byte() & 1) {
            scene.MouseDown((in.Byte() & 1) ? orva::TOrvaBaseList::Button::kLeft : orva::TOrvaBaseList::Button::kRight);
          } else {
            scene.MouseUp();
          }
          break;
        case 6:
          if (in.Byte() & 1) {
            scene.KeyDown(in.Byte());
          } else {
            scene.KeyUp(in.Byte());
          }
          break;
        case 7:
          scene.InputStep(in.Byte());
          break;
        case 8:
          scene.Update();
          // The call manager would run and drop the events; keep the queue bounded.
          if (events.Count() > 256) events.Clear();
          break;
        case 10: {
          // Highlighting, and map images that close on a right click anywhere.
          const uint8_t what = in.Byte();
          if (orva::TOrvaObject* target = scene.FindItem(NameOf(what))) {
            if (orva::TOrvaControl* control = target->AsControl()) control->SetHighlight(!control->GetHighlight());
          } else if (scene.Items().size() < 64) {
            auto* map = scene.Create<orva::TOrvaMapImage>();
            map->SetParent(&scene.FrontBase());
            map->SetRClickScrap(true);
            map->SetBounds(0, 0, in.Byte(), in.Byte());
          }
          break;
        }
        case 9:
          scene.Draw();
          scene.ClearDirty();
          if (in.Byte() == 0) scene.SwitchFront(scene.FrontIndex() ^ 1, true);
          break;
      }
      if (orva::TOrvaObject* target = scene.FindItem(NameOf(step))) (void)orva::GetProp(*target, step % 162);
    } catch (const orva::EOrvaError&) {
    }
  }
  scene.Update();
  scene.Draw();
  return 0;
}
