/*
 * Owns the FreeType library, the open faces keyed by path and index, a per-code-point map of
 * fallback faces, and a glyph cache of at most 256 entries. The cache keeps the glyphs in a list
 * that owns them, most recent first, and indexes them in 256 buckets by the low byte of the code.
 * Each glyph holds its own iterator into the list, so a hit moves it to the front in constant
 * time. On a miss, GetGlyph calls Rasterize, which selects the font through the name resolver,
 * looks up a fallback face for a missing character, renders the glyph in grey or mono, and fills
 * in the offsets and A, B and C widths that DrawGlyph reads. The selected-font memo, ascent_ and
 * the level and degraded flags are shared by all these calls.
 */
#include "text/font_pixel_manager.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>

#include "core/error.h"
#include "core/limits.h"
#include "text/code_points.h"
#include "text/coverage_levels.h"

namespace orva {
namespace {

const char* const kMetricsError = "Error:GetOutlineTextMetrics";

// A logical height as the font mapper takes it: negative asks for the character height (taken
// here as the cell), 0 for the default size.
int32_t CellHeightOf(int32_t height) {
  // INT32_MIN cannot be negated, so it becomes INT32_MAX, which the cap then lowers; -16 gives 16,
  // and 0 gives 12.
  if (height < 0) height = height == INT32_MIN ? INT32_MAX : -height;
  if (height == 0) height = 12;
  return std::min(height, limits::kMaxFontHeight);
}

}  // namespace

TFontPixelManager::TFontPixelManager(FT_Library library, std::unique_ptr<platform::FontMatcher> matcher)
    : library_(library), matcher_(std::move(matcher)), names_(*matcher_) {
  log_ = [](const std::string& line) { std::fprintf(stderr, "orvaplayer: %s\n", line.c_str()); };
}

TFontPixelManager::~TFontPixelManager() {
  // Glyphs and faces are released before the library is ended, as the faces were opened from it.
  recent_.clear();
  faces_.clear();
  FT_Done_FreeType(library_);
}

std::unique_ptr<TFontPixelManager> TFontPixelManager::create(std::unique_ptr<platform::FontMatcher> matcher) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) throw EOrvaError("FreeType cannot start");
  // The constructor is private, so the factory is the only way to get a manager, and the library
  // handle passes to it only once FreeType has started.
  return std::unique_ptr<TFontPixelManager>(new TFontPixelManager(library, std::move(matcher)));
}

void TFontPixelManager::Flush() {
  // Open faces, the fallback map and the selected-font memo survive a flush, so the next misses
  // need no file work.
  for (auto& bucket : buckets_) bucket.clear();
  recent_.clear();
}

// Once a render failure has set degraded_, every level asked for becomes 0; otherwise 5 becomes 3
// and -1 becomes 0.
void TFontPixelManager::SetLevel(int32_t level) { level_ = degraded_ ? 0 : std::clamp(level, 0, 3); }

FreeTypeFace* TFontPixelManager::OpenFace(const platform::FontFile& file) {
  // Faces are never closed before destruction, so the raw pointers held by selected_ and
  // fallbacks_ stay valid. If Open throws, nothing is inserted.
  const std::string key = file.path + "#" + std::to_string(file.index);
  auto found = faces_.find(key);
  if (found != faces_.end()) return found->second.get();
  auto face = FreeTypeFace::Open(library_, file);
  FreeTypeFace* result = face.get();
  faces_.emplace(key, std::move(face));
  return result;
}

FreeTypeFace& TFontPixelManager::SelectFont(const std::string& fontName, uint8_t flags, int32_t height) {
  const int32_t cell = CellHeightOf(height);
  // The memo compares the raw height, but the cell size is set again on a hit because one face
  // object is shared by every selection and fallback use of its file, and those may have resized
  // it.
  if (selected_ && selected_->name == fontName && selected_->flags == flags && selected_->height == height) {
    selected_->face->SetCellHeight(cell);
    return *selected_->face;
  }
  // The memo is cleared first, so a throw from Resolve leaves no stale selection behind.
  selected_.reset();
  const bool bold = (flags & kFontBold) != 0;
  const bool italic = (flags & kFontItalic) != 0;
  const auto choice = names_.Resolve(fontName, bold, italic);
  if (!choice) throw EOrvaError(kMetricsError);
  Selected s;
  s.name = fontName;
  s.flags = flags;
  s.height = height;
  s.face = OpenFace(choice->file);
  // Bold or italic is synthesised only when it was asked for and the file found lacks it.
  s.embolden = bold && !choice->file.bold;
  s.oblique = italic && !choice->file.italic;
  s.yen = choice->yen_for_backslash;
  s.face->SetCellHeight(cell);
  ascent_ = s.face->Ascent();
  selected_ = std::move(s);
  return *selected_->face;
}

FreeTypeFace* TFontPixelManager::FallbackFace(char32_t code_point) {
  // Misses are cached too, as null entries, so the matcher is asked and the note is logged only
  // once per code point; U+0041 is logged as "U+0041".
  auto found = fallbacks_.find(code_point);
  if (found != fallbacks_.end()) return found->second;
  FreeTypeFace* face = nullptr;
  if (auto file = matcher_->FallbackFor(code_point)) {
    try {
      face = OpenFace(*file);
    } catch (const EOrvaError&) {
      // A fallback face that fails to open counts as no face.
      face = nullptr;
    }
  }
  char number[16];
  std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(code_point));
  if (log_) {
    log_(face != nullptr ? std::string("the font lacks ") + number + "; it is drawn in " + face->File().family
                         : std::string("no installed font has ") + number);
  }
  fallbacks_.emplace(code_point, face);
  return face;
}

void TFontPixelManager::Rasterize(TFontPixel& glyph) {
  ++rasterizations_;
  FreeTypeFace* face = &SelectFont(glyph.FontName, glyph.Flags, glyph.Height);
  // style stays valid across the fallback lookup, which never touches selected_.
  const Selected& style = *selected_;
  char32_t code_point = CodeToUnicode(glyph.Code);
  // In a face flagged for yen, the code 0x5C is drawn as U+00A5.
  if (glyph.Code == 0x5C && style.yen) code_point = 0xA5;
  uint32_t index = face->GlyphIndex(code_point);
  // Index 0 marks a character the face lacks; code point 0 is never looked up in a fallback face.
  if (code_point != 0 && index == 0) {
    if (FreeTypeFace* other = FallbackFace(code_point)) {
      // The fallback face is sized with the same cell height as the selected font.
      other->SetCellHeight(CellHeightOf(glyph.Height));
      face = other;
      index = other->GlyphIndex(code_point);
    }
  }
  // Bar metrics always come from the selected face, even when a fallback face draws the glyph, so
  // the bars line up with the rest of the line.
  glyph.UnderlineSize = (glyph.Flags & kFontUnderline) ? style.face->UnderlineSize() : 0;
  if (glyph.Flags & kFontStrikeOut) {
    glyph.StrikePosition = style.face->Ascent() - style.face->StrikeOutPosition();
    glyph.StrikeSize = style.face->StrikeOutSize();
  }
  RenderedGlyph& r = scratch_;
  bool ok = level_ > 0 &&
            face->Render(index, GlyphRendering::kGray, style.embolden, style.oblique, CoverageReduction(level_), r);
  // One grey failure drops the level to 0 for good, and the glyph is then rendered mono.
  if (level_ > 0 && !ok) {
    degraded_ = true;
    level_ = 0;
  }
  if (!ok) ok = face->Render(index, GlyphRendering::kMono, style.embolden, style.oblique, CoverageReduction(0), r);
  // The level is recorded after any drop, matching the level_ key that GetGlyph compares.
  glyph.Level = level_;
  if (!ok) {
    // A glyph with no bitmap is still cached, so it is not rasterized again until it is evicted or
    // flushed.
    glyph.HasBitmap = false;
    return;
  }
  glyph.HasBitmap = true;
  glyph.BoxWidth = r.width;
  glyph.BoxHeight = r.height;
  glyph.Coverage = std::move(r.coverage);
  // Emptying the scratch vector after the move leaves it in a known state for the next render.
  r.coverage = {};
  // An empty bitmap, such as a space, puts its whole advance into ExtraAdvance and the C width.
  if (r.width == 0 || r.height == 0) {
    glyph.OffsetX = glyph.OffsetY = 0;
    glyph.ExtraAdvance = r.advance;
    glyph.WidthA = 0;
    glyph.WidthB = 0;
    glyph.WidthC = r.advance;
    return;
  }
  // The offsets are clamped at 0, while A keeps the raw origin: origin_x -1, width 10 and advance
  // 9 give OffsetX 0, ExtraAdvance 0, and A, B and C of -1, 10 and 0. For OffsetY, an ascent of 14
  // and origin_y 10 give 4.
  glyph.OffsetX = std::max(0, r.origin_x);
  glyph.OffsetY = std::max(0, style.face->Ascent() - r.origin_y);
  glyph.ExtraAdvance = std::max(0, r.advance - (r.width + glyph.OffsetX));
  glyph.WidthA = r.origin_x;
  glyph.WidthB = r.width;
  glyph.WidthC = r.advance - r.origin_x - r.width;
}

TFontPixel* TFontPixelManager::GetGlyph(uint16_t code, const std::string& fontName, uint8_t flags, int32_t height) {
  // The level is part of the key, so glyphs made before a level change are not reused.
  auto& bucket = buckets_[code & 0xFF];
  for (TFontPixel* glyph : bucket) {
    if (glyph->Code == code && glyph->Height == height && glyph->Flags == flags && glyph->Level == level_ &&
        glyph->FontName == fontName) {
      // A hit is moved to the front of the list without copying it.
      recent_.splice(recent_.begin(), recent_, glyph->recent_);
      return glyph;
    }
  }
  auto made = std::make_unique<TFontPixel>();
  made->Code = code;
  made->FontName = fontName;
  made->Flags = flags;
  made->Height = height;
  // If Rasterize throws, made is destroyed and nothing is cached.
  Rasterize(*made);
  TFontPixel* glyph = made.get();
  recent_.push_front(std::move(made));
  glyph->recent_ = recent_.begin();
  buckets_[code & 0xFF].push_back(glyph);
  if (recent_.size() > kGlyphCacheCapacity) {
    // The oldest glyph is removed from its bucket before pop_back frees it, so no bucket keeps a
    // freed pointer. A returned pointer stays valid only until its glyph is evicted by later
    // misses or by Flush.
    TFontPixel* oldest = recent_.back().get();
    auto& old_bucket = buckets_[oldest->Code & 0xFF];
    old_bucket.erase(std::find(old_bucket.begin(), old_bucket.end(), oldest));
    recent_.pop_back();
  }
  return glyph;
}

}  // namespace orva
