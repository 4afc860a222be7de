#pragma once
// TOrvaCustomListBox: rows of plain text, one per line of PR_TEXT, drawn in a frame with a scroll
// bar when they do not all fit.
//
// Layout (from the top-left corner, all in pixels):
//   - the frame: BorderWidth on every side. With border pictures, the corner cells sit in the
//     corners and the edge and centre cells are tiled over their strips, each tiling starting at
//     the side its alignment names (HA_LEFT/VA_TOP the left or top, HA_CENTER/VA_CENTER centred,
//     HA_RIGHT/VA_BOTTOM the right or bottom); without them the frame is BorderColor and the
//     inside is Color (-1: nothing);
//   - inside the frame, MarginX and MarginY on every side, then the rows, each the label height
//     plus LineSpace high; RowCount rows are shown from TopIndex (every row when RowCount is 0);
//   - a row starts with a column as wide as the check picture when there is one (the picture is
//     drawn in it for checked rows), then the label aligned by HAlign; the hovered row is filled
//     with HoverColor (-1: nothing) and drawn with the hover look;
//   - the scroll bar, when rows are hidden, stands at the right inside the frame: as wide as the
//     scroll picture (12 without one), an arrow square at each end, the thumb between them sized
//     by the share of rows shown; the scroll picture, when given, is drawn at the thumb.
// Width is the scenario's when it sets one, else the widest row plus margins, frame and scroll
// bar; Height follows the rows shown. Hidden rows are left blank and disabled rows cannot be
// hovered or chosen.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "components/item_list.h"
#include "components/orva_control.h"
#include "components/orva_image_list.h"
#include "text/label_list.h"

namespace orva {

class TOrvaCustomListBox : public TOrvaControl, public ItemList {
 public:
  // Scroll-bar interaction.
  enum class Scroll : int8_t { kNone = -1, kThumb = 0, kUp = 1, kDown = 2, kPageUp = 3, kPageDown = 4, kRows = 5 };

  // Saves before this version end at the control's record.
  static constexpr int32_t kListBoxRecordVersion = 104;

  explicit TOrvaCustomListBox(TOrvaBaseList* scene);
  ~TOrvaCustomListBox() override;

  static const PropertyRows& ClassRows();
  const PropertyRows& Rows() const override { return ClassRows(); }

  std::string GetText() const { return text_; }
  void SetText(std::string v);
  const std::vector<std::string>& RowTexts() const { return rows_; }
  int32_t GetCount() const { return ItemCount(); }
  int32_t GetIndex() const { return index_; }
  void SetIndex(int32_t v) { index_ = v; }
  int32_t GetRowCount() const { return row_count_; }
  void SetRowCount(int32_t v);
  int32_t GetTopIndex() const { return top_index_; }
  void SetTopIndex(int32_t v);
  int32_t CurrentRow() const { return current_; }
  Scroll ScrollState() const { return scroll_; }
  int32_t GetOrigHeight() const { return full_height_; }

#define ORVA_LISTBOX_INT(Name, field)         \
  int32_t Get##Name() const { return field; } \
  void Set##Name(int32_t v) {                 \
    field = v;                                \
    StyleChanged();                           \
  }
  ORVA_LISTBOX_INT(BorderWidth, border_width_)
  ORVA_LISTBOX_INT(BorderColor, border_color_)
  ORVA_LISTBOX_INT(Alpha, alpha_)
  ORVA_LISTBOX_INT(MarginX, margin_x_)
  ORVA_LISTBOX_INT(MarginY, margin_y_)
  ORVA_LISTBOX_INT(HAlign, halign_)
  ORVA_LISTBOX_INT(FontHeight, font_height_)
  ORVA_LISTBOX_INT(FontStyle, font_style_)
  ORVA_LISTBOX_INT(LineSpace, line_space_)
  ORVA_LISTBOX_INT(FontColor, font_color_)
  ORVA_LISTBOX_INT(FontBorderColor, font_border_color_)
  ORVA_LISTBOX_INT(FontBorder, font_border_)
  ORVA_LISTBOX_INT(FontShadow, font_shadow_)
  ORVA_LISTBOX_INT(FontShadowColor, font_shadow_color_)
  ORVA_LISTBOX_INT(FontHoverStyle, font_hover_style_)
  ORVA_LISTBOX_INT(FontHoverColor, font_hover_color_)
  ORVA_LISTBOX_INT(FontHoverBorder, font_hover_border_)
  ORVA_LISTBOX_INT(FontHoverBorderColor, font_hover_border_color_)
  ORVA_LISTBOX_INT(FontHoverShadow, font_hover_shadow_)
  ORVA_LISTBOX_INT(FontHoverShadowColor, font_hover_shadow_color_)
  ORVA_LISTBOX_INT(HoverColor, hover_color_)
#undef ORVA_LISTBOX_INT
  std::string GetFontName() const { return font_name_; }
  void SetFontName(std::string v) {
    font_name_ = std::move(v);
    StyleChanged();
  }
  bool GetAntiAlias() const { return anti_alias_; }
  void SetAntiAlias(bool v) {
    anti_alias_ = v;
    StyleChanged();
  }
  bool GetPaused() const override { return paused_; }
  void SetPaused(bool v) { paused_ = v; }
  void SetWidth(int32_t v) override;

  // The nine border cells (0 .. 8: TL, TC, TR, CL, CC, CR, BL, BC, BR) and their alignments: the
  // middle column (1, 4, 7) has horizontal ones, the middle row (3, 4, 5) vertical ones.
  std::string GetBorderSource(int cell) const { return border_sources_[static_cast<size_t>(cell)]; }
  void SetBorderSource(int cell, std::string v);
  int32_t GetBorderHAlign(int cell) const { return border_haligns_[static_cast<size_t>(cell)]; }
  void SetBorderHAlign(int cell, int32_t v);
  int32_t GetBorderVAlign(int cell) const { return border_valigns_[static_cast<size_t>(cell)]; }
  void SetBorderVAlign(int cell, int32_t v);
  template <int Cell>
  std::string GetBorderSourceOf() const {
    return GetBorderSource(Cell);
  }
  template <int Cell>
  void SetBorderSourceOf(std::string v) {
    SetBorderSource(Cell, std::move(v));
  }
  template <int Cell>
  int32_t GetBorderHAlignOf() const {
    return GetBorderHAlign(Cell);
  }
  template <int Cell>
  void SetBorderHAlignOf(int32_t v) {
    SetBorderHAlign(Cell, v);
  }
  template <int Cell>
  int32_t GetBorderVAlignOf() const {
    return GetBorderVAlign(Cell);
  }
  template <int Cell>
  void SetBorderVAlignOf(int32_t v) {
    SetBorderVAlign(Cell, v);
  }
  std::string GetScrollSource() const { return scroll_source_; }
  void SetScrollSource(std::string v);
  std::string GetCheckSource() const { return check_source_; }
  void SetCheckSource(std::string v);

#define ORVA_LISTBOX_EVENT(Name, field)           \
  std::string Get##Name() const { return field; } \
  void Set##Name(std::string v) { field = std::move(v); }
  ORVA_LISTBOX_EVENT(OnSelect, on_select_)
  ORVA_LISTBOX_EVENT(OnMapIn, on_map_in_)
  ORVA_LISTBOX_EVENT(OnMapOut, on_map_out_)
#undef ORVA_LISTBOX_EVENT
  std::string GetOnIdle() const override { return on_idle_; }
  void SetOnIdle(std::string v) { on_idle_ = std::move(v); }

  // ItemList.
  int32_t ItemCount() const override { return static_cast<int32_t>(rows_.size()); }
  bool GetItemState(int32_t index, State state, bool& value) const override;
  bool SetItemState(int32_t index, State state, bool value) override;

  // Measures the rows and sizes the box after them.
  void Layout();
  // The rows shown at once, and the height of one.
  int32_t VisibleRows() const;
  int32_t RowHeight() const { return row_height_; }

  void MouseMove(int32_t x, int32_t y) override;
  void MouseLeave() override;
  void MouseLeftDown(int32_t x, int32_t y) override;
  void MouseLeftUp(int32_t x, int32_t y) override;
  void MouseDrag(int32_t x, int32_t y) override;
  void KeyRepeat() override;

  void Draw(TCustomDIBX& surface) override;
  bool Update() override;
  void WriteTo(ByteWriter& writer) const override;
  void ReadFrom(ByteReader& reader, int32_t version) override;

 protected:
  // A row was chosen (pressed, or Enter on the hovered one).
  virtual void RowChosen(int32_t row) { (void)row; }
  // Whether input is taken: not paused and not suppressed.
  bool TakesInput() const { return !paused_ && !IsEventSuppressed(); }
  void ChangeRow(int32_t row);
  std::vector<std::string> RowParams(int32_t row) const;
  // Marks the labels for measuring again before the next layout or drawing.
  void StyleChanged();
  void set_full_height(int32_t height) { full_height_ = height; }

 private:
  struct RowFlags {
    bool checked = false, enabled = true, visible = true;
  };
  struct Geometry {
    TRect inner;     // inside the frame (screen)
    TRect rows;      // where rows are drawn (screen)
    TRect bar;       // the scroll bar, empty without one
    TRect up, down;  // its arrows
    TRect track;     // between the arrows
    TRect thumb;
  };
  Geometry Measure() const;
  // Gives the labels the look of the rows (the hover look with hover).
  void StyleLabels(TQnLabelList& list, bool hover) const;
  // The number of rows from TopIndex that have labels: those shown, at most a screen's worth.
  int32_t WindowSize() const;
  // Makes the labels of the rows shown, measured.
  void EnsureLabels();
  static void MeasureLabels(TQnLabelList& list);
  int32_t RowHeightOf(int32_t label_height) const;
  // The widest row in either look.
  int32_t WidestRow();
  int32_t RowAt(int32_t x, int32_t y, const Geometry& g) const;
  int32_t MaxTop() const;
  void ScrollStep(Scroll part);
  void DragThumb(int32_t y);
  void DrawFrame(TCustomDIBX& surface, const TRect& outer);
  void LoadPicture(TOrvaImageList& list, const std::string& source);

  std::string text_;
  std::vector<std::string> rows_;
  std::vector<RowFlags> flags_;
  std::unique_ptr<TQnLabelList> normal_, hover_;
  bool labels_stale_ = true;
  int32_t widest_ = -1;
  std::array<std::string, 9> border_sources_;
  std::array<int32_t, 9> border_haligns_{}, border_valigns_{};
  std::array<TOrvaImageList, 9> border_pictures_;
  std::string scroll_source_, check_source_;
  TOrvaImageList scroll_picture_, check_picture_;
  int32_t border_width_ = 0, border_color_ = -1, alpha_ = 255, margin_x_ = 0, margin_y_ = 0, halign_ = 0;
  int32_t row_count_ = 0, top_index_ = 0, index_ = -1;
  std::string font_name_;
  int32_t font_height_ = 16, font_style_ = 0, line_space_ = 0, font_color_ = 0xFFFFFF, font_border_color_ = 0,
          font_border_ = 0, font_shadow_ = 0, font_shadow_color_ = 0;
  int32_t font_hover_style_ = 0, font_hover_color_ = 0xFFFFFF, font_hover_border_ = 0, font_hover_border_color_ = 0,
          font_hover_shadow_ = 0, font_hover_shadow_color_ = 0, hover_color_ = -1;
  bool anti_alias_ = false;
  bool paused_ = false;
  bool width_given_ = false;
  std::string on_select_, on_map_in_, on_map_out_, on_idle_;
  int32_t current_ = -1;
  int32_t row_height_ = 16;
  int32_t full_height_ = 0;
  Scroll scroll_ = Scroll::kNone;
  int32_t drag_offset_ = 0;
  int32_t repeat_countdown_ = 0;
};

}  // namespace orva
