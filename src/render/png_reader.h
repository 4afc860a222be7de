#pragma once
// The one PNG reader of the player: surfaces and layered images both read their PNG pictures here.
// Palette PNGs become 8-bit palette pictures, every other kind a 24-bit picture; transparency (an
// alpha channel, a tRNS table or a tRNS colour) becomes the picture's alpha channel. How samples
// become colours is written down in png_samples.h.

#include <cstdint>
#include <span>

#include "core/limits.h"
#include "render/dib_surface.h"

namespace orva {

// Damaged data, and pictures beyond the picture limits or max_pixels, raise EOrvaError
// ("PNG image is not valid: ...") and leave the picture as it was.
void DecodePng(std::span<const uint8_t> data, TDIBSurface& picture, int64_t max_pixels = limits::kMaxPicturePixels);

}  // namespace orva
