/*
 * Implements a list box (menu) component. The text is split into rows, each with checked, enabled
 * and visible flags, and drawn as labels inside a frame that is either a plain border and fill or
 * nine tiled cell pictures, with a scroll bar when there are more rows than RowCount shows. Label
 * lists exist only for the rows that can be on screen: EnsureLabels rebuilds them when the look
 * changes and refills them from the top index. Layout works out the size, Measure the screen
 * geometry on each call. The mouse and arrow keys move the current row, which raises map-out and
 * map-in events, and a click or Enter/Space hands the row to RowChosen; pressing the bar scrolls,
 * repeating from Update while the button is held.
 */
#include "components/orva_list_box.h"

#include <algorithm>

#include "components/scene.h"
#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/error.h"
#include "images/mosa_collection.h"

namespace orva {
namespace {

// Key codes compared against the scene's repeated keys in KeyRepeat.
constexpr int32_t kKeyEnter = 0x0D, kKeySpace = 0x20, kKeyUp = 0x26, kKeyDown = 0x28;
// The bar width used when no scroll picture is named.
constexpr int32_t kDefaultBarWidth = 12;
// The thumb is kept at least this tall unless the track itself is shorter.
constexpr int32_t kSmallestThumb = 8;
// The first repeat of a held arrow or page area, and the ones after it (as held keys repeat).
constexpr int32_t kRepeatDelay = 300, kRepeatInterval = 50;
// No size the box takes on its own goes beyond this: a menu of any number of rows stays drawable.
constexpr int64_t kLargestSide = 1 << 24;
constexpr uint32_t kTrackColor = 0x404040, kBarColor = 0xA0A0A0;

// Saturates instead of wrapping when a 64-bit coordinate leaves the 32-bit range.
int32_t Clamp32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Inverted edges collapse to an empty rectangle rather than a negative one.
TRect RectOf(int64_t left, int64_t top, int64_t right, int64_t bottom) {
  if (right < left) right = left;
  if (bottom < top) bottom = top;
  return TRect{Clamp32(left), Clamp32(top), Clamp32(right), Clamp32(bottom)};
}

// Bytes below 0x20, which include CR, LF and tab.
bool IsControl(char c) { return static_cast<uint8_t>(c) < 0x20; }

// The text without leading and trailing control characters, split into lines at CR LF, CR or LF.
std::vector<std::string> SplitRows(const std::string& text) {
  // Leading and trailing blank lines vanish; empty or all-control text gives no rows. Example:
  // "\r\nA\r\n\nB\n" gives "A", "" and "B".
  size_t begin = 0, end = text.size();
  while (begin < end && IsControl(text[begin])) ++begin;
  while (end > begin && IsControl(text[end - 1])) --end;
  std::vector<std::string> rows;
  if (begin == end) return rows;
  size_t start = begin;
  while (true) {
    size_t stop = start;
    while (stop < end && text[stop] != '\r' && text[stop] != '\n') ++stop;
    rows.push_back(text.substr(start, stop - start));
    if (stop >= end) break;
    // CR LF counts as one break, a lone CR or LF as one each.
    if (text[stop] == '\r' && stop + 1 < end && text[stop + 1] == '\n') ++stop;
    start = stop + 1;
  }
  return rows;
}

// A negative colour means no fill, as does a zero or negative alpha; from 255 up the fill is
// opaque.
void FillArea(TCustomDIBX& surface, const TRect& rect, int32_t color, int32_t alpha) {
  if (color < 0 || rect.IsEmpty() || alpha <= 0) return;
  const auto pixel = static_cast<uint32_t>(surface.ColorToPixel(color));
  if (alpha >= 255) {
    surface.FillRect(rect, pixel);
  } else {
    surface.BlendFillRect(rect, pixel, alpha);
  }
}

// Draws a picture's first frame repeatedly over area, the tiling starting at the side the
// alignments name; clip limits it to area.
void TileInto(TCustomDIBX& surface, TOrvaImageList& list, const TRect& area, int32_t halign, int32_t valign,
              int32_t alpha) {
  // Only frame 0 is tiled; an empty list or a zero-sized picture draws nothing.
  if (area.IsEmpty() || !list.IsValid(0)) return;
  TOrvaImageData& frame = list.Data(0);
  TCustomDIBX& picture = frame.Picture();
  const int32_t w = picture.GetWidth(), h = picture.GetHeight();
  if (w <= 0 || h <= 0) return;
  // The caller's clip is narrowed to the area and restored afterwards.
  const TRect old = surface.GetClipRect();
  const TRect clip = Intersect(old, area);
  if (clip.IsEmpty()) return;
  surface.SetClipRect(clip);
  // Align 1 centres the first tile, 2 puts it against the far side, anything else against the near
  // side. Example: low 10, high 110, tile 30, align 2: origin 80 backs up by 3 tiles to -10, so
  // tiles start at -10, 20, 50 and 80.
  const auto start = [](int32_t low, int32_t high, int32_t size, int32_t align) -> int64_t {
    const int64_t span = int64_t{high} - low;
    int64_t origin = low;
    if (align == 1) origin = low + (span - size) / 2;
    if (align == 2) origin = high - int64_t{size};
    // Back up to the first tile that reaches into the area.
    if (origin > low) origin -= ((origin - low + size - 1) / size) * size;
    return origin;
  };
  const int64_t x0 = start(clip.Left, clip.Right, w, halign), y0 = start(clip.Top, clip.Bottom, h, valign);
  for (int64_t y = y0; y < clip.Bottom; y += h) {
    for (int64_t x = x0; x < clip.Right; x += w) {
      // A frame with a mask is drawn through it; otherwise the plain alpha draw is used.
      if (TCustomDIBX* mask = frame.Mask()) {
        surface.DrawMaskedAlpha(static_cast<int32_t>(x), static_cast<int32_t>(y), picture, picture.GetBounds(), false,
                                false, *mask, std::min(alpha, 255));
      } else {
        surface.DrawAlpha(static_cast<int32_t>(x), static_cast<int32_t>(y), picture, picture.GetBounds(), true, false,
                          false, std::min(alpha, 255));
      }
    }
  }
  surface.SetClipRect(old);
}

// A missing picture counts as 0 wide and 0 high in the size sums.
int32_t PictureWidth(TOrvaImageList& list) { return list.IsValid(0) ? list.Data(0).Picture().GetWidth() : 0; }
int32_t PictureHeight(TOrvaImageList& list) { return list.IsValid(0) ? list.Data(0).Picture().GetHeight() : 0; }

}  // namespace

TOrvaCustomListBox::TOrvaCustomListBox(TOrvaBaseList* scene) : TOrvaControl(scene) {}

// The pictures let their cache items go before the component goes.
TOrvaCustomListBox::~TOrvaCustomListBox() {
  for (TOrvaImageList& list : border_pictures_) list.Clear();
  scroll_picture_.Clear();
  check_picture_.Clear();
}

// The table extends the control rows with no type of its own; border sources map to cells 0..8,
// horizontal aligns to the middle column cells 1, 4 and 7, vertical aligns to the middle row cells
// 3, 4 and 5.
const PropertyRows& TOrvaCustomListBox::ClassRows() {
  using C = TOrvaCustomListBox;
  static const PropertyRows rows =
      ExtendRows(TOrvaControl::ClassRows(), 0,
                 {
                     Row<PR_TEXT, &C::GetText, &C::SetText>(),
                     Row<PR_COUNT, &C::GetCount, nullptr>(),
                     Row<PR_INDEX, &C::GetIndex, &C::SetIndex>(),
                     Row<PR_ROWCOUNT, &C::GetRowCount, &C::SetRowCount>(),
                     Row<PR_TOPINDEX, &C::GetTopIndex, &C::SetTopIndex>(),
                     Row<PR_ORIGHEIGHT, &C::GetOrigHeight, nullptr>(),
                     Row<PR_BORDERWIDTH, &C::GetBorderWidth, &C::SetBorderWidth>(),
                     Row<PR_BORDERCOLOR, &C::GetBorderColor, &C::SetBorderColor>(),
                     Row<PR_ALPHA, &C::GetAlpha, &C::SetAlpha>(),
                     Row<PR_MARGINX, &C::GetMarginX, &C::SetMarginX>(),
                     Row<PR_MARGINY, &C::GetMarginY, &C::SetMarginY>(),
                     Row<PR_HALIGN, &C::GetHAlign, &C::SetHAlign>(),
                     Row<PR_FONTNAME, &C::GetFontName, &C::SetFontName>(),
                     Row<PR_FONTHEIGHT, &C::GetFontHeight, &C::SetFontHeight>(),
                     Row<PR_FONTSTYLE, &C::GetFontStyle, &C::SetFontStyle>(),
                     Row<PR_LINESPACE, &C::GetLineSpace, &C::SetLineSpace>(),
                     Row<PR_FONTCOLOR, &C::GetFontColor, &C::SetFontColor>(),
                     Row<PR_FONTBORDERCOLOR, &C::GetFontBorderColor, &C::SetFontBorderColor>(),
                     Row<PR_FONTBORDER, &C::GetFontBorder, &C::SetFontBorder>(),
                     Row<PR_FONTSHADOW, &C::GetFontShadow, &C::SetFontShadow>(),
                     Row<PR_FONTSHADOWCOLOR, &C::GetFontShadowColor, &C::SetFontShadowColor>(),
                     Row<PR_ANTIALIAS, &C::GetAntiAlias, &C::SetAntiAlias>(),
                     Row<PR_PAUSED, &C::GetPaused, &C::SetPaused>(),
                     Row<PR_BORDERSOURCETL, &C::GetBorderSourceOf<0>, &C::SetBorderSourceOf<0>>(),
                     Row<PR_BORDERSOURCETC, &C::GetBorderSourceOf<1>, &C::SetBorderSourceOf<1>>(),
                     Row<PR_BORDERSOURCETR, &C::GetBorderSourceOf<2>, &C::SetBorderSourceOf<2>>(),
                     Row<PR_BORDERSOURCECL, &C::GetBorderSourceOf<3>, &C::SetBorderSourceOf<3>>(),
                     Row<PR_BORDERSOURCECC, &C::GetBorderSourceOf<4>, &C::SetBorderSourceOf<4>>(),
                     Row<PR_BORDERSOURCECR, &C::GetBorderSourceOf<5>, &C::SetBorderSourceOf<5>>(),
                     Row<PR_BORDERSOURCEBL, &C::GetBorderSourceOf<6>, &C::SetBorderSourceOf<6>>(),
                     Row<PR_BORDERSOURCEBC, &C::GetBorderSourceOf<7>, &C::SetBorderSourceOf<7>>(),
                     Row<PR_BORDERSOURCEBR, &C::GetBorderSourceOf<8>, &C::SetBorderSourceOf<8>>(),
                     Row<PR_BORDERHALIGNT, &C::GetBorderHAlignOf<1>, &C::SetBorderHAlignOf<1>>(),
                     Row<PR_BORDERHALIGNC, &C::GetBorderHAlignOf<4>, &C::SetBorderHAlignOf<4>>(),
                     Row<PR_BORDERHALIGNB, &C::GetBorderHAlignOf<7>, &C::SetBorderHAlignOf<7>>(),
                     Row<PR_BORDERVALIGNL, &C::GetBorderVAlignOf<3>, &C::SetBorderVAlignOf<3>>(),
                     Row<PR_BORDERVALIGNC, &C::GetBorderVAlignOf<4>, &C::SetBorderVAlignOf<4>>(),
                     Row<PR_BORDERVALIGNR, &C::GetBorderVAlignOf<5>, &C::SetBorderVAlignOf<5>>(),
                     Row<PR_SCROLLSOURCE, &C::GetScrollSource, &C::SetScrollSource>(),
                     Row<PR_CHECKSOURCE, &C::GetCheckSource, &C::SetCheckSource>(),
                     Row<PR_ONSELECT, &C::GetOnSelect, &C::SetOnSelect>(),
                     Row<PR_ONMAPIN, &C::GetOnMapIn, &C::SetOnMapIn>(),
                     Row<PR_ONMAPOUT, &C::GetOnMapOut, &C::SetOnMapOut>(),
                     Row<PR_ONIDLE, &C::GetOnIdle, &C::SetOnIdle>(),
                 });
  return rows;
}

void TOrvaCustomListBox::SetText(std::string v) {
  // The old area is invalidated before the rows change; every row gets default flags, the current
  // row is forgotten and the labels are rebuilt by Layout.
  Invalidate();
  text_ = std::move(v);
  rows_ = SplitRows(text_);
  flags_.assign(rows_.size(), RowFlags{});
  current_ = -1;
  labels_stale_ = true;
  Layout();
}

// Only marks the labels stale; they are rebuilt on the next EnsureLabels.
void TOrvaCustomListBox::StyleChanged() {
  labels_stale_ = true;
  Invalidate();
}

void TOrvaCustomListBox::SetWidth(int32_t v) {
  // A positive width fixes the width; 0 or less lets Layout compute it from the rows.
  width_given_ = v > 0;
  TOrvaControl::SetWidth(v);
}

void TOrvaCustomListBox::SetRowCount(int32_t v) {
  // A negative count is stored as 0, which shows every row.
  row_count_ = std::max(v, 0);
  Layout();
}

// Example: 10 rows with 4 visible allow a top index of 0..6.
int32_t TOrvaCustomListBox::MaxTop() const { return std::max(0, ItemCount() - VisibleRows()); }

void TOrvaCustomListBox::SetTopIndex(int32_t v) {
  const int32_t top = std::clamp(v, 0, MaxTop());
  if (top == top_index_) return;
  top_index_ = top;
  Invalidate();
}

int32_t TOrvaCustomListBox::VisibleRows() const {
  // A row count larger than the number of rows shows only the rows there are.
  return row_count_ > 0 ? std::min(row_count_, ItemCount()) : ItemCount();
}

void TOrvaCustomListBox::LoadPicture(TOrvaImageList& list, const std::string& source) {
  TOrvaBaseList* scene = Scene();
  TMosaCollection* cache = scene != nullptr ? scene->ImageCache() : nullptr;
  // Without a cache or with an empty name the picture is cleared; pictures are loaded with masks.
  if (cache == nullptr || source.empty()) {
    list.Clear();
  } else {
    list.Load(*cache, this, source, true);
  }
  Invalidate();
}

void TOrvaCustomListBox::SetBorderSource(int cell, std::string v) {
  border_sources_[static_cast<size_t>(cell)] = std::move(v);
  LoadPicture(border_pictures_[static_cast<size_t>(cell)], border_sources_[static_cast<size_t>(cell)]);
}

void TOrvaCustomListBox::SetBorderHAlign(int cell, int32_t v) {
  border_haligns_[static_cast<size_t>(cell)] = v;
  Invalidate();
}

void TOrvaCustomListBox::SetBorderVAlign(int cell, int32_t v) {
  border_valigns_[static_cast<size_t>(cell)] = v;
  Invalidate();
}

void TOrvaCustomListBox::SetScrollSource(std::string v) {
  scroll_source_ = std::move(v);
  LoadPicture(scroll_picture_, scroll_source_);
}

void TOrvaCustomListBox::SetCheckSource(std::string v) {
  check_source_ = std::move(v);
  LoadPicture(check_picture_, check_source_);
}

// An index out of range returns false and leaves value as it was.
bool TOrvaCustomListBox::GetItemState(int32_t index, State state, bool& value) const {
  if (index < 0 || index >= ItemCount()) return false;
  const RowFlags& row = flags_[static_cast<size_t>(index)];
  value = state == State::kCheck ? row.checked : state == State::kEnabled ? row.enabled : row.visible;
  return true;
}

bool TOrvaCustomListBox::SetItemState(int32_t index, State state, bool value) {
  if (index < 0 || index >= ItemCount()) return false;
  RowFlags& row = flags_[static_cast<size_t>(index)];
  (state == State::kCheck ? row.checked : state == State::kEnabled ? row.enabled : row.visible) = value;
  // Disabling or hiding the current row moves the hover off it, raising its map-out event.
  if (index == current_ && (!row.enabled || !row.visible)) ChangeRow(-1);
  Invalidate();
  return true;
}

// The hover look takes every font field from its hover counterpart; the style keeps only its low
// four bits and a negative border counts as 0.
void TOrvaCustomListBox::StyleLabels(TQnLabelList& list, bool hover) const {
  list.AntiAlias = anti_alias_ ? 3 : 0;
  list.Alpha = std::clamp(alpha_, 0, 255);
  list.FontName = font_name_;
  list.SetFontSize(font_height_);
  list.Style = static_cast<uint8_t>((hover ? font_hover_style_ : font_style_) & 0x0F);
  list.Color = hover ? font_hover_color_ : font_color_;
  list.BorderWidth = std::max(hover ? font_hover_border_ : font_border_, 0);
  list.BorderColor = hover ? font_hover_border_color_ : font_border_color_;
  list.ShadowWidth = hover ? font_hover_shadow_ : font_shadow_;
  list.ShadowColor = hover ? font_hover_shadow_color_ : font_shadow_color_;
}

// The window is the smallest of the visible rows, the rows left from the top index and the rows
// that fit the scene plus two. Example: scene 600 high with 20-pixel rows allows 32.
int32_t TOrvaCustomListBox::WindowSize() const {
  TOrvaBaseList* scene = Scene();
  const int64_t screen_rows = (scene != nullptr ? scene->Height() : 0) / std::max(row_height_, 1) + 2;
  return static_cast<int32_t>(
      std::max<int64_t>(0, std::min<int64_t>({VisibleRows(), int64_t{ItemCount()} - top_index_, screen_rows})));
}

void TOrvaCustomListBox::EnsureLabels() {
  TOrvaBaseList* scene = Scene();
  // A stale look, or no lists yet, rebuilds both lists; without rows no glyph cache is handed to
  // them.
  if (labels_stale_ || normal_ == nullptr) {
    TFontPixelManager* glyphs = scene != nullptr && !rows_.empty() ? scene->GlyphCache() : nullptr;
    normal_ = std::make_unique<TQnLabelList>(glyphs);
    hover_ = std::make_unique<TQnLabelList>(glyphs);
    StyleLabels(*normal_, false);
    StyleLabels(*hover_, true);
    labels_stale_ = false;
    widest_ = -1;
    // One label is measured for the row height, which the window's size depends on.
    normal_->Add();
    MeasureLabels(*normal_);
    row_height_ = RowHeightOf(normal_->Label(0)->Height);
    // The measured label is removed again; the window is filled below.
    normal_->Clear();
  }
  // Only the rows that can be on screen have labels: a menu of any number of rows keeps a few.
  const int32_t count = WindowSize();
  // Growing only appends labels; shrinking rebuilds both lists from empty.
  bool changed = normal_->Count() != count;
  while (normal_->Count() < count) normal_->Add();
  while (hover_->Count() < count) hover_->Add();
  if (normal_->Count() > count) {
    normal_->Clear();
    hover_->Clear();
    for (int32_t i = 0; i < count; ++i) {
      normal_->Add();
      hover_->Add();
    }
  }
  for (int32_t i = 0; i < count; ++i) {
    // WindowSize keeps top_index_ + count within the rows, so this index stays in range.
    const std::string& text = rows_[static_cast<size_t>(top_index_ + i)];
    if (normal_->Label(i)->Text() != text) changed = true;
    normal_->Label(i)->SetText(text);
    hover_->Label(i)->SetText(text);
  }
  // Labels are measured again only when the count or a normal label's text changed.
  if (changed) {
    MeasureLabels(*normal_);
    MeasureLabels(*hover_);
  }
}

void TOrvaCustomListBox::MeasureLabels(TQnLabelList& list) {
  // A font that cannot be measured leaves the rows without size; they still take their place.
  try {
    // Errors are swallowed, leaving whatever sizes the labels had.
    list.Measure();
  } catch (const EOrvaError&) {
  }
}

int32_t TOrvaCustomListBox::RowHeightOf(int32_t label_height) const {
  // An unmeasured label falls back to the font height's magnitude, 1..1024. Example: font -16 with
  // line space 4 gives rows 20 high.
  if (label_height <= 0) label_height = std::clamp(font_height_ < 0 ? -font_height_ : font_height_, 1, 1024);
  // The row height is never below 1, which RowAt relies on when it divides by it.
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{label_height} + line_space_, 1, kLargestSide));
}

int32_t TOrvaCustomListBox::WidestRow() {
  // Cached until EnsureLabels rebuilds the look and sets widest_ to -1.
  if (widest_ >= 0) return widest_;
  // Every row is measured, a batch of labels at a time, in both looks.
  TOrvaBaseList* scene = Scene();
  TFontPixelManager* glyphs = scene != nullptr && !rows_.empty() ? scene->GlyphCache() : nullptr;
  constexpr size_t kBatch = 256;
  int32_t widest = 0;
  for (const bool hover : {false, true}) {
    TQnLabelList list(glyphs);
    StyleLabels(list, hover);
    // One list of up to 256 labels is reused for every batch; in the last batch the labels past
    // the remaining rows get empty text.
    for (size_t i = 0; i < kBatch && i < rows_.size(); ++i) list.Add();
    for (size_t first = 0; first < rows_.size(); first += kBatch) {
      const size_t count = std::min(kBatch, rows_.size() - first);
      for (size_t k = 0; k < kBatch && k < rows_.size(); ++k) {
        list.Label(static_cast<int32_t>(k))->SetText(k < count ? rows_[first + k] : std::string());
      }
      MeasureLabels(list);
      // Both looks are measured, as the hover style may draw wider text.
      widest = std::max(widest, list.MaxWidth());
    }
  }
  widest_ = widest;
  return widest_;
}

void TOrvaCustomListBox::Layout() {
  EnsureLabels();
  // The border is counted on both sides; a negative border width counts as 0.
  const int64_t frame = 2 * int64_t{std::max(border_width_, 0)};
  // Example: border 2, margin 3, 5 visible rows of 20 give 4 + 6 + 100 = 110.
  const int64_t height = frame + 2 * int64_t{margin_y_} + int64_t{VisibleRows()} * row_height_;
  full_height_ = static_cast<int32_t>(std::clamp<int64_t>(height, 0, kLargestSide));
  // The computed width adds the frame, both margins, the check picture, the widest row and, when
  // rows are hidden, the bar.
  if (!width_given_) {
    const bool bar = ItemCount() > VisibleRows();
    const int64_t bar_width = bar ? (scroll_source_.empty() ? kDefaultBarWidth : PictureWidth(scroll_picture_)) : 0;
    const int64_t width = frame + 2 * int64_t{margin_x_} + PictureWidth(check_picture_) + WidestRow() + bar_width;
    TOrvaControl::SetWidth(static_cast<int32_t>(std::clamp<int64_t>(width, 0, kLargestSide)));
  }
  TOrvaControl::SetHeight(full_height_);
  // The top index is clamped again as the row count or visible rows may have changed.
  top_index_ = std::clamp(top_index_, 0, MaxTop());
  Invalidate();
}

// All rectangles are in screen coordinates, taken from the current position, width and full
// height.
TOrvaCustomListBox::Geometry TOrvaCustomListBox::Measure() const {
  Geometry g;
  const int64_t left = GetScreenLeft(), top = GetScreenTop();
  const int64_t bw = std::max(border_width_, 0);
  const int64_t right = left + GetWidth(), bottom = top + full_height_;
  g.inner = RectOf(left + bw, top + bw, right - bw, bottom - bw);
  int64_t rows_right = g.inner.Right;
  const int32_t count = ItemCount(), visible = VisibleRows();
  if (count > visible) {
    int64_t bar_width = scroll_source_.empty() ? kDefaultBarWidth : 0;
    if (!scroll_source_.empty()) {
      auto& picture = const_cast<TOrvaImageList&>(scroll_picture_);
      bar_width = picture.IsValid(0) ? picture.Data(0).Picture().GetWidth() : kDefaultBarWidth;
    }
    g.bar = RectOf(int64_t{g.inner.Right} - bar_width, g.inner.Top, g.inner.Right, g.inner.Bottom);
    // The arrows are square up to the bar width, but never more than half the bar height each.
    const int64_t arrow = std::min<int64_t>(bar_width, (int64_t{g.bar.Bottom} - g.bar.Top) / 2);
    g.up = RectOf(g.bar.Left, g.bar.Top, g.bar.Right, int64_t{g.bar.Top} + arrow);
    g.down = RectOf(g.bar.Left, int64_t{g.bar.Bottom} - arrow, g.bar.Right, g.bar.Bottom);
    g.track = RectOf(g.bar.Left, g.up.Bottom, g.bar.Right, g.down.Top);
    const int64_t track = int64_t{g.track.Bottom} - g.track.Top;
    // Example: track 100, 5 of 20 rows visible: thumb 25; top index 15 of a maximum 15 puts its
    // top 75 below the track's top.
    const int64_t thumb = std::min(track, std::max<int64_t>(kSmallestThumb, track * visible / std::max(count, 1)));
    // At least 1, so the division never meets zero.
    const int64_t max_top = std::max(1, count - visible);
    const int64_t thumb_top = g.track.Top + (track - thumb) * top_index_ / max_top;
    g.thumb = RectOf(g.bar.Left, thumb_top, g.bar.Right, thumb_top + thumb);
    rows_right = g.bar.Left;
  }
  g.rows = RectOf(int64_t{g.inner.Left} + margin_x_, int64_t{g.inner.Top} + margin_y_, rows_right - margin_x_,
                  int64_t{g.inner.Bottom} - margin_y_);
  return g;
}

int32_t TOrvaCustomListBox::RowAt(int32_t x, int32_t y, const Geometry& g) const {
  // A point outside the row area or below the box's height has no row.
  if (!g.rows.Contains(x, y) || int64_t{y} >= int64_t{GetScreenTop()} + GetHeight()) return -1;
  const int64_t row = top_index_ + (int64_t{y} - g.rows.Top) / row_height_;
  if (row >= int64_t{top_index_} + VisibleRows() || row >= ItemCount()) return -1;
  const RowFlags& flags = flags_[static_cast<size_t>(row)];
  // Disabled or hidden rows cannot be hovered or chosen.
  return flags.enabled && flags.visible ? static_cast<int32_t>(row) : -1;
}

std::vector<std::string> TOrvaCustomListBox::RowParams(int32_t row) const {
  // Events receive the row's text and its index as a decimal string.
  return {rows_[static_cast<size_t>(row)], std::to_string(row)};
}

void TOrvaCustomListBox::ChangeRow(int32_t row) {
  if (row == current_) return;
  const int32_t old = current_;
  current_ = row;
  // The old row's map-out event is raised before the new row's map-in; no events when the row does
  // not change.
  if (old >= 0 && old < ItemCount()) RaiseEvent(PR_ONMAPOUT, on_map_out_, RowParams(old), EventRule::kEveryTime);
  if (row >= 0) RaiseEvent(PR_ONMAPIN, on_map_in_, RowParams(row), EventRule::kEveryTime);
  Invalidate();
}

void TOrvaCustomListBox::MouseMove(int32_t x, int32_t y) {
  TOrvaControl::MouseMove(x, y);
  // While the thumb is dragged the hover does not follow the mouse.
  if (TakesInput() && scroll_ != Scroll::kThumb) ChangeRow(RowAt(x, y, Measure()));
}

void TOrvaCustomListBox::MouseLeave() {
  TOrvaControl::MouseLeave();
  if (TakesInput()) ChangeRow(-1);
}

void TOrvaCustomListBox::ScrollStep(Scroll part) {
  // A page is the visible rows, at least 1.
  const int32_t page = std::max(VisibleRows(), 1);
  switch (part) {
    case Scroll::kUp:
      SetTopIndex(top_index_ - 1);
      break;
    case Scroll::kDown:
      SetTopIndex(top_index_ + 1);
      break;
    case Scroll::kPageUp:
      SetTopIndex(top_index_ - page);
      break;
    case Scroll::kPageDown:
      SetTopIndex(top_index_ + page);
      break;
    default:
      break;
  }
}

void TOrvaCustomListBox::MouseLeftDown(int32_t x, int32_t y) {
  const uint8_t ignore = IgnoreMouse();
  TOrvaBaseList* scene = Scene();
  // When the box ignores the left button, has no scene or takes no input, the press goes to the
  // base handler only.
  if ((ignore != IM_NONE && ignore != IM_RCLICK) || scene == nullptr || !TakesInput()) {
    TOrvaControl::MouseLeftDown(x, y);
    return;
  }
  const Geometry g = Measure();
  // The bar is tested thumb first, then the arrows, then the track above or below the thumb.
  if (!g.bar.IsEmpty() && g.bar.Contains(x, y)) {
    if (g.thumb.Contains(x, y)) {
      scroll_ = Scroll::kThumb;
      drag_offset_ = y - g.thumb.Top;
    } else if (g.up.Contains(x, y)) {
      scroll_ = Scroll::kUp;
    } else if (g.down.Contains(x, y)) {
      scroll_ = Scroll::kDown;
    } else {
      scroll_ = y < g.thumb.Top ? Scroll::kPageUp : Scroll::kPageDown;
    }
    // One step happens at once; Update repeats it after the first delay.
    ScrollStep(scroll_);
    repeat_countdown_ = kRepeatDelay;
    // The bar is the box's: no press event, and the box follows the mouse until the release.
    TOrvaBase::Mouse& mouse = scene->FrontBase().mouse;
    mouse.left_capture = true;
    mouse.left_latched = false;
    return;
  }
  // A press on the rows first goes through the base handler, then chooses the row under the mouse,
  // if any.
  TOrvaControl::MouseLeftDown(x, y);
  const int32_t row = RowAt(x, y, g);
  if (row < 0) return;
  scroll_ = Scroll::kRows;
  ChangeRow(row);
  RowChosen(row);
}

void TOrvaCustomListBox::MouseLeftUp(int32_t x, int32_t y) {
  // Releasing ends any scroll or thumb drag.
  scroll_ = Scroll::kNone;
  TOrvaControl::MouseLeftUp(x, y);
}

void TOrvaCustomListBox::DragThumb(int32_t y) {
  const Geometry g = Measure();
  // The thumb's travel is the track minus the thumb. Example: travel 75, max top 15, offset 40
  // gives (600 + 37) / 75 = 8.
  const int64_t range = (int64_t{g.track.Bottom} - g.track.Top) - (int64_t{g.thumb.Bottom} - g.thumb.Top);
  if (range <= 0) return;
  const int64_t offset = std::clamp<int64_t>(int64_t{y} - drag_offset_ - g.track.Top, 0, range);
  SetTopIndex(static_cast<int32_t>((offset * MaxTop() + range / 2) / range));
}

void TOrvaCustomListBox::MouseDrag(int32_t, int32_t y) {
  if (scroll_ == Scroll::kThumb) DragThumb(y);
}

void TOrvaCustomListBox::KeyRepeat() {
  TOrvaBaseList* scene = Scene();
  if (scene != nullptr && TakesInput() && ItemCount() > 0) {
    if (scene->KeyRepeated(kKeyUp) || scene->KeyRepeated(kKeyDown)) {
      // When both arrows repeat, up wins.
      const int32_t step = scene->KeyRepeated(kKeyUp) ? -1 : 1;
      // With no current row, down starts at the first row and up at the last; rows that are
      // disabled or hidden are skipped, and running off either end leaves everything unchanged.
      int32_t row = current_ < 0 ? (step > 0 ? 0 : ItemCount() - 1) : current_ + step;
      while (row >= 0 && row < ItemCount() &&
             !(flags_[static_cast<size_t>(row)].enabled && flags_[static_cast<size_t>(row)].visible)) {
        row += step;
      }
      if (row >= 0 && row < ItemCount()) {
        // The row moved to is brought into view.
        if (row < top_index_) SetTopIndex(row);
        if (row >= top_index_ + VisibleRows()) SetTopIndex(row - VisibleRows() + 1);
        ChangeRow(row);
      }
    } else if ((scene->KeyRepeated(kKeyEnter) || scene->KeyRepeated(kKeySpace)) && current_ >= 0) {
      RowChosen(current_);
    }
  }
  TOrvaControl::KeyRepeat();
}

bool TOrvaCustomListBox::Update() {
  TOrvaBaseList* scene = Scene();
  if (scene == nullptr) return false;
  // Only the arrows and page areas repeat; the thumb and the rows do not.
  if (scroll_ >= Scroll::kUp && scroll_ <= Scroll::kPageDown) {
    // A released button ends the scroll even when no release event reached the box.
    if (!scene->FrontBase().mouse.left_held) {
      scroll_ = Scroll::kNone;
    } else {
      // The elapsed time is capped at 1,000,000 so the subtraction stays in 32 bits.
      repeat_countdown_ -= static_cast<int32_t>(std::min<uint32_t>(scene->FrameElapsed(), 1000000));
      if (repeat_countdown_ <= 0) {
        ScrollStep(scroll_);
        // The leftover carries into the next interval; at most one step is taken per frame, and a
        // countdown still not positive restarts at one interval.
        repeat_countdown_ += kRepeatInterval;
        if (repeat_countdown_ <= 0) repeat_countdown_ = kRepeatInterval;
      }
    }
  }
  // The box reports false from every path.
  return false;
}

void TOrvaCustomListBox::DrawFrame(TCustomDIBX& surface, const TRect& outer) {
  const int32_t bw = std::max(border_width_, 0);
  bool pictures = false;
  // A single loaded cell picture switches the whole frame to the nine-cell form.
  for (const TOrvaImageList& list : border_pictures_) pictures = pictures || list.Count() > 0;
  if (!pictures) {
    // The plain frame draws the border only when it has width and a colour, then fills the inside
    // with the component's colour.
    if (bw > 0 && border_color_ >= 0) {
      const auto pixel = static_cast<uint32_t>(surface.ColorToPixel(border_color_));
      if (alpha_ >= 255) {
        surface.FrameRect(outer, bw, pixel);
      } else if (alpha_ > 0) {
        surface.BlendFrameRect(outer, bw, pixel, alpha_);
      }
    }
    FillArea(surface,
             RectOf(int64_t{outer.Left} + bw, int64_t{outer.Top} + bw, int64_t{outer.Right} - bw,
                    int64_t{outer.Bottom} - bw),
             GetColor(), alpha_);
    return;
  }
  // The cells: the corners as large as their pictures (at least the frame), edges between them.
  const int64_t l = outer.Left, t = outer.Top, r = outer.Right, b = outer.Bottom;
  const int64_t left_w = std::max<int64_t>({bw, PictureWidth(border_pictures_[0]), PictureWidth(border_pictures_[6])});
  const int64_t right_w = std::max<int64_t>({bw, PictureWidth(border_pictures_[2]), PictureWidth(border_pictures_[8])});
  const int64_t top_h = std::max<int64_t>({bw, PictureHeight(border_pictures_[0]), PictureHeight(border_pictures_[2])});
  const int64_t bottom_h =
      std::max<int64_t>({bw, PictureHeight(border_pictures_[6]), PictureHeight(border_pictures_[8])});
  // Corners wider than the box make the edge columns cross; RectOf then collapses the middle cells
  // to empty.
  const int64_t xs[4] = {l, l + left_w, r - right_w, r};
  const int64_t ys[4] = {t, t + top_h, b - bottom_h, b};
  // Cells run row by row: 0..2 top, 3..5 middle, 6..8 bottom.
  for (int cell = 0; cell < 9; ++cell) {
    const int column = cell % 3, row = cell / 3;
    const TRect area = RectOf(xs[column], ys[row], xs[column + 1], ys[row + 1]);
    // The corners and the outer edges hold to the outer side.
    const int32_t halign = column == 1 ? border_haligns_[static_cast<size_t>(cell)] : (column == 2 ? 2 : 0);
    const int32_t valign = row == 1 ? border_valigns_[static_cast<size_t>(cell)] : (row == 2 ? 2 : 0);
    TileInto(surface, border_pictures_[static_cast<size_t>(cell)], area, halign, valign, alpha_);
  }
}

void TOrvaCustomListBox::Draw(TCustomDIBX& surface) {
  // Children are drawn even when the box itself is hidden or empty.
  if (OwnVisible() && GetHeight() > 0 && GetWidth() > 0) {
    const TRect old = surface.GetClipRect();
    const TRect clip = Intersect(old, GetBoundsRect());
    if (!clip.IsEmpty()) {
      surface.SetClipRect(clip);
      EnsureLabels();
      const Geometry g = Measure();
      const int64_t left = GetScreenLeft(), top = GetScreenTop();
      DrawFrame(surface, RectOf(left, top, left + GetWidth(), top + full_height_));
      // Labels draw onto whatever surface is passed in on each call.
      normal_->Target = &surface;
      hover_->Target = &surface;
      const int32_t check_width = PictureWidth(check_picture_);
      const int32_t last = std::min(ItemCount(), top_index_ + VisibleRows());
      for (int32_t i = top_index_; i < last; ++i) {
        const RowFlags& flags = flags_[static_cast<size_t>(i)];
        if (!flags.visible) continue;
        // A row's y comes from its place in the window, so hidden rows leave gaps; rows below the
        // clip end the loop.
        const int64_t y = int64_t{g.rows.Top} + int64_t{i - top_index_} * row_height_;
        if (y >= clip.Bottom) break;
        const bool hovered = i == current_;
        if (hovered) FillArea(surface, RectOf(g.rows.Left, y, g.rows.Right, y + row_height_), hover_color_, alpha_);
        if (flags.checked && check_picture_.IsValid(0)) {
          TileInto(surface, check_picture_, RectOf(g.rows.Left, y, int64_t{g.rows.Left} + check_width, y + row_height_),
                   0, 0, alpha_);
        }
        TQnLabelList& labels = hovered ? *hover_ : *normal_;
        // Labels are indexed from the top index, matching EnsureLabels.
        TQnLabelDIB* label = labels.Label(i - top_index_);
        if (label == nullptr) continue;
        const int64_t from = int64_t{g.rows.Left} + check_width, to = g.rows.Right;
        int64_t x = from;
        // Alignment is within the row area right of the check column.
        if (halign_ == 1) x = from + (to - from - label->Width) / 2;
        if (halign_ == 2) x = to - label->Width;
        labels.Draw(*label, Clamp32(x), Clamp32(y));
      }
      // The bar is drawn over the rows; the thumb is the scroll picture tiled, or a plain fill
      // without one.
      if (!g.bar.IsEmpty()) {
        FillArea(surface, g.track, static_cast<int32_t>(kTrackColor), alpha_);
        FillArea(surface, g.up, static_cast<int32_t>(kBarColor), alpha_);
        FillArea(surface, g.down, static_cast<int32_t>(kBarColor), alpha_);
        if (scroll_picture_.IsValid(0)) {
          TileInto(surface, scroll_picture_, g.thumb, 0, 0, alpha_);
        } else {
          FillArea(surface, g.thumb, static_cast<int32_t>(kBarColor), alpha_);
        }
      }
      surface.SetClipRect(old);
    }
  }
  DrawChildren(surface);
}

void TOrvaCustomListBox::WriteTo(ByteWriter& writer) const {
  TOrvaControl::WriteTo(writer);
  writer.String(text_);
  auto* self = const_cast<TOrvaCustomListBox*>(this);
  // EnsureLabels runs through a cast away of const so both label lists exist to be written.
  self->EnsureLabels();
  normal_->Write(writer);
  hover_->Write(writer);
  for (const std::string& source : border_sources_) writer.String(source);
  for (int32_t align : border_haligns_) writer.I32(align);
  for (int32_t align : border_valigns_) writer.I32(align);
  writer.String(scroll_source_);
  writer.String(check_source_);
  // The order of these values must match the list in ReadFrom.
  for (int32_t v : {border_width_,
                    border_color_,
                    alpha_,
                    margin_x_,
                    margin_y_,
                    halign_,
                    row_count_,
                    top_index_,
                    index_,
                    font_height_,
                    font_style_,
                    line_space_,
                    font_color_,
                    font_border_color_,
                    font_border_,
                    font_shadow_,
                    font_shadow_color_,
                    font_hover_style_,
                    font_hover_color_,
                    font_hover_border_,
                    font_hover_border_color_,
                    font_hover_shadow_,
                    font_hover_shadow_color_,
                    hover_color_}) {
    writer.I32(v);
  }
  writer.String(font_name_);
  writer.Bool(anti_alias_);
  writer.Bool(paused_);
  writer.Bool(width_given_);
  for (const std::string* event : {&on_select_, &on_map_in_, &on_map_out_, &on_idle_}) writer.String(*event);
  // The row count is followed by one byte per row: 1 checked, 2 enabled, 4 visible.
  writer.I32(ItemCount());
  for (const RowFlags& row : flags_) {
    writer.U8(static_cast<uint8_t>((row.checked ? 1 : 0) | (row.enabled ? 2 : 0) | (row.visible ? 4 : 0)));
  }
}

void TOrvaCustomListBox::ReadFrom(ByteReader& reader, int32_t version) {
  TOrvaControl::ReadFrom(reader, version);
  // Records older than the list box record version hold only the control fields.
  if (version < kListBoxRecordVersion) return;
  std::string text = reader.String();
  // The label lists' records keep the look the rows had; the fields below set it again.
  TQnLabelList scratch;
  scratch.Read(reader, version);
  scratch.Read(reader, version);
  for (std::string& source : border_sources_) source = reader.String();
  for (int32_t& align : border_haligns_) align = reader.I32();
  for (int32_t& align : border_valigns_) align = reader.I32();
  scroll_source_ = reader.String();
  check_source_ = reader.String();
  for (int32_t* v : {&border_width_,
                     &border_color_,
                     &alpha_,
                     &margin_x_,
                     &margin_y_,
                     &halign_,
                     &row_count_,
                     &top_index_,
                     &index_,
                     &font_height_,
                     &font_style_,
                     &line_space_,
                     &font_color_,
                     &font_border_color_,
                     &font_border_,
                     &font_shadow_,
                     &font_shadow_color_,
                     &font_hover_style_,
                     &font_hover_color_,
                     &font_hover_border_,
                     &font_hover_border_color_,
                     &font_hover_shadow_,
                     &font_hover_shadow_color_,
                     &hover_color_}) {
    *v = reader.I32();
  }
  // A negative stored row count is taken as 0, showing every row.
  row_count_ = std::max(row_count_, 0);
  font_name_ = reader.String();
  anti_alias_ = reader.Bool();
  paused_ = reader.Bool();
  width_given_ = reader.Bool();
  for (std::string* event : {&on_select_, &on_map_in_, &on_map_out_, &on_idle_}) *event = reader.String();
  const int32_t count = reader.Count(1);
  std::vector<uint8_t> stored(static_cast<size_t>(count));
  for (uint8_t& row : stored) row = reader.U8();
  // The pictures are loaded before SetText so its Layout measures with them.
  for (size_t cell = 0; cell < border_sources_.size(); ++cell) {
    LoadPicture(border_pictures_[cell], border_sources_[cell]);
  }
  LoadPicture(scroll_picture_, scroll_source_);
  LoadPicture(check_picture_, check_source_);
  // The top index and width are kept because SetText relayouts, which may clamp the top and
  // recompute the width.
  const int32_t top = top_index_;
  const int32_t width = GetWidth();
  SetText(std::move(text));
  if (width_given_) TOrvaControl::SetWidth(width);
  // Stored flags apply to as many rows as both the record and the new text have; extra rows keep
  // the defaults.
  for (size_t i = 0; i < stored.size() && i < flags_.size(); ++i) {
    flags_[i] = RowFlags{(stored[i] & 1) != 0, (stored[i] & 2) != 0, (stored[i] & 4) != 0};
  }
  // The saved top index is put back within the new row range.
  top_index_ = std::clamp(top, 0, MaxTop());
}

}  // namespace orva
