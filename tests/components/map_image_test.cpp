/*
 * Tests the parsing and hit-testing of region map files, and the map image component that uses
 * them. MapFile writes a region list in the layout the reader expects, and Read hands those bytes
 * to ReadMapRegions. The first three tests check containment, per-row runs and the refusal of
 * damaged input. The fixture then places a 20 by 20 picture at (10, 10), with a map that splits it
 * into a left and a right half. It drives the mouse, the keys and the closing sequence, checking
 * pixels, queued events, the selection written to the store and the saved record.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <random>

#include "components/orva_box.h"
#include "components/orva_map_image.h"
#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/error.h"
#include "image_test_support.h"
#include "script/param_collection.h"

namespace orva {
namespace {

// Pixel values are 0xRRGGBB, as PictureOfRows takes them and Pixel returns them.
constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF;

struct RegionDraft {
  std::string name;
  uint8_t shape;
  std::vector<int32_t> values;  // four bounds, or x, y pairs
};

// Layout: a 32-bit region count, then per region its name, the shape byte, for shapes above 1 a
// point count, then the values. Shapes 0 and 1 carry four bounds and no count; a shape-2 draft
// with 10 values gets a count of 5.
std::string MapFile(const std::vector<RegionDraft>& regions) {
  ByteWriter w;
  w.I32(static_cast<int32_t>(regions.size()));
  for (const RegionDraft& r : regions) {
    w.String(r.name);
    w.U8(r.shape);
    if (r.shape > 1) w.I32(static_cast<int32_t>(r.values.size() / 2));
    for (int32_t v : r.values) w.I32(v);
  }
  return w.Take();
}

std::vector<MapRegion> Read(const std::string& bytes) {
  return ReadMapRegions({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}

TEST(MapRegions, PixelsBelongWhenTheirCentreLiesInside) {
  const std::vector<MapRegion> regions = Read(MapFile({
      {"rect", 0, {0, 0, 9, 9}},
      {"ellipse", 1, {0, 0, 9, 9}},
      {"star", 2, {5, 0, 8, 10, 0, 3, 10, 3, 2, 10}},  // a pentagram: its middle is wound twice
      {"bow", 7, {0, 0, 10, 0, 0, 10, 10, 10}},
      {"backwards", 0, {5, 5, 4, 4}},
  }));
  ASSERT_EQ(regions.size(), 5u);
  struct Case {
    size_t region;
    int32_t x, y;
    bool inside;
  };
  // Rectangle bounds are inclusive: (9, 9) is inside, (10, 9) is not. The ellipse misses its
  // bounding corners but holds (0, 4) on its edge. The pentagram's doubly wound middle counts as
  // inside, which an even-odd fill would not give. The bow is a self-crossing quadrilateral: its
  // upper and lower triangles are inside, while (1, 5) between them is not. The reversed rectangle
  // holds nothing.
  const Case cases[] = {
      {0, 9, 9, true},  {0, 0, 0, true},  {0, 10, 9, false}, {0, -1, 0, false}, {1, 5, 5, true},  {1, 0, 4, true},
      {1, 0, 0, false}, {1, 9, 9, false}, {2, 5, 5, true},   {2, 5, 2, true},   {2, 0, 9, false}, {3, 5, 2, true},
      {3, 5, 8, true},  {3, 1, 5, false}, {4, 4, 4, false},  {4, 5, 5, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(regions[c.region].Contains(c.x, c.y), c.inside) << regions[c.region].name << " " << c.x << "," << c.y;
  }
  // Box is end-exclusive: inclusive bounds 0 .. 9 give {0, 0, 10, 10}, and the star's largest
  // coordinate, 10, gives 11.
  EXPECT_EQ(regions[0].Box(), (TRect{0, 0, 10, 10}));
  EXPECT_EQ(regions[2].Box(), (TRect{0, 0, 11, 11}));
  EXPECT_TRUE(regions[4].Box().IsEmpty());
  // Extreme coordinates neither overflow nor fault.
  const std::vector<MapRegion> far =
      Read(MapFile({{"far", 2, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MIN, 0, INT32_MAX}},
                    {"wide", 1, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}}}));
  EXPECT_TRUE(far[0].Contains(0, 0));
  EXPECT_TRUE(far[1].Contains(0, 0));
}

TEST(MapRegions, RowRunsHoldExactlyThePixelsInside) {
  std::vector<RegionDraft> drafts = {
      {"rect", 0, {2, 3, 9, 9}},
      {"ellipse", 1, {1, 2, 14, 11}},
      {"star", 2, {5, 0, 8, 10, 0, 3, 10, 3, 2, 10}},
      {"bow", 7, {0, 0, 10, 0, 0, 10, 10, 10}},
      {"thin", 2, {3, 0, 4, 15, 3, 15}},
      {"flat", 2, {0, 5, 15, 5, 8, 5}},
      {"beyond", 2, {-40, -7, 50, 2, 7, 30}},
  };
  // Random polygons, self-crossing ones among them, some with repeated and collinear points.
  std::mt19937 random(5);
  // The fixed seed repeats the same 40 polygons on every run; their coordinates lie in -4 .. 19,
  // so some points fall outside the 0 .. 15 window tested below.
  for (int i = 0; i < 40; ++i) {
    RegionDraft draft{"random", 2, {}};
    const int points = 3 + static_cast<int>(random() % 9);
    for (int p = 0; p < 2 * points; ++p) draft.values.push_back(static_cast<int32_t>(random() % 24) - 4);
    drafts.push_back(draft);
  }
  const std::vector<MapRegion> regions = Read(MapFile(drafts));
  std::vector<MapRegion::Run> runs;
  for (const MapRegion& region : regions) {
    for (int32_t y = -2; y < 18; ++y) {
      // Runs for row y are asked for within x 0 .. 15, with 16 as the exclusive end; runs left
      // over from an earlier row would mark pixels here and fail the comparison.
      region.RowRuns(y, 0, 16, runs);
      std::string from_runs(16, '.'), by_pixel(16, '.');
      for (const MapRegion::Run& run : runs) {
        ASSERT_LE(run.first, run.last);
        // A run's last pixel is inclusive; at() throws for a run outside 0 .. 15, so runs must be
        // clipped to the window.
        for (int64_t x = run.first; x <= run.last; ++x) from_runs.at(static_cast<size_t>(x)) = '#';
      }
      for (int32_t x = 0; x < 16; ++x) by_pixel[static_cast<size_t>(x)] = region.Contains(x, y) ? '#' : '.';
      EXPECT_EQ(from_runs, by_pixel) << region.name << " row " << y;
    }
  }
}

TEST(MapRegions, DamagedFilesAreRefusedBeforeAllocating) {
  const std::string whole = MapFile({{"a", 0, {0, 0, 1, 1}}, {"b", 2, {0, 0, 4, 0, 0, 4}}});
  // Every strict prefix of a valid two-region file, the empty one included, must be refused.
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    EXPECT_THROW(Read(whole.substr(0, cut)), EOrvaError) << cut;
  }
  // The counts below promise far more data than follows, so the reader must weigh them against the
  // bytes left before reserving space.
  ByteWriter huge_count;
  huge_count.I32(INT32_MAX);
  EXPECT_THROW(Read(huge_count.Data()), EOrvaError);
  ByteWriter huge_points;
  huge_points.I32(1);
  huge_points.String("p");
  huge_points.U8(2);
  huge_points.I32(0x10000000);
  EXPECT_THROW(Read(huge_points.Data()), EOrvaError);
  ByteWriter negative;
  negative.I32(-1);
  EXPECT_THROW(Read(negative.Data()), EOrvaError);
  // A count of zero is a valid, empty list.
  EXPECT_TRUE(Read(MapFile({})).empty());
}

class MapImageTest : public ::testing::Test, protected testing::PictureScene {
 protected:
  MapImageTest() {
    scene.SetVariableStore(&store);
    // Both pictures are solid 20 by 20; the map's halves are x 0 .. 9 and 10 .. 19, inclusive.
    files["red.mos"] = testing::PictureOfRows(std::vector<std::vector<uint32_t>>(20, std::vector<uint32_t>(20, kRed)));
    files["blue.mos"] =
        testing::PictureOfRows(std::vector<std::vector<uint32_t>>(20, std::vector<uint32_t>(20, kBlue)));
    files["halves.map"] = MapFile({{"left", 0, {0, 0, 9, 19}}, {"right", 0, {10, 0, 19, 19}}});
    map = scene.Create<TOrvaMapImage>();
    map->SetName("map");
    map->SetParent(&scene.FrontBase());
    // Zero width and height: the tests expect the size to come from the picture, 20 by 20, so it
    // covers screen x and y 10 .. 29.
    map->SetBounds(10, 10, 0, 0);
    map->SetSource("red.mos");
    map->SetHoverSource("blue.mos");
    map->SetMapSource("halves.map");
    map->SetOnMapIn("in.osb");
    map->SetOnMapOut("out.osb");
    map->SetOnSelect("select.osb");
  }
  void MoveTo(int32_t x, int32_t y) {
    scene.MouseMoveTo(x, y);
    Turn(16);
  }
  // The most recently queued event; valid only when at least one is queued.
  const TTimerData& Last() { return events[events.Count() - 1]; }

  TParamCollection store;
  TOrvaMapImage* map;
};

TEST_F(MapImageTest, TheMouseEntersLeavesAndSelectsRegions) {
  EXPECT_EQ(map->GetWidth(), 20);
  EXPECT_EQ(map->Regions().size(), 2u);
  Turn(16);
  // Screen (12, 12) is the picture's local (2, 2), in the left half.
  EXPECT_EQ(Pixel(12, 12), kRed);
  MoveTo(12, 12);
  EXPECT_EQ(map->CurrentRegion(), 0);
  ASSERT_EQ(EventsOf(PR_ONMAPIN), 1);
  EXPECT_EQ(Last().params, (std::vector<std::string>{"left", "0"}));
  // The hover picture shows inside the current region only.
  EXPECT_EQ(Pixel(12, 12), kBlue);
  // (19, 29) is local (9, 19), the left half's bottom-right pixel; (20, 12) is local (10, 2), the
  // first column of the right half.
  EXPECT_EQ(Pixel(19, 29), kBlue);
  EXPECT_EQ(Pixel(20, 12), kRed);
  // Local x 15 lies in the right half; leaving the left region queues one OnMapOut.
  MoveTo(25, 12);
  EXPECT_EQ(map->CurrentRegion(), 1);
  EXPECT_EQ(EventsOf(PR_ONMAPOUT), 1);
  EXPECT_EQ(Pixel(12, 12), kRed);
  EXPECT_EQ(Pixel(25, 12), kBlue);

  // Without AutoScrap, a selection writes the region's name and index to the store but does not
  // start closing.
  scene.MouseDown(TOrvaBaseList::Button::kLeft);
  Turn(16);
  scene.MouseUp();
  EXPECT_EQ(store.SelStr(), "right");
  EXPECT_EQ(store.SelIndex(), 1);
  EXPECT_EQ(EventsOf(PR_ONSELECT), 1);
  EXPECT_EQ(map->ClosingState(), 0);

  // Outside the picture, no region is current and the hover picture is gone.
  MoveTo(50, 40);
  EXPECT_EQ(map->CurrentRegion(), -1);
  EXPECT_EQ(Pixel(25, 12), kRed);
}

TEST_F(MapImageTest, KeysMoveThroughTheRegionsAndEscapeCancels) {
  map->SetHandleKey(true);
  map->SetRClickScrap(true);
  scene.SetFocus(map);
  // Runs an update after the key press and another after the release.
  const auto press = [&](int32_t code) {
    scene.KeyDown(code);
    Turn(16);
    scene.KeyUp(code);
    Turn(16);
  };
  press(0x28);  // down: from none to the first
  EXPECT_EQ(map->CurrentRegion(), 0);
  press(0x27);  // right
  EXPECT_EQ(map->CurrentRegion(), 1);
  press(0x28);  // down from the last wraps to the first
  EXPECT_EQ(map->CurrentRegion(), 0);
  press(0x26);  // up from the first wraps to the last
  EXPECT_EQ(map->CurrentRegion(), 1);
  press(0x0D);  // Enter selects
  EXPECT_EQ(store.SelIndex(), 1);
  // Escape cancels and closes; the update after the next one deletes the map, so it is looked at
  // before that.
  scene.KeyDown(0x1B);
  Turn(16);
  EXPECT_EQ(store.SelIndex(), -1);
  EXPECT_EQ(store.SelStr(), "");
  EXPECT_NE(map->ClosingState(), 0);
  scene.KeyUp(0x1B);
  Turn(16);
  EXPECT_EQ(scene.FindItem("map"), nullptr);
}

TEST_F(MapImageTest, ClosingTakesTwoUpdatesWithEventsSuppressed) {
  map->SetAutoScrap(true);
  MoveTo(12, 12);
  // InputStep alone handles the click without an update, so the state read next is the one the
  // click itself set.
  scene.MouseDown(TOrvaBaseList::Button::kLeft);
  scene.InputStep(16);
  scene.MouseUp();
  EXPECT_EQ(map->ClosingState(), TOrvaMapImage::kClosingRequested);
  EXPECT_TRUE(map->IsEventSuppressed());
  // One update moves the map from requested to closing; the update inside the next MoveTo removes
  // it.
  scene.Update();
  EXPECT_EQ(map->ClosingState(), TOrvaMapImage::kClosing);
  // No region changes while closing.
  MoveTo(25, 12);
  EXPECT_EQ(scene.FindItem("map"), nullptr);
}

TEST_F(MapImageTest, ARightClickClosesWithRClickScrap) {
  map->SetRClickScrap(true);
  // A selection index other than -1 shows that the right click reset it.
  store.SetSelIndex(5);
  MoveTo(12, 12);
  scene.MouseDown(TOrvaBaseList::Button::kRight);
  Turn(16);
  scene.MouseUp();
  EXPECT_EQ(store.SelIndex(), -1);
  EXPECT_NE(map->ClosingState(), 0);
}

// A right press anywhere on its screen closes a map image with PR_RCLICKSCRAP and is used up, so
// neither a click wait nor the component under the pointer sees it; one that cannot close lets it by.
TEST_F(MapImageTest, ARightPressAnywhereIsOfferedToTheClosersFirst) {
  struct Case {
    const char* what;
    std::function<void(TOrvaMapImage&)> arrange;
    bool closes;
  };
  const Case cases[] = {
      {"plain", [](TOrvaMapImage&) {}, true},
      {"left clicks ignored", [](TOrvaMapImage& m) { m.SetIgnoreMouse(IM_LCLICK); }, true},
      {"without the flag", [](TOrvaMapImage& m) { m.SetRClickScrap(false); }, false},
      {"hidden", [](TOrvaMapImage& m) { m.SetVisible(false); }, false},
      {"paused", [](TOrvaMapImage& m) { m.SetPaused(true); }, false},
      {"right clicks ignored", [](TOrvaMapImage& m) { m.SetIgnoreMouse(IM_RCLICK); }, false},
      {"clicks ignored", [](TOrvaMapImage& m) { m.SetIgnoreMouse(IM_CLICK); }, false},
      {"mouse ignored", [](TOrvaMapImage& m) { m.SetIgnoreMouse(IM_ALL); }, false},
      {"on the back screen", [this](TOrvaMapImage& m) { m.SetParent(&scene.BackBase()); }, false},
      {"already closing", [](TOrvaMapImage& m) { m.StartClosing(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a reset scene; the per-case event counts below rely on nothing left
    // queued from an earlier case.
    scene.Reset();
    scene.SetSize(64, 64);
    auto* closer = scene.Create<TOrvaMapImage>();
    closer->SetParent(&scene.FrontBase());
    closer->SetBounds(10, 10, 0, 0);
    closer->SetSource("red.mos");
    closer->SetRClickScrap(true);
    closer->SetOnRBtnDown("right.osb");
    // A box under the pointer that would take the press.
    TOrvaBox* under = scene.Create<TOrvaBox>();
    under->SetParent(&scene.FrontBase());
    under->SetBounds(40, 40, 10, 10);
    under->SetOnRBtnDown("box.osb");
    c.arrange(*closer);
    // Compared with the state before the press, so a closer that was already closing does not
    // count as closed by it.
    const int32_t closing_before = closer->ClosingState();
    store.SetSelIndex(5);
    // (45, 45) is inside the box at 40 .. 49 and away from the closer's picture at 10 .. 29.
    scene.MouseMoveTo(45, 45);
    scene.MouseDown(TOrvaBaseList::Button::kRight);
    scene.InputStep(16);
    scene.MouseUp();
    EXPECT_EQ(store.SelIndex(), c.closes ? -1 : 5);
    EXPECT_EQ(closer->ClosingState() != closing_before, c.closes);
    // Either the closer used the press, or the box under the pointer did.
    EXPECT_EQ(EventsOf(PR_ONRBTNDOWN), c.closes ? 0 : 1);
    // Whoever took the press, the front base must not keep it latched for a click wait.
    EXPECT_FALSE(scene.FrontBase().mouse.right_latched);
  }
}

TEST_F(MapImageTest, TheFirstCloserInOrderTakesThePressAndAFreedOneIsForgotten) {
  map->SetRClickScrap(true);
  auto* second = scene.Create<TOrvaMapImage>();
  second->SetParent(&scene.FrontBase());
  second->SetSource("red.mos");
  second->SetRClickScrap(true);
  auto* gone = scene.Create<TOrvaMapImage>();
  // All three map images are listed, gone included, although it never set RClickScrap; destroying
  // it drops it from the list.
  ASSERT_EQ(scene.RightClickClosers().size(), 3u);
  scene.Destroy(*gone);
  ASSERT_EQ(scene.RightClickClosers().size(), 2u);
  scene.MouseMoveTo(60, 60);
  scene.MouseDown(TOrvaBaseList::Button::kRight);
  scene.InputStep(16);
  scene.MouseUp();
  // Only the first map image in order closes; the second stays open.
  EXPECT_NE(map->ClosingState(), 0);
  EXPECT_EQ(second->ClosingState(), 0);
  // A press on the bare screen with no closer left reaches the click wait.
  scene.Update();
  scene.Update();
  second->SetRClickScrap(false);
  scene.MouseDown(TOrvaBaseList::Button::kRight);
  scene.InputStep(16);
  scene.MouseUp();
  EXPECT_TRUE(scene.FrontBase().mouse.right_latched);
  EXPECT_EQ(scene.RightClickClosers().size(), 1u);
}

TEST_F(MapImageTest, MissingOrDamagedMapFilesGiveNoRegions) {
  files["bad.map"] = std::string("\x05\0\0\0", 4);
  for (const char* name : {"none.map", "bad.map"}) {
    map->SetMapSource(name);
    EXPECT_TRUE(map->Regions().empty());
    EXPECT_EQ(map->CurrentRegion(), -1);
  }
  // Only the damaged file is logged, and its line names it; the missing file adds nothing to the
  // log.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("bad.map"), std::string::npos);
}

TEST_F(MapImageTest, TheRecordRoundTripsWithItsClosingState) {
  map->SetAlpha(200);
  map->SetBrightness(-10);
  map->SetRClickScrap(true);
  map->SetOnIdle("idle.osb");
  ByteWriter writer;
  map->WriteTo(writer);
  auto* read = scene.Create<TOrvaMapImage>();
  ByteReader reader(writer.Data());
  read->ReadFrom(reader, 130);
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(read->Regions().size(), 2u);
  EXPECT_EQ(read->GetWidth(), 20);
  EXPECT_EQ(read->GetBrightness(), -10);
  ByteWriter again;
  read->WriteTo(again);
  // The read copy writes the same bytes again, so no field was lost or changed.
  EXPECT_EQ(again.Data(), writer.Data());
  // The closing state is kept; a value that is no closing state reads as open.
  for (const auto& [stored, expected] : std::vector<std::pair<int32_t, int32_t>>{{100, 100}, {101, 101}, {7, 0}}) {
    // The record's last four bytes hold the closing state; each pass overwrites them and reads the
    // result into a new component.
    std::string bytes = writer.Data();
    ByteWriter state;
    state.I32(stored);
    bytes.replace(bytes.size() - 4, 4, state.Data());
    auto* closing = scene.Create<TOrvaMapImage>();
    ByteReader closing_reader(bytes);
    closing->ReadFrom(closing_reader, 130);
    EXPECT_EQ(closing->ClosingState(), expected);
    // Events are suppressed exactly when the state read is not zero.
    EXPECT_EQ(closing->IsEventSuppressed(), expected != 0);
  }
  // Cuts every third byte, short of the full record, must all throw.
  for (size_t cut = 0; cut + 1 < writer.Size(); cut += 3) {
    auto* damaged = scene.Create<TOrvaMapImage>();
    ByteReader truncated(std::string_view(writer.Data()).substr(0, cut));
    EXPECT_THROW(damaged->ReadFrom(truncated, 130), EOrvaError);
  }
}

TEST_F(MapImageTest, AVersion103RecordReadsWithoutTheLaterFieldsAndAppliesItsSources) {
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
  // Source, HoverSource, MapSource, Alpha, Brightness, OnMapIn, OnMapOut, AutoScrap, RClickScrap;
  // no OnIdle, Paused, OnSelect or closing state before 104.
  w.String("red.mos");
  w.String("blue.mos");
  w.String("halves.map");
  w.I32(300);
  w.I32(-5);
  w.String("in.osb");
  w.String("out.osb");
  w.Bool(true);
  w.Bool(false);
  auto* old = scene.Create<TOrvaMapImage>();
  ByteReader reader(w.Data());
  // Reading the old record applies its sources at once: the map's two regions and the picture's
  // width of 20 are there without an update.
  old->ReadFrom(reader, 103);
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(old->GetName(), "old");
  EXPECT_EQ(old->Regions().size(), 2u);
  EXPECT_EQ(old->GetWidth(), 20);
  EXPECT_EQ(old->GetAlpha(), 300);
  EXPECT_EQ(old->GetBrightness(), -5);
  EXPECT_EQ(old->GetOnMapOut(), "out.osb");
  EXPECT_TRUE(old->GetAutoScrap());
  EXPECT_EQ(old->ClosingState(), 0);
  EXPECT_FALSE(old->IsEventSuppressed());
  // Written again in the current layout, the record reads back under the newer version with
  // nothing left over.
  ByteWriter again;
  old->WriteTo(again);
  auto* newer = scene.Create<TOrvaMapImage>();
  ByteReader newer_reader(again.Data());
  newer->ReadFrom(newer_reader, 130);
  EXPECT_TRUE(newer_reader.AtEnd());
  EXPECT_EQ(newer->Regions().size(), 2u);
}

}  // namespace
}  // namespace orva
