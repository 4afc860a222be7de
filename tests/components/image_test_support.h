#pragma once
// Pictures and a scene with an image cache over in-memory files, for the picture components' tests.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "components/scene.h"
#include "images/mosa_collection.h"
#include "scenario/event_queue.h"

namespace orva::testing {

// A one-frame 24-bit picture from rows of pixel values (0xRRGGBB); alpha, when given, per pixel.
std::string PictureOfRows(const std::vector<std::vector<uint32_t>>& rows,
                          const std::vector<std::vector<uint8_t>>& alpha = {});

struct PictureScene {
  PictureScene();
  uint32_t Pixel(int x, int y) { return scene.FrontBase().Surface().GetPixel(x, y) & 0xFFFFFF; }
  void Turn(uint32_t ms);
  int EventsOf(uint8_t kind) const;

  std::map<std::string, std::string> files;
  std::vector<std::string> log;
  TMosaCollection cache;
  TTimerList events;
  TOrvaBaseList scene{events};
};

}  // namespace orva::testing
