/*
 * Tests the property table that reaches scene components through numeric ids with GetProp, SetProp
 * and SetPropValue. It covers the rows of each component type the factory builds, the defaults of
 * properties a type lacks, and the conversion of scenario values. It also checks the parent,
 * visibility, nesting and position rules of controls. The fixture owns an event list and a scene
 * built on it, and Box creates a box under the front base so it is visible and placed relative to
 * that base.
 */
#include <gtest/gtest.h>

#include "components/orva_box.h"
#include "components/orva_cabinet.h"
#include "components/orva_images.h"
#include "components/orva_map_image.h"
#include "components/orva_tile.h"
#include "components/scene.h"
#include "core/error.h"
#include "scenario/event_queue.h"
#include "script/param.h"
#include "script/value_type.h"

namespace orva {
namespace {

class PropertiesTest : public ::testing::Test {
 protected:
  TTimerList events;
  TOrvaBaseList scene{events};
  TOrvaBox* Box() {
    auto* box = scene.Create<TOrvaBox>();
    box->SetParent(&scene.FrontBase());
    return box;
  }
};

TEST(PropertyTableTest, ConcreteTypesCoverExactlyTheirColumns) {
  // Building the rows checks them against the table; a mismatch throws. Every type the factory
  // builds is checked.
  TTimerList events;
  TOrvaBaseList scene{events};
  int built = 0;
  // Tries every type code: codes whose creation throws or returns null are skipped, and at least
  // five types must build.
  for (int code = 0; code < kComponentTypeCount; ++code) {
    TOrvaObject* component = nullptr;
    try {
      component = scene.CreateComponent(static_cast<uint8_t>(code));
    } catch (const EOrvaError&) {
      continue;  // not built yet
    }
    if (component == nullptr) continue;
    ++built;
    EXPECT_NO_THROW(component->Rows()) << kComponentTypes[code].identifier;
    EXPECT_NO_THROW(GetProp(*component, PR_REPEAT)) << kComponentTypes[code].identifier;
  }
  EXPECT_GE(built, 5);
}

TEST_F(PropertiesTest, AbsentPropertiesReadTheirTableValueAndIgnoreWrites) {
  TOrvaBox* box = Box();
  box->SetWidth(40);
  box->SetHeight(30);
  struct Case {
    int32_t id;
    PropertyType type;
    int32_t integer;
  };
  // A box has none of these properties, so each read gives the table value. ORIGWIDTH and
  // ORIGHEIGHT follow the box's current size of 40x30.
  for (const Case& c : {Case{PR_ZOOMX, PropertyType::kInteger, 256}, Case{PR_INDEX, PropertyType::kInteger, -1},
                        Case{PR_ORIGWIDTH, PropertyType::kInteger, 40}, Case{PR_ORIGHEIGHT, PropertyType::kInteger, 30},
                        Case{PR_TEXTDELAY, PropertyType::kInteger, 256},
                        Case{PR_HOVERCOLOR, PropertyType::kInteger, -1}, Case{PR_APPEARX, PropertyType::kInteger, 0},
                        Case{PR_OVERLAY, PropertyType::kFlag, 1}, Case{PR_COMPOTYPE, PropertyType::kInteger, LT_BOX}}) {
    const PropertyValue v = GetProp(*box, c.id);
    EXPECT_EQ(v.type, c.type) << c.id;
    EXPECT_EQ(c.type == PropertyType::kFlag ? int32_t{v.flag} : v.integer, c.integer) << c.id;
  }
  // Writes to absent properties are dropped: ZOOMX stays 256 and COMPOTYPE stays LT_BOX.
  SetPropValue(*box, PR_ZOOMX, PropertyValue::Int(100));
  SetPropValue(*box, PR_COMPOTYPE, PropertyValue::Int(9));
  EXPECT_EQ(GetProp(*box, PR_ZOOMX).integer, 256);
  EXPECT_EQ(GetProp(*box, PR_COMPOTYPE).integer, LT_BOX);
}

TEST_F(PropertiesTest, IdsOutsideTheTableFail) {
  TOrvaBox* box = Box();
  EXPECT_THROW(GetProp(*box, 162), EOrvaError);
  EXPECT_THROW(GetProp(*box, -1), EOrvaError);
  // Each of these ids fails on write with the same message.
  for (int32_t id : {92, 93, 162, 255}) {
    try {
      SetPropValue(*box, id, PropertyValue::Int(1));
      ADD_FAILURE() << id;
    } catch (const EOrvaError& e) {
      EXPECT_STREQ(e.what(), "SetPropエラー");
    }
  }
}

TEST_F(PropertiesTest, WritesConvertTheScenarioValueToThePropertyType) {
  TOrvaBox* box = Box();
  auto text = NewParam(PT_STR);
  text->SetStr("123");
  // The string "123" is parsed to the integer 123 for PR_LEFT. Below, the integer 7 becomes the
  // tag text "7", and a non-zero integer sets a flag to true.
  SetProp(*box, PR_LEFT, *text);
  EXPECT_EQ(box->GetLeft(), 123);
  auto number = NewParam(PT_INT);
  number->SetInt(7);
  SetProp(*box, PR_TAG, *number);
  EXPECT_EQ(box->GetTag(), "7");
  SetProp(*box, PR_VISIBLE, *number);
  EXPECT_TRUE(GetProp(*box, PR_VISIBLE).flag);
}

TEST_F(PropertiesTest, VisibilityFollowsTheParentAndCabinetsHide) {
  TOrvaBox* box = Box();
  TOrvaBox* orphan = scene.Create<TOrvaBox>();
  EXPECT_TRUE(box->GetVisible());
  // A control with no parent is not visible; moving the box under a cabinet hides it too.
  EXPECT_FALSE(orphan->GetVisible());
  auto* cabinet = scene.Create<TOrvaCabinet>();
  cabinet->SetParent(&scene.Base(0));
  box->SetParent(cabinet);
  EXPECT_FALSE(box->GetVisible());
  EXPECT_TRUE(box->IsInCabinet());
}

TEST_F(PropertiesTest, ParentWritesThatWouldMakeACycleChangeNothing) {
  TOrvaBox* a = Box();
  TOrvaBox* b = Box();
  b->SetParentName(a->GetName());
  ASSERT_EQ(b->Parent(), a);
  // Making a its own descendant's child, its own child, or the child of an unknown name leaves
  // each parent as it was.
  a->SetParentName(b->GetName());  // b is a's descendant
  EXPECT_EQ(a->Parent(), &scene.FrontBase());
  a->SetParentName(a->GetName());
  EXPECT_EQ(a->Parent(), &scene.FrontBase());
  b->SetParentName("nothing");
  EXPECT_EQ(b->Parent(), a);
  // A base is never moved.
  scene.FrontBase().SetParentName(a->GetName());
  EXPECT_EQ(scene.FrontBase().Parent(), nullptr);
}

TEST_F(PropertiesTest, TreesDeeperThanTheNestingLimitAreRefused) {
  TOrvaControl* parent = &scene.FrontBase();
  int depth = 1;
  // The chain grows until SetParent refuses a box. The front base counts as depth 1, so 999 boxes
  // attach and the depth reaches 1000.
  for (int i = 0; i < 1100; ++i) {
    TOrvaBox* box = scene.Create<TOrvaBox>();
    box->SetParent(parent);
    if (box->Parent() != parent) break;
    parent = box;
    ++depth;
  }
  EXPECT_EQ(depth, 1000);
}

TEST_F(PropertiesTest, PositionAddsParentsAnchorsAndDisplacement) {
  TOrvaBox* outer = Box();
  outer->SetLeft(100);
  outer->SetTop(50);
  TOrvaBox* inner = scene.Create<TOrvaBox>();
  inner->SetParent(outer);
  inner->SetLeft(10);
  inner->SetTop(20);
  inner->SetOffsetX(4);
  inner->SetOffsetY(6);
  inner->SetPlusX(1);
  inner->SetPlusY(-1);
  // Screen left is the parent's left plus the left, minus the offset, plus the displacement: 100 +
  // 10 - 4 + 1 = 107, and top 50 + 20 - 6 - 1 = 63. The local value leaves out the parent's part,
  // and ClientToScreen maps (0,0) to (107,63).
  EXPECT_EQ(inner->GetScreenLeft(), 100 + 10 - 4 + 1);
  EXPECT_EQ(inner->GetScreenTop(), 50 + 20 - 6 - 1);
  EXPECT_EQ(inner->GetLocalLeft(), 10 - 4 + 1);
  int32_t x = 0, y = 0;
  inner->ClientToScreen(x, y);
  EXPECT_EQ(x, 107);
  inner->ScreenToClient(x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

// A control whose picture is mirrored, as the image components are.
class MirroredControl : public TOrvaControl {
 public:
  using TOrvaControl::TOrvaControl;
  bool GetFlipH() const override { return true; }
};

TEST_F(PropertiesTest, AMirroredControlIsAnchoredFromItsRightEdge) {
  auto* control = scene.Create<MirroredControl>();
  control->SetParent(&scene.FrontBase());
  control->SetLeft(200);
  control->SetWidth(100);
  control->SetOffsetX(10);
  // Mirrored, the width enters the anchor: with left 200, width 100 and offset 10, the local left
  // is 200 - 90 = 110 and the screen left is one more, at 111.
  EXPECT_EQ(control->GetScreenLeft(), 200 - 89);
  EXPECT_EQ(control->GetLocalLeft(), 200 - 90);
}

TEST_F(PropertiesTest, ExtremeGeometryWrapsWithoutFaulting) {
  TOrvaBox* box = Box();
  // Left, width and offset at the int32 limits, with a negative height, must draw without
  // faulting, and the box must not contain (0,0).
  box->SetLeft(INT32_MAX);
  box->SetWidth(INT32_MAX);
  box->SetOffsetX(INT32_MIN);
  box->SetHeight(-5);
  scene.SetSize(64, 64);
  scene.Draw();
  EXPECT_FALSE(box->GetBoundsRect().Contains(0, 0));
}

}  // namespace
}  // namespace orva
