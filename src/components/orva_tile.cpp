/*
 * Fills a rectangle with repeated copies of the current frame, one copy per period, shifted by the
 * scroll values. Setters store a value and call Invalidate; a source change also reloads list_
 * through ApplySource, and a scroll change also calls PositionChanged. Draw passes a visible,
 * non-empty tile to DrawTiles, which uses one TileDraw call for a plain picture and one DrawCopy
 * per copy otherwise. WriteTo and ReadFrom share one field order, placed after the base class's
 * fields.
 */
#include "components/orva_tile.h"

#include <algorithm>

#include "core/byte_reader.h"
#include "core/byte_writer.h"

namespace orva {

TOrvaTile::TOrvaTile(TOrvaBaseList* scene) : TOrvaCustomImages(scene) {}

// The list lets its cache item go before the component's surfaces go.
TOrvaTile::~TOrvaTile() { list_.Clear(); }

// Built once, on the first call. ExtendRows checks these rows against the property table for
// LT_TILE and throws if they differ. PR_REPEAT has no setter because its table writers leave out
// LT_TILE while its readers include it.
const PropertyRows& TOrvaTile::ClassRows() {
  using C = TOrvaTile;
  static const PropertyRows rows = ExtendRows(TOrvaCustomImages::ClassRows(), LT_TILE,
                                              {
                                                  Row<PR_SOURCE, &C::GetSource, &C::SetSource>(),
                                                  Row<PR_REPEAT, &C::GetRepeat, nullptr>(),
                                                  Row<PR_SCROLLX, &C::GetScrollX, &C::SetScrollX>(),
                                                  Row<PR_SCROLLY, &C::GetScrollY, &C::SetScrollY>(),
                                                  Row<PR_DISTANCEX, &C::GetDistanceX, &C::SetDistanceX>(),
                                                  Row<PR_DISTANCEY, &C::GetDistanceY, &C::SetDistanceY>(),
                                                  Row<PR_ONIDLE, &C::GetOnIdle, &C::SetOnIdle>(),
                                              });
  return rows;
}

// C++ % keeps the sign of the dividend, hence the negative branch. With period 10, scroll 25 gives
// 5, scroll -3 gives 7 and scroll -20 gives 0, not 10. The result always lies in 0 .. period - 1.
int64_t TOrvaTile::PatternShift(int64_t scroll, int64_t period) {
  if (scroll >= 0) return scroll % period;
  const int64_t back = (-scroll) % period;
  return back == 0 ? 0 : period - back;
}

// The source is reloaded on every call, even when the value is unchanged.
void TOrvaTile::SetSource(std::string v) {
  source_ = std::move(v);
  ApplySource();
}

// The index is set to -1 first, so a failed load leaves no frame selected; only a successful load
// selects frame 0.
void TOrvaTile::ApplySource() {
  SetIndex(-1);
  if (LoadSource(list_, source_, false)) SetIndex(0);
  Invalidate();
}

// An unchanged value skips both PositionChanged and Invalidate.
void TOrvaTile::SetScrollX(int32_t v) {
  if (v == scroll_x_) return;
  scroll_x_ = v;
  PositionChanged();
  Invalidate();
}

void TOrvaTile::SetScrollY(int32_t v) {
  if (v == scroll_y_) return;
  scroll_y_ = v;
  PositionChanged();
  Invalidate();
}

// The value is not checked: zero, negative or small distances all end as the picture width,
// because DrawTiles takes the larger of the two.
void TOrvaTile::SetDistanceX(int32_t v) {
  distance_x_ = v;
  Invalidate();
}

void TOrvaTile::SetDistanceY(int32_t v) {
  distance_y_ = v;
  Invalidate();
}

// Example: left 10 in a parent at screen x 100 that is scrolled by 30 gives 80. Sums, width and
// height are added in 64 bits and then clamped to int32, so extreme positions saturate instead of
// wrapping.
TRect TOrvaTile::GetBoundsRect() const {
  int64_t left = GetLeft(), top = GetTop();
  if (const TOrvaControl* parent = Parent()) {
    left += int64_t{parent->GetScreenLeft()} - parent->GetScrollX();
    top += int64_t{parent->GetScreenTop()} - parent->GetScrollY();
  }
  const auto clamp = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  return TRect{clamp(left), clamp(top), clamp(left + GetWidth()), clamp(top + GetHeight())};
}

// The qualified call runs TOrvaControl's own hit test, skipping any override in the classes in
// between.
TOrvaControl* TOrvaTile::HitTest(int32_t x, int32_t y, MouseSet allowed) {
  return TOrvaControl::HitTest(x, y, allowed);
}

void TOrvaTile::DrawTiles(TCustomDIBX& surface) {
  // Without a picture of its own source a tile shows nothing.
  if (ExternalSurface() == nullptr || GetAlpha() < 1) return;
  TCustomDIBX* picture = ExternalSurface();
  const int64_t picture_width = picture->GetWidth(), picture_height = picture->GetHeight();
  // A picture without width or height has nothing to repeat.
  if (picture_width < 1 || picture_height < 1) return;
  const TRect rect = GetBoundsRect();
  const TRect area = Intersect(rect, surface.GetClipRect().IsEmpty() ? surface.GetBounds() : surface.GetClipRect());
  if (area.IsEmpty()) return;
  // Example: a picture 32 wide with DistanceX 40 gives period 40 and an 8-pixel gap; DistanceX 10
  // gives period 32, with the copies touching.
  const int64_t period_x = std::max<int64_t>(GetDistanceX(), picture_width);
  const int64_t period_y = std::max<int64_t>(GetDistanceY(), picture_height);
  // Example: rect.Left 100, ScrollX 45 and period 40 give a shift of 5, so the first copy starts
  // at 95, left of the rectangle.
  const int64_t first_x = int64_t{rect.Left} - PatternShift(scroll_x_, period_x);
  const int64_t first_y = int64_t{rect.Top} - PatternShift(scroll_y_, period_y);
  // The clip is narrowed to area so that copies overhanging the rectangle are cut off.
  const TRect saved = surface.GetClipRect();
  surface.SetClipRect(area);
  // The single-call path needs zoom 256 on both axes, a negative ColorKey, no mask, alpha 255 and
  // no flip.
  if (GetZoomX() == 256 && GetZoomY() == 256 && picture->ColorKey < 0 && Mask() == nullptr && GetAlpha() == 255 &&
      !GetFlipH() && !GetFlipV()) {
    // One tiled copy: the destination starts at the first tile, the clip keeps it to the rectangle.
    const TRect from{static_cast<int32_t>(first_x), static_cast<int32_t>(first_y), area.Right, area.Bottom};
    // The gaps are period minus picture size, never negative because each period is at least the
    // picture size.
    surface.TileDraw(from, static_cast<int32_t>(period_x - picture_width),
                     static_cast<int32_t>(period_y - picture_height), *picture, picture->GetBounds(), false, 0, 0);
  } else {
    // Only the copies that meet the visible part are drawn.
    const int64_t start_x =
        first_x + std::max<int64_t>(0, (area.Left - first_x - picture_width + 1 + period_x - 1) / period_x) * period_x;
    // Whole periods whose copy ends before the area are skipped. Example: first_x 95, area.Left
    // 200, width 32 and period 40 give (200 - 95 - 32 + 1 + 39) / 40 = 2. So x starts at 175,
    // whose copy reaches 206, while the copy at 135 ends at 166.
    const int64_t start_y =
        first_y + std::max<int64_t>(0, (area.Top - first_y - picture_height + 1 + period_y - 1) / period_y) * period_y;
    for (int64_t y = start_y; y < area.Bottom; y += period_y) {
      for (int64_t x = start_x; x < area.Right; x += period_x) {
        DrawCopy(surface, static_cast<int32_t>(x), static_cast<int32_t>(y));
      }
    }
  }
  surface.SetClipRect(saved);
}

// Children are drawn even when the tile itself is not.
void TOrvaTile::Draw(TCustomDIBX& surface) {
  if (OwnVisible() && GetWidth() > 0 && GetHeight() > 0) DrawTiles(surface);
  DrawChildren(surface);
}

void TOrvaTile::WriteTo(ByteWriter& writer) const {
  TOrvaCustomImages::WriteTo(writer);
  writer.I32(scroll_x_);
  writer.I32(scroll_y_);
  writer.String(source_);
  writer.String(on_idle_);
  writer.I32(distance_x_);
  writer.I32(distance_y_);
}

// The version goes only to the base class; the tile's own fields are read in every version.
void TOrvaTile::ReadFrom(ByteReader& reader, int32_t version) {
  TOrvaCustomImages::ReadFrom(reader, version);
  scroll_x_ = reader.I32();
  scroll_y_ = reader.I32();
  source_ = reader.String();
  on_idle_ = reader.String();
  distance_x_ = reader.I32();
  distance_y_ = reader.I32();
  // The index and Wait are saved before ApplySource resets the index, then handed back through
  // RestoreCursor.
  const int32_t index = GetIndex(), wait = Wait();
  ApplySource();
  RestoreCursor(index, wait);
}

}  // namespace orva
