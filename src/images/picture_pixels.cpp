/*
 * Reads, writes and converts pixels of TDIBSurface pictures, moving between native stored values
 * and 0x00BBGGRR colours. PixelValue and SetPixelValue lay values out by the storage bit count.
 * ValueToColor and ColorToValue switch on BitCount, and palette pictures use a nearest-entry
 * search. CopyConverted copies rows directly when the formats agree, and otherwise converts every
 * pixel through a colour. ConvertPictureBits and CopyPicture are built on these helpers.
 */
#include "images/picture_pixels.h"

#include <climits>
#include <cstring>
#include <string>

#include "core/error.h"
#include "core/limits.h"

namespace orva {

// Both checks run before SetSize, so a rejected request throws and leaves the picture as it was.
void SizePicture(TDIBSurface& picture, int32_t width, int32_t height, int32_t bits) {
  if (!IsPictureBitCount(bits)) throw EOrvaError("unsupported bit count " + std::to_string(bits));
  if (!limits::PictureFits(width, height)) {
    throw EOrvaError("picture size " + std::to_string(width) + " x " + std::to_string(height) + " exceeds the limits");
  }
  picture.SetSize(width, height, bits);
}

uint32_t PixelValue(const TDIBSurface& picture, int32_t x, int32_t y) {
  // Memory layout follows StorageBitCount, while the colour mapping below switches on BitCount.
  return ReadStoredPixel(picture.Row(y), x, picture.StorageBitCount());
}

void SetPixelValue(TDIBSurface& picture, int32_t x, int32_t y, uint32_t value) {
  WriteStoredPixel(picture.Row(y), x, picture.StorageBitCount(), value);
}

void FillPicture(TDIBSurface& picture, uint32_t value) {
  // Returning early on an empty picture means Row(0) is never touched.
  if (picture.Width() == 0 || picture.Height() == 0) return;
  // The top row is built pixel by pixel (sub-byte pixels included), then repeated.
  for (int32_t x = 0; x < picture.Width(); ++x) SetPixelValue(picture, x, 0, value);
  // Whole padded rows are copied, so padding bytes are duplicated along with the pixels.
  const size_t row_bytes = PaddedRowBytes(picture.Width(), picture.BitCount());
  for (int32_t y = 1; y < picture.Height(); ++y) std::memcpy(picture.Row(y), picture.Row(0), row_bytes);
}

uint32_t ValueToColor(const TDIBSurface& picture, uint32_t value) {
  switch (picture.BitCount()) {
    case 1:
    case 4:
    case 8: {
      // An index past the palette's end reads as black. Entries are stored as 0x00RRGGBB and
      // reordered into 0x00BBGGRR.
      if (value >= picture.Palette().size()) return 0;
      const uint32_t e = picture.Palette()[value];
      return MakeColor((e >> 16) & 0xFF, (e >> 8) & 0xFF, e & 0xFF);
    }
    case 15:
      // For example, 0x7C00 gives red 31 << 3 = 248, green 0 and blue 0. Full intensity becomes
      // 248, not 255.
      return MakeColor(((value >> 10) & 0x1F) << 3, ((value >> 5) & 0x1F) << 3, (value & 0x1F) << 3);
    case 16:
      return MakeColor(((value >> 11) & 0x1F) << 3, ((value >> 5) & 0x3F) << 2, (value & 0x1F) << 3);
    default:
      return MakeColor((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
  }
}

int32_t NearestPaletteIndex(const TDIBSurface& picture, uint32_t color) {
  // At most 2^bits entries are searched, capped at 256, so the index always fits the pixel. A
  // 1-bit picture with a 256-entry palette searches only 2 entries. An empty palette yields index
  // 0.
  const size_t entries = std::min(picture.Palette().size(), size_t{1} << std::min(picture.BitCount(), 8));
  int32_t best = 0;
  int64_t best_distance = INT64_MAX;
  for (size_t i = 0; i < entries; ++i) {
    const uint32_t e = picture.Palette()[i];
    const int64_t dr = int64_t{ColorRed(color)} - ((e >> 16) & 0xFF);
    const int64_t dg = int64_t{ColorGreen(color)} - ((e >> 8) & 0xFF);
    const int64_t db = int64_t{ColorBlue(color)} - (e & 0xFF);
    const int64_t distance = dr * dr + dg * dg + db * db;
    // The strict comparison keeps the earliest of equally near entries, and an exact match stops
    // the search.
    if (distance < best_distance) {
      best_distance = distance;
      best = static_cast<int32_t>(i);
      if (distance == 0) break;
    }
  }
  return best;
}

uint32_t ColorToValue(const TDIBSurface& picture, uint32_t color) {
  const uint32_t r = ColorRed(color), g = ColorGreen(color), b = ColorBlue(color);
  switch (picture.BitCount()) {
    case 1:
    case 4:
    case 8:
      return static_cast<uint32_t>(NearestPaletteIndex(picture, color));
    case 15:
      // For example, r=255, g=128, b=0 gives (31 << 10) | (16 << 5) = 0x7E00 here. At 16 bits it
      // gives (31 << 11) | (32 << 5) = 0xFC00.
      return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
    case 16:
      return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
    default:
      return (r << 16) | (g << 8) | b;
  }
}

void CopyConverted(TDIBSurface& target, const TDIBSurface& source) {
  if (source.Width() != target.Width() || source.Height() != target.Height()) {
    throw EOrvaError("internal error: converting between pictures of different sizes");
  }
  const int32_t width = target.Width(), height = target.Height();
  if (width == 0 || height == 0) return;
  // Raw rows can be copied when the depths match and either the pixels hold direct colour or both
  // palettes are equal.
  if (source.BitCount() == target.BitCount() && (target.BitCount() > 8 || source.Palette() == target.Palette())) {
    const size_t row_bytes = PaddedRowBytes(width, target.BitCount());
    for (int32_t y = 0; y < height; ++y) std::memcpy(target.Row(y), source.Row(y), row_bytes);
    return;
  }
  // When 24 bits become 32, the fourth byte of each pixel is set to zero.
  if (source.BitCount() == 24 && target.BitCount() == 32) {
    for (int32_t y = 0; y < height; ++y) {
      const uint8_t* s = source.Row(y);
      uint8_t* d = target.Row(y);
      for (int32_t x = 0; x < width; ++x, s += 3, d += 4) {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
        d[3] = 0;
      }
    }
    return;
  }
  // Palette searches are remembered in a small table keyed by the whole colour.
  constexpr size_t kCacheSize = 4096;
  struct CacheEntry {
    // UINT32_MAX marks an empty slot. Colours never exceed 0x00FFFFFF, so it can never match a
    // real colour.
    uint32_t color = UINT32_MAX;
    uint32_t value = 0;
  };
  // Only palette targets get a cache, because their ColorToValue is a search. Direct-colour
  // targets convert with shifts.
  std::vector<CacheEntry> cache(target.BitCount() <= 8 ? kCacheSize : 0);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t color = ValueToColor(source, PixelValue(source, x, y));
      if (cache.empty()) {
        SetPixelValue(target, x, y, ColorToValue(target, color));
        continue;
      }
      // The product wraps modulo 2^32, and shifting right by 20 leaves 12 bits (0..4095), so the
      // modulo changes nothing. A collision only overwrites the slot, because the full colour is
      // compared before reuse.
      CacheEntry& entry = cache[((color * 2654435761u) >> 20) % kCacheSize];
      if (entry.color != color) {
        entry.color = color;
        entry.value = ColorToValue(target, color);
      }
      SetPixelValue(target, x, y, entry.value);
    }
  }
}

void ConvertPictureBits(TDIBSurface& picture, int32_t bits) {
  // Targets of 8 bits or fewer return silently with the picture unchanged.
  if (bits != 15 && bits != 16 && bits != 24 && bits != 32) return;
  if (bits == picture.BitCount()) return;
  TDIBSurface converted;
  converted.SetSize(picture.Width(), picture.Height(), bits);
  CopyConverted(converted, picture);
  // The alpha channel keeps its size and stays attached.
  picture.ShareFrom(converted);
}

void CopyPicture(TDIBSurface& target, const TDIBSurface& source) {
  // Dropping the alpha first discards any alpha the target had. It comes back only if the source
  // has one.
  target.SetAlphaChannel(false);
  target.SetSize(source.Width(), source.Height(), source.BitCount());
  target.Palette() = source.Palette();
  const size_t row_bytes = PaddedRowBytes(source.Width(), source.BitCount());
  // A zero row width skips copying entirely.
  if (row_bytes > 0) {
    for (int32_t y = 0; y < source.Height(); ++y) std::memcpy(target.Row(y), source.Row(y), row_bytes);
  }
  if (source.Alpha()) {
    target.SetAlphaChannel(true);
    // This recursion copies the alpha surface and stops at a surface without an alpha of its own.
    CopyPicture(*target.Alpha(), *source.Alpha());
  }
}

}  // namespace orva
