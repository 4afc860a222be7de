/*
 * Moves a picture's plain (already inflated or raw) pixel bytes between the stored layout and a
 * surface. Without tiles the data is padded rows, optionally in a key-derived row order;
 * StoredRows produces that layout and PlaceRows undoes it, both deriving the order through
 * ScramblePermutation from the same key and row count. With tiles the data starts with a table of
 * 8-byte entries, possibly in key-derived order, and each tile is stored inline, copied from an
 * earlier tile of the same picture, or copied from an earlier layer found through the lookup
 * callback. MaxPlainSize gives the largest plain size a layout can need, which the reader uses to
 * bound decompression.
 */
#include "images/mosa_pixel_data.h"

#include <cstring>
#include <string>

#include "core/byte_reader.h"
#include "core/error.h"
#include "images/picture_pixels.h"
#include "resources/random.h"

namespace orva {
namespace {

// 15-bit pixels take 2 bytes, 16, 24 and 32 bits take 2, 3 and 4; for fewer than 8 bits this
// yields 0, so callers use it only for 8 bits and more.
int32_t BytesPerPixel(int32_t bits) { return bits == 15 ? 2 : bits / 8; }

// Rounds up for positive b: a 100-pixel width in 32-pixel tiles gives 4 columns.
int64_t CeilDiv(int64_t a, int64_t b) { return (a + b - 1) / b; }

// Copies a w x h block between two pictures of one bit count; the caller has checked the bounds.
void CopyBlock(TDIBSurface& target, int32_t tx, int32_t ty, const TDIBSurface& source, int32_t sx, int32_t sy,
               int32_t w, int32_t h) {
  const int32_t bits = target.BitCount();
  if (bits >= 8) {
    const size_t bpp = static_cast<size_t>(BytesPerPixel(bits));
    for (int32_t y = 0; y < h; ++y) {
      // memmove, not memcpy, because the source may be the target picture itself when one tile
      // copies another.
      std::memmove(target.Row(ty + y) + static_cast<size_t>(tx) * bpp,
                   source.Row(sy + y) + static_cast<size_t>(sx) * bpp, static_cast<size_t>(w) * bpp);
    }
    return;
  }
  // Below 8 bits pixels do not start on byte boundaries, so they are moved one value at a time.
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) SetPixelValue(target, tx + x, ty + y, PixelValue(source, sx + x, sy + y));
  }
}

// One unpadded row of w pixels from packed bytes, placed at (x0, y).
void PlacePackedRow(TDIBSurface& picture, int32_t x0, int32_t y, int32_t w, std::span<const uint8_t> bytes) {
  const int32_t bits = picture.BitCount();
  if (bits >= 8) {
    const size_t bpp = static_cast<size_t>(BytesPerPixel(bits));
    std::memcpy(picture.Row(y) + static_cast<size_t>(x0) * bpp, bytes.data(), static_cast<size_t>(w) * bpp);
    return;
  }
  // Pixels are packed most significant bits first. Example at 4 bits, x = 3: bit offset 12 lies in
  // byte 1 with shift 8 - 4 - 4 = 0, so the low nibble is taken.
  const uint32_t mask = (1u << bits) - 1;
  for (int32_t x = 0; x < w; ++x) {
    const size_t bit = static_cast<size_t>(x) * static_cast<size_t>(bits);
    const uint32_t value = (bytes[bit / 8] >> (8 - bits - static_cast<int>(bit % 8))) & mask;
    SetPixelValue(picture, x0 + x, y, value);
  }
}

void PlaceRows(ByteReader& data, TDIBSurface& picture, const PixelDataLayout& layout) {
  const int32_t height = picture.Height();
  const size_t row_bytes = PaddedRowBytes(picture.Width(), picture.BitCount());
  // The whole size is checked up front so the row copies below never run out of data part way
  // through a picture.
  if (row_bytes * static_cast<size_t>(height) > data.Remaining()) {
    throw EOrvaError("damaged layered image: the picture data is shorter than its " + std::to_string(height) + " rows");
  }
  if (!layout.scrambled) {
    for (int32_t y = 0; y < height; ++y) std::memcpy(picture.Row(y), data.Bytes(row_bytes).data(), row_bytes);
    return;
  }
  const std::vector<int32_t> order = ScramblePermutation(layout.key, height);
  for (int32_t i = 0; i < height; ++i) {
    // The i-th stored row belongs at row order[i], the inverse of what StoredRows writes.
    std::memcpy(picture.Row(order[static_cast<size_t>(i)]), data.Bytes(row_bytes).data(), row_bytes);
  }
}

struct TileEntry {
  int32_t source;
  int32_t index;
};

void PlaceTiles(ByteReader& data, TDIBSurface& picture, const PixelDataLayout& layout,
                const EarlierLayerLookup& lookup) {
  const int32_t width = picture.Width(), height = picture.Height(), bits = picture.BitCount();
  const int64_t columns = CeilDiv(width, layout.tile_width);
  const int64_t rows = CeilDiv(height, layout.tile_height);
  const int64_t count = columns * rows;
  // Each table entry is two 32-bit values, so count entries need 8 * count bytes; checking this
  // before allocating keeps a huge tile count from allocating a huge table.
  if (count > static_cast<int64_t>(data.Remaining() / 8)) {
    throw EOrvaError("damaged layered image: the tile table of " + std::to_string(count) +
                     " entries does not fit the data");
  }
  std::vector<TileEntry> table(static_cast<size_t>(count));
  if (layout.scrambled) {
    const std::vector<int32_t> order = ScramblePermutation(layout.key, static_cast<int32_t>(count));
    for (int64_t i = 0; i < count; ++i) {
      // With scrambling, the i-th stored entry belongs to tile order[i]; tiles are still decoded
      // below in grid order.
      TileEntry& entry = table[static_cast<size_t>(order[static_cast<size_t>(i)])];
      entry.source = data.I32();
      entry.index = data.I32();
    }
  } else {
    for (TileEntry& entry : table) {
      entry.source = data.I32();
      entry.index = data.I32();
    }
  }

  for (int64_t t = 0; t < count; ++t) {
    const TileEntry& entry = table[static_cast<size_t>(t)];
    const int32_t x0 = static_cast<int32_t>((t % columns) * layout.tile_width);
    const int32_t y0 = static_cast<int32_t>((t / columns) * layout.tile_height);
    // Edge tiles are clipped: with width 100 and 32-pixel tiles the last column starts at x0 = 96
    // and is 4 pixels wide.
    const int32_t w = std::min(layout.tile_width, width - x0);
    const int32_t h = std::min(layout.tile_height, height - y0);
    if (entry.source == -1) {
      const size_t row_bytes = PackedRowBytes(w, bits);
      // Source -1: the tile's own pixels follow in the data as h unpadded packed rows of w pixels
      // each.
      for (int32_t y = 0; y < h; ++y) PlacePackedRow(picture, x0, y0 + y, w, data.Bytes(row_bytes));
    } else if (entry.source == -2) {
      // Source -2 copies tile index of this picture, which must already be placed, i.e. come
      // earlier in grid order.
      if (entry.index < 0 || entry.index >= t) {
        throw EOrvaError("damaged layered image: tile " + std::to_string(t) + " copies tile " +
                         std::to_string(entry.index) + ", which is not decoded yet");
      }
      const int32_t sx = static_cast<int32_t>((entry.index % columns) * layout.tile_width);
      const int32_t sy = static_cast<int32_t>((entry.index / columns) * layout.tile_height);
      // The copy takes this tile's size; an earlier tile at the right or bottom edge may be
      // smaller, hence the bounds check.
      if (int64_t{sx} + w > width || int64_t{sy} + h > height) {
        throw EOrvaError("damaged layered image: tile " + std::to_string(t) + " copies beyond the picture");
      }
      CopyBlock(picture, x0, y0, picture, sx, sy, w, h);
    } else if (entry.source >= 0) {
      const TDIBSurface* source = lookup ? lookup(entry.source, entry.index) : nullptr;
      if (source == nullptr) {
        throw EOrvaError("damaged layered image: tile " + std::to_string(t) + " refers to frame " +
                         std::to_string(entry.source) + ", layer " + std::to_string(entry.index) +
                         ", which is not read yet");
      }
      if (source->BitCount() != bits || int64_t{x0} + w > source->Width() || int64_t{y0} + h > source->Height()) {
        throw EOrvaError("damaged layered image: tile " + std::to_string(t) + " refers to frame " +
                         std::to_string(entry.source) + ", layer " + std::to_string(entry.index) +
                         ", whose picture does not match");
      }
      // Source 0 or more copies the same position from the picture the lookup returns for (frame,
      // layer), which must have the same bit count and cover the tile.
      CopyBlock(picture, x0, y0, *source, x0, y0, w, h);
    } else {
      throw EOrvaError("damaged layered image: tile " + std::to_string(t) + " has the unknown source " +
                       std::to_string(entry.source));
    }
  }
}

}  // namespace

// A negative n yields an empty order. Seeds TQnRandom with key and takes n draws from its deck.
std::vector<int32_t> ScramblePermutation(int32_t key, int32_t n) {
  std::vector<int32_t> order(static_cast<size_t>(n < 0 ? 0 : n));
  TQnRandom random(key);
  random.InitDeck(n);
  for (int32_t& entry : order) entry = random.Draw();
  return order;
}

size_t MaxPlainSize(int32_t width, int32_t height, int32_t bits, const PixelDataLayout& layout) {
  // Untiled data is exactly height padded rows.
  if (!layout.HasTiles()) return PaddedRowBytes(width, bits) * static_cast<size_t>(height);
  const int64_t columns = CeilDiv(width, layout.tile_width);
  const int64_t rows = CeilDiv(height, layout.tile_height);
  // Every tile stored in full: the table, then each tile column's packed rows over the whole height.
  size_t column_bytes = 0;
  for (int64_t c = 0; c < columns; ++c) {
    const int64_t x0 = c * layout.tile_width;
    column_bytes += PackedRowBytes(static_cast<int32_t>(std::min<int64_t>(layout.tile_width, width - x0)), bits);
  }
  // Tiled data is bounded by the table (8 bytes per tile, e.g. 96 bytes for a 4 x 3 grid) plus
  // every tile stored inline; tile column widths are summed so clipped edge columns count only
  // their real width.
  return static_cast<size_t>(columns * rows) * 8 + column_bytes * static_cast<size_t>(height);
}

void PlacePixelData(std::span<const uint8_t> plain, TDIBSurface& picture, const PixelDataLayout& layout,
                    const EarlierLayerLookup& lookup) {
  // An empty picture reads nothing, so its data may be empty.
  if (picture.Width() == 0 || picture.Height() == 0) return;
  ByteReader data(plain);
  if (layout.HasTiles()) {
    PlaceTiles(data, picture, layout, lookup);
  } else {
    PlaceRows(data, picture, layout);
  }
}

// Produces the untiled stored layout of picture's rows; with scrambling, stored row i is picture
// row order[i].
std::vector<uint8_t> StoredRows(const TDIBSurface& picture, const PixelDataLayout& layout) {
  const int32_t height = picture.Height();
  const size_t row_bytes = PaddedRowBytes(picture.Width(), picture.BitCount());
  std::vector<uint8_t> out(row_bytes * static_cast<size_t>(height));
  std::vector<int32_t> order;
  if (layout.scrambled) order = ScramblePermutation(layout.key, height);
  for (int32_t i = 0; i < height; ++i) {
    // The i-th stored row is source row P(i).
    const int32_t source_row = layout.scrambled ? order[static_cast<size_t>(i)] : i;
    std::memcpy(out.data() + static_cast<size_t>(i) * row_bytes, picture.Row(source_row), row_bytes);
  }
  return out;
}

}  // namespace orva
