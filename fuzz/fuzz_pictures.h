#pragma once
// Small layered images for the targets that show pictures: frames of a gradient with an alpha
// channel or a transparent colour.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "images/mosa_collection.h"
#include "images/mosa_frames.h"

namespace orva::fuzzing {

inline std::string GradientPicture(uint32_t seed, int frames = 1, bool alpha = true, int32_t width = 16,
                                   int32_t height = 12) {
  TMosaFrameList list;
  for (int f = 0; f < frames; ++f) {
    TMosaFrame* frame = list.AddFrame();
    frame->Delay = 30 + 20 * f;
    frame->Picture.SetSize(width, height, 24);
    if (alpha) frame->Picture.SetAlphaChannel(true);
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        uint8_t* p = frame->Picture.Row(y) + 3 * x;
        p[0] = static_cast<uint8_t>(seed + x * 16 + f);
        p[1] = static_cast<uint8_t>(seed + y * 20);
        p[2] = static_cast<uint8_t>(seed * 3);
        if (alpha) frame->Picture.Alpha()->Row(y)[x] = static_cast<uint8_t>(x * 17);
      }
    }
  }
  return list.SaveToBytes(MosaCompression::None, 0);
}

// A picture source over files held in memory (which must outlive it), logging nothing.
inline MosaSource SourceOf(const std::map<std::string, std::string>& files) {
  return {[&files](const std::string& name) -> std::optional<std::string> {
            auto it = files.find(name);
            if (it == files.end()) return std::nullopt;
            return it->second;
          },
          [](const std::string&) {}, 0};
}

}  // namespace orva::fuzzing
