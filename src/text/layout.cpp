// Flowing a text's glyphs into rows and pages: Japanese line-breaking rules, no-break runs and ruby
// groups, alignment, indentation and a shared bottom line per row.

#include <algorithm>

#include "core/encoding.h"
#include "core/limits.h"
#include "text/qn_word.h"

namespace orva {
namespace {

// Characters that may not begin a line, and those that may not end one (Shift-JIS, one or two
// bytes each).
std::vector<std::string> CharactersOf(const char* utf8) {
  // The UTF-8 literal is converted to Shift-JIS first, so the set holds the same byte strings that
  // glyph texts carry.
  const std::string sjis = Utf8ToCp932(utf8);
  std::vector<std::string> out;
  for (size_t i = 0; i < sjis.size();) {
    // Bytes 0x81–0x9F and 0xE0–0xFC lead a two-byte Shift-JIS character; every other byte stands
    // alone. For example, a lead byte 0x82 followed by 0xA0 yields one two-byte entry.
    const size_t n = (static_cast<uint8_t>(sjis[i]) >= 0x81 && static_cast<uint8_t>(sjis[i]) <= 0x9F) ||
                             (static_cast<uint8_t>(sjis[i]) >= 0xE0 && static_cast<uint8_t>(sjis[i]) <= 0xFC)
                         ? 2
                         : 1;
    out.push_back(sjis.substr(i, n));
    i += n;
  }
  return out;
}

bool InSet(const std::vector<std::string>& set, const std::string& text) {
  // An empty text is never in a set, so glyphs without text never count as prohibited.
  return !text.empty() && std::find(set.begin(), set.end(), text) != set.end();
}

const std::vector<std::string>& LineStartProhibited() {
  static const auto set = CharactersOf("。、｣」』)）､｡!?！？】");
  return set;
}

const std::vector<std::string>& LineEndProhibited() {
  static const auto set = CharactersOf("｢「『（([<【");
  return set;
}

// Codes 33–255 are the single-byte, non-space characters. Two-byte codes start at 0x8140, so they
// never match, and only runs of single-byte characters are kept together as words.
bool SingleByteWordChar(uint16_t code) { return code >= 33 && code <= 255; }

// Whether a line may break between p and the following glyph g.
bool BreakAllowed(const TWdGlyph& p, const TWdGlyph& g) {
  // Glyphs inside one no-break run, or sharing one non-empty ruby text, stay on the same line.
  if (p.NoBreak() && g.NoBreak()) return false;
  const SharedText& ruby = p.RubyText();
  if (!ruby.empty() && ruby == g.RubyText()) return false;
  if (SingleByteWordChar(p.CharCode()) && SingleByteWordChar(g.CharCode())) return false;
  // A space clings to the non-space glyph before it, so a line never starts with the first space
  // after a word. A break is still allowed between two spaces.
  if (g.CharCode() == ' ' && p.CharCode() != ' ') return false;
  // A closing bracket or stop that may not begin a line stays attached to the glyph before it.
  return !InSet(LineStartProhibited(), g.Text());
}

// Clamping to half the int32 range lets callers add two such values without overflowing.
int32_t Saturated(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); }

// The running state of one layout pass. A null row means the next glyph opens a new row, and a
// null page means a new page is opened first. Y is the top of the next row on the current page.
struct Flow {
  int32_t y = 0;
  uint8_t alignment = kAlignLeft;
  int32_t indent = 0;
  TWdPage* page = nullptr;
  TWdRow* row = nullptr;
};

}  // namespace

// The row's height from its tallest glyphs (images above and below the characters' band).
static int32_t HeightFromTallest(const TWdRow& row) {
  // TallestImage slots are 0 for centred, 1 for top-aligned and 2 for bottom-aligned images; a
  // slot below zero holds no image. For example, c=20 with a centred image of 25 gives
  // half=(25-20+1)/2=3 on each side, so the height is 26.
  const int32_t c = row.TallestChar;
  int32_t d = 0, e = 0;
  if (row.TallestImage[0] >= 0) {
    const int32_t half = (row.TallestImage[0] - c + 1) / 2;
    d = std::max(d, half);
    e = std::max(e, half);
  }
  if (row.TallestImage[1] >= 0) e = std::max(e, row.TallestImage[1] - c);
  if (row.TallestImage[2] >= 0) d = std::max(d, row.TallestImage[2] - c);
  return c + d + e;
}

// Heights are recorded as glyphs join the row, so HeightFromTallest can size a row during flowing,
// before PlaceRowVertically recomputes everything from the final glyphs.
static void Note(TWdRow& row, const TWdGlyph& g) {
  if (g.Kind() != GlyphKind::kImg) {
    row.TallestChar = std::max(row.TallestChar, g.Height());
    return;
  }
  const uint8_t align = static_cast<const TWdImg&>(g).VAlign;
  // Any alignment other than centre or top counts as bottom.
  const int slot = align == kAlignCenter ? 0 : align == kAlignTop ? 1 : 2;
  row.TallestImage[slot] = std::max(row.TallestImage[slot], g.Height());
}

// Row height and the vertical places of its glyphs: characters share a bottom line, images widen
// the row above or below by their alignment.
static void PlaceRowVertically(TWdRow& row) {
  // c is the character band's height, d the extra space above it and e the extra space below it.
  // These match the slots that Note feeds to HeightFromTallest.
  int32_t c = 0;
  for (const TWdGlyph* g : row.Glyphs)
    if (g->Kind() != GlyphKind::kImg) c = std::max(c, g->Height());
  int32_t d = 0, e = 0;
  for (const TWdGlyph* g : row.Glyphs) {
    if (g->Kind() != GlyphKind::kImg) continue;
    const auto& img = static_cast<const TWdImg&>(*g);
    const int32_t h = img.Height();
    if (img.VAlign == kAlignCenter) {
      const int32_t half = (h - c + 1) / 2;
      d = std::max(d, half);
      e = std::max(e, half);
    } else if (img.VAlign == kAlignTop) {
      e = std::max(e, h - c);
    } else {
      d = std::max(d, h - c);
    }
  }
  row.RowHeight = c + d + e;
  const auto set_y = [&](TWdGlyph& g) {
    // Zero-height glyphs sit at the top of the character band. Characters and bottom-aligned
    // images share the bottom line at RowHeight−e. For example, c=20 with a top image of 30 gives
    // e=10 and RowHeight=30, with the image at Y=0 and the characters at 30−10−20=0.
    if (g.Height() == 0) {
      g.Y = d;
    } else if (g.Kind() == GlyphKind::kImg && static_cast<TWdImg&>(g).VAlign == kAlignCenter) {
      g.Y = d + (c - g.Height()) / 2;
    } else if (g.Kind() == GlyphKind::kImg && static_cast<TWdImg&>(g).VAlign == kAlignTop) {
      g.Y = d;
    } else {
      g.Y = row.RowHeight - e - g.Height();
    }
  };
  // The indentation space is owned by the row rather than glyphs_, so it is placed separately.
  if (row.Leading) set_y(*row.Leading);
  for (TWdGlyph* g : row.Glyphs) set_y(*g);
}

void TQnWord::Layout(std::vector<std::unique_ptr<TWdPage>>& pages, int32_t first, int32_t last) {
  const int32_t end = LastIndex(last);
  first = std::max(first, 0);
  // A Width of zero means rows never wrap; afterwards Width becomes the widest row laid out.
  const bool unlimited = Width == 0;

  // Every glyph is measured before flowing, so unit widths and heights are known when rows are
  // filled.
  for (int32_t i = first; i <= end; ++i) {
    TWdGlyph* g = glyphs_[static_cast<size_t>(i)].get();
    switch (g->Kind()) {
      case GlyphKind::kChar:
      case GlyphKind::kVarChar:
        MeasureChar(static_cast<TWdChar&>(*g));
        break;
      case GlyphKind::kImg: {
        auto& img = static_cast<TWdImg&>(*g);
        // With no image loader, or no frames loaded, the image takes zero width and height.
        img.Frames = Images != nullptr ? Images->Load(img.Name) : nullptr;
        img.W = img.Frames ? img.Frames->Width() : 0;
        img.H = img.Frames ? img.Frames->Height() : 0;
        break;
      }
      case GlyphKind::kReturn:
      case GlyphKind::kVarReturn:
        // A line break is as tall as the font size, clamped to ±kMaxPictureSide.
        static_cast<TWdOpeReturn&>(*g).H = std::clamp(FontSize, -limits::kMaxPictureSide, limits::kMaxPictureSide);
        break;
      default:
        break;
    }
  }

  std::vector<TWdPage*> made;
  Flow f;
  // Returns the index of the last glyph of the unbreakable unit starting at i. A line break ends
  // its unit and belongs to it.
  const auto unit_end = [&](int32_t i) {
    int32_t j = i;
    while (j < end && !glyphs_[static_cast<size_t>(j)]->IsLineBreak() &&
           !BreakAllowed(*glyphs_[static_cast<size_t>(j)], *glyphs_[static_cast<size_t>(j + 1)]))
      ++j;
    // A lone glyph that may not end a line, such as an opening bracket, joins the whole unit that
    // follows it, unless a line break comes next.
    if (j == i && j < end && InSet(LineEndProhibited(), glyphs_[static_cast<size_t>(i)]->Text()) &&
        !glyphs_[static_cast<size_t>(i + 1)]->IsLineBreak()) {
      ++j;
      while (j < end && !glyphs_[static_cast<size_t>(j)]->IsLineBreak() &&
             !BreakAllowed(*glyphs_[static_cast<size_t>(j)], *glyphs_[static_cast<size_t>(j + 1)]))
        ++j;
    }
    return j;
  };
  const auto end_row = [&]() {
    // The next row starts below this one by its height plus LineSpace, saturated against overflow.
    f.y = Saturated(int64_t{f.y} + HeightFromTallest(*f.row) + LineSpace);
    f.row = nullptr;
  };

  for (int32_t i = first; i <= end;) {
    TWdGlyph* g = glyphs_[static_cast<size_t>(i)].get();
    if (g->Kind() == GlyphKind::kAlign) {
      f.alignment = static_cast<TWdOpeAlign*>(g)->Align;
      // An alignment change reaches the current row only while that row has nothing visible;
      // otherwise it takes effect from the next row.
      if (f.row != nullptr && !f.row->HasVisible()) f.row->Align = f.alignment;
      ++i;
      continue;
    }
    if (g->Kind() == GlyphKind::kIndent) {
      // The indentation becomes the current row's width at this point. For example, after a
      // 30-pixel "1. " later rows start with a 30-pixel leading space.
      if (f.row != nullptr) f.indent = f.row->RowWidth;
      ++i;
      continue;
    }
    if (g->Kind() == GlyphKind::kUndent) {
      f.indent = 0;
      ++i;
      continue;
    }
    if (f.row == nullptr) {
      if (f.page == nullptr) {
        pages.push_back(std::make_unique<TWdPage>());
        f.page = pages.back().get();
        f.page->Word = this;
        made.push_back(f.page);
        f.y = 0;
      }
      auto row = std::make_unique<TWdRow>();
      row->Y = f.y;
      row->Align = f.alignment;
      row->Left = 0;
      row->Right = Width;
      row->FirstIndex = i;
      // RowWidth starts at the indentation, so wrapping accounts for it.
      if (f.indent > 0) {
        row->Leading = std::make_unique<TWdSpace>();
        row->Leading->W = f.indent;
        row->Leading->Row = row.get();
        row->RowWidth = f.indent;
      }
      f.row = row.get();
      f.page->Rows.push_back(std::move(row));
    }
    const int32_t j = unit_end(i);
    int64_t unit_width = 0;
    for (int32_t k = i; k <= j; ++k) unit_width += glyphs_[static_cast<size_t>(k)]->Width();
    // A row holding only its indentation takes the unit whatever its width: wrapping it would
    // give the same row again, for ever.
    if (f.row->RowWidth > 0 && !f.row->Glyphs.empty() && !unlimited &&
        f.row->Right - f.row->Left < f.row->RowWidth + unit_width) {
      // The same unit i is tried again on the fresh row that the next iteration opens.
      end_row();
      continue;
    }
    for (int32_t k = i; k <= j; ++k) {
      TWdGlyph* added = glyphs_[static_cast<size_t>(k)].get();
      added->Row = f.row;
      f.row->Glyphs.push_back(added);
      Note(*f.row, *added);
    }
    // A page's first row is never moved, so a row taller than the page stays where it is instead
    // of moving from page to page.
    if (Paging && f.page->Rows.size() > 1 && int64_t{f.y} + HeightFromTallest(*f.row) > PageHeight) {
      // The row moves whole to a new page and is flowed again there.
      const int32_t resume = f.row->FirstIndex;
      // The discarded row is rebuilt from its FirstIndex, so every glyph it held, including those
      // of earlier units, is flowed again and gets its Row pointer reset.
      f.page->Rows.pop_back();
      pages.push_back(std::make_unique<TWdPage>());
      f.page = pages.back().get();
      f.page->Word = this;
      made.push_back(f.page);
      f.y = 0;
      f.row = nullptr;
      i = resume;
      continue;
    }
    // Row width is capped at half the int32 range, like the other saturated coordinates.
    f.row->RowWidth = static_cast<int32_t>(std::min<int64_t>(INT32_MAX / 2, f.row->RowWidth + unit_width));
    const TWdGlyph* last_glyph = glyphs_[static_cast<size_t>(j)].get();
    i = j + 1;
    if (last_glyph->IsLineBreak()) {
      end_row();
      // A clearing line break also closes the page, so the next glyph opens a new one.
      if (static_cast<const TWdOpeReturn*>(last_glyph)->Clear) f.page = nullptr;
    }
  }

  if (unlimited) {
    int32_t widest = 0;
    // Only pages made by this call count toward the width.
    for (TWdPage* page : made)
      for (const auto& row : page->Rows) widest = std::max(widest, row->RowWidth);
    Width = widest;
  }
  for (TWdPage* page : made) {
    int32_t height = 0;
    for (auto& row : page->Rows) {
      if (unlimited) row->Right = Width;
      int64_t x = row->Left;
      // For example, with Right=300 and RowWidth=120, right alignment starts at x=180 and centring
      // starts at (300−0−120)/2=90.
      if (row->Align == kAlignRight) x = int64_t{row->Right} - row->RowWidth;
      if (row->Align == kAlignCenter) x = row->Left + (int64_t{row->Right} - row->Left - row->RowWidth) / 2;
      if (row->Leading) {
        row->Leading->X = Saturated(x);
        x += row->Leading->W;
      }
      for (TWdGlyph* g : row->Glyphs) {
        g->X = Saturated(x);
        x += g->Width();
      }
      PlaceRowVertically(*row);
      // A page's height is the lowest bottom among its rows and its images.
      height = std::max(height, Saturated(int64_t{row->Y} + row->RowHeight));
      for (const TWdGlyph* g : row->Glyphs)
        if (g->Kind() == GlyphKind::kImg) height = std::max(height, Saturated(int64_t{row->Y} + g->Y + g->Height()));
    }
    page->PageHeight = height;
  }
}

}  // namespace orva
