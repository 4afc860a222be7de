/*
 * Keeps a bitmap's pixels in a zeroed buffer of padded rows held by shared_ptr, so several bitmaps
 * can alias one buffer. Allocate checks the size, maps the bit count and rebuilds the buffer,
 * palette and alpha channel. SetSize, and SetBitCount except between 15 and 16 bits, go through
 * Allocate. ShareFrom aliases another buffer, and MakeUnique copies it before private writes.
 */
#include "render/dib_surface.h"

#include "core/error.h"
#include "core/limits.h"
#include "render/pixel_store.h"

namespace orva {

namespace {

// Counts that IsPictureBitCount rejects become 32.
int32_t NormalBits(int32_t bits) { return IsPictureBitCount(bits) ? bits : 32; }

}  // namespace

TDIBSurface::TDIBSurface() : pixels_(std::make_shared<std::vector<uint8_t>>()) {}

void TDIBSurface::Allocate(int32_t width, int32_t height, int32_t bits) {
  if (!limits::PictureFits(width, height)) {
    throw EOrvaError("picture size " + std::to_string(width) + " x " + std::to_string(height) + " is out of range");
  }
  bits = NormalBits(bits);
  const auto row_bytes = static_cast<int32_t>(PaddedRowBytes(width, bits));
  // The buffer is built before any member changes, so a throw from the limit check or the
  // allocation leaves the old picture whole.
  auto pixels = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(row_bytes) * static_cast<size_t>(height));
  pixels_ = std::move(pixels);
  width_ = width;
  height_ = height;
  bits_ = bits;
  row_bytes_ = row_bytes;
  if (bits <= 8) {
    // An existing 256-entry palette is kept, so resizing an indexed picture keeps its colours.
    if (palette_.size() != 256) {
      palette_.assign(256, 0);
      // A grey ramp until the owner sets its own colours (two entries black and white for one bit).
      const int entries = 1 << bits;
      for (int i = 0; i < entries; ++i) {
        // For 4 bits, entries is 16: i = 1 gives 17 and i = 15 gives 255. For 1 bit, i = 1 gives
        // 255.
        const uint32_t v = static_cast<uint32_t>(i * 255 / (entries - 1));
        palette_[static_cast<size_t>(i)] = v | v << 8 | v << 16;
      }
    }
  } else {
    palette_.clear();
  }
  if (alpha_) alpha_->SetSize(width, height, 8);
}

void TDIBSurface::SetSize(int32_t width, int32_t height, int32_t bits) { Allocate(width, height, bits); }

void TDIBSurface::SetBitCount(int32_t bits) {
  bits = NormalBits(bits);
  if (bits == bits_) return;
  if ((bits == 15 || bits == 16) && (bits_ == 15 || bits_ == 16)) {
    bits_ = bits;
    return;
  }
  Allocate(width_, height_, bits);
}

uint8_t* TDIBSurface::Row(int32_t y) {
  // Storage is bottom-up: with height 10, row 0 starts at 9 * row_bytes_.
  return pixels_->data() + static_cast<size_t>(height_ - 1 - y) * static_cast<size_t>(row_bytes_);
}

const uint8_t* TDIBSurface::Row(int32_t y) const {
  return pixels_->data() + static_cast<size_t>(height_ - 1 - y) * static_cast<size_t>(row_bytes_);
}

std::span<uint8_t> TDIBSurface::Bits() { return {pixels_->data(), pixels_->size()}; }
std::span<const uint8_t> TDIBSurface::Bits() const { return {pixels_->data(), pixels_->size()}; }

void TDIBSurface::SetAlphaChannel(bool present) {
  if (!present) {
    alpha_.reset();
  } else if (!alpha_) {
    alpha_ = std::make_unique<TDIBSurface>();
    alpha_->SetSize(width_, height_, 8);
  }
}

void TDIBSurface::ShareFrom(const TDIBSurface& other) {
  if (&other == this) return;
  pixels_ = other.pixels_;
  width_ = other.width_;
  height_ = other.height_;
  bits_ = other.bits_;
  row_bytes_ = other.row_bytes_;
  palette_ = other.palette_;
}

void TDIBSurface::MakeUnique() {
  // Copies only while another bitmap still holds the buffer.
  if (pixels_.use_count() > 1) pixels_ = std::make_shared<std::vector<uint8_t>>(*pixels_);
}

}  // namespace orva
