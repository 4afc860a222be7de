#pragma once
// The pictures of inline image glyphs: frames loaded by name from the title's files. The text
// engine only measures and asks them to draw; the image components supply them.

#include <cstdint>
#include <memory>
#include <string>

namespace orva {

class TCustomDIBX;

class InlineImage {
 public:
  virtual ~InlineImage() = default;
  // The first frame's size.
  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;
  virtual int32_t FrameCount() const = 0;
  // Moves the frames on by the elapsed milliseconds (looping); true when the frame shown changed.
  virtual bool Advance(int32_t elapsed) = 0;
  // Draws the current frame at a level: up to 254 blended, 255 copied, 256 and above added with
  // strength level - 256; through the frame's mask, else with its colour key.
  virtual void Draw(TCustomDIBX& target, int32_t x, int32_t y, int32_t level) = 0;
};

class InlineImageSource {
 public:
  virtual ~InlineImageSource() = default;
  // The frames of the named image; nothing when the image does not exist.
  virtual std::unique_ptr<InlineImage> Load(const std::string& name) = 0;
};

}  // namespace orva
