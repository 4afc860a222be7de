// Strings by bytes and by characters, and file names.

#include <algorithm>
#include <array>
#include <cstdio>

#include "core/sjis.h"
#include "script/builtins/builtin_args.h"
#include "script/builtins/builtin_context.h"
#include "script/builtins/text_search.h"
#include "script/japanese_text.h"
#include "script/param.h"
#include "script/value_text.h"

namespace orva {
namespace {

// Byte position p (1-based) and count n clipped to the text, as the classic Copy does.
std::string CopyBytes(const std::string& s, int64_t i, int64_t n) {
  // Positions below 1 start at the first byte, so Copy("abcdef", 0, 3) gives "abc"; a start past
  // the end or a count of zero or less gives an empty string.
  if (i < 1) i = 1;
  const auto size = static_cast<int64_t>(s.size());
  if (i > size || n <= 0) return {};
  // Clips the count to the bytes left: for "abcdef", start 5 and count 10, n becomes min(10, 6 - 5
  // + 1) = 2 and the result is "ef".
  n = std::min(n, size - i + 1);
  return s.substr(static_cast<size_t>(i - 1), static_cast<size_t>(n));
}

// Zero-padded after the sign to at least digits digits; a precision beyond 32 is ignored, as the
// classic formatter does.
std::string PadDigits(std::string digits, bool negative, int32_t min_digits) {
  // A negative minimum never exceeds the digit count either, so it also leaves the digits
  // unpadded.
  if (min_digits > 32) min_digits = 0;
  // The sign stays outside the padded width: digits "42" with a minimum of 5 become "00042", or
  // "-00042" when negative.
  if (min_digits > static_cast<int32_t>(digits.size()))
    digits.insert(0, static_cast<size_t>(min_digits) - digits.size(), '0');
  return negative ? "-" + digits : digits;
}

// With one argument the plain FormatInt text is used; a second argument sets the minimum digit
// count.
void IntToStr(BuiltinContext&, FunctionCall& c) {
  const int32_t n = ArgInt(c, 0);
  if (!HasArg(c, 1)) return c.dest.SetStr(FormatInt(n));
  // Widening before negating keeps the lowest int32 value from overflowing, so -2147483648 yields
  // the digits "2147483648".
  const int64_t wide = n;
  const std::string digits = std::to_string(wide < 0 ? -wide : wide);
  c.dest.SetStr(PadDigits(digits, wide < 0, ArgInt(c, 1)));
}

// The value is read as unsigned 32-bit, so -1 prints as "FFFFFFFF"; sixteen bytes hold those eight
// digits and the terminator.
void IntToHex(BuiltinContext&, FunctionCall& c) {
  std::array<char, 16> buffer{};
  std::snprintf(buffer.data(), buffer.size(), "%X", static_cast<uint32_t>(ArgInt(c, 0)));
  c.dest.SetStr(PadDigits(buffer.data(), false, ArgInt(c, 1)));
}

// Length counts bytes, while JLength counts characters through CharCount, so a double-byte
// character counts as 2 in one and 1 in the other.
void Length(BuiltinContext&, FunctionCall& c) { c.dest.SetInt(static_cast<int32_t>(ArgStr(c, 0).size())); }
void JLength(BuiltinContext&, FunctionCall& c) { c.dest.SetInt(CharCount(ArgStr(c, 0))); }

void Copy(BuiltinContext&, FunctionCall& c) {
  const std::string s = ArgStr(c, 0);
  // Without a count, size + 1 is enough to reach the end from any start, and CopyBytes clips it.
  const int64_t n = HasArg(c, 2) ? ArgInt(c, 2) : static_cast<int64_t>(s.size()) + 1;
  c.dest.SetStr(CopyBytes(s, ArgInt(c, 1), n));
}

void JCopy(BuiltinContext&, FunctionCall& c) {
  const std::string s = ArgStr(c, 0);
  const int32_t i = ArgInt(c, 1);
  if (HasArg(c, 2)) return c.dest.SetStr(CharCopy(s, i, ArgInt(c, 2)));
  // Without a count the start is raised to 1 and one more than the character count covers the
  // rest; with a count, the start goes to CharCopy unchanged.
  c.dest.SetStr(CharCopy(s, std::max(i, 1), CharCount(s) + 1));
}

// Edits the caller's variable in argument 0 rather than returning a value: Delete on "abcdef" from
// 2 with count 3 leaves "aef".
void Delete(BuiltinContext&, FunctionCall& c) {
  std::string s = ArgStr(c, 0);
  const int64_t i = ArgInt(c, 1);
  const auto size = static_cast<int64_t>(s.size());
  // An out-of-range start or a count of zero or less returns before WriteBackStr, so the variable
  // is left untouched.
  if (i < 1 || i > size) return;
  int64_t n = HasArg(c, 2) ? ArgInt(c, 2) : size;
  if (n <= 0) return;
  n = std::min(n, size - i + 1);
  s.erase(static_cast<size_t>(i - 1), static_cast<size_t>(n));
  WriteBackStr(c, 0, s);
}

void JDelete(BuiltinContext&, FunctionCall& c) {
  const std::string s = ArgStr(c, 0);
  // The default count is the whole character count, which CharDelete is left to clip to the
  // characters after the start.
  const int32_t n = HasArg(c, 2) ? ArgInt(c, 2) : CharCount(s);
  WriteBackStr(c, 0, CharDelete(s, ArgInt(c, 1), n));
}

// The text to insert comes first and the target variable second, and the result is written back
// into argument 1.
void Insert(BuiltinContext&, FunctionCall& c) {
  const std::string t = ArgStr(c, 0);
  std::string s = ArgStr(c, 1);
  CheckTextSize(static_cast<int64_t>(s.size()) + static_cast<int64_t>(t.size()));
  // The position is clamped to the ends: inserting into "abc" at 10 appends (position 4), and at 0
  // prepends (position 1).
  const int64_t i = std::clamp<int64_t>(ArgInt(c, 2), 1, static_cast<int64_t>(s.size()) + 1);
  s.insert(static_cast<size_t>(i - 1), t);
  WriteBackStr(c, 1, s);
}

void JInsert(BuiltinContext&, FunctionCall& c) {
  const std::string t = ArgStr(c, 0);
  const std::string s = ArgStr(c, 1);
  CheckTextSize(static_cast<int64_t>(s.size()) + static_cast<int64_t>(t.size()));
  WriteBackStr(c, 1, CharInsert(t, s, ArgInt(c, 2)));
}

// Compares unsigned bytes and returns the first difference, or the length difference when one is a
// prefix of the other: "ab" against "abc" gives -1.
int32_t CompareBytes(const std::string& a, const std::string& b, bool fold_case) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t k = 0; k < n; ++k) {
    int x = static_cast<uint8_t>(a[k]);
    int y = static_cast<uint8_t>(b[k]);
    // Only ASCII a to z are raised to upper case, so "a" against "B" gives 65 - 66 = -1 folded but
    // 97 - 66 = 31 unfolded; bytes of 128 and above compare as they are.
    if (fold_case) {
      if (x >= 'a' && x <= 'z') x -= 32;
      if (y >= 'a' && y <= 'z') y -= 32;
    }
    if (x != y) return x - y;
  }
  return static_cast<int32_t>(static_cast<int64_t>(a.size()) - static_cast<int64_t>(b.size()));
}

void CompareStr(BuiltinContext&, FunctionCall& c) { c.dest.SetInt(CompareBytes(ArgStr(c, 0), ArgStr(c, 1), false)); }
void CompareText(BuiltinContext&, FunctionCall& c) { c.dest.SetInt(CompareBytes(ArgStr(c, 0), ArgStr(c, 1), true)); }

void Pos(BuiltinContext&, FunctionCall& c) {
  const std::string t = ArgStr(c, 0);
  const std::string s = ArgStr(c, 1);
  const size_t at = FindBytes(s, t);
  // The result is 1-based with 0 for no match; the raw byte search may match inside a double-byte
  // character.
  c.dest.SetInt(at == std::string::npos ? 0 : static_cast<int32_t>(at + 1));
}

void JPos(BuiltinContext&, FunctionCall& c) {
  const std::string t = ArgStr(c, 0);
  const std::string s = ArgStr(c, 1);
  BoundaryMatcher matcher(s, t);
  const size_t at = matcher.Next(0);
  // BoundaryMatcher accepts only matches that start a character, and the result is a character
  // position rather than a byte one.
  c.dest.SetInt(at == std::string::npos ? 0 : matcher.CharacterPosition(at));
}

void Trim(BuiltinContext&, FunctionCall& c) {
  const std::string s = ArgStr(c, 0);
  size_t first = 0;
  size_t last = s.size();
  while (first < last && static_cast<uint8_t>(s[first]) <= 32) ++first;
  while (last > first && static_cast<uint8_t>(s[last - 1]) <= 32) --last;
  c.dest.SetStr(s.substr(first, last - first));
}

void JTrim(BuiltinContext&, FunctionCall& c) { c.dest.SetStr(CharTrim(ArgStr(c, 0))); }
void LowerCase(BuiltinContext&, FunctionCall& c) { c.dest.SetStr(sjis::AnsiLowerCase(ArgStr(c, 0))); }
void UpperCase(BuiltinContext&, FunctionCall& c) { c.dest.SetStr(sjis::AnsiUpperCase(ArgStr(c, 0))); }
void HanToZenBody(BuiltinContext&, FunctionCall& c) {
  // Full-width forms take two bytes where the half-width ones took one.
  std::string wide = HanToZen(ArgStr(c, 0));
  CheckTextSize(static_cast<int64_t>(wide.size()));
  c.dest.SetStr(wide);
}
void ZenToHanBody(BuiltinContext&, FunctionCall& c) { c.dest.SetStr(ZenToHan(ArgStr(c, 0))); }

// Repeats the whole first argument, not just its first character: "ab" with 3 gives "ababab".
void StringOfChar(BuiltinContext&, FunctionCall& c) {
  const std::string s = ArgStr(c, 0);
  const int32_t n = ArgInt(c, 1);
  if (n <= 0 || s.empty()) return c.dest.SetStr("");
  // The size is checked as a 64-bit product before anything is reserved.
  CheckTextSize(static_cast<int64_t>(s.size()) * n);
  std::string out;
  out.reserve(s.size() * static_cast<size_t>(n));
  for (int32_t k = 0; k < n; ++k) out += s;
  c.dest.SetStr(out);
}

void StringReplace(BuiltinContext&, FunctionCall& c) {
  // Each optional flag counts as false when its argument is absent.
  const bool all = HasArg(c, 3) && ArgBool(c, 3);
  const bool ignore_case = HasArg(c, 4) && ArgBool(c, 4);
  c.dest.SetStr(ReplaceText(ArgStr(c, 0), ArgStr(c, 1), ArgStr(c, 2), all, ignore_case));
}

void FixStr(BuiltinContext&, FunctionCall& c) {
  std::string s = ArgStr(c, 0);
  if (s.size() >= 2) {
    const size_t last = s.size() - 1;
    // Drops a final lead byte left without its trail byte by a byte-wise cut; strings shorter than
    // two bytes are returned unchanged.
    if (sjis::IsLeadByte(static_cast<uint8_t>(s[last])) && !sjis::IsTrailByteAt(s, last)) s.pop_back();
  }
  c.dest.SetStr(s);
}

// Byte i (1-based) exists and is a character of its own: neither a lead nor a trail byte.
bool SingleByteAt(const std::string& s, int32_t i) {
  // Rejects positions outside the string, trail bytes, and lead bytes that start a two-byte
  // character.
  if (i < 1 || static_cast<size_t>(i) > s.size()) return false;
  const auto at = static_cast<size_t>(i - 1);
  if (sjis::IsTrailByteAt(s, at)) return false;
  return sjis::CharLengthAt(s, at) == 1;
}

void IsDelimiter(BuiltinContext&, FunctionCall& c) {
  const std::string delimiters = ArgStr(c, 0);
  const std::string s = ArgStr(c, 1);
  const int32_t i = ArgInt(c, 2);
  // The byte at i is searched for in the delimiter set only when SingleByteAt has already
  // confirmed that i is in range.
  c.dest.SetBool(SingleByteAt(s, i) && delimiters.find(s[static_cast<size_t>(i - 1)]) != std::string::npos);
}

void IsPathDelimiter(BuiltinContext&, FunctionCall& c) {
  const std::string s = ArgStr(c, 0);
  const int32_t i = ArgInt(c, 1);
  c.dest.SetBool(i >= 1 && static_cast<size_t>(i) <= s.size() &&
                 sjis::IsPathDelimiterAt(s, static_cast<size_t>(i - 1)));
}

// Appends the first argument to the second unless the second is empty: AddDelimiter(",", "x")
// gives "x,".
void AddDelimiter(BuiltinContext&, FunctionCall& c) {
  const std::string a = ArgStr(c, 0);
  const std::string b = ArgStr(c, 1);
  c.dest.SetStr(b.empty() ? std::string() : b + a);
}

// 0-based position of the last byte of s that is one of delimiters and not a trail byte.
size_t LastDelimiter(const std::string& s, std::string_view delimiters) {
  for (size_t k = s.size(); k > 0; --k) {
    const size_t at = k - 1;
    // Skipping trail bytes keeps a second byte that equals a delimiter, such as a backslash inside
    // a double-byte character, from being taken as one.
    if (delimiters.find(s[at]) != std::string_view::npos && !sjis::IsTrailByteAt(s, at)) return at;
  }
  return std::string::npos;
}

void ExtractFilePath(BuiltinContext&, FunctionCall& c) {
  const std::string s = ArgStr(c, 0);
  const size_t at = LastDelimiter(s, "\\:");
  // Keeps everything through the last backslash or colon: "C:\dir\f.txt" gives "C:\dir\", and a
  // name with neither gives "".
  c.dest.SetStr(at == std::string::npos ? std::string() : s.substr(0, at + 1));
}

void ExtractFileName(BuiltinContext&, FunctionCall& c) {
  const std::string s = ArgStr(c, 0);
  const size_t at = LastDelimiter(s, "\\:");
  // The remainder after the last backslash or colon, so "C:\dir\f.txt" gives "f.txt"; with no
  // delimiter the whole string is the name.
  c.dest.SetStr(at == std::string::npos ? s : s.substr(at + 1));
}

void ExtractFileExt(BuiltinContext&, FunctionCall& c) {
  const std::string s = ArgStr(c, 0);
  // Searching for the dot together with the path delimiters ignores dots in directory names:
  // "a.b\c" gives "" while "f.txt" gives ".txt".
  const size_t at = LastDelimiter(s, ".\\:");
  c.dest.SetStr(at != std::string::npos && s[at] == '.' ? s.substr(at) : std::string());
}

void ChangeFileExt(BuiltinContext&, FunctionCall& c) {
  const std::string s = ArgStr(c, 0);
  const size_t at = LastDelimiter(s, ".\\:");
  // The new extension must carry its own dot: "f.txt" with ".bak" gives "f.bak", and "f" gives
  // "f.bak".
  const std::string stem = at != std::string::npos && s[at] == '.' ? s.substr(0, at) : s;
  c.dest.SetStr(stem + ArgStr(c, 1));
}

void AddBackSlash(BuiltinContext&, FunctionCall& c) {
  const std::string s = ArgStr(c, 0);
  // An empty string gets a backslash too, giving "\".
  if (!s.empty() && sjis::IsPathDelimiterAt(s, s.size() - 1)) return c.dest.SetStr(s);
  c.dest.SetStr(s + "\\");
}

// Binds each script function id to its handler; StringFunctionRows hands this table out as a span.
constexpr BuiltinRow kRows[] = {
    {FunctionId::kIntToStr, IntToStr},
    {FunctionId::kIntToHex, IntToHex},
    {FunctionId::kLength, Length},
    {FunctionId::kJLength, JLength},
    {FunctionId::kCopy, Copy},
    {FunctionId::kJCopy, JCopy},
    {FunctionId::kDelete, Delete},
    {FunctionId::kJDelete, JDelete},
    {FunctionId::kInsert, Insert},
    {FunctionId::kJInsert, JInsert},
    {FunctionId::kCompareStr, CompareStr},
    {FunctionId::kCompareText, CompareText},
    {FunctionId::kPos, Pos},
    {FunctionId::kJPos, JPos},
    {FunctionId::kTrim, Trim},
    {FunctionId::kJTrim, JTrim},
    {FunctionId::kFixStr, FixStr},
    {FunctionId::kLowerCase, LowerCase},
    {FunctionId::kUpperCase, UpperCase},
    {FunctionId::kExtractFilePath, ExtractFilePath},
    {FunctionId::kExtractFileName, ExtractFileName},
    {FunctionId::kExtractFileExt, ExtractFileExt},
    {FunctionId::kIsPathDelimiter, IsPathDelimiter},
    {FunctionId::kAddBackSlash, AddBackSlash},
    {FunctionId::kChangeFileExt, ChangeFileExt},
    {FunctionId::kIsDelimiter, IsDelimiter},
    {FunctionId::kStringOfChar, StringOfChar},
    {FunctionId::kStringReplace, StringReplace},
    {FunctionId::kHanToZen, HanToZenBody},
    {FunctionId::kZenToHan, ZenToHanBody},
    {FunctionId::kAddDelimiter, AddDelimiter},
};

}  // namespace

std::span<const BuiltinRow> StringFunctionRows() { return kRows; }

}  // namespace orva
