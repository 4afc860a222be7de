// Saved games end to end: the test title "saves" (titles/tests/saves) saves into slots, loads
// them again with and without a continuation page, and keeps status variables.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "resources/file_collection.h"
#include "shell/shell_support.h"

namespace orva {
namespace {

namespace fs = std::filesystem;

const std::string kPlayer = std::string(ORVA_BINARY_DIR) + "/src/shell/orvaplayer";
const std::string kTitle = std::string(ORVA_BINARY_DIR) + "/titles/tests/saves";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The save files under a player home (one title: one file).
std::vector<fs::path> SaveFilesUnder(const std::string& home) {
  std::vector<fs::path> found;
  if (!fs::exists(home)) return found;
  for (const auto& entry : fs::recursive_directory_iterator(home))
    if (entry.path().filename() == "save.dat") found.push_back(entry.path());
  return found;
}

test::ProgramRun Play(const std::string& home, const std::string& title) {
  return test::RunProgram(kPlayer, {"--headless", "--frames", "300", "--dump-vars", "-", title},
                          {"ORVAPLAYER_HOME=" + home});
}

// A copy of the title of its own: one title folder is played by one player at a time, and the
// title runs also in the test of every title.
class SaveData : public ::testing::Test {
 public:
  void SetUp() override {
    fs::copy(kTitle, title.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  test::ProgramRun Play(const std::string& home) { return ::orva::Play(home, title.Path()); }
  test::TemporaryFolder title;
};

TEST_F(SaveData, EntriesKeepTheirOrderAndTheStatusEntryComesLast) {
  test::TemporaryFolder home;
  const test::ProgramRun run = Play(home.Path());
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<fs::path> saves = SaveFilesUnder(home.Path());
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].parent_path().parent_path(), fs::path(home.Path()) / "saves");
  TVrFileCollection table;
  table.Open(saves[0].string());
  std::vector<std::string> names;
  for (int i = 0; i < table.Count(); ++i) names.push_back(table.File(i)->Name());
  // Slot 1 was saved first and again after 3 and 5: its entry moved to the end.
  const std::vector<std::string> expected{"GAMESAVEDATA3", "GAMESAVEDATA5",  "GAMESAVEDATA1", "GAMESAVEDATA7",
                                          "GAMESAVEDATA8", "STATUSSAVEDATA", "\\EOF\\"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(table.Version(), 102);
}

TEST_F(SaveData, StatusVariablesOutliveARunAndWinOverTheProjectsValues) {
  test::TemporaryFolder home;
  ASSERT_EQ(Play(home.Path()).status, 0);
  const test::ProgramRun second = Play(home.Path());
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_NE(second.out.find(R"({"name": "runs", "type": "int", "dims": [], "values": [2], "status": true})"),
            std::string::npos)
      << second.out;
  // The second run began with the first run's trail and phase, not with the project's "" and 0.
  EXPECT_NE(second.out.find("s38s39endg10|end\"]"), std::string::npos) << second.out;
}

TEST_F(SaveData, TwoRunsWriteTheSameBytes) {
  test::TemporaryFolder first, second;
  ASSERT_EQ(Play(first.Path()).status, 0);
  ASSERT_EQ(Play(second.Path()).status, 0);
  const std::vector<fs::path> a = SaveFilesUnder(first.Path()), b = SaveFilesUnder(second.Path());
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(ReadFile(a[0]), ReadFile(b[0]));
}

TEST_F(SaveData, AWritableSaveOfTheTitleFolderIsUsedAndADamagedOneIsNeverWritten) {
  test::TemporaryFolder home;
  test::TemporaryFolder& copy = title;
  ASSERT_EQ(Play(home.Path()).status, 0);
  fs::copy_file(SaveFilesUnder(home.Path())[0], copy.Path() + "/save.dat");
  test::TemporaryFolder other_home;
  const test::ProgramRun run = Play(other_home.Path());
  ASSERT_EQ(run.status, 0) << run.err;
  // The copy from Windows is played and written in place; the data folder stays empty.
  EXPECT_TRUE(SaveFilesUnder(other_home.Path()).empty());
  EXPECT_NE(run.out.find(R"("values": [2], "status": true})"), std::string::npos) << run.out;

  const std::string damaged("vf\x66\0\0\0garbage", 13);
  std::ofstream(copy.Path() + "/save.dat", std::ios::binary) << damaged;
  const test::ProgramRun refused = Play(other_home.Path());
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find(copy.Path() + "/save.dat"), std::string::npos) << refused.err;
  EXPECT_EQ(ReadFile(copy.Path() + "/save.dat"), damaged);
}

}  // namespace
}  // namespace orva
