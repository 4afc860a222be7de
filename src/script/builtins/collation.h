#pragma once
// The order in which SortStr puts texts: the system's Japanese collation with letter case ignored.
// Full- and half-width forms and hiragana and katakana stay apart; only case does not count.

#include <string>
#include <vector>

namespace orva {

// Sort keys of Shift-JIS texts: comparing two keys bytewise orders the texts. Fails with
// EOrvaError when the collator cannot be opened.
std::vector<std::string> CollationKeys(const std::vector<std::string>& sjis_texts);

}  // namespace orva
