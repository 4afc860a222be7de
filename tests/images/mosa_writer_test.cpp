/*
 * Round-trips frame lists through SaveToBytes and LoadFromBytes for every bit count, compression
 * kind, key and alpha setting, then checks the edits PrepareFrame, Trim and KeyToAlpha make to
 * single frames. Paint supplies the pictures, and a pixel read back from the wrong place shows up
 * as a mismatch. One test checks the raw header bytes of a keyed file and reads it without the key
 * to show that the rows are stored permuted. The last test writes into a per-process temporary
 * folder and reads the file back both by path and through a TVrFileManager rooted there.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/byte_reader.h"
#include "core/error.h"
#include "images/mosa_frames.h"
#include "images/picture_pixels.h"
#include "layered_image_support.h"
#include "resources/file_manager.h"

namespace orva {
namespace {

using testing::AlphaOf;
using testing::AsBytes;
using testing::PixelsOf;

// A picture whose every pixel and row differs, so that a misplaced row shows.
void Paint(TDIBSurface& picture, int32_t width, int32_t height, int32_t bits) {
  picture.SetSize(width, height, bits);
  // Limits the pattern to the bits a pixel can hold: 32 bits keeps all of them, 24 keeps 0xFFFFFF,
  // 15 keeps 0x7FFF, and any other count b keeps (1 << b) - 1, so 16 gives 0xFFFF and 4 gives 0xF.
  const uint32_t mask = bits >= 32 ? 0xFFFFFFFFu : (bits == 24 ? 0xFFFFFFu : (1u << (bits == 15 ? 15 : bits)) - 1);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      // Mixes both coordinates with large primes and XORs in y shifted left by 11, so neighbouring
      // pixels and rows get different values before the mask is applied.
      SetPixelValue(picture, x, y, static_cast<uint32_t>((y * 7919 + x * 104729) ^ (y << 11)) & mask);
    }
  }
  // Fills whatever palette the bit count gives, each entry i * 0x010203 cut to 24 bits, so palette
  // entries can be compared after the round trip.
  for (size_t i = 0; i < picture.Palette().size(); ++i)
    picture.Palette()[i] = static_cast<uint32_t>(i * 0x010203) & 0xFFFFFF;
}

// Covers 7 bit counts × 2 kinds × 2 keys × 2 alpha settings, which is 56 files. Each file holds
// two frames.
TEST(LayeredImageWriter, RoundTripsEveryBitCountKindAndKey) {
  for (const int32_t bits : {1, 4, 8, 15, 16, 24, 32}) {
    for (const MosaCompression kind : {MosaCompression::Default, MosaCompression::None}) {
      for (const int32_t key : {0, 1234567}) {
        for (const bool with_alpha : {false, true}) {
          SCOPED_TRACE(::testing::Message() << bits << " bits, kind " << static_cast<int>(kind) << ", key " << key
                                            << ", alpha " << with_alpha);
          TMosaFrameList list(key);
          list.BackColor = 0x00102030;
          for (int f = 0; f < 2; ++f) {
            TMosaFrame& frame = *list.AddFrame();
            frame.Delay = 40 + f;
            // The two frames are 13 and 14 pixels wide, so rows of different lengths and paddings
            // are both written.
            Paint(frame.Picture, 13 + f, 9, bits);
            if (with_alpha) {
              frame.Picture.SetAlphaChannel(true);
              for (int32_t y = 0; y < 9; ++y)
                for (int32_t x = 0; x < 13 + f; ++x)
                  frame.Picture.Alpha()->Row(y)[x] = static_cast<uint8_t>(x * 19 + y);
            }
          }
          // Quality 75 is passed along with the kind. Only the lossless kinds are used here, so
          // the pixels are expected back exactly.
          const std::string file = list.SaveToBytes(kind, 75);
          TMosaFrameList read(key);
          read.LoadFromBytes(AsBytes(file));
          ASSERT_EQ(read.Count(), 2);
          // The writer is expected to stamp version 106, whatever the list was loaded from.
          EXPECT_EQ(read.Version, 106);
          EXPECT_EQ(read.BackColor, 0x00102030u);
          for (int f = 0; f < 2; ++f) {
            // The frames were never named, so the writer is expected to supply "Frame1" and
            // "Frame2".
            EXPECT_EQ(read[f]->Name, "Frame" + std::to_string(f + 1));
            EXPECT_EQ(read[f]->Delay, 40 + f);
            EXPECT_EQ(read[f]->Picture.BitCount(), bits);
            EXPECT_EQ(PixelsOf(read[f]->Picture), PixelsOf(list[f]->Picture));
            EXPECT_EQ(AlphaOf(read[f]->Picture), AlphaOf(list[f]->Picture));
            // Only the entries a picture of 8 bits or fewer can index are compared: 2 for 1 bit,
            // 16 for 4 bits, 256 for 8 bits.
            if (bits <= 8) {
              for (size_t i = 0; i < (size_t{1} << bits); ++i) {
                EXPECT_EQ(read[f]->Picture.Palette()[i], list[f]->Picture.Palette()[i]);
              }
            }
          }
        }
      }
    }
  }
}

// With a key the writer stores row P(i) as its i-th row, uncompressed, and marks the file scrambled.
TEST(LayeredImageWriter, KeyedOutputIsScrambledAndRaw) {
  TMosaFrameList list(99);
  TDIBSurface& picture = list.AddFrame()->Picture;
  picture.SetSize(1, 5, 8);
  for (int32_t y = 0; y < 5; ++y) picture.Row(y)[0] = static_cast<uint8_t>(y);
  // Default compression is requested, yet the keyed list must come out raw, as the byte checks
  // below expect.
  const std::string file = list.SaveToBytes(MosaCompression::Default, 0);
  ByteReader reader(file);
  // Skips to the byte this test reads as the scrambled flag. The compression byte follows it.
  reader.Skip(7 + 4 + 20);
  EXPECT_EQ(reader.U8(), 1);  // scrambled
  EXPECT_EQ(reader.U8(), 1);  // no compression
  // Read without the key the rows come out in stored order: a permutation that is not the identity.
  TMosaFrameList wrong(0);
  wrong.LoadFromBytes(AsBytes(file));
  std::vector<uint32_t> rows = PixelsOf(wrong[0]->Picture);
  EXPECT_NE(rows, (std::vector<uint32_t>{0, 1, 2, 3, 4}));
  // Sorting shows that all five stored rows are present, only out of order, which means the file
  // holds a true permutation.
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<uint32_t>{0, 1, 2, 3, 4}));
}

TEST(LayeredImageEdit, KeyToAlphaAndPreparation) {
  TMosaFrameList list;
  TMosaFrame& frame = *list.AddFrame();
  frame.Picture.SetSize(3, 1, 8);
  frame.Picture.Palette()[5] = 0x00ABCDEF;
  frame.Picture.Row(0)[0] = 5;
  frame.Picture.Row(0)[1] = 6;
  frame.Picture.Row(0)[2] = 5;
  frame.TransparentValue = 5;
  frame.TransparentColor = static_cast<int32_t>(ValueToColor(frame.Picture, 5));
  // Pixels equal to the transparent value 5 become alpha 0 and all others 255. The index is then
  // replaced by its palette colour 0x00ABCDEF.
  list.PrepareFrame(frame);
  // An 8-bit picture becomes 24 bits and its transparent value the 24-bit colour of the index.
  EXPECT_EQ(frame.Picture.BitCount(), 24);
  EXPECT_EQ(frame.TransparentValue, 0x00ABCDEF);
  EXPECT_EQ(AlphaOf(frame.Picture), (std::vector<uint8_t>{0, 255, 0}));
  EXPECT_EQ(PixelsOf(frame.Picture)[0], 0x00ABCDEFu);

  // With a target bit count, frames with alpha are converted to it.
  TMosaFrameList target;
  target.TargetBitCount = 16;
  TMosaFrame& other = *target.AddFrame();
  other.Picture.SetSize(1, 1, 24);
  SetPixelValue(other.Picture, 0, 0, 0x808080);
  target.PrepareFrame(other);
  EXPECT_EQ(other.Picture.BitCount(), 16);
  // 0x808080 becomes 5-6-5: (0x80>>3)<<11 = 0x8000, (0x80>>2)<<5 = 0x400, 0x80>>3 = 0x10, which
  // together give 0x8410.
  EXPECT_EQ(PixelsOf(other.Picture)[0], 0x8410u);
  EXPECT_FALSE(other.Picture.Alpha());
}

TEST(LayeredImageEdit, TrimKeepsTheVisiblePartAndItsRegions) {
  TMosaFrameList list;
  TMosaFrame& frame = *list.AddFrame();
  frame.Picture.SetSize(30, 20, 24);
  frame.Picture.SetAlphaChannel(true);
  for (int32_t y = 7; y < 12; ++y)
    for (int32_t x = 4; x < 14; ++x) frame.Picture.Alpha()->Row(y)[x] = 1;
  SetPixelValue(frame.Picture, 4, 7, 0x123456);
  frame.Regions = {TRect{0, 0, 5, 8}, TRect{20, 0, 30, 5}};
  frame.Regions2 = {TRect{10, 10, 25, 15}};
  TRect kept;
  // The visible area is where alpha is non-zero, x 4..13 and y 7..11, so kept is the half-open
  // rectangle {4,7,14,12}.
  list.Trim(0, kept);
  EXPECT_EQ(kept, (TRect{4, 7, 14, 12}));
  EXPECT_EQ(frame.Picture.Width(), 10);
  EXPECT_EQ(frame.Picture.Height(), 5);
  EXPECT_EQ(PixelValue(frame.Picture, 0, 0), 0x123456u);
  // {0,0,5,8} clipped to kept is {4,7,5,8}, and shifted by (−4,−7) it becomes {0,0,1,1}.
  // {20,0,30,5} lies outside kept and is dropped. Likewise {10,10,25,15} clips to {10,10,14,12}
  // and shifts to {6,3,10,5}.
  EXPECT_EQ(frame.Regions, (std::vector<TRect>{{0, 0, 1, 1}}));
  EXPECT_EQ(frame.Regions2, (std::vector<TRect>{{6, 3, 10, 5}}));

  // Without alpha the transparent value decides; a frame with neither is left alone.
  TMosaFrame& keyed = *list.AddFrame();
  keyed.Picture.SetSize(4, 4, 8);
  keyed.Picture.Row(2)[1] = 9;
  keyed.TransparentValue = 0;
  list.Trim(1, kept);
  // Every pixel is 0, which is the transparent value, except the 9 at (1,2). That single pixel is
  // what remains.
  EXPECT_EQ(kept, (TRect{1, 2, 2, 3}));
  TMosaFrame& plain = *list.AddFrame();
  plain.Picture.SetSize(4, 4, 8);
  // This frame has no alpha and no transparent value set, so the whole 4 × 4 area is kept and the
  // picture stays the same size.
  list.Trim(2, kept);
  EXPECT_EQ(kept, (TRect{0, 0, 4, 4}));
  EXPECT_EQ(plain.Picture.Width(), 4);
}

TEST(LayeredImageEdit, KeyToAlphaOverTheList) {
  TMosaFrameList list;
  TMosaFrame& keyed = *list.AddFrame();
  keyed.Picture.SetSize(2, 1, 16);
  SetPixelValue(keyed.Picture, 1, 0, 0x1234);
  keyed.TransparentValue = 0x1234;
  TMosaFrame& plain = *list.AddFrame();
  plain.Picture.SetSize(2, 1, 16);
  list.KeyToAlpha();
  // The pixel matching 0x1234 gets alpha 0 and the other pixel 255. The frame with no transparent
  // value set still gains an alpha channel, fully opaque.
  EXPECT_EQ(AlphaOf(keyed.Picture), (std::vector<uint8_t>{255, 0}));
  EXPECT_EQ(AlphaOf(plain.Picture), (std::vector<uint8_t>{255, 255}));
}

// Files written to disk read back by path and through the file manager, which finds the name
// in the title folder; other extensions read nothing.
TEST(LayeredImageFiles, SaveAndLoadByNameAndThroughTheFileManager) {
  // The process id in the folder name keeps concurrent test runs from sharing files.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("orva-images-files-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  TMosaFrameList list;
  TDIBSurface& picture = list.AddFrame()->Picture;
  Paint(picture, 5, 4, 24);
  list.SaveToFile((folder / "pict.mos").string(), MosaCompression::Default, 0);

  TMosaFrameList by_path;
  ASSERT_TRUE(by_path.LoadFromFile((folder / "pict.mos").string()));
  EXPECT_EQ(PixelsOf(by_path[0]->Picture), PixelsOf(picture));
  // A path without the layered-image extension returns false and leaves the list empty.
  EXPECT_FALSE(by_path.LoadFromFile((folder / "pict.txt").string()));
  EXPECT_EQ(by_path.Count(), 0);

  TVrFileManager files;
  files.SetBaseFolder(folder.string());
  TMosaFrameList managed;
  // The upper-case name finds the lower-case file that was saved above.
  ASSERT_TRUE(managed.LoadFromFileManager(files, "PICT.MOS"));
  EXPECT_EQ(PixelsOf(managed[0]->Picture), PixelsOf(picture));
  // Unlike LoadFromFile, which returns false, the file-manager path throws EOrvaError for a name
  // that is not there.
  EXPECT_THROW(managed.LoadFromFileManager(files, "missing.mos"), EOrvaError);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace orva
