/*
 * Builds the headless bundle: each service is created, its raw pointer kept for tests, and then
 * ownership moves into the Platform.
 */
#include "platform/headless/headless_platform.h"

#include "platform/fontconfig_catalogue.h"

namespace orva::platform {

HeadlessPlatform CreateHeadlessPlatform(std::ostream& message_sink, const LocalDateTime& start) {
  HeadlessPlatform p;
  auto clock = std::make_unique<VirtualClock>(start);
  auto boxes = std::make_unique<StreamMessageBoxes>(message_sink);
  auto opener = std::make_unique<RecordingUrlOpener>();
  // The pointers are taken before the moves and stay valid as long as services owns the objects.
  p.clock = clock.get();
  p.message_boxes = boxes.get();
  p.url_opener = opener.get();
  p.services.clock = std::move(clock);
  p.services.message_boxes = std::move(boxes);
  p.services.url_opener = std::move(opener);
  // Fonts come from fontconfig, as on the desktop.
  p.services.fonts = std::make_unique<FontconfigCatalogue>();
  return p;
}

}  // namespace orva::platform
