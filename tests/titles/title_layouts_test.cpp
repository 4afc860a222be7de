// A title laid out the ways it is found on real disks: only the title's executable (its archive
// appended or stored as a resource) beside an install set, names in upper case as copied from a
// disc, two executables to choose from, and a disc copied to a folder. The title is built with
// orva-title and orva-archive, then rearranged by each test.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/byte_writer.h"
#include "resources/program_builder.h"
#include "scenario/install_set.h"
#include "shell/shell_support.h"

namespace orva {
namespace {

namespace fs = std::filesystem;

const std::string kBin = ORVA_BINARY_DIR;
const std::string kPlayer = kBin + "/src/shell/orvaplayer";

void Write(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The title's variables after a headless run, or the run's failure.
std::string Played(const std::vector<std::string>& args) {
  std::vector<std::string> all{"--headless", "--frames", "3", "--dump-vars", "-"};
  all.insert(all.end(), args.begin(), args.end());
  const test::ProgramRun run = test::RunProgram(kPlayer, all);
  if (run.status != 0) return "status " + std::to_string(run.status) + ": " + run.err;
  return run.out;
}

std::string InstallSet(bool installed, int32_t disk = 0) {
  TOrvaInstallSet set;
  set.title = "layouts";
  set.installed = installed;
  set.disk_index = disk;
  return set.Write();
}

class TitleLayouts : public ::testing::Test {
 protected:
  void SetUp() override {
    Write(work_.Path() + "/src/project.txt", "version 110\ntitle \"layouts\"\nstart \"start.osb\"\n");
    Write(work_.Path() + "/src/start.page",
          "page 110 result=1\nsets 0 21\n\nVarNew line=1 indent=0 continue=1 disabled=0\n"
          "  Name: \"started\"\n  Type: 1\n  Init: \"7\"\n  Scope: 0\n");
    ASSERT_EQ(test::RunProgram(kBin + "/tools/orva-title/orva-title",
                               {"build", work_.Path() + "/src", work_.Path() + "/built"})
                  .status,
              0);
    const test::ProgramRun packed = test::RunProgram(kBin + "/tools/orva-archive/orva-archive",
                                                     {"create", work_.Path() + "/game.dat", work_.Path() + "/built"});
    ASSERT_EQ(packed.status, 0) << packed.err;
    archive_ = Read(work_.Path() + "/game.dat");
  }

  std::string Title() const { return work_.Path() + "/title"; }

  std::string AppendedProgram(const std::string& archive) const {
    const std::string program = "MZ the player's own program bytes";
    ByteWriter tail;
    tail.I32(static_cast<int32_t>(program.size()));
    tail.Chars("oa");
    return program + archive + tail.Data();
  }

  const std::string kStarted = "{\"name\": \"started\", \"type\": \"int\", \"dims\": [], \"values\": [7]";
  test::TemporaryFolder work_;
  std::string archive_;
};

TEST_F(TitleLayouts, AFolderWithOnlyTheExecutableIsPlayedAsThatExecutable) {
  // Appended, then stored as the "DUMMY" resource; the folder or the program named.
  const std::string programs[] = {AppendedProgram(archive_),
                                  BuildProgramWithResources({{"BINTYPE", "DUMMY", archive_ + "vf"}})};
  for (const std::string& program : programs) {
    fs::remove_all(Title());
    Write(Title() + "/Game.Exe", program);
    Write(Title() + "/readme.txt", "not a program");
    EXPECT_EQ(Played({Title()}), "status 1: 情報: インストールし直してください\n");
    Write(Title() + "/INSTALL.DAT", InstallSet(true));
    const std::string from_folder = Played({Title()});
    EXPECT_NE(from_folder.find(kStarted), std::string::npos) << from_folder;
    EXPECT_EQ(Played({Title() + "/Game.Exe"}), from_folder);
  }
}

TEST_F(TitleLayouts, NamesCopiedFromADiscInUpperCase) {
  Write(Title() + "/GAME.DAT", archive_);
  EXPECT_NE(Played({Title()}).find(kStarted), std::string::npos);

  // An installed title: its program carries no archive, the data lies beside it.
  fs::remove_all(Title());
  Write(Title() + "/GAME.DAT", archive_);
  Write(Title() + "/INSTALL.DAT", InstallSet(true));
  Write(Title() + "/PLAYER.EXE", BuildProgramWithResources({{"DATA", "MADEWITH", "logo"}}));
  const std::string played = Played({Title() + "/PLAYER.EXE"});
  EXPECT_NE(played.find(kStarted), std::string::npos) << played;
}

TEST_F(TitleLayouts, SeveralExecutablesAreNamedForTheUserToChoose) {
  Write(Title() + "/B.scr", AppendedProgram(archive_));
  Write(Title() + "/a.EXE", BuildProgramWithResources({{"BINTYPE", "DUMMY", archive_ + "vf"}}));
  Write(Title() + "/setup.exe", "MZ no archive");
  Write(Title() + "/install.dat", InstallSet(true));
  EXPECT_EQ(Played({Title()}),
            "status 1: orvaplayer: the folder holds several programs with a title in them (B.scr, a.EXE); "
            "name the one to play\n");
  EXPECT_NE(Played({Title() + "/a.EXE"}).find(kStarted), std::string::npos);
}

TEST_F(TitleLayouts, ADiscCopiedToAFolderIsNamedWithDisc) {
  Write(Title() + "/Game.exe", AppendedProgram(archive_));
  Write(Title() + "/install.dat", InstallSet(false));
  Write(work_.Path() + "/disc 1/GAME.DAT", archive_);
  Write(work_.Path() + "/disc 1/INSTALL.DAT", InstallSet(false));
  EXPECT_EQ(Played({Title() + "/Game.exe"}).rfind("status 1: ", 0), 0u);  // no disc anywhere
  const std::string played = Played({"--disc", work_.Path() + "/disc 1", Title() + "/Game.exe"});
  EXPECT_NE(played.find(kStarted), std::string::npos) << played;
}

}  // namespace
}  // namespace orva
