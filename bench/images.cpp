// Layered images, each beside its limit or peer in the same run:
//  - a 1280 x 720 32-bit one-layer file of kind 0 with alpha, read and composed, against
//    libdeflate inflating its two data blocks into buffers of the known plain sizes;
//  - the same picture at 24 bits as kind 2, against libjpeg-turbo decoding the same JPEG data into
//    a 24-bit picture;
//  - a 1280 x 720 RGBA PNG read into a frame, against libpng's simplified interface;
//  - a tiled, scrambled 20-frame animation (reported, no peer).
// With --quick everything runs on 320 x 180 pictures.

#include <libdeflate.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include "core/byte_writer.h"
#include "images/jpeg_codec.h"
#include "images/mosa_frames.h"
#include "images/mosa_pixel_data.h"
#include "images/picture_files.h"
#include "images/picture_pixels.h"
#include "images/zlib_block.h"

namespace {

using Clock = std::chrono::steady_clock;

// A view of the string's bytes without copying, valid only while the string lives.
std::span<const uint8_t> Bytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

double Seconds(const std::function<void()>& work) {
  const auto start = Clock::now();
  work();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Copies and sorts, then returns the element at size / 2; with 21 repetitions that is index 10.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Runs ours and the peer alternately and prints the medians and their ratio.
double Compare(const char* name, int repetitions, const std::function<void()>& ours,
               const std::function<void()>& peer) {
  // One untimed call of each first, then timings alternate between the two, so both see the same
  // machine state; the return is ours over peer, above 1 when ours is slower.
  std::vector<double> ours_times, peer_times;
  ours();
  peer();
  for (int i = 0; i < repetitions; ++i) {
    ours_times.push_back(Seconds(ours));
    peer_times.push_back(Seconds(peer));
  }
  const double t_ours = Median(ours_times), t_peer = Median(peer_times);
  std::printf("%-28s ours %8.3f ms   peer %8.3f ms\n", name, t_ours * 1e3, t_peer * 1e3);
  return t_ours / t_peer;
}

void PrintRatio(const char* name, double ratio, double target) {
  // Judged on the figure as printed.
  const double shown = std::round(ratio * 100) / 100;
  // 1.204 shows as 1.20 and passes a 1.2 target, while 1.207 shows as 1.21 and is over.
  std::printf("RATIO %s %.2f target <=%.1f %s\n", name, shown, target, shown <= target ? "ok" : "over");
}

// A picture that compresses like a photograph: smooth gradients with fine noise.
void Paint(orva::TDIBSurface& picture, int32_t width, int32_t height, int32_t bits, bool alpha) {
  // Each channel gets the same noise n in 0 to 7 on top of its gradient and is masked to 8 bits
  // before being packed as 0xRRGGBB.
  picture.SetSize(width, height, bits);
  uint32_t noise = 12345;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      noise = noise * 1103515245u + 12345u;
      const uint32_t n = (noise >> 24) & 7;
      const uint32_t r = (x * 255 / width + n) & 0xFF, g = (y * 255 / height + n) & 0xFF, b = ((x + y) / 4 + n) & 0xFF;
      orva::SetPixelValue(picture, x, y, (r << 16) | (g << 8) | b);
    }
  }
  if (!alpha) return;
  picture.SetAlphaChannel(true);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const int32_t edge = std::min({x, y, width - 1 - x, height - 1 - y});
      // Alpha rises by 8 per pixel from the border: 0 on the edge, 248 at 31 pixels in, and 255
      // from 32 pixels in.
      picture.Alpha()->Row(y)[x] = static_cast<uint8_t>(std::min(255, edge * 8));
    }
  }
}

// The rows as StoredRows lays them out with a default layout, which is what the peer's blocks are
// deflated from.
std::vector<uint8_t> TopDownRows(const orva::TDIBSurface& picture) {
  return orva::StoredRows(picture, orva::PixelDataLayout{});
}

// JCS_EXT_BGR is a libjpeg-turbo colour space giving three bytes per pixel in blue, green, red
// order; each scanline lands at output_scanline * row_bytes, so out needs row_bytes * height
// bytes, and the standard error manager ends the program on a decode error.
void JpegToBgr(const std::vector<uint8_t>& jpeg, uint8_t* out, size_t row_bytes) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&info);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = out + info.output_scanline * row_bytes;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
}

void Append32(std::vector<uint8_t>& out, int32_t v) {
  // Least significant byte first, so -2 becomes FE FF FF FF.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}

// A tiled animation as the authoring tool stores one: frame 0 keeps every tile, later frames keep
// the tiles that changed and refer to frame 0 (or to an earlier tile of their own) for the rest.
std::string TiledAnimation(int32_t width, int32_t height, int32_t frames, int32_t key) {
  const int32_t tile = 32;
  // Partial tiles at the edges still count, e.g. 640 x 480 gives 20 x 15 = 300 tiles and 320 x 240
  // gives 10 x 8 = 80.
  const int32_t columns = (width + tile - 1) / tile, rows = (height + tile - 1) / tile, count = columns * rows;
  orva::TDIBSurface base;
  Paint(base, width, height, 24, false);
  orva::ByteWriter out;
  out.Chars("Mosa106");
  out.I32(40);
  for (int32_t v : {106, width, height, 24, frames}) out.I32(v);
  out.U8(1);
  out.U8(1);
  out.U8(0);
  out.U8(0);
  out.U32(0);
  out.I32(tile);
  out.I32(tile);
  out.U8(0);
  out.U8(0);
  out.U16(0);
  // The same key, 24680, is given to the list that reads the animation back in the timing loop.
  const std::vector<int32_t> order = orva::ScramblePermutation(key, count);
  for (int32_t f = 0; f < frames; ++f) {
    out.String("Frame" + std::to_string(f + 1));
    for (int32_t v : {-1, 50}) out.I32(v);
    out.U8(2);
    for (int32_t v : {0, 1, width, height, 24}) out.I32(v);
    for (int32_t v : {0, 0}) out.I32(v);
    out.U8(1);
    out.I32(-1);
    out.I32(255);
    out.U8(0);
    out.String("Layer");
    std::vector<std::pair<int32_t, int32_t>> table(static_cast<size_t>(count));
    std::vector<uint8_t> tiles;
    for (int32_t t = 0; t < count; ++t) {
      // Beyond frame 0, a tile is stored when (t * 7 + f * 13) % 10 is 0; for frame 1 that is 7t ≡
      // 7, so tiles 1, 11, 21 and so on, about one in ten.
      const bool stored = f == 0 || (t * 7 + f * 13) % 10 == 0;
      if (!stored) {
        // Tile 5, say, gets {-2, 4}; tiles that aren't multiples of 5, and tile 0, get {0, 0}.
        table[static_cast<size_t>(t)] = (t % 5 == 0 && t > 0) ? std::pair{-2, t - 1} : std::pair{0, 0};
        continue;
      }
      table[static_cast<size_t>(t)] = {-1, 0};
      const int32_t x0 = (t % columns) * tile, y0 = (t / columns) * tile;
      // Edge tiles are clipped, e.g. at height 240 the last row of tiles starts at 224 and holds
      // 16 lines.
      const int32_t w = std::min(tile, width - x0), h = std::min(tile, height - y0);
      for (int32_t y = 0; y < h; ++y) {
        const uint8_t* row = base.Row(y0 + y) + x0 * 3;
        // Adding f makes each frame's stored tiles differ from frame 0; the cast wraps the sum
        // modulo 256.
        for (int32_t i = 0; i < w * 3; ++i) tiles.push_back(static_cast<uint8_t>(row[i] + f));
      }
    }
    std::vector<uint8_t> plain;
    for (int32_t i = 0; i < count; ++i) {
      // Entry i of the written table is the entry of tile order[i], while the tile bytes stay in
      // natural tile order.
      const auto [source, index] = table[static_cast<size_t>(order[static_cast<size_t>(i)])];
      Append32(plain, source);
      Append32(plain, index);
    }
    plain.insert(plain.end(), tiles.begin(), tiles.end());
    // The table and the tile bytes are deflated together into one block, written after its size.
    const std::vector<uint8_t> block = orva::DeflateBlock(plain);
    out.I32(static_cast<int32_t>(block.size()));
    out.Bytes(block);
    out.I32(0);
    out.I32(0);
    out.I32(0);
  }
  return out.Take();
}

}  // namespace

int main(int argc, char** argv) {
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  const int32_t width = quick ? 320 : 1280, height = quick ? 180 : 720;
  const int repetitions = quick ? 5 : 21;
  volatile size_t sink = 0;

  // Kind 0, 32 bits with alpha.
  orva::TMosaFrameList source;
  Paint(source.AddFrame()->Picture, width, height, 32, true);
  const std::string kind0 = source.SaveToBytes(orva::MosaCompression::Default, 0);
  // The peer inflates blocks made from the same rows, into buffers of padded row bytes times
  // height, so both sides produce the same amount of picture data.
  const std::vector<uint8_t> color_block = orva::DeflateBlock(TopDownRows(source[0]->Picture));
  const std::vector<uint8_t> alpha_block = orva::DeflateBlock(TopDownRows(*source[0]->Picture.Alpha()));
  const size_t color_size = orva::PaddedRowBytes(width, 32) * static_cast<size_t>(height);
  const size_t alpha_size = orva::PaddedRowBytes(width, 8) * static_cast<size_t>(height);
  libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
  const double kind0_ratio = Compare(
      "kind 0, 32-bit with alpha", repetitions,
      [&] {
        orva::TMosaFrameList list;
        list.LoadFromBytes(Bytes(kind0));
        sink = sink + list[0]->Picture.Row(0)[0];
      },
      [&] {
        std::unique_ptr<uint8_t[]> color(new uint8_t[color_size]);
        std::unique_ptr<uint8_t[]> alpha(new uint8_t[alpha_size]);
        size_t done = 0;
        libdeflate_zlib_decompress(inflater, color_block.data(), color_block.size(), color.get(), color_size, &done);
        libdeflate_zlib_decompress(inflater, alpha_block.data(), alpha_block.size(), alpha.get(), alpha_size, &done);
        sink = sink + color[0] + alpha[0];
      });
  libdeflate_free_decompressor(inflater);

  // Kind 2, 24 bits.
  orva::TMosaFrameList photo;
  Paint(photo.AddFrame()->Picture, width, height, 24, false);
  // Both sides use quality 85 on the same painted picture, so the peer decodes comparable JPEG
  // data.
  const std::string kind2 = photo.SaveToBytes(orva::MosaCompression::Nonreversible, 85);
  const std::vector<uint8_t> jpeg = orva::EncodeJpeg(photo[0]->Picture, 85);
  const size_t bgr_row = orva::PaddedRowBytes(width, 24);
  const double kind2_ratio = Compare(
      "kind 2, 24-bit JPEG", repetitions,
      [&] {
        orva::TMosaFrameList list;
        list.LoadFromBytes(Bytes(kind2));
        sink = sink + list[0]->Picture.Row(0)[0];
      },
      [&] {
        std::unique_ptr<uint8_t[]> out(new uint8_t[bgr_row * static_cast<size_t>(height)]);
        JpegToBgr(jpeg, out.get(), bgr_row);
        sink = sink + out[0];
      });

  // PNG, RGBA.
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  // Unpacks the kind 0 picture's 0xRRGGBB values and its alpha rows into RGBA, so the PNG holds
  // the same picture as the first comparison.
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t v = orva::PixelValue(source[0]->Picture, x, y);
      uint8_t* p = rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
      p[0] = static_cast<uint8_t>(v >> 16);
      p[1] = static_cast<uint8_t>(v >> 8);
      p[2] = static_cast<uint8_t>(v);
      p[3] = source[0]->Picture.Alpha()->Row(y)[x];
    }
  }
  const std::string png = orva::WritePngRgba(width, height, rgba);
  const double png_ratio = Compare(
      "PNG, RGBA", repetitions,
      [&] {
        orva::TMosaFrameList list;
        list.LoadFromFileBytes("picture.png", Bytes(png));
        sink = sink + list[0]->Picture.Row(0)[0];
      },
      [&] {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        // begin_read fills in width and height; setting the format to RGBA before finish_read
        // makes PNG_IMAGE_SIZE width * height * 4, and a row stride of 0 asks for packed rows.
        png_image_begin_read_from_memory(&image, png.data(), png.size());
        image.format = PNG_FORMAT_RGBA;
        std::unique_ptr<uint8_t[]> out(new uint8_t[PNG_IMAGE_SIZE(image)]);
        png_image_finish_read(&image, nullptr, out.get(), 0, nullptr);
        sink = sink + out[0];
      });

  // A tiled, scrambled animation.
  const int32_t frames = 20;
  const std::string animation = TiledAnimation(quick ? 320 : 640, quick ? 240 : 480, frames, 24680);
  std::vector<double> times;
  for (int i = 0; i < repetitions; ++i) {
    times.push_back(Seconds([&] {
      orva::TMosaFrameList list(24680);
      list.LoadFromBytes(Bytes(animation));
      // Reading the last frame's first row keeps the loaded list in use.
      sink = sink + list[frames - 1]->Picture.Row(0)[0];
    }));
  }
  std::printf("%-28s ours %8.3f ms for %d frames of %dx%d (%.3f ms per frame)\n", "tiled scrambled animation",
              Median(times) * 1e3, frames, quick ? 320 : 640, quick ? 240 : 480, Median(times) * 1e3 / frames);

  // Targets: 1.2 for kind 0 and 1.1 for the JPEG and PNG comparisons, each judged on the rounded
  // figure.
  PrintRatio("images.kind0_vs_libdeflate", kind0_ratio, 1.2);
  PrintRatio("images.kind2_vs_libjpeg_turbo", kind2_ratio, 1.1);
  PrintRatio("images.png_vs_libpng_simplified", png_ratio, 1.1);
  return 0;
}
