/*
 * Tests the script built-ins and system variables that read and change a scene. The fixture builds
 * a 200×100 scene holding box "b" at (10, 20, 30, 40) with a child "c", registers the scene's
 * system-variable rows, and hands a function manager the scene through `SceneFunctions`, or
 * withholds it. `Eval` compiles one expression, runs it against the shared `TParamCollection` and
 * returns its result as a string. The tests drive the scene's input directly and then read or
 * assign variables through `Eval`. A last test checks that every property's declared type maps to
 * the script value type the script side reports for it.
 */
#include "components/scene_functions.h"

#include <gtest/gtest.h>

#include "components/orva_box.h"
#include "components/scene.h"
#include "scenario/event_queue.h"
#include "script/build_parser.h"
#include "script/builtins/function_manager.h"
#include "script/builtins/system_variable_rows.h"
#include "script/function_table.h"
#include "script/orva_parser.h"
#include "script/param_collection.h"
#include "script/value_type.h"

namespace orva {
namespace {

class SceneFunctionsTest : public ::testing::Test {
 protected:
  // Passing false leaves `services.scene` unset, so the built-ins run with no scene to consult;
  // `WithoutSceneTest` uses this.
  explicit SceneFunctionsTest(bool with_scene = true) {
    store.SetSystemHost(&rows);
    BuiltinServices services;
    if (with_scene) services.scene = &access;
    functions = std::make_unique<SystemFunctionManager>(store, std::move(services), 0);
    RegisterSceneRows(rows, scene);
    scene.SetSize(200, 100);
    box = scene.Create<TOrvaBox>();
    box->SetName("b");
    box->SetParent(&scene.FrontBase());
    box->SetBounds(10, 20, 30, 40);
    auto* child = scene.Create<TOrvaBox>();
    child->SetName("c");
    child->SetParent(box);
    // "a" is the string variable that `ListCompo` fills; the test reads its element count and
    // entries after the call.
    store.AddNamedVar("a", PT_STR);
  }

  std::string Eval(const std::string& text) {
    TOrvaParser parser;
    CompileExpression(text, parser);
    parser.Execute(store);
    return parser.Result() != nullptr ? parser.Result()->GetStr() : "<none>";
  }

  // Members initialise in declaration order: `scene` takes `events` and `access` takes `scene`, so
  // moving any of these above the one it uses would bind it to an unconstructed object.
  TTimerList events;
  TOrvaBaseList scene{events};
  SceneFunctions access{scene};
  SystemVariableRows rows;
  TParamCollection store;
  // Declared after `store`, so the manager is destroyed before the collection it was built on.
  std::unique_ptr<SystemFunctionManager> functions;
  TOrvaBox* box = nullptr;
};

class WithoutSceneTest : public SceneFunctionsTest {
 protected:
  WithoutSceneTest() : SceneFunctionsTest(false) {}
};

struct Case {
  const char* expression;
  const char* expected;
};

TEST_F(SceneFunctionsTest, BuiltInsAnswerForNamedAndMissingComponents) {
  const Case cases[] = {
      {"GetProp(\"b\", 3)", "10"},
      {"GetProp(\"b\", 47)", "TRUE"},
      {"GetProp(\"b\", 1)",
       "\x01"
       "BASE0"},
      {"GetProp(\"c\", 1)", "b"},
      {"GetProp(\"b\", 7)", "256"},
      {"GetProp(\"b\", 140)", "2"},
      {"GetProp(\"\", 140)", "0"},  // the front base has no type code
      {"SetProp(\"b\", 3, 15)", ""},
      {"GetProp(\"b\", 3)", "15"},
      {"Exists(\"b\")", "TRUE"},
      {"Exists(\"\")", "FALSE"},
      {"Exists(\"nothing\")", "FALSE"},
      {"ToClientX(\"b\", 100)", "85"},
      {"ToClientY(\"b\", 100)", "80"},
      {"ToScreenX(\"b\", 1)", "16"},
      {"ToScreenY(\"c\", 1)", "21"},
      {"ToClientX(\"nothing\", 7)", "7"},
      {"ToScreenY(\"nothing\", -7)", "-7"},
      {"ListCompo(a)", "2"},
      {"ListCompo(a, 2, \"b\")", "1"},
      {"ListCompo(a, 99)", "2"},
      {"ListCompo(a, 9)", "0"},
      {"ListCompo(a, 0, \"nothing\")", "0"},
      {"GetCheck(\"b\", 0)", "FALSE"},
      {"GetEnabled(\"b\", 0)", "FALSE"},
      {"GetVisible(\"b\", 0)", "FALSE"},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.expression), c.expected) << c.expression;
  // Re-runs the plain call so `a` is filled again: two names, with "c" at index 1.
  Eval("ListCompo(a)");
  EXPECT_EQ(store.FindVar("a")->Value()->Count(), 2);
  EXPECT_EQ(store.FindVar("a")->Value()->GetStrAt(1), "c");
  // A filter that names nothing leaves `a` holding one empty string rather than no entries.
  Eval("ListCompo(a, 0, \"nothing\")");
  EXPECT_EQ(store.FindVar("a")->Value()->Count(), 1);
  EXPECT_EQ(store.FindVar("a")->Value()->GetStr(), "");
}

// With no scene each built-in answers as for a missing name: `Exists` is FALSE, coordinates pass
// through unchanged, `ListCompo` counts 0 and `GetProp` gives 0.
TEST_F(WithoutSceneTest, BuiltInsAnswerAsForANameThatNamesNothing) {
  const Case cases[] = {
      {"Exists(\"b\")", "FALSE"}, {"ToClientX(\"b\", 7)", "7"},    {"ToScreenY(\"b\", 9)", "9"},
      {"ListCompo(a)", "0"},      {"GetCheck(\"b\", 0)", "FALSE"}, {"GetProp(\"b\", 3)", "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.expression), c.expected) << c.expression;
}

TEST_F(SceneFunctionsTest, SystemVariablesFollowTheScene) {
  scene.MouseMoveTo(12, 34);
  scene.KeyDown(13);
  scene.Wheel(true);
  // One 16 ms input step makes the pointer, key and wheel changes visible to the variables read
  // below.
  scene.InputStep(16);
  const Case cases[] = {
      {"@MouseX", "12"},          {"@MouseY", "34"},         {"@KeyPush[13]", "TRUE"}, {"@KeyClick[13]", "TRUE"},
      {"@KeyRepeat[13]", "TRUE"}, {"@KeyPush[14]", "FALSE"}, {"@KeyPush", "FALSE"},    {"@KeyPush[257]", "TRUE"},
      {"@WheelUp", "TRUE"},       {"@WheelDown", "FALSE"},   {"@LClick", "FALSE"},     {"@LPush", "FALSE"},
      {"@SoundON", "TRUE"},       {"@ActiveCompo", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.expression), c.expected) << c.expression;

  // A press on a box that takes clicks is consumed; one beside it reaches the scenario.
  scene.MouseDown(TOrvaBaseList::Button::kLeft);
  // The pointer is still at (12, 34), inside b's bounds (10..40, 20..60), so the press goes to the
  // box.
  scene.InputStep(16);
  EXPECT_EQ(Eval("@LClick"), "FALSE");
  EXPECT_EQ(Eval("@LPush"), "FALSE");
  scene.MouseUp();
  // (150, 90) lies outside b but inside the 200×100 scene.
  scene.MouseMoveTo(150, 90);
  scene.InputStep(16);
  scene.MouseDown(TOrvaBaseList::Button::kLeft);
  scene.InputStep(16);
  EXPECT_EQ(Eval("@LClick"), "TRUE");
  EXPECT_EQ(Eval("@LPush"), "TRUE");
  // Assigning FALSE clears the click that the scene reported, as the next read shows.
  Eval("@LClick = FALSE");
  EXPECT_EQ(Eval("@LClick"), "FALSE");

  Eval("@MouseX = 50");
  EXPECT_EQ(Eval("@MouseX"), "150");  // the pointer moves at the next input step
  scene.InputStep(16);
  EXPECT_EQ(Eval("@MouseX"), "50");

  // The assignment reaches the scene's own sound flag, not just the variable.
  Eval("@SoundON = FALSE");
  EXPECT_FALSE(scene.SoundOn());

  box->SetHandleKey(true);
  Eval("@ActiveCompo = \"c\"");  // c takes no keys
  EXPECT_EQ(scene.Focus(), nullptr);
  Eval("@ActiveCompo = \"b\"");
  EXPECT_EQ(scene.Focus(), box);
  EXPECT_EQ(Eval("@ActiveCompo"), "b");
}

// Each `kInteger`, `kFlag` and `kReal` property must map to `PT_INT`, `PT_BOOL` and `PT_FLOAT`;
// every other type maps to `PT_STR`.
TEST(PropertyTypesTest, TheScriptAndTheComponentsAgreeOnEveryPropertyType) {
  for (const PropertyInfo& info : kProperties) {
    const uint8_t expected = info.type == PropertyType::kInteger ? PT_INT
                             : info.type == PropertyType::kFlag  ? PT_BOOL
                             : info.type == PropertyType::kReal  ? PT_FLOAT
                                                                 : PT_STR;
    EXPECT_EQ(PropertyValueType(info.id), expected) << info.identifier;
  }
}

}  // namespace
}  // namespace orva
