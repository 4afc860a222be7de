#include "core/sjis.h"

#include <gtest/gtest.h>

#include "core/encoding.h"
#include "core/error.h"

namespace orva {
namespace {

// "ア" is 0x83 0x41 and "ソ" is 0x83 0x5C: their trail bytes look like "A" and "\".
const std::string kA = "\x83\x41";
const std::string kSo = "\x83\x5C";

TEST(Sjis, TrailBytesFollowAnOddRunOfLeadBytes) {
  struct Case {
    std::string text;
    size_t index;
    bool trail;
  };
  const Case cases[] = {
      {"ab", 1, false},
      {kA, 0, false},
      {kA, 1, true},
      {kA + "A", 2, false},
      // Two lead-range bytes in a row: the second is the trail of the first.
      {"\x81\x81\x41", 1, true},
      {"\x81\x81\x41", 2, false},
      {"\x81\x81\x81\x41", 3, true},
      // A second byte is only 0x40-0x7E or 0x80-0xFC; anything else ends the pair.
      {"\x81\x40", 1, true},
      {"\x81\x7E", 1, true},
      {"\x81\x80", 1, true},
      {"\x81\xFC", 1, true},
      {"\x81\x3F", 1, false},
      {"\x81\x7F", 1, false},
      {"\x81\xFD", 1, false},
      {std::string("\x81\0", 2), 1, false},
      {"\x83/", 1, false},
      {"\x83/\x83\x41", 3, true},
      {"\x81\x81\x2F\x41", 3, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sjis::IsTrailByteAt(c.text, c.index), c.trail) << testing::PrintToString(c.text) << " " << c.index;
    // A character starting just before a trail byte is two bytes long, and only then.
    if (c.index > 0 && !sjis::IsTrailByteAt(c.text, c.index - 1)) {
      EXPECT_EQ(sjis::CharLengthAt(c.text, c.index - 1), c.trail ? 2u : 1u) << testing::PrintToString(c.text);
    }
  }
}

TEST(Sjis, CaseMappingLeavesDoubleByteCharactersAlone) {
  EXPECT_EQ(sjis::AnsiUpperCase("abc" + kA + "z"), "ABC" + kA + "Z");
  EXPECT_EQ(sjis::AnsiLowerCase(kA + "Q"), kA + "q");
  // "ア" (83 41) and "ヂ" (83 61) differ only in a trail byte's "case": they are different names.
  EXPECT_FALSE(sjis::SameTextIgnoringCase("\x83\x41", "\x83\x61"));
  EXPECT_TRUE(sjis::SameTextIgnoringCase("Save" + kA, "sAVE" + kA));
  EXPECT_FALSE(sjis::SameTextIgnoringCase("ab", "abc"));
}

TEST(Sjis, PathDelimitersAreNeverTrailBytes) {
  const std::string path = "a\\" + kSo + "\\";
  EXPECT_TRUE(sjis::IsPathDelimiterAt(path, 1));
  EXPECT_FALSE(sjis::IsPathDelimiterAt(path, 3));
  EXPECT_TRUE(sjis::IsPathDelimiterAt(path, 4));
  EXPECT_FALSE(sjis::IsPathDelimiterAt("a/b", 1));
  EXPECT_TRUE(sjis::IsPathDelimiterAt("a/b", 1, true));
  // A lead byte before "/" is no character's start: the "/" separates.
  EXPECT_TRUE(sjis::IsPathDelimiterAt("\x83/../secret", 1, true));
  EXPECT_EQ(sjis::AnsiUpperCase("\x83/a"), "\x83/A");
}

TEST(Encoding, Cp932AndUtf8ConvertBothWays) {
  EXPECT_EQ(Utf8ToCp932("情報"), "\x8F\xEE\x95\xF1");
  EXPECT_EQ(*TryCp932ToUtf8("\x8F\xEE\x95\xF1"), "情報");
  EXPECT_EQ(*TryCp932ToUtf8(kSo + "\\"), "ソ\\");
  // Half-width katakana are single bytes.
  EXPECT_EQ(*TryCp932ToUtf8("\xB1"), "ｱ");
  EXPECT_EQ(Utf8ToCp932(""), "");
}

TEST(Encoding, InvalidBytesAreRefusedOrReplacedForDisplay) {
  EXPECT_FALSE(TryCp932ToUtf8("a\x81").has_value());             // a lead byte without its trail
  EXPECT_FALSE(TryUtf8ToCp932("\xF0\x9F\x98\x80").has_value());  // an emoji has no CP932 form
  EXPECT_THROW(Utf8ToCp932("\xF0\x9F\x98\x80"), EOrvaError);
  EXPECT_EQ(Cp932ToUtf8("a\x81"), "a\xEF\xBF\xBD");
  EXPECT_EQ(Cp932ToUtf8("\xA0x" + kA), "\xEF\xBF\xBDxア");
}

}  // namespace
}  // namespace orva
