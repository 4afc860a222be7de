/*
 * Reads the arguments of a built-in call without failing on missing ones, follows variable
 * references to the values behind them, and collects typed elements into an ElementList that can
 * be cut, spliced and written back into an array value. Arg answers a shared neutral value for an
 * absent or empty slot, so every reader built on it yields a default instead of touching a null
 * slot. ArgVariable, ArgWhole and Underneath step from a reference to the variable or value behind
 * it. Append and InsertList fill only the vector that matches the list's type, and Store copies
 * that vector into a target once its dimensions are set. The two size checks throw EOrvaError when
 * a text or an element count passes its limit.
 */
#include "script/builtins/builtin_args.h"

#include <algorithm>

#include "core/error.h"
#include "core/limits.h"
#include "script/param_collection.h"
#include "script/param_var.h"

namespace orva {
namespace {

// The base value answers 0, 0.0, FALSE and "" and ignores writes.
const TCustomParam kNeutral;

}  // namespace

// An index past the end or an empty slot gives the neutral value, so callers may read any
// position: with two arguments, Arg(call, 5) reads as 0 or "".
const TCustomParam& Arg(const FunctionCall& call, size_t i) {
  if (i >= call.args.size() || !call.args[i]) return kNeutral;
  return *call.args[i];
}

// Only a reference argument yields a variable, which is the value of its target item. A plain
// value, a reference with no target, or a target with no value gives null, and callers take that
// to mean there is nothing to write back.
TCustomParam* ArgVariable(const FunctionCall& call, size_t i) {
  const TCustomParam& arg = Arg(call, i);
  if (!arg.IsReference()) return nullptr;
  TParamCollectionItem* target = static_cast<const TParamVar&>(arg).Target();
  return target != nullptr ? target->Value() : nullptr;
}

// Prefers the value held by the referenced variable over the argument itself; a non-reference
// argument, or a reference that leads nowhere, comes back as it is.
const TCustomParam& ArgWhole(const FunctionCall& call, size_t i) {
  if (TCustomParam* whole = ArgVariable(call, i)) return *whole;
  return Arg(call, i);
}

const TCustomParam& Underneath(const TCustomParam& value) {
  const TCustomParam* v = &value;
  // Element references point at variables, never at other references, but a damaged save could
  // chain them; a few steps are enough for every real case.
  for (int step = 0; step < 8 && v->IsReference(); ++step) {
    // A reference whose target value is missing ends the walk at that reference, so the result is
    // never null.
    const TCustomParam* next = static_cast<const TParamVar*>(v)->TargetValue();
    if (next == nullptr) break;
    v = next;
  }
  return *v;
}

// Only a slot that holds a reference is written; a plain value or an absent argument leaves the
// call as it was.
void WriteBackStr(const FunctionCall& call, size_t i, const std::string& text) {
  if (i >= call.args.size() || !call.args[i] || !call.args[i]->IsReference()) return;
  call.args[i]->SetStr(text);
}

// Counts the vector that matches the list's type; a type outside the four counts as empty.
int32_t ElementList::Size() const {
  switch (type_) {
    case PT_INT:
      return static_cast<int32_t>(ints_.size());
    case PT_FLOAT:
      return static_cast<int32_t>(reals_.size());
    case PT_BOOL:
      return static_cast<int32_t>(flags_.size());
    case PT_STR:
      return static_cast<int32_t>(strs_.size());
    default:
      return 0;
  }
}

// Copies elements first through first+count-1 through the typed getters, so first 2 and count 3
// appends elements 2, 3 and 4, and a count of zero or less appends nothing. For a type outside the
// four the loop stops at its first step.
void ElementList::Append(const TCustomParam& value, int32_t first, int32_t count) {
  const int32_t end = first + count;
  for (int32_t i = first; i < end; ++i) {
    switch (type_) {
      case PT_INT:
        ints_.push_back(value.GetIntAt(i));
        break;
      case PT_FLOAT:
        reals_.push_back(value.GetFloatAt(i));
        break;
      case PT_BOOL:
        flags_.push_back(value.GetBoolAt(i) ? 1 : 0);
        break;
      case PT_STR:
        strs_.push_back(value.GetStrAt(i));
        break;
      default:
        return;
    }
  }
}

void ElementList::AppendStr(std::string text) { strs_.push_back(std::move(text)); }

namespace {

template <typename T>
void EraseRange(std::vector<T>& v, int32_t first, int32_t count) {
  // Both bounds are clamped to the vector before the erase: in a 5-element vector, first 3 and
  // count 10 become count 2 and remove elements 3 and 4, and a negative first becomes 0.
  const auto size = static_cast<int32_t>(v.size());
  first = std::clamp(first, 0, size);
  count = std::clamp(count, 0, size - first);
  v.erase(v.begin() + first, v.begin() + first + count);
}

template <typename T>
void InsertRange(std::vector<T>& v, int32_t at, const std::vector<T>& other) {
  // There is no clamping here, so at must lie within 0 .. v.size().
  v.insert(v.begin() + at, other.begin(), other.end());
}

}  // namespace

void ElementList::Erase(int32_t first, int32_t count) {
  // All four vectors are cut with the same bounds; the ones not in use are empty, and the clamps
  // turn their erase into a no-op.
  EraseRange(ints_, first, count);
  EraseRange(reals_, first, count);
  EraseRange(flags_, first, count);
  EraseRange(strs_, first, count);
}

void ElementList::InsertList(int32_t at, const ElementList& other) {
  // A list of another type is ignored and leaves this one unchanged; otherwise its elements go in
  // before position at.
  if (other.type_ != type_) return;
  switch (type_) {
    case PT_INT:
      InsertRange(ints_, at, other.ints_);
      break;
    case PT_FLOAT:
      InsertRange(reals_, at, other.reals_);
      break;
    case PT_BOOL:
      InsertRange(flags_, at, other.flags_);
      break;
    case PT_STR:
      InsertRange(strs_, at, other.strs_);
      break;
    default:
      break;
  }
}

void ElementList::Store(TCustomParam& target, const std::vector<int32_t>& dims) const {
  // The dimensions are set first, and elements are then written from index 0 up to the smaller of
  // the two counts. A longer list is cut off, and a shorter one leaves the rest of the target as
  // SetDims left it.
  target.SetDims(dims);
  const int32_t n = std::min(Size(), target.Count());
  for (int32_t i = 0; i < n; ++i) {
    const auto k = static_cast<size_t>(i);
    switch (type_) {
      case PT_INT:
        target.SetIntAt(i, ints_[k]);
        break;
      case PT_FLOAT:
        target.SetFloatAt(i, reals_[k]);
        break;
      case PT_BOOL:
        target.SetBoolAt(i, flags_[k] != 0);
        break;
      case PT_STR:
        target.SetStrAt(i, strs_[k]);
        break;
      default:
        return;
    }
  }
}

// Writes a single dimension sized to the list, so three strings become a 3-element array.
void ElementList::StoreAsArray(TCustomParam& target) const { Store(target, {Size()}); }

std::vector<int32_t> ShapeOf(const TCustomParam& value) {
  const int32_t n = value.DimCount();
  // Zero or one dimension is reported as a single extent equal to the element count, so a plain
  // value and a one-dimensional array give the same shape.
  if (n <= 1) return {value.Count()};
  return value.Shape();
}

void CheckTextSize(int64_t bytes) {
  // A byte count equal to the limit passes; only a larger one throws.
  if (bytes > limits::kMaxStringBytes) throw EOrvaError("文字列が長すぎます");
}

void CheckElementCount(size_t count) {
  // The message carries the rejected count.
  if (count > static_cast<size_t>(limits::kMaxArrayElements))
    throw EOrvaError("配列の要素数[" + std::to_string(count) + "]が不正です");
}

}  // namespace orva
