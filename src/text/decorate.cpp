/*
 * Keeps a text's decorations shared and counted. Obtain and Change look for an equal style through
 * index_, a multimap keyed by KeyOf, and add a reference to it. Release deletes a decoration when
 * its count reaches 0. Each decoration made here is indexed under the key of its current fields,
 * so one changed in place must be removed from the index before the change and added again after
 * it.
 */
#include "text/decorate.h"

#include <algorithm>
#include <cstring>

namespace orva {
namespace {

// The style's hash: the strings' hashes are kept with them, so a long font name or ruby is not
// walked again for every glyph that asks for a decoration.
size_t KeyOf(const TDecorate& d) {
  // NoBreak is shifted above Flags' 8 bits so the two form one number. RefCount is left out, as in
  // SameStyle.
  const int64_t numbers[] = {d.Color,       d.BorderColor, d.ShadowColor,           d.Size,
                             d.BorderWidth, d.ShadowWidth, d.Flags | d.NoBreak << 8};
  size_t key = d.FontName.hash() * 31 + d.Ruby.hash();
  for (int64_t n : numbers) key = key * 1000003 ^ std::hash<int64_t>{}(n);
  return key;
}

}  // namespace

bool TDecorate::SameStyle(const TDecorate& o) const {
  return Color == o.Color && BorderColor == o.BorderColor && ShadowColor == o.ShadowColor && Size == o.Size &&
         BorderWidth == o.BorderWidth && ShadowWidth == o.ShadowWidth && Flags == o.Flags && NoBreak == o.NoBreak &&
         FontName == o.FontName && Ruby == o.Ruby;
}

TDecorate* TDecorateList::FindEqual(const TDecorate& style, const TDecorate* other_than) const {
  // The first equal decoration in list order, as a plain search finds it.
  std::vector<TDecorate*> equal;
  // Different styles can share a key, so SameStyle confirms each match.
  auto [from, to] = index_.equal_range(KeyOf(style));
  for (auto it = from; it != to; ++it)
    if (it->second != other_than && it->second->SameStyle(style)) equal.push_back(it->second);
  // With one match or none, the linear IndexOf search is not needed.
  if (equal.size() <= 1) return equal.empty() ? nullptr : equal[0];
  TDecorate* best = nullptr;
  int32_t best_index = 0;
  for (TDecorate* d : equal) {
    const int32_t at = IndexOf(d);
    if (best == nullptr || at < best_index) best = d, best_index = at;
  }
  return best;
}

void TDecorateList::Forget(TDecorate* decoration) {
  auto [from, to] = index_.equal_range(KeyOf(*decoration));
  for (auto it = from; it != to; ++it) {
    if (it->second == decoration) {
      // Only this pointer's entry is removed; other decorations under the same key stay.
      index_.erase(it);
      return;
    }
  }
}

TDecorate* TDecorateList::Obtain(const TDecorate& style) {
  if (TDecorate* equal = FindEqual(style, nullptr)) {
    ++equal->RefCount;
    return equal;
  }
  TDecorate* made = Append(style);
  made->RefCount = 1;
  return made;
}

TDecorate* TDecorateList::Change(TDecorate* current, const TDecorate& style) {
  if (current == nullptr) return Obtain(style);
  if (current->SameStyle(style)) return current;
  // current is excluded so that the search does not find the decoration being changed.
  if (TDecorate* equal = FindEqual(style, current)) {
    ++equal->RefCount;
    Release(current);
    return equal;
  }
  // When current is the sole holder, its slot in items_ is reused rather than deleted and
  // appended. It must leave the index first, because its key is about to change.
  if (current->RefCount <= 1) {
    Forget(current);
    // The assignment below copies style's RefCount, so the count is saved and restored.
    const int32_t count = current->RefCount;
    *current = style;
    current->RefCount = count;
    index_.emplace(KeyOf(*current), current);
    return current;
  }
  // Other holders keep the old style, and this glyph moves to an equal or new decoration.
  --current->RefCount;
  return Obtain(style);
}

void TDecorateList::Release(TDecorate* decoration) {
  if (decoration == nullptr) return;
  if (--decoration->RefCount > 0) return;
  Forget(decoration);
  // Erasing destroys the decoration, so the pointer passed in must not be used afterward.
  auto found = std::find_if(items_.begin(), items_.end(), [&](const auto& p) { return p.get() == decoration; });
  if (found != items_.end()) items_.erase(found);
}

TDecorate* TDecorateList::Append(const TDecorate& decoration) {
  // RefCount is copied as it stands in decoration and is not reset here.
  items_.push_back(std::make_unique<TDecorate>(decoration));
  TDecorate* made = items_.back().get();
  index_.emplace(KeyOf(*made), made);
  return made;
}

TDecorate* TDecorateList::Item(int32_t index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return items_[static_cast<size_t>(index)].get();
}

int32_t TDecorateList::IndexOf(const TDecorate* decoration) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].get() == decoration) return static_cast<int32_t>(i);
  return -1;
}

}  // namespace orva
