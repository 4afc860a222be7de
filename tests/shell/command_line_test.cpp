/*
 * Checks ParseCommandLine, which turns the argument words into either PlayerOptions or a
 * CommandLineError carrying a one-line message. An option's value follows as the next word or
 * after "=", --disc may repeat, and at most one plain word is taken as the title.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

namespace orva {
namespace {

TEST(CommandLine, AcceptsTheRunOptionsAndOneTitle) {
  // Values may come as the next word or after "="; the last plain word is the title.
  auto parsed = ParseCommandLine({"--headless", "--frames", "10", "--frame-ms=33", "/games/t"});
  ASSERT_TRUE(std::holds_alternative<PlayerOptions>(parsed));
  const auto& o = std::get<PlayerOptions>(parsed);
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 10);
  EXPECT_EQ(o.frame_ms, 33);
  EXPECT_EQ(o.title_argument, "/games/t");

  // With no arguments the run is not headless, lasts 3600 frames with a frame_ms of 16, and has no
  // title.
  const auto defaults = std::get<PlayerOptions>(ParseCommandLine({}));
  EXPECT_FALSE(defaults.headless);
  EXPECT_EQ(defaults.frames, 3600);
  EXPECT_EQ(defaults.frame_ms, 16);
  EXPECT_FALSE(defaults.title_argument.has_value());

  // Each --disc adds a folder in the order given, whether its value follows as a word or after
  // "=", and a title word between them does not end the list.
  const auto discs = std::get<PlayerOptions>(ParseCommandLine({"--disc", "/mnt/a", "t", "--disc=/media/b c"}));
  EXPECT_EQ(discs.discs, (std::vector<std::string>{"/mnt/a", "/media/b c"}));

  // --echo-text takes its file only after "=": alone it echoes to the output and the next word is
  // the title.
  const auto echo = std::get<PlayerOptions>(ParseCommandLine({"--echo-text", "t"}));
  EXPECT_EQ(echo.echo_text, "");
  EXPECT_EQ(echo.title_argument, "t");
  EXPECT_EQ(std::get<PlayerOptions>(ParseCommandLine({"--echo-text=out.txt"})).echo_text, "out.txt");
  EXPECT_FALSE(defaults.echo_text.has_value());

  // "--" lets a title start with dashes.
  EXPECT_EQ(std::get<PlayerOptions>(ParseCommandLine({"--", "--odd"})).title_argument, "--odd");
}

TEST(CommandLine, RefusesBadUsageWithAMessage) {
  // Each entry pairs the arguments with the exact message; numeric values are range-checked and
  // must be whole numbers with nothing after the digits.
  const std::pair<std::vector<std::string>, std::string> bad[] = {
      {{"--frame-ms", "0"}, "--frame-ms must be a whole number from 1 to 1000, not '0'"},
      {{"--frame-ms", "1001"}, "--frame-ms must be a whole number from 1 to 1000, not '1001'"},
      {{"--frames", "-1"}, "--frames must be a whole number from 0 to 2147483647, not '-1'"},
      {{"--frames", "12x"}, "--frames must be a whole number from 0 to 2147483647, not '12x'"},
      {{"--frames"}, "--frames needs a value"},
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"a", "b"}, "more than one title given ('b')"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--disc"}, "--disc needs a folder"},
      {{"--disc="}, "--disc needs a folder"},
      {{"--echo-text="}, "--echo-text= needs a file"},
      {{"--screenshot", "0:x.png"}, "--screenshot needs F:OUT.png with a frame turn from 1, not '0:x.png'"},
      {{"--seed", "-3"}, "--seed must be a whole number from 0 to 4294967295, not '-3'"},
      {{"--clock", "2026-13-01"}, "--clock must be a local time YYYY-MM-DDTHH:MM:SS, not '2026-13-01'"},
  };
  for (const auto& [args, message] : bad) {
    auto parsed = ParseCommandLine(args);
    // args[0] names the failing case in the report.
    ASSERT_TRUE(std::holds_alternative<CommandLineError>(parsed)) << args[0];
    EXPECT_EQ(std::get<CommandLineError>(parsed).message, message);
  }
}

}  // namespace
}  // namespace orva
