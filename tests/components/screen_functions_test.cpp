// SaveScreen, InPrimary and @CGDither: the built-ins that reach the screens and the image cache.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "components/orva_box.h"
#include "components/orva_cabinet.h"
#include "components/orva_images.h"
#include "components/scene_functions.h"
#include "core/exit_files.h"
#include "image_test_support.h"
#include "images/mosa_frames.h"
#include "resources/file_manager.h"
#include "scenario/install_set.h"
#include "script/build_parser.h"
#include "script/builtins/function_manager.h"
#include "script/builtins/system_variable_rows.h"
#include "script/orva_parser.h"
#include "script/param_collection.h"

namespace orva {
namespace {

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Each test gets a fresh temporary folder and a 64×48 scene: a red box and a striped image on the
// front base, and a green box on the back base. It also gets a SystemFunctionManager wired to that
// folder and file manager, so script text passed to Eval reaches SaveScreen, InPrimary and
// @CGDither.
class ScreenFunctionsTest : public ::testing::Test {
 protected:
  ScreenFunctionsTest() {
    // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array. The trailing
    // slash lets tests append file names directly.
    char pattern[] = "/tmp/orva-screen-XXXXXX";
    folder = std::string(mkdtemp(pattern)) + "/";
    files.AddArchive("");
    files.SetBaseFolder(folder);
    store.SetSystemHost(&rows);
    BuiltinServices services;
    services.scene = &access;
    services.files = &files;
    services.title_folder = folder;
    // The lambda reads folder when it is called and keeps install.dat in that folder, which the
    // flag-2 saves in RegisteredFilesAreListedOnce rely on.
    services.add_installed_name = [this](const std::string& name) { return AddNameToInstallSet(folder, name); };
    // services is moved into the manager, so every field must be filled before this line.
    functions = std::make_unique<SystemFunctionManager>(store, std::move(services), 0);
    RegisterSceneRows(rows, ps.scene);

    // A striped picture over a blue box, so that every row and column of the screen differs.
    ps.files["stripes.mos"] =
        testing::PictureOfRows({{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}, {0x102030, 0x405060, 0x708090, 0xA0B0C0}});
    auto* box = ps.scene.Create<TOrvaBox>();
    box->SetName("box");
    box->SetParent(&ps.scene.FrontBase());
    box->SetBounds(0, 0, 64, 48);
    box->SetColor(0xFF0000);
    auto* image = ps.scene.Create<TOrvaImages>();
    image->SetName("image");
    image->SetParent(&ps.scene.FrontBase());
    image->SetSource("stripes.mos");
    image->SetZoomX(512);
    image->SetLeft(7);
    image->SetTop(5);
    auto* back = ps.scene.Create<TOrvaBox>();
    back->SetName("back");
    back->SetParent(&ps.scene.BackBase());
    back->SetBounds(0, 0, 64, 48);
    back->SetColor(0x00FF00);
    ps.Turn(16);
  }
  // Runs even when an assertion has failed, so no temporary folder is left behind.
  ~ScreenFunctionsTest() override { std::filesystem::remove_all(folder); }

  std::string Eval(const std::string& text) {
    TOrvaParser parser;
    CompileExpression(text, parser);
    parser.Execute(store);
    return parser.Result() != nullptr ? parser.Result()->GetStr() : "<none>";
  }

  // The returned reference points into list, so callers declare their TMosaFrameList first and
  // keep it alive while they use the frame.
  static TMosaFrame& Decode(TMosaFrameList& list, const std::string& bytes) {
    list.LoadFromBytes(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    EXPECT_EQ(list.Count(), 1);
    return *list.Frame(0);
  }

  static uint32_t PixelOf(const TMosaFrame& frame, int x, int y) {
    EXPECT_EQ(frame.Picture.BitCount(), 24);
    const uint8_t* p = frame.Picture.Row(y) + 3 * x;
    // The three bytes are taken in stored order as the low, middle and high parts. Stored bytes 00
    // 00 FF give 0xFF0000.
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16;
  }

  // Reads a name back through the file manager instead of the disk, for mem: names that never
  // reach the folder.
  std::string MemoryFile(const std::string& name) {
    MemoryStream bytes;
    files.Load(bytes, name);
    return std::string(bytes.View());
  }

  std::string folder;
  testing::PictureScene ps;
  TVrFileManager files;
  // access is built from ps.scene, so ps must be declared above it, as it is.
  SceneFunctions access{ps.scene};
  // rows is declared before store, so it outlives store's pointer to it.
  SystemVariableRows rows;
  TParamCollection store;
  std::unique_ptr<SystemFunctionManager> functions;
};

TEST_F(ScreenFunctionsTest, SavedScreenDecodesToTheScreenPixelForPixel) {
  ASSERT_EQ(Eval("SaveScreen(\"Shot.MOS\")"), "TRUE");
  TMosaFrameList list;
  const TMosaFrame& frame = Decode(list, ReadFile(folder + "Shot.MOS"));
  ASSERT_EQ(frame.Picture.Width(), 64);
  ASSERT_EQ(frame.Picture.Height(), 48);
  EXPECT_FALSE(frame.Picture.Alpha() != nullptr);
  // ASSERT stops at the first differing pixel, so a wrong save reports one coordinate instead of
  // thousands.
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) ASSERT_EQ(PixelOf(frame, x, y), ps.Pixel(x, y)) << x << "," << y;
  }
  EXPECT_EQ(PixelOf(frame, 7, 5), 0xFF0000u);
  EXPECT_EQ(PixelOf(frame, 9, 5), 0x00FF00u);

  // The back screen, drawn for the purpose.
  ASSERT_EQ(Eval("SaveScreen(\"back.mos\", 0, 0, TRUE)"), "TRUE");
  TMosaFrameList back;
  // (30,30) lies in the green back box, so green there shows the back screen was saved.
  EXPECT_EQ(PixelOf(Decode(back, ReadFile(folder + "back.mos")), 30, 30), 0x00FF00u);
}

TEST_F(ScreenFunctionsTest, MemoryFilesAreScaledReplacedAndForgottenByTheCache) {
  // A picture of that name is idle in the cache: saving over it makes the cache read it anew.
  ps.files["mem:thumb.mos"] = testing::PictureOfRows({{0x123456}});
  // Acquire then Release leaves the picture idle in the cache, which is the state the save must
  // clear.
  TMosaItem* old = ps.cache.Acquire(this, "mem:thumb.mos", false, false);
  ps.cache.Release(old, this);
  ASSERT_EQ(ps.cache.Idle().size(), 1u);

  ASSERT_EQ(Eval("SaveScreen(\"mem:thumb.mos\", 32, 24)"), "TRUE");
  // Saving under a cached name removes the idle entry, so the next Acquire reads the new bytes.
  EXPECT_TRUE(ps.cache.Idle().empty());
  TMosaFrameList list;
  // The upper-case name finds the file saved in lower case, so memory names match regardless of
  // case.
  const TMosaFrame& frame = Decode(list, MemoryFile("MEM:THUMB.MOS"));
  ASSERT_EQ(frame.Picture.Width(), 32);
  ASSERT_EQ(frame.Picture.Height(), 24);
  for (int y = 0; y < 24; ++y) {
    // Saved pixel (x, y) must equal ps.Pixel(2x+1, 2y+1). Saved (0,0) comes from (1,1) and saved
    // (31,23) from (63,47).
    for (int x = 0; x < 32; ++x) ASSERT_EQ(PixelOf(frame, x, y), ps.Pixel(2 * x + 1, 2 * y + 1)) << x << "," << y;
  }
  EXPECT_FALSE(std::filesystem::exists(folder + "mem:thumb.mos"));
  const int entries = files.Source(0)->Count();

  // A second save under the name replaces the first in the same entry; only w is given here.
  ASSERT_EQ(Eval("SaveScreen(\"MEM:Thumb.mos\", 16)"), "TRUE");
  // The unchanged count shows the second save replaced the entry instead of adding one.
  EXPECT_EQ(files.Source(0)->Count(), entries);
  TMosaFrameList again;
  const TMosaFrame& second = Decode(again, MemoryFile("mem:thumb.mos"));
  EXPECT_EQ(second.Picture.Width(), 16);
  // Only the width was given, so the height stays the screen's 48 instead of being scaled to 12.
  EXPECT_EQ(second.Picture.Height(), 48);
}

TEST_F(ScreenFunctionsTest, RefusedNamesSizesAndFoldersWriteNothing) {
  // These cover a wrong extension, a name that is only the extension, a parent step, a root path,
  // a drive path, sizes beyond any limit and a width of 20000.
  const char* refused[] = {
      "SaveScreen(\"shot.bmp\")",           "SaveScreen(\"mos\")",
      "SaveScreen(\"..\\\\up.mos\")",       "SaveScreen(\"\\\\root.mos\")",
      "SaveScreen(\"C:\\\\drive.mos\")",    "SaveScreen(\"huge.mos\", 2147483647, 2147483647)",
      "SaveScreen(\"wide.mos\", 20000, 1)",
  };
  for (const char* call : refused) EXPECT_EQ(Eval(call), "FALSE") << call;
  // Refused calls must leave the folder empty, not just answer FALSE.
  EXPECT_TRUE(std::filesystem::is_empty(folder));

  // Negative sizes stand for the screen's, as 0 does.
  ASSERT_EQ(Eval("SaveScreen(\"neg.mos\", -5, -1)"), "TRUE");
  TMosaFrameList list;
  EXPECT_EQ(Decode(list, ReadFile(folder + "neg.mos")).Picture.Width(), 64);

  std::filesystem::remove_all(folder);
  // A missing target folder makes SaveScreen answer FALSE instead of raising an error.
  EXPECT_EQ(Eval("SaveScreen(\"gone.mos\")"), "FALSE");
  std::filesystem::create_directory(folder);
}

TEST_F(ScreenFunctionsTest, RegisteredFilesAreListedOnce) {
  // The first call discards entries other tests registered, so the check below sees only this
  // test's.
  TakeFilesToDeleteAtExit();
  ASSERT_EQ(Eval("SaveScreen(\"temp.mos\", 0, 0, FALSE, 1)"), "TRUE");
  ASSERT_EQ(Eval("SaveScreen(\"temp.mos\", 0, 0, FALSE, 1)"), "TRUE");
  // Saving the same name twice with flag 1 lists it once.
  EXPECT_EQ(TakeFilesToDeleteAtExit(), std::vector<std::string>{folder + "temp.mos"});

  // Without an install set the picture is written but the call answers FALSE.
  EXPECT_EQ(Eval("SaveScreen(\"kept.mos\", 0, 0, FALSE, 2)"), "FALSE");
  EXPECT_TRUE(std::filesystem::exists(folder + "kept.mos"));

  TOrvaInstallSet set;
  set.title = "t";
  set.names = {"KEPT.mos"};
  std::ofstream(folder + "install.dat", std::ios::binary) << set.Write();
  // "kept.mos" matches the listed "KEPT.mos" regardless of case, so it is not added again and the
  // stored spelling stays.
  EXPECT_EQ(Eval("SaveScreen(\"kept.mos\", 0, 0, FALSE, 2)"), "TRUE");
  EXPECT_EQ(Eval("SaveScreen(\"sub.mos\", 0, 0, FALSE, 2)"), "TRUE");
  const TOrvaInstallSet written = TOrvaInstallSet::Read(ReadFile(folder + "install.dat"));
  // New names are appended after the existing ones in call order.
  EXPECT_EQ(written.names, (std::vector<std::string>{"KEPT.mos", "sub.mos"}));
  EXPECT_EQ(written.title, "t");
}

TEST_F(ScreenFunctionsTest, InPrimaryNamesControlsOfTheFrontScreenOutsideCabinets) {
  auto* cabinet = ps.scene.Create<TOrvaCabinet>();
  cabinet->SetParent(&ps.scene.FrontBase());
  auto* parked = ps.scene.Create<TOrvaBox>();
  parked->SetName("parked");
  parked->SetParent(cabinet);
  struct Case {
    const char* name;
    const char* expected;
  } cases[] = {{"image", "TRUE"},   {"box", "TRUE"}, {"back", "FALSE"},
               {"parked", "FALSE"}, {"", "FALSE"},   {"none", "FALSE"}};
  for (const Case& c : cases) {
    EXPECT_EQ(Eval(std::string("InPrimary(\"") + c.name + "\")"), c.expected) << c.name;
  }
  // After the switch the back base is the front screen, and the answers for back and image swap.
  ps.scene.SwitchFront(1, false);
  EXPECT_EQ(Eval("InPrimary(\"back\")"), "TRUE");
  EXPECT_EQ(Eval("InPrimary(\"image\")"), "FALSE");
}

TEST_F(ScreenFunctionsTest, CGDitherSwitchesTheCacheAndRedrawsBothScreens) {
  EXPECT_EQ(Eval("@CGDither"), "FALSE");
  Eval("@CGDither = TRUE");
  EXPECT_TRUE(ps.cache.Mode());
  EXPECT_EQ(Eval("@CGDither"), "TRUE");
  const TRect whole{0, 0, 64, 48};
  for (int base = 0; base < 2; ++base) {
    // Changing the mode marks the whole 64×48 area dirty on both bases, so every screen redraws
    // with the new setting.
    EXPECT_EQ(ps.scene.Base(base).Dirty().Rects(), std::vector<TRect>{whole}) << base;
  }
  ps.scene.ClearDirty();
  Eval("@CGDither = TRUE");  // unchanged: nothing to redraw
  EXPECT_TRUE(ps.scene.Base(0).Dirty().Rects().empty());
  // 0 counts as false and turns the mode off.
  Eval("@CGDither = 0");
  EXPECT_FALSE(ps.cache.Mode());
}

}  // namespace
}  // namespace orva
