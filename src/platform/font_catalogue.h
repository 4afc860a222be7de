#pragma once
// The fonts installed on the machine, as the player asks for them.

#include <string>
#include <vector>

namespace orva::platform {

struct FontFamily {
  std::string name;  // UTF-8
  bool fixed_pitch = false;
};

class FontCatalogue {
 public:
  virtual ~FontCatalogue() = default;
  // The outline families that cover Japanese, each under its Japanese name where the font has
  // one, else its first name.
  virtual std::vector<FontFamily> JapaneseFamilies() const = 0;
};

}  // namespace orva::platform
