#pragma once
// Which installed face draws a font name. A face of that very family wins (MS faces a user installed
// are used as they are); else the Windows faces titles name map to Debian's metric-compatible or
// Japanese faces; anything else draws in the stand-in for "ＭＳ ゴシック", as the original falls back
// to that face for names that are not installed.

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/font_matcher.h"

namespace orva {

struct FontChoice {
  platform::FontFile file;
  // The face stands in for a Japanese MS face: the byte 0x5C draws as a yen sign there, as it does
  // in the MS faces.
  bool yen_for_backslash = false;
};

class FontNames {
 public:
  explicit FontNames(platform::FontMatcher& matcher);

  // Adds or replaces a substitution (names in UTF-8), as the user's configuration may.
  void AddSubstitute(const std::string& windows_name, const std::string& installed_family);

  // The face for a Shift-JIS font name with the style bits; none when not even the stand-in
  // for "ＭＳ ゴシック" is installed.
  std::optional<FontChoice> Resolve(const std::string& sjis_name, bool bold, bool italic);

  // The table as it resolves now: one row per substituted name, "name<TAB>family<TAB>file".
  std::vector<std::string> Describe();

  platform::FontMatcher& Matcher() { return matcher_; }

 private:
  std::optional<FontChoice> Substituted(const std::string& utf8_name, bool bold, bool italic);

  platform::FontMatcher& matcher_;
  std::vector<std::pair<std::string, std::string>> substitutes_;  // in lookup order
};

}  // namespace orva
