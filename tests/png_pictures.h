#pragma once
// Test pictures in every PNG colour type and depth, written with libpng's writer, together with the
// RGBA pixels the player must read from them: samples as stored (16-bit by their high byte, grey
// below 8 bits spread over 0 ... 255), colour samples mapped by the gamma chunk as
// round(255 * (v / 255)^(1 / (g * 2.2))), a tRNS colour giving alpha 0 only on an exact match.

#include <png.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace png_pictures {

struct Kind {
  int color_type;  // PNG_COLOR_TYPE_*
  int bit_depth;
  bool interlaced;
  bool transparency;  // a tRNS chunk (allowed for grey, RGB and palette pictures)
  uint32_t gamma;     // the gAMA chunk's value, 0 for none
};

struct Picture {
  std::string bytes;
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // what the reader must give, top row first
  bool has_alpha = false;     // whether the reader must give an alpha channel
};

// Every colour type with every depth it allows, interlaced or not, with and without tRNS, without a
// gamma chunk, with the usual 1/2.2 and with gamma 1.
inline std::vector<Kind> EveryKind() {
  const std::vector<std::pair<int, std::vector<int>>> depths = {{PNG_COLOR_TYPE_GRAY, {1, 2, 4, 8, 16}},
                                                                {PNG_COLOR_TYPE_RGB, {8, 16}},
                                                                {PNG_COLOR_TYPE_PALETTE, {1, 2, 4, 8}},
                                                                {PNG_COLOR_TYPE_GRAY_ALPHA, {8, 16}},
                                                                {PNG_COLOR_TYPE_RGB_ALPHA, {8, 16}}};
  std::vector<Kind> kinds;
  for (const auto& [type, list] : depths) {
    for (int depth : list) {
      for (bool interlaced : {false, true}) {
        for (bool transparency : {false, true}) {
          if (transparency && (type & PNG_COLOR_MASK_ALPHA)) continue;
          for (uint32_t gamma : {0u, 45455u, 100000u}) kinds.push_back({type, depth, interlaced, transparency, gamma});
        }
      }
    }
  }
  return kinds;
}

inline std::string Describe(const Kind& k) {
  return "type " + std::to_string(k.color_type) + " depth " + std::to_string(k.bit_depth) +
         (k.interlaced ? " interlaced" : "") + (k.transparency ? " tRNS" : "") +
         (k.gamma ? " gAMA " + std::to_string(k.gamma) : "");
}

inline uint8_t EightBits(uint32_t sample, int depth) {
  if (depth == 16) return static_cast<uint8_t>(sample >> 8);
  return static_cast<uint8_t>(sample * 255 / ((1u << depth) - 1));
}

inline uint8_t Gamma(uint8_t v, uint32_t gamma) {
  if (gamma == 0) return v;
  return static_cast<uint8_t>(std::lround(255.0 * std::pow(v / 255.0, 1.0 / (gamma / 100000.0 * 2.2))));
}

inline void Append(png_structp png, png_bytep data, size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

inline void Error(png_structp, png_const_charp message) { throw std::runtime_error(message); }

// A width x height picture of the kind, with samples spread over the whole range; a tRNS colour is
// the colour of every fifth pixel, and every seventh pixel differs from it in its lowest bit only.
inline Picture Make(const Kind& kind, int width, int height) {
  const int channels = kind.color_type == PNG_COLOR_TYPE_RGB          ? 3
                       : kind.color_type == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                       : kind.color_type == PNG_COLOR_TYPE_RGB_ALPHA  ? 4
                                                                      : 1;
  const bool indexed = kind.color_type == PNG_COLOR_TYPE_PALETTE;
  const uint32_t top = (1u << kind.bit_depth) - 1;
  const int entries = indexed ? static_cast<int>(top + 1) : 0;
  uint32_t noise = 2463534242u + static_cast<uint32_t>(kind.color_type * 131 + kind.bit_depth);
  auto next = [&noise] {
    noise ^= noise << 13;
    noise ^= noise >> 17;
    noise ^= noise << 5;
    return noise;
  };

  std::vector<png_color> palette(static_cast<size_t>(entries));
  std::vector<png_byte> entry_alpha;
  for (png_color& c : palette) {
    c.red = static_cast<png_byte>(next());
    c.green = static_cast<png_byte>(next());
    c.blue = static_cast<png_byte>(next());
  }
  // A table shorter than the palette: the entries beyond it stay opaque.
  if (indexed && kind.transparency) {
    for (int i = 0; i < (entries + 1) / 2; ++i) entry_alpha.push_back(i == 0 ? 0 : static_cast<png_byte>(next()));
  }
  std::vector<uint32_t> key(static_cast<size_t>(channels));
  for (uint32_t& k : key) k = next() & top;

  std::vector<std::vector<uint32_t>> samples(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int n = y * width + x;
      for (int c = 0; c < channels; ++c) {
        uint32_t v = next() & top;
        if (kind.transparency && !indexed && n % 5 == 0) v = key[static_cast<size_t>(c)];
        if (kind.transparency && !indexed && n % 7 == 0) v = key[static_cast<size_t>(c)] ^ (c == 0 ? 1 : 0);
        if (indexed) v = v % static_cast<uint32_t>(entries);
        samples[static_cast<size_t>(y)].push_back(v);
      }
    }
  }

  Picture picture;
  picture.width = width;
  picture.height = height;
  picture.has_alpha = (kind.color_type & PNG_COLOR_MASK_ALPHA) || (kind.transparency && !indexed);
  for (png_byte a : entry_alpha) picture.has_alpha = picture.has_alpha || a != 255;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t* s = samples[static_cast<size_t>(y)].data() + x * channels;
      uint8_t r, g, b, a = 255;
      if (indexed) {
        const png_color& c = palette[s[0]];
        r = Gamma(c.red, kind.gamma);
        g = Gamma(c.green, kind.gamma);
        b = Gamma(c.blue, kind.gamma);
        if (s[0] < entry_alpha.size()) a = entry_alpha[s[0]];
      } else if (channels <= 2) {
        r = g = b = Gamma(EightBits(s[0], kind.bit_depth), kind.gamma);
        if (channels == 2)
          a = EightBits(s[1], kind.bit_depth);
        else if (kind.transparency && s[0] == key[0])
          a = 0;
      } else {
        r = Gamma(EightBits(s[0], kind.bit_depth), kind.gamma);
        g = Gamma(EightBits(s[1], kind.bit_depth), kind.gamma);
        b = Gamma(EightBits(s[2], kind.bit_depth), kind.gamma);
        if (channels == 4)
          a = EightBits(s[3], kind.bit_depth);
        else if (kind.transparency && s[0] == key[0] && s[1] == key[1] && s[2] == key[2])
          a = 0;
      }
      picture.rgba.insert(picture.rgba.end(), {r, g, b, a});
    }
  }

  // Rows as stored: big-endian samples, packed below 8 bits.
  std::vector<std::vector<png_byte>> rows(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    std::vector<png_byte>& row = rows[static_cast<size_t>(y)];
    row.assign(
        (static_cast<size_t>(width) * static_cast<size_t>(channels) * static_cast<size_t>(kind.bit_depth) + 7) / 8, 0);
    const std::vector<uint32_t>& s = samples[static_cast<size_t>(y)];
    for (size_t i = 0; i < s.size(); ++i) {
      if (kind.bit_depth == 16) {
        row[i * 2] = static_cast<png_byte>(s[i] >> 8);
        row[i * 2 + 1] = static_cast<png_byte>(s[i]);
      } else {
        const size_t bit = i * static_cast<size_t>(kind.bit_depth);
        row[bit / 8] = static_cast<png_byte>(row[bit / 8] | s[i] << (8 - kind.bit_depth - bit % 8));
      }
    }
  }
  std::vector<png_bytep> pointers;
  for (auto& row : rows) pointers.push_back(row.data());

  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Error, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &picture.bytes, Append, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), kind.bit_depth,
               kind.color_type, kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (indexed) png_set_PLTE(png, info, palette.data(), entries);
  if (kind.gamma) png_set_gAMA_fixed(png, info, static_cast<png_fixed_point>(kind.gamma));
  if (kind.transparency) {
    png_color_16 color{};
    if (channels == 1 && !indexed) color.gray = static_cast<png_uint_16>(key[0]);
    if (channels == 3) {
      color.red = static_cast<png_uint_16>(key[0]);
      color.green = static_cast<png_uint_16>(key[1]);
      color.blue = static_cast<png_uint_16>(key[2]);
    }
    if (indexed)
      png_set_tRNS(png, info, entry_alpha.data(), static_cast<int>(entry_alpha.size()), nullptr);
    else
      png_set_tRNS(png, info, nullptr, 0, &color);
  }
  png_write_info(png, info);
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return picture;
}

}  // namespace png_pictures
