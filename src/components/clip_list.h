#pragma once
// TClipList: the dirty rectangles of a base. Rectangles within 20 pixels of each other are
// merged, so the list stays short.

#include <vector>

#include "core/rect.h"

namespace orva {

class TClipList {
 public:
  void Add(const TRect& rect);
  void Clear() {
    rects_.clear();
    changed_ = true;
  }
  const std::vector<TRect>& Rects() const { return rects_; }
  bool Changed() const { return changed_; }
  void ResetChanged() { changed_ = false; }

 private:
  std::vector<TRect> rects_;
  bool changed_ = false;
};

}  // namespace orva
