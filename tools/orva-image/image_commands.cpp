/*
 * Implements orva-image's info, decode and encode commands on layered image files. Info and Decode
 * load the whole file into memory and parse it as a TMosaFrameList with the caller's key set
 * first. Info prints a hand-built JSON description, and Decode turns one frame into RGBA pixels
 * for a PNG. Encode goes the other way, decoding a PNG into the picture of a fresh one-frame list
 * and saving that list.
 */
#include "image_commands.h"

#include <cstdio>
#include <vector>

#include "core/encoding.h"
#include "core/error.h"
#include "images/picture_files.h"
#include "images/picture_pixels.h"
#include "render/png_reader.h"
#include "resources/atomic_file.h"
#include "resources/stream.h"

namespace orva::image_tool {
namespace {

void ReadLayeredImage(const std::string& path, int32_t key, TMosaFrameList& list) {
  MemoryStream contents;
  contents.LoadFromFile(path);
  // The key is assigned before the bytes are parsed, so the load sees it.
  list.Key = key;
  list.LoadFromBytes(contents.Bytes());
}

std::string JsonString(const std::string& utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", u);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string JsonRects(const std::vector<TRect>& rects) {
  std::string out = "[";
  for (size_t i = 0; i < rects.size(); ++i) {
    const TRect& r = rects[i];
    if (i > 0) out += ", ";
    // Each rectangle is written as [Left, Top, Right, Bottom].
    out += "[" + std::to_string(r.Left) + ", " + std::to_string(r.Top) + ", " + std::to_string(r.Right) + ", " +
           std::to_string(r.Bottom) + "]";
  }
  return out + "]";
}

}  // namespace

void Info(const std::string& path, int32_t key, std::ostream& out) {
  TMosaFrameList list;
  ReadLayeredImage(path, key, list);
  // BackColor is cast to int32_t so it prints as a plain number.
  out << "{\"version\": " << list.Version << ", \"back_color\": " << static_cast<int32_t>(list.BackColor)
      << ", \"frames\": [";
  for (int i = 0; i < list.Count(); ++i) {
    const TMosaFrame& frame = *list[i];
    if (i > 0) out << ", ";
    out << "{\"name\": " << JsonString(Cp932ToUtf8(frame.Name)) << ", \"width\": " << frame.Picture.Width()
        << ", \"height\": " << frame.Picture.Height() << ", \"bits\": " << frame.Picture.BitCount()
        << ", \"delay\": " << frame.Delay << ", \"transparent_value\": " << frame.TransparentValue
        << ", \"transparent_color\": " << frame.TransparentColor
        << ", \"alpha\": " << (frame.Picture.Alpha() ? "true" : "false")
        << ", \"regions\": " << JsonRects(frame.Regions) << ", \"regions2\": " << JsonRects(frame.Regions2) << "}";
  }
  out << "]}\n";
}

void Decode(const std::string& path, int32_t key, int32_t frame_index, const std::string& out_path) {
  TMosaFrameList list;
  ReadLayeredImage(path, key, list);
  // Valid indexes run from 0 to Count() - 1, so a three-frame file accepts 0, 1 and 2.
  if (frame_index < 0 || frame_index >= list.Count()) {
    throw EOrvaError("frame " + std::to_string(frame_index) + " does not exist (the file has " +
                     std::to_string(list.Count()) + ")");
  }
  const TDIBSurface& picture = list[frame_index]->Picture;
  const int32_t width = picture.Width(), height = picture.Height();
  if (width == 0 || height == 0) throw EOrvaError("frame " + std::to_string(frame_index) + " has no picture");
  // The size is computed in size_t to avoid int overflow: 640 by 480 gives 1,228,800 bytes.
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  uint8_t* pixel = rgba.data();
  for (int32_t y = 0; y < height; ++y) {
    // The alpha row is fetched once per row; without an alpha channel each pixel gets 255, fully
    // opaque.
    const uint8_t* alpha = picture.Alpha() ? picture.Alpha()->Row(y) : nullptr;
    for (int32_t x = 0; x < width; ++x, pixel += 4) {
      // Each pixel value is turned into a colour by ValueToColor before its channels are split, so
      // palette and direct-colour pictures take the same path.
      const uint32_t color = ValueToColor(picture, PixelValue(picture, x, y));
      pixel[0] = static_cast<uint8_t>(ColorRed(color));
      pixel[1] = static_cast<uint8_t>(ColorGreen(color));
      pixel[2] = static_cast<uint8_t>(ColorBlue(color));
      pixel[3] = alpha ? alpha[x] : 255;
    }
  }
  // The output file is replaced atomically.
  WriteFileAtomically(out_path, WritePngRgba(width, height, rgba));
}

void Encode(const std::string& png_path, int32_t key, MosaCompression compression, int32_t quality,
            const std::string& out_path) {
  MemoryStream contents;
  contents.LoadFromFile(png_path);
  TMosaFrameList list(key);
  // DecodePng fills the picture of the list's only frame, limited by the list's PixelBudget.
  DecodePng(contents.Bytes(), list.AddFrame()->Picture, list.PixelBudget());
  list.SaveToFile(out_path, compression, quality);
}

}  // namespace orva::image_tool
