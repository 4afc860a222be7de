/*
 * Forwards every drawing call to a target surface, once per run of consecutive rows that share an
 * offset. ForEachRun finds the runs, narrows the target's clip to each run's band, calls a lambda
 * with that run's shift and then restores the target's clip fields. Positions are shifted by
 * OriginX plus the row's offset across and by OriginY down, with sums taken in 64 bits before
 * narrowing. Single pixels use their own row's offset directly. Clip changes on the view are
 * passed on in target coordinates.
 */
#include "render/dibx_wave.h"

namespace orva {

namespace {

// {0, 0, 10, 5} moved by (3, -2) gives {3, -2, 13, 3}. The sums are taken in 64 bits and then
// narrowed to int32.
TRect Moved(const TRect& r, int32_t dx, int32_t dy) {
  return TRect{static_cast<int32_t>(int64_t{r.Left} + dx), static_cast<int32_t>(int64_t{r.Top} + dy),
               static_cast<int32_t>(int64_t{r.Right} + dx), static_cast<int32_t>(int64_t{r.Bottom} + dy)};
}

}  // namespace

template <typename DrawRun>
void TDIBXWave::ForEachRun(DrawRun draw) {
  // Without a target or with an empty view, no call reaches anything.
  if (!target_ || Width <= 0 || Height <= 0) return;
  // SetClipRect below overwrites the target's clip for each run, so the four raw fields are saved
  // and restored after the loop.
  const int32_t saved[4] = {target_->ClipLeft, target_->ClipTop, target_->ClipRight, target_->ClipBottom};
  // Read once before any narrowing, so every run is cut from the caller's clip and not from the
  // previous run's band.
  const TRect target_clip = target_->GetClipRect();
  // Rows past the end of offsets_ are not drawn, even when Height is larger.
  const int32_t rows = std::min<int32_t>(Height, static_cast<int32_t>(offsets_.size()));
  int32_t first = 0;
  while (first < rows) {
    int32_t end = first + 1;
    while (end < rows && offsets_[static_cast<size_t>(end)] == offsets_[static_cast<size_t>(first)]) ++end;
    // Only x takes the offset. Every run is drawn at the same vertical origin, and the band clip
    // picks which rows of the drawing land.
    const int64_t dx = int64_t{OriginX} + offsets_[static_cast<size_t>(first)];
    const int64_t dy = OriginY;
    // With OriginX 10, OriginY 20, Width 100 and offset 2 on rows 2 to 4, the band is {12, 22,
    // 112, 25}.
    const TRect band{static_cast<int32_t>(std::clamp<int64_t>(dx, INT32_MIN, INT32_MAX)),
                     static_cast<int32_t>(std::clamp<int64_t>(dy + first, INT32_MIN, INT32_MAX)),
                     static_cast<int32_t>(std::clamp<int64_t>(dx + Width, INT32_MIN, INT32_MAX)),
                     static_cast<int32_t>(std::clamp<int64_t>(dy + end, INT32_MIN, INT32_MAX))};
    // The band is also cut to the target's bounds, so a run wholly off the target is skipped.
    const TRect run_clip = Intersect(Intersect(band, target_clip), target_->GetBounds());
    // A shift that does not fit in int32 is skipped, because it could not be passed to the target.
    if (!run_clip.IsEmpty() && dx >= INT32_MIN && dx <= INT32_MAX) {
      target_->SetClipRect(run_clip);
      draw(*target_, static_cast<int32_t>(dx), static_cast<int32_t>(dy));
    }
    first = end;
  }
  // The saved fields are written back directly, so the target ends with the clip it had before the
  // call whatever the runs set.
  target_->ClipLeft = saved[0];
  target_->ClipTop = saved[1];
  target_->ClipRight = saved[2];
  target_->ClipBottom = saved[3];
}

uint32_t TDIBXWave::GetPixel(int32_t x, int32_t y) const {
  // Only y is checked here; x goes to the target shifted, and the target's own bounds decide it.
  if (!target_ || y < 0 || y >= Height || y >= static_cast<int32_t>(offsets_.size())) return 0;
  // With OriginX 10, offset 3 on row y and x = 5, the target's x is 18; y moves down by OriginY.
  return target_->GetPixel(static_cast<int32_t>(int64_t{x} + OriginX + offsets_[static_cast<size_t>(y)]),
                           static_cast<int32_t>(int64_t{y} + OriginY));
}

void TDIBXWave::SetPixel(int32_t x, int32_t y, uint32_t value) {
  if (!target_ || y < 0 || y >= Height || y >= static_cast<int32_t>(offsets_.size())) return;
  target_->SetPixel(static_cast<int32_t>(int64_t{x} + OriginX + offsets_[static_cast<size_t>(y)]),
                    static_cast<int32_t>(int64_t{y} + OriginY), value);
}

// The bit count is ignored because the depth is the target's. A size that is non-positive or over
// 16384 rows empties the view. The offsets are reset to zero, so a previous wave shape is lost.
void TDIBXWave::SetSize(int32_t width, int32_t height, int32_t) {
  if (width <= 0 || height <= 0 || height > 16384) width = height = 0;
  Width = width;
  Height = height;
  offsets_.assign(static_cast<size_t>(height), 0);
}

void TDIBXWave::ResetClip() {
  // Both clips are reset, so the view and its target start again from their full bounds.
  TCustomDIBX::ResetClip();
  if (target_) target_->ResetClip();
}

void TDIBXWave::AddClip(const TRect& rect) {
  TCustomDIBX::AddClip(rect);
  // The view's combined clip is moved by the origin, not by any row offset, and added to the
  // target. This is skipped while ClipRight is 0.
  if (target_ && ClipRight != 0) target_->AddClip(Moved(GetClipRect(), OriginX, OriginY));
}

// Goes through FillRect, so a fill is split into runs like any other drawing.
void TDIBXWave::Fill(uint32_t value) { FillRect(GetBounds(), value); }

void TDIBXWave::FillRect(const TRect& rect, uint32_t value) {
  // The rectangle is in view coordinates. Each run moves it by its own shift, and the band clip
  // keeps only that run's rows.
  ForEachRun([&](TCustomDIBX& t, int32_t dx, int32_t dy) { t.FillRect(Moved(rect, dx, dy), value); });
}
void TDIBXWave::BlendFillRect(const TRect& rect, uint32_t color, int32_t alpha) {
  ForEachRun([&](TCustomDIBX& t, int32_t dx, int32_t dy) { t.BlendFillRect(Moved(rect, dx, dy), color, alpha); });
}
void TDIBXWave::AddFillRect(const TRect& rect, uint32_t color) {
  ForEachRun([&](TCustomDIBX& t, int32_t dx, int32_t dy) { t.AddFillRect(Moved(rect, dx, dy), color); });
}
void TDIBXWave::SubFillRect(const TRect& rect, uint32_t color) {
  ForEachRun([&](TCustomDIBX& t, int32_t dx, int32_t dy) { t.SubFillRect(Moved(rect, dx, dy), color); });
}

// Expands to the two shifted position arguments. It uses the lambda's dx and dy, so it works only
// inside a ForEachRun lambda.
#define ORVA_AT(x, y) static_cast<int32_t>(int64_t{x} + dx), static_cast<int32_t>(int64_t{y} + dy)

// The whole source is drawn once per run at the run's shift, and the clip leaves only the run's
// rows on the target.
void TDIBXWave::Draw(int32_t x, int32_t y, TCustomDIBX& source, const TRect& src_rect, bool keyed, bool mirror_h,
                     bool mirror_v) {
  ForEachRun([&](TCustomDIBX& t, int32_t dx, int32_t dy) {
    t.Draw(ORVA_AT(x, y), source, src_rect, keyed, mirror_h, mirror_v);
  });
}
void TDIBXWave::DrawMasked(int32_t x, int32_t y, TCustomDIBX& source, const TRect& src_rect, bool mirror_h,
                           bool mirror_v, TCustomDIBX& mask) {
  ForEachRun([&](TCustomDIBX& t, int32_t dx, int32_t dy) {
    t.DrawMasked(ORVA_AT(x, y), source, src_rect, mirror_h, mirror_v, mask);
  });
}
void TDIBXWave::DrawAlpha(int32_t x, int32_t y, TCustomDIBX& source, const TRect& src_rect, bool keyed, bool mirror_h,
                          bool mirror_v, int32_t alpha) {
  ForEachRun([&](TCustomDIBX& t, int32_t dx, int32_t dy) {
    t.DrawAlpha(ORVA_AT(x, y), source, src_rect, keyed, mirror_h, mirror_v, alpha);
  });
}
void TDIBXWave::DrawMaskedAlpha(int32_t x, int32_t y, TCustomDIBX& source, const TRect& src_rect, bool mirror_h,
                                bool mirror_v, TCustomDIBX& mask, int32_t alpha) {
  ForEachRun([&](TCustomDIBX& t, int32_t dx, int32_t dy) {
    t.DrawMaskedAlpha(ORVA_AT(x, y), source, src_rect, mirror_h, mirror_v, mask, alpha);
  });
}
void TDIBXWave::DrawAdd(int32_t x, int32_t y, TCustomDIBX& source, const TRect& src_rect, bool keyed, bool mirror_h,
                        bool mirror_v, int32_t alpha) {
  ForEachRun([&](TCustomDIBX& t, int32_t dx, int32_t dy) {
    t.DrawAdd(ORVA_AT(x, y), source, src_rect, keyed, mirror_h, mirror_v, alpha);
  });
}
void TDIBXWave::DrawMaskedAdd(int32_t x, int32_t y, TCustomDIBX& source, const TRect& src_rect, bool mirror_h,
                              bool mirror_v, TCustomDIBX& mask, int32_t alpha) {
  ForEachRun([&](TCustomDIBX& t, int32_t dx, int32_t dy) {
    t.DrawMaskedAdd(ORVA_AT(x, y), source, src_rect, mirror_h, mirror_v, mask, alpha);
  });
}
// Only the position moves. Zoom, pivot and angle pass unchanged, so each run draws the same
// rotated image shifted sideways.
void TDIBXWave::DrawRotateZoom(int32_t x, int32_t y, int32_t zoom_x, int32_t zoom_y, TCustomDIBX& source,
                               const TRect& src_rect, int32_t pivot_x, int32_t pivot_y, int32_t angle, bool keyed,
                               bool mirror_h, bool mirror_v, int32_t alpha) {
  ForEachRun([&](TCustomDIBX& t, int32_t dx, int32_t dy) {
    t.DrawRotateZoom(ORVA_AT(x, y), zoom_x, zoom_y, source, src_rect, pivot_x, pivot_y, angle, keyed, mirror_h,
                     mirror_v, alpha);
  });
}
void TDIBXWave::DrawMaskedRotateZoom(int32_t x, int32_t y, int32_t zoom_x, int32_t zoom_y, TCustomDIBX& source,
                                     const TRect& src_rect, int32_t pivot_x, int32_t pivot_y, int32_t angle,
                                     TCustomDIBX& mask, bool mirror_h, bool mirror_v, int32_t alpha) {
  ForEachRun([&](TCustomDIBX& t, int32_t dx, int32_t dy) {
    t.DrawMaskedRotateZoom(ORVA_AT(x, y), zoom_x, zoom_y, source, src_rect, pivot_x, pivot_y, angle, mask, mirror_h,
                           mirror_v, alpha);
  });
}
// Only the destination rectangle is shifted; the source rectangle is used as given for every run.
void TDIBXWave::StretchDraw(const TRect& dst_rect, TCustomDIBX& source, const TRect& src_rect, bool keyed,
                            bool mirror_h, bool mirror_v, int32_t alpha) {
  ForEachRun([&](TCustomDIBX& t, int32_t dx, int32_t dy) {
    t.StretchDraw(Moved(dst_rect, dx, dy), source, src_rect, keyed, mirror_h, mirror_v, alpha);
  });
}
void TDIBXWave::StretchDrawMasked(const TRect& dst_rect, TCustomDIBX& source, const TRect& src_rect, bool mirror_h,
                                  bool mirror_v, TCustomDIBX& mask, int32_t alpha) {
  ForEachRun([&](TCustomDIBX& t, int32_t dx, int32_t dy) {
    t.StretchDrawMasked(Moved(dst_rect, dx, dy), source, src_rect, mirror_h, mirror_v, mask, alpha);
  });
}
void TDIBXWave::StretchDrawAdd(const TRect& dst_rect, TCustomDIBX& source, const TRect& src_rect, bool keyed,
                               bool mirror_h, bool mirror_v, int32_t alpha) {
  ForEachRun([&](TCustomDIBX& t, int32_t dx, int32_t dy) {
    t.StretchDrawAdd(Moved(dst_rect, dx, dy), source, src_rect, keyed, mirror_h, mirror_v, alpha);
  });
}
void TDIBXWave::StretchDrawMaskedAdd(const TRect& dst_rect, TCustomDIBX& source, const TRect& src_rect, bool mirror_h,
                                     bool mirror_v, TCustomDIBX& mask, int32_t alpha) {
  ForEachRun([&](TCustomDIBX& t, int32_t dx, int32_t dy) {
    t.StretchDrawMaskedAdd(Moved(dst_rect, dx, dy), source, src_rect, mirror_h, mirror_v, mask, alpha);
  });
}
void TDIBXWave::DrawReduced(int32_t x, int32_t y, TCustomDIBX& source, const TRect& src_rect, uint32_t color,
                            bool mirror_h, bool mirror_v, int32_t alpha, int32_t factor) {
  ForEachRun([&](TCustomDIBX& t, int32_t dx, int32_t dy) {
    t.DrawReduced(ORVA_AT(x, y), source, src_rect, color, mirror_h, mirror_v, alpha, factor);
  });
}
void TDIBXWave::DrawReducedColors(int32_t x, int32_t y, TCustomDIBX& source, const TRect& src_rect,
                                  std::span<const uint32_t> colors, bool mirror_h, bool mirror_v, int32_t alpha,
                                  int32_t factor) {
  ForEachRun([&](TCustomDIBX& t, int32_t dx, int32_t dy) {
    t.DrawReducedColors(ORVA_AT(x, y), source, src_rect, colors, mirror_h, mirror_v, alpha, factor);
  });
}
// origin_x and origin_y pass to the target as given, not shifted, while the destination rectangle
// is.
void TDIBXWave::TileDraw(const TRect& dst_rect, int32_t h_gap, int32_t v_gap, TCustomDIBX& source,
                         const TRect& src_rect, bool keyed, int32_t origin_x, int32_t origin_y) {
  ForEachRun([&](TCustomDIBX& t, int32_t dx, int32_t dy) {
    t.TileDraw(Moved(dst_rect, dx, dy), h_gap, v_gap, source, src_rect, keyed, origin_x, origin_y);
  });
}
void TDIBXWave::TileDrawAlpha(const TRect& dst_rect, int32_t h_gap, int32_t v_gap, TCustomDIBX& source,
                              const TRect& src_rect, bool keyed, int32_t origin_x, int32_t origin_y, int32_t alpha) {
  ForEachRun([&](TCustomDIBX& t, int32_t dx, int32_t dy) {
    t.TileDrawAlpha(Moved(dst_rect, dx, dy), h_gap, v_gap, source, src_rect, keyed, origin_x, origin_y, alpha);
  });
}
void TDIBXWave::TileDrawAdd(const TRect& dst_rect, int32_t h_gap, int32_t v_gap, TCustomDIBX& source,
                            const TRect& src_rect, bool keyed, int32_t origin_x, int32_t origin_y, int32_t alpha) {
  ForEachRun([&](TCustomDIBX& t, int32_t dx, int32_t dy) {
    t.TileDrawAdd(Moved(dst_rect, dx, dy), h_gap, v_gap, source, src_rect, keyed, origin_x, origin_y, alpha);
  });
}
void TDIBXWave::TileDrawMasked(const TRect& dst_rect, int32_t h_gap, int32_t v_gap, TCustomDIBX& source,
                               const TRect& src_rect, TCustomDIBX& mask, int32_t origin_x, int32_t origin_y) {
  ForEachRun([&](TCustomDIBX& t, int32_t dx, int32_t dy) {
    t.TileDrawMasked(Moved(dst_rect, dx, dy), h_gap, v_gap, source, src_rect, mask, origin_x, origin_y);
  });
}
void TDIBXWave::TileDrawMaskedAlpha(const TRect& dst_rect, int32_t h_gap, int32_t v_gap, TCustomDIBX& source,
                                    const TRect& src_rect, TCustomDIBX& mask, int32_t origin_x, int32_t origin_y,
                                    int32_t alpha) {
  ForEachRun([&](TCustomDIBX& t, int32_t dx, int32_t dy) {
    t.TileDrawMaskedAlpha(Moved(dst_rect, dx, dy), h_gap, v_gap, source, src_rect, mask, origin_x, origin_y, alpha);
  });
}
void TDIBXWave::TileDrawMaskedAdd(const TRect& dst_rect, int32_t h_gap, int32_t v_gap, TCustomDIBX& source,
                                  const TRect& src_rect, TCustomDIBX& mask, int32_t origin_x, int32_t origin_y,
                                  int32_t alpha) {
  ForEachRun([&](TCustomDIBX& t, int32_t dx, int32_t dy) {
    t.TileDrawMaskedAdd(Moved(dst_rect, dx, dy), h_gap, v_gap, source, src_rect, mask, origin_x, origin_y, alpha);
  });
}
void TDIBXWave::TileStretchDraw(const TRect& dst_rect, int32_t tile_width, int32_t tile_height, int32_t h_gap,
                                int32_t v_gap, TCustomDIBX& source, const TRect& src_rect, bool keyed, int32_t origin_x,
                                int32_t origin_y, int32_t alpha, bool additive) {
  ForEachRun([&](TCustomDIBX& t, int32_t dx, int32_t dy) {
    t.TileStretchDraw(Moved(dst_rect, dx, dy), tile_width, tile_height, h_gap, v_gap, source, src_rect, keyed, origin_x,
                      origin_y, alpha, additive);
  });
}
void TDIBXWave::TileStretchDrawMasked(const TRect& dst_rect, int32_t tile_width, int32_t tile_height, int32_t h_gap,
                                      int32_t v_gap, TCustomDIBX& source, const TRect& src_rect, TCustomDIBX& mask,
                                      int32_t origin_x, int32_t origin_y, int32_t alpha, bool additive) {
  ForEachRun([&](TCustomDIBX& t, int32_t dx, int32_t dy) {
    t.TileStretchDrawMasked(Moved(dst_rect, dx, dy), tile_width, tile_height, h_gap, v_gap, source, src_rect, mask,
                            origin_x, origin_y, alpha, additive);
  });
}
// The same palette span is handed to every run's call.
void TDIBXWave::DrawPalette4(int32_t x, int32_t y, TCustomDIBX& source, const TRect& src_rect, bool mirror_h,
                             bool mirror_v, int32_t alpha, std::span<const uint32_t> palette) {
  ForEachRun([&](TCustomDIBX& t, int32_t dx, int32_t dy) {
    t.DrawPalette4(ORVA_AT(x, y), source, src_rect, mirror_h, mirror_v, alpha, palette);
  });
}
void TDIBXWave::DrawPaletteAdd(int32_t x, int32_t y, TCustomDIBX& source, const TRect& src_rect, bool mirror_h,
                               bool mirror_v, int32_t alpha, std::span<const uint32_t> palette) {
  ForEachRun([&](TCustomDIBX& t, int32_t dx, int32_t dy) {
    t.DrawPaletteAdd(ORVA_AT(x, y), source, src_rect, mirror_h, mirror_v, alpha, palette);
  });
}
void TDIBXWave::StretchDrawPalette(const TRect& dst_rect, TCustomDIBX& source, const TRect& src_rect, bool keyed,
                                   bool mirror_h, bool mirror_v, int32_t alpha, std::span<const uint32_t> palette) {
  ForEachRun([&](TCustomDIBX& t, int32_t dx, int32_t dy) {
    t.StretchDrawPalette(Moved(dst_rect, dx, dy), source, src_rect, keyed, mirror_h, mirror_v, alpha, palette);
  });
}
void TDIBXWave::PatternZoomFill(const TRect& dst_rect, TCustomDIBX& source, const TRect& src_rect, int32_t zoom_x,
                                int32_t zoom_y, bool keyed, int32_t alpha) {
  ForEachRun([&](TCustomDIBX& t, int32_t dx, int32_t dy) {
    t.PatternZoomFill(Moved(dst_rect, dx, dy), source, src_rect, zoom_x, zoom_y, keyed, alpha);
  });
}
void TDIBXWave::PatternZoomFillMasked(const TRect& dst_rect, TCustomDIBX& source, const TRect& src_rect,
                                      TCustomDIBX& mask, int32_t zoom_x, int32_t zoom_y, int32_t alpha) {
  ForEachRun([&](TCustomDIBX& t, int32_t dx, int32_t dy) {
    t.PatternZoomFillMasked(Moved(dst_rect, dx, dy), source, src_rect, mask, zoom_x, zoom_y, alpha);
  });
}
// The pattern offsets pass unchanged, and only the rectangle is shifted.
void TDIBXWave::PatternFillRect(const TRect& rect, TCustomDIBX& source, bool mirror_h, bool mirror_v, int32_t offset_x,
                                int32_t offset_y) {
  ForEachRun([&](TCustomDIBX& t, int32_t dx, int32_t dy) {
    t.PatternFillRect(Moved(rect, dx, dy), source, mirror_h, mirror_v, offset_x, offset_y);
  });
}
// The mask takes the place of a source image; its position is shifted like any other draw.
void TDIBXWave::DrawColorMasked(int32_t x, int32_t y, TCustomDIBX& mask, const TRect& src_rect, bool mirror_h,
                                bool mirror_v, uint32_t color, int32_t alpha) {
  ForEachRun([&](TCustomDIBX& t, int32_t dx, int32_t dy) {
    t.DrawColorMasked(ORVA_AT(x, y), mask, src_rect, mirror_h, mirror_v, color, alpha);
  });
}

#undef ORVA_AT

}  // namespace orva
