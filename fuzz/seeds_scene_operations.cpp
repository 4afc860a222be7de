// Seeds for fuzz_scene_operations: boxes made, moved, parented, clicked, deleted and drawn.
#include <fstream>
#include <string>

namespace {

void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string folder = argv[1];
  const std::string make = std::string("\x00\x00", 2);
  // Two boxes; object1 under object0; sizes; a click; an update and a drawing.
  std::string program = make + make;
  program += std::string("\x01\x01\x01\x01\x00", 5) + "object0";  // object1.PR_PARENT = "object0" (string form)
  program += std::string("\x01\x00\x05\x00\x00\x00\x00\x20", 8);  // object0.PR_WIDTH = 32
  program += std::string("\x01\x00\x06\x00\x00\x00\x00\x20", 8);  // object0.PR_HEIGHT = 32
  program += std::string("\x04\x05\x05\x05\x01\x01\x07\x10\x08\x09\x01", 11);
  Write(folder + "/boxes", program);
  Write(folder + "/delete-in-update",
        make + std::string("\x00\x01\x00\x01", 4) + std::string("\x08\x02\x00\x08\x09\x01", 6));
  return 0;
}
