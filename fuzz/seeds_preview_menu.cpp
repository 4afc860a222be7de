// Seeds for fuzz_preview_menu: a menu of every version with named and unnamed items, pictures
// that exist and that do not, items beyond the canvas, and an empty menu.
#include <fstream>
#include <string>
#include <vector>

#include "components/preview_menu_writer.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string folder = argv[1];
  using orva::testing::PreviewItem;
  const std::vector<PreviewItem> items = {
      {2, 2, "a.mos", "first", "b.mos", 1, {3, 4}, {"x.wav", "", "y.omt"}},
      {12, 4, "b.mos", "", "", 0, {0, 0}, {}},
      {-5, 30, "missing.mos", "", "a.mos", 2, {-1, 7}, {"z"}},
  };
  for (int32_t version = 100; version <= 103; ++version) {
    std::ofstream(folder + "/menu" + std::to_string(version), std::ios::binary)
        << orva::testing::PreviewMenuFile(version, 32, 24, items);
  }
  std::ofstream(folder + "/empty", std::ios::binary) << orva::testing::PreviewMenuFile(100, 0, 0, {});
  return 0;
}
