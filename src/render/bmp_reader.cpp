/*
 * Decodes a BMP file into a TDIBSurface. It reads and checks the file header and the info header,
 * loads the palette for depths of 8 bits or fewer, then either expands RLE runs or copies the
 * pixels row by row. Bit-field pixels whose masks match no native layout are converted to 32-bit
 * RGB. The picture is built in a local surface and copied into the caller's only at the end.
 * DecodeBmp turns any EOrvaError raised along the way into the single invalid-bitmap error.
 */
#include "render/bmp_reader.h"

#include <bit>
#include <cstring>

#include "core/byte_reader.h"
#include "core/error.h"
#include "core/limits.h"

namespace orva {

namespace {

// The compression values the decoder accepts; ReadHeader rejects every other value.
enum Compression : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

[[noreturn]] void Invalid() { throw EOrvaError(kInvalidBitmap); }

// What ReadHeader keeps of either header form. The height is stored as a magnitude and the row
// order is kept in top_down.
struct Header {
  int32_t width = 0;
  int32_t height = 0;  // positive
  bool top_down = false;
  uint16_t bits = 0;
  uint32_t compression = kRgb;
  uint32_t colors_used = 0;
  uint32_t masks[3] = {0, 0, 0};  // red, green, blue
  bool has_masks = false;
  // Bytes per palette entry: 4 in the info-header form, 3 in the 12-byte core form.
  size_t palette_entry = 4;
};

// Dispatches on the header's size field: 12 is the core form with 16-bit dimensions, and 40 to
// 4096 is the info form and its longer variants. It then rejects dimensions, depths and
// compression/depth pairs the decoder cannot handle, and leaves the reader where the palette
// begins.
Header ReadHeader(ByteReader& reader) {
  Header h;
  const size_t header_start = reader.Position();
  const uint32_t size = reader.U32();
  if (size == 12) {
    h.width = reader.U16();
    const int32_t height = reader.U16();
    h.height = height;
    reader.U16();
    h.bits = reader.U16();
    h.palette_entry = 3;
  } else if (size >= 40 && size <= 4096) {
    h.width = reader.I32();
    const int32_t height = reader.I32();
    // INT32_MIN has no positive counterpart, so negating it below would overflow.
    if (height == INT32_MIN) Invalid();
    // A negative height marks rows stored top row first: -100 gives height 100 with top_down set.
    h.top_down = height < 0;
    h.height = height < 0 ? -height : height;
    reader.U16();
    h.bits = reader.U16();
    h.compression = reader.U32();
    reader.Skip(12);  // image size, resolution
    h.colors_used = reader.U32();
    reader.U32();
    // Headers of 52 bytes or more carry the red, green and blue masks inside them.
    if (size >= 52) {
      for (uint32_t& m : h.masks) m = reader.U32();
      h.has_masks = true;
    }
    // Skips whatever fields a longer header has beyond those read, so the next read starts right
    // after the header whatever its size.
    reader.Seek(header_start + size);
    // Masks of a plain 40-byte header follow it.
    if (!h.has_masks && (h.compression == kBitFields || h.compression == kAlphaBitFields)) {
      for (uint32_t& m : h.masks) m = reader.U32();
      // The fourth (alpha) mask is read past and not used.
      if (h.compression == kAlphaBitFields) reader.U32();
      h.has_masks = true;
    }
  } else {
    Invalid();
  }
  // Dimensions must be positive and within the picture limits before anything is allocated.
  if (h.width <= 0 || h.height <= 0 || !limits::PictureFits(h.width, h.height)) Invalid();
  switch (h.bits) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
      break;
    default:
      Invalid();
  }
  switch (h.compression) {
    case kRgb:
      break;
    case kRle8:
      // Run-length data is accepted only bottom-up and only at its own depth.
      if (h.bits != 8 || h.top_down) Invalid();
      break;
    case kRle4:
      if (h.bits != 4 || h.top_down) Invalid();
      break;
    case kBitFields:
    case kAlphaBitFields:
      if (h.bits != 16 && h.bits != 32) Invalid();
      break;
    default:
      Invalid();
  }
  return h;
}

// Channel value of a bit-field mask, scaled to 8 bits by shifting (wider fields keep their top bits).
uint32_t FieldValue(uint32_t pixel, uint32_t mask) {
  // A zero mask yields a zero channel; countr_zero would give 32, and shifting by 32 is undefined.
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const int width = std::popcount(mask >> shift);
  const uint32_t value = (pixel & mask) >> shift;
  // With mask 0x7C00 the shift is 10 and the width 5, so the value becomes v << 3. A 10-bit field
  // instead drops its low 2 bits.
  return width >= 8 ? value >> (width - 8) : value << (8 - width);
}

// Pairs of count and value are encoded runs. A zero count introduces an escape: end of line, end
// of picture, a delta move, or an absolute run of literal indices. Pixels beyond the width or
// height advance x but are not written.
void DecodeRle(ByteReader& reader, const Header& h, TDIBSurface& picture) {
  const bool four = h.compression == kRle4;
  int64_t x = 0;
  int64_t row = 0;  // counted from the bottom
  auto put = [&](uint32_t index) {
    if (x < h.width && row < h.height) {
      uint8_t* line = picture.Row(static_cast<int32_t>(h.height - 1 - row));
      if (four) {
        // Two pixels share a byte, with the even column in the high nibble. The index is ORed in,
        // so the other nibble keeps its value.
        line[x >> 1] = static_cast<uint8_t>(line[x >> 1] | ((index & 15) << ((x & 1) ? 0 : 4)));
      } else {
        line[x] = static_cast<uint8_t>(index);
      }
    }
    ++x;
  };
  while (!reader.AtEnd() && row < h.height) {
    const uint8_t count = reader.U8();
    const uint8_t value = reader.U8();
    if (count > 0) {
      // In RLE4 the value byte holds two indices that alternate, high nibble first.
      for (int i = 0; i < count; ++i) put(four ? ((i & 1) ? value & 15 : value >> 4) : value);
      continue;
    }
    switch (value) {
      case 0:
        x = 0;
        ++row;
        break;  // end of line
      case 1:
        return;  // end of picture
      case 2:
        // A delta moves right, then up (rows count from the bottom), by the next two bytes.
        x += reader.U8();
        row += reader.U8();
        break;
      default: {
        // An absolute run of value literal indices. RLE4 packs two per byte, so 5 indices take 3
        // bytes.
        const size_t bytes = four ? (value + 1u) / 2 : value;
        std::span<const uint8_t> run = reader.Bytes(bytes);
        for (int i = 0; i < value; ++i) {
          put(four ? ((i & 1) ? run[static_cast<size_t>(i / 2)] & 15 : run[static_cast<size_t>(i / 2)] >> 4)
                   : run[static_cast<size_t>(i)]);
        }
        // Absolute runs are padded to an even byte count.
        if (bytes & 1) reader.Skip(1);
      }
    }
  }
}

void Decode(std::span<const uint8_t> data, TDIBSurface& picture) {
  ByteReader reader(data);
  // The file header is a 2-byte signature, 8 bytes not needed here, and the offset of the pixel
  // data from the start of the file.
  if (reader.U16() != 0x4D42) Invalid();
  reader.Skip(8);
  const uint32_t bits_offset = reader.U32();
  const Header h = ReadHeader(reader);

  std::vector<uint32_t> palette;
  if (h.bits <= 8) {
    // A colour count of 0 means the full 2^bits entries, for example 256 at 8 bits.
    uint32_t entries = h.colors_used == 0 ? (1u << h.bits) : h.colors_used;
    if (entries > 256) Invalid();
    if (entries * h.palette_entry > reader.Remaining()) Invalid();
    // There are always 256 entries, unused ones 0, so any 8-bit index in the pixel data finds an
    // entry.
    palette.assign(256, 0);
    for (uint32_t i = 0; i < entries; ++i) {
      std::span<const uint8_t> e = reader.Bytes(h.palette_entry);
      palette[i] = uint32_t{e[0]} | uint32_t{e[1]} << 8 | uint32_t{e[2]} << 16;
    }
  }
  if (bits_offset < reader.Position() || bits_offset > data.size()) {
    // Some writers leave the offset 0: the pixels then follow the palette.
    if (bits_offset != 0) Invalid();
  } else {
    reader.Seek(bits_offset);
  }

  // The picture's depth: what a surface can hold, 16-bit bit fields by their layout.
  int32_t depth = h.bits;
  bool by_masks = false;
  // 16-bit pixels default to depth 15 (5-5-5). The 5-6-5 mask set gives 16, and any other mask set
  // is converted through the masks.
  if (h.bits == 16) {
    depth = 15;
    if (h.has_masks && (h.compression == kBitFields || h.compression == kAlphaBitFields)) {
      if (h.masks[0] == 0xF800 && h.masks[1] == 0x07E0 && h.masks[2] == 0x001F)
        depth = 16;
      else if (!(h.masks[0] == 0x7C00 && h.masks[1] == 0x03E0 && h.masks[2] == 0x001F))
        by_masks = true;
    }
  } else if (h.bits == 32 && h.has_masks && (h.compression == kBitFields || h.compression == kAlphaBitFields)) {
    // 32-bit masks other than the plain 8-8-8 layout are converted as well.
    by_masks = !(h.masks[0] == 0xFF0000 && h.masks[1] == 0xFF00 && h.masks[2] == 0xFF);
  }
  if (by_masks) depth = 32;

  // Run lengths expand at most about a thousandfold (the same bound as compressed archives).
  if ((h.compression == kRle8 || h.compression == kRle4) &&
      int64_t{h.width} * h.height / limits::kMaxInflateRatio > static_cast<int64_t>(data.size())) {
    Invalid();
  }
  TDIBSurface result;
  result.SetSize(h.width, h.height, depth);
  if (h.bits <= 8) result.Palette() = palette;

  if (h.compression == kRle8 || h.compression == kRle4) {
    DecodeRle(reader, h, result);
  } else {
    // Rows are padded to 4 bytes. Width 3 at 24 bits is 72 bits, and (72 + 31) / 32 * 4 = 12
    // bytes.
    const size_t row_bytes = static_cast<size_t>((int64_t{h.width} * h.bits + 31) / 32 * 4);
    // All rows must fit in what is left of the data. Dividing avoids overflowing row_bytes *
    // height.
    if (row_bytes > 0 && reader.Remaining() / row_bytes < static_cast<size_t>(h.height)) Invalid();
    // Only the bytes that hold pixels are copied: 9 of those 12 in the example above.
    const size_t used = static_cast<size_t>((int64_t{h.width} * h.bits + 7) / 8);
    for (int32_t i = 0; i < h.height; ++i) {
      std::span<const uint8_t> line = reader.Bytes(row_bytes);
      // A bottom-up file's first row becomes the surface's last.
      const int32_t y = h.top_down ? i : h.height - 1 - i;
      uint8_t* out = result.Row(y);
      if (!by_masks) {
        std::memcpy(out, line.data(), used);
        continue;
      }
      for (int32_t x = 0; x < h.width; ++x) {
        uint32_t pixel = 0;
        if (h.bits == 16)
          pixel = uint32_t{line[static_cast<size_t>(x) * 2]} | uint32_t{line[static_cast<size_t>(x) * 2 + 1]} << 8;
        else
          std::memcpy(&pixel, line.data() + static_cast<size_t>(x) * 4, 4);
        // Each channel is scaled to 8 bits and packed with red in bits 16-23, green in 8-15 and
        // blue in 0-7.
        const uint32_t rgb =
            FieldValue(pixel, h.masks[0]) << 16 | FieldValue(pixel, h.masks[1]) << 8 | FieldValue(pixel, h.masks[2]);
        std::memcpy(out + x * 4, &rgb, 4);
      }
    }
  }
  // The caller's surface is first touched here, after all decoding has succeeded.
  picture.SetSize(result.Width(), result.Height(), result.BitCount());
  std::memcpy(picture.Bits().data(), result.Bits().data(), result.Bits().size());
  picture.Palette() = result.Palette();
}

}  // namespace

void DecodeBmp(std::span<const uint8_t> data, TDIBSurface& picture) {
  try {
    Decode(data, picture);
  } catch (const EOrvaError& e) {
    // The invalid-bitmap error passes through unchanged; any other EOrvaError is replaced by it.
    if (std::string(e.what()) == kInvalidBitmap) throw;
    throw EOrvaError(kInvalidBitmap);
  }
}

}  // namespace orva
