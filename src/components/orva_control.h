#pragma once
// TOrvaControl: a visual component — geometry relative to its parent, a parent and ordered
// children, mouse, key and focus events, a clip rectangle, and the position a running film
// writes. Children are drawn in list order (later is higher).

#include <cstdint>
#include <string>
#include <vector>

#include "components/orva_object.h"
#include "core/rect.h"

namespace orva {

class TCustomDIBX;
class TOrvaBase;

// Mouse transparency (PR_IGNOREMOUSE).
inline constexpr uint8_t IM_NONE = 0, IM_ALL = 1, IM_CLICK = 2, IM_LCLICK = 3, IM_RCLICK = 4;
// A set of IM_ values, one bit each.
using MouseSet = uint8_t;
constexpr MouseSet MouseSetOf(std::initializer_list<uint8_t> values) {
  MouseSet set = 0;
  for (uint8_t v : values) set = static_cast<MouseSet>(set | (1u << v));
  return set;
}

class TOrvaControl : public TOrvaObject {
 public:
  explicit TOrvaControl(TOrvaBaseList* scene);
  ~TOrvaControl() override;

  static const PropertyRows& ClassRows();
  const PropertyRows& Rows() const override { return ClassRows(); }
  TOrvaControl* AsControl() override { return this; }
  virtual bool IsBase() const { return false; }
  virtual bool IsCabinet() const { return false; }
  // Whether drawing the control paints every pixel of area (screen coordinates) opaquely, so that
  // nothing under it needs drawing there. Only the types that surely do say so.
  virtual bool PaintsOpaquely(const TRect& /*area*/) const { return false; }

  void SetName(std::string name) override;
  void SetPriority(int32_t priority) override;
  void SetPriorityOffset(int32_t offset) override;

  // Geometry.
  int32_t GetLeft() const { return left_; }
  int32_t GetTop() const { return top_; }
  virtual int32_t GetWidth() const { return width_; }
  virtual int32_t GetHeight() const { return height_; }
  void SetLeft(int32_t v);
  void SetTop(int32_t v);
  virtual void SetWidth(int32_t v);
  virtual void SetHeight(int32_t v);
  void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height);
  int32_t GetOffsetX() const { return offset_x_; }
  int32_t GetOffsetY() const { return offset_y_; }
  void SetOffsetX(int32_t v);
  void SetOffsetY(int32_t v);
  int32_t GetPlusX() const { return plus_x_; }
  int32_t GetPlusY() const { return plus_y_; }
  void SetPlusX(int32_t v);
  void SetPlusY(int32_t v);
  int32_t MotionLeft() const { return motion_left_; }
  int32_t MotionTop() const { return motion_top_; }
  bool GetPosZoomed() const { return pos_zoomed_; }
  void SetPosZoomed(bool v);
  int32_t GetClipLeft() const { return clip_left_; }
  int32_t GetClipTop() const { return clip_top_; }
  int32_t GetClipWidth() const { return clip_width_; }
  int32_t GetClipHeight() const { return clip_height_; }
  void SetClipLeft(int32_t v);
  void SetClipTop(int32_t v);
  void SetClipWidth(int32_t v);
  void SetClipHeight(int32_t v);
  virtual int32_t GetColor() const { return color_; }
  virtual void SetColor(int32_t v);

  // What position arithmetic reads of the concrete types.
  virtual int32_t GetZoomX() const { return 256; }
  virtual int32_t GetZoomY() const { return 256; }
  virtual bool GetFlipH() const { return false; }
  virtual bool GetFlipV() const { return false; }
  virtual int32_t GetScrollX() const { return 0; }
  virtual int32_t GetScrollY() const { return 0; }
  virtual TCustomDIBX* GetOwnSurface() const { return nullptr; }
  bool HasMotion() const { return false; }

  // Screen positions are kept until the control or an ancestor moves: setters of anything that
  // moves a control (its geometry, its parent, and in the concrete types zoom, mirroring and
  // scrolling) call ForgetScreenPosition.
  int32_t GetScreenLeft() const;
  int32_t GetScreenTop() const;
  void ForgetScreenPosition();
  int32_t GetLocalLeft() const;
  int32_t GetLocalTop() const;
  // The rectangle the control covers on screen (a turned picture covers its bounding box).
  virtual TRect GetBoundsRect() const;
  // The clip rectangle in screen coordinates; empty when it clips nothing.
  TRect ScreenClipRect() const;
  void ClientToScreen(int32_t& x, int32_t& y) const;
  void ScreenToClient(int32_t& x, int32_t& y) const;
  // Cuts rect to the control's bounds; whether anything is left.
  virtual bool IntersectsRect(TRect& rect) const;

  // Visibility: the own flag and the parent's (no parent reads false).
  virtual bool GetVisible() const;
  bool OwnVisible() const { return visible_; }
  virtual void SetVisible(bool v);
  // Visible, on the scene's front base, with every ancestor visible.
  bool IsShown() const;

  // Parent and children.
  TOrvaControl* Parent() const { return parent_; }
  std::string GetParentName() const;
  void SetParentName(std::string name);
  // Moves the control under another (no-op for itself, a descendant or the current parent).
  void SetParent(TOrvaControl* parent);
  const std::vector<TOrvaControl*>& Children() const { return children_; }
  void SortChildren();
  bool IsDescendantOf(const TOrvaControl* ancestor) const;
  TOrvaBase* GetBase() const;
  bool IsInCabinet() const override;
  // Called by the scene when the control is destroyed; detaches it from its parent.
  void DetachFromParent();

  // Mouse and keys.
  uint8_t IgnoreMouse() const { return ignore_mouse_; }
  int32_t GetIgnoreMouse() const { return ignore_mouse_; }
  void SetIgnoreMouse(int32_t v);
  std::string GetCursor() const { return cursor_; }
  void SetCursor(std::string v) { cursor_ = std::move(v); }
  virtual std::string EffectiveCursor() const { return cursor_; }
  bool GetHandleKey() const { return handle_key_; }
  void SetHandleKey(bool v);
  virtual bool GetAniPaused() const;
  virtual void SetAniPaused(bool v) { ani_paused_ = v; }
  // The control's own flag, as records keep it (a system child reads its owner's).
  bool OwnAniPaused() const { return ani_paused_; }
  bool GetHighlight() const { return highlight_; }
  void SetHighlight(bool v);
  virtual bool GetPlaying() const { return false; }

  virtual TOrvaControl* HitTest(int32_t x, int32_t y, MouseSet allowed);
  virtual void MouseLeftDown(int32_t x, int32_t y);
  virtual void MouseRightDown(int32_t x, int32_t y);
  virtual void MouseLeftUp(int32_t x, int32_t y);
  virtual void MouseRightUp(int32_t x, int32_t y);
  virtual void MouseMove(int32_t x, int32_t y);
  virtual void MouseEnter();
  virtual void MouseLeave();
  virtual void MouseDrag(int32_t, int32_t) {}
  virtual bool RightClickScrap() { return false; }
  virtual bool GetRClickScrap() const { return false; }
  virtual void KeyDown();
  virtual void KeyUp();
  virtual void KeyRepeat();
  virtual void FocusGained() {}
  // The topmost focusable control at or under this one.
  TOrvaControl* FindFocusable();

  // Drawing.
  void Invalidate();
  // Draws the control and its children into the surface, whose clip the parent has set.
  virtual void Draw(TCustomDIBX& surface);
  virtual void ChildRectChanged(const TRect& rect);
  virtual void PositionChanged();
  virtual void ClipChanged();
  virtual void EnterCabinet() {}
  virtual void LeaveCabinet() {}

  bool Update() override;
  void WriteTo(ByteWriter& writer) const override;
  void ReadFrom(ByteReader& reader, int32_t version) override;

  // Event strings.
#define ORVA_EVENT_STRING(Name, field)            \
  std::string Get##Name() const { return field; } \
  void Set##Name(std::string v) { (field) = std::move(v); }
  ORVA_EVENT_STRING(OnMouseMove, on_mouse_move_)
  ORVA_EVENT_STRING(OnMouseIn, on_mouse_in_)
  ORVA_EVENT_STRING(OnMouseOut, on_mouse_out_)
  ORVA_EVENT_STRING(OnLBtnDown, on_lbtn_down_)
  ORVA_EVENT_STRING(OnLBtnUp, on_lbtn_up_)
  ORVA_EVENT_STRING(OnRBtnDown, on_rbtn_down_)
  ORVA_EVENT_STRING(OnRBtnUp, on_rbtn_up_)
  ORVA_EVENT_STRING(OnWheelDown, on_wheel_down_)
  ORVA_EVENT_STRING(OnWheelUp, on_wheel_up_)
  ORVA_EVENT_STRING(OnKeyDown, on_key_down_)
  ORVA_EVENT_STRING(OnKeyUp, on_key_up_)
  ORVA_EVENT_STRING(OnKeyRepeat, on_key_repeat_)
  ORVA_EVENT_STRING(OnFocusIn, on_focus_in_)
  ORVA_EVENT_STRING(OnFocusOut, on_focus_out_)
#undef ORVA_EVENT_STRING

 protected:
  // A fill the control's own drawing puts under its children.
  struct Background {
    TRect rect;
    uint32_t value;
  };
  // Draws the children in list order, each clipped to its own clip rectangle, over the background
  // when one is given. Neither the background nor the children under a child that paints the whole
  // area opaquely are drawn.
  void DrawChildren(TCustomDIBX& surface, const Background* background = nullptr);
  // Whether the control, drawn within area, reaches every pixel of it: its rectangle and its own
  // clip rectangle both contain area.
  bool Reaches(const TRect& bounds, const TRect& area) const;
  void PriorityChanged() override;
  // The mouse position relative to the control, as event parameters.
  std::vector<std::string> MouseParams(int32_t x, int32_t y) const;

 private:
  int32_t ScreenAxis(bool vertical) const;
  void KeepScreenPosition() const;
  int32_t LocalAxis(bool vertical) const;
  void SetGeometry(int32_t& field, int32_t value, bool position);
  void SetClip(int32_t& field, int32_t value);
  void AddChild(TOrvaControl* child);
  void RemoveChild(TOrvaControl* child);
  // The children's drawn rectangles, kept beside the list so that drawing a dirty area reads one
  // compact row instead of every child: a child tells its parent when its rectangle may have
  // changed (it moved, resized, turned, showed or hid: Invalidate and ForgetScreenPosition), and
  // any change of the list itself or of this control's position drops the whole row.
  void ChildBoundsChanged(const TOrvaControl& child);
  void DropChildBounds() { child_bounds_valid_ = false; }
  void RefreshChildBounds();
  TRect DrawnBounds() const;
  void ReviseFocusAfterMove();

  // What every frame's walks (drawing, hit tests) read comes first, close together; the strings
  // that only events read come last.
  mutable bool screen_known_ = false;
  bool visible_ = true;
  uint8_t ignore_mouse_ = IM_NONE;
  bool pos_zoomed_ = false;
  bool highlight_ = false;
  bool ani_paused_ = false;
  bool handle_key_ = false;
  mutable int32_t screen_left_ = 0, screen_top_ = 0;
  int32_t left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  int32_t clip_left_ = 0, clip_top_ = 0, clip_width_ = 0, clip_height_ = 0;
  int32_t offset_x_ = 0, offset_y_ = 0;
  int32_t motion_left_ = 0, motion_top_ = 0;
  int32_t plus_x_ = 0, plus_y_ = 0;
  TOrvaControl* parent_ = nullptr;
  std::vector<TOrvaControl*> children_;
  std::vector<TRect> child_bounds_;
  std::vector<uint32_t> stale_slots_;
  bool child_bounds_valid_ = false;
  uint32_t slot_ = 0;  // the index in the parent's list when its row was last built
  int32_t color_ = 0;
  TRect stored_rect_{0, 0, 1, 1};
  std::string cursor_;
  std::string on_mouse_move_, on_mouse_in_, on_mouse_out_, on_lbtn_down_, on_lbtn_up_, on_rbtn_down_, on_rbtn_up_,
      on_wheel_down_, on_wheel_up_;
  std::string on_key_down_, on_key_up_, on_key_repeat_, on_focus_in_, on_focus_out_;
};

// Sibling order: 0x01 0x01 last, other 0x01 names first, then priority plus offset, then name.
bool SortsBefore(const TOrvaObject& a, const TOrvaObject& b);

}  // namespace orva
