#pragma once
// TFontPixelManager: the player's one glyph cache. Glyphs are rasterized once per code, font name,
// height, style and anti-alias level, and the 256 most recently used are kept.

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/rect.h"
#include "platform/font_matcher.h"
#include "text/font_names.h"
#include "text/font_pixel.h"
#include "text/freetype_face.h"

namespace orva {

class TCustomDIBX;

inline constexpr size_t kGlyphCacheCapacity = 256;

class TFontPixelManager {
 public:
  // Raises EOrvaError when FreeType cannot start.
  static std::unique_ptr<TFontPixelManager> create(std::unique_ptr<platform::FontMatcher> matcher);
  ~TFontPixelManager();
  TFontPixelManager(const TFontPixelManager&) = delete;
  TFontPixelManager& operator=(const TFontPixelManager&) = delete;

  // The cached glyph, rasterized on a miss. Raises "Error:GetOutlineTextMetrics" when the font
  // cannot be measured.
  TFontPixel* GetGlyph(uint16_t code, const std::string& fontName, uint8_t flags, int32_t height);

  // The ascent of the font last selected.
  int32_t Ascent() const { return ascent_; }

  // The anti-alias level (0 to 3) for glyphs made from now on; a rasterizer failure drops it to 0
  // for good.
  int32_t Level() const { return level_; }
  void SetLevel(int32_t level);

  // Renders a glyph into a colour surface and an 8-bit coverage surface of the same size within the
  // cell; returns the rectangle covered (empty when nothing is drawn).
  static TRect DrawGlyph(const TFontPixel& glyph, TCustomDIBX& color_surface, TCustomDIBX& coverage,
                         int32_t shadowColor, int32_t borderColor, int32_t color, bool noJoinRight, bool noJoinLeft,
                         int32_t sw, int32_t bw, const TRect& cell);

  size_t CachedCount() const { return recent_.size(); }
  // Drops every cached glyph (the faces stay open).
  void Flush();
  // Rasterizations so far (misses).
  int64_t Rasterizations() const { return rasterizations_; }

  FontNames& Names() { return names_; }
  // Where the one-time notes about characters drawn from a fallback face go (stderr by default).
  void SetLog(std::function<void(const std::string&)> log) { log_ = std::move(log); }

  // The face a font name, height and style draw with, sized; for measuring beside the cache.
  FreeTypeFace& SelectFont(const std::string& fontName, uint8_t flags, int32_t height);

 private:
  struct Selected {
    std::string name;
    uint8_t flags = 0;
    int32_t height = 0;
    FreeTypeFace* face = nullptr;
    bool embolden = false;
    bool oblique = false;
    bool yen = false;
  };

  TFontPixelManager(FT_Library library, std::unique_ptr<platform::FontMatcher> matcher);
  FreeTypeFace* OpenFace(const platform::FontFile& file);
  FreeTypeFace* FallbackFace(char32_t code_point);
  void Rasterize(TFontPixel& glyph);

  FT_Library library_;
  std::unique_ptr<platform::FontMatcher> matcher_;
  FontNames names_;
  std::map<std::string, std::unique_ptr<FreeTypeFace>> faces_;  // by path and index
  std::map<char32_t, FreeTypeFace*> fallbacks_;                 // none: no installed face has it
  std::array<std::vector<TFontPixel*>, 256> buckets_;
  std::list<std::unique_ptr<TFontPixel>> recent_;
  int32_t level_ = 3;
  bool degraded_ = false;
  int32_t ascent_ = 0;
  int64_t rasterizations_ = 0;
  std::optional<Selected> selected_;
  RenderedGlyph scratch_;
  std::function<void(const std::string&)> log_;
};

}  // namespace orva
