// Seeds for fuzz_layered_image: files of every version, kind, bit count and tile source, scrambled
// and plain, plus a PNG and a bitmap.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/byte_writer.h"
#include "images/mosa_frames.h"
#include "images/picture_files.h"
#include "images/picture_pixels.h"
#include "images/zlib_block.h"

namespace {

// Writes the bytes in binary mode to folder/name, replacing any file of that name.
void Save(const std::string& folder, const std::string& name, const std::string& bytes) {
  std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
}

// Sizes the surface, then gives each pixel the value x*3+y*5, so (2,1) gets 11. With alpha, it
// turns on the channel and fills each column with x*40, so column 4 of the 6-wide frame gets 160.
void Paint(orva::TDIBSurface& picture, int32_t width, int32_t height, int32_t bits, bool alpha) {
  picture.SetSize(width, height, bits);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) orva::SetPixelValue(picture, x, y, static_cast<uint32_t>(x * 3 + y * 5));
  if (!alpha) return;
  picture.SetAlphaChannel(true);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) picture.Alpha()->Row(y)[x] = static_cast<uint8_t>(x * 40);
}

// Appends v as four bytes, least significant first: 1 gives 01 00 00 00, and -1 gives FF FF FF FF.
void I32(std::vector<uint8_t>& out, int32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}

// A hand-written file of an older version: two frames of two 4 x 2 24-bit layers each, the second
// layer half transparent; version 103 and later carry tiles from every source.
std::string OldVersion(int32_t version, bool tiles) {
  // The signature is "Mosa" and the zero-padded version, for example "Mosa099". snprintf needs 8
  // bytes for its terminator, and only the first 7 are written. Version 0 gets no signature.
  orva::ByteWriter out;
  if (version > 0) {
    char signature[8];
    std::snprintf(signature, sizeof signature, "Mosa%03d", version);
    out.Chars(std::string(signature, 7));
  }
  // Before 103 the header is only the frame count 2, a zero byte, and from 102 a colour. From 103
  // the header is longer and names the 4 x 2, 24-bit, two-frame picture and the colour, plus a
  // tile size of 2 x 2 when tiles is set and 0 x 0 otherwise.
  if (version < 103) {
    out.I32(2);
    out.U8(0);
    if (version > 101) out.U32(0x00336699);
  } else {
    out.I32(40);
    out.I32(version);
    out.I32(4);
    out.I32(2);
    out.I32(24);
    out.I32(2);
    out.U8(1);
    out.U8(0);
    out.U8(0);
    out.U8(0);
    out.U32(0x00336699);
    out.I32(tiles ? 2 : 0);
    out.I32(tiles ? 2 : 0);
    out.U8(1);
    out.U8(80);
    out.U16(0);
  }
  // Each frame is written as its name ("Frame1", "Frame2"), its fields, the 4 x 2 24-bit size, and
  // then its two layers.
  for (int frame = 0; frame < 2; ++frame) {
    out.String("Frame" + std::to_string(frame + 1));
    out.I32(-1);
    out.I32(100);
    out.U8(2);
    out.I32(0);
    out.I32(2);
    out.I32(4);
    out.I32(2);
    out.I32(24);
    for (int layer = 0; layer < 2; ++layer) {
      out.I32(0);
      out.I32(0);
      out.U8(1);
      // Layer 0 gets -1 and 255, while layer 1 gets 0x000000FF and 128, which makes it the
      // half-transparent layer.
      out.I32(layer == 0 ? -1 : 0x000000FF);
      out.I32(layer == 0 ? 255 : 128);
      if (version > 100) out.U8(1);
      out.String("Layer");
      std::vector<uint8_t> plain;
      // Untiled colour data are 24 bytes, 4 x 2 pixels of 3 bytes each. Tiled data are four int32
      // values followed by 12 bytes, one 2 x 2 tile of 3 bytes per pixel, with different leading
      // values in each frame.
      if (tiles) {
        if (frame == 0) {
          I32(plain, -1), I32(plain, 0), I32(plain, -2), I32(plain, 0);
          for (int i = 0; i < 12; ++i) plain.push_back(static_cast<uint8_t>(i * 20 + layer));
        } else {
          I32(plain, 0), I32(plain, layer), I32(plain, -1), I32(plain, 0);
          for (int i = 0; i < 12; ++i) plain.push_back(static_cast<uint8_t>(255 - i));
        }
      } else {
        for (int i = 0; i < 24; ++i) plain.push_back(static_cast<uint8_t>(i * 10 + frame + layer));
      }
      // Every colour and alpha block is deflated and stored after its compressed length as an
      // int32.
      const std::vector<uint8_t> color = orva::DeflateBlock(plain);
      out.I32(static_cast<int32_t>(color.size()));
      out.Bytes(color);
      // From version 100, every layer carries an alpha block length. Only layer 1 has data, and
      // layer 0 writes a length of 0.
      if (version > 99) {
        if (layer == 1) {
          std::vector<uint8_t> alpha_plain;
          if (tiles) {
            I32(alpha_plain, -1), I32(alpha_plain, 0), I32(alpha_plain, -1), I32(alpha_plain, 0);
            for (int i = 0; i < 8; ++i) alpha_plain.push_back(static_cast<uint8_t>(i * 30));
          } else {
            for (int i = 0; i < 8; ++i) alpha_plain.push_back(static_cast<uint8_t>(i * 30));
          }
          const std::vector<uint8_t> alpha = orva::DeflateBlock(alpha_plain);
          out.I32(static_cast<int32_t>(alpha.size()));
          out.Bytes(alpha);
        } else {
          out.I32(0);
        }
      }
    }
    // From 104, each frame ends with a count of 1, the values 0, 0, 2, 2, and then -1.
    if (version >= 104) {
      out.I32(1);
      for (int32_t v : {0, 0, 2, 2}) out.I32(v);
      out.I32(-1);
    }
  }
  return out.Take();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string folder = argv[1];
  // Each old version gets a plain file, and from 103 on there is also a tiled copy, giving 9 + 4 =
  // 13 files.
  for (const int32_t version : {0, 99, 100, 101, 102, 103, 104, 105, 106}) {
    Save(folder, "version-" + std::to_string(version) + ".mos", OldVersion(version, false));
    if (version >= 103) Save(folder, "tiles-" + std::to_string(version) + ".mos", OldVersion(version, true));
  }
  // There are 7 bit counts × 3 kinds × 2 keys. Kind 2 is skipped for 1, 4 and 8 bits, which
  // removes 6 files and leaves 36.
  for (const int32_t bits : {1, 4, 8, 15, 16, 24, 32}) {
    for (const int32_t kind : {0, 1, 2}) {
      for (const int32_t key : {0, 12345}) {
        if (kind == 2 && bits < 15) continue;
        orva::TMosaFrameList list(key);
        // Frame 0 is 5 x 3 without alpha, and frame 1 is 6 x 3 with alpha.
        for (int f = 0; f < 2; ++f) Paint(list.AddFrame()->Picture, 5 + f, 3, bits, f == 1);
        Save(folder,
             "written-" + std::to_string(bits) + "-" + std::to_string(kind) + "-" + std::to_string(key) + ".mos",
             list.SaveToBytes(static_cast<orva::MosaCompression>(kind), 70));
      }
    }
  }
  // The buffer holds 4 × 3 RGBA pixels, which is 48 bytes. Byte i is i*7 truncated to 8 bits, so
  // byte 40 is 280 mod 256 = 24.
  std::vector<uint8_t> rgba(4 * 3 * 4);
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 7);
  Save(folder, "picture.png", orva::WritePngRgba(4, 3, rgba));
  orva::ByteWriter bitmap;
  // This is a standard BMP: file size 70 (a 54-byte header plus 16 pixel bytes), pixel offset 54,
  // a 40-byte info header, a 2 x 2 image, 1 plane, 32 bits, and six zero fields. The 16 bytes are
  // exactly 2 × 2 pixels × 4.
  bitmap.Chars("BM");
  bitmap.I32(54 + 16);
  bitmap.I32(0);
  bitmap.I32(54);
  for (int32_t v : {40, 2, 2}) bitmap.I32(v);
  bitmap.U16(1);
  bitmap.U16(32);
  for (int i = 0; i < 6; ++i) bitmap.I32(0);
  for (int i = 0; i < 16; ++i) bitmap.U8(static_cast<uint8_t>(i * 16));
  Save(folder, "picture.bmp", bitmap.Take());
  return 0;
}
