/*
 * Checks that VirtualKeyFor turns a keycode and a key position (usage) into a one-byte virtual
 * key, and that the ScanCodeKeys table lists each usage only once and never with a zero key.
 */
#include "platform/virtual_keys.h"

#include <gtest/gtest.h>

#include <set>

namespace orva::platform {
namespace {

TEST(VirtualKeys, LettersAndDigitsFollowTheLayoutTheRestThePosition) {
  struct Case {
    int32_t keycode;
    int32_t usage;
    uint8_t expected;
    const char* what;
  };
  // Letters and digits follow the keycode: 'a' at usage 20 still gives 0x41. Other keys follow the
  // usage: '&' at usage 30 gives 0x31. Keys without a mapping give 0.
  const Case cases[] = {
      {'a', 4, 0x41, "A on QWERTY"},
      {'a', 20, 0x41, "A where AZERTY puts it (the Q position)"},
      {'z', 29, 0x5A, "Z"},
      {'7', 36, 0x37, "7"},
      {'&', 30, 0x31, "the 1 key of AZERTY, by position"},
      {0x0D, 40, 0x0D, "Enter"},
      {0x40000058, 88, 0x0D, "keypad Enter"},
      {0x400000E1, 225, 0x10, "left Shift"},
      {0x400000E5, 229, 0x10, "right Shift"},
      {0x400000E0, 224, 0x11, "left Ctrl"},
      {0x400000E6, 230, 0x12, "right Alt"},
      {0x4000003A, 58, 0x70, "F1"},
      {0x40000052, 82, 0x26, "Up"},
      {0x40000062, 98, 0x60, "keypad 0"},
      {'-', 45, 0xBD, "minus"},
      {0x4000008A, 138, 0x1C, "henkan"},
      {0, 0, 0, "no key"},
      {0x40000101, 257, 0, "a key titles cannot see (mode switch)"},
  };
  // The case text goes into the failure message, so a failing line names its key.
  for (const Case& c : cases) EXPECT_EQ(VirtualKeyFor(c.keycode, c.usage), c.expected) << c.what;
}

TEST(VirtualKeys, TheTableNamesEachPositionOnce) {
  std::set<int32_t> usages;
  for (const ScanCodeKey& key : ScanCodeKeys()) {
    // insert's second member is false when the usage is already in the set, so a repeated position
    // fails and is reported under its name.
    EXPECT_TRUE(usages.insert(key.usage).second) << "usage " << key.usage << " (" << key.name << ") twice";
    EXPECT_NE(key.virtual_key, 0) << key.name;
  }
}

}  // namespace
}  // namespace orva::platform
