#include "text/font_names.h"

#include "core/encoding.h"

namespace orva {
namespace {

// The Windows faces titles name, and the Debian faces that stand in for them.
const std::vector<std::pair<std::string, std::string>>& DefaultSubstitutes() {
  static const std::vector<std::pair<std::string, std::string>> table = {
      {"ＭＳ ゴシック", "IPAGothic"},     {"MS Gothic", "IPAGothic"},
      {"ＭＳ Ｐゴシック", "IPAPGothic"},  {"MS PGothic", "IPAPGothic"},
      {"ＭＳ 明朝", "IPAMincho"},         {"MS Mincho", "IPAMincho"},
      {"ＭＳ Ｐ明朝", "IPAPMincho"},      {"MS PMincho", "IPAPMincho"},
      {"MS UI Gothic", "IPAPGothic"},     {"メイリオ", "IPAexGothic"},
      {"Meiryo", "IPAexGothic"},          {"Arial", "Liberation Sans"},
      {"Tahoma", "Liberation Sans"},      {"Times New Roman", "Liberation Serif"},
      {"Courier New", "Liberation Mono"},
  };
  return table;
}

// Only A to Z are folded to lower case, so "arial" equals "ARIAL", but the bytes of multibyte
// UTF-8 names, full-width letters included, must match exactly.
bool SameAsciiIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

bool IsJapaneseStandIn(const std::string& family) { return family.rfind("IPA", 0) == 0; }

const std::string kStandInName = "ＭＳ ゴシック";

}  // namespace

FontNames::FontNames(platform::FontMatcher& matcher) : matcher_(matcher), substitutes_(DefaultSubstitutes()) {}

void FontNames::AddSubstitute(const std::string& windows_name, const std::string& installed_family) {
  // Replacing in place keeps the entry's position in the lookup order; a name that is new goes to
  // the end.
  for (auto& [from, to] : substitutes_) {
    if (SameAsciiIgnoringCase(from, windows_name)) {
      to = installed_family;
      return;
    }
  }
  substitutes_.emplace_back(windows_name, installed_family);
}

std::optional<FontChoice> FontNames::Substituted(const std::string& utf8_name, bool bold, bool italic) {
  // The first entry whose name matches decides the result: if its target is not installed, nothing
  // is returned and later entries are not tried.
  for (const auto& [from, to] : substitutes_) {
    if (!SameAsciiIgnoringCase(from, utf8_name)) continue;
    if (auto file = matcher_.FindFamily(to, bold, italic)) {
      const bool yen = IsJapaneseStandIn(file->family);
      return FontChoice{std::move(*file), yen};
    }
    return std::nullopt;
  }
  return std::nullopt;
}

std::optional<FontChoice> FontNames::Resolve(const std::string& sjis_name, bool bold, bool italic) {
  const auto utf8 = TryCp932ToUtf8(sjis_name);
  if (utf8 && !utf8->empty()) {
    // A face of the very family asked for never gets the yen flag.
    if (auto file = matcher_.FindFamily(*utf8, bold, italic)) return FontChoice{std::move(*file), false};
    if (auto choice = Substituted(*utf8, bold, italic)) return choice;
  }
  if (auto file = matcher_.FindFamily(kStandInName, bold, italic)) return FontChoice{std::move(*file), false};
  return Substituted(kStandInName, bold, italic);
}

std::vector<std::string> FontNames::Describe() {
  std::vector<std::string> rows;
  for (const auto& [from, to] : substitutes_) {
    const auto choice = Resolve(Utf8ToCp932(from), false, false);
    rows.push_back(from + "\t" + (choice ? choice->file.family + "\t" + choice->file.path : "(none)\t"));
  }
  return rows;
}

}  // namespace orva
