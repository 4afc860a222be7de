// Shared by the text fuzz targets: one glyph cache for the run, and laying out and rendering a text
// within work bounds that keep every input fast.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "core/error.h"
#include "core/limits.h"
#include "platform/font_matcher.h"
#include "script/param_collection.h"
#include "text/font_pixel_manager.h"
#include "text/qn_word.h"

namespace orva::fuzzing {

inline TFontPixelManager* GlyphCache() {
  static std::unique_ptr<TFontPixelManager> cache = [] {
    auto made = TFontPixelManager::create(platform::CreateFontconfigMatcher());
    made->SetLog(nullptr);
    return made;
  }();
  return cache.get();
}

// The work of rendering the text's characters, or -1 when a glyph is larger than any page drawn
// here. A border or shadow composites every covered pixel once per offset of its square: a large
// glyph with a wide border is legitimately slow, so the work is bounded by the targets.
inline int64_t RenderWork(const TQnWord& word) {
  int64_t work = 0;
  for (int32_t i = 0; i < word.GlyphCount(); ++i) {
    const TWdGlyph* g = word.Glyph(i);
    if (g->Width() > 512 || g->Height() > 512) return -1;
    if (!g->IsCharacter()) continue;
    const TDecorate* d = static_cast<const TWdChar*>(g)->Decoration;
    const auto square = [](int64_t width) {
      const int64_t side = 2 * std::clamp<int64_t>(width, 0, limits::kMaxGlyphBorderWidth) + 1;
      return side * side;
    };
    const int64_t bw = (d == nullptr || d->BorderWidth == -1) ? word.BorderWidth : d->BorderWidth;
    const int64_t sw = (d == nullptr || d->ShadowWidth == -1) ? word.ShadowWidth : d->ShadowWidth;
    // The glyph is rendered at the size's magnitude whatever its cell measures.
    const int64_t size = (d != nullptr && d->Size != 0) ? d->Size : word.FontSize;
    const int64_t side = std::min<int64_t>(size < 0 ? -size : size, limits::kMaxFontHeight) + 1;
    work += side * side * (1 + square(bw) + square(sw));
  }
  return work;
}

// Lays the text out and renders its first page when the page and its glyphs are small enough to
// render quickly; every glyph and row is touched.
inline void LayOutAndRender(TQnWord& word) {
  word.Width = 320;
  word.PageHeight = 240;
  std::vector<std::unique_ptr<TWdPage>> pages;
  word.Layout(pages, 0, -1);
  int64_t touched = 0;
  for (const auto& page : pages)
    for (const auto& row : page->Rows)
      for (const TWdGlyph* g : row->Glyphs) touched += g->X + g->Y + row->Y;
  if (touched == 42) word.CaretX = 1;
  if (pages.empty() || word.GlyphCount() > 200 || pages[0]->PageHeight > 1024) return;
  const int64_t work = RenderWork(word);
  if (work < 0 || work > 2'000'000) return;
  word.Glyphs = GlyphCache();
  try {
    word.RenderPage(*pages[0], true, 32);
  } catch (const EOrvaError&) {
  }
}

}  // namespace orva::fuzzing
