// The built-in functions that reach components through the scene. Without a scene, and for a
// name that names nothing, they do nothing and leave the result as it was, except where a
// function says what it gives then (Exists, ListCompo, the point conversions).

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/sjis.h"
#include "script/builtins/builtin_args.h"
#include "script/builtins/builtin_context.h"
#include "script/param.h"
#include "script/scene_access.h"
#include "script/value_type.h"

namespace orva {
namespace {

// PR_TEXT: the rows of a menu.
constexpr int32_t kTextProperty = 50;
// Type codes from 28 on stand for every type.
constexpr int32_t kTypeCodeCount = 28;

// Argument 1 is the property code, and the scene writes the property straight into the result;
// without a scene the result keeps its previous value.
void GetProp(BuiltinContext& context, FunctionCall& c) {
  if (context.services.scene == nullptr) return;
  context.services.scene->GetProp(ArgStr(c, 0), ArgInt(c, 1), c.dest);
}

void SetProp(BuiltinContext& context, FunctionCall& c) {
  if (context.services.scene == nullptr) return;
  // Argument 2 is passed as it stands, so the scene sees both its type and its value.
  context.services.scene->SetProp(ArgStr(c, 0), ArgInt(c, 1), Arg(c, 2));
}

void Exists(BuiltinContext& context, FunctionCall& c) {
  const std::string name = ArgStr(c, 0);
  // An empty name is FALSE without asking the scene.
  c.dest.SetBool(!name.empty() && context.services.scene != nullptr && context.services.scene->Exists(name));
}

void ListCompo(BuiltinContext& context, FunctionCall& c) {
  int32_t type = HasArg(c, 1) ? ArgInt(c, 1) : 0;
  // A missing type code reads as 0, and any code of 28 or more is folded to 0 as well.
  if (type >= kTypeCodeCount) type = 0;
  std::optional<std::string> parent;
  // Argument 2, when given, limits the names to one parent; when absent the optional stays empty.
  if (HasArg(c, 2)) parent = ArgStr(c, 2);
  std::vector<std::string> names;
  if (context.services.scene != nullptr) names = context.services.scene->ListNames(type, parent);
  // Names are written back only when argument 0 refers to a variable. An empty list clears that
  // variable's dimensions and leaves it an empty string rather than a zero-length array. The
  // result is the count either way, and it is 0 without a scene.
  if (TCustomParam* a = ArgVariable(c, 0)) {
    ElementList list(PT_STR);
    for (const std::string& name : names) list.AppendStr(name);
    if (names.empty()) {
      a->ClearDims();
      a->SetStr("");
    } else {
      list.StoreAsArray(*a);
    }
  }
  c.dest.SetInt(static_cast<int32_t>(names.size()));
}

// One template serves the four conversions: the argument fills only the axis being asked for, and
// the other axis starts at 0. When there is no scene or the scene cannot convert, the input comes
// back unchanged, so ToScreenX(name, 15) gives 15.
template <bool kToScreen, bool kVertical>
void ConvertPoint(BuiltinContext& context, FunctionCall& c) {
  const int32_t v = ArgInt(c, 1);
  int32_t x = kVertical ? 0 : v;
  int32_t y = kVertical ? v : 0;
  if (context.services.scene == nullptr || !context.services.scene->ConvertPoint(ArgStr(c, 0), kToScreen, x, y)) {
    c.dest.SetInt(v);
    return;
  }
  c.dest.SetInt(kVertical ? y : x);
}

template <SceneAccess::ItemState kState>
void GetItemState(BuiltinContext& context, FunctionCall& c) {
  bool value = false;
  // The result is set only when the scene answers; otherwise it keeps whatever it held.
  if (context.services.scene != nullptr &&
      context.services.scene->GetItemState(ArgStr(c, 0), kState, Arg(c, 1), value)) {
    c.dest.SetBool(value);
  }
}

template <SceneAccess::ItemState kState>
void SetItemState(BuiltinContext& context, FunctionCall& c) {
  if (context.services.scene == nullptr) return;
  // Argument 1 reaches the scene unchanged, and the scene decides which item it picks; argument 2
  // is the new state.
  context.services.scene->SetItemState(ArgStr(c, 0), kState, Arg(c, 1), ArgBool(c, 2));
}

// The row of a menu's text equal to t, ignoring the case of single-byte letters only: the text is
// trimmed and split into lines. -1 for a component that does not exist or no such row.
void IndexOfMenu(BuiltinContext& context, FunctionCall& c) {
  // -1 is set first, so every early return leaves it in place.
  c.dest.SetInt(-1);
  // A separate string value receives the property, so a failed lookup does not touch the result.
  const std::unique_ptr<TCustomParam> text = NewParam(PT_STR);
  if (context.services.scene == nullptr || !context.services.scene->GetProp(ArgStr(c, 0), kTextProperty, *text)) {
    return;
  }
  const std::string t = ArgStr(c, 1);
  const std::string all = text->GetStr();
  // Bytes 0..32 count as blank at both ends, so leading blank lines are dropped and row 0 is the
  // first non-blank line.
  size_t first = 0, last = all.size();
  while (first < last && static_cast<uint8_t>(all[first]) <= 32) ++first;
  while (last > first && static_cast<uint8_t>(all[last - 1]) <= 32) --last;
  const std::string_view trimmed = std::string_view(all).substr(first, last - first);
  if (trimmed.empty()) return;
  int32_t row = 0;
  // Each pass compares one line and then counts the next row. For "A\n\nB" the rows are A (0), an
  // empty row (1) and B (2).
  for (size_t start = 0; start <= trimmed.size(); ++row) {
    size_t stop = start;
    while (stop < trimmed.size() && trimmed[stop] != '\r' && trimmed[stop] != '\n') ++stop;
    if (sjis::SameTextIgnoringCase(trimmed.substr(start, stop - start), t)) {
      c.dest.SetInt(row);
      return;
    }
    // A CR directly followed by LF is skipped as a single break, so "A\r\nB" puts B in row 1
    // rather than row 2.
    if (stop + 1 < trimmed.size() && trimmed[stop] == '\r' && trimmed[stop + 1] == '\n') ++stop;
    start = stop + 1;
  }
}

void InPrimary(BuiltinContext& context, FunctionCall& c) {
  const std::string name = ArgStr(c, 0);
  // An empty name is FALSE without asking the scene, as in Exists.
  c.dest.SetBool(!name.empty() && context.services.scene != nullptr && context.services.scene->InPrimary(name));
}

using State = SceneAccess::ItemState;

// Each row ties a function id to its body; the item-state and point templates are instantiated
// here once for each state or axis.
constexpr BuiltinRow kRows[] = {
    {FunctionId::kGetProp, GetProp},
    {FunctionId::kSetProp, SetProp},
    {FunctionId::kExists, Exists},
    {FunctionId::kGetCheck, GetItemState<State::kCheck>},
    {FunctionId::kSetCheck, SetItemState<State::kCheck>},
    {FunctionId::kListCompo, ListCompo},
    {FunctionId::kToClientX, ConvertPoint<false, false>},
    {FunctionId::kToClientY, ConvertPoint<false, true>},
    {FunctionId::kToScreenX, ConvertPoint<true, false>},
    {FunctionId::kToScreenY, ConvertPoint<true, true>},
    {FunctionId::kGetEnabled, GetItemState<State::kEnabled>},
    {FunctionId::kSetEnabled, SetItemState<State::kEnabled>},
    {FunctionId::kGetVisible, GetItemState<State::kVisible>},
    {FunctionId::kSetVisible, SetItemState<State::kVisible>},
    {FunctionId::kInPrimary, InPrimary},
    {FunctionId::kIndexOfMenu, IndexOfMenu},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const BuiltinRow> ComponentFunctionRows() { return kRows; }

}  // namespace orva
