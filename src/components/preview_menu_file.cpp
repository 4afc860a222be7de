/*
 * Parses a preview-menu file into a TContSelList. After the magic and a three-digit version it
 * reads the canvas size and then each item. The version decides how many extra file strings an
 * item has, and the menu's folder is prefixed to every non-empty file name.
 */
#include "components/preview_menu_file.h"

#include <cstdio>

#include "core/byte_reader.h"
#include "core/error.h"

namespace orva {
namespace {

constexpr std::string_view kMagic = "OrvaPrevMenu";
constexpr int32_t kOldestVersion = 100, kNewestVersion = 103;
// The smallest item of the oldest version: two integers, the picture, the flag, the name, seven
// file strings and two integers.
constexpr size_t kSmallestItem = 4 + 4 + 4 + 1 + 4 + 7 * 4 + 4 + 4;

// An empty name stays empty, so an absent file name never becomes the folder itself.
std::string InFolder(const std::string& folder, std::string name) { return name.empty() ? name : folder + name; }

}  // namespace

std::string FolderOf(const std::string& file_name) {
  const size_t at = file_name.find_last_of("\\/");
  // Example: data/menu.dat gives data/, and menu.dat gives an empty string.
  return at == std::string::npos ? std::string() : file_name.substr(0, at + 1);
}

TContSelList TContSelList::Read(std::span<const uint8_t> bytes, const std::string& folder) {
  ByteReader reader(bytes);
  // Remaining is checked first, so a file that is too short raises the format message rather than
  // the reader's own error.
  if (reader.Remaining() < kMagic.size() || reader.Chars(kMagic.size()) != kMagic) {
    throw EOrvaError(kPrevMenuBadFormat);
  }
  // A version that is not three digits is no version the player knows.
  if (reader.Remaining() < 3) throw EOrvaError(kPrevMenuBadVersion);
  int32_t version = 0;
  // Example: "102" builds 1, then 10, then 102; any non-digit fails.
  for (const char digit : reader.Chars(3)) {
    if (digit < '0' || digit > '9') throw EOrvaError(kPrevMenuBadVersion);
    version = version * 10 + (digit - '0');
  }
  if (version < kOldestVersion || version > kNewestVersion) throw EOrvaError(kPrevMenuBadVersion);

  TContSelList list;
  list.version = version;
  list.width = reader.I32();
  list.height = reader.I32();
  const int32_t count = reader.Count(kSmallestItem);
  list.items.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    TContSelButton item;
    item.x = reader.I32();
    item.y = reader.I32();
    item.picture = InFolder(folder, reader.String());
    item.flag = reader.U8();
    item.name = reader.String();
    if (item.name.empty()) {
      // %.2d pads to at least two digits: item 3 becomes Button03 and item 123 becomes Button123.
      char generated[32];
      std::snprintf(generated, sizeof generated, "Button%.2d", static_cast<int>(i));
      item.name = generated;
    }
    // The calls run in file order, so other_files keeps the strings as stored: 6 strings for
    // version 100 and 11 for version 103.
    const auto files = [&](int n) {
      for (int k = 0; k < n; ++k) item.other_files.push_back(InFolder(folder, reader.String()));
    };
    files(3);
    if (version >= 101) files(1);
    if (version >= 103) files(2);
    item.hover_picture = InFolder(folder, reader.String());
    files(2);
    if (version >= 102) files(2);
    item.values[0] = reader.I32();
    item.values[1] = reader.I32();
    files(1);
    list.items.push_back(std::move(item));
  }
  return list;
}

// A linear scan; when names repeat, the first match wins.
int32_t TContSelList::IndexOfName(const std::string& name) const {
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].name == name) return static_cast<int32_t>(i);
  }
  return -1;
}

}  // namespace orva
