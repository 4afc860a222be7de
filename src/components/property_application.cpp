/*
 * Builds, at compile time, the order in which a creating command applies properties. A
 * static_assert rejects any order that leaves out or repeats an id. IsNeverApplied names the ids
 * the command skips, and CommandDefault gives the value used when an expression yields nothing.
 */
#include "components/property_application.h"

#include <algorithm>

namespace orva {
namespace {

// Twelve single ids come first: name, parent, source, both zooms, PR_POSZOOMED, size, position,
// colour and bar size. Then come id ranges, with 159-160, 153-156, 161 and 158 moved in among
// them. More than kPropertyCount ids would write past the array and fail compilation.
constexpr std::array<uint8_t, kPropertyCount> MakeOrder() {
  std::array<uint8_t, kPropertyCount> order{};
  size_t n = 0;
  auto add = [&](int first, int last) {
    for (int id = first; id <= last; ++id) order[n++] = static_cast<uint8_t>(id);
  };
  for (int id : {0, 1, 2, 7, 132, 100, 5, 6, 3, 4, 8, 157}) add(id, id);
  add(9, 14);
  add(159, 160);
  add(15, 24);
  add(153, 156);
  add(25, 79);
  add(161, 161);
  add(80, 99);
  add(101, 131);
  add(133, 152);
  add(158, 158);
  return order;
}

// The array has exactly kPropertyCount slots, so no out-of-range id and no repeat means every id
// appears once.
constexpr bool IsPermutation(const std::array<uint8_t, kPropertyCount>& order) {
  std::array<bool, kPropertyCount> seen{};
  for (uint8_t id : order) {
    if (id >= kPropertyCount || seen[id]) return false;
    seen[id] = true;
  }
  return true;
}

constexpr std::array<uint8_t, kPropertyCount> kOrder = MakeOrder();
static_assert(IsPermutation(kOrder), "the application order names every property once");

}  // namespace

const std::array<uint8_t, kPropertyCount> kPropertyApplicationOrder = kOrder;

bool IsNeverApplied(uint8_t id) {
  switch (id) {
    case PR_CARETX:
    case PR_CARETY:
    case PR_APPEARX:
    case PR_APPEARY:
    case PR_PLAYING:
    case PR_COMPOTYPE:
    case PR_PLUSX:
    case PR_PLUSY:
    case PR_CARETHEIGHT:
      return true;
    default:
      return false;
  }
}

// These numbers are separate from the table's absent values. Font height is 16 and volume 1000
// here against 0 there, and PR_COLOR is -1 here against 16777215. The number is then shaped by the
// id's type, and strings are always empty.
PropertyValue CommandDefault(uint8_t id) {
  int32_t number = 0;
  switch (id) {
    case PR_ZOOMX:
    case PR_ZOOMY:
    case PR_TEXTDELAY:
      number = 256;
      break;
    case PR_COLOR:
    case PR_BORDERCOLOR:
    case PR_HOVERCOLOR:
      number = -1;
      break;
    case PR_ALPHA:
      number = 255;
      break;
    case PR_FONTHEIGHT:
      number = 16;
      break;
    case PR_VOLUME:
      number = 1000;
      break;
    case PR_COLCOUNT:
    case PR_ROWCOUNT:
    case PR_AMP:
    case PR_SMALLCHANGE:
    case PR_LARGECHANGE:
    case PR_GLYPHWIDTH:
    case PR_GLYPHHEIGHT:
      number = 1;
      break;
    case PR_WAVELEN:
      number = 100;
      break;
    case PR_VISIBLE:
    case PR_OVERLAY:
      number = 1;
      break;
    default:
      break;
  }
  switch (kProperties[id].type) {
    case PropertyType::kInteger:
      return PropertyValue::Int(number);
    case PropertyType::kFlag:
      return PropertyValue::Flag(number != 0);
    case PropertyType::kReal:
      return PropertyValue::Real(number);
    case PropertyType::kString:
      return PropertyValue::Text({});
  }
  return {};
}

}  // namespace orva
