#pragma once
// The installed fonts as the font rows list them.

#include <vector>

#include "script/builtins/player_rows.h"

namespace orva {

namespace platform {
class FontCatalogue;
}

// The catalogue's Japanese families with their names in Shift-JIS; names that have no Shift-JIS
// form are left out.
std::vector<InstalledFont> ListInstalledJapaneseFonts(const platform::FontCatalogue& catalogue);

}  // namespace orva
