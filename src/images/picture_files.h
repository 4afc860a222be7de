#pragma once
// Single pictures in other formats, read into a layered image's frame: Windows bitmaps (through the
// surfaces' reader; PNG pictures go through render/png_reader.h). Also the RGBA PNG writer of the image tool.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "render/dib_surface.h"

namespace orva {

// A Windows bitmap as the surfaces read it, except that 32-bit bitmaps give their fourth byte as
// alpha channel and become 24-bit pictures.
void ReadBitmapPicture(std::span<const uint8_t> data, TDIBSurface& picture);

// An 8-bit RGBA PNG of width x height pixels given as rows of R, G, B, A.
std::string WritePngRgba(int32_t width, int32_t height, std::span<const uint8_t> rgba);
// The same for rows of R, G, B (screenshots).
std::string WritePngRgb(int32_t width, int32_t height, std::span<const uint8_t> rgb);

}  // namespace orva
