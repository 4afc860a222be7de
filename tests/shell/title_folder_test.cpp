/*
 * Checks how LocateTitle splits a command-line argument into a title folder and an executable, and
 * which spellings IsConfigArgument accepts.
 */
#include "shell/title_folder.h"

#include <gtest/gtest.h>

namespace orva {
namespace {

TEST(LocateTitle, ChoosesTheFolderFromTheArgument) {
  const std::string cwd = "/home/u/";
  EXPECT_EQ(LocateTitle(std::nullopt, cwd).folder, cwd);
  EXPECT_EQ(LocateTitle(std::string("games/t"), cwd).folder, "games/t");
  // A path to a file gives its folder, ending in '/', plus the full path; a bare file name keeps
  // the working folder.
  const TitleLocation exe = LocateTitle(std::string("/games/t/GAME.EXE"), cwd);
  EXPECT_EQ(exe.folder, "/games/t/");
  EXPECT_EQ(exe.executable, "/games/t/GAME.EXE");
  const TitleLocation bare = LocateTitle(std::string("intro.scr"), cwd);
  EXPECT_EQ(bare.folder, cwd);
  EXPECT_EQ(bare.executable, "intro.scr");
  EXPECT_TRUE(IsConfigArgument("/CONFIG"));
  // A trailing slash makes the argument no longer count.
  EXPECT_FALSE(IsConfigArgument("/config/"));
}

}  // namespace
}  // namespace orva
