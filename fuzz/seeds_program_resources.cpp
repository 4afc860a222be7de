// Seeds for fuzz_program_resources: program files carrying the archive resource among others.
#include <cstdio>
#include <fstream>

#include "authoring/archive_builder.h"
#include "resources/program_builder.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: seeds_program_resources FOLDER\n");
    return 2;
  }
  using orva::BuiltResource;
  // The archive uses version 102 with two entries, where only the second passes true. The two
  // bytes "vf" are appended after the archive's own bytes.
  const std::string archive = orva::BuildArchive(102, {orva::MakeBuiltEntry("start.osb", "page page", false),
                                                       orva::MakeBuiltEntry("bgm.ogg", std::string(100, 'o'), true)}) +
                              "vf";
  // The four programs are the archive alone, the archive among a data resource and a spare, an
  // icon without the archive, and a program with no resources.
  const std::vector<std::vector<BuiltResource>> programs = {
      {{"BINTYPE", "DUMMY", archive}},
      {{"DATA", "MADEWITH", "logo film"}, {"BINTYPE", "DUMMY", archive}, {"BINTYPE", "SPARE", "vf"}},
      {{"ICON", "MAIN", std::string(64, '\x7f')}},
      {},
  };
  int index = 0;
  for (const auto& resources : programs) {
    // The files are named program-0.bin to program-3.bin in list order.
    std::ofstream out(std::string(argv[1]) + "/program-" + std::to_string(index++) + ".bin", std::ios::binary);
    const std::string bytes = orva::BuildProgramWithResources(resources);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  return 0;
}
