/*
 * Lists the installed outline fonts that fontconfig says cover Japanese and turns each into a
 * FontFamily. JapaneseFamilies builds a pattern (outline, language "ja"), asks FcFontList for only
 * the family, family-language and spacing properties, and hands each listed font to FamilyName to
 * pick its display name. The unique_ptr deleters free every fontconfig object on each early return
 * as well as at the end.
 */
#include "platform/fontconfig_catalogue.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <string>

namespace orva::platform {
namespace {

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct ObjectSetDeleter {
  void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};
struct FontSetDeleter {
  void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};

// The family name in Japanese when the font carries one, else its first family name.
std::string FamilyName(FcPattern* font) {
  FcChar8* first = nullptr;
  FcPatternGetString(font, FC_FAMILY, 0, &first);
  // Family names and their FC_FAMILYLANG entries share an index, so the loop walks both in step
  // until FC_FAMILY runs out; families {A, B} with languages {en, ja} yield B.
  for (int i = 0;; ++i) {
    FcChar8* family = nullptr;
    FcChar8* lang = nullptr;
    if (FcPatternGetString(font, FC_FAMILY, i, &family) != FcResultMatch) break;
    if (FcPatternGetString(font, FC_FAMILYLANG, i, &lang) == FcResultMatch &&
        std::string(reinterpret_cast<const char*>(lang)) == "ja")
      return reinterpret_cast<const char*>(family);
  }
  // A font with no family name gives an empty string, which JapaneseFamilies skips.
  return first != nullptr ? reinterpret_cast<const char*>(first) : std::string();
}

}  // namespace

std::vector<FontFamily> FontconfigCatalogue::JapaneseFamilies() const {
  std::vector<FontFamily> fonts;
  // When fontconfig cannot be initialised the list stays empty.
  if (!FcInit()) return fonts;
  std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
  if (!pattern) return fonts;
  FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
  FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(
      FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_SPACING, nullptr));
  if (!objects) return fonts;
  std::unique_ptr<FcFontSet, FontSetDeleter> set(FcFontList(nullptr, pattern.get(), objects.get()));
  if (!set) return fonts;
  for (int i = 0; i < set->nfont; ++i) {
    FcPattern* font = set->fonts[i];
    std::string name = FamilyName(font);
    if (name.empty()) continue;
    // A face that reports no FC_SPACING counts as proportional.
    int spacing = FC_PROPORTIONAL;
    // fontconfig orders its spacings proportional (0) < dual (90) < mono (100) < charcell (110),
    // so ">= FC_DUAL" marks dual, mono and charcell faces as fixed pitch.
    FcPatternGetInteger(font, FC_SPACING, 0, &spacing);
    // Japanese fixed-pitch faces are "dual width": full-width characters twice the half-width.
    fonts.push_back({std::move(name), spacing >= FC_DUAL});
  }
  return fonts;
}

}  // namespace orva::platform
