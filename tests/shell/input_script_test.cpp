/*
 * Checks ParseInputScript, which turns lines of a frame turn, a verb and its numbers into
 * InputLine entries or an error text naming the bad line, and InputScript, whose Apply feeds the
 * entries of one turn into a scene before the scene's InputStep takes them in.
 */
#include "shell/input_script.h"

#include <gtest/gtest.h>

#include "components/orva_box.h"
#include "components/scene.h"
#include "scenario/event_queue.h"

namespace orva {
namespace {

TEST(InputScriptTest, MalformedLinesNameTheirLineNumber) {
  const char* bad[] = {"1 click 3", "0 move 1 1", "x key 5", "2 key 256", "2 wheel left", "2 hop 1 1", "2 click 1 1 1"};
  for (const char* line : bad) {
    const auto parsed = ParseInputScript(std::string("# comment\n\n") + line + "\n");
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << line;
    EXPECT_NE(std::get<std::string>(parsed).find("line 3"), std::string::npos) << line;
  }
  const auto good = ParseInputScript(
      "1 click 1 2\r\n2 rclick -1 0\n3 move 5 5\n4 down 1 1\n5 up 1 1\n6 key 13\n"
      "7 wheel up\n8 wheel down\n");
  ASSERT_TRUE(std::holds_alternative<std::vector<InputLine>>(good));
  EXPECT_EQ(std::get<std::vector<InputLine>>(good).size(), 8u);
}

TEST(InputScriptTest, ClicksAndKeysAreReleasedAtTheNextTurn) {
  TTimerList events;
  TOrvaBaseList scene(events);
  scene.SetSize(100, 100);
  InputScript script(std::get<std::vector<InputLine>>(ParseInputScript("1 click 50 60\n1 key 65\n")));
  script.Apply(1, scene);
  scene.InputStep(16);
  EXPECT_TRUE(scene.FrontBase().mouse.left_latched);
  EXPECT_TRUE(scene.LeftPush());
  EXPECT_TRUE(scene.KeyHeld(65));
  EXPECT_TRUE(scene.KeyClicked(65));
  EXPECT_EQ(scene.FrontBase().mouse.x, 50);
  // Turn 2 has no lines, yet applying it releases the click and the key pressed at turn 1.
  script.Apply(2, scene);
  scene.InputStep(16);
  EXPECT_FALSE(scene.FrontBase().mouse.left_latched);
  EXPECT_FALSE(scene.LeftPush());
  EXPECT_FALSE(scene.KeyHeld(65));
}

}  // namespace
}  // namespace orva
