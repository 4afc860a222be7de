// The single-instance guard, in process and through the player program.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/instance_lock.h"
#include "shell/shell_support.h"

namespace orva {
namespace {

using platform::InstanceLock;

const std::string kPlayer = std::string(ORVA_BINARY_DIR) + "/src/shell/orvaplayer";

int LineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST(InstanceLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
  // Keys of a folder of this run: other test runs on the machine share the namespace of names.
  test::TemporaryFolder scratch;
  const std::string key = "title:" + scratch.Path() + "/Title";
  auto first = InstanceLock::TryAcquire(key);
  ASSERT_EQ(first.outcome, InstanceLock::Outcome::kAcquired);
  EXPECT_EQ(InstanceLock::TryAcquire(key).outcome, InstanceLock::Outcome::kHeldElsewhere);
  EXPECT_EQ(InstanceLock::TryAcquire("title:" + scratch.Path() + "/TITLE").outcome, InstanceLock::Outcome::kAcquired);
  first.lock.reset();
  EXPECT_EQ(InstanceLock::TryAcquire(key).outcome, InstanceLock::Outcome::kAcquired);
  EXPECT_LT(InstanceLock::SocketName(std::string(4000, 'x')).size(), 100u);
}

TEST(PlayerProgram, EverySpellingOfAHeldFolderIsRefused) {
  test::TemporaryFolder scratch;
  namespace fs = std::filesystem;
  fs::create_directories(scratch.Path() + "/case/game");
  fs::create_directories(scratch.Path() + "/case/GAME");
  fs::create_symlink(scratch.Path() + "/case/game", scratch.Path() + "/link");
  const std::string real = fs::canonical(scratch.Path() + "/case/game").string();
  // Held here as a running player holds it.
  auto held = InstanceLock::TryAcquire("title:" + real);
  ASSERT_EQ(held.outcome, InstanceLock::Outcome::kAcquired);

  const std::string base = scratch.Path();
  const std::vector<std::string> spellings = {
      real,
      real + "/",
      fs::path(real).lexically_relative(fs::current_path()).string(),
      base + "//case//game",
      base + "/./case/./game",
      base + "/case/GAME/../game",
      base + "/link",
      base + "/link/",
      base + "/case/game/title.exe",
  };
  for (const std::string& spelling : spellings) {
    const auto refused = test::RunProgram(kPlayer, {"--headless", spelling});
    EXPECT_EQ(refused.status, 1) << spelling;
    EXPECT_EQ(LineCount(refused.err), 1) << refused.err;
    EXPECT_NE(refused.err.find("already running"), std::string::npos) << spelling << ": " << refused.err;
  }

  // Folders that differ by case are different folders: this one runs on and reports that it holds no title.
  // A run that cannot start leaves an earlier trace alone.
  const std::string trace = base + "/trace.txt";
  std::ofstream(trace) << "earlier trace\n";
  const auto other = test::RunProgram(kPlayer, {"--headless", "--trace", trace, base + "/case/GAME"});
  EXPECT_EQ(other.status, 1);
  EXPECT_EQ(other.err.find("already running"), std::string::npos) << other.err;
  EXPECT_NE(other.err.find("no title"), std::string::npos) << other.err;
  std::ifstream kept(trace);
  std::string line;
  std::getline(kept, line);
  EXPECT_EQ(line, "earlier trace");
}

TEST(PlayerProgram, HelpVersionAndUsageErrors) {
  const auto help = test::RunProgram(kPlayer, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: orvaplayer"), std::string::npos);
  const auto version = test::RunProgram(kPlayer, {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("orvaplayer ", 0), 0u);
  const auto usage = test::RunProgram(kPlayer, {"--frame-ms", "0"});
  EXPECT_EQ(usage.status, 2);
  EXPECT_EQ(LineCount(usage.err), 1);
}

}  // namespace
}  // namespace orva
