/*
 * Composes a layered frame one layer at a time. DrawLayer either shares the layer's storage,
 * copies rows, blends with opacity, or draws through an alpha mask. FrameCanvas records whether
 * the frame's picture has been set up: Prepare sizes it and fills it with the back colour on first
 * use, and later makes shared storage private before it is drawn on. Pictures of 8 bits or less
 * cannot mix indices, so partial opacity and alpha choose whole pixels with ordered 4 x 4
 * patterns; deeper pictures blend each channel within the format's masks.
 */
#include "images/mosa_compose.h"

#include <algorithm>
#include <cstring>

#include "images/picture_pixels.h"

namespace orva {
namespace {

// Ordered 4 x 4 patterns for pictures of 8 bits or less: level L = opacity div 16, rows y = 0..3
// of cells x = 0..3. Level 15 and above takes every pixel.
constexpr const char* kPatterns[15] = {
    "1000"
    "0000"
    "0000"
    "0000",  // 0
    "1000"
    "0000"
    "0010"
    "0000",  // 1
    "1010"
    "0000"
    "0010"
    "0000",  // 2
    "1010"
    "0000"
    "1010"
    "0000",  // 3
    "1010"
    "0100"
    "1010"
    "0000",  // 4
    "1010"
    "0100"
    "1010"
    "0001",  // 5
    "1010"
    "0101"
    "1010"
    "0001",  // 6
    "1010"
    "0101"
    "1010"
    "0101",  // 7
    "1110"
    "0101"
    "1010"
    "0101",  // 8
    "1110"
    "0101"
    "1011"
    "0101",  // 9
    "1111"
    "0101"
    "1011"
    "0101",  // 10
    "1111"
    "0101"
    "1111"
    "0101",  // 11
    "1111"
    "1101"
    "1111"
    "0101",  // 12
    "1111"
    "1101"
    "1111"
    "0111",  // 13
    "1111"
    "1111"
    "1111"
    "0111",  // 14
};

struct Masks {
  uint32_t red, green, blue;
};

Masks MasksFor(int32_t bits) {
  // 15 bits is 5-5-5 and 16 bits is 5-6-5; any other count uses 8-bit fields.
  if (bits == 15) return {0x7C00, 0x03E0, 0x001F};
  if (bits == 16) return {0xF800, 0x07E0, 0x001F};
  return {0xFF0000, 0x00FF00, 0x0000FF};
}

// ((255 - a)·d + a·s) / 255 per channel, channels in place.
uint32_t OpacityBlend(uint32_t d, uint32_t s, uint32_t a, int32_t bits) {
  if (bits == 32) {
    // Red and blue are weighted in one multiply. Each 8-bit field times at most 255 stays within
    // 16 bits, so they cannot spill into each other. The result is shifted by 8 and the top byte
    // comes out zero. Example: d = 0, s = 0xFF, a = 128 gives 0x7F.
    const uint32_t rb = (((d & 0xFF00FF) * (255 - a) + (s & 0xFF00FF) * a) >> 8) & 0xFF00FF;
    const uint32_t g = (((d & 0x00FF00) * (255 - a) + (s & 0x00FF00) * a) >> 8) & 0x00FF00;
    return rb | g;
  }
  const Masks m = MasksFor(bits);
  uint32_t result = 0;
  for (const uint32_t mask : {m.red, m.green, m.blue}) {
    // The quotient can carry bits below the field, and the mask clears them before the channels
    // are joined.
    result |= static_cast<uint32_t>((uint64_t{255 - a} * (d & mask) + uint64_t{a} * (s & mask)) / 255) & mask;
  }
  return result;
}

// ((255 - m)·d + m·s) >> 8 per channel, channels in place.
uint32_t MaskBlend(uint32_t d, uint32_t s, uint32_t m, int32_t bits) {
  const Masks masks = MasksFor(bits);
  uint32_t result = 0;
  for (const uint32_t mask : {masks.red, masks.green, masks.blue}) {
    // Shifting by 8 never quite reaches s; callers handle m = 255 by copying the pixel instead.
    result |= static_cast<uint32_t>((uint64_t{255 - m} * (d & mask) + uint64_t{m} * (s & mask)) >> 8) & mask;
  }
  return result;
}

void CopyWhole(TDIBSurface& target, const TDIBSurface& source, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return;
  const int32_t bits = target.BitCount();
  // At 8 bits and above, packed row bytes are copied. Below 8 bits, whole padded rows are copied
  // only when they are the target's full width; otherwise the row's last byte holds neighbouring
  // pixels, so pixels are set one by one. For example, a 4-bit width of 3 is 1.5 bytes.
  if (bits >= 8 || width == target.Width()) {
    const size_t bytes = bits >= 8 ? PackedRowBytes(width, bits) : PaddedRowBytes(width, bits);
    for (int32_t y = 0; y < height; ++y) std::memcpy(target.Row(y), source.Row(y), bytes);
    return;
  }
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) SetPixelValue(target, x, y, PixelValue(source, x, y));
  }
}

void DrawThroughMask(TDIBSurface& target, const TDIBSurface& source, const TDIBSurface& mask, int32_t width,
                     int32_t height) {
  const int32_t bits = target.BitCount();
  for (int32_t y = 0; y < height; ++y) {
    // The mask has one byte per pixel.
    const uint8_t* m = mask.Row(y);
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t a = m[x];
      if (a == 0) continue;
      const uint32_t s = PixelValue(source, x, y);
      if (a == 255) {
        SetPixelValue(target, x, y, s);
      } else if (bits <= 8) {
        // Indices cannot be mixed: the ordered pattern of the mask's level decides.
        if (PatternTakesLayer(static_cast<int32_t>(a / 16), x, y)) SetPixelValue(target, x, y, s);
      } else {
        SetPixelValue(target, x, y, MaskBlend(PixelValue(target, x, y), s, a, bits));
      }
    }
  }
}

void DrawWithOpacity(TDIBSurface& target, const TDIBSurface& source, int32_t transparent, int32_t opacity,
                     int32_t width, int32_t height) {
  // Opacity at or below 0 draws nothing, and anything above 255 is treated as 255.
  if (opacity <= 0) return;
  const int32_t bits = target.BitCount();
  const bool keyed = transparent >= 0;
  const uint32_t key = static_cast<uint32_t>(transparent);
  const uint32_t a = static_cast<uint32_t>(std::min(opacity, 255));
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t s = PixelValue(source, x, y);
      // The key is compared with the source's raw pixel value.
      if (keyed && s == key) continue;
      if (a >= 255) {
        SetPixelValue(target, x, y, s);
      } else if (bits <= 8) {
        // opacity is below 255 here, so the level is at most 15; 128 gives level 8.
        if (PatternTakesLayer(opacity / 16, x, y)) SetPixelValue(target, x, y, s);
      } else if (bits == 24) {
        uint8_t* d = target.Row(y) + static_cast<size_t>(x) * 3;
        const uint8_t* p = source.Row(y) + static_cast<size_t>(x) * 3;
        // Bytes are blended directly with a true division by 255: a = 128, d = 0, p = 255 gives
        // 128.
        for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(((255 - a) * d[c] + a * p[c]) / 255);
      } else {
        SetPixelValue(target, x, y, OpacityBlend(PixelValue(target, x, y), s, a, bits));
      }
    }
  }
}

}  // namespace

bool PatternTakesLayer(int32_t level, int32_t x, int32_t y) {
  if (level >= 15) return true;
  if (level < 0) return false;
  // The cell is chosen by x and y modulo 4. Level 0 takes only cell (0, 0) of each block, that is
  // 1 pixel in 16.
  return kPatterns[level][(y & 3) * 4 + (x & 3)] == '1';
}

void FrameCanvas::Prepare(TDIBSurface& picture) {
  if (ready) {
    // The picture may still share a layer's storage, which later tiles can refer to.
    picture.MakeUnique();
    return;
  }
  // First use: the frame's size and bit count, filled with the back colour.
  picture.SetSize(width, height, bits);
  FillPicture(picture, ColorToValue(picture, back_color));
  ready = true;
}

void DrawLayer(TMosaFrame& frame, FrameCanvas& canvas, const TMosaLayer& layer, const LayerPlacement& placement) {
  if (!layer.Visible) return;
  TDIBSurface& picture = frame.Picture;
  const TDIBSurface* alpha = layer.UseAlpha ? layer.Picture.Alpha() : nullptr;

  // JPEG layers arrive as 24-bit pictures of their own size: bring them to the frame's format.
  TDIBSurface converted;
  const TDIBSurface* source = &layer.Picture;
  // The converted copy first takes the frame's palette, so indexed targets map colours onto the
  // frame's own entries.
  if (layer.HasColor && layer.Picture.BitCount() != canvas.bits) {
    converted.SetSize(layer.Picture.Width(), layer.Picture.Height(), canvas.bits);
    converted.Palette() = picture.Palette();
    CopyConverted(converted, layer.Picture);
    source = &converted;
  }
  // Drawing is clipped to the smaller of the canvas and the layer; covers means the layer fills
  // the whole canvas.
  const int32_t width = std::min(canvas.width, layer.Picture.Width());
  const int32_t height = std::min(canvas.height, layer.Picture.Height());
  const bool covers = width == canvas.width && height == canvas.height;

  // A masked layer after the first only paints its colour through the mask; its alpha is never
  // merged into the frame's alpha.
  if (alpha != nullptr && placement.position > 0) {
    if (layer.HasColor) {
      canvas.Prepare(picture);
      DrawThroughMask(picture, *source, *alpha, width, height);
    }
    return;
  }
  // A layer with an alpha channel carries no transparent value.
  const int32_t transparent = layer.Picture.Alpha() ? -1 : layer.TransparentValue;
  // A whole copy needs full opacity and either no key, or the first visible layer lying on an
  // opaque base.
  const bool copy_whole =
      (transparent < 0 || (placement.first_visible && placement.base_opaque)) && layer.Opacity >= 255;
  // Sharing is allowed only when nothing is drawn yet and the layer covers the canvas; otherwise
  // the picture is prepared and drawn on.
  if (layer.HasColor && copy_whole && covers && !canvas.ready) {
    // Nothing lies below yet: the frame takes the layer's pixels (and alpha channel) as they are.
    // The alpha channel is attached while the picture is still empty, so nothing is allocated.
    if (alpha != nullptr) {
      picture.SetAlphaChannel(true);
      picture.Alpha()->ShareFrom(*alpha);
      // The alpha was shared here, so the alpha step below is skipped.
      alpha = nullptr;
    }
    picture.ShareFrom(*source);
    canvas.ready = true;
  } else if (layer.HasColor) {
    canvas.Prepare(picture);
    if (copy_whole) {
      CopyWhole(picture, *source, width, height);
    } else {
      DrawWithOpacity(picture, *source, transparent, layer.Opacity, width, height);
    }
  }
  if (alpha != nullptr) {
    canvas.Prepare(picture);
    picture.SetAlphaChannel(true);
    TDIBSurface& frame_alpha = *picture.Alpha();
    // A covering alpha is shared. Otherwise the frame's alpha is cleared, then the clipped part is
    // copied, leaving everything outside the layer fully transparent.
    if (covers) {
      frame_alpha.ShareFrom(*alpha);
    } else {
      std::fill(frame_alpha.Bits().begin(), frame_alpha.Bits().end(), uint8_t{0});
      CopyWhole(frame_alpha, *alpha, width, height);
    }
  }
}

}  // namespace orva
