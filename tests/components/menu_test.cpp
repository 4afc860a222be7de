/*
 * Tests the menu component, whose rows come from the lines of its text. Each test sets text, delay
 * and play state, then advances the scene with Turn or Press. It checks geometry, the kinds of the
 * queued events in order (through Kinds) and the selection written to the store. The fixture joins
 * the variable store to system rows and a function manager, so that Eval can run script built-ins
 * on the menu by its name. The menu sits at (4, 2) and is 40 wide.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "components/orva_menu.h"
#include "components/scene_functions.h"
#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/error.h"
#include "image_test_support.h"
#include "script/build_parser.h"
#include "script/builtins/function_manager.h"
#include "script/builtins/system_variable_rows.h"
#include "script/orva_parser.h"
#include "script/param_collection.h"

namespace orva {
namespace {

// Without a glyph cache rows are the font height high (16) and have no width: the geometry is
// that of the frame, margins and scroll bar alone.
class MenuTest : public ::testing::Test, public testing::PictureScene {
 protected:
  MenuTest() {
    store.SetSystemHost(&rows);
    BuiltinServices services;
    services.scene = &access;
    // Kept in a member so that the manager outlives every Eval.
    functions = std::make_unique<SystemFunctionManager>(store, std::move(services), 0);
    RegisterSceneRows(rows, scene);
    scene.SetVariableStore(&store);
    // The pointer starts at the bottom-right corner, away from the menu, so no row is hovered
    // until a test moves it.
    scene.MouseMoveTo(63, 47);
    menu = scene.Create<TOrvaMenu>();
    menu->SetName("menu");
    menu->SetParent(&scene.FrontBase());
    menu->SetLeft(4);
    menu->SetTop(2);
    menu->SetWidth(40);
    menu->SetOnOpening("opening.osb");
    menu->SetOnOpened("opened.osb");
    menu->SetOnClosing("closing.osb");
    menu->SetOnClosed("closed.osb");
    menu->SetOnSelect("select.osb");
  }
  std::string Eval(const std::string& text) {
    TOrvaParser parser;
    CompileExpression(text, parser);
    parser.Execute(store);
    return parser.Result() != nullptr ? parser.Result()->GetStr() : "<none>";
  }
  std::vector<uint8_t> Kinds() const {
    std::vector<uint8_t> kinds;
    for (int i = 0; i < events.Count(); ++i) kinds.push_back(events[i].kind);
    return kinds;
  }
  // The press and the release each get an update, so both are handled before the test goes on.
  void Press(TOrvaBaseList::Button button, int32_t x, int32_t y) {
    scene.MouseMoveTo(x, y);
    scene.MouseDown(button);
    Turn(16);
    scene.MouseUp();
    Turn(16);
  }

  SceneFunctions access{scene};
  SystemVariableRows rows;
  TParamCollection store;
  std::unique_ptr<SystemFunctionManager> functions;
  TOrvaMenu* menu = nullptr;
};

TEST_F(MenuTest, RowsAreTheLinesOfTheTextWithoutOuterControlCharacters) {
  menu->SetText("\r\n\t one\r\ntwo\n\nthree\r\n\x1f");
  // Leading and trailing control characters go, along with the line breaks they form; the space
  // after the tab stays, and so does the empty line inside.
  EXPECT_EQ(menu->RowTexts(), (std::vector<std::string>{" one", "two", "", "three"}));
  EXPECT_EQ(menu->GetCount(), 4);
  menu->SetText("\r\n");
  EXPECT_EQ(menu->GetCount(), 0);
  // IndexOfMenu: the trimmed text's lines, single-byte letters compared ignoring case only; the
  // trail byte of a double-byte character (0x83 0x61 against 0x83 0x41) is never folded.
  menu->SetText("  Start\r\nLoad\r\n\x83\x61\r\nquit  ");
  const std::pair<std::string, std::string> cases[] = {
      {"IndexOfMenu(\"menu\", \"start\")", "0"},     {"IndexOfMenu(\"menu\", \"LOAD\")", "1"},
      {"IndexOfMenu(\"menu\", \"Quit\")", "3"},      {"IndexOfMenu(\"menu\", \"\x83\x61\")", "2"},
      {"IndexOfMenu(\"menu\", \"\x83\x41\")", "-1"}, {"IndexOfMenu(\"menu\", \"none\")", "-1"},
      {"IndexOfMenu(\"nothing\", \"start\")", "-1"},
  };
  // An unknown component name gives -1.
  for (const auto& [expression, expected] : cases) EXPECT_EQ(Eval(expression), expected) << expression;
}

TEST_F(MenuTest, AFadedOpeningGrowsOverTheDelayAndRaisesOpenedOnce) {
  menu->SetText("a\r\nb\r\nc\r\nd");
  menu->SetDelay(200);
  menu->SetPlayState(LP_PLAYFADE);
  EXPECT_EQ(menu->GetPlayState(), LP_PLAYFADE);
  // Four rows of 16 give a full height of 64; the faded opening starts at 0 and queues OnOpening
  // at once.
  EXPECT_EQ(menu->GetOrigHeight(), 64);
  EXPECT_EQ(menu->GetHeight(), 0);
  EXPECT_EQ(Kinds(), (std::vector<uint8_t>{PR_ONOPENING}));
  Turn(16);  // the start time
  int32_t at_100 = -1;
  for (int elapsed = 16; elapsed <= 240; elapsed += 16) {
    Turn(16);
    // At 96 ms of the 200 ms delay the height should be near half of 64; the range 28 .. 36 leaves
    // room for the update step.
    if (elapsed == 96) at_100 = menu->GetHeight();
  }
  EXPECT_GE(at_100, 28);
  EXPECT_LE(at_100, 36);
  // By 240 ms the delay has passed: the menu is at full height, and OnOpened was queued once.
  EXPECT_EQ(menu->GetHeight(), 64);
  EXPECT_EQ(Kinds(), (std::vector<uint8_t>{PR_ONOPENING, PR_ONOPENED}));
}

TEST_F(MenuTest, ADelayOfZeroOrLessOpensAndClosesAtOnceWithTheSameEvents) {
  menu->SetText("a\r\nb");
  for (int32_t delay : {0, -5}) {
    events.Clear();
    menu->SetDelay(delay);
    menu->SetPlayState(LP_PLAYFADE);
    // Two rows are 32 high at once, with no animation left to run.
    EXPECT_EQ(menu->GetHeight(), 32);
    EXPECT_EQ(menu->AnimationState(), TOrvaMenu::kIdle);
    EXPECT_EQ(Kinds(), (std::vector<uint8_t>{PR_ONOPENING, PR_ONOPENED}));
  }
  events.Clear();
  menu->SetPlayState(LP_STOPFADE);
  EXPECT_EQ(menu->GetHeight(), 0);
  EXPECT_EQ(Kinds(), (std::vector<uint8_t>{PR_ONCLOSING, PR_ONCLOSED}));
  // The menu goes only once its closing events have run.
  Turn(16);
  // The update right after closing still finds the menu; after the next one it is gone.
  EXPECT_NE(scene.FindItem("menu"), nullptr);
  events.Clear();
  Turn(16);
  EXPECT_EQ(scene.FindItem("menu"), nullptr);
}

TEST_F(MenuTest, ChoosingARowReportsItAndAutoScrapClosesAfterTheEvents) {
  menu->SetText("first\r\nsecond\r\nthird");
  menu->SetAutoScrap(true);
  menu->SetOnMapIn("in.osb");
  menu->SetPlayState(LP_PLAY);
  events.Clear();
  // y = top 2 + one row of 16 + 5, a point inside the second row.
  scene.MouseMoveTo(10, 2 + 16 + 5);
  Turn(16);
  EXPECT_EQ(menu->CurrentRow(), 1);
  EXPECT_EQ(Kinds(), (std::vector<uint8_t>{PR_ONMAPIN}));
  Press(TOrvaBaseList::Button::kLeft, 10, 2 + 16 + 5);
  EXPECT_EQ(store.SelStr(), "second");
  EXPECT_EQ(store.SelIndex(), 1);
  EXPECT_EQ(menu->GetIndex(), 1);
  EXPECT_EQ(Kinds(), (std::vector<uint8_t>{PR_ONMAPIN, PR_ONSELECT, PR_ONCLOSING, PR_ONCLOSED}));
  // Closing: no more input, no more events but the closing ones.
  EXPECT_TRUE(menu->IsEventSuppressed());
  scene.MouseMoveTo(10, 2 + 5);
  Turn(16);
  Turn(16);
  // The pointer moved onto row 0, yet the current row stays 1 because input is ignored while
  // closing.
  EXPECT_EQ(menu->CurrentRow(), 1);
  EXPECT_NE(scene.FindItem("menu"), nullptr);
  events.Clear();
  Turn(16);
  EXPECT_EQ(scene.FindItem("menu"), nullptr);
}

TEST_F(MenuTest, ARightClickCancelsWithoutReachingWhatLiesBelow) {
  menu->SetText("a\r\nb");
  menu->SetRClickScrap(true);
  menu->SetDelay(100);
  menu->SetPlayState(LP_PLAY);
  events.Clear();
  store.SetSelIndex(5);
  // Anywhere on the screen: the right-click closers take the press first.
  Press(TOrvaBaseList::Button::kRight, 60, 40);
  EXPECT_EQ(store.SelIndex(), -1);
  EXPECT_EQ(store.SelStr(), "");
  // The press was used up, so the scene records no right push.
  EXPECT_FALSE(scene.RightPush());
  EXPECT_EQ(menu->GetPlayState(), LP_STOPFADE);
  EXPECT_EQ(Kinds(), (std::vector<uint8_t>{PR_ONCLOSING}));
  // Eight updates (128 ms) outrun the 100 ms delay, so the height reaches 0 and OnClosed follows.
  for (int i = 0; i < 8; ++i) Turn(16);
  EXPECT_EQ(menu->GetHeight(), 0);
  EXPECT_EQ(Kinds(), (std::vector<uint8_t>{PR_ONCLOSING, PR_ONCLOSED}));
}

TEST_F(MenuTest, TheScrollBarScrollsByThumbArrowsAndPages) {
  std::string text;
  for (int i = 0; i < 10; ++i) text += "row" + std::to_string(i) + "\r\n";
  menu->SetText(text);
  menu->SetRowCount(3);
  menu->SetPlayState(LP_PLAY);
  // 3 rows of 16: the bar is 12 wide at the right (x 32 .. 43), arrows 12 high at y 2 and 38,
  // the track between (y 14 .. 38), the thumb 8 high at its top.
  ASSERT_EQ(menu->GetHeight(), 48);
  // (36, 44) lies in the down arrow, y 38 .. 49; one step scrolls by one row.
  Press(TOrvaBaseList::Button::kLeft, 36, 44);  // down arrow
  EXPECT_EQ(menu->GetTopIndex(), 1);
  EXPECT_EQ(store.SelIndex(), 0);  // nothing chosen
  // Held, the arrow repeats after the key-repeat delay, then every 50 ms.
  scene.MouseDown(TOrvaBaseList::Button::kLeft);
  // The new press steps at once; 17 more updates (272 ms) bring no repeat, and the first repeat
  // has come two updates later.
  Turn(16);
  EXPECT_EQ(menu->GetTopIndex(), 2);
  for (int i = 0; i < 17; ++i) Turn(16);
  EXPECT_EQ(menu->GetTopIndex(), 2);
  Turn(16);
  Turn(16);
  EXPECT_EQ(menu->GetTopIndex(), 3);
  scene.MouseUp();
  Turn(16);
  Turn(100);
  EXPECT_EQ(menu->GetTopIndex(), 3);
  // With 10 rows and 3 shown, the top index ranges over 0 .. 7, and a page is 3 rows: from 3 to 6
  // here, then back to 3.
  Press(TOrvaBaseList::Button::kLeft, 36, 36);  // the page area below the thumb
  Turn(16);
  EXPECT_EQ(menu->GetTopIndex(), 6);
  Press(TOrvaBaseList::Button::kLeft, 36, 15);  // above it
  Turn(16);
  EXPECT_EQ(menu->GetTopIndex(), 3);
  Press(TOrvaBaseList::Button::kLeft, 36, 5);  // up arrow
  Turn(16);
  EXPECT_EQ(menu->GetTopIndex(), 2);
  // The thumb (y 18 .. 25 at top 2 of 7) follows the mouse, keeping where it was taken.
  scene.MouseMoveTo(36, 22);
  scene.MouseDown(TOrvaBaseList::Button::kLeft);
  Turn(16);
  EXPECT_EQ(menu->ScrollState(), TOrvaCustomListBox::Scroll::kThumb);
  // The track is 24 high and the thumb 8, so 16 pixels of travel cover top indices 0 .. 7. At top
  // 2 the thumb starts at 14 + 2 * 16 / 7, or 18. Dragging 16 down from the grip reaches 7, and y
  // 0 clamps to 0.
  scene.MouseMoveTo(36, 22 + 16);
  Turn(16);
  EXPECT_EQ(menu->GetTopIndex(), 7);
  scene.MouseMoveTo(36, 0);
  Turn(16);
  EXPECT_EQ(menu->GetTopIndex(), 0);
  scene.MouseUp();
  Turn(16);
  EXPECT_EQ(menu->ScrollState(), TOrvaCustomListBox::Scroll::kNone);
}

TEST_F(MenuTest, AnyRowCountTopIndexOrNumberOfRowsIsSafe) {
  std::string text;
  for (int i = 0; i < 100000; ++i) text += "r\n";
  menu->SetText(text);
  EXPECT_EQ(menu->GetCount(), 100000);
  // Each row count from INT32_MIN to INT32_MAX is tried with each top index; the top index must
  // clamp into 0 .. count minus the visible rows.
  for (int32_t rows : {INT32_MIN, -1, 0, 1, 7, 99999, INT32_MAX}) {
    menu->SetRowCount(rows);
    for (int32_t top : {INT32_MIN, -1, 0, 50000, 99999, INT32_MAX}) {
      menu->SetTopIndex(top);
      EXPECT_GE(menu->GetTopIndex(), 0);
      EXPECT_LE(menu->GetTopIndex(), 100000 - menu->VisibleRows());
      Turn(16);
    }
  }
  // Drawing and a press on the 100000-row list must then run without fault.
  menu->SetPlayState(LP_PLAY);
  scene.FrontBase().WantsFullRedraw();
  Turn(16);
  Press(TOrvaBaseList::Button::kLeft, 10, 10);
}

TEST_F(MenuTest, RowStatesAnswerTheItemBuiltIns) {
  menu->SetText("a\r\nb");
  const std::pair<std::string, std::string> cases[] = {
      {"GetEnabled(\"menu\", 1)", "TRUE"},  {"SetCheck(\"menu\", 1, TRUE)", "0"},
      {"GetCheck(\"menu\", 1)", "TRUE"},    {"GetCheck(\"menu\", 0)", "FALSE"},
      {"GetCheck(\"menu\", 2)", "FALSE"},   {"SetEnabled(\"menu\", 0, FALSE)", "0"},
      {"GetEnabled(\"menu\", 0)", "FALSE"},
  };
  // Rows are counted from 0; GetCheck on row 2, past the last row, answers FALSE, and the setters
  // return 0.
  for (const auto& [expression, expected] : cases) EXPECT_EQ(Eval(expression), expected) << expression;
  // A disabled row cannot be hovered or chosen.
  menu->SetPlayState(LP_PLAY);
  // (10, 5) is in row 0, disabled above, so it neither becomes current nor changes the selection
  // index.
  Press(TOrvaBaseList::Button::kLeft, 10, 5);
  EXPECT_EQ(menu->CurrentRow(), -1);
  EXPECT_EQ(store.SelIndex(), 0);
}

TEST_F(MenuTest, TheRecordRoundTripsMidAnimation) {
  menu->SetText("a\r\nb\r\nc");
  menu->SetDelay(200);
  menu->SetHoverColor(0x00FF00);
  menu->SetBorderSource(4, "back.mos");
  menu->SetBorderHAlign(4, 1);
  menu->SetBorderVAlign(4, 2);
  menu->SetItemState(2, ItemList::State::kCheck, true);
  menu->SetPlayState(LP_PLAYFADE);
  // Four updates, 64 ms into the 200 ms opening, so the record is taken mid-animation.
  for (int i = 0; i < 4; ++i) Turn(16);
  ByteWriter writer;
  menu->WriteTo(writer);
  auto* read = scene.Create<TOrvaMenu>();
  ByteReader reader(writer.Data());
  read->ReadFrom(reader, 130);
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(read->GetCount(), 3);
  EXPECT_EQ(read->GetHeight(), menu->GetHeight());
  EXPECT_EQ(read->AnimationState(), TOrvaMenu::kOpening);
  EXPECT_EQ(read->GetBorderVAlign(4), 2);
  bool checked = false;
  EXPECT_TRUE(read->GetItemState(2, ItemList::State::kCheck, checked) && checked);
  ByteWriter again;
  read->WriteTo(again);
  // The copy writes identical bytes, so its animation, height, borders and row states were all
  // kept.
  EXPECT_EQ(again.Data(), writer.Data());
  // Cuts every 7 bytes through the last 80 must all throw.
  for (size_t cut = writer.Size() - 80; cut + 1 < writer.Size(); cut += 7) {
    auto* damaged = scene.Create<TOrvaMenu>();
    ByteReader truncated(std::string_view(writer.Data()).substr(0, cut));
    EXPECT_THROW(damaged->ReadFrom(truncated, 130), EOrvaError);
  }
}

}  // namespace
}  // namespace orva
