/*
 * Reads Windows bitmaps into pictures and encodes pixel rows as PNG using libpng's simplified
 * in-memory API. A bitmap that is not 32 bits deep is decoded and deep-copied unchanged. A 32-bit
 * bitmap is split into a 24-bit colour picture and a separate alpha plane. Both PNG writers share
 * one helper, which calls the libpng write twice: first to learn the encoded size, then to fill a
 * string of that size.
 */
#include "images/picture_files.h"

#include <png.h>

#include "core/error.h"
#include "images/picture_pixels.h"
#include "render/bmp_reader.h"

namespace orva {
namespace {

// Sets the version that libpng requires before any call. It frees libpng's state on every exit
// from WritePng, including the two throws.
struct PngImage {
  png_image image{};
  PngImage() { image.version = PNG_IMAGE_VERSION; }
  ~PngImage() { png_image_free(&image); }
};

}  // namespace

void ReadBitmapPicture(std::span<const uint8_t> data, TDIBSurface& picture) {
  TDIBSurface bitmap;
  DecodeBmp(data, bitmap);
  if (bitmap.BitCount() != 32) {
    CopyPicture(picture, bitmap);
    return;
  }
  // The fourth byte of each pixel becomes the alpha channel of a 24-bit picture.
  const int32_t width = bitmap.Width(), height = bitmap.Height();
  // Alpha is off while SetSize runs and is only switched on afterwards. The loop below
  // dereferences Alpha(), so it must be on before any row is written.
  picture.SetAlphaChannel(false);
  picture.SetSize(width, height, 24);
  picture.SetAlphaChannel(true);
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* source = bitmap.Row(y);
    uint8_t* color = picture.Row(y);
    uint8_t* alpha = picture.Alpha()->Row(y);
    // Each row is fetched through Row(y), so row padding never accumulates. The source steps 4
    // bytes per pixel, the colour row steps 3, and the alpha row is indexed by x.
    for (int32_t x = 0; x < width; ++x, source += 4, color += 3) {
      color[0] = source[0];
      color[1] = source[1];
      color[2] = source[2];
      alpha[x] = source[3];
    }
  }
}

namespace {

std::string WritePng(int32_t width, int32_t height, std::span<const uint8_t> rgba, png_uint_32 format) {
  PngImage png;
  png_image& image = png.image;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = format;
  png_alloc_size_t size = 0;
  // With a null buffer, libpng only stores the needed byte count in size. A row stride of 0 means
  // tightly packed rows of width × channels bytes.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) {
    throw EOrvaError(std::string("cannot write PNG data: ") + image.message);
  }
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) {
    throw EOrvaError(std::string("cannot write PNG data: ") + image.message);
  }
  // The second call sets size to the bytes actually written, which can be fewer than the first
  // estimate.
  out.resize(size);
  return out;
}

}  // namespace

std::string WritePngRgba(int32_t width, int32_t height, std::span<const uint8_t> rgba) {
  return WritePng(width, height, rgba, PNG_FORMAT_RGBA);
}

std::string WritePngRgb(int32_t width, int32_t height, std::span<const uint8_t> rgb) {
  return WritePng(width, height, rgb, PNG_FORMAT_RGB);
}

}  // namespace orva
