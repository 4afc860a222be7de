/*
 * Parses the headless input file into InputLine records and replays them on a scene, turn by turn.
 * ParseInputScript stops at the first malformed line and returns its message instead of any lines.
 * InputScript::Apply is called with a turn number. It first lets go of the clicks and keys pressed
 * on the previous turn, then applies that turn's lines in file order, queuing a release for the
 * next turn after each click and key press.
 */
#include "shell/input_script.h"

#include <charconv>
#include <sstream>

#include "components/scene.h"

namespace orva {
namespace {

// A whole word in decimal within the inclusive bounds; "300" as a key code parses but fails the
// range.
bool Number(const std::string& word, int64_t low, int64_t high, int64_t& out) {
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
  return ec == std::errc() && end == word.data() + word.size() && out >= low && out <= high;
}

}  // namespace

std::variant<std::vector<InputLine>, std::string> ParseInputScript(std::string_view text) {
  std::vector<InputLine> lines;
  std::istringstream in{std::string(text)};
  std::string line;
  // number counts every physical line, blank and comment lines too, so the message names the line
  // as an editor shows it.
  for (int number = 1; std::getline(in, line); ++number) {
    // Dropping a trailing CR makes CRLF files split into the same words.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    // Words split on whitespace are never empty, so w[0][0] exists; a first word starting with '#'
    // marks a comment line.
    if (w.empty() || w[0][0] == '#') continue;
    const std::string bad = "input line " + std::to_string(number) + ": '" + line +
                            "' is not F click|rclick|move|down|up X Y, F key CODE or F wheel up|down";
    int64_t frame = 0, a = 0, b = 0;
    // Frames stop at INT32_MAX - 1 so that frame + 1 for a queued release still fits.
    if (w.size() < 2 || !Number(w[0], 1, INT32_MAX - 1, frame)) return bad;
    InputLine entry;
    entry.frame = static_cast<int>(frame);
    const std::string& verb = w[1];
    if (verb == "key") {
      if (w.size() != 3 || !Number(w[2], 0, 255, a)) return bad;
      entry.kind = InputLine::Kind::kKey;
      entry.x = static_cast<int32_t>(a);
    } else if (verb == "wheel") {
      if (w.size() != 3 || (w[2] != "up" && w[2] != "down")) return bad;
      entry.kind = w[2] == "up" ? InputLine::Kind::kWheelUp : InputLine::Kind::kWheelDown;
    } else {
      using K = InputLine::Kind;
      const std::pair<const char*, K> verbs[] = {
          {"click", K::kClick}, {"rclick", K::kRightClick}, {"move", K::kMove}, {"down", K::kDown}, {"up", K::kUp}};
      bool found = false;
      for (const auto& [name, kind] : verbs) {
        if (verb == name) {
          entry.kind = kind;
          found = true;
        }
      }
      // Mouse verbs need exactly X and Y: "12 click 40 80" becomes a kClick at (40, 80) on turn
      // 12, while "12 click 40" or an unknown verb is rejected.
      if (!found || w.size() != 4 || !Number(w[2], INT32_MIN, INT32_MAX, a) || !Number(w[3], INT32_MIN, INT32_MAX, b)) {
        return bad;
      }
      entry.x = static_cast<int32_t>(a);
      entry.y = static_cast<int32_t>(b);
    }
    lines.push_back(entry);
  }
  return lines;
}

void InputScript::Apply(int frame, TOrvaBaseList& scene) {
  using K = InputLine::Kind;
  // Releases run before the new lines, so a key pressed on turn 5 is up at the start of turn 6
  // before a line of turn 6 can press it again.
  for (auto it = releases_.begin(); it != releases_.end();) {
    if (it->frame != frame) {
      ++it;
      continue;
    }
    if (it->kind == K::kKey) {
      scene.KeyUp(it->x);
    } else {
      scene.MouseUp();
    }
    it = releases_.erase(it);
  }
  for (const InputLine& line : lines_) {
    if (line.frame != frame) continue;
    switch (line.kind) {
      case K::kClick:
      case K::kRightClick:
        scene.MouseMoveTo(line.x, line.y);
        scene.MouseDown(line.kind == K::kClick ? TOrvaBaseList::Button::kLeft : TOrvaBaseList::Button::kRight);
        // A click's release carries no position; the release loop sends MouseUp for every release
        // that is not a key, without moving the pointer.
        releases_.push_back(InputLine{frame + 1, K::kUp, 0, 0});
        break;
      case K::kMove:
        scene.MouseMoveTo(line.x, line.y);
        break;
      case K::kDown:
        scene.MouseMoveTo(line.x, line.y);
        scene.MouseDown(TOrvaBaseList::Button::kLeft);
        break;
      case K::kUp:
        scene.MouseMoveTo(line.x, line.y);
        scene.MouseUp();
        break;
      case K::kKey:
        scene.KeyDown(line.x);
        releases_.push_back(InputLine{frame + 1, K::kKey, line.x, 0});
        break;
      case K::kWheelUp:
        scene.Wheel(true);
        break;
      case K::kWheelDown:
        scene.Wheel(false);
        break;
    }
  }
}

}  // namespace orva
