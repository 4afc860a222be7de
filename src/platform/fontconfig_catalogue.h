#pragma once
// The installed fonts as fontconfig knows them.

#include "platform/font_catalogue.h"

namespace orva::platform {

class FontconfigCatalogue final : public FontCatalogue {
 public:
  // Empty when fontconfig cannot be initialised.
  std::vector<FontFamily> JapaneseFamilies() const override;
};

}  // namespace orva::platform
