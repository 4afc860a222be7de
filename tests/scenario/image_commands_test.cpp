// The commands that create picture components, run from a page: the property block applied in
// its order, the image's copy of the delay expression, and tiles and map images made whole.

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "components/component_commands.h"
#include "components/orva_images.h"
#include "components/orva_map_image.h"
#include "components/orva_menu.h"
#include "components/orva_prev_menu.h"
#include "components/orva_tile.h"
#include "components/preview_menu_writer.h"
#include "components/scene.h"
#include "core/byte_writer.h"
#include "images/mosa_collection.h"
#include "images/mosa_frames.h"
#include "scenario/call_manager.h"
#include "scenario/command_table.h"
#include "scenario/scenario_support.h"
#include "script/param_collection.h"

namespace orva {
namespace {

using namespace command_id;
using test::Cmd;

// Frames of 4 x 2 pixels, the first shown 30 ms, every later one 50 ms.
std::string Picture(int frames) {
  TMosaFrameList list;
  for (int f = 0; f < frames; ++f) {
    TMosaFrame* frame = list.AddFrame();
    frame->Delay = f == 0 ? 30 : 50;
    frame->Picture.SetSize(4, 2, 24);
  }
  return list.SaveToBytes(MosaCompression::Default, 0);
}

// The tests join these "id=expression" entries with "|" behind "p:" to spell a property-block
// field for test::BuildPage.
std::string Property(uint8_t id, const std::string& expression) { return std::to_string(id) + "=" + expression; }

class ImageCommandsTest : public ::testing::Test {
 protected:
  // Puts a two-frame picture and a one-region map into the in-memory files, then wires the cache
  // and the variable store into a 64 x 48 scene; extra = 100 is the value the first test uses as a
  // delay.
  ImageCommandsTest() {
    files["two.mos"] = Picture(2);
    ByteWriter map;
    map.I32(1);
    map.String("all");
    map.U8(0);
    for (int32_t v : {0, 0, 3, 1}) map.I32(v);
    files["one.map"] = map.Take();
    scene.SetSize(64, 48);
    scene.SetImageCache(&cache);
    scene.SetVariableStore(&store);
    RegisterComponentCommands(scene);
    store.AddNamedVar("extra", 1)->Value()->SetInt(100);
  }
  // RegisterComponentCommands leaves makers registered outside the fixture, so they are cleared
  // when the fixture goes.
  ~ImageCommandsTest() override { ClearCommandMakers(); }

  // Advances play time and frame time by 16 ms before running, then runs the started page through
  // the call manager.
  void Run(const std::vector<Cmd>& page) {
    host.pages["start.osb"] = test::BuildPage(page);
    calls.Start("start.osb");
    host.timing.play_time += 16;
    host.timing.frame_elapsed = 16;
    calls.Run();
  }
  template <typename Component>
  Component* Named(const std::string& name) {
    return dynamic_cast<Component*>(scene.FindItem(name));
  }
  // Feeds the given milliseconds of input time and then updates, so frame changes and fades move
  // on.
  void Turn(uint32_t ms) {
    scene.InputStep(ms);
    scene.Update();
  }

  std::map<std::string, std::string> files;
  // Names absent from files give nullopt; the second callback does nothing.
  TMosaCollection cache{{[this](const std::string& name) -> std::optional<std::string> {
                           auto it = files.find(name);
                           if (it == files.end()) return std::nullopt;
                           return it->second;
                         },
                         [](const std::string&) {}, 0}};
  TParamCollection store;
  // host and store are declared before scene and calls because members are built in declaration
  // order and those two take them by reference.
  test::MemoryHost host;
  TOrvaBaseList scene{host.events};
  TCallMan calls{store, host};
};

TEST_F(ImageCommandsTest, ImgNewSizesThePictureBeforeLeftAndEvaluatesItsOwnDelayCopy) {
  Run({{kImgNew,
        {"p:" + Property(PR_NAME, "\"img\"") + "|" + Property(PR_PARENT, "\"\"") + "|" +
         Property(PR_SOURCE, "\"two.mos\"") + "|" + Property(PR_LEFT, "5") + "|" + Property(PR_ZOOMX, "512") + "|" +
         Property(PR_DELAY, "extra")}}});
  auto* image = Named<TOrvaImages>("img");
  ASSERT_NE(image, nullptr);
  // The zoom came before Left, so the picture was sized again before Left was set.
  EXPECT_EQ(image->GetWidth(), 8);
  EXPECT_EQ(image->GetLeft(), 5);
  // An empty parent name puts the image under the front base.
  EXPECT_EQ(image->Parent(), &scene.FrontBase());
  // The first frame waits only its own 30 ms; the delay expression has not been added yet.
  EXPECT_EQ(image->Wait(), 30);
  // The delay is the image's own copy, evaluated when the last frame is shown.
  store.FindVar("extra")->Value()->SetInt(7);
  // 30 ms use up the first frame, so the second and last frame is shown.
  Turn(30);
  EXPECT_EQ(image->GetIndex(), 1);
  // That frame's 50 ms plus extra's current 7 gives 57; the 100 that extra held when the command
  // ran is not used.
  EXPECT_EQ(image->Wait(), 57);
}

TEST_F(ImageCommandsTest, TileNewAndMapImgNewMakeComponentsFromTheirProperties) {
  Run({{kTileNew,
        {"p:" + Property(PR_NAME, "\"tile\"") + "|" + Property(PR_PARENT, "\"nothing\"") + "|" +
         Property(PR_SOURCE, "\"two.mos\"") + "|" + Property(PR_LEFT, "2") + "|" + Property(PR_WIDTH, "30") + "|" +
         Property(PR_HEIGHT, "10") + "|" + Property(PR_SCROLLX, "-3") + "|" + Property(PR_DISTANCEX, "6")}},
       {kMapImgNew,
        {"p:" + Property(PR_NAME, "\"map\"") + "|" + Property(PR_PARENT, "\"tile\"") + "|" +
         Property(PR_SOURCE, "\"two.mos\"") + "|" + Property(PR_ALPHA, "") + "|" + Property(PR_ONSELECT, "\"s.osb\"") +
         "|" + Property(PR_MAPSOURCE, "\"one.map\"")}}});
  auto* tile = Named<TOrvaTile>("tile");
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->GetWidth(), 30);  // a tile keeps the size it is given
  EXPECT_EQ(tile->GetZoomX(), 256);
  // A negative scroll is kept as given.
  EXPECT_EQ(tile->GetScrollX(), -3);
  EXPECT_EQ(tile->GetDistanceX(), 6);
  EXPECT_EQ(tile->GetCount(), 2);
  auto* map = Named<TOrvaMapImage>("map");
  ASSERT_NE(map, nullptr);
  // With no width given, the map image takes the picture's 4 pixels.
  EXPECT_EQ(map->GetWidth(), 4);
  EXPECT_EQ(map->GetAlpha(), 255);  // an expression that yields nothing gives the command default
  EXPECT_EQ(map->Regions().size(), 1u);
  EXPECT_EQ(map->GetOnSelect(), "s.osb");
  // The name "tile" resolves because the TileNew command ran earlier on the same page.
  EXPECT_EQ(map->Parent(), tile);
  EXPECT_EQ(tile->Parent(), &scene.FrontBase());  // a parent that names nothing is the front base
}

TEST_F(ImageCommandsTest, PrevMenuNewLoadsEveryVersionAndABadFileFailsOnlyItsProperty) {
  // Versions 100 to 103 each hold one button drawn from two.mos.
  for (int32_t version = 100; version <= 103; ++version) {
    files["m" + std::to_string(version) + ".opm"] =
        testing::PreviewMenuFile(version, 20, 10, {{1, 2, "two.mos", "", "", 0, {0, 0}, {}}});
  }
  // This file holds only a short header string and none of the data after it.
  files["magic.opm"] = "OrvaPrevMenX103";
  // Version 104 is past the versions this test expects to load.
  files["version.opm"] = testing::PreviewMenuFile(104, 20, 10, {});
  std::vector<Cmd> page;
  for (const char* name : {"m100", "m101", "m102", "m103", "magic", "version"}) {
    page.push_back({kPrevMenuNew,
                    {"p:" + Property(PR_NAME, std::string("\"") + name + "\"") + "|" +
                     Property(PR_SOURCE, std::string("\"") + name + ".opm\"") + "|" + Property(PR_LEFT, "3")}});
  }
  Run(page);
  for (const char* name : {"m100", "m101", "m102", "m103"}) {
    auto* menu = Named<TOrvaPrevMenu>(name);
    ASSERT_NE(menu, nullptr) << name;
    EXPECT_EQ(menu->GetCount(), 1) << name;
    EXPECT_EQ(menu->GetText(), "Button00") << name;
    EXPECT_EQ(menu->GetWidth(), 20) << name;
  }
  // The failing source ends its command: the component stays, empty, and the page goes on.
  for (const char* name : {"magic", "version"}) {
    auto* menu = Named<TOrvaPrevMenu>(name);
    ASSERT_NE(menu, nullptr) << name;
    EXPECT_EQ(menu->GetCount(), 0) << name;
    // Left is 0, not 3, because the source comes before Left in the block and its failure ended
    // the command.
    EXPECT_EQ(menu->GetLeft(), 0) << name;
  }
}

TEST_F(ImageCommandsTest, MenuOpensWithItsFadeAndMenuCloseClosesIt) {
  // The two lines split at CR LF give the menu its two rows.
  store.AddNamedVar("rows", 4)->Value()->SetStr("a\r\nb");
  Run({{kMenu,
        {"p:" + Property(PR_NAME, "\"menu\"") + "|" + Property(PR_DELAY, "100") + "|" + Property(PR_TEXT, "rows")}},
       {kMenuClose, {"e:\"nothing\""}}});
  auto* menu = Named<TOrvaMenu>("menu");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetDelay(), 100);
  EXPECT_EQ(menu->GetPlayState(), LP_PLAYFADE);
  EXPECT_EQ(menu->GetCount(), 2);
  // The height starts at 0 and grows as the fade plays.
  EXPECT_EQ(menu->GetHeight(), 0);
  // Eight turns of 16 ms, 128 ms in all, are more than the delay of 100, so the menu reaches its
  // full height.
  for (int i = 0; i < 8; ++i) Turn(16);
  EXPECT_EQ(menu->GetHeight(), menu->GetOrigHeight());
  // The second page closes the menu by name, which starts its stop fade and suppresses its events.
  host.pages["close.osb"] = test::BuildPage({{kMenuClose, {"e:\"menu\""}}});
  calls.Start("close.osb");
  calls.Run();
  EXPECT_EQ(menu->GetPlayState(), LP_STOPFADE);
  EXPECT_TRUE(menu->IsEventSuppressed());
}

}  // namespace
}  // namespace orva
