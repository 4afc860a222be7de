// Rotated and zoomed copies: every destination pixel inside the transformed source's bounding box
// is mapped back to the source in 16.16 fixed point.

#include <cmath>
#include <cstring>
#include <numbers>

#include "render/alpha_mode.h"
#include "render/custom_dibx.h"
#include "render/draw_engine.h"
#include "render/row_kernels.h"

namespace orva {

namespace {

// Draws src_rect turned by angle (in 256ths of a turn) and scaled by zoom_x and zoom_y (256 =
// unchanged), so that source point (pivot_x, pivot_y), measured from src_rect's top-left, lands on
// destination (x, y). The source's four corners are mapped forward to bound the work. Each
// destination pixel in that box is then mapped back into the source with fixed-point steps that
// are added once per column and once per row.
void RotateZoom(TCustomDIBX& dst, int32_t x, int32_t y, int32_t zoom_x, int32_t zoom_y, TCustomDIBX& source,
                const TRect& src_rect, int32_t pivot_x, int32_t pivot_y, int32_t angle, TCustomDIBX* mask, bool keyed,
                bool mirror_h, bool mirror_v, int32_t alpha) {
  // A zero or negative zoom draws nothing, and it also keeps the divisions by zx and zy below away
  // from zero.
  if (zoom_x <= 0 || zoom_y <= 0) return;
  // When the alpha, mask and key combination gives no operation, nothing is drawn.
  const std::optional<CopyOp> op = ModeOp(alpha, mask != nullptr, SourceKey(source, keyed));
  if (!op) return;
  // Sampling stays inside the part of the source rectangle that the surfaces hold.
  const TRect readable = Intersect(src_rect, SourceBounds(source, mask));
  if (readable.IsEmpty()) return;
  // The mapping and the mirroring use the full requested rectangle, not the readable part, so
  // clipping the source does not move or shift the picture; unreadable pixels are skipped one by
  // one below.
  const int64_t width = src_rect.Width();
  const int64_t height = src_rect.Height();

  // Converts 256ths of a turn to radians: angle 64 gives 64 * 2π / 256 = π/2, a quarter turn.
  const long double theta = static_cast<long double>(angle) * 2.0L * std::numbers::pi_v<long double> / 256.0L;
  const long double cos_t = std::cos(theta);
  const long double sin_t = std::sin(theta);
  // Zoom 512 gives a scale of 2.0 and 128 gives 0.5.
  const long double zx = static_cast<long double>(zoom_x) / 256.0L;
  const long double zy = static_cast<long double>(zoom_y) / 256.0L;

  // Worked example: width 10, height 20, pivot (0, 0), unit zoom and angle 64 (cos 0, sin 1) give
  // px = x - v and py = y + u, so the corners span x-20 to x across and y to y+10 down.
  long double min_x = INFINITY, min_y = INFINITY, max_x = -INFINITY, max_y = -INFINITY;
  for (const int64_t cu : {int64_t{0}, width}) {
    for (const int64_t cv : {int64_t{0}, height}) {
      const long double u = static_cast<long double>(cu - pivot_x) * zx;
      const long double v = static_cast<long double>(cv - pivot_y) * zy;
      const long double px = x + u * cos_t - v * sin_t;
      const long double py = y + u * sin_t + v * cos_t;
      min_x = std::min(min_x, px);
      max_x = std::max(max_x, px);
      min_y = std::min(min_y, py);
      max_y = std::max(max_y, py);
    }
  }
  const TRect clip = EffectiveClip(dst);
  // Clamping keeps the conversion to an integer defined even for values far outside the int64
  // range.
  auto to_int = [](long double v) { return static_cast<int64_t>(std::clamp<long double>(v, -4e9L, 4e9L)); };
  // Pixels are sampled at their top-left corner, so a turned picture can reach one pixel beyond
  // the box around its corners (a quarter turn puts its first column just left of it); the
  // per-pixel test below keeps only pixels that map inside the source.
  const int64_t left = std::max<int64_t>(to_int(std::floor(min_x)) - 1, clip.Left);
  const int64_t top = std::max<int64_t>(to_int(std::floor(min_y)) - 1, clip.Top);
  const int64_t right = std::min<int64_t>(to_int(std::ceil(max_x)) + 1, clip.Right);
  const int64_t bottom = std::min<int64_t>(to_int(std::ceil(max_y)) + 1, clip.Bottom);
  // A box wholly outside the clip draws nothing.
  if (right <= left || bottom <= top) return;

  // These are the inverse rotation steps, divided by the zoom, in 16.16. At angle 0 and zoom 512,
  // du_col is 65536 / 2 = 32768: each destination column moves half a source pixel.
  const long double cos_back = std::cos(-theta);
  const long double sin_back = std::sin(-theta);
  // Truncation drops under 1/65536 of a pixel per step, and that error grows along long rows and
  // columns.
  const auto du_col = static_cast<int64_t>(std::trunc(cos_back / zx * 65536.0L));
  const auto dv_col = static_cast<int64_t>(std::trunc(sin_back / zy * 65536.0L));
  const auto du_row = static_cast<int64_t>(std::trunc(-sin_back / zx * 65536.0L));
  const auto dv_row = static_cast<int64_t>(std::trunc(cos_back / zy * 65536.0L));
  // Starts from the pivot (scaled to 16.16) and steps back from (x, y) to the box's top-left
  // corner, so destination (x, y) samples exactly at the pivot.
  const int64_t start_u = int64_t{pivot_x} * 65536 + (left - x) * du_col + (top - y) * du_row;
  const int64_t start_v = int64_t{pivot_y} * 65536 + (left - x) * dv_col + (top - y) * dv_row;

  const ChannelMasks masks = MasksOf(dst);
  const bool dst_8bit = dst.GetBitCount() == 8;
  SurfaceLock dst_lock(dst);
  SurfaceLock src_lock(source);
  // The direct-memory walk runs only when a kernel set is present, both surfaces store 32 bits and
  // both expose memory; otherwise it falls through to the GetPixel/SetPixel walk.
  if (CurrentKernels() != nullptr && dst.GetStorageBitCount() == 32 && source.GetStorageBitCount() == 32 &&
      dst_lock.Origin() != nullptr && src_lock.Origin() != nullptr) {
    // The same walk on the surfaces' memory: 32-bit pixels read and written in the same order, so a
    // surface turned onto itself gives what the pixel-by-pixel walk gives.
    SurfaceLock mask_lock(mask != nullptr ? *mask : source);
    // A mask must store 8 bits per pixel and expose memory; otherwise the generic walk handles the
    // whole draw.
    if (mask == nullptr || (mask->GetStorageBitCount() == 8 && mask_lock.Origin() != nullptr)) {
      const int64_t dst_pitch = dst.GetPitch(), src_pitch = source.GetPitch();
      const int64_t mask_pitch = mask != nullptr ? mask->GetPitch() : 0;
      // Pixels beside the destination are neither read nor written on the other walk either.
      const TRect inside = Intersect(TRect{static_cast<int32_t>(left), static_cast<int32_t>(top),
                                           static_cast<int32_t>(right), static_cast<int32_t>(bottom)},
                                     dst.GetBounds());
      for (int64_t row = 0; row < bottom - top; ++row) {
        const int64_t dy = top + row;
        if (dy < inside.Top || dy >= inside.Bottom) continue;
        uint8_t* dst_row = dst_lock.Origin() + dy * dst_pitch;
        int64_t u = start_u + row * du_row;
        int64_t v = start_v + row * dv_row;
        for (int64_t col = 0; col < right - left; ++col, u += du_col, v += dv_col) {
          // The arithmetic right shift rounds toward minus infinity. A position just left of the
          // source, such as u = -1, gives su = -1 and is rejected rather than rounding to column
          // 0.
          const int64_t su = u >> 16;
          const int64_t sv = v >> 16;
          if (su < 0 || sv < 0 || su >= width || sv >= height) continue;
          // Mirroring counts from the far edge: su = 0 reads column Right-1 instead of Left.
          const int64_t sx = mirror_h ? src_rect.Right - 1 - su : src_rect.Left + su;
          const int64_t sy = mirror_v ? src_rect.Bottom - 1 - sv : src_rect.Top + sv;
          if (!readable.Contains(static_cast<int32_t>(sx), static_cast<int32_t>(sy))) continue;
          const int64_t dx = left + col;
          if (dx < inside.Left || dx >= inside.Right) continue;
          // The mask is read at the source pixel, one byte per pixel, and 255 stands for no mask.
          const uint32_t m = mask != nullptr ? mask_lock.Origin()[sy * mask_pitch + sx] : 255;
          uint32_t s, d, out;
          std::memcpy(&s, src_lock.Origin() + sy * src_pitch + sx * 4, 4);
          std::memcpy(&d, dst_row + dx * 4, 4);
          // The destination is known to be 32-bit here, so the 8-bit flag is false. The pixel is
          // written only when CombinePixel reports a result.
          if (CombinePixel(*op, d, s, m, masks, false, out)) std::memcpy(dst_row + dx * 4, &out, 4);
        }
      }
      return;
    }
  }
  // This generic walk visits the same positions in the same order through the surfaces' pixel
  // accessors, so it works for any bit count.
  for (int64_t row = 0; row < bottom - top; ++row) {
    int64_t u = start_u + row * du_row;
    int64_t v = start_v + row * dv_row;
    for (int64_t col = 0; col < right - left; ++col, u += du_col, v += dv_col) {
      const int64_t su = u >> 16;
      const int64_t sv = v >> 16;
      if (su < 0 || sv < 0 || su >= width || sv >= height) continue;
      const int64_t sx = mirror_h ? src_rect.Right - 1 - su : src_rect.Left + su;
      const int64_t sy = mirror_v ? src_rect.Bottom - 1 - sv : src_rect.Top + sv;
      if (!readable.Contains(static_cast<int32_t>(sx), static_cast<int32_t>(sy))) continue;
      const auto sxi = static_cast<int32_t>(sx);
      const auto syi = static_cast<int32_t>(sy);
      const auto dx = static_cast<int32_t>(left + col);
      const auto dy = static_cast<int32_t>(top + row);
      // The mask value comes from the same source coordinates as the colour.
      const uint32_t m = mask ? mask->GetPixel(sxi, syi) : 255;
      uint32_t out;
      if (CombinePixel(*op, dst.GetPixel(dx, dy), source.GetPixel(sxi, syi), m, masks, dst_8bit, out)) {
        dst.SetPixel(dx, dy, out);
      }
    }
  }
}

}  // namespace

void TCustomDIBX::DrawRotateZoom(int32_t x, int32_t y, int32_t zoom_x, int32_t zoom_y, TCustomDIBX& source,
                                 const TRect& src_rect, int32_t pivot_x, int32_t pivot_y, int32_t angle, bool keyed,
                                 bool mirror_h, bool mirror_v, int32_t alpha) {
  RotateZoom(*this, x, y, zoom_x, zoom_y, source, src_rect, pivot_x, pivot_y, angle, nullptr, keyed, mirror_h, mirror_v,
             alpha);
}

void TCustomDIBX::DrawMaskedRotateZoom(int32_t x, int32_t y, int32_t zoom_x, int32_t zoom_y, TCustomDIBX& source,
                                       const TRect& src_rect, int32_t pivot_x, int32_t pivot_y, int32_t angle,
                                       TCustomDIBX& mask, bool mirror_h, bool mirror_v, int32_t alpha) {
  // A mask whose bit count is not 8 makes the call draw nothing.
  if (mask.GetBitCount() != 8) return;
  RotateZoom(*this, x, y, zoom_x, zoom_y, source, src_rect, pivot_x, pivot_y, angle, &mask, false, mirror_h, mirror_v,
             alpha);
}

}  // namespace orva
