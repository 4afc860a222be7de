/*
 * Assembles the desktop Platform by giving its clock, message boxes, URL opener and font catalogue
 * each a concrete implementation, owned through unique pointers.
 */
#include "platform/fontconfig_catalogue.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_message_boxes.h"
#include "platform/system_clock.h"
#include "platform/xdg_url_opener.h"

namespace orva::platform {

Platform CreateDesktopPlatform() {
  Platform p;
  p.clock = std::make_unique<SystemClock>();
  p.message_boxes = std::make_unique<SdlMessageBoxes>();
  p.url_opener = std::make_unique<XdgUrlOpener>();
  p.fonts = std::make_unique<FontconfigCatalogue>();
  return p;
}

}  // namespace orva::platform
