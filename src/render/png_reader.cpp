/*
 * Decodes PNG bytes held in memory into a TDIBSurface through libpng. libpng reads through a
 * callback that walks the span, and its errors go through a handler that saves the message in the
 * shared Reading and jumps back to the setjmp in whichever small helper called libpng. DecodePng
 * reads the header, checks the size against the picture limits and against the data length, and
 * builds a row converter. It then converts rows into an 8-bit indexed or 24-bit picture, with an
 * alpha channel when there is transparency. Failures become EOrvaError, and the caller's picture
 * is replaced only after every row has been decoded.
 */
#include "render/png_reader.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/error.h"
#include "render/png_samples.h"

namespace orva {

namespace {

// What libpng's calls share. libpng reports damage by a long jump back into the function that
// called it, so the functions that call libpng hold nothing that needs destroying.
struct Reading {
  std::span<const uint8_t> data;
  size_t offset = 0;
  // ReportError overwrites this before each long jump.
  char message[160] = "damaged data";
  png_structp png = nullptr;
  png_infop info = nullptr;
};

// offset never passes the data's size, so the subtraction cannot wrap. A request longer than what
// remains stops decoding through png_error.
void ReadData(png_structp png, png_bytep out, size_t length) {
  Reading& reading = *static_cast<Reading*>(png_get_io_ptr(png));
  if (length > reading.data.size() - reading.offset) png_error(png, "unexpected end of data");
  std::memcpy(out, reading.data.data() + reading.offset, length);
  reading.offset += length;
}

// The message is cut to fit the 160-byte buffer. This handler must not return to libpng, so it
// jumps back to the active setjmp.
[[noreturn]] void ReportError(png_structp png, png_const_charp message) {
  Reading& reading = *static_cast<Reading*>(png_get_error_ptr(png));
  std::snprintf(reading.message, sizeof reading.message, "%s", message);
  png_longjmp(png, 1);
}

// Warnings are dropped, and decoding goes on.
void IgnoreWarning(png_structp, png_const_charp) {}

struct Header {
  png_uint_32 width = 0, height = 0;
  int bit_depth = 0, color_type = 0, interlace = 0;
  bool has_transparency = false;
  std::array<uint16_t, 3> transparent_color{};
  int entry_alpha_count = 0;
  // Only the first entry_alpha_count bytes are ever set or read.
  uint8_t entry_alpha[256];
  int palette_entries = 0;
  png_color palette[256];
  uint32_t gamma = 0;
};

// Reads the chunks up to the pixel data.
bool ReadHeader(Reading& reading, Header& header) {
  png_structp png = reading.png;
  png_infop info = reading.info;
  // The jump lands here on any libpng error during the header read. The header may then be partly
  // filled, and false reports the failure.
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  png_get_IHDR(png, info, &header.width, &header.height, &header.bit_depth, &header.color_type, &header.interlace,
               nullptr, nullptr);
  png_bytep entry_alpha = nullptr;
  png_color_16p color = nullptr;
  // A palette picture brings per-entry alpha. Grey and RGB pictures bring one transparent colour,
  // with grey stored in the first slot.
  if (png_get_tRNS(png, info, &entry_alpha, &header.entry_alpha_count, &color) & PNG_INFO_tRNS) {
    header.has_transparency = true;
    if (color) {
      header.transparent_color = header.color_type == PNG_COLOR_TYPE_GRAY
                                     ? std::array<uint16_t, 3>{color->gray, 0, 0}
                                     : std::array<uint16_t, 3>{color->red, color->green, color->blue};
    }
    // Clamping keeps the copies within the fixed 256-entry arrays.
    header.entry_alpha_count = std::clamp(header.entry_alpha_count, 0, 256);
    if (entry_alpha)
      std::memcpy(header.entry_alpha, entry_alpha, static_cast<size_t>(header.entry_alpha_count));
    else
      header.entry_alpha_count = 0;
  }
  png_colorp palette = nullptr;
  if (png_get_PLTE(png, info, &palette, &header.palette_entries) & PNG_INFO_PLTE) {
    header.palette_entries = std::clamp(header.palette_entries, 0, 256);
    std::memcpy(header.palette, palette, static_cast<size_t>(header.palette_entries) * sizeof(png_color));
  }
  png_fixed_point gamma = 0;
  // A zero or negative gamma is ignored, so 0 means no gamma chunk.
  if ((png_get_gAMA_fixed(png, info, &gamma) & PNG_INFO_gAMA) && gamma > 0) header.gamma = static_cast<uint32_t>(gamma);
  return true;
}

// One stored row into the picture: colours (or indices) and alpha, a palette's alpha by its table.
struct RowTarget {
  const PngRowConverter& converter;
  TDIBSurface& picture;
  const uint8_t* entry_alpha;  // for palette pictures with transparent entries, else null

  // For a palette picture with transparent entries, the converter writes no alpha. Alpha is then
  // looked up by each pixel's 8-bit index, which relies on DecodePng giving the picture an alpha
  // channel whenever entry_alpha is set.
  void Put(int32_t y, const uint8_t* stored) const {
    uint8_t* color = picture.Row(y);
    TDIBSurface* alpha = picture.Alpha();
    converter.Convert(stored, color, alpha && !entry_alpha ? alpha->Row(y) : nullptr);
    if (entry_alpha) {
      uint8_t* a = alpha->Row(y);
      for (int32_t x = 0; x < picture.Width(); ++x) a[x] = entry_alpha[color[x]];
    }
  }
};

// Rows one after another, each put into the picture as it comes.
bool ReadPlainRows(Reading& reading, uint8_t* stored, const RowTarget& target) {
  png_structp png = reading.png;
  // An error in any row jumps back here, and the rows already put stay in the unfinished picture.
  if (setjmp(png_jmpbuf(png))) return false;
  for (int32_t y = 0; y < target.picture.Height(); ++y) {
    png_read_row(png, stored, nullptr);
    target.Put(y, stored);
  }
  return true;
}

// Interlaced pictures: every pass touches rows all over the picture, so it is read whole first.
bool ReadInterlacedRows(Reading& reading, png_bytepp rows) {
  png_structp png = reading.png;
  if (setjmp(png_jmpbuf(png))) return false;
  // png_read_image runs every interlace pass over all the rows.
  png_read_image(png, rows);
  return true;
}

struct ReadingGuard {
  Reading& reading;
  // Runs on every exit from DecodePng, including the throws after a failed read.
  ~ReadingGuard() { png_destroy_read_struct(&reading.png, &reading.info, nullptr); }
};

[[noreturn]] void Invalid(const std::string& detail) { throw EOrvaError("PNG image is not valid: " + detail); }

int ChannelCount(int color_type) {
  switch (color_type) {
    case PNG_COLOR_TYPE_RGB:
      return 3;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return 2;
    case PNG_COLOR_TYPE_RGB_ALPHA:
      return 4;
    default:
      return 1;
  }
}

}  // namespace

void DecodePng(std::span<const uint8_t> data, TDIBSurface& picture, int64_t max_pixels) {
  Reading reading;
  reading.data = data;
  ReadingGuard guard{reading};
  reading.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reading, ReportError, IgnoreWarning);
  if (!reading.png) Invalid("out of memory");
  reading.info = png_create_info_struct(reading.png);
  if (!reading.info) Invalid("out of memory");
  png_set_read_fn(reading.png, &reading, ReadData);
  // libpng rejects a header wider or taller than the limit while reading the header.
  png_set_user_limits(reading.png, limits::kMaxPictureSide, limits::kMaxPictureSide);
  // Only the gamma chunk changes the colours: text, profiles and the rest are skipped unread.
  png_set_keep_unknown_chunks(reading.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  static const png_byte kGamma[] = "gAMA";
  png_set_keep_unknown_chunks(reading.png, PNG_HANDLE_CHUNK_AS_DEFAULT, kGamma, 1);

  Header header;
  if (!ReadHeader(reading, header)) Invalid(reading.message);
  // Each side fits in 32 bits, so the product cannot overflow int64.
  const int64_t width = header.width, height = header.height;
  if (!limits::PictureFits(width, height) || width * height > max_pixels) {
    Invalid("picture size " + std::to_string(width) + " x " + std::to_string(height) + " exceeds the limits");
  }
  // Bytes in one stored row: width × channels × bit depth, rounded up. Width 100 RGB at 8 bits
  // gives 300, and width 5 palette at 4 bits gives (5 * 1 * 4 + 7) / 8 = 3.
  const size_t row_bytes = (static_cast<size_t>(width) * static_cast<size_t>(ChannelCount(header.color_type)) *
                                static_cast<size_t>(header.bit_depth) +
                            7) /
                           8;
  // Compressed data expands at most about a thousandfold: a picture larger than that is damaged.
  if (row_bytes * static_cast<size_t>(height) / static_cast<size_t>(limits::kMaxInflateRatio) > data.size()) {
    Invalid("picture larger than its data");
  }

  PngSampleLayout layout;
  layout.width = static_cast<int32_t>(width);
  layout.color_type = static_cast<PngColorType>(header.color_type);
  layout.bit_depth = static_cast<uint8_t>(header.bit_depth);
  layout.gamma = header.gamma;
  const bool indexed = layout.color_type == PngColorType::Palette;
  if (header.has_transparency && !indexed) {
    layout.has_transparent_color = true;
    layout.transparent_color = header.transparent_color;
  }
  const PngRowConverter converter(layout);

  TDIBSurface decoded;
  // Palette pictures become 8-bit indexed, and all others 24-bit.
  decoded.SetSize(layout.width, static_cast<int32_t>(height), indexed ? 8 : 24);
  // Alpha comes from an alpha channel, from a transparent colour or, below, from any palette entry
  // that is not fully opaque.
  bool has_alpha = layout.color_type == PngColorType::GreyAlpha || layout.color_type == PngColorType::Rgba ||
                   (header.has_transparency && !indexed);
  uint8_t entry_alpha[256];
  // Entries past the transparency table's count stay fully opaque.
  std::fill(std::begin(entry_alpha), std::end(entry_alpha), uint8_t{255});
  if (indexed) {
    // A palette picture without a palette is rejected before any row is read.
    if (header.palette_entries == 0) Invalid("the palette is missing");
    for (int i = 0; i < header.palette_entries; ++i) {
      const png_color& e = header.palette[i];
      // Palette colours go through the converter's colour mapping, with gamma in its layout, and
      // are stored as 0xRRGGBB.
      decoded.Palette()[static_cast<size_t>(i)] = uint32_t{converter.MapColor(e.blue)} |
                                                  uint32_t{converter.MapColor(e.green)} << 8 |
                                                  uint32_t{converter.MapColor(e.red)} << 16;
    }
    for (int i = 0; i < header.entry_alpha_count; ++i) {
      entry_alpha[i] = header.entry_alpha[i];
      has_alpha = has_alpha || entry_alpha[i] != 255;
    }
  }
  decoded.SetAlphaChannel(has_alpha);

  // The per-entry table is handed over only when some entry is not opaque. Otherwise a palette
  // picture gets no alpha at all.
  const RowTarget target{converter, decoded, indexed && has_alpha ? entry_alpha : nullptr};
  if (header.interlace == PNG_INTERLACE_NONE) {
    std::vector<uint8_t> row(row_bytes);
    if (!ReadPlainRows(reading, row.data(), target)) Invalid(reading.message);
  } else {
    // With interlace handling on, png_read_image puts together the full picture from all passes.
    png_set_interlace_handling(reading.png);
    // One buffer holds every stored row, and rows points each row into it at row_bytes apart.
    std::vector<uint8_t> stored(row_bytes * static_cast<size_t>(height));
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (size_t y = 0; y < rows.size(); ++y) rows[y] = stored.data() + y * row_bytes;
    if (!ReadInterlacedRows(reading, rows.data())) Invalid(reading.message);
    for (int32_t y = 0; y < decoded.Height(); ++y) target.Put(y, rows[static_cast<size_t>(y)]);
  }

  // Nothing below fails: the picture changes only once the data has been decoded.
  picture = std::move(decoded);
}

}  // namespace orva
