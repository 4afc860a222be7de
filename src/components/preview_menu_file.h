#pragma once
// The preview-menu file: a canvas size and a list of items, each a picture placed on the canvas
// with a name and a second picture shown under the mouse.
//
//   "OrvaPrevMenu", three ASCII digits of version (100 .. 103), canvas width and height (int32),
//   item count (int32), then per item:
//     x, y (int32); picture (string); a flag byte; name (string);
//     three file strings; from 101 one more; from 103 two more;
//     the second picture (string); two file strings; from 102 two more;
//     two int32; one file string.
// Strings are an int32 byte count and the bytes. The file strings besides the two pictures and the
// two integers are not used by the player: they are read and kept, in file order, so that the
// item holds everything its file said. File names are relative to the folder of the menu file.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orva {

inline constexpr char kPrevMenuBadFormat[] = "OrvaPreviewMenu:このファイル形式には対応していません";
inline constexpr char kPrevMenuBadVersion[] = "OrvaPreviewMenu:このバージョンのファイル形式には対応していません";

class TContSelButton {
 public:
  int32_t x = 0, y = 0;
  std::string picture;  // resolved against the menu file's folder
  uint8_t flag = 0;
  std::string name;           // "Button%.2d" with the item's number when stored empty
  std::string hover_picture;  // resolved as picture
  // The other file strings in file order (3, 4 or 6 before the second picture, then 2 or 4) and
  // the two integers, as read.
  std::vector<std::string> other_files;
  int32_t values[2] = {0, 0};
};

class TContSelList {
 public:
  // Reads a preview-menu file; folder (with its trailing delimiter, or empty) is prefixed to every
  // non-empty file name. Raises EOrvaError: the two messages above for a wrong magic or version,
  // the reader's own for damaged data.
  static TContSelList Read(std::span<const uint8_t> bytes, const std::string& folder);

  int32_t version = 0;
  int32_t width = 0, height = 0;
  std::vector<TContSelButton> items;

  // The index of the item of that name (names compared exactly), or -1.
  int32_t IndexOfName(const std::string& name) const;
};

// The folder part of a file name: everything up to and including the last '\' or '/'.
std::string FolderOf(const std::string& file_name);

}  // namespace orva
