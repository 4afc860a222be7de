/*
 * Builds the messages for a missing file and an oversized file and throws them as EOrvaError.
 */
#include "core/error.h"

#include "core/encoding.h"

namespace orva {

void ThrowFileMissing(const std::string& sjis_name) {
  throw EOrvaError(Cp932ToUtf8(sjis_name) + ":ファイルがありません");
}

void ThrowTooLarge(std::string_view what, int64_t limit) {
  throw EOrvaError(std::string(what) + ": larger than " + std::to_string(limit) + " bytes");
}

}  // namespace orva
