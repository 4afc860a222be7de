/*
 * Answers font look-ups through one fontconfig configuration that the matcher owns. FindFamily
 * asks FcFontMatch for the best face of a family and style, and accepts it only when the match
 * carries that family name. FallbackFor sorts fonts against a one-character charset and takes the
 * first whose own charset contains the code point. Both run the configuration's substitutions and
 * then the defaults before matching, and both turn the chosen pattern into a FontFile through
 * FileOf. CreateFontconfigMatcher builds the configuration, from the machine or from one given
 * file, and throws when it cannot.
 */
#include <fontconfig/fontconfig.h>

#include <cstring>

#include "core/error.h"
#include "platform/font_matcher.h"

namespace orva::platform {
namespace {

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetDeleter {
  void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
struct CharSetDeleter {
  void operator()(FcCharSet* s) const { FcCharSetDestroy(s); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// Only A-Z are folded, byte by byte, so bytes outside ASCII (UTF-8 names) must match exactly;
// "Sans" equals "sANS", and names of different length never match.
bool SameAsciiIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    // Adding 32 turns 'A' (65) into 'a' (97).
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

// A pattern without FC_FILE yields nothing; a missing index, family, weight or slant leaves 0, an
// empty name, regular or roman.
std::optional<FontFile> FileOf(FcPattern* font) {
  FcChar8* file = nullptr;
  if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
  FontFile result;
  result.path = reinterpret_cast<const char*>(file);
  FcPatternGetInteger(font, FC_INDEX, 0, &result.index);
  FcChar8* family = nullptr;
  if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch)
    result.family = reinterpret_cast<const char*>(family);
  int weight = FC_WEIGHT_REGULAR;
  FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
  int slant = FC_SLANT_ROMAN;
  FcPatternGetInteger(font, FC_SLANT, 0, &slant);
  // Bold means a weight at or above FC_WEIGHT_BOLD (200), so semibold (180) is not bold; italic
  // means any slant other than roman, oblique included.
  result.bold = weight >= FC_WEIGHT_BOLD;
  result.italic = slant != FC_SLANT_ROMAN;
  return result;
}

// Every family name of the face is checked, not only the first, since a face may list several
// names.
bool HasFamily(FcPattern* font, std::string_view family) {
  for (int i = 0;; ++i) {
    FcChar8* name = nullptr;
    if (FcPatternGetString(font, FC_FAMILY, i, &name) != FcResultMatch) return false;
    if (SameAsciiIgnoringCase(reinterpret_cast<const char*>(name), family)) return true;
  }
}

class FontconfigMatcher : public FontMatcher {
 public:
  // Takes ownership of config, which the destructor destroys.
  explicit FontconfigMatcher(FcConfig* config) : config_(config) {}
  ~FontconfigMatcher() override { FcConfigDestroy(config_); }

  std::optional<FontFile> FindFamily(std::string_view family, bool bold, bool italic) override {
    const std::string name(family);
    Pattern pattern(FcPatternCreate());
    if (!pattern) return std::nullopt;
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
    // The configuration's pattern rules run first and the defaults second, as fontconfig requires
    // before matching.
    FcConfigSubstitute(config_, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(config_, pattern.get(), &result));
    // fontconfig always answers with some font; only a face of the very family asked for counts,
    // so that the caller's own substitutions decide what stands in for a missing face.
    if (!match || !HasFamily(match.get(), family)) return std::nullopt;
    // The matched face's own weight and slant are reported, which may differ from the style asked
    // for.
    return FileOf(match.get());
  }

  std::optional<FontFile> FallbackFor(char32_t code_point) override {
    Pattern pattern(FcPatternCreate());
    if (!pattern) return std::nullopt;
    // The pattern asks only for coverage of this one character, plus outlines and the substituted
    // defaults.
    std::unique_ptr<FcCharSet, CharSetDeleter> chars(FcCharSetCreate());
    FcCharSetAddChar(chars.get(), code_point);
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, chars.get());
    FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
    FcConfigSubstitute(config_, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    // With FcFalse no fonts are trimmed for adding no coverage, so each candidate is checked for
    // the code point itself below.
    std::unique_ptr<FcFontSet, FontSetDeleter> sorted(FcFontSort(config_, pattern.get(), FcFalse, nullptr, &result));
    if (!sorted) return std::nullopt;
    for (int i = 0; i < sorted->nfont; ++i) {
      FcCharSet* has = nullptr;
      if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch) continue;
      if (!FcCharSetHasChar(has, code_point)) continue;
      // FcFontRenderPrepare merges the request into the font's own pattern, giving the file,
      // index, weight and slant FileOf reads.
      Pattern font(FcFontRenderPrepare(config_, pattern.get(), sorted->fonts[i]));
      if (font) return FileOf(font.get());
    }
    // Reached when no sorted font has the code point or none could be prepared.
    return std::nullopt;
  }

 private:
  FcConfig* config_;
};

}  // namespace

std::unique_ptr<FontMatcher> CreateFontconfigMatcher(const std::string& config_file) {
  FcConfig* config = nullptr;
  // An empty file name loads the machine's own configuration and fonts.
  if (config_file.empty()) {
    config = FcInitLoadConfigAndFonts();
  } else {
    // Otherwise a fresh configuration sees only what the file names; FcTrue makes a missing file
    // an error, and a parse or build failure destroys it and falls through to the throw.
    config = FcConfigCreate();
    if (config != nullptr &&
        (!FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(config_file.c_str()), FcTrue) ||
         !FcConfigBuildFonts(config))) {
      FcConfigDestroy(config);
      config = nullptr;
    }
  }
  if (config == nullptr) throw EOrvaError("fontconfig cannot load its configuration " + config_file);
  return std::make_unique<FontconfigMatcher>(config);
}

}  // namespace orva::platform
