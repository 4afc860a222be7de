#pragma once
// Every cap the readers apply to sizes declared by files lives here, so that a damaged or hostile
// file can never make the player allocate more than its bytes justify.

#include <cstdint>

namespace orva::limits {

// Pictures: each side and the pixel count, checked before any allocation.
inline constexpr int32_t kMaxPictureSide = 16384;
inline constexpr int64_t kMaxPicturePixels = 67108864;

// A layered image's pictures together (frames, layers kept while the file is read, alpha
// channels): far above what the original's 2 GiB address space could hold.
inline constexpr int64_t kMaxLayeredImagePixels = int64_t{1} << 29;

// Inflated data may be at most this many times the compressed bytes (zlib's own worst case is ~1032).
inline constexpr int64_t kMaxInflateRatio = 1032;

// Native recursion: expressions, nested mark-up, nested calls.
inline constexpr int kMaxNestingDepth = 1000;

// Text: a font's cell height in pixels, and a glyph's border and shadow widths. Each border pixel
// costs (2 x width + 1) squared compositions, so a hostile width could stall a page for minutes.
inline constexpr int32_t kMaxFontHeight = 2048;
inline constexpr int32_t kMaxGlyphBorderWidth = 64;

// Elements of one value (an array declared by a scenario or read from a save).
inline constexpr int64_t kMaxArrayElements = int64_t{1} << 24;

// Bytes of one string a scenario builds by concatenation.
inline constexpr int64_t kMaxStringBytes = int64_t{1} << 28;

// The element storage of all the scenario's values together (an array's elements count with
// their fixed size: 4 bytes for an integer, 16 for a real, the string object for a string).
inline constexpr int64_t kMaxValueBytes = int64_t{1} << 30;

// Work of one frame turn: the run loop ends the turn (and the next goes on where it stopped) once
// the scenario has copied or allocated this many bytes, a command counting as kCommandWork bytes.
// Counted, not timed, so that two headless runs split their turns identically.
inline constexpr int64_t kWorkPerFrame = int64_t{1} << 30;
inline constexpr int64_t kCommandWork = 16;

// Files of a title read whole into memory, refused by their declared size before they are read or
// inflated: a scenario page, the project file, one picture.
inline constexpr int64_t kMaxPageBytes = int64_t{16} << 20;
inline constexpr int64_t kMaxProjectFileBytes = int64_t{4} << 20;
inline constexpr int64_t kMaxPictureFileBytes = int64_t{512} << 20;

// Record tables: the bytes of one record, the records of one table, and its bytes (record length
// times records).
inline constexpr int64_t kMaxTableRecordBytes = int64_t{1} << 20;
inline constexpr int64_t kMaxTableRecords = int64_t{1} << 24;
inline constexpr int64_t kMaxTableBytes = int64_t{1} << 26;

// Entries of one archive directory (a title of a million files is far beyond any made).
inline constexpr int64_t kMaxArchiveEntries = int64_t{1} << 20;

// The scene's screens: each side (a screen far beyond any display the titles were made for).
inline constexpr int32_t kMaxScreenSide = 4096;

// FFmpeg contexts: max_pixels.
inline constexpr int64_t kMaxMoviePixels = 4096 * 4096;

// A declared count of records is refused when count * smallest record > bytes left.
constexpr bool CountFits(int64_t count, int64_t smallest_record, int64_t bytes_left) {
  if (count < 0) return false;
  if (smallest_record <= 0) return true;
  return count <= bytes_left / smallest_record;
}

constexpr bool PictureFits(int64_t width, int64_t height) {
  if (width < 0 || height < 0) return false;
  if (width > kMaxPictureSide || height > kMaxPictureSide) return false;
  return width * height <= kMaxPicturePixels;
}

}  // namespace orva::limits
