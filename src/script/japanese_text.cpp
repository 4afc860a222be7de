/*
 * Provides character-indexed operations on Shift-JIS (CP932) text, where a character is one or two
 * bytes as sjis::CharLengthAt reports, plus conversion between half-width and full-width forms.
 * Positions are 1-based character numbers turned into byte offsets by walking from the start
 * through Advance and OffsetOf, so each call takes time linear in the bytes before the position.
 * The width conversions share one immutable set of tables from Tables(), built on first use from
 * UTF-8 literals converted with Utf8ToCp932. ZenToHan undoes HanToZen for every pair added with
 * its reverse entry.
 */
#include "script/japanese_text.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

#include "core/encoding.h"
#include "core/error.h"
#include "core/sjis.h"

namespace orva {
namespace {

[[noreturn]] void ThrowIndexError() { throw EOrvaError("文字の位置が不正です"); }

// Characters are found by walking forward from the start: texts may be hundreds of megabytes, so
// no table of their offsets is built.

// The byte offset reached from byte from after count characters, at most the text's size.
size_t Advance(std::string_view s, size_t from, int64_t count) {
  size_t i = from;
  // Stops early at the end of the text, so a count past the last character yields s.size(); the
  // min covers a final step that jumps past the end.
  for (int64_t k = 0; k < count && i < s.size(); ++k) i += sjis::CharLengthAt(s, i);
  return std::min(i, s.size());
}

// Byte offset of 1-based character position p (clamped to 1 .. count + 1).
size_t OffsetOf(std::string_view s, int64_t p) { return Advance(s, 0, std::max<int64_t>(p, 1) - 1); }

// Both bytes must be present, so a lone 0x81 at the very end is not taken as this space.
bool IsDoubleByteSpace(std::string_view s, size_t at) {
  return at + 1 < s.size() && static_cast<uint8_t>(s[at]) == 0x81 && static_cast<uint8_t>(s[at + 1]) == 0x40;
}

// Bytes never added keep an empty string in han_to_zen, which HanToZen relies on to drop them.
struct WidthTables {
  std::array<std::string, 256> han_to_zen;               // by single byte
  std::unordered_map<uint16_t, std::string> voiced;      // half-width base * 256 + mark
  std::unordered_map<uint16_t, std::string> zen_to_han;  // by double-byte code
};

// Packs a double-byte CP932 character, lead byte high, into the key zen_to_han uses; the string
// must hold at least two bytes.
uint16_t CodeOf(const std::string& sjis) {
  return static_cast<uint16_t>(static_cast<uint8_t>(sjis[0]) << 8 | static_cast<uint8_t>(sjis[1]));
}

// Splits UTF-8 text into its characters.
std::vector<std::string> Characters(std::string_view utf8) {
  std::vector<std::string> out;
  for (size_t i = 0; i < utf8.size();) {
    const uint8_t b = static_cast<uint8_t>(utf8[i]);
    // The length comes from the lead byte alone, e.g. 0x41 gives 1 and 0xE3 gives 3; continuation
    // bytes are not checked, and a truncated final sequence gives a shorter last piece because
    // substr clamps.
    const size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    out.emplace_back(utf8.substr(i, len));
    i += len;
  }
  return out;
}

const WidthTables& Tables() {
  // A function-local static is initialised once, and C++ makes that initialisation thread-safe;
  // every later call returns the same tables.
  static const WidthTables tables = [] {
    WidthTables t;
    // Maps a half-width byte to the CP932 form of zen_utf8; with reverse set, that full-width code
    // also maps back to the byte.
    auto add_pair = [&](uint8_t han, const std::string& zen_utf8, bool reverse) {
      const std::string zen = Utf8ToCp932(zen_utf8);
      t.han_to_zen[han] = zen;
      if (reverse) t.zen_to_han[CodeOf(zen)] = std::string(1, static_cast<char>(han));
    };
    add_pair(' ', "　", true);
    // Covers printable ASCII 0x21 to 0x7E: four characters get explicit full-width forms, the rest
    // come from the fullwidth block starting at U+FF01, in the same order.
    for (int c = 0x21; c <= 0x7E; ++c) {
      std::string utf8;
      switch (c) {
        case '"':
          utf8 = "”";
          break;
        case '\'':
          utf8 = "’";
          break;
        case '\\':
          utf8 = "￥";
          break;
        case '`':
          utf8 = "‘";
          break;
        default: {
          // E.g. '!' (0x21) gives U+FF01 and 'A' (0x41) gives 0xFF01 + 0x20 = U+FF21; the three
          // bytes are the UTF-8 encoding, valid because the code point lies in U+0800..U+FFFF.
          const uint32_t cp = 0xFF01 + static_cast<uint32_t>(c - 0x21);
          utf8 = {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                  static_cast<char>(0x80 | (cp & 0x3F))};
        }
      }
      add_pair(static_cast<uint8_t>(c), utf8, true);
    }
    // A second full-width double quote also folds back to '"' in ZenToHan, though HanToZen
    // produces only the one paired inside the loop.
    t.zen_to_han[CodeOf(Utf8ToCp932("“"))] = "\"";

    const std::vector<std::string> kana = Characters(
        "。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラ"
        "リルレロワン゛゜");
    // The k-th character of kana pairs with byte 0xA1 + k, so the string's order must match the
    // byte order.
    for (size_t k = 0; k < kana.size(); ++k) add_pair(static_cast<uint8_t>(0xA1 + k), kana[k], true);

    // Form k pairs with base byte first + k followed by the mark byte, e.g. the first form of the
    // 0xCA/0xDF call becomes 0xCA 0xDF in ZenToHan.
    auto add_voiced = [&](uint8_t first, uint8_t mark, std::string_view utf8) {
      const std::vector<std::string> forms = Characters(utf8);
      for (size_t k = 0; k < forms.size(); ++k) {
        const std::string zen = Utf8ToCp932(forms[k]);
        const uint8_t base = static_cast<uint8_t>(first + k);
        t.voiced[static_cast<uint16_t>(base << 8 | mark)] = zen;
        t.zen_to_han[CodeOf(zen)] = std::string{static_cast<char>(base), static_cast<char>(mark)};
      }
    };
    add_voiced(0xB6, 0xDE, "ガギグゲゴザジズゼゾダヂヅデド");
    add_voiced(0xCA, 0xDE, "バビブベボ");
    add_voiced(0xCA, 0xDF, "パピプペポ");
    return t;
  }();
  return tables;
}

}  // namespace

// If the step from the last byte passes the end, the loop still stops, having counted that byte as
// a character.
int32_t CharCount(std::string_view s) {
  int32_t count = 0;
  for (size_t i = 0; i < s.size(); i += sjis::CharLengthAt(s, i)) ++count;
  return count;
}

// A single-byte character comes back as its byte value and a double-byte one as lead * 256 +
// trail; positions below 1 or past the last character throw.
uint32_t CharAt(std::string_view s, int32_t n) {
  if (n < 1) ThrowIndexError();
  const size_t at = OffsetOf(s, n);
  if (at >= s.size()) ThrowIndexError();
  if (sjis::CharLengthAt(s, at) == 1) return static_cast<uint8_t>(s[at]);
  return static_cast<uint32_t>(static_cast<uint8_t>(s[at]) << 8 | static_cast<uint8_t>(s[at + 1]));
}

// Returns the 1-based byte position of character n, or 0 when none exists; position count + 1 is
// allowed, so for "ab" n = 3 gives 3 while n = 4 gives 0.
int32_t BytePos(std::string_view s, int32_t n) {
  if (n < 1) return 0;
  // Position count + 1 is the end of the text; later ones do not exist.
  if (n > 1 && OffsetOf(s, n - 1) >= s.size()) return 0;
  return static_cast<int32_t>(OffsetOf(s, n)) + 1;
}

// i is a 1-based byte index, not a character position; anything outside 1 .. size throws.
bool IsTrailByte(std::string_view s, int32_t i) {
  if (i < 1 || i > static_cast<int32_t>(s.size())) ThrowIndexError();
  return sjis::IsTrailByteAt(s, static_cast<size_t>(i - 1));
}

std::string CharCopy(std::string_view s, int32_t start, int32_t count) {
  if (count <= 0) return {};
  const int64_t first = std::max<int64_t>(1, start);
  // Computed in 64 bits so start + count cannot overflow. A start below 1 still counts toward the
  // end: start 0, count 2 gives first 1 and end 2, copying one character.
  const int64_t end = int64_t{start} + count;  // exclusive
  if (end <= first) return {};
  const size_t from = OffsetOf(s, first);
  if (from >= s.size()) return {};
  const size_t to = Advance(s, from, end - first);
  return std::string(s.substr(from, to - from));
}

// Unlike CharCopy, a start below 1 moves to 1 without shortening count, so start 0, count 2
// deletes two characters; a start past the end or a count of 0 or less returns the text unchanged.
std::string CharDelete(std::string_view s, int32_t start, int32_t count) {
  if (start < 1) start = 1;
  const size_t from = OffsetOf(s, start);
  if (from >= s.size() || count <= 0) return std::string(s);
  const size_t to = Advance(s, from, count);
  std::string out(s);
  out.erase(from, to - from);
  return out;
}

// Inserts t into s; because OffsetOf clamps, any pos below 1 inserts at the front and any pos past
// the end appends.
std::string CharInsert(std::string_view t, std::string_view s, int32_t pos) {
  const size_t at = OffsetOf(s, pos);
  std::string out(s);
  out.insert(at, t);
  return out;
}

// The forward scan records where the last non-space character ends, so trailing spaces are cut
// without scanning backwards, which could not tell a trail byte from a single-byte character.
std::string CharTrim(std::string_view s) {
  auto is_space = [&](size_t at) { return s[at] == ' ' || IsDoubleByteSpace(s, at); };
  size_t from = 0;
  while (from < s.size() && is_space(from)) from += sjis::CharLengthAt(s, from);
  size_t to = from;  // the end of the last character that is not a space
  for (size_t i = from; i < s.size();) {
    const size_t next = std::min(i + sjis::CharLengthAt(s, i), s.size());
    if (!is_space(i)) to = next;
    i = next;
  }
  return std::string(s.substr(from, to - from));
}

// Removes from s everything up to and including the first delimiter byte found at a character
// start, and returns the part before it. With no match, or no delimiters, all of s is returned and
// s is left empty.
std::string SplitFirst(std::string& s, std::string_view delimiters) {
  if (!delimiters.empty()) {
    for (size_t i = 0; i < s.size(); i += sjis::CharLengthAt(s, i)) {
      if (delimiters.find(s[i]) == std::string_view::npos) continue;
      std::string before = s.substr(0, i);
      s.erase(0, i + 1);
      return before;
    }
  }
  // A moved-from string has unspecified contents, so it is cleared explicitly.
  std::string all = std::move(s);
  s.clear();
  return all;
}

// Double-byte characters pass through unchanged. A half-width base followed by mark 0xDE or 0xDF
// that has a voiced entry becomes one full-width character and consumes both bytes.
std::string HanToZen(std::string_view s) {
  const WidthTables& t = Tables();
  std::string out;
  for (size_t i = 0; i < s.size();) {
    if (sjis::CharLengthAt(s, i) == 2) {
      out.append(s.substr(i, 2));
      i += 2;
      continue;
    }
    const uint8_t b = static_cast<uint8_t>(s[i]);
    if (i + 1 < s.size()) {
      const uint8_t mark = static_cast<uint8_t>(s[i + 1]);
      if (mark == 0xDE || mark == 0xDF) {
        const auto voiced = t.voiced.find(static_cast<uint16_t>(b << 8 | mark));
        if (voiced != t.voiced.end()) {
          out += voiced->second;
          i += 2;
          continue;
        }
      }
    }
    out += t.han_to_zen[b];  // empty for bytes without a full-width form: dropped
    ++i;
  }
  return out;
}

// Single bytes pass through; a known double-byte code becomes its half-width text, two bytes for
// voiced forms, and any other double-byte character is copied as is.
std::string ZenToHan(std::string_view s) {
  const WidthTables& t = Tables();
  std::string out;
  for (size_t i = 0; i < s.size();) {
    if (sjis::CharLengthAt(s, i) == 1) {
      out.push_back(s[i]);
      ++i;
      continue;
    }
    const uint16_t code = static_cast<uint16_t>(static_cast<uint8_t>(s[i]) << 8 | static_cast<uint8_t>(s[i + 1]));
    const auto half = t.zen_to_han.find(code);
    if (half != t.zen_to_han.end()) {
      out += half->second;
    } else {
      out.append(s.substr(i, 2));
    }
    i += 2;
  }
  return out;
}

}  // namespace orva
