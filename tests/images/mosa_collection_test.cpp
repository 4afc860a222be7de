/*
 * Tests the image cache TMosaCollection: keys built from a name and two flags, one shared item per
 * key across users, an idle list trimmed by memory, forgetting names, reloading on a mode change,
 * keyed frames, the fallback picture for unreadable sources, and the saved mode byte. Files stands
 * in for file access: the cache reads through its callbacks, which count reads and collect log
 * lines. Picture produces real file bytes by saving a TMosaFrameList, so the cache is fed what the
 * writer makes.
 */
#include "images/mosa_collection.h"

#include <gtest/gtest.h>

#include <map>

#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "images/mosa_frames.h"
#include "images/picture_pixels.h"
#include "layered_image_support.h"

namespace orva {
namespace {

using testing::AlphaRows;
using testing::FileSpec;
using testing::FrameSpec;
using testing::LayerSpec;
using testing::Rows;
using testing::Zlib;

// A picture of one colour, one frame per delay.
std::string Picture(int32_t width, int32_t height, uint32_t color, std::vector<int32_t> delays = {100}) {
  // Every frame has the same 24-bit picture of one colour; only the delays differ.
  TMosaFrameList list;
  for (int32_t delay : delays) {
    TMosaFrame* frame = list.AddFrame();
    frame->Picture.SetSize(width, height, 24);
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) SetPixelValue(frame->Picture, x, y, color);
    }
    frame->Delay = delay;
  }
  return list.SaveToBytes(MosaCompression::Default, 80);
}

// reads counts every lookup, missing names included, so a test can prove the cache took an item
// from memory instead of reading again.
struct Files {
  std::map<std::string, std::string> contents;
  std::vector<std::string> log;
  int reads = 0;

  // Both callbacks capture this, so a Files object must outlive every collection built from its
  // source.
  MosaSource Source() {
    return {[this](const std::string& name) -> std::optional<std::string> {
              ++reads;
              auto it = contents.find(name);
              if (it == contents.end()) return std::nullopt;
              return it->second;
            },
            [this](const std::string& line) { log.push_back(line); }, 0};
  }
};

// Users are told apart by the addresses passed in, &kUserA and &kUserB.
const int kUserA = 1, kUserB = 2;

TEST(ImageCache, KeysCarryTheMaskThenTheOffsetSuffix) {
  EXPECT_EQ(TMosaCollection::KeyOf("a.mos", false, false), "a.mos");
  // The third argument adds "?m" and the second "?t"; with both, "?m" comes first.
  EXPECT_EQ(TMosaCollection::KeyOf("a.mos", false, true), "a.mos?m");
  EXPECT_EQ(TMosaCollection::KeyOf("a.mos", true, false), "a.mos?t");
  EXPECT_EQ(TMosaCollection::KeyOf("a.mos", true, true), "a.mos?m?t");
}

TEST(ImageCache, UsersOfOneKeyShareTheItemUntilTheLastLetsGo) {
  Files files;
  files.contents["a.mos"] = Picture(3, 2, 0x102030, {0, 40});
  TMosaCollection cache(files.Source());
  TMosaItem* first = cache.Acquire(&kUserA, "a.mos", false, false);
  // The name differs only in case and still finds the same item, with no second read.
  TMosaItem* second = cache.Acquire(&kUserB, "A.MOS", false, false);
  EXPECT_EQ(first, second);
  EXPECT_EQ(files.reads, 1);
  ASSERT_EQ(first->Count(), 2);
  EXPECT_EQ(first->Width(), 3);
  EXPECT_EQ(first->Height(), 2);
  EXPECT_EQ(first->Frame(0).Delay, 1);  // 0 is stored as 1
  // The delays 0 and 40 are kept as 1 and 40, giving 41.
  EXPECT_EQ(first->TotalDelay(), 41);
  // The file was saved at 24 bits, yet the cache holds its frames at 32 by default.
  EXPECT_EQ(first->Frame(0).Picture.GetBitCount(), 32);
  EXPECT_EQ(first->Frame(0).Picture.GetPixel(2, 1), 0x102030u);
  EXPECT_EQ(first->Frame(0).Mask(), nullptr);

  cache.Release(first, &kUserA);
  // An item with a user left is not idle.
  EXPECT_TRUE(cache.Idle().empty());
  EXPECT_EQ(first->Users().size(), 1u);
  cache.Release(first, &kUserB);
  ASSERT_EQ(cache.Idle().size(), 1u);
  // Taken back from the idle list without reading the file again.
  EXPECT_EQ(cache.Acquire(&kUserA, "a.mos", false, false), first);
  EXPECT_TRUE(cache.Idle().empty());
  EXPECT_EQ(files.reads, 1);
  // Another key is another item.
  EXPECT_NE(cache.Acquire(&kUserA, "a.mos", false, true), first);
}

TEST(ImageCache, IdleItemsAreFreedOldestFirstOncePastTheLimit) {
  // 1199 x 1201 pixels of 4 bytes: 5 759 996 bytes; with a 1 x 1 picture of 4 bytes the idle list
  // holds exactly the limit, with a 1 x 1 picture and its mask (5 bytes) one byte more.
  Files files;
  files.contents["big.mos"] = Picture(1199, 1201, 0x445566);
  files.contents["dot.mos"] = Picture(1, 1, 0x010203);
  for (const bool masks : {false, true}) {
    SCOPED_TRACE(masks);
    TMosaCollection cache(files.Source());
    TMosaItem* dot = cache.Acquire(&kUserA, "dot.mos", false, masks);
    TMosaItem* big = cache.Acquire(&kUserB, "big.mos", false, false);
    EXPECT_EQ(big->Memory(), 5759996);
    EXPECT_EQ(dot->Memory(), masks ? 5 : 4);
    // Releasing dot first makes it the older idle item, the one freed first.
    cache.Release(dot, &kUserA);
    cache.Release(big, &kUserB);
    if (masks) {
      ASSERT_EQ(cache.Idle().size(), 1u);
      EXPECT_EQ(cache.Idle()[0], big);
      EXPECT_EQ(cache.Count(), 1);
    } else {
      EXPECT_EQ(cache.Idle().size(), 2u);
      EXPECT_EQ(cache.IdleMemory(), TMosaCollection::kIdleMemoryLimit);
    }
  }
  // A single idle item stays however large it is.
  files.contents["huge.mos"] = Picture(1300, 1200, 0);
  TMosaCollection cache(files.Source());
  cache.Release(cache.Acquire(&kUserA, "huge.mos", false, false), &kUserA);
  EXPECT_EQ(cache.Idle().size(), 1u);
}

TEST(ImageCache, ForgetFreesTheIdleItemsOfEveryKeyOfTheName) {
  Files files;
  files.contents["a.mos"] = Picture(2, 2, 1);
  TMosaCollection cache(files.Source());
  for (const bool offsets : {false, true}) {
    // The four flag combinations give four keys of "a.mos", each released at once and so idle.
    for (const bool masks : {false, true}) cache.Release(cache.Acquire(&kUserA, "a.mos", offsets, masks), &kUserA);
  }
  TMosaItem* used = cache.Acquire(&kUserA, "b.mos", false, false);
  cache.Release(cache.Acquire(&kUserA, "ab.mos", false, false), &kUserA);
  EXPECT_EQ(cache.Count(), 6);
  // The name matches without regard to case; the four idle "a.mos" items go, while "b.mos" (in
  // use) and "ab.mos" (another name) stay, so 6 becomes 2 and one idle item is left.
  cache.Forget("A.mos");
  EXPECT_EQ(cache.Count(), 2);
  EXPECT_EQ(cache.Idle().size(), 1u);
  // Items in use stay.
  cache.Forget("b.mos");
  EXPECT_EQ(cache.Find("b.mos"), used);
}

TEST(ImageCache, SetModeReloadsEveryItemIntoTheSameSurfaces) {
  Files files;
  files.contents["a.mos"] = Picture(2, 2, 0x0000FF);
  files.contents["b.mos"] = Picture(2, 2, 0x00FF00);
  // The second argument sets the cache's depth to 16 bits, so blue 0x0000FF is held as 0x001F and
  // red as 0xF800.
  TMosaCollection cache(files.Source(), 16);
  TMosaItem* a = cache.Acquire(&kUserA, "a.mos", false, false);
  TMosaItem* b = cache.Acquire(&kUserA, "b.mos", false, false);
  cache.Release(b, &kUserA);
  TDIBX* shown = &a->Frame(0).Picture;
  EXPECT_EQ(shown->GetBitCount(), 16);
  EXPECT_EQ(shown->GetPixel(0, 0), 0x001Fu);
  files.contents["a.mos"] = Picture(4, 1, 0xFF0000, {10, 20});
  files.contents["b.mos"] = Picture(1, 1, 0xFF0000);
  cache.SetMode(false);  // no change: nothing is read
  EXPECT_EQ(files.reads, 2);
  // Switching the mode reloads both items, the one in use and the idle one, hence 4 reads; frame
  // surfaces keep their addresses, so pointers users hold stay valid.
  cache.SetMode(true);
  EXPECT_TRUE(cache.Mode());
  EXPECT_EQ(files.reads, 4);
  EXPECT_EQ(&a->Frame(0).Picture, shown);
  EXPECT_EQ(shown->GetWidth(), 4);
  EXPECT_EQ(shown->GetPixel(0, 0), 0xF800u);
  EXPECT_EQ(a->Count(), 2);
  EXPECT_EQ(a->TotalDelay(), 30);
  EXPECT_EQ(b->Width(), 1);

  // Restoring the surfaces remakes them at the new depth.
  cache.ReleaseSurfaces();
  // Surfaces are rebuilt at 32 bits from the loaded data, so red reads back as 0xFF0000.
  cache.RestoreSurfaces(32);
  EXPECT_EQ(shown->GetBitCount(), 32);
  EXPECT_EQ(shown->GetPixel(3, 0), 0xFF0000u);
}

TEST(ImageCache, KeyedFramesGetTheirKeyAsAPixelOfTheDisplayDepth) {
  // A keyed 24-bit frame: the key becomes an alpha channel, so the frame has a mask, and the
  // surface's colour key is the transparent colour at the cache's depth.
  FileSpec picture;
  FrameSpec frame;
  frame.width = 2;
  frame.height = 1;
  frame.transparent = 0x00FF00;
  LayerSpec layer;
  layer.color = Zlib(Rows(2, 1, 24, {0x00FF00, 0x123456}));
  layer.use_alpha = false;
  frame.layers = {layer};
  picture.frames = {frame};
  Files files;
  files.contents["k.mos"] = testing::BuildMosa(picture);
  for (const int32_t bits : {15, 16, 32}) {
    SCOPED_TRACE(bits);
    TMosaCollection cache(files.Source(), bits);
    TMosaItem* item = cache.Acquire(&kUserA, "k.mos", false, false);
    TMosaItemFrame& f = item->Frame(0);
    EXPECT_EQ(f.Picture.GetBitCount(), bits);
    // At every depth the colour key equals the transparent colour converted to that depth; the
    // mask is 0 under the keyed pixel and 255 under the other one.
    EXPECT_EQ(f.Picture.ColorKey, f.Picture.ColorToPixel(f.TransparentColor));
    EXPECT_NE(f.TransparentColor, -1);
    ASSERT_NE(f.Mask(), nullptr);
    EXPECT_EQ(f.Mask()->GetPixel(0, 0), 0u);
    EXPECT_EQ(f.Mask()->GetPixel(1, 0), 255u);
  }
}

TEST(ImageCache, MissingDamagedAndFilmSourcesShowAnInvisiblePicture) {
  Files files;
  files.contents["bad.mos"] = "Mosa106 and then nothing that reads";
  files.contents["film.omt"] = "film";
  TMosaCollection cache(files.Source());
  for (const char* name : {"none.mos", "bad.mos", "film.omt"}) {
    for (const bool masks : {false, true}) {
      SCOPED_TRACE(std::string(name) + (masks ? " with masks" : ""));
      // Each name is acquired once without and once with masks, two keys and so two loads per
      // name.
      TMosaItem* item = cache.Acquire(&kUserA, name, false, masks);
      ASSERT_EQ(item->Count(), 1);
      TMosaItemFrame& frame = item->Frame(0);
      EXPECT_EQ(frame.Picture.GetWidth(), 8);
      EXPECT_EQ(frame.Picture.GetHeight(), 8);
      EXPECT_EQ(frame.Picture.ColorKey, 0);
      EXPECT_EQ(frame.Picture.GetPixel(7, 7), 0u);
      ASSERT_EQ(frame.Mask() != nullptr, masks);
      if (masks) {
        EXPECT_EQ(frame.Mask()->GetPixel(3, 3), 0u);
      }
    }
  }
  // A missing file is no fault; a damaged one and a film are named once per load.
  ASSERT_EQ(files.log.size(), 4u);
  EXPECT_NE(files.log[0].find("bad.mos"), std::string::npos);
  EXPECT_NE(files.log[2].find("film.omt"), std::string::npos);
}

TEST(ImageCache, TheModeByteIsReadFromVersion101On) {
  Files files;
  TMosaCollection cache(files.Source());
  cache.SetMode(true);
  ByteWriter writer;
  cache.WriteTo(writer);
  // The mode is saved as one byte, 1 for true.
  ASSERT_EQ(writer.Data(), std::string("\x01", 1));
  TMosaCollection older(files.Source());
  ByteReader reader(writer.Data());
  // Version 100 reads nothing, so the mode stays false and the byte is still there for the read as
  // version 101.
  older.ReadFrom(reader, 100);
  EXPECT_FALSE(older.Mode());
  older.ReadFrom(reader, 101);
  EXPECT_TRUE(older.Mode());
}

}  // namespace
}  // namespace orva
