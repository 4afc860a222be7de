#include "script/builtins/collation.h"

#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <memory>

#include "core/encoding.h"
#include "core/error.h"

namespace orva {
namespace {

struct CollatorCloser {
  void operator()(UCollator* c) const { ucol_close(c); }
};

std::unique_ptr<UCollator, CollatorCloser> OpenJapaneseCollator() {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UCollator, CollatorCloser> collator(ucol_open("ja", &status));
  if (U_FAILURE(status)) throw EOrvaError(std::string("collation: ") + u_errorName(status));
  // Case is folded away before the keys are made, so every level may count. The Japanese rules
  // put hiragana against katakana on the quaternary level and leave full against half width to
  // the identical one.
  ucol_setStrength(collator.get(), UCOL_IDENTICAL);
  return collator;
}

std::u16string FoldedText(const std::string& sjis) {
  const std::string utf8 = Cp932ToUtf8(sjis);
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  std::u16string wide(utf8.size() + 1, u'\0');
  u_strFromUTF8WithSub(wide.data(), static_cast<int32_t>(wide.size()), &length, utf8.data(),
                       static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
  if (U_FAILURE(status)) return {};
  wide.resize(static_cast<size_t>(length));
  std::u16string folded(wide.size() * 3 + 1, u'\0');
  status = U_ZERO_ERROR;
  const int32_t folded_length = u_strFoldCase(folded.data(), static_cast<int32_t>(folded.size()), wide.data(), length,
                                              U_FOLD_CASE_DEFAULT, &status);
  if (U_FAILURE(status)) return wide;
  folded.resize(static_cast<size_t>(folded_length));
  return folded;
}

std::string SortKey(const UCollator* collator, const std::u16string& text) {
  std::string key(text.size() * 4 + 16, '\0');
  for (;;) {
    const int32_t needed = ucol_getSortKey(collator, text.data(), static_cast<int32_t>(text.size()),
                                           reinterpret_cast<uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
    if (static_cast<size_t>(needed) <= key.size()) {
      // The key ends with its terminating zero, which takes no part in the comparison.
      key.resize(needed > 0 ? static_cast<size_t>(needed) - 1 : 0);
      return key;
    }
    key.assign(static_cast<size_t>(needed), '\0');
  }
}

}  // namespace

std::vector<std::string> CollationKeys(const std::vector<std::string>& sjis_texts) {
  const auto collator = OpenJapaneseCollator();
  std::vector<std::string> keys;
  keys.reserve(sjis_texts.size());
  for (const std::string& text : sjis_texts) keys.push_back(SortKey(collator.get(), FoldedText(text)));
  return keys;
}

}  // namespace orva
