/*
 * Answers the script's scene queries by component name: each SceneFunctions method finds the
 * component through the scene, returns false when no component has that name, and otherwise reads
 * or writes its properties, item states or geometry. The screen capture draws a base's dirty
 * rectangles first, then copies and scales its surface into a one-frame 24-bit picture.
 * RegisterSceneRows binds the mouse, key, focus, sound and dithering system variables to closures
 * that hold the scene pointer and call FrontBase() on each access, so they follow whichever base
 * is in front when read or written.
 */
#include "components/scene_functions.h"

#include "components/item_list.h"
#include "components/scene.h"
#include "core/limits.h"
#include "images/mosa_collection.h"
#include "images/mosa_frames.h"
#include "script/builtins/system_variable_rows.h"
#include "script/param.h"
#include "script/value_text.h"
#include "script/value_type.h"

namespace orva {

// The property value goes into dest through the setter that matches the type it reports, so dest
// takes that type.
bool SceneFunctions::GetProp(const std::string& name, int32_t id, TCustomParam& dest) {
  TOrvaObject* item = scene_.FindItem(name);
  if (item == nullptr) return false;
  const PropertyValue value = orva::GetProp(*item, id);
  switch (value.type) {
    case PropertyType::kInteger:
      dest.SetInt(value.integer);
      break;
    case PropertyType::kFlag:
      dest.SetBool(value.flag);
      break;
    case PropertyType::kReal:
      dest.SetFloat(value.real);
      break;
    case PropertyType::kString:
      dest.SetStr(value.text);
      break;
  }
  return true;
}

bool SceneFunctions::SetProp(const std::string& name, int32_t id, const TCustomParam& value) {
  TOrvaObject* item = scene_.FindItem(name);
  if (item == nullptr) return false;
  orva::SetProp(*item, id, value);
  return true;
}

// An empty name is refused before the lookup, so it never counts as existing.
bool SceneFunctions::Exists(const std::string& name) { return !name.empty() && scene_.FindItem(name) != nullptr; }

std::vector<std::string> SceneFunctions::ListNames(int32_t type, const std::optional<std::string>& parent) {
  std::vector<std::string> names;
  // Codes outside a byte give an empty list instead of being truncated; 256 would otherwise become
  // 0, which means any type.
  if (type < 0 || type > 255) return names;
  const uint8_t code = static_cast<uint8_t>(type);
  // Without a parent every parent counts, so the null pointer passed is not used as a parent; a
  // parent name that matches nothing gives an empty list.
  if (!parent) {
    scene_.ListNames(names, code, nullptr, true);
    return names;
  }
  TOrvaObject* owner = scene_.FindItem(*parent);
  if (owner == nullptr) return names;
  // Only controls have children; any other component lists none.
  if (const TOrvaControl* control = owner->AsControl()) scene_.ListNames(names, code, control, false);
  return names;
}

bool SceneFunctions::ConvertPoint(const std::string& name, bool to_screen, int32_t& x, int32_t& y) {
  TOrvaObject* item = scene_.FindItem(name);
  if (item == nullptr) return false;
  // Components without geometry convert nothing.
  if (const TOrvaControl* control = item->AsControl()) {
    // The point is converted in place, and a component that is not a control still returns true
    // with the point unchanged.
    if (to_screen) {
      control->ClientToScreen(x, y);
    } else {
      control->ScreenToClient(x, y);
    }
  }
  return true;
}

namespace {

ItemList::State ListState(SceneAccess::ItemState state) {
  // kVisible leaves the switch and shares the final return.
  switch (state) {
    case SceneAccess::ItemState::kCheck:
      return ItemList::State::kCheck;
    case SceneAccess::ItemState::kEnabled:
      return ItemList::State::kEnabled;
    case SceneAccess::ItemState::kVisible:
      break;
  }
  return ItemList::State::kVisible;
}

// The item an argument names: its number, or for a preview menu a text that is no number names
// the item.
int32_t ItemIndex(const TOrvaObject& item, const ItemList& list, const TCustomParam& argument) {
  // For example, the text "3" selects item 3, while "Save" is looked up by item name; every other
  // component, and any non-text argument, uses the argument's integer value.
  if (item.GetCompoType() == LT_PREVMENU && argument.VarType() == PT_STR) {
    const std::string text = argument.GetStr();
    if (const std::optional<int32_t> number = ParseIntText(text)) return *number;
    return list.IndexOfItemName(text);
  }
  return argument.GetInt();
}

}  // namespace

// Components without items, and items outside the list, read FALSE and ignore writes.
bool SceneFunctions::GetItemState(const std::string& name, ItemState state, const TCustomParam& item, bool& value) {
  TOrvaObject* found = scene_.FindItem(name);
  if (found == nullptr) return false;
  // Cleared before the type check, so a component that is not an ItemList reads false while the
  // call still reports that the name was found.
  value = false;
  if (auto* list = dynamic_cast<ItemList*>(found)) {
    list->GetItemState(ItemIndex(*found, *list, item), ListState(state), value);
  }
  return true;
}

bool SceneFunctions::SetItemState(const std::string& name, ItemState state, const TCustomParam& item, bool value) {
  TOrvaObject* found = scene_.FindItem(name);
  if (found == nullptr) return false;
  if (auto* list = dynamic_cast<ItemList*>(found)) {
    list->SetItemState(ItemIndex(*found, *list, item), ListState(state), value);
  }
  return true;
}

bool SceneFunctions::InPrimary(const std::string& name) {
  if (name.empty()) return false;
  const TOrvaControl* control = scene_.FindControl(name);
  // A control counts only when it lies on the front base and is not inside a cabinet.
  return control != nullptr && control->GetBase() == &scene_.FrontBase() && !control->IsInCabinet();
}

std::optional<std::string> SceneFunctions::ScreenImage(bool back, int32_t width, int32_t height) {
  TOrvaBase& base = back ? scene_.BackBase() : scene_.FrontBase();
  // The dirty rectangles are drawn first, so the copy matches the scene as it is now.
  base.DrawDirty();
  TDIBX& screen = base.Surface();
  const int32_t screen_width = screen.GetWidth();
  const int32_t screen_height = screen.GetHeight();
  // A zero or negative size means the screen's own size; an empty screen, or a size that
  // PictureFits refuses, gives no picture.
  if (width <= 0) width = screen_width;
  if (height <= 0) height = screen_height;
  if (screen_width < 1 || screen_height < 1 || !limits::PictureFits(width, height)) return std::nullopt;
  TMosaFrameList list;
  TMosaFrame* frame = list.AddFrame();
  frame->Picture.SetSize(width, height, 24);
  // A size other than the screen's scales it, each pixel taken from the one under its centre.
  for (int32_t y = 0; y < height; ++y) {
    // The source row is the one under the target row's centre: with screen_height 600 and height
    // 300, y 0 reads row 1 and y 1 reads row 3. The 64-bit product keeps (2y+1) times the screen
    // height from overflowing.
    const auto sy = static_cast<int32_t>((int64_t{2} * y + 1) * screen_height / (int64_t{2} * height));
    uint8_t* row = frame->Picture.Row(y);
    for (int32_t x = 0; x < width; ++x) {
      const auto sx = static_cast<int32_t>((int64_t{2} * x + 1) * screen_width / (int64_t{2} * width));
      const uint32_t pixel = screen.GetPixel(sx, sy);
      // Bits 0 to 7, 8 to 15 and 16 to 23 of the pixel go into three consecutive bytes, in that
      // order.
      row[3 * x] = static_cast<uint8_t>(pixel);
      row[3 * x + 1] = static_cast<uint8_t>(pixel >> 8);
      row[3 * x + 2] = static_cast<uint8_t>(pixel >> 16);
    }
  }
  return list.SaveToBytes(MosaCompression::Default, 0);
}

void SceneFunctions::ForgetPicture(const std::string& name) {
  // With no picture cache there is nothing to forget.
  if (TMosaCollection* cache = scene_.ImageCache()) cache->Forget(name);
}

namespace {

using VariableRow = SystemVariableRows::Row;

// The index argument is ignored; without a write function row.write stays empty, so the variable
// cannot be written.
VariableRow FlagRow(std::function<bool()> read, std::function<void(bool)> write = {}) {
  VariableRow row;
  row.read = [read](int32_t, SystemValue& out) { out.bool_value = read(); };
  if (write) row.write = [write](int32_t, const SystemValue& v) { write(v.bool_value); };
  return row;
}

// The key arrays: 256 keys, then wheel-down and wheel-up; the scalar read is FALSE.
VariableRow KeyArrayRow(TOrvaBaseList& scene, bool (TOrvaBaseList::*key)(int32_t) const) {
  VariableRow row;
  // Indexes 0 to 255 are keys, 256 is wheel-down, and every index from 257 up reads wheel-up, so
  // 300 reads wheel-up too; a negative index reads false.
  row.count = [] { return 258; };
  row.read = [&scene, key](int32_t index, SystemValue& out) {
    const TOrvaBase::Mouse& mouse = scene.FrontBase().mouse;
    if (index < 0)
      out.bool_value = false;
    else if (index < 256)
      out.bool_value = (scene.*key)(index);
    else if (index == 256)
      out.bool_value = mouse.wheel_down_latched;
    else
      out.bool_value = mouse.wheel_up_latched;
  };
  return row;
}

}  // namespace

void RegisterSceneRows(SystemVariableRows& rows, TOrvaBaseList& scene) {
  TOrvaBaseList* s = &scene;
  // The click flags can be written, so a script can clear a latched click; the push flags below
  // are read-only.
  rows.SetRow(SV_LCLICK, FlagRow([s] { return s->FrontBase().mouse.left_latched; },
                                 [s](bool v) { s->FrontBase().mouse.left_latched = v; }));
  rows.SetRow(SV_RCLICK, FlagRow([s] { return s->FrontBase().mouse.right_latched; },
                                 [s](bool v) { s->FrontBase().mouse.right_latched = v; }));
  rows.SetRow(SV_LPUSH, FlagRow([s] { return s->LeftPush(); }));
  rows.SetRow(SV_RPUSH, FlagRow([s] { return s->RightPush(); }));
  rows.SetRow(SV_WHEELDOWN, FlagRow([s] { return s->FrontBase().mouse.wheel_down_latched; }));
  rows.SetRow(SV_WHEELUP, FlagRow([s] { return s->FrontBase().mouse.wheel_up_latched; }));
  rows.SetRow(SV_SOUNDON, FlagRow([s] { return s->SoundOn(); }, [s](bool v) { s->SetSoundOn(v); }));
  // One pass builds @MouseX and the other @MouseY; they differ only in which axis is read or
  // moved.
  for (const bool vertical : {false, true}) {
    VariableRow row;
    row.read = [s, vertical](int32_t, SystemValue& out) {
      out.int_value = vertical ? s->FrontBase().mouse.y : s->FrontBase().mouse.x;
    };
    row.write = [s, vertical](int32_t, const SystemValue& v) {
      // The pointer moves at once, so the other axis is where an earlier write of this turn put
      // it (@MouseX = 10 then @MouseY = 20 goes to 10, 20).
      const TOrvaBase::Mouse& mouse = s->FrontBase().mouse;
      const auto& pending = s->PendingPointer();
      const int32_t x = pending ? pending->first : mouse.x;
      const int32_t y = pending ? pending->second : mouse.y;
      s->RequestPointer(vertical ? x : v.int_value, vertical ? v.int_value : y);
    };
    rows.SetRow(vertical ? SV_MOUSEY : SV_MOUSEX, row);
  }
  rows.SetRow(SV_KEYPUSH, KeyArrayRow(scene, &TOrvaBaseList::KeyHeld));
  rows.SetRow(SV_KEYCLICK, KeyArrayRow(scene, &TOrvaBaseList::KeyClicked));
  rows.SetRow(SV_KEYREPEAT, KeyArrayRow(scene, &TOrvaBaseList::KeyRepeated));
  VariableRow active;
  active.read = [s](int32_t, SystemValue& out) {
    // Reads an empty string when no control has the focus.
    out.str_value = s->Focus() != nullptr ? s->Focus()->GetName() : std::string();
  };
  active.write = [s](int32_t, const SystemValue& v) {
    // An empty name is ignored, and focus moves only to a control that is not a base, is not
    // paused, is visible and handles keys; any other name leaves the focus as it is.
    if (v.str_value.empty()) return;
    TOrvaControl* control = s->FindControl(v.str_value);
    if (control != nullptr && !control->IsBase() && !control->GetPaused() && control->GetVisible() &&
        control->GetHandleKey()) {
      s->SetFocus(control);
    }
  };
  rows.SetRow(SV_ACTIVECOMPO, active);
  // A changed dithering switch reloads every cached picture, so both screens are drawn anew.
  rows.SetRow(SV_CGDITHER, FlagRow([s] { return s->ImageCache() != nullptr && s->ImageCache()->Mode(); },
                                   [s](bool v) {
                                     TMosaCollection* cache = s->ImageCache();
                                     // A write that keeps the current mode returns early, so the
                                     // bases are not redrawn for nothing.
                                     if (cache == nullptr || cache->Mode() == v) return;
                                     cache->SetMode(v);
                                     s->Base(0).WantsFullRedraw();
                                     s->Base(1).WantsFullRedraw();
                                   }));
}

}  // namespace orva
