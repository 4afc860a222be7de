#pragma once
// How the stored samples of a PNG become a picture's colours and alpha. The rule is that of the
// common Windows PNG decoders of the original's time, so that titles look as they were made to:
//  - samples are taken as stored: 16-bit samples by their high byte, 1-, 2- and 4-bit grey spread
//    over 0 ... 255 (a 2-bit 3 is 255);
//  - a gamma chunk with gamma g maps each 8-bit colour sample v to
//    round(255 * (v / 255)^(1 / (g * 2.2))), which leaves the usual g = 1/2.2 unchanged; alpha is
//    never mapped, and sRGB, chromaticity and ICC chunks change nothing;
//  - the single transparent colour of a grey or RGB picture (tRNS) gives alpha 0 to the pixels whose
//    stored samples equal it, at full depth, and 255 to all others; a palette's tRNS gives each
//    entry its alpha (255 for entries beyond the table).

#include <array>
#include <cstdint>

namespace orva {

enum class PngColorType : uint8_t { Grey = 0, Rgb = 2, Palette = 3, GreyAlpha = 4, Rgba = 6 };

struct PngSampleLayout {
  int32_t width = 0;
  PngColorType color_type = PngColorType::Rgb;
  uint8_t bit_depth = 8;
  bool has_transparent_color = false;
  // The transparent colour as stored: grey in [0], otherwise red, green, blue.
  std::array<uint16_t, 3> transparent_color{};
  // The gamma chunk's value (gamma x 100000); 0 when there is none.
  uint32_t gamma = 0;
};

// The map of 8-bit colour samples for a gamma chunk's value (0: unchanged).
std::array<uint8_t, 256> PngGammaMap(uint32_t gamma);

// Turns rows as stored (samples big-endian, packed below 8 bits, interlacing already undone) into
// picture rows.
class PngRowConverter {
 public:
  explicit PngRowConverter(const PngSampleLayout& layout);

  // Palette pictures get their indices (alpha comes from the palette's own table), the others
  // B, G, R and, when alpha is not null, their alpha.
  void Convert(const uint8_t* stored, uint8_t* color, uint8_t* alpha) const;

  uint8_t MapColor(uint8_t sample) const { return map_[sample]; }

 private:
  void ConvertGeneral(const uint8_t* stored, uint8_t* color, uint8_t* alpha) const;

  PngSampleLayout layout_;
  std::array<uint8_t, 256> map_;
  bool identity_;
};

}  // namespace orva
