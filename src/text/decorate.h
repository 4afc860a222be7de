#pragma once
// TDecorate: the style of characters and variable glyphs, shared between glyphs of equal style and
// counted; TDecorateList holds a text's decorations.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "text/shared_text.h"

namespace orva {

struct TDecorate {
  int32_t RefCount = 0;
  int32_t Color = -1;  // -1: the text's colour
  int32_t BorderColor = -1;
  int32_t ShadowColor = -1;
  int32_t Size = 0;     // 0: the text's FontSize
  uint8_t Flags = 0;    // bold, italic, underline, strike-out
  SharedText FontName;  // "": the text's
  uint8_t NoBreak = 0;
  SharedText Ruby;
  int32_t BorderWidth = -1;  // -1: the text's
  int32_t ShadowWidth = -1;

  // Equal in every field but RefCount.
  bool SameStyle(const TDecorate& other) const;
};

class TDecorateList {
 public:
  // A decoration of this style: an equal one gains a reference, else a new one is appended.
  TDecorate* Obtain(const TDecorate& style);
  // The glyph's decoration changed to a new style, as a glyph holding `current` asks for it.
  TDecorate* Change(TDecorate* current, const TDecorate& style);
  // Drops one reference; the decoration is deleted at 0.
  void Release(TDecorate* decoration);
  // Appends as it stands (a glyph stream's decorations; references are counted as glyphs take them).
  TDecorate* Append(const TDecorate& decoration);
  void Clear() {
    items_.clear();
    index_.clear();
  }

  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  TDecorate* Item(int32_t index) const;
  int32_t IndexOf(const TDecorate* decoration) const;

 private:
  void Forget(TDecorate* decoration);
  TDecorate* FindEqual(const TDecorate& style, const TDecorate* other_than) const;

  std::vector<std::unique_ptr<TDecorate>> items_;
  // Decorations by the hash of their style, so that a text of many styles is still built in linear
  // time.
  std::unordered_multimap<size_t, TDecorate*> index_;
};

}  // namespace orva
