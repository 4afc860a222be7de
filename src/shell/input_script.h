#pragma once
// The input of a headless run: lines "F click X Y", "F rclick X Y", "F move X Y", "F down X Y",
// "F up X Y", "F key CODE" and "F wheel up|down", applied at the start of frame turn F in file
// order. A click or a key is released at the start of the next turn, so that both the latched
// and the held states are seen.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orva {

class TOrvaBaseList;

struct InputLine {
  enum class Kind : uint8_t { kClick, kRightClick, kMove, kDown, kUp, kKey, kWheelUp, kWheelDown };
  int frame = 0;
  Kind kind = Kind::kMove;
  int32_t x = 0, y = 0;  // scene pixels; the key's virtual-key code for kKey
};

// The lines of the file, or the message of the first malformed one (naming its line number).
std::variant<std::vector<InputLine>, std::string> ParseInputScript(std::string_view text);

class InputScript {
 public:
  explicit InputScript(std::vector<InputLine> lines) : lines_(std::move(lines)) {}
  // Applies the releases due and the lines of turn frame to the scene.
  void Apply(int frame, TOrvaBaseList& scene);

 private:
  std::vector<InputLine> lines_;
  std::vector<InputLine> releases_;  // clicks and keys to let go at their frame
};

}  // namespace orva
