// The PNG reader against pictures of every kind written by libpng, and damaged PNGs.
#include "render/png_reader.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "core/error.h"
#include "png_pictures.h"
#include "render/picture_convert.h"

namespace orva {
namespace {

std::span<const uint8_t> Bytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

// Flattens a picture into R, G, B, A bytes, top row first, reading colour through PictureRgb.
// Without an alpha plane every pixel gets 255.
std::vector<uint8_t> Rgba(const TDIBSurface& picture) {
  std::vector<uint8_t> out;
  for (int32_t y = 0; y < picture.Height(); ++y) {
    for (int32_t x = 0; x < picture.Width(); ++x) {
      const uint32_t rgb = PictureRgb(picture, x, y);
      out.insert(out.end(), {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb),
                             picture.Alpha() ? picture.Alpha()->Row(y)[x] : uint8_t{255}});
    }
  }
  return out;
}

TEST(PngReader, EveryKindOfPictureDecodesByTheColorRule) {
  // Each kind is encoded at 13 x 11 and must decode to the RGBA bytes png_pictures expects.
  // Palette pictures stay 8-bit and all others become 24-bit, with an alpha plane exactly when the
  // picture has alpha.
  for (const png_pictures::Kind& kind : png_pictures::EveryKind()) {
    SCOPED_TRACE(png_pictures::Describe(kind));
    // Odd sides leave every interlace pass partly filled and rows ending inside a byte.
    const png_pictures::Picture png = png_pictures::Make(kind, 13, 11);
    TDIBSurface picture;
    DecodePng(Bytes(png.bytes), picture);
    ASSERT_EQ(picture.Width(), 13);
    ASSERT_EQ(picture.Height(), 11);
    EXPECT_EQ(picture.BitCount(), kind.color_type == PNG_COLOR_TYPE_PALETTE ? 8 : 24);
    EXPECT_EQ(picture.Alpha() != nullptr, png.has_alpha);
    EXPECT_EQ(Rgba(picture), png.rgba);
  }
}

// Checked against figures worked out by hand, not against the formula the table above shares.
TEST(PngReader, TheUsualGammaChangesNothingAndGammaOneBrightens) {
  // 45455 is 1/2.2 in the PNG gAMA unit of 1/100000, so decoding with it must equal the picture
  // made with 0.
  const png_pictures::Picture plain = png_pictures::Make({PNG_COLOR_TYPE_GRAY, 8, false, false, 0}, 16, 16);
  TDIBSurface picture;
  DecodePng(Bytes(png_pictures::Make({PNG_COLOR_TYPE_GRAY, 8, false, false, 45455}, 16, 16).bytes), picture);
  EXPECT_EQ(Rgba(picture), plain.rgba);
  EXPECT_EQ(png_pictures::Gamma(128, 100000), 186);
  EXPECT_EQ(png_pictures::Gamma(64, 100000), 136);
  DecodePng(Bytes(png_pictures::Make({PNG_COLOR_TYPE_GRAY, 8, false, false, 100000}, 16, 16).bytes), picture);
  const std::vector<uint8_t> bright = Rgba(picture);
  // Every fourth byte is the red of a grey pixel. Only values strictly between 0 and 255 must
  // rise, as both ends map to themselves under any power curve.
  for (size_t i = 0; i < bright.size(); i += 4) {
    const uint8_t v = plain.rgba[i];
    if (v > 0 && v < 255) {
      EXPECT_GT(bright[i], v) << i;
    }
  }
}

// A chunk's CRC after its type and data were changed.
void FixCrc(std::string& png, size_t chunk_start) {
  // A chunk is a big-endian 4-byte length, a 4-byte type, the data and a 4-byte CRC. The CRC
  // covers type and data (length + 4 bytes from chunk_start + 4) and is written big-endian right
  // after the data.
  const uint32_t length = static_cast<uint32_t>(static_cast<uint8_t>(png[chunk_start])) << 24 |
                          static_cast<uint32_t>(static_cast<uint8_t>(png[chunk_start + 1])) << 16 |
                          static_cast<uint32_t>(static_cast<uint8_t>(png[chunk_start + 2])) << 8 |
                          static_cast<uint8_t>(png[chunk_start + 3]);
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + chunk_start + 4), length + 4);
  for (int i = 0; i < 4; ++i) png[chunk_start + 8 + length + i] = static_cast<char>(crc >> (24 - 8 * i));
}

std::string WithHeaderByte(std::string png, size_t offset, uint8_t value) {
  png[offset] = static_cast<char>(value);
  // IHDR is the first chunk, right after the 8-byte signature. Refreshing its CRC leaves the
  // changed field as the only fault.
  FixCrc(png, 8);
  return png;
}

// Every damage is one clean error, and the picture keeps what it held.
TEST(PngReader, DamagedPicturesRaiseAndLeaveThePicture) {
  const std::string rgb = png_pictures::Make({PNG_COLOR_TYPE_RGB, 8, false, false, 0}, 13, 11).bytes;
  const std::string interlaced = png_pictures::Make({PNG_COLOR_TYPE_RGB, 16, true, false, 0}, 13, 11).bytes;
  const std::string palette = png_pictures::Make({PNG_COLOR_TYPE_PALETTE, 8, false, false, 0}, 13, 11).bytes;
  std::string crc = rgb;
  // Twenty bytes from the end lies before the 12-byte IEND chunk, so the flip damages the chunk
  // before it.
  crc[crc.size() - 20] ^= 0x55;
  // The palette chunk renamed to an unknown ancillary chunk.
  std::string no_palette = palette;
  const size_t plte = no_palette.find("PLTE");
  // A lower-case first letter marks a chunk ancillary, so a reader may skip it. With the CRC
  // refreshed, the picture simply lacks a palette.
  no_palette[plte] = 'p';
  FixCrc(no_palette, plte - 4);
  // IHDR: width at 16, height at 20, bit depth at 24, colour type at 25.
  std::string huge = rgb;
  // Width and height both become 0x00003E80 = 16000, so 256 million pixels are claimed over the
  // data of a 13 x 11 picture.
  for (size_t i : {16u, 20u}) {
    huge[i] = 0;
    huge[i + 1] = 0;
    huge[i + 2] = 0x3E;
    huge[i + 3] = static_cast<char>(0x80);
  }
  FixCrc(huge, 8);

  struct Case {
    const char* name;
    std::string data;
    int64_t max_pixels;
  };
  // Byte 19 is the width's low byte, so zeroing it gives width 0. Setting byte 17 to 0x40 gives
  // 0x0040000D = 4194317.
  const Case cases[] = {
      {"empty", "", limits::kMaxPicturePixels},
      {"signature only", rgb.substr(0, 8), limits::kMaxPicturePixels},
      {"truncated header", rgb.substr(0, 20), limits::kMaxPicturePixels},
      {"truncated pixel data", rgb.substr(0, rgb.size() - 40), limits::kMaxPicturePixels},
      {"truncated interlaced pixel data", interlaced.substr(0, interlaced.size() - 60), limits::kMaxPicturePixels},
      {"damaged pixel data", crc, limits::kMaxPicturePixels},
      {"palette picture without a palette", no_palette, limits::kMaxPicturePixels},
      {"zero width", WithHeaderByte(rgb, 19, 0), limits::kMaxPicturePixels},
      {"bit depth 4 for RGB", WithHeaderByte(rgb, 24, 4), limits::kMaxPicturePixels},
      {"colour type 5", WithHeaderByte(rgb, 25, 5), limits::kMaxPicturePixels},
      {"16000 x 16000 from a few bytes", huge, limits::kMaxPicturePixels},
      {"width beyond the picture limit", WithHeaderByte(rgb, 17, 0x40), limits::kMaxPicturePixels},
      {"more pixels than the caller allows", rgb, 13 * 11 - 1},
  };
  // Each failure must leave the 2 x 2 24-bit picture with 7 in its first byte.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TDIBSurface picture;
    picture.SetSize(2, 2, 24);
    picture.Row(0)[0] = 7;
    try {
      DecodePng(Bytes(c.data), picture, c.max_pixels);
      ADD_FAILURE() << "no error";
    } catch (const EOrvaError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("PNG image is not valid: ", 0), 0u) << e.what();
    }
    EXPECT_EQ(picture.Width(), 2);
    EXPECT_EQ(picture.BitCount(), 24);
    EXPECT_EQ(picture.Row(0)[0], 7);
  }
  TDIBSurface picture;
  // Exactly 13 * 11 = 143 pixels passes while 142 fails, so the pixel limit is inclusive.
  EXPECT_NO_THROW(DecodePng(Bytes(rgb), picture, 13 * 11));
}

}  // namespace
}  // namespace orva
