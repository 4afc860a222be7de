#pragma once
// Preview-menu files for tests and fuzz seeds: the file of a list of items in a version's layout.

#include <string>
#include <vector>

#include "core/byte_writer.h"

namespace orva::testing {

struct PreviewItem {
  int32_t x = 0, y = 0;
  std::string picture;
  std::string name;
  std::string hover;
  uint8_t flag = 0;
  int32_t values[2] = {0, 0};
  // The other file strings, as many as the version holds ("" when fewer are given).
  std::vector<std::string> others;
};

inline std::string PreviewMenuFile(int32_t version, int32_t width, int32_t height,
                                   const std::vector<PreviewItem>& items) {
  ByteWriter w;
  w.Chars("OrvaPrevMenu");
  w.Chars(std::to_string(version));
  w.I32(width);
  w.I32(height);
  w.I32(static_cast<int32_t>(items.size()));
  for (const PreviewItem& item : items) {
    size_t next = 0;
    const auto others = [&](int count) {
      for (int i = 0; i < count; ++i, ++next) w.String(next < item.others.size() ? item.others[next] : "");
    };
    w.I32(item.x);
    w.I32(item.y);
    w.String(item.picture);
    w.U8(item.flag);
    w.String(item.name);
    others(3);
    if (version >= 101) others(1);
    if (version >= 103) others(2);
    w.String(item.hover);
    others(2);
    if (version >= 102) others(2);
    w.I32(item.values[0]);
    w.I32(item.values[1]);
    others(1);
  }
  return w.Take();
}

}  // namespace orva::testing
