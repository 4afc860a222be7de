#include "components/clip_list.h"

#include <cstdint>

namespace orva {
namespace {

constexpr int64_t kMergeDistance = 20;

bool Near(const TRect& e, const TRect& r) {
  return !(int64_t{e.Right} + kMergeDistance < r.Left || int64_t{e.Bottom} + kMergeDistance < r.Top ||
           int64_t{r.Right} < int64_t{e.Left} - kMergeDistance || int64_t{r.Bottom} < int64_t{e.Top} - kMergeDistance);
}

bool Inside(const TRect& r, const TRect& e) {
  return r.Left >= e.Left && r.Top >= e.Top && r.Right <= e.Right && r.Bottom <= e.Bottom;
}

}  // namespace

void TClipList::Add(const TRect& rect) {
  if (rect.IsEmpty()) return;
  TRect r = rect;
  // A merged rectangle may come near others that were far from the parts: merge until it is not.
  for (size_t i = 0; i < rects_.size();) {
    const TRect e = rects_[i];
    if (!Near(e, r)) {
      ++i;
      continue;
    }
    if (Inside(r, e)) return;
    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(i));
    r = Union(r, e);
    i = 0;
  }
  rects_.push_back(r);
  changed_ = true;
}

}  // namespace orva
