#include "text/code_points.h"

#include <array>
#include <memory>

#include "core/encoding.h"

namespace orva {
namespace {

char32_t DecodeUtf8(const std::string& s) {
  if (s.empty()) return 0;
  const auto b = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
  if (b(0) < 0x80) return b(0);
  if ((b(0) & 0xE0) == 0xC0 && s.size() >= 2) return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
  if ((b(0) & 0xF0) == 0xE0 && s.size() >= 3) return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
  if ((b(0) & 0xF8) == 0xF0 && s.size() >= 4)
    return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
  return 0;
}

// Converted on first use and remembered: a conversion through iconv costs far more than a glyph
// look-up, and every code is asked for again and again.
constexpr char32_t kUnknown = 0xFFFFFFFF;

}  // namespace

std::string CodeToBytes(uint16_t code) {
  if (code > 0xFF) return std::string{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
  return std::string(1, static_cast<char>(code));
}

char32_t CodeToUnicode(uint16_t code) {
  static const std::unique_ptr<std::array<char32_t, 65536>> table = [] {
    auto t = std::make_unique<std::array<char32_t, 65536>>();
    t->fill(kUnknown);
    return t;
  }();
  char32_t& slot = (*table)[code];
  if (slot == kUnknown) {
    const auto utf8 = TryCp932ToUtf8(CodeToBytes(code));
    slot = utf8 ? DecodeUtf8(*utf8) : 0;
  }
  return slot;
}

}  // namespace orva
