#pragma once
// The keyboard as titles see it: Windows virtual-key codes. Letters and digits come from the key
// code of the user's layout (an "A" is VK 0x41 wherever the layout puts it); every other key
// from its position, the USB usage id that SDL calls a scan code (the Enter key is VK 13 on every
// layout). One table lists every key a title can see.

#include <cstdint>
#include <span>

namespace orva::platform {

struct ScanCodeKey {
  int32_t usage;        // USB HID keyboard usage id (= SDL scan code)
  uint8_t virtual_key;  // Windows virtual-key code
  const char* name;     // for readers of the table
};

std::span<const ScanCodeKey> ScanCodeKeys();

// The virtual-key code of a key: keycode is the layout's character for the key (SDL's key code:
// 'a'..'z' and '0'..'9' for letters and digits), usage its position. 0 for keys titles cannot see.
uint8_t VirtualKeyFor(int32_t keycode, int32_t usage);

// Virtual-key codes the player itself names.
namespace vk {
constexpr uint8_t kReturn = 0x0D;
constexpr uint8_t kShift = 0x10;
constexpr uint8_t kControl = 0x11;
constexpr uint8_t kMenu = 0x12;  // Alt
constexpr uint8_t kEscape = 0x1B;
constexpr uint8_t kSpace = 0x20;
}  // namespace vk

}  // namespace orva::platform
