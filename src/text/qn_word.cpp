/*
 * Owns the text's glyphs and resolves indices, source positions, inherited style values and
 * character cells. A VAR glyph's value becomes produced glyphs that EvaluateVars splices right
 * after it and lists in its Produced; ClearVars removes exactly those. EvaluateVars skips a VAR
 * whose Produced list is not empty, so a VAR must be cleared before it is evaluated again.
 * CopyGlyphs appends copies of another text's glyphs, minus produced ones.
 */
#include "text/qn_word.h"

#include <algorithm>

#include "core/encoding.h"
#include "core/error.h"
#include "core/limits.h"
#include "core/sjis.h"
#include "script/build_parser.h"
#include "script/orva_parser.h"
#include "script/param_collection.h"

namespace orva {

TWdOpeVar::TWdOpeVar() = default;
TWdOpeVar::~TWdOpeVar() = default;

// Glyphs without ruby share one static empty text, so the reference returned stays valid.
const SharedText& TWdGlyph::RubyText() const {
  static const SharedText none;
  return none;
}

// A code above 0xFF is a two-byte character, high byte first: 0x1234 gives bytes 0x12, 0x34.
std::string TWdChar::Text() const {
  if (Code > 0xFF) return std::string{static_cast<char>(Code >> 8), static_cast<char>(Code & 0xFF)};
  return std::string(1, static_cast<char>(Code));
}

bool TWdRow::HasVisible() const {
  return std::any_of(Glyphs.begin(), Glyphs.end(), [](const TWdGlyph* g) { return g->IsVisible(); });
}

// First glyph of the first non-empty row, null when all are empty; LastGlyph mirrors it from the
// end.
TWdGlyph* TWdPage::FirstGlyph() const {
  for (const auto& row : Rows)
    if (!row->Glyphs.empty()) return row->Glyphs.front();
  return nullptr;
}

TWdGlyph* TWdPage::LastGlyph() const {
  for (auto it = Rows.rbegin(); it != Rows.rend(); ++it)
    if (!(*it)->Glyphs.empty()) return (*it)->Glyphs.back();
  return nullptr;
}

TQnWord::TQnWord() : FontName(Utf8ToCp932("ＭＳ ゴシック")) {}
TQnWord::~TQnWord() = default;

// Glyphs go first, so none outlives the decoration entries it points to.
void TQnWord::Clear() {
  glyphs_.clear();
  decorations_.Clear();
  VarSnapshot.clear();
}

TWdGlyph* TQnWord::Glyph(int32_t i) const {
  if (i < 0 || i >= GlyphCount()) return nullptr;
  return glyphs_[static_cast<size_t>(i)].get();
}

int32_t TQnWord::IndexOf(const TWdGlyph* glyph) const {
  for (size_t i = 0; i < glyphs_.size(); ++i)
    if (glyphs_[i].get() == glyph) return static_cast<int32_t>(i);
  return -1;
}

// Index of the first glyph starting at or after position, by summing SrcLen. With lengths 1, 2, 1,
// position 2 lies inside the second glyph and gives 2; positions past the last glyph's start give
// -1.
int32_t TQnWord::PositionToGlyph(int32_t position) const {
  int64_t passed = 0;
  for (int32_t i = 0; i < GlyphCount(); ++i) {
    if (passed >= position) return i;
    passed += glyphs_[static_cast<size_t>(i)]->SrcLen();
  }
  return -1;
}

// Sum of SrcLen before index glyph; an index past the end counts the whole text.
int32_t TQnWord::GlyphToPosition(int32_t glyph) const {
  int32_t position = 0;
  const int32_t end = std::min(glyph, GlyphCount());
  for (int32_t i = 0; i < end; ++i) position += glyphs_[static_cast<size_t>(i)]->SrcLen();
  return position;
}

// A negative or unmatched end position means the last glyph, which is -1 in an empty text.
int32_t TQnWord::LastIndex(int32_t last) const {
  const int32_t index = last < 0 ? -1 : PositionToGlyph(last);
  return (index < 0 || index >= GlyphCount()) ? GlyphCount() - 1 : index;
}

// Size 0 inherits the text's size; widths of -1 inherit, so 0 means none.
int32_t TQnWord::ResolvedSize(const TDecorate* d) const { return (d != nullptr && d->Size != 0) ? d->Size : FontSize; }
int32_t TQnWord::ResolvedBorder(const TDecorate* d) const {
  return (d == nullptr || d->BorderWidth == -1) ? BorderWidth : d->BorderWidth;
}
int32_t TQnWord::ResolvedShadow(const TDecorate* d) const {
  return (d == nullptr || d->ShadowWidth == -1) ? ShadowWidth : d->ShadowWidth;
}

// Each side is size plus two borders plus one shadow: size 20, border 2, shadow 1 give 25. Flag
// 0x02 adds a fifth of the size to the width (29); ruby adds max(1, size/2) to the height (35).
void TQnWord::MeasureChar(TWdChar& glyph) const {
  const TDecorate* d = glyph.Decoration;
  const int64_t size = ResolvedSize(d);
  const int64_t border = ResolvedBorder(d), shadow = ResolvedShadow(d);
  int64_t w = size + 2 * border + shadow;
  if (d != nullptr && (d->Flags & 0x02)) w += size / 5;
  int64_t h = size + 2 * border + shadow;
  if (d != nullptr && !d->Ruby.empty()) h += std::max<int64_t>(1, size / 2);
  // No cell is larger than a picture may be, so that positions summed over a page stay in range.
  glyph.W = static_cast<int32_t>(std::clamp<int64_t>(w, -limits::kMaxPictureSide, limits::kMaxPictureSide));
  glyph.H = static_cast<int32_t>(std::clamp<int64_t>(h, -limits::kMaxPictureSide, limits::kMaxPictureSide));
}

// The value comes from the first VarSnapshot line for the expression, else from the VAR's compiled
// parser, or one compiled from the trimmed expression, run against Store. No value, a null result
// or an EOrvaError gives nothing. CR becomes a return glyph, other codes below 32 are dropped, and
// the rest become characters with the VAR's decoration, link and delay.
std::vector<std::unique_ptr<TWdGlyph>> TQnWord::Produce(TWdOpeVar& var) {
  std::vector<std::unique_ptr<TWdGlyph>> produced;
  std::string value;
  bool have = false;
  const std::string prefix = var.Expression + "=";
  for (const std::string& line : VarSnapshot) {
    if (line.compare(0, prefix.size(), prefix) == 0) {
      value = line.substr(prefix.size());
      // Byte 0x01 in a snapshot value turns back into CR, which yields a return glyph below.
      std::replace(value.begin(), value.end(), '\x01', '\r');
      have = true;
      break;
    }
  }
  if (!have && Store != nullptr) {
    try {
      std::shared_ptr<TOrvaParser> parser = var.Compiled;
      if (!parser) {
        std::string text = var.Expression;
        const auto not_blank = [](char c) { return c != ' ' && c != '\t'; };
        text.erase(text.begin(), std::find_if(text.begin(), text.end(), not_blank));
        text.erase(std::find_if(text.rbegin(), text.rend(), not_blank).base(), text.end());
        // A blank-only expression compiles nothing and so gives no value.
        if (!text.empty()) {
          parser = std::make_shared<TOrvaParser>();
          CompileExpression(text, *parser);
        }
      }
      if (parser) {
        parser->Execute(*Store);
        if (parser->Result() != nullptr) {
          value = parser->Result()->GetStr();
          have = true;
        }
      }
    } catch (const EOrvaError&) {
      have = false;
    }
  }
  if (!have) return produced;
  for (size_t i = 0; i < value.size();) {
    const size_t length = sjis::CharLengthAt(value, i);
    const uint16_t code =
        length == 2 ? static_cast<uint16_t>(static_cast<uint8_t>(value[i]) << 8 | static_cast<uint8_t>(value[i + 1]))
                    : static_cast<uint8_t>(value[i]);
    i += length;
    if (code == '\r') {
      produced.push_back(std::make_unique<TWdVarReturn>());
    } else if (code >= 32) {
      auto c = std::make_unique<TWdVarChar>();
      c->Code = code;
      c->Decoration = var.Decoration;
      // Each produced character adds one reference to the shared decoration.
      if (var.Decoration != nullptr) ++var.Decoration->RefCount;
      c->Link = var.Link;
      c->DelayMs = var.DelayMs;
      produced.push_back(std::move(c));
    }
  }
  return produced;
}

// Indices refer to glyphs_ before the splice, which stays untouched until the merge. A V1 B V2
// with V1 giving x y and V2 giving z merges into A V1 x y B V2 z.
void TQnWord::EvaluateVars(int32_t first, int32_t last) {
  const int32_t end = LastIndex(last);
  first = std::max(first, 0);
  if (first > end) return;
  // Evaluated from the last to the first (expressions may have effects), then spliced in one pass
  // so that a text of many variables stays linear.
  std::vector<std::pair<size_t, std::vector<std::unique_ptr<TWdGlyph>>>> outputs;
  for (int32_t i = end; i >= first; --i) {
    auto* var = dynamic_cast<TWdOpeVar*>(glyphs_[static_cast<size_t>(i)].get());
    // A VAR that already produced glyphs is left as it is, so evaluating twice does not duplicate
    // them.
    if (var == nullptr || !var->Produced.empty()) continue;
    auto produced = Produce(*var);
    if (produced.empty()) continue;
    for (auto& g : produced) var->Produced.push_back(g.get());
    outputs.emplace_back(static_cast<size_t>(i), std::move(produced));
  }
  if (outputs.empty()) return;
  std::reverse(outputs.begin(), outputs.end());
  std::vector<std::unique_ptr<TWdGlyph>> merged;
  size_t next = 0;
  for (size_t i = 0; i < glyphs_.size(); ++i) {
    merged.push_back(std::move(glyphs_[i]));
    if (next < outputs.size() && outputs[next].first == i) {
      for (auto& g : outputs[next].second) merged.push_back(std::move(g));
      ++next;
    }
  }
  glyphs_ = std::move(merged);
}

// The range is taken over the current list, produced glyphs included. Sorting the doomed pointers
// once lets each glyph be tested by binary search; removed characters release their decoration.
void TQnWord::ClearVars(int32_t first, int32_t last) {
  const int32_t end = LastIndex(last);
  first = std::max(first, 0);
  std::vector<const TWdGlyph*> doomed;
  for (int32_t i = first; i <= end; ++i) {
    auto* var = dynamic_cast<TWdOpeVar*>(glyphs_[static_cast<size_t>(i)].get());
    if (var == nullptr) continue;
    doomed.insert(doomed.end(), var->Produced.begin(), var->Produced.end());
    var->Produced.clear();
  }
  if (doomed.empty()) return;
  std::sort(doomed.begin(), doomed.end());
  std::vector<std::unique_ptr<TWdGlyph>> kept;
  kept.reserve(glyphs_.size());
  for (auto& g : glyphs_) {
    if (std::binary_search(doomed.begin(), doomed.end(), g.get())) {
      if (auto* c = dynamic_cast<TWdChar*>(g.get())) decorations_.Release(c->Decoration);
      continue;
    }
    kept.push_back(std::move(g));
  }
  glyphs_ = std::move(kept);
}

// Appends copies of the source's glyphs in the range, which is resolved against the source.
// Decorations come from this text's list through Obtain, while a copied VAR shares the source's
// compiled parser.
void TQnWord::CopyGlyphs(const TQnWord& source, int32_t first, int32_t last) {
  const int32_t end = source.LastIndex(last);
  const auto style = [&](const TDecorate* d) -> TDecorate* { return d != nullptr ? decorations_.Obtain(*d) : nullptr; };
  for (int32_t i = std::max(first, 0); i <= end; ++i) {
    const TWdGlyph* g = source.glyphs_[static_cast<size_t>(i)].get();
    std::unique_ptr<TWdGlyph> copy;
    switch (g->Kind()) {
      case GlyphKind::kChar: {
        const auto& from = static_cast<const TWdChar&>(*g);
        auto c = std::make_unique<TWdChar>();
        c->Code = from.Code;
        c->Link = from.Link;
        c->DelayMs = from.DelayMs;
        c->Decoration = style(from.Decoration);
        copy = std::move(c);
        break;
      }
      case GlyphKind::kAlign: {
        auto a = std::make_unique<TWdOpeAlign>();
        a->Align = static_cast<const TWdOpeAlign&>(*g).Align;
        copy = std::move(a);
        break;
      }
      case GlyphKind::kReturn: {
        auto r = std::make_unique<TWdOpeReturn>();
        r->Clear = static_cast<const TWdOpeReturn&>(*g).Clear;
        copy = std::move(r);
        break;
      }
      case GlyphKind::kIndent:
        copy = std::make_unique<TWdOpeIndent>();
        break;
      case GlyphKind::kUndent:
        copy = std::make_unique<TWdOpeUndent>();
        break;
      case GlyphKind::kEvent: {
        const auto& from = static_cast<const TWdOpeEvent&>(*g);
        auto e = std::make_unique<TWdOpeEvent>();
        e->Value = from.Value;
        e->End = from.End;
        copy = std::move(e);
        break;
      }
      case GlyphKind::kVar: {
        const auto& from = static_cast<const TWdOpeVar&>(*g);
        auto v = std::make_unique<TWdOpeVar>();
        v->Decoration = style(from.Decoration);
        v->DelayMs = from.DelayMs;
        v->Link = from.Link;
        v->Expression = from.Expression;
        v->Compiled = from.Compiled;
        copy = std::move(v);
        break;
      }
      case GlyphKind::kImg: {
        const auto& from = static_cast<const TWdImg&>(*g);
        auto m = std::make_unique<TWdImg>();
        m->Name = from.Name;
        m->VAlign = from.VAlign;
        m->NoBreakFlag = from.NoBreakFlag;
        m->Ruby = from.Ruby;
        m->Link = from.Link;
        m->DelayMs = from.DelayMs;
        copy = std::move(m);
        break;
      }
      default:
        break;  // produced glyphs are made again by evaluating the copied variables
    }
    if (copy) glyphs_.push_back(std::move(copy));
  }
}

}  // namespace orva
