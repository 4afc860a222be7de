/*
 * Tests the preview-menu file reader and the preview-menu component built from such a file. The
 * first tests pass bytes from PreviewMenuFile straight to TContSelList::Read. They check the
 * fields each version carries, the refusal of bad magic, bad versions and truncated files, and how
 * a folder is split from a file name. The fixture connects a variable store, the system function
 * manager and the scene rows so that scenario expressions can query the menu. It registers three
 * solid 10x10 pictures and a version-102 menu file, then creates a menu named "pm" from that file.
 * Each test then drives the mouse and turns to check drawing, hover, selection, item states,
 * cancelling and record round trips.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "components/orva_prev_menu.h"
#include "components/preview_menu_file.h"
#include "components/scene_functions.h"
#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/error.h"
#include "image_test_support.h"
#include "preview_menu_writer.h"
#include "script/build_parser.h"
#include "script/builtins/function_manager.h"
#include "script/builtins/system_variable_rows.h"
#include "script/orva_parser.h"
#include "script/param_collection.h"

namespace orva {
namespace {

using testing::PreviewItem;
using testing::PreviewMenuFile;

constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00;

// Wraps the string's bytes as an unsigned byte span. The folder is put in front of every non-empty
// file name, as "menus\\" shows in the first test.
TContSelList Read(const std::string& bytes, const std::string& folder = {}) {
  return TContSelList::Read({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, folder);
}

TEST(PreviewMenuFile, EveryVersionReadsEveryField) {
  // The other file strings each version holds: 3 + 2 + 1 in version 100, one more from 101, two
  // more from 102 and from 103.
  const std::vector<std::pair<int32_t, size_t>> versions = {{100, 6}, {101, 7}, {102, 9}, {103, 11}};
  for (const auto& [version, other_count] : versions) {
    PreviewItem named{3, -4, "a.mos", "start", "a2.mos", 7, {11, -12}, {}};
    for (size_t i = 0; i < other_count; ++i) named.others.push_back("f" + std::to_string(i));
    PreviewItem unnamed{5, 6, "", "", "", 0, {0, 0}, {}};
    // One named item with every field set and two unnamed ones, so the fallback names Button01 and
    // Button02 come from the item numbers 1 and 2.
    const TContSelList list = Read(PreviewMenuFile(version, 320, 240, {named, unnamed, unnamed}), "menus\\");
    EXPECT_EQ(list.version, version);
    EXPECT_EQ(list.width, 320);
    EXPECT_EQ(list.height, 240);
    ASSERT_EQ(list.items.size(), 3u);
    const TContSelButton& first = list.items[0];
    EXPECT_EQ(first.x, 3);
    EXPECT_EQ(first.y, -4);
    EXPECT_EQ(first.picture, "menus\\a.mos");
    EXPECT_EQ(first.hover_picture, "menus\\a2.mos");
    EXPECT_EQ(first.flag, 7);
    EXPECT_EQ(first.name, "start");
    EXPECT_EQ(first.values[0], 11);
    EXPECT_EQ(first.values[1], -12);
    ASSERT_EQ(first.other_files.size(), other_count) << version;
    // In file order: the files before the second picture, then those after it.
    for (size_t i = 0; i < other_count; ++i) EXPECT_EQ(first.other_files[i], "menus\\f" + std::to_string(i));
    // Empty names stay empty; unnamed items are called after their number.
    EXPECT_EQ(list.items[1].picture, "");
    EXPECT_EQ(list.items[1].name, "Button01");
    EXPECT_EQ(list.items[2].name, "Button02");
    EXPECT_EQ(list.IndexOfName("Button02"), 2);
    // Name lookup is case-sensitive: "button02" finds nothing and gives -1.
    EXPECT_EQ(list.IndexOfName("button02"), -1);
  }
}

TEST(PreviewMenuFile, WrongMagicVersionsAndDamageAreRefused) {
  const std::string good = PreviewMenuFile(103, 10, 10, {{1, 2, "a.mos", "x", "b.mos", 0, {0, 0}, {}}});
  struct Case {
    std::string bytes;
    const char* message;  // nullptr: the reader's own truncation error
  };
  // A file starts with "OrvaPrevMenu" and three version digits. A misspelt or lower-case magic
  // gets the format message, while a missing, short, non-digit or out-of-range version (99, 104)
  // gets the version message.
  std::vector<Case> cases = {
      {"", kPrevMenuBadFormat},
      {"OrvaPrevMen", kPrevMenuBadFormat},
      {"orvaPrevMenu103", kPrevMenuBadFormat},
      {"OrvaPrevMenu", kPrevMenuBadVersion},
      {"OrvaPrevMenu10", kPrevMenuBadVersion},
      {"OrvaPrevMenu099", kPrevMenuBadVersion},
      {"OrvaPrevMenu104", kPrevMenuBadVersion},
      {"OrvaPrevMenu1 2", kPrevMenuBadVersion},
      {PreviewMenuFile(99, 10, 10, {}), kPrevMenuBadVersion},
  };
  // Cuts start at 15, the length of the magic and version. Shorter prefixes are covered by the
  // explicit cases above, and every longer cut must throw, whatever its message.
  for (size_t cut = 15; cut < good.size(); ++cut) cases.push_back({good.substr(0, cut), nullptr});
  // A count the bytes cannot hold is refused before anything is allocated.
  std::string huge = PreviewMenuFile(100, 1, 1, {});
  // Overwrites the item count, which is the last four bytes of an empty version-100 file, with a
  // count far larger than the bytes could hold.
  huge.replace(huge.size() - 4, 4, std::string("\xff\xff\xff\x7f", 4));
  cases.push_back({huge, nullptr});
  for (const Case& c : cases) {
    try {
      Read(c.bytes);
      // Reached only when Read returned without throwing.
      ADD_FAILURE() << "no error for " << c.bytes.size() << " bytes";
    } catch (const EOrvaError& e) {
      // A null message means any EOrvaError text is accepted.
      if (c.message != nullptr) {
        EXPECT_STREQ(e.what(), c.message) << c.bytes;
      }
    }
  }
}

TEST(PreviewMenuFile, FoldersAreTheNamePartUpToTheLastDelimiter) {
  // FolderOf keeps everything through the last backslash or slash; a bare name has no folder and
  // gives "".
  EXPECT_EQ(FolderOf("menu.opm"), "");
  EXPECT_EQ(FolderOf("a\\b\\menu.opm"), "a\\b\\");
  EXPECT_EQ(FolderOf("a/menu.opm"), "a/");
}

class PrevMenuTest : public ::testing::Test, public testing::PictureScene {
 protected:
  PrevMenuTest() {
    // The store gets the system rows as its host before the function manager is built on it, and
    // the scene's rows are registered before the scene is handed the store.
    store.SetSystemHost(&rows);
    BuiltinServices services;
    services.scene = &access;
    functions = std::make_unique<SystemFunctionManager>(store, std::move(services), 0);
    RegisterSceneRows(rows, scene);
    scene.SetVariableStore(&store);
    const auto square = [](uint32_t colour) {
      return testing::PictureOfRows(std::vector<std::vector<uint32_t>>(10, std::vector<uint32_t>(10, colour)));
    };
    files["m\\red.mos"] = square(kRed);
    files["m\\blue.mos"] = square(kBlue);
    files["m\\green.mos"] = square(kGreen);
    // A 40x20 version-102 menu. Item 0 sits at (2,2), is named "first" and shows red, with blue as
    // its second picture. Item 1 sits at (20,2), is unnamed and shows green, with no second
    // picture. The bare picture names resolve under "m\\" because the menu file's folder is put in
    // front of them.
    files["m\\menu.opm"] = PreviewMenuFile(
        102, 40, 20,
        {{2, 2, "red.mos", "first", "blue.mos", 0, {0, 0}, {}}, {20, 2, "green.mos", "", "", 0, {0, 0}, {}}});
    // The mouse starts at (60,40), outside the 40x20 menu, so no item is hovered when the menu
    // first appears.
    scene.MouseMoveTo(60, 40);
    menu = scene.Create<TOrvaPrevMenu>();
    menu->SetName("pm");
    menu->SetParent(&scene.FrontBase());
    menu->SetSource("m\\menu.opm");
    menu->SetOnSelect("select.osb");
    menu->SetOnMapIn("in.osb");
  }
  std::string Eval(const std::string& text) {
    TOrvaParser parser;
    CompileExpression(text, parser);
    parser.Execute(store);
    return parser.Result() != nullptr ? parser.Result()->GetStr() : "<none>";
  }
  // Moves the mouse, then runs one turn so the hover change is handled and drawn.
  void MoveTo(int32_t x, int32_t y) {
    scene.MouseMoveTo(x, y);
    Turn(16);
  }

  SceneFunctions access{scene};
  SystemVariableRows rows;
  TParamCollection store;
  std::unique_ptr<SystemFunctionManager> functions;
  TOrvaPrevMenu* menu = nullptr;
};

TEST_F(PrevMenuTest, ItemsShowOnTheCanvasAndTheHoveredOneShowsItsSecondPicture) {
  EXPECT_EQ(menu->GetWidth(), 40);
  EXPECT_EQ(menu->GetHeight(), 20);
  EXPECT_EQ(menu->GetCount(), 2);
  // The text is the item names joined by CRLF, with the unnamed item shown under its fallback
  // name.
  EXPECT_EQ(menu->GetText(), "first\r\nButton01");
  Turn(16);
  EXPECT_EQ(Pixel(5, 5), kRed);
  EXPECT_EQ(Pixel(25, 5), kGreen);
  // The 10-pixel pictures cover x 2..11 and 20..29, so x = 15 falls in the gap between them and
  // stays undrawn.
  EXPECT_EQ(Pixel(15, 5), 0u);
  MoveTo(5, 5);
  EXPECT_EQ(menu->CurrentItem(), 0);
  EXPECT_EQ(EventsOf(PR_ONMAPIN), 1);
  EXPECT_EQ(Pixel(5, 5), kBlue);
  // An item without a second picture keeps its first.
  MoveTo(25, 5);
  EXPECT_EQ(Pixel(25, 5), kGreen);
  EXPECT_EQ(Pixel(5, 5), kRed);
  // A left click on the hovered item 1 selects it: SelStr gives its name and SelIndex its number.
  scene.MouseDown(TOrvaBaseList::Button::kLeft);
  Turn(16);
  scene.MouseUp();
  EXPECT_EQ(store.SelStr(), "Button01");
  EXPECT_EQ(store.SelIndex(), 1);
  EXPECT_EQ(EventsOf(PR_ONSELECT), 1);
}

TEST_F(PrevMenuTest, ItemStatesAnswerByNumberAndByName) {
  // Items can be named by number, by name or by a numeric string; "1" hides item 1. An unknown
  // name, or an index outside 0..1 such as 2 or -1, reads FALSE.
  const std::pair<const char*, const char*> cases[] = {
      {"GetEnabled(\"pm\", 0)", "TRUE"},        {"GetVisible(\"pm\", \"Button01\")", "TRUE"},
      {"GetCheck(\"pm\", \"first\")", "FALSE"}, {"SetCheck(\"pm\", \"first\", TRUE)", "0"},
      {"GetCheck(\"pm\", 0)", "TRUE"},          {"SetVisible(\"pm\", \"1\", FALSE)", "FALSE"},
      {"GetVisible(\"pm\", 1)", "FALSE"},       {"GetVisible(\"pm\", \"nothing\")", "FALSE"},
      {"GetEnabled(\"pm\", 2)", "FALSE"},       {"GetEnabled(\"pm\", -1)", "FALSE"},
  };
  for (const auto& [expression, expected] : cases) EXPECT_EQ(Eval(expression), expected) << expression;
  // A hidden item is neither drawn nor entered; a disabled one is drawn but not entered.
  scene.FrontBase().WantsFullRedraw();
  Turn(16);
  EXPECT_EQ(Pixel(25, 5), 0u);
  MoveTo(25, 5);
  EXPECT_EQ(menu->CurrentItem(), -1);
  Eval("SetEnabled(\"pm\", 0, FALSE)");
  MoveTo(5, 5);
  EXPECT_EQ(menu->CurrentItem(), -1);
  EXPECT_EQ(Pixel(5, 5), kRed);
}

TEST_F(PrevMenuTest, ARightClickCancelsAndAutoScrapClosesAfterAChoice) {
  // With RClickScrap set, a right click cancels the menu: SelIndex becomes -1 and events are
  // suppressed. After two updates the menu can no longer be found in the scene.
  menu->SetRClickScrap(true);
  MoveTo(5, 5);
  scene.MouseDown(TOrvaBaseList::Button::kRight);
  scene.InputStep(16);
  scene.MouseUp();
  EXPECT_EQ(store.SelIndex(), -1);
  EXPECT_TRUE(menu->IsEventSuppressed());
  scene.Update();
  scene.Update();
  EXPECT_EQ(scene.FindItem("pm"), nullptr);
}

TEST_F(PrevMenuTest, ABadFileRaisesItsMessageAndLeavesTheMenuEmpty) {
  // Version 200 is refused with the version message and leaves no items. A missing file raises
  // nothing and also leaves the menu empty.
  files["bad.opm"] = "OrvaPrevMenu200";
  try {
    menu->SetSource("bad.opm");
    FAIL();
  } catch (const EOrvaError& e) {
    EXPECT_STREQ(e.what(), kPrevMenuBadVersion);
  }
  EXPECT_EQ(menu->GetCount(), 0);
  menu->SetSource("missing.opm");
  EXPECT_EQ(menu->GetCount(), 0);
}

TEST_F(PrevMenuTest, TheRecordRoundTripsWithItemStates) {
  menu->SetAutoScrap(true);
  // The checked state of item 1 must survive the record: reading it back keeps the state, and
  // writing it again gives the same bytes.
  ASSERT_TRUE(menu->SetItemState(1, ItemList::State::kCheck, true));
  ByteWriter writer;
  menu->WriteTo(writer);
  auto* read = scene.Create<TOrvaPrevMenu>();
  ByteReader reader(writer.Data());
  read->ReadFrom(reader, 130);
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(read->GetCount(), 2);
  bool checked = false;
  EXPECT_TRUE(read->GetItemState(1, ItemList::State::kCheck, checked));
  EXPECT_TRUE(checked);
  ByteWriter again;
  read->WriteTo(again);
  EXPECT_EQ(again.Data(), writer.Data());
  // Checks every third cut within the last 40 bytes of the record; each truncated read must throw.
  for (size_t cut = writer.Size() - 40; cut + 1 < writer.Size(); cut += 3) {
    auto* damaged = scene.Create<TOrvaPrevMenu>();
    ByteReader truncated(std::string_view(writer.Data()).substr(0, cut));
    EXPECT_THROW(damaged->ReadFrom(truncated, 130), EOrvaError);
  }
  // A menu file that became unreadable since leaves the read menu empty.
  files["m\\menu.opm"] = "damaged";
  auto* stale = scene.Create<TOrvaPrevMenu>();
  ByteReader stale_reader(writer.Data());
  // Reading the record does not throw when the menu file it names can no longer be parsed; the
  // menu just ends up empty.
  EXPECT_NO_THROW(stale->ReadFrom(stale_reader, 130));
  EXPECT_EQ(stale->GetCount(), 0);
}

}  // namespace
}  // namespace orva
