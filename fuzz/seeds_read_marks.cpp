// Seeds for fuzz_read_marks: no marks, and marks of two keys with a pending one.
#include <fstream>

#include "components/orva_read_list.h"
#include "core/byte_writer.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string folder = argv[1];
  orva::TOrvaReadList marks;
  for (int n = 0; n < 2; ++n) {
    orva::ByteWriter w;
    marks.WriteTo(w);
    std::ofstream(folder + "/marks-" + std::to_string(n), std::ios::binary) << w.Data();
    marks.SetPending("mes", "start.osb", 0, 3);
    marks.Commit("mes");
    marks.SetPending("mes", "start.osb", 1, 3);
    marks.Commit("mes");
    marks.SetPending("mes2", "next.osb", 2, 0);
    marks.Commit("mes2");
    marks.SetPending("mes", "next.osb", 4, 1);
  }
  return 0;
}
