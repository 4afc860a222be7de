/*
 * Implements the preview menu. Load reads the source file through the scene's image cache into
 * file_, sizes the canvas from it and builds one Item per entry, each with a picture list and a
 * hover list. Mouse moves hit-test the items from the topmost down and move current_, raising
 * map-out before map-in; a left press chooses the item, and a right click can cancel. Choosing
 * with auto-scrap, or cancelling, sets closing_, which suppresses events; Update then returns true
 * on its second call so the scene destroys the menu. Save records keep each item's states and
 * apply them again after the file is reloaded.
 */
#include "components/orva_prev_menu.h"

#include <algorithm>

#include "components/scene.h"
#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/error.h"
#include "images/mosa_collection.h"
#include "script/param_collection.h"

namespace orva {

TOrvaPrevMenu::TOrvaPrevMenu(TOrvaBaseList* scene) : TOrvaControl(scene) {
  if (scene != nullptr) scene->AddRightClickCloser(*this);
}

// The pictures let their cache items go before the component goes.
TOrvaPrevMenu::~TOrvaPrevMenu() { items_.clear(); }

const PropertyRows& TOrvaPrevMenu::ClassRows() {
  using C = TOrvaPrevMenu;
  // The rows extend the control's rows under LT_PREVMENU. Text and count have no setter, so they
  // are read-only.
  static const PropertyRows rows = ExtendRows(TOrvaControl::ClassRows(), LT_PREVMENU,
                                              {
                                                  Row<PR_SOURCE, &C::GetSource, &C::SetSource>(),
                                                  Row<PR_TEXT, &C::GetText, nullptr>(),
                                                  Row<PR_COUNT, &C::GetCount, nullptr>(),
                                                  Row<PR_AUTOSCRAP, &C::GetAutoScrap, &C::SetAutoScrap>(),
                                                  Row<PR_RCLICKSCRAP, &C::GetRClickScrap, &C::SetRClickScrap>(),
                                                  Row<PR_PAUSED, &C::GetPaused, &C::SetPaused>(),
                                                  Row<PR_ONMAPIN, &C::GetOnMapIn, &C::SetOnMapIn>(),
                                                  Row<PR_ONMAPOUT, &C::GetOnMapOut, &C::SetOnMapOut>(),
                                                  Row<PR_ONSELECT, &C::GetOnSelect, &C::SetOnSelect>(),
                                                  Row<PR_ONPLAYEND, &C::GetOnPlayEnd, &C::SetOnPlayEnd>(),
                                                  Row<PR_ONIDLE, &C::GetOnIdle, &C::SetOnIdle>(),
                                              });
  return rows;
}

void TOrvaPrevMenu::SetSource(std::string v) {
  source_ = std::move(v);
  // Assigning a source always reloads, even the same one, which resets current_ and every item's
  // states.
  Load();
}

void TOrvaPrevMenu::Load() {
  Invalidate();
  items_.clear();
  // Resetting to an empty file leaves a zero-size menu with no items when the file is missing.
  // current_ is cleared directly, so no map-out event is raised for the old item.
  file_ = TContSelList();
  current_ = -1;
  TOrvaBaseList* scene = Scene();
  TMosaCollection* cache = scene != nullptr ? scene->ImageCache() : nullptr;
  std::optional<std::string> bytes;
  // Without a cache or a source, bytes stays empty and the file stays default.
  if (cache != nullptr && !source_.empty()) bytes = cache->ReadFile(source_);
  if (bytes) {
    // A read error propagates out of Load: ReadFrom catches EOrvaError, while SetSource lets it
    // through.
    file_ = TContSelList::Read({reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()}, FolderOf(source_));
  }
  SetWidth(file_.width);
  SetHeight(file_.height);
  for (const TContSelButton& button : file_.items) {
    auto item = std::make_unique<Item>();
    for (auto [list, name] :
         {std::pair{&item->picture, &button.picture}, std::pair{&item->hover, &button.hover_picture}}) {
      if (cache != nullptr && !name->empty()) list->Load(*cache, this, *name, true);
      // An empty list gets index -1, so its IsValid checks fail and the item is skipped when
      // drawing and hit-testing.
      list->index = list->Count() > 0 ? 0 : -1;
    }
    items_.push_back(std::move(item));
  }
  Invalidate();
}

std::string TOrvaPrevMenu::GetText() const {
  std::string text;
  for (const TContSelButton& item : file_.items) {
    // The separator goes between names: items A and B give "A\r\nB", and no items give an empty
    // string.
    if (!text.empty()) text += "\r\n";
    text += item.name;
  }
  return text;
}

bool TOrvaPrevMenu::GetItemState(int32_t index, State state, bool& value) const {
  // An index out of range returns false and leaves value untouched.
  if (index < 0 || index >= ItemCount()) return false;
  const Item& item = *items_[static_cast<size_t>(index)];
  // Any state other than kCheck or kEnabled addresses visible.
  value = state == State::kCheck ? item.checked : state == State::kEnabled ? item.enabled : item.visible;
  return true;
}

bool TOrvaPrevMenu::SetItemState(int32_t index, State state, bool value) {
  if (index < 0 || index >= ItemCount()) return false;
  Item& item = *items_[static_cast<size_t>(index)];
  (state == State::kCheck ? item.checked : state == State::kEnabled ? item.enabled : item.visible) = value;
  // An item that can no longer be entered is left.
  if (index == current_ && (!item.enabled || !item.visible)) ChangeItem(-1);
  Invalidate();
  return true;
}

std::vector<std::string> TOrvaPrevMenu::ItemParams(int32_t index) const {
  // The caller must pass an index within file_.items; this method does not check it.
  return {file_.items[static_cast<size_t>(index)].name, std::to_string(index)};
}

int32_t TOrvaPrevMenu::ItemAt(int32_t x, int32_t y) {
  // The arithmetic is 64-bit so that subtracting the screen position from extreme coordinates
  // cannot overflow.
  const int64_t local_x = int64_t{x} - GetScreenLeft(), local_y = int64_t{y} - GetScreenTop();
  // The last item lies on top.
  for (int32_t i = ItemCount() - 1; i >= 0; --i) {
    Item& item = *items_[static_cast<size_t>(i)];
    // Hits use the plain picture's frame size, never the hover picture's, and need a valid
    // picture.
    if (!item.visible || !item.enabled || !item.picture.IsValid(item.picture.index)) continue;
    const TCustomDIBX& picture = item.picture.Data(item.picture.index).Picture();
    const TContSelButton& button = file_.items[static_cast<size_t>(i)];
    const int64_t px = local_x - button.x, py = local_y - button.y;
    // For example, with a button at (10,20) and a 50×30 picture, local (59,49) hits and local
    // (60,20) misses.
    if (px >= 0 && py >= 0 && px < picture.GetWidth() && py < picture.GetHeight()) return i;
  }
  return -1;
}

void TOrvaPrevMenu::ChangeItem(int32_t index) {
  // The same index returns early, so repeated moves within one item raise no events.
  if (index == current_) return;
  const int32_t old = current_;
  current_ = index;
  // Leaving the old item is raised before entering the new one.
  if (old >= 0) RaiseEvent(PR_ONMAPOUT, on_map_out_, ItemParams(old), EventRule::kEveryTime);
  if (index >= 0) RaiseEvent(PR_ONMAPIN, on_map_in_, ItemParams(index), EventRule::kEveryTime);
  Invalidate();
}

void TOrvaPrevMenu::MouseMove(int32_t x, int32_t y) {
  TOrvaControl::MouseMove(x, y);
  // While closing, events are suppressed and the hovered item stays put.
  if (!IsEventSuppressed()) ChangeItem(ItemAt(x, y));
}

void TOrvaPrevMenu::MouseLeave() {
  TOrvaControl::MouseLeave();
  if (!IsEventSuppressed()) ChangeItem(-1);
}

void TOrvaPrevMenu::Select() {
  // With no current item nothing is chosen: the variables are not touched and no event is raised.
  if (current_ < 0) return;
  TOrvaBaseList* scene = Scene();
  if (scene != nullptr && scene->VariableStore() != nullptr) {
    scene->VariableStore()->SetSelStr(file_.items[static_cast<size_t>(current_)].name);
    scene->VariableStore()->SetSelIndex(current_);
  }
  // kOnce keeps a second press from queuing another select event while one from this menu waits or
  // runs.
  RaiseEvent(PR_ONSELECT, on_select_, ItemParams(current_), EventRule::kOnce);
  // Checking for 0 keeps a close already under way from being set back from kClosing.
  if (auto_scrap_ && closing_ == 0) closing_ = kClosingRequested;
}

void TOrvaPrevMenu::Cancel() {
  TOrvaBaseList* scene = Scene();
  if (scene != nullptr && scene->VariableStore() != nullptr) {
    scene->VariableStore()->SetSelStr("");
    scene->VariableStore()->SetSelIndex(-1);
  }
  // Cancel requests the close whether or not auto-scrap is set.
  if (closing_ == 0) closing_ = kClosingRequested;
}

void TOrvaPrevMenu::MouseLeftDown(int32_t x, int32_t y) {
  TOrvaControl::MouseLeftDown(x, y);
  // A left press is taken when mouse input is not ignored at all, or when only right clicks are
  // ignored.
  const bool accepts = IgnoreMouse() == IM_NONE || IgnoreMouse() == IM_RCLICK;
  if (accepts && !paused_ && !IsEventSuppressed()) {
    // The item under the press becomes current first; pressing outside every item sets -1, so
    // Select does nothing.
    ChangeItem(ItemAt(x, y));
    Select();
  }
}

bool TOrvaPrevMenu::AcceptsRightClick() const {
  return (IgnoreMouse() == IM_NONE || IgnoreMouse() == IM_LCLICK) && !IsEventSuppressed();
}

void TOrvaPrevMenu::MouseRightDown(int32_t x, int32_t y) {
  TOrvaBaseList* scene = Scene();
  if (rclick_scrap_ && AcceptsRightClick() && scene != nullptr) {
    Cancel();
    // The right click is used up here.
    scene->FrontBase().mouse.right_latched = false;
    return;
  }
  // Without rclick_scrap_, or when the right click is not accepted, the control handles it.
  TOrvaControl::MouseRightDown(x, y);
}

bool TOrvaPrevMenu::RightClickScrap() {
  // Unlike MouseRightDown, this path does not check rclick_scrap_ and does not clear the
  // right-click latch.
  if (!AcceptsRightClick()) return false;
  Cancel();
  return true;
}

void TOrvaPrevMenu::Draw(TCustomDIBX& surface) {
  if (OwnVisible()) {
    const int32_t left = GetScreenLeft(), top = GetScreenTop();
    for (size_t i = 0; i < items_.size(); ++i) {
      Item& item = *items_[i];
      if (!item.visible) continue;
      // The hover picture is used only when the item is current and has a valid hover frame;
      // otherwise the plain picture is drawn.
      const bool hovered = static_cast<int32_t>(i) == current_ && item.hover.IsValid(item.hover.index);
      TOrvaImageList& list = hovered ? item.hover : item.picture;
      if (!list.IsValid(list.index)) continue;
      TOrvaImageData& frame = list.Data(list.index);
      TCustomDIBX& picture = frame.Picture();
      const int64_t x = int64_t{left} + file_.items[i].x, y = int64_t{top} + file_.items[i].y;
      // Positions beyond half the int32 range are skipped, so the casts to int32 below stay in
      // range with room to spare.
      if (x < INT32_MIN / 2 || x > INT32_MAX / 2 || y < INT32_MIN / 2 || y > INT32_MAX / 2) continue;
      if (TCustomDIBX* mask = frame.Mask()) {
        surface.DrawMaskedAlpha(static_cast<int32_t>(x), static_cast<int32_t>(y), picture, picture.GetBounds(), false,
                                false, *mask, 255);
      } else {
        surface.DrawAlpha(static_cast<int32_t>(x), static_cast<int32_t>(y), picture, picture.GetBounds(), true, false,
                          false, 255);
      }
    }
  }
  // Children are drawn outside the OwnVisible test.
  DrawChildren(surface);
}

bool TOrvaPrevMenu::Update() {
  // Two steps: a choice sets 100; the next Update moves it to 101 and returns false; the Update
  // after that returns true.
  if (closing_ == kClosing) return true;
  if (closing_ == kClosingRequested) closing_ = kClosing;
  return false;
}

void TOrvaPrevMenu::WriteTo(ByteWriter& writer) const {
  TOrvaControl::WriteTo(writer);
  writer.String(source_);
  writer.Bool(auto_scrap_);
  writer.Bool(rclick_scrap_);
  writer.Bool(paused_);
  // The five event strings are written in a fixed order that ReadFrom reads back in the same
  // order.
  for (const std::string* event : {&on_select_, &on_map_in_, &on_map_out_, &on_idle_, &on_play_end_}) {
    writer.String(*event);
  }
  writer.I32(static_cast<int32_t>(items_.size()));
  for (const auto& item : items_) {
    writer.Bool(item->checked);
    writer.Bool(item->enabled);
    writer.Bool(item->visible);
  }
  // The closing state is saved, so a menu that was closing at save time goes on closing after a
  // load.
  writer.I32(closing_);
}

void TOrvaPrevMenu::ReadFrom(ByteReader& reader, int32_t version) {
  TOrvaControl::ReadFrom(reader, version);
  // An older record stops here, leaving the source, events and items as they were at construction.
  if (version < kOwnRecordVersion) return;
  std::string source = reader.String();
  auto_scrap_ = reader.Bool();
  rclick_scrap_ = reader.Bool();
  paused_ = reader.Bool();
  for (std::string* event : {&on_select_, &on_map_in_, &on_map_out_, &on_idle_, &on_play_end_}) {
    *event = reader.String();
  }
  const int32_t count = reader.Count(3);
  struct States {
    bool checked, enabled, visible;
  };
  // The states are held aside because Load rebuilds items_ and would discard them.
  std::vector<States> states;
  states.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    const bool checked = reader.Bool(), enabled = reader.Bool(), visible = reader.Bool();
    states.push_back({checked, enabled, visible});
  }
  closing_ = reader.I32();
  // Only the closing states are kept; anything else reads as open.
  if (closing_ != kClosingRequested && closing_ != kClosing) closing_ = 0;
  source_ = std::move(source);
  // A menu file that has changed since the save was made leaves the menu empty rather than
  // failing the whole load.
  try {
    Load();
  } catch (const EOrvaError& e) {
    if (TMosaCollection* cache = Scene() != nullptr ? Scene()->ImageCache() : nullptr) {
      cache->Log("unreadable preview menu, no items: " + source_ + ": " + e.what());
    }
  }
  // Only the shorter of the two lists is applied: five saved states against a file that now has
  // three items set the first three.
  for (size_t i = 0; i < states.size() && i < items_.size(); ++i) {
    items_[i]->checked = states[i].checked;
    items_[i]->enabled = states[i].enabled;
    items_[i]->visible = states[i].visible;
  }
}

}  // namespace orva
