/*
 * Turns the stored rows of a PNG into picture rows. Convert sends 8-bit pictures whose gamma map
 * changes nothing through plain byte loops. Every other row goes through ConvertGeneral, which
 * reads each sample at its depth, brings it to 8 bits and maps colour samples through the gamma
 * table built once in the constructor. Colour rows come out as B, G, R (palette rows as indices),
 * and alpha is written only when the caller passes a row for it.
 */
#include "render/png_samples.h"

#include <cmath>
#include <cstddef>

namespace orva {

namespace {

// Samples below 8 bits are packed from the high bit down. For depth 2 and index 5 the bit offset
// is 10, so the shift is 8 − 2 − 2 = 4 and the sample is bits 5..4 of row[1].
uint16_t StoredSample(const uint8_t* row, size_t index, int depth) {
  switch (depth) {
    case 16:
      return static_cast<uint16_t>(row[index * 2] << 8 | row[index * 2 + 1]);
    case 8:
      return row[index];
    default: {
      const size_t bit = index * static_cast<size_t>(depth);
      const int shift = 8 - depth - static_cast<int>(bit & 7);
      return static_cast<uint16_t>((row[bit >> 3] >> shift) & ((1 << depth) - 1));
    }
  }
}

uint8_t EightBits(uint16_t sample, int depth) {
  switch (depth) {
    case 16:
      return static_cast<uint8_t>(sample >> 8);
    case 8:
      return static_cast<uint8_t>(sample);
    default:
      // Spreads the range linearly: at depth 2, 1 becomes 85 and 3 becomes 255; at depth 4, 7
      // becomes 119.
      return static_cast<uint8_t>(sample * 255 / ((1 << depth) - 1));
  }
}

int Channels(PngColorType type) {
  switch (type) {
    case PngColorType::Rgb:
      return 3;
    case PngColorType::GreyAlpha:
      return 2;
    case PngColorType::Rgba:
      return 4;
    // Grey and palette pictures have one sample per pixel.
    default:
      return 1;
  }
}

// The rows never overlap; saying so lets the compiler widen the loop.
void SplitRgba(const uint8_t* __restrict stored, uint8_t* __restrict color, uint8_t* __restrict alpha, size_t width) {
  // RGBA is stored R, G, B, A; the picture wants B, G, R with alpha in a row of its own.
  for (size_t x = 0; x < width; ++x) {
    color[x * 3] = stored[x * 4 + 2];
    color[x * 3 + 1] = stored[x * 4 + 1];
    color[x * 3 + 2] = stored[x * 4];
    alpha[x] = stored[x * 4 + 3];
  }
}

}  // namespace

std::array<uint8_t, 256> PngGammaMap(uint32_t gamma) {
  std::array<uint8_t, 256> map;
  // A zero gamma (no chunk) gives exponent 1, the identity. With gamma 100000 the exponent is
  // 1/2.2, so v = 128 maps to round(255 · 0.502^0.4545) = 186.
  const double exponent = gamma == 0 ? 1.0 : 1.0 / (gamma / 100000.0 * 2.2);
  for (int v = 0; v < 256; ++v) {
    map[static_cast<size_t>(v)] = static_cast<uint8_t>(std::lround(255.0 * std::pow(v / 255.0, exponent)));
  }
  return map;
}

PngRowConverter::PngRowConverter(const PngSampleLayout& layout) : layout_(layout), map_(PngGammaMap(layout.gamma)) {
  identity_ = true;
  // identity_ is true only when the map changes no value; only then may Convert take its byte
  // loops.
  for (int v = 0; v < 256; ++v) identity_ = identity_ && map_[static_cast<size_t>(v)] == v;
}

void PngRowConverter::Convert(const uint8_t* stored, uint8_t* color, uint8_t* alpha) const {
  const auto width = static_cast<size_t>(layout_.width);
  // The common kinds of picture have loops of their own.
  if (identity_ && layout_.bit_depth == 8) {
    // An RGBA row without an alpha row falls through to ConvertGeneral, which writes only the
    // colours.
    if (layout_.color_type == PngColorType::Rgba && alpha) {
      SplitRgba(stored, color, alpha, width);
      return;
    }
    // An RGB row with a transparent colour needs the per-pixel comparison done in ConvertGeneral.
    if (layout_.color_type == PngColorType::Rgb && !layout_.has_transparent_color) {
      for (size_t x = 0; x < width; ++x, stored += 3, color += 3) {
        color[0] = stored[2];
        color[1] = stored[1];
        color[2] = stored[0];
      }
      return;
    }
    if (layout_.color_type == PngColorType::Palette) {
      for (size_t x = 0; x < width; ++x) color[x] = stored[x];
      return;
    }
  }
  // Reached for depths other than 8, for a gamma map that changes values, and for grey pictures of
  // every kind.
  ConvertGeneral(stored, color, alpha);
}

void PngRowConverter::ConvertGeneral(const uint8_t* stored, uint8_t* color, uint8_t* alpha) const {
  const auto width = static_cast<size_t>(layout_.width);
  const int depth = layout_.bit_depth;
  const auto channels = static_cast<size_t>(Channels(layout_.color_type));
  for (size_t x = 0; x < width; ++x) {
    const size_t first = x * channels;
    if (layout_.color_type == PngColorType::Palette) {
      // Palette indices go out unmapped; with one sample per pixel, first equals x.
      color[x] = static_cast<uint8_t>(StoredSample(stored, first, depth));
      continue;
    }
    uint16_t samples[4] = {};
    for (size_t c = 0; c < channels; ++c) samples[c] = StoredSample(stored, first + c, depth);
    uint8_t* pixel = color + x * 3;
    uint8_t transparency = 255;
    switch (layout_.color_type) {
      case PngColorType::Grey:
      case PngColorType::GreyAlpha: {
        const uint8_t grey = map_[EightBits(samples[0], depth)];
        pixel[0] = pixel[1] = pixel[2] = grey;
        // Alpha samples are brought to 8 bits but never gamma-mapped. The tRNS grey is compared
        // with the stored sample at full depth, before EightBits, so two 16-bit greys sharing a
        // high byte can still differ in transparency.
        if (layout_.color_type == PngColorType::GreyAlpha) {
          transparency = EightBits(samples[1], depth);
        } else if (layout_.has_transparent_color && samples[0] == layout_.transparent_color[0]) {
          transparency = 0;
        }
        break;
      }
      default:
        pixel[0] = map_[EightBits(samples[2], depth)];
        pixel[1] = map_[EightBits(samples[1], depth)];
        pixel[2] = map_[EightBits(samples[0], depth)];
        if (layout_.color_type == PngColorType::Rgba) {
          transparency = EightBits(samples[3], depth);
        } else if (layout_.has_transparent_color && samples[0] == layout_.transparent_color[0] &&
                   samples[1] == layout_.transparent_color[1] && samples[2] == layout_.transparent_color[2]) {
          transparency = 0;
        }
        break;
    }
    if (alpha) alpha[x] = transparency;
  }
}

}  // namespace orva
