/*
 * Drives TOrvaButton through a scene with simulated mouse and key input, then checks the picture
 * shown, the visual state, the queued events, the group selection and the saved record. The
 * fixture stores four 10 by 10 pictures: grey for normal, green for hover, yellow for pressed, and
 * for clicked a two-frame picture of 50 ms red then 50 ms pink. Make creates a button from them on
 * the front base at a given left edge and group. MoveTo and Click move the pointer and advance the
 * scene in 16 ms turns, and Click puts the press and the release in separate turns.
 */
#include <gtest/gtest.h>

#include <vector>

#include "components/orva_box.h"
#include "components/orva_button.h"
#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/error.h"
#include "image_test_support.h"
#include "images/mosa_frames.h"
#include "images/picture_pixels.h"

namespace orva {
namespace {

constexpr uint32_t kGrey = 0x808080, kGreen = 0x00C000, kYellow = 0xE0E000, kRed = 0xFF0000, kPink = 0xFF00FF;

std::string Plain(uint32_t colour) {
  return testing::PictureOfRows(std::vector<std::vector<uint32_t>>(10, std::vector<uint32_t>(10, colour)));
}

// Two frames of 50 ms: red, then pink.
std::string TwoFrames() {
  TMosaFrameList list;
  for (uint32_t colour : {kRed, kPink}) {
    TMosaFrame* frame = list.AddFrame();
    frame->Delay = 50;
    frame->Picture.SetSize(10, 10, 24);
    for (int32_t y = 0; y < 10; ++y) {
      for (int32_t x = 0; x < 10; ++x) SetPixelValue(frame->Picture, x, y, colour);
    }
  }
  return list.SaveToBytes(MosaCompression::Default, 80);
}

class ButtonTest : public ::testing::Test, public testing::PictureScene {
 protected:
  ButtonTest() {
    files["n.mos"] = Plain(kGrey);
    files["h.mos"] = Plain(kGreen);
    files["p.mos"] = Plain(kYellow);
    files["c.mos"] = TwoFrames();
    // The pointer starts at (60, 40), away from every button the tests place, so nothing is
    // hovered until a test moves it.
    scene.MouseMoveTo(60, 40);
  }
  // Buttons are 10 pixels wide like their pictures, so lefts of 0, 12 and 24 are hit at x = 5, 17
  // and 29 respectively.
  TOrvaButton* Make(const std::string& name, int32_t left, int32_t group = 0, bool clicked_picture = true) {
    auto* button = scene.Create<TOrvaButton>();
    button->SetName(name);
    button->SetParent(&scene.FrontBase());
    button->SetSource("n.mos");
    button->SetHoverSource("h.mos");
    button->SetPressedSource("p.mos");
    if (clicked_picture) button->SetClickedSource("c.mos");
    button->SetOnNotify("notify.osb");
    button->SetLeft(left);
    button->SetGroupIndex(group);
    return button;
  }
  void MoveTo(int32_t x, int32_t y) {
    scene.MouseMoveTo(x, y);
    Turn(16);
  }
  // The press and the release get a turn each, so the button sees the pressed state in one update
  // and the release in the next.
  void Click(int32_t x, int32_t y) {
    scene.MouseMoveTo(x, y);
    scene.MouseDown(TOrvaBaseList::Button::kLeft);
    Turn(16);
    scene.MouseUp();
    Turn(16);
  }
  std::vector<bool> Selected(const std::vector<TOrvaButton*>& buttons) {
    std::vector<bool> out;
    for (TOrvaButton* b : buttons) out.push_back(b->GetSelected());
    return out;
  }
};

TEST_F(ButtonTest, HoverPressAndReleaseShowTheirPicturesAndClick) {
  TOrvaButton* button = Make("b", 0);
  Turn(16);
  EXPECT_EQ(Pixel(5, 5), kGrey);
  MoveTo(5, 5);
  EXPECT_EQ(button->VisualState(), TOrvaButton::kHover);
  EXPECT_EQ(Pixel(5, 5), kGreen);
  scene.MouseDown(TOrvaBaseList::Button::kLeft);
  Turn(16);
  EXPECT_EQ(Pixel(5, 5), kYellow);
  // The press is the button's: no click wait sees it.
  EXPECT_FALSE(scene.LeftPush());
  EXPECT_EQ(EventsOf(PR_ONLBTNDOWN), 0);
  // Dragged off, it shows whether a release would click.
  MoveTo(30, 30);
  EXPECT_EQ(button->VisualState(), TOrvaButton::kNormal);
  MoveTo(5, 5);
  EXPECT_EQ(button->VisualState(), TOrvaButton::kPressed);
  scene.MouseUp();
  Turn(16);
  EXPECT_EQ(EventsOf(PR_ONNOTIFY), 1);
  // A release over the button queues one notify and starts the clicked picture, which does not
  // repeat.
  EXPECT_EQ(button->VisualState(), TOrvaButton::kClicked);
  EXPECT_FALSE(button->GetRepeat());
  EXPECT_EQ(Pixel(5, 5), kRed);
  Turn(50);
  EXPECT_EQ(Pixel(5, 5), kPink);
  // Leaving during the clicked picture only changes where it returns to.
  MoveTo(30, 30);
  EXPECT_EQ(button->VisualState(), TOrvaButton::kClicked);
  MoveTo(5, 5);
  // With 50 + 16 + 16 + 60 ms since the release, both 50 ms frames have run out. The pointer is
  // back over the button, so the state returns to hover; no play-end is queued because no
  // OnPlayEnd is set.
  Turn(60);
  EXPECT_EQ(EventsOf(PR_ONPLAYEND), 0);
  EXPECT_EQ(button->VisualState(), TOrvaButton::kHover);
  EXPECT_TRUE(button->GetRepeat());
  EXPECT_EQ(Pixel(5, 5), kGreen);
}

TEST_F(ButtonTest, AReleaseOffTheButtonDoesNotClickAndStatesWithoutPicturesAreSkipped) {
  TOrvaButton* button = Make("b", 0);
  button->SetHoverSource("");
  MoveTo(5, 5);
  EXPECT_EQ(button->VisualState(), TOrvaButton::kNormal);
  scene.MouseDown(TOrvaBaseList::Button::kLeft);
  Turn(16);
  scene.MouseMoveTo(40, 40);
  scene.MouseUp();
  Turn(16);
  EXPECT_EQ(EventsOf(PR_ONNOTIFY), 0);
  EXPECT_EQ(button->VisualState(), TOrvaButton::kNormal);
  // A release away from the button also returns the press phase to idle.
  EXPECT_EQ(button->PressPhase(), TOrvaButton::kIdle);
  // A paused button neither hovers nor presses.
  button->SetHoverSource("h.mos");
  button->SetPaused(true);
  Click(5, 5);
  EXPECT_EQ(EventsOf(PR_ONNOTIFY), 0);
  EXPECT_EQ(button->VisualState(), TOrvaButton::kNormal);
}

TEST_F(ButtonTest, AutoScrapDeletesAfterTheClickedPictureOrAtOnceWithoutOne) {
  TOrvaButton* with = Make("with", 0);
  with->SetAutoScrap(true);
  TOrvaButton* without = Make("without", 20, 0, false);
  without->SetAutoScrap(true);
  // (A deleted component's waiting events go with it.)
  Click(25, 5);
  // The button without a clicked picture is removed in the same turn as its release and takes its
  // notify with it, so the count of 1 below comes from "with" alone.
  EXPECT_EQ(scene.FindItem("without"), nullptr);
  Click(5, 5);
  EXPECT_EQ(EventsOf(PR_ONNOTIFY), 1);
  EXPECT_NE(scene.FindItem("with"), nullptr);
  // "with" survives its first 50 ms frame and is removed once the second frame has run out.
  Turn(50);
  EXPECT_NE(scene.FindItem("with"), nullptr);
  Turn(50);
  EXPECT_EQ(scene.FindItem("with"), nullptr);
}

TEST_F(ButtonTest, TheClickedPictureEndsWithPlayEnd) {
  TOrvaButton* button = Make("b", 0);
  button->SetOnPlayEnd("end.osb");
  Click(5, 5);
  // Eight 16 ms turns make 128 ms, longer than the two 50 ms frames. With OnPlayEnd set, the end
  // raises it once, and the button settles in the normal state while the pointer is still over it.
  for (int i = 0; i < 8; ++i) Turn(16);
  EXPECT_EQ(EventsOf(PR_ONPLAYEND), 1);
  EXPECT_EQ(button->VisualState(), TOrvaButton::kNormal);
}

TEST_F(ButtonTest, EnterAndSpaceClickTheFocusedButton) {
  TOrvaButton* button = Make("b", 0);
  button->SetHandleKey(true);
  scene.SetFocus(button);
  // 0x0D and 0x20 are the Enter and Space key codes and each clicks; 0x41 is a letter key and does
  // not, which gives 2 notifies.
  for (int32_t key : {0x0D, 0x20, 0x41}) {
    scene.KeyDown(key);
    Turn(16);
    scene.KeyUp(key);
    Turn(16);
  }
  EXPECT_EQ(EventsOf(PR_ONNOTIFY), 2);
}

// Buttons with one group index under one parent keep one selected, shown as pressed; without
// AllowAllUp, clicking the selected button keeps it selected, yet both clicks still notify.
TEST_F(ButtonTest, AGroupKeepsOneSelectedInChildOrder) {
  TOrvaButton* a = Make("a", 0, 1);
  TOrvaButton* b = Make("b", 12, 1);
  TOrvaButton* c = Make("c", 24, 1);
  const std::vector<TOrvaButton*> group{a, b, c};
  // The first member takes the selection when none has it.
  EXPECT_EQ(Selected(group), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(a->VisualState(), TOrvaButton::kPressed);
  Click(5, 5);
  EXPECT_EQ(Selected(group), (std::vector<bool>{true, false, false}));
  Click(17, 5);
  EXPECT_EQ(Selected(group), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(a->VisualState(), TOrvaButton::kNormal);
  EXPECT_EQ(b->VisualState(), TOrvaButton::kPressed);
  EXPECT_EQ(EventsOf(PR_ONNOTIFY), 2);
  // Setting Selected: the changed button wins; clearing it hands the selection to the first.
  c->SetSelected(true);
  EXPECT_EQ(Selected(group), (std::vector<bool>{false, false, true}));
  c->SetSelected(false);
  EXPECT_EQ(Selected(group), (std::vector<bool>{true, false, false}));
  // AllowAllUp spreads to the group; clicking the selected one then leaves none selected.
  b->SetAllowAllUp(true);
  EXPECT_TRUE(a->GetAllowAllUp() && c->GetAllowAllUp());
  // a holds the selection here, so clicking it with AllowAllUp leaves the group with none.
  Click(5, 5);
  EXPECT_EQ(Selected(group), (std::vector<bool>{false, false, false}));
  Click(29, 5);
  EXPECT_EQ(Selected(group), (std::vector<bool>{false, false, true}));
  // A member that leaves the group takes its selection with it; the rest choose again.
  c->SetGroupIndex(0);
  EXPECT_FALSE(c->GetSelected());
  c->SetSelected(true);
  EXPECT_FALSE(c->GetSelected());
  // Members deleted between clicks are simply no longer members.
  scene.ScheduleDelete(*a);
  Turn(16);
  Click(17, 5);
  EXPECT_TRUE(b->GetSelected());
}

// A group also needs a common parent: both buttons have index 1, but the one moved into the panel
// forms a group of its own and is selected as its first member.
TEST_F(ButtonTest, GroupsAreSiblingsOfOneParent) {
  auto* panel = scene.Create<TOrvaBox>();
  panel->SetParent(&scene.FrontBase());
  TOrvaButton* outside = Make("outside", 0, 1);
  TOrvaButton* inside = Make("inside", 12, 1);
  inside->SetParent(panel);
  inside->SetGroupIndex(1);
  EXPECT_TRUE(outside->GetSelected());
  EXPECT_TRUE(inside->GetSelected());
}

// a is saved in a group with AllowAllUp, and b midway through its clicked picture, so the records
// carry a state, a frame index and a selection.
TEST_F(ButtonTest, TheRecordRoundTripsWithItsStates) {
  TOrvaButton* a = Make("a", 0, 2);
  a->SetAllowAllUp(true);
  TOrvaButton* b = Make("b", 12, 0);
  Click(17, 5);
  Turn(50);
  ASSERT_EQ(b->VisualState(), TOrvaButton::kClicked);
  for (TOrvaButton* original : {a, b}) {
    ByteWriter writer;
    original->WriteTo(writer);
    auto* read = scene.Create<TOrvaButton>();
    ByteReader reader(writer.Data());
    read->ReadFrom(reader, 130);
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(read->VisualState(), original->VisualState());
    EXPECT_EQ(read->GetIndex(), original->GetIndex());
    EXPECT_EQ(read->GetSelected(), original->GetSelected());
    EXPECT_EQ(read->GetClickedSource(), "c.mos");
    ByteWriter again;
    read->WriteTo(again);
    EXPECT_EQ(again.Data(), writer.Data());
    // A cut anywhere in the record's last 60 bytes, in 5-byte steps, must raise EOrvaError.
    for (size_t cut = writer.Size() - 60; cut + 1 < writer.Size(); cut += 5) {
      auto* damaged = scene.Create<TOrvaButton>();
      ByteReader truncated(std::string_view(writer.Data()).substr(0, cut));
      EXPECT_THROW(damaged->ReadFrom(truncated, 130), EOrvaError);
    }
  }
  // A state with no picture or out of range reads as the normal state.
  ByteWriter writer;
  b->WriteTo(writer);
  std::string bytes = writer.Data();
  ByteWriter bad;
  bad.I32(9);
  // Overwrites the 32-bit value 20 bytes before the end, where the test places the stored visual
  // state, with 9, which is outside the states.
  bytes.replace(bytes.size() - 20, 4, bad.Data());
  auto* odd = scene.Create<TOrvaButton>();
  ByteReader reader(bytes);
  odd->ReadFrom(reader, 130);
  EXPECT_EQ(odd->VisualState(), TOrvaButton::kNormal);
}

}  // namespace
}  // namespace orva
