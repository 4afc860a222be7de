/*
 * Carries out clipped copies, stretches, colours painted through a mask, and rectangle fills on
 * surfaces, choosing a row path or a per-pixel path for each call. Each Run function locks its
 * surfaces and asks PrepareFast, or its own checks, whether the current row kernels can run on the
 * raw memory. If they can, it walks rows with RowKernel, Gather and thread-local scratch rows;
 * otherwise it falls back to GetPixel/SetPixel with CombinePixel. The row path is refused when
 * kernels are absent, formats differ, memory is not locked, or destination memory overlaps a
 * source or mask. Mirrored and sampled sources are turned into forward rows before a kernel sees
 * them.
 */
#include "render/draw_engine.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "render/row_kernels.h"

namespace orva {

namespace {

// The memory of a locked 15-, 16- or 32-bit surface.
struct RowAccess {
  // First byte of row 0. Other rows are found by adding multiples of pitch, which may be negative.
  uint8_t* origin = nullptr;
  int64_t pitch = 0;
  int64_t height = 0;
  template <typename Pixel>
  Pixel* Row(int64_t y) const {
    // Row y starts at origin + y·pitch and is not bounds-checked, so y must lie in 0..height-1.
    return reinterpret_cast<Pixel*>(origin + y * pitch);
  }
  // The bytes the rows occupy, to tell whether two surfaces share memory.
  const uint8_t* Low() const { return origin + std::min<int64_t>(0, (height - 1) * pitch); }
  // With pitch -8 and height 3, rows start at origin, origin-8 and origin-16. Low is then
  // origin-16 and High is origin+8, a half-open range covering every row whichever way pitch runs.
  const uint8_t* High() const { return origin + std::max<int64_t>(0, (height - 1) * pitch) + std::abs(pitch); }
};

// Half-open byte ranges intersect when each starts before the other ends, so ranges that only
// touch do not count as overlapping.
bool Overlap(const RowAccess& a, const RowAccess& b) { return a.Low() < b.High() && b.Low() < a.High(); }

// Pitch and height come from the surface; origin must be the pointer returned by that surface's
// current lock.
RowAccess AccessOf(TCustomDIBX& surface, uint8_t* origin) {
  return RowAccess{origin, surface.GetPitch(), surface.GetHeight()};
}

// 15-bit surfaces get the value 5 and every other bit count gets 6; the 16-bit kernels and
// formulas receive this as their format.
Format16 FormatOf(const TCustomDIBX& surface) { return Format16{surface.GetBitCount() == 15 ? 5 : 6}; }

// Per-thread scratch rows for mirrored and scaled sources.
template <typename T>
T* Scratch(std::vector<T>& buffer, size_t n) {
  // The buffer only grows, so one sized for the widest row seen stays allocated for the thread;
  // entries past what the caller writes are stale.
  if (buffer.size() < n) buffer.resize(n);
  return buffer.data();
}

// Runs one row of n pixels through the kernel that matches op.kind and the pixel size; m is read
// only by the mask kinds.
template <typename Pixel>
void RowKernel(const RowKernels& k, const CopyOp& op, Pixel* d, const Pixel* s, const uint8_t* m, size_t n,
               Format16 f) {
  if constexpr (sizeof(Pixel) == 4) {
    switch (op.kind) {
      case CopyKind::kCopy:
        // Any non-negative key is compared as a 32-bit colour, while -1 means no key and a plain
        // memcpy.
        if (op.key >= 0)
          k.keyed32(d, s, n, static_cast<uint32_t>(op.key));
        else
          std::memcpy(d, s, n * 4);
        break;
      case CopyKind::kAlpha:
        k.alpha32(d, s, n, op.alpha, op.key, op.skip_equal);
        break;
      case CopyKind::kAdd:
        k.add32(d, s, n, op.alpha, op.key);
        break;
      case CopyKind::kMask:
        k.mask32(d, s, m, n);
        break;
      case CopyKind::kMaskAlpha:
        k.mask_alpha32(d, s, m, n, op.alpha);
        break;
      case CopyKind::kMaskAdd:
        k.mask_add32(d, s, m, n, op.alpha);
        break;
    }
  } else {
    switch (op.kind) {
      case CopyKind::kCopy:
        // A key above 0xFFFF can never equal a 16-bit pixel, so it is treated as no key and the
        // row is copied straight.
        if (op.key > 0xFFFF)
          std::memcpy(d, s, n * 2);
        else if (op.key >= 0)
          k.keyed16(d, s, n, static_cast<uint16_t>(op.key));
        else
          std::memcpy(d, s, n * 2);
        break;
      case CopyKind::kAlpha:
        k.alpha16(d, s, n, op.alpha, op.key, op.skip_equal, f);
        break;
      case CopyKind::kAdd:
        k.add16(d, s, n, op.alpha, op.key, f);
        break;
      case CopyKind::kMask:
        k.mask16(d, s, m, n, f);
        break;
      case CopyKind::kMaskAlpha:
        k.mask_alpha16(d, s, m, n, op.alpha, f);
        break;
      case CopyKind::kMaskAdd:
        k.mask_add16(d, s, m, n, op.alpha, f);
        break;
    }
  }
}

// Sets d[i] to s[columns[i]], where columns holds source x indices. 32-bit pixels go through the
// kernel and 16-bit ones through the scalar loop.
template <typename Pixel>
void Gather(const RowKernels& k, Pixel* d, const Pixel* s, const int32_t* columns, size_t n, int32_t source_width) {
  if constexpr (sizeof(Pixel) == 4) {
    k.gather32(d, s, columns, n, source_width);
  } else {
    for (size_t i = 0; i < n; ++i) d[i] = s[columns[i]];
  }
}

// Only these three kinds read the 8-bit mask; the other kinds ignore m.
bool IsMaskKind(CopyKind kind) {
  return kind == CopyKind::kMask || kind == CopyKind::kMaskAlpha || kind == CopyKind::kMaskAdd;
}

// The locked memory of the surfaces when the row kernels can run on them.
struct FastSurfaces {
  const RowKernels* kernels = nullptr;
  RowAccess dst, src, mask;
};

// Returns true only when kernels exist, the destination is 15, 16 or 32 bits, the source has the
// same bit and storage counts, both memories are locked, and any mask is a locked 8-bit surface.
// Any failed check sends the caller to the per-pixel path.
bool PrepareFast(TCustomDIBX& dst, TCustomDIBX& src, TCustomDIBX* mask, uint8_t* dst_origin, uint8_t* src_origin,
                 uint8_t* mask_origin, FastSurfaces& fast) {
  fast.kernels = CurrentKernels();
  if (!fast.kernels) return false;
  const int32_t bits = dst.GetBitCount();
  if (bits != 15 && bits != 16 && bits != 32) return false;
  if (src.GetBitCount() != bits || dst.GetStorageBitCount() != src.GetStorageBitCount()) return false;
  if (!dst_origin || !src_origin) return false;
  fast.dst = AccessOf(dst, dst_origin);
  fast.src = AccessOf(src, src_origin);
  // Drawing a surface onto itself keeps the pixel-by-pixel order of the reference path.
  if (Overlap(fast.dst, fast.src)) return false;
  if (mask) {
    if (!mask_origin || mask->GetBitCount() != 8) return false;
    fast.mask = AccessOf(*mask, mask_origin);
    if (Overlap(fast.dst, fast.mask)) return false;
  }
  return true;
}

// Copies span row by row. A negative step_y walks source rows upward, and a negative step_x reads
// each row right to left.
template <typename Pixel>
void FastCopyRows(const FastSurfaces& fast, const CopySpan& span, const CopyOp& op, Format16 f) {
  thread_local std::vector<Pixel> source_row;
  thread_local std::vector<uint8_t> mask_row;
  const size_t n = static_cast<size_t>(span.width);
  const bool masked = IsMaskKind(op.kind);
  // Whole rows of surfaces without row padding lie end to end: one long row covers them all.
  const int64_t row_bytes = int64_t{span.width} * static_cast<int64_t>(sizeof(Pixel));
  // The merge needs both surfaces stored bottom-up without padding (pitch equal to minus the row
  // length), forward steps, and rows starting at column 0. Example: a width of 100 at 32 bits
  // gives row_bytes 400; with pitch -400, row dst_y+height-1 has the lowest address, so one kernel
  // call of 100·height pixels covers every row.
  if (span.step_x > 0 && span.step_y > 0 && span.dst_x == 0 && span.src_x == 0 && span.height > 1 &&
      fast.dst.pitch == -row_bytes && fast.src.pitch == -row_bytes && (!masked || fast.mask.pitch == -span.width)) {
    const int64_t last = span.height - 1;
    Pixel* d = fast.dst.Row<Pixel>(int64_t{span.dst_y} + last);
    const Pixel* s = fast.src.Row<Pixel>(int64_t{span.src_y} + last);
    const uint8_t* m = masked ? fast.mask.Row<uint8_t>(int64_t{span.src_y} + last) : nullptr;
    RowKernel<Pixel>(*fast.kernels, op, d, s, m, n * static_cast<size_t>(span.height), f);
    return;
  }
  for (int32_t r = 0; r < span.height; ++r) {
    const int64_t sy = int64_t{span.src_y} + int64_t{r} * span.step_y;
    Pixel* d = fast.dst.Row<Pixel>(int64_t{span.dst_y} + r) + span.dst_x;
    const Pixel* s = fast.src.Row<Pixel>(sy) + span.src_x;
    const uint8_t* m = masked ? fast.mask.Row<uint8_t>(sy) + span.src_x : nullptr;
    // For a mirrored span, s points at the rightmost source pixel, so s[-i] is read into scratch
    // to hand the kernel a forward row. The mask row is reversed the same way.
    if (span.step_x < 0) {
      Pixel* rs = Scratch(source_row, n);
      for (size_t i = 0; i < n; ++i) rs[i] = *(s - i);
      s = rs;
      if (masked) {
        uint8_t* rm = Scratch(mask_row, n);
        for (size_t i = 0; i < n; ++i) rm[i] = *(m - i);
        m = rm;
      }
    }
    RowKernel<Pixel>(*fast.kernels, op, d, s, m, n, f);
  }
}

// Destination row r samples source row rows[r] at the x positions in columns, so enlarging repeats
// entries and reducing skips them.
template <typename Pixel>
void FastStretchRows(const FastSurfaces& fast, const StretchSpan& span, const CopyOp& op, Format16 f) {
  thread_local std::vector<Pixel> source_row;
  thread_local std::vector<uint8_t> mask_row;
  const size_t n = span.columns.size();
  const bool masked = IsMaskKind(op.kind);
  // Opaque means every pixel is written unchanged: either a plain copy with no key, or a 16-bit
  // copy whose key cannot match any pixel.
  const bool opaque = op.kind == CopyKind::kCopy && (op.key < 0 || (sizeof(Pixel) == 2 && op.key > 0xFFFF));
  const int32_t* columns = span.columns.data();
  // Row width in pixels derived from the pitch, so it includes any row padding.
  const int32_t source_width = static_cast<int32_t>(std::abs(fast.src.pitch) / static_cast<int64_t>(sizeof(Pixel)));
  for (size_t r = 0; r < span.rows.size(); ++r) {
    const int32_t sy = span.rows[r];
    Pixel* d = fast.dst.Row<Pixel>(int64_t{span.dst_y} + static_cast<int64_t>(r)) + span.dst_x;
    const Pixel* s = fast.src.Row<Pixel>(sy);
    // Opaque rows need no kernel, so the gathered pixels go straight into the destination row.
    if (opaque) {
      // A source row sampled again gives the same destination row.
      if (r > 0 && span.rows[r - 1] == sy) {
        std::memcpy(d, fast.dst.Row<Pixel>(int64_t{span.dst_y} + static_cast<int64_t>(r) - 1) + span.dst_x,
                    n * sizeof(Pixel));
      } else {
        Gather(*fast.kernels, d, s, columns, n, source_width);
      }
      continue;
    }
    // A source row sampled again (enlarging) is still in the scratch rows.
    const bool sampled = r > 0 && span.rows[r - 1] == sy;
    Pixel* rs = Scratch(source_row, n);
    // When the gather is skipped, rs still holds the previous row's pixels, because the kernel
    // reads its source without writing it. The mask scratch is reused the same way.
    if (!sampled) Gather(*fast.kernels, rs, s, columns, n, source_width);
    const uint8_t* m = nullptr;
    if (masked) {
      const uint8_t* mrow = fast.mask.Row<uint8_t>(sy);
      uint8_t* rm = Scratch(mask_row, n);
      if (!sampled) {
        for (size_t i = 0; i < n; ++i) rm[i] = mrow[columns[i]];
      }
      m = rm;
    }
    RowKernel<Pixel>(*fast.kernels, op, d, rs, m, n, f);
  }
}

}  // namespace

TRect EffectiveClip(const TCustomDIBX& surface) { return Intersect(surface.GetClipRect(), surface.GetBounds()); }

TRect SourceBounds(const TCustomDIBX& source, const TCustomDIBX* mask) {
  return mask ? Intersect(source.GetBounds(), mask->GetBounds()) : source.GetBounds();
}

ChannelMasks MasksOf(const TCustomDIBX& surface) {
  return ChannelMasks{surface.GetRedMask(), surface.GetGreenMask(), surface.GetBlueMask()};
}

// ColorKey -1 means unset. Any other value is cast to 32 bits, so a negative key such as -2
// becomes 0xFFFFFFFE.
int64_t SourceKey(const TCustomDIBX& source, bool keyed) {
  if (!keyed || source.ColorKey == -1) return -1;
  return static_cast<uint32_t>(source.ColorKey);
}

// The key test runs before the kind is looked at, so a keyed source pixel is skipped under every
// kind. For the mask kinds, m 0 leaves the destination alone, and kMask with m 255 writes the
// source without blending.
bool CombinePixel(const CopyOp& op, uint32_t d, uint32_t s, uint32_t m, const ChannelMasks& masks, bool dst_8bit,
                  uint32_t& out) {
  if (op.key >= 0 && s == op.key) return false;
  switch (op.kind) {
    case CopyKind::kCopy:
      out = s;
      return true;
    case CopyKind::kAlpha:
      if (op.skip_equal && s == d) return false;
      out = formulas::Blend(d, s, op.alpha, masks);
      return true;
    case CopyKind::kAdd:
      // An 8-bit destination adds the low bytes and saturates, ignoring alpha: 200 + 100 gives
      // 255.
      out = dst_8bit ? std::min<uint32_t>(255, (d & 0xFF) + (s & 0xFF)) : formulas::Add(d, s, op.alpha, masks);
      return true;
    case CopyKind::kMask:
      if (m == 0) return false;
      out = m == 255 ? s : formulas::Blend(d, s, m, masks);
      return true;
    case CopyKind::kMaskAlpha:
      if (m == 0) return false;
      out = formulas::Blend(d, s, formulas::MaskTimesAlpha(op.alpha, m), masks);
      return true;
    case CopyKind::kMaskAdd:
      if (m == 0) return false;
      out = formulas::Add(d, s, formulas::MaskTimesAlpha(op.alpha, m), masks);
      return true;
  }
  return false;
}

// Both surface locks last for the whole call, so the per-pixel loop below also runs while they are
// held.
void RunCopy(TCustomDIBX& dst, TCustomDIBX& src, TCustomDIBX* mask, const CopySpan& span, const CopyOp& op) {
  SurfaceLock dst_lock(dst);
  SurfaceLock src_lock(src);
  // The mask lock lives only in this branch, which tries the row path and returns if that path
  // ran.
  if (mask) {
    SurfaceLock mask_lock(*mask);
    FastSurfaces fast;
    if (PrepareFast(dst, src, mask, dst_lock.Origin(), src_lock.Origin(), mask_lock.Origin(), fast)) {
      if (dst.GetStorageBitCount() == 32)
        FastCopyRows<uint32_t>(fast, span, op, {});
      else
        FastCopyRows<uint16_t>(fast, span, op, FormatOf(dst));
      return;
    }
  } else {
    FastSurfaces fast;
    if (PrepareFast(dst, src, nullptr, dst_lock.Origin(), src_lock.Origin(), nullptr, fast)) {
      if (dst.GetStorageBitCount() == 32)
        FastCopyRows<uint32_t>(fast, span, op, {});
      else
        FastCopyRows<uint16_t>(fast, span, op, FormatOf(dst));
      return;
    }
  }
  // On the per-pixel path, sx and sy follow the same steps as the row path, so mirrored spans read
  // the source backwards here too.
  const ChannelMasks masks = MasksOf(dst);
  const bool dst_8bit = dst.GetBitCount() == 8;
  for (int32_t r = 0; r < span.height; ++r) {
    const int32_t sy = span.src_y + r * span.step_y;
    const int32_t dy = span.dst_y + r;
    for (int32_t c = 0; c < span.width; ++c) {
      const int32_t sx = span.src_x + c * span.step_x;
      const int32_t dx = span.dst_x + c;
      // Without a mask m is 255, a value that only the mask kinds read.
      const uint32_t m = mask ? mask->GetPixel(sx, sy) : 255;
      uint32_t out;
      if (CombinePixel(op, dst.GetPixel(dx, dy), src.GetPixel(sx, sy), m, masks, dst_8bit, out)) {
        dst.SetPixel(dx, dy, out);
      }
    }
  }
}

// Runs the same two paths as RunCopy, here over the sampled rows and columns of a StretchSpan.
void RunStretch(TCustomDIBX& dst, TCustomDIBX& src, TCustomDIBX* mask, const StretchSpan& span, const CopyOp& op) {
  SurfaceLock dst_lock(dst);
  SurfaceLock src_lock(src);
  {
    uint8_t* mask_origin = nullptr;
    // The mask is locked and unlocked by hand so that it is released before the fast path's result
    // decides between returning and falling through.
    if (mask) mask_origin = mask->Lock(0, 0);
    FastSurfaces fast;
    const bool ok = PrepareFast(dst, src, mask, dst_lock.Origin(), src_lock.Origin(), mask_origin, fast);
    if (ok) {
      if (dst.GetStorageBitCount() == 32)
        FastStretchRows<uint32_t>(fast, span, op, {});
      else
        FastStretchRows<uint16_t>(fast, span, op, FormatOf(dst));
    }
    if (mask) mask->Unlock();
    if (ok) return;
  }
  const ChannelMasks masks = MasksOf(dst);
  const bool dst_8bit = dst.GetBitCount() == 8;
  for (size_t r = 0; r < span.rows.size(); ++r) {
    const int32_t sy = span.rows[r];
    const int32_t dy = span.dst_y + static_cast<int32_t>(r);
    for (size_t c = 0; c < span.columns.size(); ++c) {
      const int32_t sx = span.columns[c];
      const int32_t dx = span.dst_x + static_cast<int32_t>(c);
      const uint32_t m = mask ? mask->GetPixel(sx, sy) : 255;
      uint32_t out;
      if (CombinePixel(op, dst.GetPixel(dx, dy), src.GetPixel(sx, sy), m, masks, dst_8bit, out)) {
        dst.SetPixel(dx, dy, out);
      }
    }
  }
}

namespace {

// The colour row is filled once and reused as the source for every row. Only the mask row moves
// with the steps, and it is reversed for mirrored spans.
template <typename Pixel>
void FastColorRows(const FastSurfaces& fast, const CopySpan& span, uint32_t color, const CopyOp& op, Format16 f) {
  thread_local std::vector<Pixel> color_row;
  thread_local std::vector<uint8_t> mask_row;
  const size_t n = static_cast<size_t>(span.width);
  Pixel* source = Scratch(color_row, n);
  std::fill(source, source + n, static_cast<Pixel>(color));
  for (int32_t r = 0; r < span.height; ++r) {
    const int64_t sy = int64_t{span.src_y} + int64_t{r} * span.step_y;
    const uint8_t* m = fast.mask.Row<uint8_t>(sy) + span.src_x;
    if (span.step_x < 0) {
      uint8_t* rm = Scratch(mask_row, n);
      for (size_t i = 0; i < n; ++i) rm[i] = *(m - i);
      m = rm;
    }
    RowKernel<Pixel>(*fast.kernels, op, fast.dst.Row<Pixel>(int64_t{span.dst_y} + r) + span.dst_x, source, m, n, f);
  }
}

}  // namespace

// No source surface is read: the colour takes the place of every source pixel, so only the
// destination format, both locks and destination/mask overlap are checked.
void RunColorThroughMask(TCustomDIBX& dst, TCustomDIBX& mask, const CopySpan& span, uint32_t color, const CopyOp& op) {
  SurfaceLock dst_lock(dst);
  SurfaceLock mask_lock(mask);
  const int32_t bits = dst.GetBitCount();
  FastSurfaces fast;
  fast.kernels = CurrentKernels();
  // A 16-bit destination takes the colour's low word, as its pixels do.
  if (fast.kernels && dst_lock.Origin() && mask_lock.Origin() && (bits == 15 || bits == 16 || bits == 32)) {
    fast.dst = AccessOf(dst, dst_lock.Origin());
    fast.mask = AccessOf(mask, mask_lock.Origin());
    if (!Overlap(fast.dst, fast.mask)) {
      if (bits == 32)
        FastColorRows<uint32_t>(fast, span, color, op, {});
      else
        FastColorRows<uint16_t>(fast, span, color, op, FormatOf(dst));
      return;
    }
  }
  const ChannelMasks masks = MasksOf(dst);
  const bool dst_8bit = bits == 8;
  for (int32_t r = 0; r < span.height; ++r) {
    for (int32_t c = 0; c < span.width; ++c) {
      // The mask is addressed with the same steps a source would use in RunCopy, so mirroring
      // applies to it.
      const uint32_t m = mask.GetPixel(span.src_x + c * span.step_x, span.src_y + r * span.step_y);
      const int32_t dx = span.dst_x + c;
      const int32_t dy = span.dst_y + r;
      uint32_t out;
      if (CombinePixel(op, dst.GetPixel(dx, dy), color, m, masks, dst_8bit, out)) dst.SetPixel(dx, dy, out);
    }
  }
}

// An empty rect returns before anything is locked.
void RunFill(TCustomDIBX& dst, const TRect& rect, FillKind kind, uint32_t color, uint32_t alpha) {
  if (rect.IsEmpty()) return;
  SurfaceLock lock(dst);
  const RowKernels* kernels = CurrentKernels();
  const int32_t bits = dst.GetBitCount();
  if (kernels && lock.Origin() && (bits == 32 || bits == 15 || bits == 16)) {
    RowAccess rows = AccessOf(dst, lock.Origin());
    TRect span = rect;
    size_t n = static_cast<size_t>(rect.Width());
    // Full rows without padding lie end to end: fill them as one.
    if (rect.Left == 0 && rect.Right == dst.GetWidth() && rows.pitch == -int64_t{rect.Right} * (bits == 32 ? 4 : 2)) {
      n *= static_cast<size_t>(rect.Height());
      span = TRect{0, rect.Bottom - 1, rect.Right, rect.Bottom};
    }
    for (int32_t y = span.Top; y < span.Bottom; ++y) {
      if (bits == 32) {
        uint32_t* d = rows.Row<uint32_t>(y) + span.Left;
        switch (kind) {
          case FillKind::kFill:
            kernels->fill32(d, n, color);
            break;
          case FillKind::kBlend:
            kernels->blend_fill32(d, n, color, alpha);
            break;
          case FillKind::kAdd:
            kernels->add_fill32(d, n, color);
            break;
          case FillKind::kSub:
            kernels->sub_fill32(d, n, color);
            break;
        }
      } else {
        uint16_t* d = rows.Row<uint16_t>(y) + span.Left;
        const Format16 f = FormatOf(dst);
        const auto c16 = static_cast<uint16_t>(color);
        switch (kind) {
          case FillKind::kFill:
            kernels->fill16(d, n, c16);
            break;
          case FillKind::kBlend:
            // A colour wider than the pixel never equals one, so no pixel is skipped.
            if (color > 0xFFFF) {
              // Blend receives the full colour rather than c16, and its result is truncated to 16
              // bits.
              for (size_t i = 0; i < n; ++i)
                d[i] = static_cast<uint16_t>(formulas::Blend(d[i], color, alpha, MasksOf(dst)));
            } else {
              kernels->blend_fill16(d, n, c16, alpha, f);
            }
            break;
          case FillKind::kAdd:
            kernels->add_fill16(d, n, c16, f);
            break;
          case FillKind::kSub:
            kernels->sub_fill16(d, n, c16, f);
            break;
        }
      }
    }
    return;
  }
  // Per-pixel path for other bit counts or when kernels or the lock are missing. Here blend skips
  // pixels that already equal the colour.
  const ChannelMasks masks = MasksOf(dst);
  for (int32_t y = rect.Top; y < rect.Bottom; ++y) {
    for (int32_t x = rect.Left; x < rect.Right; ++x) {
      const uint32_t d = dst.GetPixel(x, y);
      switch (kind) {
        case FillKind::kFill:
          dst.SetPixel(x, y, color);
          break;
        case FillKind::kBlend:
          if (d != color) dst.SetPixel(x, y, formulas::Blend(d, color, alpha, masks));
          break;
        case FillKind::kAdd:
          dst.SetPixel(x, y, formulas::AddFill(d, color, masks));
          break;
        case FillKind::kSub:
          dst.SetPixel(x, y, formulas::SubFill(d, color, masks));
          break;
      }
    }
  }
}

}  // namespace orva
