// A title packed into game.dat plays as the same title built loose.

#include <gtest/gtest.h>

#include <filesystem>

#include "shell/shell_support.h"

namespace orva {
namespace {

TEST(PackedTitle, PlaysLikeTheLooseBuild) {
  test::TemporaryFolder folder;
  const std::string packed = folder.Path() + "/demo";
  const std::string title_tool = std::string(ORVA_BINARY_DIR) + "/tools/orva-title/orva-title";
  const auto build =
      test::RunProgram(title_tool, {"build", std::string(ORVA_SOURCE_DIR) + "/titles/demo", packed, "--pack"});
  ASSERT_EQ(build.status, 0) << build.err;
  EXPECT_TRUE(std::filesystem::exists(packed + "/game.dat"));
  EXPECT_FALSE(std::filesystem::exists(packed + "/start.osb"));

  // A loose build of our own: the shared build of the demo may be played by another test at the same time,
  // and the instance guard would refuse the second player.
  const std::string loose_folder = folder.Path() + "/loose";
  const auto loose_build =
      test::RunProgram(title_tool, {"build", std::string(ORVA_SOURCE_DIR) + "/titles/demo", loose_folder});
  ASSERT_EQ(loose_build.status, 0) << loose_build.err;

  const std::string player = std::string(ORVA_BINARY_DIR) + "/src/shell/orvaplayer";
  const auto from_archive = test::RunProgram(player, {"--headless", "--dump-vars", "-", packed});
  const auto loose = test::RunProgram(player, {"--headless", "--dump-vars", "-", loose_folder});
  EXPECT_EQ(from_archive.status, 0) << from_archive.err;
  EXPECT_EQ(loose.status, 0) << loose.err;
  EXPECT_FALSE(from_archive.out.empty());
  EXPECT_EQ(from_archive.out, loose.out);
}

}  // namespace
}  // namespace orva
