#pragma once
// Character codes of the text engine (a single byte, or lead byte x 256 + trail byte) as Unicode.

#include <cstdint>
#include <string>

namespace orva {

// The Unicode code point of a code page 932 character code; 0 when the code is no character.
char32_t CodeToUnicode(uint16_t code);

// The character's Shift-JIS bytes (one or two).
std::string CodeToBytes(uint16_t code);

}  // namespace orva
