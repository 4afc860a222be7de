/*
 * Lists the catalogue's Japanese font families, each name converted to CP932 with its fixed-pitch
 * flag; names that fail to convert or convert to empty are dropped.
 */
#include "script/builtins/installed_fonts.h"

#include "core/encoding.h"
#include "platform/font_catalogue.h"

namespace orva {

std::vector<InstalledFont> ListInstalledJapaneseFonts(const platform::FontCatalogue& catalogue) {
  std::vector<InstalledFont> fonts;
  for (const platform::FontFamily& family : catalogue.JapaneseFamilies()) {
    const auto name = TryUtf8ToCp932(family.name);
    if (!name || name->empty()) continue;
    fonts.push_back({*name, family.fixed_pitch});
  }
  return fonts;
}

}  // namespace orva
