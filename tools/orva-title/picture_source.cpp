/*
 * Turns the two text forms into binary files. Both parsers share Lines, which strips '#' comments
 * and blank lines but keeps the file's line numbers, and Fail, which puts those numbers in front
 * of every error. BuildPicture checks the size line and the total pixel count first. It then adds
 * frames to a TMosaFrameList and paints each fill into the latest frame before saving the list.
 * BuildMap writes a region count followed by each region's name, shape code and coordinates
 * through a ByteWriter.
 */
#include "picture_source.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <sstream>
#include <vector>

#include "core/byte_writer.h"
#include "core/encoding.h"
#include "core/error.h"
#include "core/limits.h"
#include "images/mosa_frames.h"

namespace orva::title_tool {
namespace {

// The words of each line, without comments and blank lines, with their line numbers.
struct Line {
  int number = 0;
  std::vector<std::string> words;
};

std::vector<Line> Lines(std::string_view listing) {
  std::vector<Line> lines;
  std::istringstream in{std::string(listing)};
  int number = 0;
  for (std::string text; std::getline(in, text);) {
    ++number;
    // '#' cuts the line wherever it stands, even inside a word.
    if (const size_t hash = text.find('#'); hash != std::string::npos) text.resize(hash);
    Line line{number, {}};
    std::istringstream words(text);
    for (std::string w; words >> w;) line.words.push_back(w);
    // Dropped lines still advance number, so errors cite the file's real line.
    if (!line.words.empty()) lines.push_back(std::move(line));
  }
  return lines;
}

[[noreturn]] void Fail(const Line& line, const std::string& what) {
  throw EOrvaError("line " + std::to_string(line.number) + ": " + what);
}

int32_t Number(const Line& line, size_t at) {
  if (at >= line.words.size()) Fail(line, "a number is missing");
  const std::string& w = line.words[at];
  int32_t value = 0;
  // Base 10 over the whole word: "12px" and "+3" fail, and so do values outside int32.
  const auto [end, error] = std::from_chars(w.data(), w.data() + w.size(), value);
  if (error != std::errc() || end != w.data() + w.size()) Fail(line, "\"" + w + "\" is not a number");
  return value;
}

// count includes the statement word, so fill's ExpectWords(line, 6) reports "takes 5 values".
void ExpectWords(const Line& line, size_t count) {
  if (line.words.size() != count)
    Fail(line, "\"" + line.words[0] + "\" takes " + std::to_string(count - 1) + " values");
}

}  // namespace

std::string BuildPicture(std::string_view listing) {
  const std::vector<Line> lines = Lines(listing);
  // words[0] always exists because Lines keeps only lines that have words.
  if (lines.empty() || lines[0].words[0] != "size") throw EOrvaError("a picture listing starts with \"size W H\"");
  const Line& size = lines[0];
  if (size.words.size() != 3 && !(size.words.size() == 4 && size.words[3] == "alpha")) {
    Fail(size, "\"size\" takes a width, a height and optionally \"alpha\"");
  }
  const int32_t width = Number(size, 1);
  const int32_t height = Number(size, 2);
  if (width < 1 || height < 1) Fail(size, "a picture is at least 1 x 1");
  if (!limits::PictureFits(width, height)) Fail(size, "the picture is larger than a layered image may hold");
  const bool alpha = size.words.size() == 4;
  // The reader refuses more pixels than this in one file, so the listing may not make them.
  int64_t frames = 0;
  for (const Line& line : lines) frames += line.words[0] == "frame";
  // The product is taken in 64 bits: 3 frames of 100 x 100 give 30000 pixels, checked before any
  // frame is allocated.
  if (frames * width * height > limits::kMaxLayeredImagePixels) {
    Fail(size, "the frames hold more pixels than a layered image may");
  }

  TMosaFrameList list;
  TMosaFrame* frame = nullptr;
  for (size_t i = 1; i < lines.size(); ++i) {
    const Line& line = lines[i];
    const std::string& verb = line.words[0];
    if (verb == "frame") {
      if (line.words.size() > 2) Fail(line, "\"frame\" takes at most a delay");
      frame = list.AddFrame();
      frame->Delay = line.words.size() == 2 ? Number(line, 1) : 100;
      frame->Picture.SetSize(width, height, 32);
      frame->Picture.SetAlphaChannel(alpha);
    } else if (verb == "fill") {
      if (frame == nullptr) Fail(line, "\"fill\" before the first \"frame\"");
      ExpectWords(line, 6);
      const int32_t x = Number(line, 1), y = Number(line, 2), w = Number(line, 3), h = Number(line, 4);
      const std::string& color = line.words[5];
      uint32_t value = 0;
      // Hex digits may be either case; six digits are always accepted, eight only in a picture
      // with alpha.
      const auto [end, error] = std::from_chars(color.data(), color.data() + color.size(), value, 16);
      if (error != std::errc() || end != color.data() + color.size() ||
          !(color.size() == 6 || (alpha && color.size() == 8))) {
        Fail(line, "\"" + color + "\" is not a colour (RRGGBB" + (alpha ? ", RRGGBBAA)" : ")"));
      }
      // For example, "ff800040" gives rgb ff8000 and opacity 40 hex, while "ff8000" gives rgb
      // ff8000 and opacity 255.
      const uint32_t rgb = color.size() == 8 ? value >> 8 : value;
      const uint8_t opacity = color.size() == 8 ? static_cast<uint8_t>(value) : 255;
      // The rectangle is clipped to the picture using 64-bit ends: x = -2, w = 5 in a width of 4
      // fills columns 0 to 2, and a zero or negative size fills nothing.
      for (int32_t row = std::max(y, 0); row < std::min<int64_t>(int64_t{y} + h, height); ++row) {
        for (int32_t col = std::max(x, 0); col < std::min<int64_t>(int64_t{x} + w, width); ++col) {
          uint8_t* pixel = frame->Picture.Row(row) + col * 4;
          // Bytes go in blue, green, red order, so ff8000 stores 00, 80, ff; the fourth byte is
          // not written here.
          pixel[0] = static_cast<uint8_t>(rgb);
          pixel[1] = static_cast<uint8_t>(rgb >> 8);
          pixel[2] = static_cast<uint8_t>(rgb >> 16);
          // Opacity is kept in the separate alpha picture, one byte per pixel.
          if (alpha) frame->Picture.Alpha()->Row(row)[col] = opacity;
        }
      }
    } else {
      Fail(line, "unknown statement \"" + verb + "\"");
    }
  }
  // Only frame statements make frames, so a listing with just a size line fails here.
  if (list.Count() == 0) throw EOrvaError("the picture has no frame");
  return list.SaveToBytes(MosaCompression::Default, 0);
}

std::string BuildMap(std::string_view listing) {
  const std::vector<Line> lines = Lines(listing);
  ByteWriter out;
  // The count of non-empty lines is written first; each line then writes one region or fails, so
  // the count always matches.
  out.I32(static_cast<int32_t>(lines.size()));
  for (const Line& line : lines) {
    const std::string& shape = line.words[0];
    // This is checked before the shape, so a lone "rect" reports a missing name.
    if (line.words.size() < 2) Fail(line, "a region needs a name");
    // Names are stored as CP932.
    const std::string name = Utf8ToCp932(line.words[1]);
    if (shape == "rect" || shape == "ellipse") {
      ExpectWords(line, 6);
      out.String(name);
      out.U8(shape == "rect" ? 0 : 1);
      for (size_t at = 2; at < 6; ++at) out.I32(Number(line, at));
    } else if (shape == "polygon") {
      // Shape, name, then coordinate pairs: "polygon A 0 0 10 0 5 8" has eight words and three
      // points.
      if (line.words.size() < 4 || line.words.size() % 2 != 0) Fail(line, "a polygon takes pairs of x and y");
      out.String(name);
      out.U8(2);
      out.I32(static_cast<int32_t>((line.words.size() - 2) / 2));
      for (size_t at = 2; at < line.words.size(); ++at) out.I32(Number(line, at));
    } else {
      Fail(line, "unknown shape \"" + shape + "\"");
    }
  }
  return out.Take();
}

}  // namespace orva::title_tool
