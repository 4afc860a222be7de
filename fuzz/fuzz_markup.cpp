// Message mark-up: tokenizing and building the glyphs, evaluating variables, laying out and
// rendering.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_text_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Static, so the store outlives each input and is shared by every run in the process.
  static orva::TParamCollection store;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> lines;
  size_t start = 0;
  // Running to text.size() inclusive pushes the last line too, even an empty one: "a\nb" splits
  // into "a" and "b", and "a\n" into "a" and an empty line.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\n') {
      lines.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  orva::TQnWord word;
  word.Store = &store;
  word.VarSnapshot = {
      "snap=a\x01"
      "b"};
  try {
    word.SetText(lines);
  } catch (const orva::EOrvaError&) {
  }
  word.EvaluateVars(0, -1);
  orva::fuzzing::LayOutAndRender(word);
  word.ClearVars(0, -1);
  return 0;
}
