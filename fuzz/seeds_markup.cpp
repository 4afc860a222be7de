// Seeds for fuzz_markup: mark-up with every tag.
#include <fstream>

#include "seeds_text.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  int n = 0;
  for (const std::string& sample : orva::fuzzing::MarkupSamples())
    std::ofstream(std::string(argv[1]) + "/markup-" + std::to_string(n++), std::ios::binary) << sample;
  return 0;
}
