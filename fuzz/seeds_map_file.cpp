// Seeds for fuzz_map_file: maps of rectangles, ellipses and polygons (a self-crossing one among
// them), an empty map, and regions reaching beyond the picture.
#include <fstream>
#include <string>
#include <vector>

#include "core/byte_writer.h"

namespace {

// One region of a map, with its values kept flat as consecutive x, y pairs or corner coordinates.
struct Region {
  std::string name;
  uint8_t shape;
  std::vector<int32_t> values;
};

// Writes the region count, then for each region its name and shape byte. Shapes above 1 also get a
// point count of values/2 before the values, so "star" writes 5 and "none" (shape 255) writes 0.
// Shapes 0 and 1 write their four values with no count.
std::string MapFile(const std::vector<Region>& regions) {
  orva::ByteWriter w;
  w.I32(static_cast<int32_t>(regions.size()));
  for (const Region& r : regions) {
    w.String(r.name);
    w.U8(r.shape);
    if (r.shape > 1) w.I32(static_cast<int32_t>(r.values.size() / 2));
    for (int32_t v : r.values) w.I32(v);
  }
  return w.Take();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string folder = argv[1];
  // "bow" has 4 points and "wide" has 6 values, so 3 points. "far" uses the int32 extremes, and in
  // "backwards" the second corner lies before the first.
  const std::vector<std::pair<std::string, std::vector<Region>>> maps = {
      {"empty", {}},
      {"halves", {{"left", 0, {0, 0, 7, 11}}, {"right", 0, {8, 0, 15, 11}}}},
      {"ellipse", {{"\x83\x7d\x83\x62\x83\x76", 1, {2, 1, 13, 10}}, {"dot", 1, {5, 5, 5, 5}}}},
      {"polygons",
       {{"star", 2, {5, 0, 8, 10, 0, 3, 10, 3, 2, 10}},
        {"bow", 7, {0, 0, 10, 0, 0, 10, 10, 10}},
        {"none", 255, {}},
        {"line", 3, {0, 0, 15, 11}}}},
      {"far",
       {{"huge", 0, {-2147483647 - 1, -2147483647 - 1, 2147483647, 2147483647}},
        {"wide", 2, {-2147483647 - 1, 0, 2147483647, 5, 0, 2147483647}},
        {"backwards", 0, {9, 9, 2, 2}}}},
  };
  for (const auto& [name, regions] : maps) {
    std::ofstream(folder + "/" + name, std::ios::binary) << MapFile(regions);
  }
  return 0;
}
