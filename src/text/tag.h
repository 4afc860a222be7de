#pragma once
// Mark-up tokens: cutting a text into tag and text tokens, and a tag token's name and attributes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orva {

enum TagCode : int32_t {
  kTagText = 0,
  kTagUnknown = 1,
  kTagA = 2,
  kTagEndA,
  kTagB,
  kTagEndB,
  kTagFont,
  kTagEndFont,
  kTagI,
  kTagEndI,
  kTagS,
  kTagEndS,
  kTagU,
  kTagEndU,
  kTagNoBr,
  kTagEndNoBr,
  kTagRuby,
  kTagEndRuby,
  kTagDiv,
  kTagEndDiv,
  kTagIndent,
  kTagUndent,
  kTagBr,
  kTagClear,
  kTagEvent,
  kTagWait,
  kTagEndWait,
  kTagVar,
  kTagImg,
  kTagIgnored = -1,  // comments, scripts and styles
};

struct MarkupToken {
  bool is_tag = false;
  bool ignored = false;
  std::string text;  // a tag with its "<" and ">"
};

// Joins the lines with carriage returns and cuts the text into tokens.
std::vector<MarkupToken> TokenizeMarkup(const std::vector<std::string>& lines);

class TTag {
 public:
  explicit TTag(std::string_view token);
  int32_t Code() const { return code_; }
  const std::string& Name() const { return name_; }
  bool Has(std::string_view attribute) const;
  // The attribute's value ("" when it has none); nothing when the tag lacks it.
  std::optional<std::string> Value(std::string_view attribute) const;

 private:
  int32_t code_ = kTagUnknown;
  std::string name_;
  std::vector<std::pair<std::string, std::string>> attributes_;
};

// The escapes of string literals: a backslash before a double quote or a backslash is removed,
// backslash-n becomes a carriage return and line feed.
std::string UnescapeValue(std::string_view value);

// "#RRGGBB" as a COLORREF; nothing for any other text.
std::optional<int32_t> ParseColorValue(std::string_view value);

bool SameTagText(std::string_view a, std::string_view b);

}  // namespace orva
