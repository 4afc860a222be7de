/*
 * Draws on a TDIBSurface that the default constructor owns or that the caller lends. Width and
 * Height are the logical size and may be 0 while the bitmap stays 1 x 1, so pixel access checks
 * both the logical size and the bitmap's own. Filling at 1, 4 and 8 bits, and Assign between
 * surfaces of equal size and pitch, work on raw bytes; other cases go to TCustomDIBX. The palette
 * is stored B, G, R, 0 and exchanged with callers as R, G, B, 0.
 */
#include "render/dibx.h"

#include <cstring>

#include "render/picture_convert.h"
#include "render/pixel_store.h"

namespace orva {

// bitmap_ reads owned_, so owned_ must be declared before bitmap_ for it to see the new surface.
TDIBX::TDIBX() : owned_(std::make_unique<TDIBSurface>()), bitmap_(owned_.get()) { bitmap_->SetSize(1, 1, 15); }

// The borrowed surface is not owned, and its current size becomes the logical size.
TDIBX::TDIBX(TDIBSurface* borrowed) : bitmap_(borrowed) {
  Width = bitmap_->Width();
  Height = bitmap_->Height();
}

TDIBX::~TDIBX() = default;

void TDIBX::SetBitCount(int32_t bits) {
  if (bits == GetBitCount()) return;
  // TDIBSurface::SetBitCount reinterprets between 15 and 16 bits without touching pixels; any
  // other change reallocates and zeroes the contents.
  bitmap_->SetBitCount(bits);
}

uint32_t TDIBX::GetRedMask() const {
  // 15 bits is 5-5-5 with red in bits 10 to 14, and 16 bits is 5-6-5 with red in bits 11 to 15.
  // Every other depth gets 8-bit channel masks.
  switch (GetBitCount()) {
    case 15:
      return 0x7C00;
    case 16:
      return 0xF800;
    default:
      return 0xFF0000;
  }
}

uint32_t TDIBX::GetGreenMask() const {
  switch (GetBitCount()) {
    case 15:
      return 0x03E0;
    case 16:
      return 0x07E0;
    default:
      return 0x00FF00;
  }
}

uint32_t TDIBX::GetBlueMask() const {
  switch (GetBitCount()) {
    case 15:
    case 16:
      return 0x001F;
    default:
      return 0x0000FF;
  }
}

uint32_t TDIBX::GetPixel(int32_t x, int32_t y) const {
  // Both sizes are checked because the logical size can be 0 while the bitmap holds one pixel.
  if (x < 0 || y < 0 || x >= Width || y >= Height || x >= bitmap_->Width() || y >= bitmap_->Height()) return 0;
  return ReadStoredPixel(bitmap_->Row(y), x, bitmap_->StorageBitCount());
}

void TDIBX::SetPixel(int32_t x, int32_t y, uint32_t value) {
  if (x < 0 || y < 0 || x >= Width || y >= Height || x >= bitmap_->Width() || y >= bitmap_->Height()) return;
  WriteStoredPixel(bitmap_->Row(y), x, bitmap_->StorageBitCount(), value);
}

void TDIBX::SetSize(int32_t width, int32_t height, int32_t bits) {
  // A negative size in either direction empties both.
  if (width < 0 || height < 0) width = height = 0;
  // An empty surface keeps a small storage so that the bitmap always exists.
  if (width == 0 || height == 0)
    bitmap_->SetSize(1, 1, bits);
  else
    bitmap_->SetSize(width, height, bits);
  // SetSize(5, 0, bits) gives a 1 x 1 bitmap with Width and Height both 0.
  Width = width == 0 || height == 0 ? 0 : width;
  Height = width == 0 || height == 0 ? 0 : height;
}

uint8_t* TDIBX::Lock(int32_t x, int32_t y) {
  if (Width == 0 || Height == 0) return nullptr;
  // Addresses of pixels beside the surface are computed for row walking, never dereferenced.
  const int64_t offset = -int64_t{y} * bitmap_->RowBytes() + int64_t{x} * bitmap_->StorageBitCount() / 8;
  // Row(0) is the top row, which lies last in memory, so lower rows sit at lower addresses. At 24
  // bits, x = 3, y = 2 gives 9 - 2 * RowBytes.
  return bitmap_->Row(0) + offset;
}

void TDIBX::Fill(uint32_t value) {
  if (IsEmpty()) return;
  std::span<uint8_t> bits = bitmap_->Bits();
  switch (bitmap_->StorageBitCount()) {
    case 1:
      // Any nonzero value sets every pixel bit.
      std::memset(bits.data(), value != 0 ? 255 : 0, bits.size());
      break;
    case 4:
      // The nibble fills both halves of each byte: value 5 gives 0x55.
      std::memset(bits.data(), static_cast<int>((value & 15) * 0x11), bits.size());
      break;
    case 8:
      std::memset(bits.data(), static_cast<int>(value & 0xFF), bits.size());
      break;
    default:
      // The whole surface whatever the clip rectangle, at every depth.
      TCustomDIBX::Fill(value);
  }
}

void TDIBX::Assign(TCustomDIBX& source) {
  auto* memory = dynamic_cast<TDIBX*>(&source);
  // The byte copy is used only for another TDIBX of the same logical size and pitch; anything else
  // converts pixel by pixel in the base class.
  if (memory && memory != this && memory->Width == Width && memory->Height == Height &&
      memory->GetPitch() == GetPitch() && !IsEmpty()) {
    std::span<const uint8_t> from = memory->bitmap_->Bits();
    std::span<uint8_t> to = bitmap_->Bits();
    // The copy takes the smaller buffer's size, so it stays within both buffers.
    std::memcpy(to.data(), from.data(), std::min(from.size(), to.size()));
    return;
  }
  TCustomDIBX::Assign(source);
}

void TDIBX::Clear() {
  TCustomDIBX::Clear();
  // Leaves an 8 x 8 bitmap at the current depth with zeroed contents.
  bitmap_->SetSize(8, 8, bitmap_->BitCount());
}

void TDIBX::GetPaletteEntries(uint32_t* entries, int32_t first, int32_t count) {
  const auto& palette = bitmap_->Palette();
  for (int32_t i = 0; i < count; ++i) {
    const int64_t index = int64_t{first} + i;
    if (index < 0 || index >= static_cast<int64_t>(palette.size())) {
      entries[i] = 0;
      continue;
    }
    // Stored B, G, R, 0; handed out R, G, B, 0.
    const uint32_t bgr = palette[static_cast<size_t>(index)];
    // Stored 0x00112233 (B 0x33, G 0x22, R 0x11) is handed out as 0x00332211.
    entries[i] = (bgr >> 16 & 0xFF) | (bgr & 0xFF00) | (bgr & 0xFF) << 16;
  }
}

void TDIBX::SetPaletteEntries(const uint32_t* entries, int32_t first, int32_t count) {
  auto& palette = bitmap_->Palette();
  for (int32_t i = 0; i < count; ++i) {
    const int64_t index = int64_t{first} + i;
    // Entries outside the palette are skipped, so a true-colour picture with no palette ignores
    // the call.
    if (index < 0 || index >= static_cast<int64_t>(palette.size())) continue;
    const uint32_t rgb = entries[i];
    palette[static_cast<size_t>(index)] = (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
  }
}

void TDIBX::AdoptPicture(const TDIBSurface& picture) {
  // Converted into a fresh bitmap first, so that a failure leaves this surface as it was.
  TDIBSurface converted;
  // The picture is converted to this surface's current depth and palette.
  ConvertPicture(picture, bitmap_->BitCount(), bitmap_->Palette(), converted);
  bitmap_->SetSize(converted.Width(), converted.Height(), converted.BitCount());
  std::span<const uint8_t> from = converted.Bits();
  std::memcpy(bitmap_->Bits().data(), from.data(), from.size());
  // The converted palette replaces the old one, since the converted indices refer to it.
  bitmap_->Palette() = converted.Palette();
  Width = converted.Width();
  Height = converted.Height();
}

}  // namespace orva
