// The user's settings file: parsed, every setting looked up for a title, every problem line read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shell/user_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const orva::UserSettings settings =
      orva::ParseUserSettings(std::string_view(reinterpret_cast<const char*>(data), size));
  size_t touched = 0;
  for (const auto& [face, family] : settings.font_substitutes) {
    if (face.empty() || family.empty()) std::abort();  // a substitution always names both
    touched += face.size() + family.size();
  }
  for (const orva::SettingLine& line : settings.lines) {
    const std::string id = line.section.size() > 6 ? line.section.substr(6) : std::string();
    const auto value = orva::ResolveSetting(settings, id, line.name, std::nullopt, std::nullopt);
    if (!value) std::abort();  // a line's own name always finds a value
    touched += value->size();
  }
  for (const std::string& problem : settings.problems) touched += problem.size();
  return touched == SIZE_MAX ? 1 : 0;
}
