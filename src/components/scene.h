#pragma once
// TOrvaBaseList: the scene, the one container of every component. It owns two screen bases (the
// front one shown, the back one where the next screen is built), registers and names components,
// runs the per-frame update with deferred deletion, routes mouse and keys, keeps the keyboard
// focus, draws the dirty parts of both bases, and holds the events components raise until the
// call manager runs them.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "components/clip_list.h"
#include "components/orva_control.h"
#include "render/dibx.h"

namespace orva {

class TFontPixelManager;
class TMosaCollection;
class TParamCollection;
class TTimerList;
class TOrvaBaseList;
class TOrvaNewHistory;
class TOrvaReadList;

// A screen base: the root control of one screen, with its surface, dirty list and mouse state.
class TOrvaBase : public TOrvaControl {
 public:
  TOrvaBase(TOrvaBaseList* scene, std::string name);
  bool IsBase() const override { return true; }
  bool GetVisible() const override { return OwnVisible(); }
  TCustomDIBX* GetOwnSurface() const override { return surface_.get(); }
  TDIBX& Surface() { return *surface_; }
  TClipList& Dirty() { return dirty_; }
  // Resizes the surface; everything becomes dirty.
  void Resize(int32_t width, int32_t height);
  // Redraws the dirty rectangles into the surface.
  void DrawDirty();
  void WantsFullRedraw();

  struct Mouse {
    int32_t x = 0, y = 0;
    bool left_pending = false, left_latched = false;
    bool right_pending = false, right_latched = false;
    bool left_held = false, right_held = false;
    bool moved = false;
    bool left_capture = false, right_capture = false;
    TOrvaControl* hover = nullptr;
    bool wheel_down_pending = false, wheel_down_latched = false;
    bool wheel_up_pending = false, wheel_up_latched = false;
    std::string cursor;
  };
  Mouse mouse;

 private:
  std::unique_ptr<TDIBX> surface_;
  TClipList dirty_;
};

class TOrvaBaseList {
 public:
  explicit TOrvaBaseList(TTimerList& events);
  ~TOrvaBaseList();
  TOrvaBaseList(const TOrvaBaseList&) = delete;
  TOrvaBaseList& operator=(const TOrvaBaseList&) = delete;

  TTimerList& Events() { return *events_; }
  // The picture cache and the variable store the components use; without them (tools, tests)
  // pictures show nothing and component expressions yield nothing.
  void SetImageCache(TMosaCollection* cache) { image_cache_ = cache; }
  TMosaCollection* ImageCache() const { return image_cache_; }
  // The player's one glyph cache, through which captions draw their text (none: they show nothing).
  // A source is asked once, when text is first drawn, so that runs without text never load fonts.
  void SetGlyphCache(TFontPixelManager* cache) { glyph_cache_ = cache; }
  void SetGlyphCacheSource(std::function<TFontPixelManager*()> source) { glyph_source_ = std::move(source); }
  TFontPixelManager* GlyphCache() {
    if (glyph_cache_ == nullptr && glyph_source_) glyph_cache_ = std::exchange(glyph_source_, nullptr)();
    return glyph_cache_;
  }
  void SetVariableStore(TParamCollection* store) { store_ = store; }
  TParamCollection* VariableStore() const { return store_; }
  // The message history and the read marks, created with the scene; they outlive its resets.
  TOrvaNewHistory& History() { return *history_; }
  TOrvaReadList& ReadMarks() { return *read_marks_; }
  // Where message boxes report each page they begin to show (one line); none: nowhere.
  void SetTextEcho(std::function<void(const std::string&)> echo) { text_echo_ = std::move(echo); }
  const std::function<void(const std::string&)>& TextEcho() const { return text_echo_; }
  // The length of the current frame turn, as the input step was given it.
  uint32_t FrameElapsed() const { return frame_elapsed_; }

  // Bases.
  TOrvaBase& Base(int index) { return *bases_[index & 1]; }
  int FrontIndex() const { return front_; }
  TOrvaBase& FrontBase() { return *bases_[front_]; }
  TOrvaBase& BackBase() { return *bases_[front_ ^ 1]; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  void SetSize(int32_t width, int32_t height);
  // Makes base index the front one; with restart both bases are redrawn whole. The focus leaves
  // a base that is no longer in front.
  void SwitchFront(int index, bool restart);

  // Registration and names.
  // The factory: a new component of the type code (masked with 0x7F), registered and named;
  // nullptr for codes no component has; EOrvaError naming the type for types not built.
  TOrvaObject* CreateComponent(uint8_t code);
  template <typename Component>
  Component* Create() {
    auto owned = std::make_unique<Component>(this);
    Component* raw = owned.get();
    Register(std::move(owned));
    return raw;
  }
  const std::vector<std::unique_ptr<TOrvaObject>>& Items() const { return items_; }
  bool IsRegistered(const TOrvaObject* item) const;
  TOrvaObject* FindItem(const std::string& name) const;
  TOrvaControl* FindControl(const std::string& name) const;
  std::string UniqueName(const std::string& prefix) const;
  int IndexOfName(const std::string& name) const;
  // Names of the items of a type (0: any) under a parent (any_parent: every parent); their count.
  int ListNames(std::vector<std::string>& names, uint8_t type, const TOrvaControl* parent, bool any_parent) const;
  // Another item than self bearing exactly this (non-empty) name, or nullptr.
  TOrvaObject* OtherNamed(const std::string& name, const TOrvaObject* self) const;
  // Gives the item the name, keeping the name index (no uniqueness rule).
  void Rename(TOrvaObject& item, std::string name);

  // Deletion.
  void ScheduleDelete(TOrvaObject& item);
  bool IsDeletePending(const TOrvaObject& item) const;
  // Destroys the item (and a control's children) now.
  void Destroy(TOrvaObject& item);
  // Removes every component and event; fresh bases (the game reset).
  void Reset();

  // Frame turn.
  void InputStep(uint32_t elapsed_ms);
  void Update();
  void Draw();
  void ClearDirty();
  void AddDirtyRect(TOrvaBase& base, const TRect& rect);
  // The last hit test under a still pointer is reused until something could change its answer:
  // a change of a control's area under the pointer (every such change invalidates the area), or
  // a change of order, mouse transparency, parents, screens or components, which forget it.
  void AreaChanged(const TOrvaBase& base, const TRect& area);
  void ForgetHit() { hit_known_ = false; }

  // Window input.
  void KeyDown(int32_t code);
  void KeyUp(int32_t code);
  enum class Button : uint8_t { kLeft, kRight };
  void MouseDown(Button button);
  void MouseUp();
  void MouseMoveTo(int32_t x, int32_t y);
  void Wheel(bool up);
  // The player went to the background: no key and no button counts as held or pressed any more.
  void ClearInput();
  // The scenario moves the pointer: the position reaches the scene at the next input step.
  // The window moves the mouse pointer there too, when one is attached.
  void RequestPointer(int32_t x, int32_t y) {
    pointer_request_ = std::pair(x, y);
    if (pointer_mover_) pointer_mover_(x, y);
  }
  // Where the pointer was last asked to go, until the input step takes it.
  const std::optional<std::pair<int32_t, int32_t>>& PendingPointer() const { return pointer_request_; }
  void SetPointerMover(std::function<void(int32_t x, int32_t y)> mover) { pointer_mover_ = std::move(mover); }

  // Queries for the scenario.
  bool KeyHeld(int32_t code) const { return code >= 0 && code < 256 && keys_.held[code]; }
  bool KeyClicked(int32_t code) const { return code >= 0 && code < 256 && keys_.clicked_last[code]; }
  bool KeyRepeated(int32_t code) const { return code >= 0 && code < 256 && keys_.repeated_last[code]; }
  bool LeftPush() const;
  bool RightPush() const;

  // Focus.
  TOrvaControl* Focus() const { return focus_; }
  void SetFocus(TOrvaControl* control);
  void RequestFocusRecompute() { focus_recompute_ = true; }
  bool SoundOn() const { return sound_on_; }
  void SetSoundOn(bool on) { sound_on_ = on; }

  // Called by a component whose UpdateIdle changed.
  void UpdateIdleChanged(const TOrvaObject& item);

  // Called by a control's destructor: no reference to it stays.
  void Forget(const TOrvaControl& control);

  // Components that close on a right click anywhere on their screen (menus, map images): they
  // join when made and leave when freed; the input step offers them the right press in order.
  void AddRightClickCloser(TOrvaControl& control);
  const std::vector<TOrvaControl*>& RightClickClosers() const { return rclick_closers_; }
  // The 2 x 2 black-and-white checker that highlighted controls are overlaid with.
  TDIBX& HighlightPattern();

  // Save data: the whole scene. A damaged record raises EOrvaError and leaves the scene as it was.
  void WriteTo(ByteWriter& writer) const;
  void ReadFrom(ByteReader& reader, int32_t version);
  // ReadFrom in two steps, for a load that reads more before the scene may change: a fresh scene
  // on its own event list reads the record, and TakeOver later moves it into this one.
  std::unique_ptr<TOrvaBaseList> ReadFresh(ByteReader& reader, int32_t version, TTimerList& events) const;
  void TakeOver(TOrvaBaseList& other);

 private:
  void Register(std::unique_ptr<TOrvaObject> item);
  void MakeBases();
  void RouteMouse(TOrvaBase& base);
  void CloseOnRightClick(TOrvaBase& base);
  void ReadInto(ByteReader& reader, int32_t version);
  void NameIndexAdd(const std::string& name);
  void NameIndexRemove(const std::string& name);

  TTimerList* events_;
  TMosaCollection* image_cache_ = nullptr;
  TFontPixelManager* glyph_cache_ = nullptr;
  std::function<TFontPixelManager*()> glyph_source_;
  TParamCollection* store_ = nullptr;
  std::unique_ptr<TOrvaNewHistory> history_;
  std::unique_ptr<TOrvaReadList> read_marks_;
  std::function<void(const std::string&)> text_echo_;
  uint32_t frame_elapsed_ = 0;
  std::array<std::unique_ptr<TOrvaBase>, 2> bases_;
  int32_t width_ = 8, height_ = 8;
  int front_ = 0;
  std::vector<std::unique_ptr<TOrvaObject>> items_;
  // Beside each item, whether the update passes it by (its UpdateIdle): the update reads this
  // compact row instead of visiting every still component.
  std::vector<uint8_t> update_idle_;
  std::vector<TOrvaObject*> pending_;
  std::unordered_map<std::string, int> name_counts_;
  size_t update_position_ = 0;
  struct Keys {
    std::array<bool, 256> held{}, clicked{}, clicked_last{}, repeated{}, repeated_last{};
    std::array<int32_t, 256> countdown{};
    bool went_down = false, went_up = false, repeated_flag = false;
  } keys_;
  bool sound_on_ = true;
  std::optional<std::pair<int32_t, int32_t>> pointer_request_;
  std::function<void(int32_t, int32_t)> pointer_mover_;
  TOrvaControl* focus_ = nullptr;
  bool focus_recompute_ = false;
  bool hit_known_ = false;
  TOrvaControl* last_hit_ = nullptr;
  std::vector<TOrvaControl*> rclick_closers_;
  std::unique_ptr<TDIBX> highlight_pattern_;
};

}  // namespace orva
