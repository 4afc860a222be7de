// Scaled copies: nearest-neighbour sampling in 16.16 fixed point, the column table computed once
// per call and as long as the clipped destination row.

#include <algorithm>

#include "render/custom_dibx.h"
#include "render/draw_engine.h"

namespace orva {

namespace {

// ClipStretch fits the destination rectangle to the clip and the source to its readable bounds,
// honouring the mirroring, and fills span. If nothing is left it returns false and nothing is
// drawn. Otherwise RunStretch applies op to every pixel of the span.
void StretchFamily(TCustomDIBX& dst, const TRect& dst_rect, TCustomDIBX& source, const TRect& src_rect, bool mirror_h,
                   bool mirror_v, TCustomDIBX* mask, const CopyOp& op) {
  // With a mask, the readable source is limited by the mask's bounds too.
  const TRect bounds = SourceBounds(source, mask);
  StretchSpan span;
  if (!ClipStretch(EffectiveClip(dst), dst_rect, src_rect, bounds, mirror_h, mirror_v, span)) return;
  RunStretch(dst, source, mask, span, op);
}

}  // namespace

void TCustomDIBX::StretchDraw(const TRect& dst_rect, TCustomDIBX& source, const TRect& src_rect, bool keyed,
                              bool mirror_h, bool mirror_v, int32_t alpha) {
  // Alpha 0 or below draws nothing, 255 or above is a plain copy, and values between blend with
  // that weight.
  if (alpha <= 0) return;
  const CopyOp op = alpha >= 255
                        ? CopyOp{CopyKind::kCopy, 255, SourceKey(source, keyed), false}
                        : CopyOp{CopyKind::kAlpha, static_cast<uint32_t>(alpha), SourceKey(source, keyed), false};
  StretchFamily(*this, dst_rect, source, src_rect, mirror_h, mirror_v, nullptr, op);
}

void TCustomDIBX::StretchDrawMasked(const TRect& dst_rect, TCustomDIBX& source, const TRect& src_rect, bool mirror_h,
                                    bool mirror_v, TCustomDIBX& mask, int32_t alpha) {
  if (alpha <= 0 || mask.GetBitCount() != 8) return;
  // Masked draws take no colour key, so -1 goes into the key field.
  const CopyOp op = alpha >= 255 ? CopyOp{CopyKind::kMask, 255, -1, false}
                                 : CopyOp{CopyKind::kMaskAlpha, static_cast<uint32_t>(alpha), -1, false};
  StretchFamily(*this, dst_rect, source, src_rect, mirror_h, mirror_v, &mask, op);
}

void TCustomDIBX::StretchDrawAdd(const TRect& dst_rect, TCustomDIBX& source, const TRect& src_rect, bool keyed,
                                 bool mirror_h, bool mirror_v, int32_t alpha) {
  if (alpha <= 0) return;
  // Additive drawing keeps the add operation even at full strength, with the weight capped at 255.
  StretchFamily(*this, dst_rect, source, src_rect, mirror_h, mirror_v, nullptr,
                CopyOp{CopyKind::kAdd, static_cast<uint32_t>(std::min(alpha, 255)), SourceKey(source, keyed), false});
}

void TCustomDIBX::StretchDrawMaskedAdd(const TRect& dst_rect, TCustomDIBX& source, const TRect& src_rect, bool mirror_h,
                                       bool mirror_v, TCustomDIBX& mask, int32_t alpha) {
  if (alpha <= 0 || mask.GetBitCount() != 8) return;
  StretchFamily(*this, dst_rect, source, src_rect, mirror_h, mirror_v, &mask,
                CopyOp{CopyKind::kMaskAdd, static_cast<uint32_t>(std::min(alpha, 255)), -1, false});
}

// Each 8-bit source index is turned into a colour from the caller's palette before blending. An
// empty palette or a source that is not 8-bit draws nothing.
void TCustomDIBX::StretchDrawPalette(const TRect& dst_rect, TCustomDIBX& source, const TRect& src_rect, bool keyed,
                                     bool mirror_h, bool mirror_v, int32_t alpha, std::span<const uint32_t> palette) {
  if (alpha <= 0 || source.GetBitCount() != 8 || palette.empty()) return;
  StretchSpan span;
  // The source is bounded only by its own surface here, since there is no mask.
  if (!ClipStretch(EffectiveClip(*this), dst_rect, src_rect, source.GetBounds(), mirror_h, mirror_v, span)) return;
  const int64_t key = SourceKey(source, keyed);
  // The key is tested below against the raw index, before the palette lookup, so the operation
  // itself gets no key.
  const CopyOp op = alpha >= 255 ? CopyOp{CopyKind::kCopy, 255, -1, false}
                                 : CopyOp{CopyKind::kAlpha, static_cast<uint32_t>(alpha), -1, false};
  const ChannelMasks masks = MasksOf(*this);
  const bool dst_8bit = GetBitCount() == 8;
  SurfaceLock dst_lock(*this);
  SurfaceLock src_lock(source);
  for (size_t r = 0; r < span.rows.size(); ++r) {
    const int32_t dy = span.dst_y + static_cast<int32_t>(r);
    for (size_t c = 0; c < span.columns.size(); ++c) {
      const uint32_t index = source.GetPixel(span.columns[c], span.rows[r]);
      // A keyed index is skipped, and so is an index with no palette entry (for example index 200
      // with a 16-entry palette).
      if (key >= 0 && index == key) continue;
      if (index >= palette.size()) continue;
      const int32_t dx = span.dst_x + static_cast<int32_t>(c);
      uint32_t out;
      // A palette draw has no mask, so full coverage (255) is passed.
      if (CombinePixel(op, GetPixel(dx, dy), palette[index], 255, masks, dst_8bit, out)) SetPixel(dx, dy, out);
    }
  }
}

}  // namespace orva
