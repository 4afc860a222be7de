// The factory: one row per component type code, creating its class in the scene. Types whose
// class is not built make the creating command fail with an error naming the type.

#include <array>
#include <string>

#include "components/orva_box.h"
#include "components/orva_button.h"
#include "components/orva_cabinet.h"
#include "components/orva_images.h"
#include "components/orva_label.h"
#include "components/orva_map_image.h"
#include "components/orva_menu.h"
#include "components/orva_mes.h"
#include "components/orva_prev_menu.h"
#include "components/orva_tile.h"
#include "components/scene.h"
#include "core/error.h"

namespace orva {
namespace {

using Make = TOrvaObject* (*)(TOrvaBaseList&);

template <typename Component>
TOrvaObject* Build(TOrvaBaseList& scene) {
  return scene.Create<Component>();
}

constexpr std::array<Make, kComponentTypeCount> kMakers = {
    nullptr,               // 0 LT_NONE
    nullptr,               // 1 LT_AUDIO
    Build<TOrvaBox>,       // 2 LT_BOX
    Build<TOrvaButton>,    // 3 LT_BUTTON
    nullptr,               // 4 LT_CINEMA
    nullptr,               // 5 LT_EDIT
    nullptr,               // 6 LT_FIRE
    nullptr,               // 7 LT_HTTP
    Build<TOrvaImages>,    // 8 LT_IMAGES
    Build<TOrvaLabel>,     // 9 LT_LABEL
    nullptr,               // 10 LT_MAP
    nullptr,               // 11 LT_MEMO
    Build<TOrvaMenu>,      // 12 LT_MENU
    Build<TOrvaMes>,       // 13 LT_MES
    nullptr,               // 14 LT_PARTICLE
    nullptr,               // 15 LT_TIMER
    nullptr,               // 16 LT_VIDEO
    nullptr,               // 17 LT_SOUND
    Build<TOrvaMapImage>,  // 18 LT_MAPIMG
    nullptr,               // 19 LT_WAVE
    Build<TOrvaTile>,      // 20 LT_TILE
    nullptr,               // 21 LT_SLIDER
    nullptr,               // 22 LT_SCROLLBAR
    nullptr,               // 23 LT_GAUGE
    nullptr,               // 24 LT_CGLABEL
    Build<TOrvaPrevMenu>,  // 25 LT_PREVMENU
    nullptr,               // 26 LT_PROPMOTION
    Build<TOrvaCabinet>,   // 27 LT_CABINET
};

}  // namespace

TOrvaObject* TOrvaBaseList::CreateComponent(uint8_t code) {
  const ComponentTypeInfo* type = FindComponentType(code);
  if (type == nullptr || type->kind == TypeClass::kNothing) return nullptr;
  const Make make = kMakers[type->code];
  if (make == nullptr) {
    throw EOrvaError(std::string(type->identifier) + " (" + std::string(type->class_name) +
                     "): this component type is not available yet");
  }
  return make(*this);
}

}  // namespace orva
