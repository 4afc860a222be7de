/*
 * Loads a layered image or a single PNG/BMP picture into a frame list, picking the decoder from
 * the file name's extension, and post-processes frames for display. FrameKeyToAlpha turns a
 * frame's transparent pixel value into an alpha channel, and PrepareFrame builds on it before
 * converting the bit count. Trim finds the smallest rectangle of visible pixels, crops the picture
 * to it and shifts both region lists into the cropped coordinates. The three loaders share one
 * path: LoadFromFile and LoadFromFileManager read the whole file into memory and hand the bytes to
 * LoadFromFileBytes.
 */
#include "images/mosa_frames.h"

#include <algorithm>
#include <cstring>

#include "core/error.h"
#include "core/limits.h"
#include "core/sjis.h"
#include "images/picture_files.h"
#include "images/picture_pixels.h"
#include "render/png_reader.h"
#include "resources/file_manager.h"
#include "resources/stream.h"

namespace orva {
namespace {

// Returns the extension with its dot, lower-cased, e.g. "Pic.PNG" gives ".png".
std::string LowerExtension(const std::string& name) {
  const size_t dot = name.find_last_of('.');
  const size_t slash = name.find_last_of("/\\");
  // A dot that comes before the last slash belongs to a directory name, so "dir.v2/file" has no
  // extension and yields an empty string.
  if (dot == std::string::npos || (slash != std::string::npos && slash > dot)) return {};
  return sjis::AnsiLowerCase(name.substr(dot));
}

// The bounding rectangle of the pixels for which visible() holds; empty when there are none.
template <typename Visible>
TRect VisibleBounds(int32_t width, int32_t height, Visible visible) {
  // Starts inverted (Left at width, Right at 0) so the first visible pixel sets all four edges;
  // for a 4 x 3 picture whose only visible pixel is (2, 1) the result is {2, 1, 3, 2}.
  TRect bounds{width, height, 0, 0};
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      if (!visible(x, y)) continue;
      bounds.Left = std::min(bounds.Left, x);
      bounds.Top = std::min(bounds.Top, y);
      bounds.Right = std::max(bounds.Right, x + 1);
      bounds.Bottom = std::max(bounds.Bottom, y + 1);
    }
  }
  return bounds.IsEmpty() ? TRect{} : bounds;
}

// Builds a surface of rect's size with the same bit count and palette, copies pixels one by one so
// sub-byte formats work, and places the result back into picture; rect must lie inside picture.
void CropPicture(TDIBSurface& picture, const TRect& rect) {
  TDIBSurface cropped;
  cropped.SetSize(static_cast<int32_t>(rect.Width()), static_cast<int32_t>(rect.Height()), picture.BitCount());
  cropped.Palette() = picture.Palette();
  for (int32_t y = 0; y < cropped.Height(); ++y) {
    for (int32_t x = 0; x < cropped.Width(); ++x) {
      SetPixelValue(cropped, x, y, PixelValue(picture, rect.Left + x, rect.Top + y));
    }
  }
  if (picture.Alpha()) {
    cropped.SetAlphaChannel(true);
    for (int32_t y = 0; y < cropped.Height(); ++y) {
      // The alpha surface holds one byte per pixel, so a row slice starts at byte rect.Left and
      // spans Width() bytes.
      std::memcpy(cropped.Alpha()->Row(y), picture.Alpha()->Row(rect.Top + y) + rect.Left,
                  static_cast<size_t>(cropped.Width()));
    }
  }
  CopyPicture(picture, cropped);
}

// Clips each region to rect and moves it to coordinates relative to rect's top-left corner;
// regions wholly outside are dropped. Example: region {5, 5, 20, 20} with rect {10, 0, 30, 30}
// becomes {0, 5, 10, 20}.
void TrimRegions(std::vector<TRect>& regions, const TRect& rect) {
  std::vector<TRect> kept;
  for (const TRect& region : regions) {
    TRect part = Intersect(region, rect);
    if (part.IsEmpty()) continue;
    part.Left -= rect.Left;
    part.Right -= rect.Left;
    part.Top -= rect.Top;
    part.Bottom -= rect.Top;
    kept.push_back(part);
  }
  regions = std::move(kept);
}

}  // namespace

TMosaFrame* TMosaFrameList::AddFrame() { return frames_.Add(std::make_unique<TMosaFrame>()); }

// Does nothing to a frame that already has alpha. Otherwise every pixel starts opaque, and with a
// key of 0 or more each pixel whose raw value (a palette index at 8 bits or fewer) equals it
// becomes transparent.
void FrameKeyToAlpha(TMosaFrame& frame) {
  TDIBSurface& picture = frame.Picture;
  if (picture.Alpha()) return;
  picture.SetAlphaChannel(true);
  TDIBSurface& alpha = *picture.Alpha();
  std::fill(alpha.Bits().begin(), alpha.Bits().end(), uint8_t{255});
  if (frame.TransparentValue < 0) return;
  const uint32_t key = static_cast<uint32_t>(frame.TransparentValue);
  for (int32_t y = 0; y < picture.Height(); ++y) {
    uint8_t* row = alpha.Row(y);
    for (int32_t x = 0; x < picture.Width(); ++x) {
      if (PixelValue(picture, x, y) == key) row[x] = 0;
    }
  }
}

void TMosaFrameList::KeyToAlpha() {
  for (int i = 0; i < Count(); ++i) FrameKeyToAlpha(*frames_[i]);
}

void TMosaFrameList::PrepareFrame(TMosaFrame& frame) const {
  TDIBSurface& picture = frame.Picture;
  // After this step a frame has an alpha channel or no key, so the first branch below is always
  // taken when TargetBitCount is positive; the else branch runs only when it is not.
  if (!picture.Alpha() && frame.TransparentValue >= 0) FrameKeyToAlpha(frame);
  if ((picture.Alpha() || frame.TransparentValue < 0) && TargetBitCount > 0) {
    ConvertPictureBits(picture, TargetBitCount);
  } else if (picture.BitCount() <= 8) {
    const int32_t index = frame.TransparentValue;
    ConvertPictureBits(picture, 24);
    // Every pixel that carried the transparent index now holds its entry's colour.
    if (index >= 0) {
      const uint32_t color = static_cast<uint32_t>(frame.TransparentColor);
      // A key kept after an 8-bit-or-fewer picture becomes 24-bit is rebuilt from the palette
      // colour as red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, because the old index
      // no longer appears in the pixels.
      frame.TransparentValue =
          static_cast<int32_t>((ColorRed(color) << 16) | (ColorGreen(color) << 8) | ColorBlue(color));
    }
  }
  picture.MakeUnique();
}

void TMosaFrameList::Trim(int frame_index, TRect& kept) {
  TMosaFrame& frame = *frames_[frame_index];
  TDIBSurface& picture = frame.Picture;
  const TRect whole{0, 0, picture.Width(), picture.Height()};
  // kept defaults to the whole picture so that every early return reports that nothing was cut
  // away.
  kept = whole;
  TRect visible;
  // An alpha channel decides visibility before the key does: any non-zero alpha byte counts as
  // visible.
  if (const TDIBSurface* alpha = picture.Alpha()) {
    visible = VisibleBounds(picture.Width(), picture.Height(),
                            [alpha](int32_t x, int32_t y) { return alpha->Row(y)[x] != 0; });
  } else if (frame.TransparentValue >= 0) {
    const uint32_t key = static_cast<uint32_t>(frame.TransparentValue);
    visible = VisibleBounds(picture.Width(), picture.Height(),
                            [&picture, key](int32_t x, int32_t y) { return PixelValue(picture, x, y) != key; });
  } else {
    return;
  }
  // A fully transparent frame is left uncropped rather than shrunk to nothing, and a frame that is
  // visible to its edges needs no copy.
  if (visible.IsEmpty() || visible == whole) return;
  CropPicture(picture, visible);
  TrimRegions(frame.Regions, visible);
  TrimRegions(frame.Regions2, visible);
  kept = visible;
}

bool TMosaFrameList::LoadFromFileBytes(const std::string& name, std::span<const uint8_t> bytes,
                                       FrameSelection selection, Preparation preparation) {
  const std::string extension = LowerExtension(name);
  if (extension == ".mos") {
    LoadFromBytes(bytes, selection, preparation);
    return true;
  }
  if (extension != ".png" && extension != ".bmp" && extension != ".dib") {
    Clear();
    return false;
  }
  Clear();
  // The single frame is added before decoding so the decoder writes straight into its picture.
  TMosaFrame& frame = *AddFrame();
  try {
    if (extension == ".png") {
      DecodePng(bytes, frame.Picture, PixelBudget());
    } else {
      ReadBitmapPicture(bytes, frame.Picture);
    }
  } catch (const EOrvaError&) {
    // A failed decode would otherwise leave a frame with a partial picture in the list.
    Clear();
    throw;
  }
  if (preparation == Preparation::Prepare) PrepareFrame(frame);
  return true;
}

bool TMosaFrameList::LoadFromFile(const std::string& path, FrameSelection selection, Preparation preparation) {
  const std::string extension = LowerExtension(path);
  // The extension is checked before the file is opened, so an unsupported name touches no disk.
  if (extension != ".mos" && extension != ".png" && extension != ".bmp" && extension != ".dib") {
    Clear();
    return false;
  }
  MemoryStream contents;
  contents.LoadFromFile(path);
  return LoadFromFileBytes(path, contents.Bytes(), selection, preparation);
}

bool TMosaFrameList::LoadFromFileManager(TVrFileManager& files, const std::string& name, FrameSelection selection,
                                         Preparation preparation) {
  const std::string extension = LowerExtension(name);
  if (extension != ".mos" && extension != ".png" && extension != ".bmp" && extension != ".dib") {
    Clear();
    return false;
  }
  MemoryStream contents;
  // The size cap passed to the file manager bounds how many bytes of a title file are read into
  // memory.
  files.Load(contents, name, limits::kMaxPictureFileBytes);
  return LoadFromFileBytes(name, contents.Bytes(), selection, preparation);
}

}  // namespace orva
