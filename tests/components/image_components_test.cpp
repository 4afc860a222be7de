/*
 * Tests the animated TOrvaImages and the still TOrvaImage in a 64 by 48 scene whose pictures come
 * from a TMosaCollection cache that reads the in-memory files map. Picture builds a picture file
 * from FrameDraft descriptions, and the fixture registers four such files before each test. Turn
 * advances input by the given milliseconds, then updates, draws and clears the dirty marks, so
 * each check sees a finished frame. The tests cover frame timing and play end, alpha and
 * brightness, which components hide those below them, capture-mask hit tests, extreme property
 * values, rotation, cache sharing and the saved record, including the version-103 layout.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <tuple>

#include "components/orva_box.h"
#include "components/orva_image.h"
#include "components/orva_images.h"
#include "components/scene.h"
#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/error.h"
#include "images/mosa_collection.h"
#include "images/mosa_frames.h"
#include "images/picture_pixels.h"
#include "scenario/event_queue.h"
#include "script/orva_parser.h"

namespace orva {
namespace {

// Describes one frame for Picture; the defaults give a 4 by 4 grey frame shown for 100 ms with no
// alpha.
struct FrameDraft {
  int32_t width = 4, height = 4;
  uint32_t color = 0x808080;  // 24-bit pixel value
  int32_t delay = 100;
  // Alpha of the left half (the right half is 255); -1: no alpha channel.
  int32_t left_alpha = -1;
};

// Encodes the drafts as the frames of one picture at 24 bits, adding an alpha channel only where a
// draft asks for one.
std::string Picture(const std::vector<FrameDraft>& drafts) {
  TMosaFrameList list;
  for (const FrameDraft& draft : drafts) {
    TMosaFrame* frame = list.AddFrame();
    frame->Picture.SetSize(draft.width, draft.height, 24);
    if (draft.left_alpha >= 0) frame->Picture.SetAlphaChannel(true);
    for (int32_t y = 0; y < draft.height; ++y) {
      for (int32_t x = 0; x < draft.width; ++x) {
        SetPixelValue(frame->Picture, x, y, draft.color);
        if (draft.left_alpha >= 0) {
          // Columns left of width / 2 take left_alpha and the rest are opaque, so an 8-wide frame
          // with left_alpha 0 is clear in columns 0 to 3.
          frame->Picture.Alpha()->Row(y)[x] = static_cast<uint8_t>(x < draft.width / 2 ? draft.left_alpha : 255);
        }
      }
    }
    frame->Delay = draft.delay;
  }
  return list.SaveToBytes(MosaCompression::Default, 80);
}

class ImageComponentsTest : public ::testing::Test {
 protected:
  ImageComponentsTest() {
    scene.SetSize(64, 48);
    scene.SetImageCache(&cache);
    // three and two differ only in frame count, each frame lasting 100 ms. grey is one 8 by 6
    // frame of 0x646464, and half is 8 by 8 red with its left four columns fully clear.
    files["three.mos"] = Picture({{}, {.color = 0x404040}, {.color = 0x202020}});
    files["two.mos"] = Picture({{}, {.color = 0x404040}});
    files["grey.mos"] = Picture({{.width = 8, .height = 6, .color = 0x646464}});
    files["half.mos"] = Picture({{.width = 8, .height = 8, .color = 0xFF0000, .left_alpha = 0}});
  }

  TOrvaImages* Image(const std::string& source, const std::string& name = {}) {
    auto* image = scene.Create<TOrvaImages>();
    if (!name.empty()) image->SetName(name);
    image->SetParent(&scene.FrontBase());
    image->SetSource(source);
    return image;
  }
  TOrvaBox* Background(int32_t color) {
    auto* box = scene.Create<TOrvaBox>();
    box->SetParent(&scene.FrontBase());
    box->SetBounds(0, 0, 64, 48);
    box->SetColor(color);
    box->SetPriority(-1);
    return box;
  }
  // Masks to the low 24 bits so that only the colour is compared.
  uint32_t Pixel(int x, int y) { return scene.FrontBase().Surface().GetPixel(x, y) & 0xFFFFFF; }
  void Turn(uint32_t ms) {
    scene.InputStep(ms);
    scene.Update();
    scene.Draw();
    scene.ClearDirty();
  }
  int EventsOf(uint8_t kind) {
    int count = 0;
    for (int i = 0; i < events.Count(); ++i) count += events[i].kind == kind;
    return count;
  }

  // files and events are declared before cache and scene, which use them, so they are constructed
  // first.
  std::map<std::string, std::string> files;
  // The loader returns the named file's bytes, or nullopt when the map has no such entry.
  TMosaCollection cache{{[this](const std::string& name) -> std::optional<std::string> {
                           auto it = files.find(name);
                           if (it == files.end()) return std::nullopt;
                           return it->second;
                         },
                         {},
                         0}};
  TTimerList events;
  TOrvaBaseList scene{events};
};

// With 100 ms frames, 250 ms takes three through frames 0 and 1 and 50 ms into frame 2, which
// leaves a wait of 50. two lands on frame 1 with its full 100 ms wait, so time left over is not
// carried there.
TEST_F(ImageComponentsTest, TimeIsCarriedOverFramesExceptInTwoFrameAnimations) {
  TOrvaImages* three = Image("three.mos");
  EXPECT_EQ(three->GetCount(), 3);
  EXPECT_EQ(three->GetIndex(), 0);
  EXPECT_EQ(three->Wait(), 100);
  EXPECT_EQ(three->GetWidth(), 4);
  Turn(250);
  EXPECT_EQ(three->GetIndex(), 2);
  EXPECT_EQ(three->Wait(), 50);

  TOrvaImages* two = Image("two.mos");
  Turn(250);
  EXPECT_EQ(two->GetIndex(), 1);
  EXPECT_EQ(two->Wait(), 100);
}

// After 200 ms both two-frame pictures have shown their last frame. resting stops and raises its
// play-end once, then once more on each later update, which gives 3 after two more turns.
TEST_F(ImageComponentsTest, AnAnimationAtItsEndRepeatsDeletesItselfOrRaisesPlayEndOnEveryUpdate) {
  TOrvaImages* resting = Image("two.mos", "resting");
  resting->SetOnPlayEnd("end.osb");
  TOrvaImages* repeating = Image("three.mos", "repeating");
  repeating->SetRepeat(true);
  TOrvaImages* scrapping = Image("two.mos", "scrapping");
  scrapping->SetAutoScrap(true);
  Turn(100);
  Turn(100);
  EXPECT_TRUE(resting->GetPlaying() == false);
  EXPECT_EQ(EventsOf(PR_ONPLAYEND), 1);
  Turn(16);
  Turn(16);
  EXPECT_EQ(EventsOf(PR_ONPLAYEND), 3);
  EXPECT_EQ(scene.FindItem("scrapping"), nullptr);
  EXPECT_TRUE(repeating->GetPlaying());
  // repeating has now run 332 ms, past three 100 ms frames, so it has wrapped to frame 0.
  Turn(100);
  EXPECT_EQ(repeating->GetIndex(), 0);

  // Repeat switched on at the end starts again from frame 0.
  resting->SetRepeat(true);
  EXPECT_EQ(resting->GetIndex(), 0);
  EXPECT_TRUE(resting->GetPlaying());
  // Paused, neither time nor frames move.
  resting->SetPaused(true);
  EXPECT_FALSE(resting->GetPlaying());
  Turn(500);
  EXPECT_EQ(resting->GetIndex(), 0);
}

TEST_F(ImageComponentsTest, AlphaChoosesOpaqueBlendedOrAdditiveDrawing) {
  struct Case {
    int32_t alpha;
    uint32_t expected;  // over 0x101010, of 0x646464
  };
  // Blending and adding follow the surfaces' own operations.
  TDIBX picture, reference;
  picture.SetSize(1, 1, 32);
  picture.Fill(0x646464);
  reference.SetSize(3, 1, 32);
  reference.Fill(0x101010);
  reference.DrawAlpha(1, 0, picture, picture.GetBounds(), false, false, false, 128);
  // Alpha 300 is compared with an additive draw at 44, which is 300 - 256.
  reference.DrawAdd(2, 0, picture, picture.GetBounds(), false, false, false, 44);
  const Case cases[] = {
      {255, 0x646464}, {128, reference.GetPixel(1, 0)}, {300, reference.GetPixel(2, 0)}, {0, 0x101010}};
  // Makes sure the additive result differs from the opaque colour, so the 300 case cannot pass by
  // drawing opaquely.
  EXPECT_NE(cases[2].expected, 0x646464u);
  Background(0x101010);
  TOrvaImages* image = Image("grey.mos");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alpha);
    image->SetAlpha(c.alpha);
    Turn(16);
    EXPECT_EQ(Pixel(3, 3), c.expected);
    // x = 9 lies past the 8-pixel picture and shows the background in every case.
    EXPECT_EQ(Pixel(9, 3), 0x101010u);
  }
}

TEST_F(ImageComponentsTest, BrightnessShiftsOnlyTheShownFrameInAPrivateCopy) {
  TOrvaImages* image = Image("grey.mos");
  TMosaItem* item = cache.Find("grey.mos") ? static_cast<TMosaItem*>(cache.Find("grey.mos")) : nullptr;
  ASSERT_NE(item, nullptr);
  // Brightness is added to each channel and clamped: 0x64 is 100, so +50 gives 150 (0x96) and -60
  // gives 40 (0x28), while 300 reaches 255 and INT32_MIN reaches 0.
  for (const auto& [brightness, expected] : std::vector<std::pair<int32_t, uint32_t>>{
           {50, 0x969696}, {-60, 0x282828}, {300, 0xFFFFFF}, {INT32_MIN, 0}, {0, 0x646464}}) {
    SCOPED_TRACE(brightness);
    image->SetBrightness(brightness);
    Turn(16);
    EXPECT_EQ(Pixel(0, 0), expected);
    // The cached picture stays as decoded.
    EXPECT_EQ(item->Frame(0).Picture.GetPixel(0, 0) & 0xFFFFFF, 0x646464u);
  }
}

TEST_F(ImageComponentsTest, AStillPictureShowsItsFirstFrameDimmedByBrightnessAndReadsItsSourceBack) {
  auto* still = scene.Create<TOrvaImage>();
  still->SetParent(&scene.FrontBase());
  still->SetSource("three.mos");
  EXPECT_EQ(still->GetWidth(), 4);
  // On a still picture, brightness is stored clamped to 0 to 255 and scales the colour: 128 halves
  // 0x80 to 0x40, 255 leaves it as it is, and 0 gives black.
  for (const auto& [brightness, stored, expected] : std::vector<std::tuple<int32_t, int32_t, uint32_t>>{
           {255, 255, 0x808080}, {128, 128, 0x404040}, {0, 0, 0}, {300, 255, 0x808080}, {-5, 0, 0}}) {
    SCOPED_TRACE(brightness);
    still->SetBrightness(brightness);
    EXPECT_EQ(still->GetBrightness(), stored);
    Turn(16);
    EXPECT_EQ(Pixel(1, 1), expected);
  }
  // The cached picture stays as decoded.
  EXPECT_EQ(static_cast<TMosaItem*>(cache.Find("three.mos"))->Frame(0).Picture.GetPixel(0, 0) & 0xFFFFFF, 0x808080u);

  still->SetBrightness(128);
  ByteWriter writer;
  still->WriteTo(writer);
  auto* read = scene.Create<TOrvaImage>();
  ByteReader reader(writer.Data());
  read->ReadFrom(reader, 130);
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(read->GetSource(), "three.mos");
  EXPECT_EQ(read->GetBrightness(), 128);
  EXPECT_EQ(read->GetHeight(), 4);
  ByteWriter again;
  read->WriteTo(again);
  EXPECT_EQ(again.Data(), writer.Data());

  // Any other source shows nothing.
  still->SetSource("three.png");
  EXPECT_EQ(still->GetWidth(), 0);
  Turn(16);
  // This test draws no background, so showing nothing leaves the pixel at 0.
  EXPECT_EQ(Pixel(1, 1), 0u);
}

// A box that counts how often it is drawn.
class CountedBox : public TOrvaBox {
 public:
  using TOrvaBox::TOrvaBox;
  // Counts each draw before drawing as a box, so a test can tell whether the box was skipped as
  // hidden.
  void Draw(TCustomDIBX& surface) override {
    ++draws;
    TOrvaBox::Draw(surface);
  }
  int draws = 0;
};

// Each case rebuilds one stack: a red counted box under a full-screen blue picture, under a hidden
// cyan box. It applies one change and forces a full redraw; the red box must go undrawn exactly
// when the case says it is covered.
TEST_F(ImageComponentsTest, OnlyAnOpaqueComponentCoveringTheAreaHidesWhatLiesUnderIt) {
  files["screen.mos"] = Picture({{.width = 64, .height = 48, .color = 0x0000FF}});
  files["holed.mos"] = Picture({{.width = 64, .height = 48, .color = 0x0000FF, .left_alpha = 0}});
  struct Case {
    const char* name;
    std::function<void(TOrvaImages&, TOrvaBox&)> set;
    bool covers;
  };
  const std::vector<Case> cases{
      {"opaque picture", [](TOrvaImages&, TOrvaBox&) {}, true},
      {"hidden", [](TOrvaImages& p, TOrvaBox&) { p.SetVisible(false); }, false},
      {"translucent", [](TOrvaImages& p, TOrvaBox&) { p.SetAlpha(160); }, false},
      {"additive", [](TOrvaImages& p, TOrvaBox&) { p.SetAlpha(300); }, false},
      {"alpha channel", [](TOrvaImages& p, TOrvaBox&) { p.SetSource("holed.mos"); }, false},
      {"turned", [](TOrvaImages& p, TOrvaBox&) { p.SetAngle(32); }, false},
      {"moved", [](TOrvaImages& p, TOrvaBox&) { p.SetLeft(1); }, false},
      {"clipped", [](TOrvaImages& p, TOrvaBox&) { p.SetClipWidth(10), p.SetClipHeight(10); }, false},
      {"opaque box",
       [](TOrvaImages& p, TOrvaBox& b) {
         p.SetVisible(false);
         b.SetVisible(true);
       },
       true},
      {"bordered box",
       [](TOrvaImages& p, TOrvaBox& b) {
         p.SetVisible(false);
         b.SetVisible(true);
         b.SetBorderWidth(2);
         b.SetBorderColor(0x00FF00);
       },
       true},
      {"box without colour",
       [](TOrvaImages& p, TOrvaBox& b) {
         p.SetVisible(false);
         b.SetVisible(true);
         b.SetColor(-1);
       },
       false},
      {"translucent box",
       [](TOrvaImages& p, TOrvaBox& b) {
         p.SetVisible(false);
         b.SetVisible(true);
         b.SetAlpha(100);
       },
       false},
      {"border too wide for an inside",
       [](TOrvaImages& p, TOrvaBox& b) {
         p.SetVisible(false);
         b.SetVisible(true);
         b.SetBorderWidth(24);
         b.SetBorderColor(0x00FF00);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Deleting every child and taking a turn keeps each case's stack apart from the last one.
    for (const auto& item : scene.FrontBase().Children()) scene.ScheduleDelete(*item);
    Turn(16);
    auto* below = scene.Create<CountedBox>();
    below->SetParent(&scene.FrontBase());
    below->SetBounds(0, 0, 64, 48);
    below->SetColor(0xFF0000);
    TOrvaImages* top = Image("screen.mos");
    auto* box = scene.Create<TOrvaBox>();
    box->SetParent(&scene.FrontBase());
    box->SetBounds(0, 0, 64, 48);
    box->SetColor(0x00FFFF);
    box->SetVisible(false);
    c.set(*top, *box);
    scene.FrontBase().WantsFullRedraw();
    Turn(16);
    EXPECT_EQ(below->draws > 0, !c.covers);
    if (c.covers) {
      EXPECT_NE(Pixel(40, 40), 0xFF0000u);
    }
  }
}

// With the capture mask on, clear pixels miss. half.mos is clear in columns 0 to 3, so x = 1 hits
// the background box and x = 6 hits the image.
TEST_F(ImageComponentsTest, ACaptureMaskLetsClicksOnTransparentPixelsFallThrough) {
  TOrvaBox* below = Background(0x000000);
  TOrvaImages* image = Image("half.mos");
  image->SetCaptureMask(true);
  TOrvaBase& base = scene.FrontBase();
  EXPECT_EQ(base.HitTest(1, 1, 1u << IM_NONE), below);
  EXPECT_EQ(base.HitTest(6, 1, 1u << IM_NONE), image);
  // Zoomed to twice the size: the point is mapped back through the zoom.
  image->SetZoomX(512);
  Turn(16);
  EXPECT_EQ(image->GetWidth(), 16);
  EXPECT_EQ(base.HitTest(7, 1, 1u << IM_NONE), below);
  EXPECT_EQ(base.HitTest(9, 1, 1u << IM_NONE), image);
  // A width set directly leaves the zoom at 0: the size ratio maps the point instead.
  image->SetWidth(32);
  EXPECT_EQ(image->GetZoomX(), 0);
  EXPECT_EQ(base.HitTest(15, 1, 1u << IM_NONE), below);
  EXPECT_EQ(base.HitTest(17, 1, 1u << IM_NONE), image);
  Turn(16);
  EXPECT_EQ(image->GetWidth(), 32);
  // Without the capture mask the whole rectangle is hit.
  image->SetCaptureMask(false);
  EXPECT_EQ(base.HitTest(1, 1, 1u << IM_NONE), image);
}

// Every value, both ends of the int32 range included, goes through each setter, a draw and a hit
// test; the checks are that nothing faults and that ZoomX never reads negative.
TEST_F(ImageComponentsTest, NoZoomSizeAngleAlphaOrBrightnessValueFaults) {
  Background(0x101010);
  TOrvaImages* image = Image("half.mos");
  image->SetCaptureMask(true);
  const int32_t values[] = {0, -1, 1, INT32_MAX, INT32_MIN, 3};
  for (const int32_t v : values) {
    SCOPED_TRACE(v);
    image->SetZoomX(v);
    image->SetZoomY(v);
    image->SetAngle(v);
    image->SetAlpha(v);
    image->SetOffsetX(v);
    image->SetBrightness(v);
    Turn(16);
    scene.FrontBase().HitTest(5, 5, 1u << IM_NONE);
    image->SetWidth(v);
    image->SetHeight(v);
    Turn(16);
    scene.FrontBase().HitTest(5, 5, 1u << IM_NONE);
    EXPECT_GE(image->GetZoomX(), 0);
  }
  // A negative zoom reads back as 1.
  image->SetZoomX(-5);
  EXPECT_EQ(image->GetZoomX(), 1);
}

TEST_F(ImageComponentsTest, ATurnedPictureCoversItsBoundingBoxAndIsHitInsideItsShape) {
  Background(0x000000);
  TOrvaImages* image = Image("grey.mos");
  image->SetBounds(20, 20, 8, 6);
  image->SetAngle(64);  // a quarter turn about the top-left corner
  Turn(16);
  // A quarter turn about (20, 20) moves the 8 by 6 picture to columns 14 to 20 and rows 20 to 28,
  // so the bounding box reaches left to 14 and down to 28.
  const TRect bounds = image->GetBoundsRect();
  EXPECT_LE(bounds.Left, 14);
  EXPECT_GE(bounds.Bottom, 28);
  // (17, 24) lies inside the turned shape; (22, 21), inside the unturned rectangle, no longer hits
  // it.
  EXPECT_EQ(scene.FrontBase().HitTest(17, 24, 1u << IM_NONE), image);
  EXPECT_NE(scene.FrontBase().HitTest(22, 21, 1u << IM_NONE), image);
  EXPECT_EQ(Pixel(17, 24), 0x646464u);
  EXPECT_EQ(Pixel(24, 22), 0u);
}

// Components showing one source are users of a single cache item, and the item is listed as idle
// only once its last user leaves.
TEST_F(ImageComponentsTest, ComponentsOfOneSourceShareTheCacheItem) {
  TOrvaImages* first = Image("three.mos");
  TOrvaImages* second = Image("three.mos");
  auto* item = static_cast<TMosaItem*>(cache.Find("three.mos"));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Users().size(), 2u);
  scene.Destroy(*first);
  EXPECT_EQ(item->Users().size(), 1u);
  EXPECT_TRUE(cache.Idle().empty());
  second->SetSource("other.txt");
  EXPECT_EQ(cache.Idle().size(), 1u);
  // Any other name shows nothing.
  EXPECT_EQ(second->GetWidth(), 0);
  EXPECT_EQ(second->GetCount(), 0);
  EXPECT_EQ(second->GetIndex(), -1);
  // A missing picture is an invisible 8 x 8 one.
  second->SetSource("missing.mos");
  EXPECT_EQ(second->GetWidth(), 8);
}

// A version-103 record of a picture named "old" at (5, 6), written field by field.
std::string Version103Record(int32_t index, int32_t wait) {
  // The fields follow the order ReadFrom expects at version 103, because the test checks that the
  // reader stops exactly at the end.
  ByteWriter w;
  w.String("old");
  w.I32(0);  // priority
  for (int32_t v : {5, 6, 0, 0, 0, 0}) w.I32(v);
  w.Bool(false);  // PosZoomed
  w.Bool(true);   // Visible
  w.I32(-1);      // Color
  for (int32_t v : {0, 0, 1, 1}) w.I32(v);
  w.U8(IM_NONE);
  for (int i = 0; i < 10; ++i) w.String("");  // the cursor and the mouse events
  w.I32(0);                                   // children
  // The picture: Alpha, ZoomX, Angle, FlipH, FlipV, CaptureMask (no ZoomY before 104).
  w.I32(200);
  w.I32(512);
  w.I32(0);
  w.Bool(true);
  w.Bool(false);
  w.Bool(false);
  // The animation: Wait, Index, Brightness, Paused, an empty expression.
  w.I32(wait);
  w.I32(index);
  w.I32(10);
  w.Bool(false);
  TOrvaParser().SaveTo(w);
  // The picture component: Repeat, AutoScrap, Source, OnPlayEnd (no OnIdle before 104).
  w.Bool(true);
  w.Bool(false);
  w.String("three.mos");
  w.String("end.osb");
  return w.Take();
}

// After 150 ms the picture is in frame 1 with 50 ms left, and the record must restore that frame
// and wait rather than restart.
TEST_F(ImageComponentsTest, TheRecordRoundTripsAndRestoresTheFrameShown) {
  TOrvaImages* image = Image("three.mos", "pic");
  image->SetZoomY(512);
  image->SetFlipH(true);
  image->SetBrightness(-20);
  image->SetRepeat(true);
  image->SetOnIdle("idle.osb");
  Turn(150);
  ASSERT_EQ(image->GetIndex(), 1);
  ByteWriter writer;
  image->WriteTo(writer);

  const std::string& bytes = writer.Data();
  auto* read = scene.Create<TOrvaImages>();
  ByteReader reader(bytes);
  // The second argument is the record version being read.
  read->ReadFrom(reader, 130);
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(read->GetIndex(), 1);
  EXPECT_EQ(read->Wait(), image->Wait());
  EXPECT_EQ(read->GetBrightness(), -20);
  EXPECT_EQ(read->GetZoomY(), 512);
  EXPECT_EQ(read->GetCount(), 3);
  // ZoomY 512 doubles the 4-pixel height to 8.
  EXPECT_EQ(read->GetHeight(), 8);
  ByteWriter again;
  read->WriteTo(again);
  EXPECT_EQ(again.Data(), bytes);
  // Every truncation is an error, never a fault.
  for (size_t cut = 0; cut + 1 < bytes.size(); cut += 5) {
    auto* damaged = scene.Create<TOrvaImages>();
    ByteReader truncated(std::string_view(bytes).substr(0, cut));
    EXPECT_THROW(damaged->ReadFrom(truncated, 130), EOrvaError);
  }

  // Before version 104 one zoom served both axes and there was no OnIdle.
  const std::string old = Version103Record(2, 30);
  auto* older = scene.Create<TOrvaImages>();
  ByteReader old_reader(old);
  // At version 103 the single zoom of 512 applies to both axes, so the 4 by 4 frame becomes 8
  // wide.
  older->ReadFrom(old_reader, 103);
  EXPECT_TRUE(old_reader.AtEnd());
  EXPECT_EQ(older->GetZoomX(), 512);
  EXPECT_EQ(older->GetZoomY(), 512);
  EXPECT_EQ(older->GetIndex(), 2);
  EXPECT_EQ(older->Wait(), 30);
  EXPECT_EQ(older->GetAlpha(), 200);
  EXPECT_EQ(older->GetOnPlayEnd(), "end.osb");
  EXPECT_EQ(older->GetOnIdle(), "");
  EXPECT_EQ(older->GetWidth(), 8);
}

}  // namespace
}  // namespace orva
