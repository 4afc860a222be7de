// Reduced drawing of glyph bitmaps kept at a multiple of their size: each destination pixel takes
// the share of ink among the factor x factor source pixels it covers.

#include <algorithm>

#include "render/custom_dibx.h"
#include "render/draw_engine.h"

namespace orva {

namespace {

// Sources larger than this factor would be averaged over more samples than a glyph ever has.
constexpr int32_t kMaxReduceFactor = 16;

// The destination copy geometry of a reduced draw: the source rectangle shrunk by the factor.
bool ReducedSpan(TCustomDIBX& dst, int32_t x, int32_t y, TCustomDIBX& source, const TRect& src_rect, bool mirror_h,
                 bool mirror_v, int32_t factor, CopySpan& span) {
  // Only the part of src_rect inside the source is read, so a rectangle wholly outside it draws
  // nothing.
  const TRect readable = Intersect(src_rect, source.GetBounds());
  if (readable.IsEmpty()) return false;
  // Cells are whole factor × factor blocks counted from readable's corner, and leftover columns
  // and rows are dropped. For example, a 35×20 readable area at factor 4 gives 8×5 cells. Span
  // coordinates are cell indices.
  const TRect cells{0, 0, static_cast<int32_t>(readable.Width() / factor),
                    static_cast<int32_t>(readable.Height() / factor)};
  return ClipCopy(EffectiveClip(dst), x, y, cells, cells, mirror_h, mirror_v, span);
}

// Per channel (Σ colour_k·C_k + d·(F² − ΣC_k)) / F², the exact coverage average.
uint32_t Cover(uint32_t d, const uint32_t* colors, const uint32_t* counts, size_t n, uint32_t samples,
               const ChannelMasks& masks) {
  // Each channel is averaged on its own bits and then masked back into place.
  uint32_t result = 0;
  for (const uint32_t m : {masks.red, masks.green, masks.blue}) {
    uint64_t ink = 0;
    uint64_t total = 0;
    for (size_t k = 0; k < n; ++k) {
      // 64-bit sums keep a channel value of up to 32 bits times a count from overflowing.
      ink += uint64_t{colors[k] & m} * counts[k];
      total += counts[k];
    }
    // Uncovered samples keep the destination value. Example with factor 2 (4 samples), 3 ink
    // samples, channel colour 255 and destination 0: (255·3 + 0·1)/4 = 191.
    result |= static_cast<uint32_t>((ink + uint64_t{d & m} * (samples - total)) / samples) & m;
  }
  return result;
}

}  // namespace

void TCustomDIBX::DrawReduced(int32_t x, int32_t y, TCustomDIBX& source, const TRect& src_rect, uint32_t color,
                              bool mirror_h, bool mirror_v, int32_t alpha, int32_t factor) {
  // Only 1-bit sources are read; a factor outside 1..16 or a non-positive alpha draws nothing.
  if (alpha <= 0 || factor <= 0 || factor > kMaxReduceFactor || source.GetBitCount() != 1) return;
  const TRect readable = Intersect(src_rect, source.GetBounds());
  CopySpan span;
  if (!ReducedSpan(*this, x, y, source, src_rect, mirror_h, mirror_v, factor, span)) return;
  const ChannelMasks masks = MasksOf(*this);
  const auto samples = static_cast<uint32_t>(factor * factor);
  SurfaceLock dst_lock(*this);
  SurfaceLock src_lock(source);
  for (int32_t r = 0; r < span.height; ++r) {
    for (int32_t c = 0; c < span.width; ++c) {
      const int32_t cell_x = span.src_x + c * span.step_x;
      const int32_t cell_y = span.src_y + r * span.step_y;
      uint32_t ink = 0;
      for (int32_t j = 0; j < factor; ++j) {
        for (int32_t i = 0; i < factor; ++i) {
          // A cleared bit is ink.
          if (source.GetPixel(readable.Left + cell_x * factor + i, readable.Top + cell_y * factor + j) == 0) ++ink;
        }
      }
      // An alpha below 255 scales the ink count by alpha/256, so alpha 128 with 16 ink samples
      // gives 8; at 255 or above, the count is used as is.
      if (alpha < 255) ink = (static_cast<uint32_t>(alpha) * ink) >> 8;
      // Cells left with no ink after scaling skip the write entirely.
      if (ink == 0) continue;
      const int32_t dx = span.dst_x + c;
      const int32_t dy = span.dst_y + r;
      SetPixel(dx, dy, Cover(GetPixel(dx, dy), &color, &ink, 1, samples, masks));
    }
  }
}

void TCustomDIBX::DrawReducedColors(int32_t x, int32_t y, TCustomDIBX& source, const TRect& src_rect,
                                    std::span<const uint32_t> colors, bool mirror_h, bool mirror_v, int32_t alpha,
                                    int32_t factor) {
  const int32_t bits = source.GetBitCount();
  if (alpha <= 0 || factor <= 0 || factor > kMaxReduceFactor || (bits != 4 && bits != 8) || colors.empty()) return;
  // Index k selects colors[k−1]. Index 0 and any index above n leave the sample uncovered, and n
  // is capped at 255.
  const size_t n = std::min<size_t>(colors.size(), 255);
  const TRect readable = Intersect(src_rect, source.GetBounds());
  CopySpan span;
  if (!ReducedSpan(*this, x, y, source, src_rect, mirror_h, mirror_v, factor, span)) return;
  const ChannelMasks masks = MasksOf(*this);
  const auto samples = static_cast<uint32_t>(factor * factor);
  std::vector<uint32_t> counts(n);
  SurfaceLock dst_lock(*this);
  SurfaceLock src_lock(source);
  for (int32_t r = 0; r < span.height; ++r) {
    for (int32_t c = 0; c < span.width; ++c) {
      const int32_t cell_x = span.src_x + c * span.step_x;
      const int32_t cell_y = span.src_y + r * span.step_y;
      // One counts vector is reused across cells, so it is reset for each cell.
      std::fill(counts.begin(), counts.end(), 0);
      uint32_t total = 0;
      for (int32_t j = 0; j < factor; ++j) {
        for (int32_t i = 0; i < factor; ++i) {
          const uint32_t index =
              source.GetPixel(readable.Left + cell_x * factor + i, readable.Top + cell_y * factor + j);
          if (index == 0 || index > n) continue;
          ++counts[index - 1];
          ++total;
        }
      }
      // total is tested before alpha scaling, so a cell whose counts all scale to 0 is still
      // written, and Cover then returns the destination's masked channels.
      if (total == 0) continue;
      if (alpha < 255) {
        for (uint32_t& count : counts) count = (static_cast<uint32_t>(alpha) * count) >> 8;
      }
      const int32_t dx = span.dst_x + c;
      const int32_t dy = span.dst_y + r;
      SetPixel(dx, dy, Cover(GetPixel(dx, dy), colors.data(), counts.data(), n, samples, masks));
    }
  }
}

}  // namespace orva
