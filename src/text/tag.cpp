/*
 * Splits marked-up text into text and tag tokens and parses single tags. TokenizeMarkup joins the
 * lines with CR for one Tokenizer: comments, SCRIPT and STYLE runs become ignored tokens, balanced
 * angle-bracket runs become tags, escapes and Shift-JIS pairs become text, and blanks collapse
 * outside PRE and TEXTAREA. TTag splits a tag token into a coded name and attribute pairs.
 */
#include "text/tag.h"

#include <unordered_map>

#include "core/sjis.h"

namespace orva {
namespace {

// ASCII-only: other bytes, Shift-JIS ones included, compare exactly.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// at must not exceed s.size(), since the length test subtracts unsigned values.
bool StartsWithIgnoringCase(std::string_view s, size_t at, std::string_view prefix) {
  if (s.size() - at < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (Upper(s[at + i]) != Upper(prefix[i])) return false;
  return true;
}

size_t FindIgnoringCase(std::string_view s, size_t from, std::string_view what) {
  for (size_t i = from; i + what.size() <= s.size(); ++i)
    if (StartsWithIgnoringCase(s, i, what)) return i;
  return std::string_view::npos;
}

struct TagName {
  const char* name;
  int32_t code;
};

// Names match case-insensitively; a name not listed leaves the tag's code at its default.
constexpr TagName kTagNames[] = {
    {"A", kTagA},           {"/A", kTagEndA},     {"B", kTagB},         {"/B", kTagEndB},       {"FONT", kTagFont},
    {"/FONT", kTagEndFont}, {"I", kTagI},         {"/I", kTagEndI},     {"S", kTagS},           {"/S", kTagEndS},
    {"U", kTagU},           {"/U", kTagEndU},     {"NOBR", kTagNoBr},   {"/NOBR", kTagEndNoBr}, {"RUBY", kTagRuby},
    {"/RUBY", kTagEndRuby}, {"DIV", kTagDiv},     {"/DIV", kTagEndDiv}, {"INDENT", kTagIndent}, {"UNDENT", kTagUndent},
    {"BR", kTagBr},         {"CLEAR", kTagClear}, {"EVENT", kTagEvent}, {"WAIT", kTagWait},     {"/WAIT", kTagEndWait},
    {"VAR", kTagVar},       {"IMG", kTagImg},
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

class Tokenizer {
 public:
  std::vector<MarkupToken> Run(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
      const char c = s[i];
      if (c == '<') {
        // Ignored runs reach past their closing marker, matched without case, or to the end of the
        // input when it never appears.
        if (StartsWithIgnoringCase(s, i, "<!--")) {
          i = Ignored(s, i, "-->");
          continue;
        }
        if (StartsWithIgnoringCase(s, i, "<SCRIPT")) {
          i = Ignored(s, i, "</SCRIPT>");
          continue;
        }
        if (StartsWithIgnoringCase(s, i, "<STYLE")) {
          i = Ignored(s, i, "</STYLE>");
          continue;
        }
        const size_t end = TagEnd(s, i);
        // An empty "<>" falls through as text too.
        if (end != std::string_view::npos && end > i + 1) {
          Tag(s.substr(i, end - i + 1));
          i = end + 1;
          continue;
        }
        // A "<" that never closes is text.
      }
      // Only these six bytes are escaped; any other backslash stays as text.
      if (c == '\\' && i + 1 < s.size()) {
        const char next = s[i + 1];
        if (next == '%' || next == '<' || next == '>' || next == '\\' || next == '{' || next == '}') {
          Append(next);
          i += 2;
          continue;
        }
      }
      if (sjis::IsLeadByte(static_cast<uint8_t>(c)) && i + 1 < s.size()) {
        // A trail byte may be a backslash; the pair is one character.
        Append(c);
        Append(s[i + 1]);
        i += 2;
        continue;
      }
      // Inside PRE or TEXTAREA each CR ends the text token, PRE also emitting a BR tag; the CR
      // directly after the opening tag is skipped once.
      if (region_ != Region::kNone) {
        if (c == '\r') {
          if (skip_return_) {
            skip_return_ = false;
          } else {
            EndText();
            if (region_ == Region::kPre) tokens_.push_back({true, false, "<BR>"});
          }
        } else if (c == '\t') {
          for (int n = 0; n < 8; ++n) Append(' ');
        } else {
          Append(c);
        }
      } else if (c == '\r' || c == 0x14) {
        if (!text_.empty() && text_.back() != ' ') Append(' ');
      } else if (c != '\t') {
        Append(c);
      }
      skip_return_ = false;
      ++i;
    }
    EndText();
    // tokens_ is moved out, so each Tokenizer runs once.
    return std::move(tokens_);
  }

 private:
  enum class Region { kNone, kPre, kTextArea };

  // The end of the tag opened at `at` ("<" ... ">", nested pairs counted, quoted runs skipped);
  // npos when it never closes. Every "<" met on the way learns its own end too, so a text full of
  // unclosed "<" is still scanned in linear time.
  size_t TagEnd(std::string_view s, size_t at) {
    // Example: in "<A <B> C>" the inner tag closes at 5 and is recorded, and the outer one returns
    // 8.
    if (auto known = ends_.find(at); known != ends_.end()) return known->second;
    std::vector<size_t> open;
    size_t i = at;
    for (; i < s.size(); ++i) {
      const char c = s[i];
      // A quote skips to its partner; an unclosed quote leaves every open start unresolved.
      if (c == '"') {
        const size_t close = s.find('"', i + 1);
        if (close == std::string_view::npos) break;
        i = close;
      } else if (c == '<') {
        if (i != at) {
          // A later "<" already scanned is jumped over, or ends the scan when it is known never to
          // close.
          if (auto known = ends_.find(i); known != ends_.end()) {
            if (known->second == std::string_view::npos) break;
            i = known->second;
            continue;
          }
        }
        open.push_back(i);
      } else if (c == '>') {
        // open is never empty here: the caller starts at a "<" and the scan returns as soon as
        // open empties.
        ends_[open.back()] = i;
        open.pop_back();
        if (open.empty()) return i;
      }
    }
    // Every start still open records npos, so later lookups fail at once.
    for (size_t start : open) ends_[start] = std::string_view::npos;
    return std::string_view::npos;
  }

  std::unordered_map<size_t, size_t> ends_;

  void Append(char c) {
    // A space directly after a collected space is dropped, everywhere.
    if (c == ' ' && !text_.empty() && text_.back() == ' ') return;
    text_.push_back(c);
  }
  // The moved-from string is cleared so text_ is certainly empty for the next run.
  void EndText() {
    if (!text_.empty()) tokens_.push_back({false, false, std::move(text_)});
    text_.clear();
  }
  // The token holds the raw run, markers included; the return is the offset just past it.
  size_t Ignored(std::string_view s, size_t at, std::string_view closing) {
    EndText();
    size_t end = FindIgnoringCase(s, at + 1, closing);
    end = end == std::string_view::npos ? s.size() : end + closing.size();
    tokens_.push_back({true, true, std::string(s.substr(at, end - at))});
    return end;
  }
  // Outside quotes CR, LF and 0x14 become spaces, tabs go and space runs collapse. The quote bytes
  // themselves are kept.
  void Tag(std::string_view raw) {
    EndText();
    std::string tag;
    // Blank rules apply outside quoted runs; inside them every byte but CR, LF and tab is kept.
    bool quoted = false;
    for (char c : raw) {
      if (c == '"') quoted = !quoted;
      if (quoted) {
        if (c != '\r' && c != '\n' && c != '\t') tag.push_back(c);
        continue;
      }
      if (c == '\r' || c == 0x14 || c == '\n') c = ' ';
      if (c == '\t') continue;
      if (c == ' ' && !tag.empty() && tag.back() == ' ') continue;
      tag.push_back(c);
    }
    // Either closing tag ends whatever region is open; opening tags are matched by prefix and set
    // skip_return_.
    if (StartsWithIgnoringCase(tag, 0, "</PRE") || StartsWithIgnoringCase(tag, 0, "</TEXTAREA")) {
      region_ = Region::kNone;
    } else if (StartsWithIgnoringCase(tag, 0, "<PRE")) {
      region_ = Region::kPre;
      skip_return_ = true;
    } else if (StartsWithIgnoringCase(tag, 0, "<TEXTAREA")) {
      region_ = Region::kTextArea;
      skip_return_ = true;
    }
    tokens_.push_back({true, false, std::move(tag)});
  }

  std::vector<MarkupToken> tokens_;
  std::string text_;
  Region region_ = Region::kNone;
  bool skip_return_ = false;
};

}  // namespace

bool SameTagText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

std::vector<MarkupToken> TokenizeMarkup(const std::vector<std::string>& lines) {
  std::string joined;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) joined.push_back('\r');
    joined += lines[i];
  }
  return Tokenizer().Run(joined);
}

// Strips one "<" and one ">", then reads the name up to a blank or "=". A value is quoted with
// either quote, runs to the next blank if its quote never closes, or is bare to the next blank;
// without "=" it is empty. FONT color="#FF0000" size=3 gives FONT with (color, #FF0000) and (size,
// 3). Pairs with an empty name are dropped.
TTag::TTag(std::string_view token) {
  std::string_view body = token;
  if (!body.empty() && body.front() == '<') body.remove_prefix(1);
  if (!body.empty() && body.back() == '>') body.remove_suffix(1);
  size_t i = 0;
  while (i < body.size() && !IsBlank(body[i]) && body[i] != '=') ++i;
  name_ = std::string(body.substr(0, i));
  for (const TagName& t : kTagNames) {
    if (SameTagText(name_, t.name)) {
      code_ = t.code;
      break;
    }
  }
  while (i < body.size()) {
    while (i < body.size() && IsBlank(body[i])) ++i;
    if (i >= body.size()) break;
    const size_t name_start = i;
    while (i < body.size() && !IsBlank(body[i]) && body[i] != '=') ++i;
    std::string name(body.substr(name_start, i - name_start));
    std::string value;
    if (i < body.size() && body[i] == '=') {
      ++i;
      if (i < body.size() && (body[i] == '"' || body[i] == '\'')) {
        const char quote = body[i];
        const size_t close = body.find(quote, i + 1);
        if (close != std::string_view::npos) {
          value = std::string(body.substr(i + 1, close - i - 1));
          i = close + 1;
        } else {
          size_t end = i + 1;
          while (end < body.size() && !IsBlank(body[end])) ++end;
          value = std::string(body.substr(i + 1, end - i - 1));
          i = end;
        }
      } else {
        const size_t start = i;
        while (i < body.size() && !IsBlank(body[i])) ++i;
        value = std::string(body.substr(start, i - start));
      }
    }
    if (!name.empty()) attributes_.emplace_back(std::move(name), std::move(value));
  }
}

bool TTag::Has(std::string_view attribute) const { return Value(attribute).has_value(); }

// Duplicates are kept and the first wins; an attribute present without a value gives an empty
// string, so Has is still true.
std::optional<std::string> TTag::Value(std::string_view attribute) const {
  for (const auto& [name, value] : attributes_)
    if (SameTagText(name, attribute)) return value;
  return std::nullopt;
}

// Decodes backslash-quote, double backslash and backslash-n (as CR LF); other backslashes stay.
// Shift-JIS pairs are copied whole so a backslash trail byte is never read as an escape.
std::string UnescapeValue(std::string_view value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (sjis::IsLeadByte(static_cast<uint8_t>(c)) && i + 1 < value.size()) {
      out.push_back(c);
      out.push_back(value[++i]);
      continue;
    }
    if (c == '\\' && i + 1 < value.size()) {
      const char next = value[i + 1];
      if (next == '"' || next == '\\') {
        out.push_back(next);
        ++i;
        continue;
      }
      if (next == 'n') {
        out += "\r\n";
        ++i;
        continue;
      }
    }
    out.push_back(c);
  }
  return out;
}

// Accepts exactly # and six hex digits, either case, and swaps to red in the low byte: #112233
// gives 0x332211.
std::optional<int32_t> ParseColorValue(std::string_view value) {
  if (value.size() != 7 || value[0] != '#') return std::nullopt;
  uint32_t rgb = 0;
  for (size_t i = 1; i < 7; ++i) {
    const char c = value[i];
    uint32_t digit;
    if (c >= '0' && c <= '9')
      digit = static_cast<uint32_t>(c - '0');
    else if (c >= 'a' && c <= 'f')
      digit = static_cast<uint32_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      digit = static_cast<uint32_t>(c - 'A' + 10);
    else
      return std::nullopt;
    rgb = rgb * 16 + digit;
  }
  const uint32_t r = rgb >> 16, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return static_cast<int32_t>(r | g << 8 | b << 16);
}

}  // namespace orva
