/*
 * Tests the component scene `TOrvaBaseList`: naming and lookup, sibling order, queued events,
 * deferred deletion, mouse and key dispatch, focus, drawing into the dirty area, clipping and
 * highlight, and reading and writing its records. The fixture owns an event list and a scene built
 * on it. `Box` adds a box under the front base or a given parent. `Turn` runs one frame as input
 * step, update, draw, then clearing the dirty area. The malformed-record tests load byte fixtures
 * whose first byte or bytes pick a component type and a record version. They check that reading
 * either fails with `EOrvaError` and leaves the scene as it was, or writes back the same bytes.
 */
#include "components/scene.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "components/orva_box.h"
#include "components/orva_cabinet.h"
#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/error.h"
#include "scenario/event_queue.h"

namespace orva {
namespace {

class SceneTest : public ::testing::Test {
 protected:
  TTimerList events;
  TOrvaBaseList scene{events};

  // An empty name keeps the automatic one ("object0", "object1" and so on); the parent defaults to
  // the front base.
  TOrvaBox* Box(const std::string& name = {}, TOrvaControl* parent = nullptr) {
    auto* box = scene.Create<TOrvaBox>();
    if (!name.empty()) box->SetName(name);
    box->SetParent(parent != nullptr ? parent : &scene.FrontBase());
    return box;
  }
  std::vector<std::string> ChildNames(const TOrvaControl& control) {
    std::vector<std::string> names;
    for (const TOrvaControl* child : control.Children()) names.push_back(child->GetName());
    return names;
  }
  // Keeps only the low 24 bits, so the surface's top byte never enters a comparison; the rest
  // reads as 0x00RRGGBB.
  uint32_t Pixel(int x, int y) { return scene.FrontBase().Surface().GetPixel(x, y) & 0xFFFFFF; }
  // Clearing the dirty area last means the next `Turn` redraws only what changed after this one.
  void Turn(uint32_t ms = 16) {
    scene.InputStep(ms);
    scene.Update();
    scene.Draw();
    scene.ClearDirty();
  }
};

TEST_F(SceneTest, ComponentsAreNamedAutomaticallyAndControlsStepAsideForANewName) {
  TOrvaBox* first = Box();
  TOrvaBox* second = Box();
  EXPECT_EQ(first->GetName(), "object0");
  EXPECT_EQ(second->GetName(), "object1");
  TOrvaBox* a = Box("a");
  // A new control taking a held name gets it, and the holder moves aside: "a" becomes "a_2".
  TOrvaBox* b = Box("a");
  EXPECT_EQ(a->GetName(), "a_2");
  EXPECT_EQ(b->GetName(), "a");
  // The next holder moves to "a_3": "a_2" is still taken.
  TOrvaBox* c = Box("a");
  EXPECT_EQ(b->GetName(), "a_3");
  EXPECT_EQ(c->GetName(), "a");
  EXPECT_EQ(scene.FindItem("a"), c);
  // The counter after an underscore is where the search starts.
  TOrvaBox* d = Box("x_5");
  Box("x_5");
  // The search starts at counter 5, which is held, so the holder moves to "x_6".
  EXPECT_EQ(d->GetName(), "x_6");
}

TEST_F(SceneTest, NamesFindTheBasesByRoleAndControlsByName) {
  TOrvaBox* box = Box("box");
  // The empty name finds the front base.
  EXPECT_EQ(scene.FindItem(""), &scene.FrontBase());
  EXPECT_EQ(scene.FindItem("\x01"), &scene.BackBase());
  scene.SwitchFront(1, false);
  EXPECT_EQ(scene.FindItem("\x01"
                           "BASE0"),
            &scene.Base(1));
  EXPECT_EQ(scene.FindControl("\x01"
                              "BASE0"),
            &scene.Base(0));
  EXPECT_EQ(scene.FindControl("box"), box);
  EXPECT_EQ(scene.FindItem("nothing"), nullptr);
  EXPECT_EQ(scene.UniqueName("object"), "object0");  // freed when the box was renamed
}

// Siblings order by rising priority, then by name, for priorities 5, 5 and -3. The "\x01"-prefixed
// name comes first and `kSnapshotName` last, despite priorities of 100 and -100.
TEST_F(SceneTest, SiblingsSortByPriorityThenNameWithSystemNamesAtTheEnds) {
  TOrvaControl& base = scene.FrontBase();
  Box("b")->SetPriority(5);
  Box("a")->SetPriority(5);
  Box("low")->SetPriority(-3);
  Box("\x01sys")->SetPriority(100);
  Box(kSnapshotName)->SetPriority(-100);
  EXPECT_EQ(ChildNames(base), (std::vector<std::string>{"\x01sys", "low", "a", "b", kSnapshotName}));
  // A priority change re-sorts at once: "low" at 6 now follows "a" and "b" at 5.
  scene.FindControl("low")->SetPriority(6);
  EXPECT_EQ(ChildNames(base), (std::vector<std::string>{"\x01sys", "a", "b", "low", kSnapshotName}));
}

TEST_F(SceneTest, AnEventSenderOutlivesItsComponent) {
  TOrvaBox* box = Box("box");
  box->SetOnIdle("idle.osb");
  // The first update queues the idle event; a second does not queue it again while it waits.
  scene.Update();
  ASSERT_EQ(events.Count(), 1);
  scene.Update();
  EXPECT_EQ(events.Count(), 1);  // once: not again while the first waits
  std::shared_ptr<EventSender> sender = events[0].sender;
  // The copy taken above keeps the sender alive after the box goes.
  const_cast<TTimerData&>(events[0]).depth = 1;  // the call manager runs it
  // `kEveryTime` queues a second record beside the running one.
  box->RaiseEvent(PR_ONMOUSEIN, "in.osb", {}, EventRule::kEveryTime);
  ASSERT_EQ(events.Count(), 2);
  scene.Destroy(*box);
  // The waiting record goes; the running one stays, its sender gone but never null.
  ASSERT_EQ(events.Count(), 1);
  EXPECT_EQ(events[0].sender, sender);
  EXPECT_FALSE(sender->IsRegistered());
  EXPECT_EQ(sender->SenderName(), "");
}

// Boxes without an idle event are passed by in the update; one given an idle event, directly or
// by a saved record, is visited again, and taking the event away lets it rest.
TEST_F(SceneTest, StillBoxesArePassedByUntilTheyGetAnIdleEvent) {
  TOrvaBox* box = Box("box");
  Box("other");
  scene.Update();
  EXPECT_EQ(events.Count(), 0);
  box->SetOnIdle("idle.osb");
  scene.Update();
  ASSERT_EQ(events.Count(), 1);
  events.Clear();
  ByteWriter saved;
  scene.WriteTo(saved);
  TTimerList loaded_events;
  TOrvaBaseList loaded(loaded_events);
  ByteReader reader(saved.Data());
  // 130 is the record version both writing and reading use in these tests.
  loaded.ReadFrom(reader, 130);
  loaded.Update();
  ASSERT_EQ(loaded_events.Count(), 1);
  EXPECT_EQ(loaded_events[0].sender->SenderName(), "box");
  // An empty idle name stops the event: the next update queues nothing.
  box->SetOnIdle("");
  scene.Update();
  EXPECT_EQ(events.Count(), 0);
}

TEST_F(SceneTest, DeletionIsDeferredToTheEndOfTheUpdateAndFreesTheNameAtOnce) {
  TOrvaBox* box = Box("box");
  TOrvaBox* child = Box("child", box);
  // Scheduling frees the name at once but keeps the box registered until `Update` ends, so
  // pointers to it stay valid during the frame.
  scene.ScheduleDelete(*box);
  EXPECT_EQ(scene.FindItem("box"), nullptr);
  EXPECT_TRUE(scene.IsRegistered(box));
  TOrvaBox* again = Box("box");
  EXPECT_EQ(again->GetName(), "box");
  scene.Update();
  EXPECT_FALSE(scene.IsRegistered(box));
  // The child goes with its parent.
  EXPECT_FALSE(scene.IsRegistered(child));
  EXPECT_EQ(scene.FindItem("child"), nullptr);
  EXPECT_EQ(scene.FindItem("box"), again);
}

// A component that adds and deletes others while it is updated.
class Busy : public TOrvaBox {
 public:
  // `Update` creates a box and destroys "victim" on its first call, while the scene is iterating.
  // It returns true on its second call, which the test shows removes the box.
  explicit Busy(TOrvaBaseList* scene) : TOrvaBox(scene) { SetUpdateIdle(false); }
  bool Update() override {
    ++updates;
    if (updates == 1) {
      Scene()->Create<TOrvaBox>();
      for (const auto& item : Scene()->Items()) {
        if (item->GetName() == "victim") {
          Scene()->Destroy(*item);
          break;
        }
      }
    }
    return updates == 2;
  }
  int updates = 0;
};

TEST_F(SceneTest, TheUpdateLoopSurvivesItemsAddedAndDestroyedDuringIt) {
  Box("victim");
  auto* busy = scene.Create<Busy>();
  Box("after");
  scene.Update();
  EXPECT_EQ(busy->updates, 1);
  EXPECT_EQ(scene.FindItem("victim"), nullptr);
  EXPECT_EQ(scene.Items().size(), 3u);  // busy, after, the new one
  scene.Update();                       // busy asks to be destroyed
  EXPECT_EQ(scene.Items().size(), 2u);
  EXPECT_EQ(scene.FindItem("after")->GetName(), "after");
}

// The button covers 0..50 across and handles left press and release; the glass covers 50..100 and
// ignores left clicks.
TEST_F(SceneTest, AClickOnABoxWithAHandlerIsConsumedAndOnAnIgnoringBoxIsNot) {
  scene.SetSize(100, 100);
  TOrvaBox* button = Box("button");
  button->SetBounds(0, 0, 50, 50);
  button->SetOnLBtnDown("down.osb");
  button->SetOnLBtnUp("up.osb");
  TOrvaBox* glass = Box("glass");
  glass->SetBounds(50, 0, 50, 50);
  glass->SetIgnoreMouse(IM_LCLICK);
  glass->SetOnLBtnDown("never.osb");

  scene.MouseMoveTo(10, 20);
  scene.MouseDown(TOrvaBaseList::Button::kLeft);
  scene.InputStep(16);
  ASSERT_EQ(events.Count(), 1);
  EXPECT_EQ(events[0].text, "down.osb");
  // Press events carry the pointer's coordinates as text parameters.
  EXPECT_EQ(events[0].params, (std::vector<std::string>{"10", "20"}));
  EXPECT_FALSE(scene.FrontBase().mouse.left_latched);
  EXPECT_FALSE(scene.LeftPush());  // the box holds the capture
  // Held and moved outside: the capture keeps the box; released: the up event.
  scene.MouseMoveTo(90, 90);
  scene.InputStep(16);
  scene.MouseUp();
  scene.InputStep(16);
  ASSERT_EQ(events.Count(), 2);
  EXPECT_EQ(events[1].text, "up.osb");
  // The release goes to the captured button although the pointer is at (90, 90), outside it, and
  // carries those coordinates.
  EXPECT_EQ(events[1].params, (std::vector<std::string>{"90", "90"}));

  scene.MouseMoveTo(60, 10);
  scene.MouseDown(TOrvaBaseList::Button::kLeft);
  scene.InputStep(16);
  // A press on the glass queues nothing; its down handler is never reached.
  EXPECT_EQ(events.Count(), 2);
  EXPECT_TRUE(scene.FrontBase().mouse.left_latched);  // reaches a click wait
}

TEST_F(SceneTest, AControlIgnoringTheMouseLetsItsChildrenBeHit) {
  scene.SetSize(100, 100);
  TOrvaBox* outer = Box("outer");
  outer->SetBounds(0, 0, 100, 100);
  outer->SetIgnoreMouse(IM_ALL);
  TOrvaBox* inner = Box("inner", outer);
  inner->SetBounds(10, 10, 10, 10);
  const MouseSet any = MouseSetOf({IM_NONE, IM_CLICK, IM_LCLICK, IM_RCLICK});
  // (15, 15) is inside inner at 10..20; outer ignores the mouse, so (50, 50) falls through to the
  // front base instead of outer.
  EXPECT_EQ(scene.FrontBase().HitTest(15, 15, any), inner);
  EXPECT_EQ(scene.FrontBase().HitTest(50, 50, any), &scene.FrontBase());
}

TEST_F(SceneTest, EnterMoveAndLeaveFollowTheMouse) {
  scene.SetSize(100, 100);
  TOrvaBox* box = Box("box");
  box->SetBounds(0, 0, 50, 50);
  box->SetOnMouseIn("in");
  box->SetOnMouseMove("move");
  box->SetOnMouseOut("out");
  scene.MouseMoveTo(5, 5);
  // Entering gives both "in" and "move" in one step; the step outside gives "out".
  scene.InputStep(16);
  scene.MouseMoveTo(70, 70);
  scene.InputStep(16);
  std::vector<std::string> texts;
  for (int i = 0; i < events.Count(); ++i) texts.push_back(events[i].text);
  EXPECT_EQ(texts, (std::vector<std::string>{"in", "move", "out"}));
}

// Under a pointer that does not move, the control under it changes when controls move, appear,
// hide, change order or mouse transparency, or go away.
TEST_F(SceneTest, AStillPointerFollowsWhatChangesUnderIt) {
  struct Case {
    const char* what;
    std::function<void(TOrvaBox& under, TOrvaBox& away)> change;
    const char* hover;  // the name of the control under the pointer afterwards; empty: the screen
  };
  const Case cases[] = {
      {"a control moves under it", [](TOrvaBox&, TOrvaBox& away) { away.SetLeft(10); }, "zaway"},
      {"a clipped-away control moves under it",
       [](TOrvaBox&, TOrvaBox& away) {
         // The expected hover is still "zaway", so this clip setting does not keep the moved
         // control from being hit.
         away.SetClipLeft(100);
         away.SetClipWidth(1);
         away.SetClipHeight(1);
         away.SetLeft(10);
       },
       "zaway"},
      {"the control under it hides", [](TOrvaBox& under, TOrvaBox&) { under.SetVisible(false); }, ""},
      {"it ignores the mouse", [](TOrvaBox& under, TOrvaBox&) { under.SetIgnoreMouse(IM_ALL); }, ""},
      {"it goes away", [this](TOrvaBox& under, TOrvaBox&) { scene.Destroy(under); }, ""},
      {"a renamed control sorts on top",
       [this](TOrvaBox&, TOrvaBox& away) {
         away.SetName("away");  // below "under", which now sorts after it
         away.SetBounds(10, 10, 10, 10);
         Turn();
         away.SetName("zzz");
       },
       "zzz"},
      {"another is made in place",
       [this](TOrvaBox&, TOrvaBox&) {
         TOrvaBox* made = Box("zmade");
         made->SetBounds(12, 12, 5, 5);
       },
       "zmade"},
  };
  // `Reset` each time so controls from the previous case are gone; the pointer at (15, 15) sits
  // inside "under" at 10..20.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scene.Reset();
    scene.SetSize(64, 64);
    TOrvaBox* under = Box("under");
    under->SetBounds(10, 10, 10, 10);
    TOrvaBox* away = Box("zaway");  // sorts after "under": above it where they meet
    away->SetBounds(40, 10, 10, 10);
    scene.MouseMoveTo(15, 15);
    Turn();
    Turn();
    ASSERT_EQ(scene.FrontBase().mouse.hover, under);
    // The changes below are made without moving the pointer; the check is on the hover after the
    // next turn.
    c.change(*under, *away);
    Turn();
    const TOrvaControl* hover = scene.FrontBase().mouse.hover;
    EXPECT_EQ(hover != nullptr ? hover->GetName() : std::string(), c.hover);
  }
}

TEST_F(SceneTest, AHeldKeyRepeatsOnThePressThenAfter300MsThenEvery50) {
  TOrvaBox* box = Box("box");
  box->SetHandleKey(true);
  scene.InputStep(16);
  // Focus goes to a box that takes keys only after an input step.
  ASSERT_EQ(scene.Focus(), box);
  scene.KeyDown(65);
  std::vector<int> repeats;
  for (int turn = 1; turn <= 30; ++turn) {
    scene.InputStep(16);
    if (scene.KeyRepeated(65)) repeats.push_back(turn);
    if (turn <= 2) {
      // A click is reported on the first turn only; the second turn, still held, is not a click.
      EXPECT_EQ(scene.KeyClicked(65), turn == 1);
    }
  }
  // Seen a turn after the step that sets it: 300 ms is 19 turns of 16, 50 ms about 3 or 4.
  EXPECT_EQ(repeats, (std::vector<int>{1, 20, 23, 26, 30}));
  scene.KeyUp(65);
  scene.InputStep(16);
  scene.InputStep(16);
  EXPECT_FALSE(scene.KeyRepeated(65));
  EXPECT_FALSE(scene.KeyHeld(65));
}

// Both "keep" and "field" take keys. "field" gets the focus and keeps it through a rename. When
// its parent hides, the focus moves to "keep" and field's focus-out event is queued.
TEST_F(SceneTest, HidingTheFocusedParentMovesTheFocusToTheTopmostFocusable) {
  TOrvaBox* keep = Box("keep");
  keep->SetHandleKey(true);
  TOrvaBox* parent = Box("parent");
  parent->SetPriority(10);
  TOrvaBox* field = Box("field", parent);
  field->SetHandleKey(true);
  field->SetOnFocusOut("out");
  scene.InputStep(16);
  ASSERT_EQ(scene.Focus(), field);
  field->SetName("renamed");
  EXPECT_EQ(scene.Focus(), field);
  parent->SetVisible(false);
  scene.InputStep(16);
  EXPECT_EQ(scene.Focus(), keep);
  ASSERT_EQ(events.Count(), 1);
  EXPECT_EQ(events[0].text, "out");
}

TEST_F(SceneTest, BoxesDrawOpaqueBlendedAddedAndFramedIntoTheDirtyArea) {
  scene.SetSize(64, 32);
  scene.FrontBase().SetColor(0x000000);
  TOrvaBox* opaque = Box("opaque");
  opaque->SetBounds(0, 0, 8, 8);
  opaque->SetColor(0x0000FF);  // red as 0x00BBGGRR
  TOrvaBox* blended = Box("blended");
  blended->SetBounds(10, 0, 8, 8);
  blended->SetColor(0xFFFFFF);
  // The white box with alpha 128 over black is expected to give equal red and blue channels
  // between 0x70 and 0x90.
  blended->SetAlpha(128);
  TOrvaBox* added = Box("added");
  added->SetBounds(20, 0, 8, 8);
  added->SetColor(0x00FF00);
  // Above 256, alpha adds the colour on top: green 255 × 128 / 256 onto black gives 0x7F.
  added->SetAlpha(256 + 128);
  TOrvaBox* framed = Box("framed");
  framed->SetBounds(30, 0, 8, 8);
  framed->SetColor(0x00FF00);
  framed->SetBorderWidth(2);
  // 0xFF0000 as 0x00BBGGRR is blue, so the 2-pixel border reads 0x0000FF on the surface while the
  // inside stays green.
  framed->SetBorderColor(0xFF0000);
  Turn();
  EXPECT_EQ(Pixel(3, 3), 0xFF0000u);  // the surface holds 0x00RRGGBB
  EXPECT_EQ(Pixel(13, 3) & 0xFF, Pixel(13, 3) >> 16);
  EXPECT_GT(Pixel(13, 3) & 0xFF, 0x70u);
  EXPECT_LT(Pixel(13, 3) & 0xFF, 0x90u);
  EXPECT_EQ(Pixel(23, 3), 0x007F00u);  // 255 × 128 / 256
  EXPECT_EQ(Pixel(30, 0), 0x0000FFu);
  EXPECT_EQ(Pixel(33, 3), 0x00FF00u);
  EXPECT_EQ(Pixel(50, 3), 0u);

  // Only the dirty area is drawn again: a pixel painted outside it stays.
  scene.FrontBase().Surface().SetPixel(50, 20, 0x123456);
  // Moving from x 0 to x 2 dirties both the old and the new area: (0, 0) is redrawn black and (9,
  // 0) falls in the new 2..10 span.
  opaque->SetLeft(2);
  Turn();
  EXPECT_EQ(Pixel(50, 20), 0x123456u);
  EXPECT_EQ(Pixel(0, 0), 0u);
  EXPECT_EQ(Pixel(9, 0), 0xFF0000u);
}

TEST_F(SceneTest, AClipRectangleLimitsTheControlAndItsChildren) {
  scene.SetSize(32, 32);
  scene.FrontBase().SetColor(0);
  TOrvaBox* box = Box("box");
  box->SetBounds(0, 0, 20, 20);
  box->SetColor(0xFFFFFF);
  // The clip is given relative to the control, so only 5..10 on each axis shows: (4, 4) and (12,
  // 12) stay black.
  box->SetClipLeft(5);
  box->SetClipTop(5);
  box->SetClipWidth(5);
  box->SetClipHeight(5);
  Turn();
  EXPECT_EQ(Pixel(4, 4), 0u);
  EXPECT_EQ(Pixel(7, 7), 0xFFFFFFu);
  EXPECT_EQ(Pixel(12, 12), 0u);
}

// A highlighted control is covered, children and all, by a black-and-white checker that starts
// black at its top-left corner and stays inside the area its parent lets it draw in.
TEST_F(SceneTest, AHighlightedControlIsOverlaidWithACheckerInsideItsClip) {
  scene.SetSize(32, 32);
  scene.FrontBase().SetColor(0x0000FF);
  TOrvaBox* parent = Box("parent");
  parent->SetBounds(2, 3, 20, 20);
  parent->SetColor(0x00FF00);
  parent->SetClipWidth(10);
  parent->SetClipHeight(10);
  TOrvaBox* child = Box("child", parent);
  child->SetBounds(5, 5, 12, 12);
  child->SetColor(0x00FF00);
  child->SetHighlight(true);
  Turn();
  const uint32_t black = 0, white = 0xFFFFFF, red = 0xFF0000, green = 0x00FF00;
  struct Probe {
    int x, y;
    uint32_t pixel;
  };
  // The child covers (7, 8)-(19, 20); the parent's clip lets (2, 3)-(12, 13) show.
  for (const Probe& p : {Probe{7, 8, black}, Probe{8, 8, white}, Probe{7, 9, white}, Probe{11, 12, black},
                         Probe{6, 8, green}, Probe{12, 12, red}, Probe{7, 13, red}, Probe{1, 1, red}}) {
    EXPECT_EQ(Pixel(p.x, p.y), p.pixel) << p.x << "," << p.y;
  }
  // Turning it off redraws the control as it is.
  child->SetHighlight(false);
  Turn();
  EXPECT_EQ(Pixel(7, 8), green);
  EXPECT_EQ(Pixel(8, 8), green);
}

TEST_F(SceneTest, TheRecordRoundTripsAndOlderVersionsLackLaterFields) {
  scene.SetSize(40, 30);
  TOrvaBox* box = Box("box");
  box->SetBounds(1, 2, 3, 4);
  box->SetPlusX(7);
  box->SetTag("tag");
  box->SetHandleKey(true);
  // 300 is beyond 256 and still round-trips unchanged.
  box->SetAlpha(300);
  Box("child", box)->SetPriority(3);
  auto* cabinet = scene.Create<TOrvaCabinet>();
  cabinet->SetName("cab");
  cabinet->SetParent(&scene.Base(0));
  box->SetOnIdle("idle.osb");
  // The input step gives the box focus and the update queues its idle event, so the record holds
  // both and the loaded scene restores them.
  scene.InputStep(16);
  scene.Update();
  ByteWriter writer;
  scene.WriteTo(writer);

  TTimerList other_events;
  TOrvaBaseList other(other_events);
  ByteReader reader(writer.Data());
  other.ReadFrom(reader, 130);
  EXPECT_TRUE(reader.AtEnd());
  ByteWriter again;
  other.WriteTo(again);
  EXPECT_EQ(again.Data(), writer.Data());
  auto* read_box = static_cast<TOrvaBox*>(other.FindControl("box"));
  ASSERT_NE(read_box, nullptr);
  EXPECT_EQ(read_box->GetAlpha(), 300);
  EXPECT_EQ(read_box->Parent(), &other.Base(0));
  EXPECT_EQ(other.Focus(), read_box);
  ASSERT_EQ(other_events.Count(), 1);
  EXPECT_EQ(other_events[0].sender->SenderName(), "box");
  EXPECT_EQ(other.Width(), 40);

  // Every truncation fails and leaves the scene as it was.
  const std::string& bytes = writer.Data();
  // Every seventh cut length, each expected to throw and leave the box and the one queued event in
  // place.
  for (size_t cut = 0; cut < bytes.size(); cut += 7) {
    ByteReader truncated(std::string_view(bytes).substr(0, cut));
    EXPECT_THROW(other.ReadFrom(truncated, 130), EOrvaError) << cut;
    ASSERT_NE(other.FindControl("box"), nullptr);
    EXPECT_EQ(other_events.Count(), 1);
  }
}

TEST_F(SceneTest, AVersion129RecordLacksTheMotionAndDisplacementFields) {
  TOrvaBox* box = Box("box");
  box->SetPlusX(9);
  ByteWriter writer;
  box->WriteTo(writer);
  std::string bytes = writer.Data();
  // Name (4 + 3), priority, offset, tag (4 + 0), six geometry fields, PosZoomed: then the four.
  const size_t at = 7 + 4 + 4 + 4 + 24 + 1;
  bytes.erase(at, 16);
  TOrvaBox* read = scene.Create<TOrvaBox>();
  ByteReader reader(bytes);
  // Reading the shorter record as version 129 consumes exactly it, and PlusX falls back to 0.
  read->ReadFrom(reader, 129);
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(read->GetPlusX(), 0);
}

TEST_F(SceneTest, RecordsNamingComponentsTheFactoryCannotMakeFail) {
  TOrvaBox* box = Box("box");
  for (uint8_t code : {0, 1, 10, 28, 23}) {
    // The control record ends with its child count: make it one child of the code.
    ByteWriter control_only;
    static_cast<const TOrvaControl&>(*box).TOrvaControl::WriteTo(control_only);
    std::string record = control_only.Data();
    // The last 4 bytes are the child count; this sets it to 1, then adds the child's type code and
    // 40 zero bytes as its body.
    record.replace(record.size() - 4, 4, std::string("\x01\0\0\0", 4));
    record.push_back(static_cast<char>(code));
    record.append(std::string(40, '\0'));
    TOrvaBox* target = scene.Create<TOrvaBox>();
    ByteReader reader(record);
    EXPECT_THROW(target->TOrvaControl::ReadFrom(reader, 130), EOrvaError) << int{code};
  }
}

TEST_F(SceneTest, UnbuiltTypesFailWithTheirNameAndEmptyCodesGiveNothing) {
  EXPECT_EQ(scene.CreateComponent(0), nullptr);
  EXPECT_EQ(scene.CreateComponent(10), nullptr);
  EXPECT_EQ(scene.CreateComponent(28), nullptr);
  // Setting 0x80 on the box code still makes a component.
  EXPECT_NE(scene.CreateComponent(0x80 | LT_BOX), nullptr);
  try {
    // A type with no component throws, naming the type in the message.
    scene.CreateComponent(LT_GAUGE);
    FAIL();
  } catch (const EOrvaError& e) {
    EXPECT_NE(std::string(e.what()).find("LT_GAUGE"), std::string::npos);
  }
}

}  // namespace
}  // namespace orva

namespace orva {
namespace {

std::string ReadFixture(const std::string& name) {
  // A missing fixture reads as an empty string, which each caller asserts against.
  std::ifstream in(std::string(ORVA_TEST_DATA_DIR) + "/malformed/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Fuzz finds: each fails cleanly with its message and leaves the scene as it was.
TEST(MalformedSceneRecords, FailWithTheirMessageAndLeaveTheScene) {
  struct Row {
    const char* file;
    const char* message;
  };
  for (const Row& row : {Row{"scene_record-huge-screen.bin", "is not possible"},
                         Row{"scene_record-control-among-items.bin", "component type 2"}}) {
    const std::string bytes = ReadFixture(row.file);
    ASSERT_FALSE(bytes.empty()) << row.file;
    TTimerList events;
    TOrvaBaseList scene(events);
    scene.SetSize(16, 16);
    // The first byte picks the version, 100 + byte mod 32, so 100..131; the record starts after
    // it.
    ByteReader reader(std::string_view(bytes).substr(1));
    try {
      scene.ReadFrom(reader, 100 + static_cast<uint8_t>(bytes[0]) % 32);
      ADD_FAILURE() << row.file;
    } catch (const EOrvaError& e) {
      EXPECT_NE(std::string(e.what()).find(row.message), std::string::npos) << row.file << ": " << e.what();
    }
    // The size set before the failed read is still in place.
    EXPECT_EQ(scene.Width(), 16);
  }
}

// Fuzz finds in component records: a type code, a version byte, then the record. Each reads or
// fails with EOrvaError, and what it read draws and goes without fault.
TEST(MalformedComponentRecords, ReadDrawAndGoWithoutFault) {
  for (const char* file : {"component_record-turned-box-at-range-end.bin"}) {
    const std::string bytes = ReadFixture(file);
    ASSERT_GE(bytes.size(), 2u) << file;
    TTimerList events;
    TOrvaBaseList scene(events);
    scene.SetSize(64, 64);
    // The first byte is the type code and the second the version byte; the record begins at offset
    // 2.
    TOrvaObject* component = scene.CreateComponent(static_cast<uint8_t>(bytes[0]));
    ASSERT_NE(component, nullptr) << file;
    component->AsControl()->SetParent(&scene.FrontBase());
    ByteReader reader(std::string_view(bytes).substr(2));
    try {
      component->ReadFrom(reader, 100 + static_cast<uint8_t>(bytes[1]) % 32);
    } catch (const EOrvaError&) {
    }
    // Forces a full redraw so whatever the read left is drawn in full, then updated and destroyed.
    scene.FrontBase().WantsFullRedraw();
    scene.Update();
    scene.Draw();
    scene.Destroy(*component);
  }
}

// Component records that are damaged fail cleanly (a turned picture at the edge of the coordinate
// range once overflowed while reading).
TEST(MalformedComponentRecords, FailWithTheirMessage) {
  struct Row {
    const char* file;
    const char* message;
  };
  for (const Row& row : {Row{"component_record-turned-edge-overflow.bin", "damaged data"}}) {
    const std::string bytes = ReadFixture(row.file);
    ASSERT_GE(bytes.size(), 2u) << row.file;
    TTimerList events;
    TOrvaBaseList scene(events);
    TOrvaObject* made = scene.CreateComponent(static_cast<uint8_t>(bytes[0]));
    ASSERT_NE(made, nullptr);
    made->AsControl()->SetParent(&scene.FrontBase());
    ByteReader reader(std::string_view(bytes).substr(2));
    try {
      // The version is derived as in the other fixture tests: 100 + the second byte mod 32.
      made->ReadFrom(reader, 100 + static_cast<uint8_t>(bytes[1]) % 32);
      ADD_FAILURE() << row.file;
    } catch (const EOrvaError& e) {
      EXPECT_NE(std::string(e.what()).find(row.message), std::string::npos) << row.file << ": " << e.what();
    }
  }
}

// Fuzz finds that read cleanly but did not write back what they read: a read of the first writing
// must write the same bytes again.
TEST(MalformedSceneRecords, ReadableFindsWriteBackTheSameBytes) {
  // Pass 0 reads the fixture at its own version; pass 1 reads pass 0's output as version 130. The
  // two writings must be equal.
  for (const char* file : {"component_record-system-name-ani-paused.bin", "scene_record-screen-sender.bin"}) {
    SCOPED_TRACE(file);
    const std::string bytes = ReadFixture(file);
    ASSERT_FALSE(bytes.empty());
    // The file name's prefix decides the kind: component records skip two leading bytes, scene
    // records one.
    const bool component = std::string_view(file).starts_with("component_record");
    const size_t skip = component ? 2 : 1;
    const int32_t version = 100 + static_cast<uint8_t>(bytes[skip - 1]) % 32;
    std::string written[2];
    for (int pass = 0; pass < 2; ++pass) {
      TTimerList events;
      TOrvaBaseList scene(events);
      scene.SetSize(64, 64);
      ByteReader reader(pass == 0 ? std::string_view(bytes).substr(skip) : std::string_view(written[0]));
      ByteWriter writer;
      if (component) {
        TOrvaObject* made = scene.CreateComponent(static_cast<uint8_t>(bytes[0]));
        ASSERT_NE(made, nullptr);
        made->AsControl()->SetParent(&scene.FrontBase());
        made->ReadFrom(reader, pass == 0 ? version : 130);
        made->WriteTo(writer);
      } else {
        scene.ReadFrom(reader, pass == 0 ? version : 130);
        scene.WriteTo(writer);
      }
      EXPECT_TRUE(reader.AtEnd());
      written[pass] = writer.Take();
    }
    EXPECT_EQ(written[0], written[1]);
  }
}

}  // namespace
}  // namespace orva
