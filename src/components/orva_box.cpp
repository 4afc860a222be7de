/*
 * Draws a box as an optional frame followed by a fill of what the frame leaves inside, each in a
 * mode chosen by alpha. From 1 to 254 both are blended. At 255 the frame is drawn directly and the
 * fill is blended with alpha 255. From 256 to 511 the colour is added, scaled by alpha - 256. The
 * border and alpha setters repaint only on a real change, and the property rows and the record
 * carry the same fields in one fixed order.
 */
#include "components/orva_box.h"

#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "render/custom_dibx.h"

namespace orva {
namespace {

// The colour with each channel scaled by strength / 256, for additive drawing.
int32_t ScaledColor(int32_t color, int32_t strength) {
  // Only the three low bytes are scaled and kept, so the top byte of the result is 0. With colour
  // 0x804020 and strength 128, each channel halves to give 0x402010. Draw keeps alpha below 512,
  // so the strength stays within 0 .. 255.
  const uint32_t c = static_cast<uint32_t>(color);
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    out |= ((((c >> shift) & 0xFF) * static_cast<uint32_t>(strength)) >> 8) << shift;
  }
  return static_cast<int32_t>(out);
}

void FillArea(TCustomDIBX& surface, const TRect& rect, int32_t color, int32_t alpha) {
  if (alpha >= 256) {
    surface.AddFillRect(rect, static_cast<uint32_t>(surface.ColorToPixel(ScaledColor(color, alpha - 256))));
  } else {
    surface.BlendFillRect(rect, static_cast<uint32_t>(surface.ColorToPixel(color)), alpha);
  }
}

void FrameArea(TCustomDIBX& surface, const TRect& rect, int32_t width, int32_t color, int32_t alpha) {
  if (alpha >= 256) {
    surface.AddFrameRect(rect, width, static_cast<uint32_t>(surface.ColorToPixel(ScaledColor(color, alpha - 256))));
  } else if (alpha >= 255) {
    surface.FrameRect(rect, width, static_cast<uint32_t>(surface.ColorToPixel(color)));
  } else {
    surface.BlendFrameRect(rect, width, static_cast<uint32_t>(surface.ColorToPixel(color)), alpha);
  }
}

}  // namespace

const PropertyRows& TOrvaBox::ClassRows() {
  using C = TOrvaBox;
  static const PropertyRows rows = ExtendRows(TOrvaControl::ClassRows(), LT_BOX,
                                              {
                                                  Row<PR_SOURCE, &C::GetSource, &C::SetSource>(),
                                                  Row<PR_BORDERWIDTH, &C::GetBorderWidth, &C::SetBorderWidth>(),
                                                  Row<PR_BORDERCOLOR, &C::GetBorderColor, &C::SetBorderColor>(),
                                                  Row<PR_ALPHA, &C::GetAlpha, &C::SetAlpha>(),
                                                  Row<PR_PAUSED, &C::GetPaused, &C::SetPaused>(),
                                                  Row<PR_REPEAT, &C::GetRepeat, &C::SetRepeat>(),
                                                  Row<PR_ONPLAYEND, &C::GetOnPlayEnd, &C::SetOnPlayEnd>(),
                                                  Row<PR_AUTOSCRAP, &C::GetAutoScrap, &C::SetAutoScrap>(),
                                                  Row<PR_ONIDLE, &C::GetOnIdle, &C::SetOnIdle>(),
                                              });
  return rows;
}

void TOrvaBox::SetBorderWidth(int32_t v) {
  if (v == border_width_) return;
  border_width_ = v;
  Invalidate();
}

void TOrvaBox::SetBorderColor(int32_t v) {
  if (v == border_color_) return;
  border_color_ = v;
  Invalidate();
}

void TOrvaBox::SetAlpha(int32_t v) {
  if (v == alpha_) return;
  alpha_ = v;
  Invalidate();
}

bool TOrvaBox::PaintsOpaquely(const TRect& area) const {
  if (!OwnVisible() || alpha_ != 255 || GetColor() < 0) return false;
  // A border too wide for an inside is drawn by the frame alone: left to the drawing.
  const bool framed = border_width_ > 0 && border_color_ >= 0;
  // Width 10 with border 5 gives 10 >= 10: there is no inside, so the box gives no opaque answer.
  if (framed && (int64_t{border_width_} * 2 >= GetWidth() || int64_t{border_width_} * 2 >= GetHeight())) return false;
  // Reaches also demands that a set clip covers the area, since the clip hides part of the box.
  return Reaches(GetBoundsRect(), area);
}

void TOrvaBox::Draw(TCustomDIBX& surface) {
  // With alpha 0, or 512 and above, nothing of the box itself is drawn, but its children are drawn
  // regardless.
  if (OwnVisible() && alpha_ > 0 && alpha_ < 512) {
    TRect rect = GetBoundsRect();
    const int32_t color = GetColor();
    if (border_width_ > 0 && border_color_ >= 0) {
      FrameArea(surface, rect, border_width_, border_color_, alpha_);
      // Sizes are worked out in 64 bits so that twice a large border cannot overflow. A 100 x 40
      // box with border 5 fills 90 x 30 from (left + 5, top + 5). With border 25 the height comes
      // to -10, and only the frame is drawn.
      const int64_t inner_width = int64_t{GetWidth()} - 2 * int64_t{border_width_};
      const int64_t inner_height = int64_t{GetHeight()} - 2 * int64_t{border_width_};
      rect = inner_width > 0 && inner_height > 0
                 ? Bounds(static_cast<int32_t>(int64_t{rect.Left} + border_width_),
                          static_cast<int32_t>(int64_t{rect.Top} + border_width_), static_cast<int32_t>(inner_width),
                          static_cast<int32_t>(inner_height))
                 : TRect{};
    }
    if (color >= 0 && !rect.IsEmpty()) FillArea(surface, rect, color, alpha_);
  }
  DrawChildren(surface);
}

// The order here must match ReadFrom field for field.
void TOrvaBox::WriteTo(ByteWriter& writer) const {
  TOrvaControl::WriteTo(writer);
  writer.I32(border_width_);
  writer.I32(border_color_);
  writer.I32(alpha_);
  writer.String(on_idle_);
  writer.String(source_);
  writer.Bool(repeat_);
  writer.Bool(auto_scrap_);
  writer.String(on_play_end_);
  writer.Bool(paused_);
  writer.Bool(OwnAniPaused());
}

void TOrvaBox::ReadFrom(ByteReader& reader, int32_t version) {
  TOrvaControl::ReadFrom(reader, version);
  border_width_ = reader.I32();
  border_color_ = reader.I32();
  alpha_ = reader.I32();
  // Older records end after alpha, and the remaining fields keep what they held.
  if (version >= 104) {
    // Goes through the setter so the idle flag follows whether an idle event is set.
    SetOnIdle(reader.String());
    source_ = reader.String();
    repeat_ = reader.Bool();
    auto_scrap_ = reader.Bool();
    on_play_end_ = reader.String();
    paused_ = reader.Bool();
    SetAniPaused(reader.Bool());
  }
}

}  // namespace orva
