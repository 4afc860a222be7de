/*
 * Checks where the player keeps each title's files: the title id built from the cleaned title and
 * a CRC of the project file, the folders PlacesOf takes from HOME, the XDG variables or
 * ORVAPLAYER_HOME, the choice between a save in the title folder and one in the data folder, and
 * the --where report of the player program. Environment clears the five variables these lookups
 * read before each case and restores them afterwards, since the environment is shared by the whole
 * process. It ends with the order in which a setting is looked for.
 */
#include "shell/places.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/encoding.h"
#include "platform/instance_lock.h"
#include "shell/shell_support.h"
#include "shell/user_settings.h"

namespace orva {
namespace {

namespace fs = std::filesystem;

const std::string kPlayer = std::string(ORVA_BINARY_DIR) + "/src/shell/orvaplayer";
const std::string kTitle = std::string(ORVA_BINARY_DIR) + "/titles/tests/calls";

// Sets the environment of one test and puts the old one back.
class Environment {
 public:
  // All five variables are unset first, so a value from the machine running the tests never leaks
  // into a case; only the listed ones are then set.
  Environment(std::initializer_list<std::pair<const char*, const char*>> values) {
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "ORVAPLAYER_HOME"}) {
      const char* old = std::getenv(name);
      saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
      ::unsetenv(name);
    }
    for (const auto& [name, value] : values) ::setenv(name, value, 1);
  }
  // Restores each saved value, and unsets those that were absent before.
  ~Environment() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name, value->c_str(), 1);
      } else {
        ::unsetenv(name);
      }
    }
  }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(Places, TitleIdIsTheCleanedTitleAndTheProjectFilesCrc) {
  // CRC-32 of "abc" is 352441c2.
  EXPECT_EQ(TitleId(Utf8ToCp932("情報"), "abc"), "情報-352441c2");
  // The literal is split so that "\x7f" ends its hex escape, since "\x7fd" would be read as a
  // single escape; slash, tab and the delete character are all dropped from the title.
  EXPECT_EQ(TitleId("a/b\tc\x7f"
                    "d",
                    "abc"),
            "abcd-352441c2");
  // An empty title and an empty file give an empty name and a CRC of 0.
  EXPECT_EQ(TitleId("", ""), "-00000000");
}

TEST(Places, FollowTheXdgFoldersOrThePlayersHome) {
  const std::string lock = "@" + platform::InstanceLock::SocketName(TitleLockKey("/t"));
  {
    // A relative XDG_DATA_HOME is ignored and the save falls back to HOME/.local/share, while the
    // absolute XDG_STATE_HOME takes the log.
    const Environment env{{"HOME", "/home/u"}, {"XDG_STATE_HOME", "/s"}, {"XDG_DATA_HOME", "relative/is/ignored"}};
    const TitlePlaces places = PlacesOf("/t", "demo-01234567", "");
    EXPECT_EQ(places.config, "/home/u/.config/orvaplayer/orvaplayer.ini");
    EXPECT_EQ(places.log, "/s/orvaplayer/demo-01234567.log");
    EXPECT_EQ(places.screenshots, "/home/u/Pictures/OrvaPlayer");
    EXPECT_EQ(places.lock, lock);
    EXPECT_EQ(places.save, "/home/u/.local/share/orvaplayer/demo-01234567/save.dat");
    // A non-empty third argument replaces the save folder, and its trailing slash is not doubled.
    EXPECT_EQ(PlacesOf("/t", "demo-01234567", "/elsewhere/").save, "/elsewhere/save.dat");
  }
  {
    // ORVAPLAYER_HOME wins over XDG_CONFIG_HOME and puts every place under it, without its
    // trailing slash.
    const Environment env{{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "/c"}, {"ORVAPLAYER_HOME", "/p/"}};
    const TitlePlaces places = PlacesOf("/t", "demo-01234567", "");
    EXPECT_EQ(places.config, "/p/orvaplayer.ini");
    EXPECT_EQ(places.log, "/p/logs/demo-01234567.log");
    EXPECT_EQ(places.screenshots, "/p/screenshots");
    EXPECT_EQ(places.save, "/p/saves/demo-01234567/save.dat");
    // PlacesText writes the title id, then one tab-separated line per place in a fixed order.
    EXPECT_EQ(PlacesText(places, false),
              "title-id\tdemo-01234567\nconfig\t/p/orvaplayer.ini\n"
              "log\t/p/logs/demo-01234567.log\nscreenshots\t/p/screenshots\n"
              "lock\t" +
                  lock + "\nsave\t/p/saves/demo-01234567/save.dat\n");
  }
  {
    test::TemporaryFolder home;
    fs::create_directories(home.Path() + "/.config");
    // The pictures folder comes from user-dirs.dirs with $HOME replaced by the home folder.
    std::ofstream(home.Path() + "/.config/user-dirs.dirs") << "# xdg-user-dirs\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    const Environment env{{"HOME", home.Path().c_str()}};
    EXPECT_EQ(PlacesOf("/t", "x-0", "").screenshots, home.Path() + "/Bilder/OrvaPlayer");
  }
}

TEST(Places, SaveFileLivesInTheTitleFolderOnlyWhereItCanBeReplaced) {
  test::TemporaryFolder root;
  const std::string title = root.Path() + "/title";
  const std::string data_save = root.Path() + "/home/saves/t-1/save.dat";
  fs::create_directories(title);
  const Environment env{{"ORVAPLAYER_HOME", (root.Path() + "/home").c_str()}};

  // No save anywhere: the data folder, for reading and writing.
  SaveFiles files = LocateSaveFile(title, "t-1", "");
  EXPECT_EQ(files.read_path, data_save);
  EXPECT_EQ(files.write_path, data_save);

  // A writable save in a writable title folder (a copy from Windows) is used in place.
  std::ofstream(title + "/save.dat") << "x";
  files = LocateSaveFile(title, "t-1", "");
  EXPECT_EQ(files.read_path, title + "/save.dat");
  EXPECT_EQ(files.write_path, title + "/save.dat");

  // A read-only save, or one in a read-only folder, is read until the data folder has its own.
  for (const auto& [path, mode] : {std::pair{title + "/save.dat", fs::perms(0444)}, {title, fs::perms(0555)}}) {
    // Each pass makes either the save or its folder read-only and checks the choice, writes a
    // data-folder save to show it takes over reading, then removes it and restores the permission
    // so the next pass and the cleanup start from a writable folder.
    fs::permissions(path, mode);
    files = LocateSaveFile(title, "t-1", "");
    EXPECT_EQ(files.read_path, title + "/save.dat");
    EXPECT_EQ(files.write_path, data_save);
    fs::create_directories(fs::path(data_save).parent_path());
    std::ofstream(data_save) << "y";
    EXPECT_EQ(LocateSaveFile(title, "t-1", "").read_path, data_save);
    fs::remove(data_save);
    fs::permissions(path, fs::perms(path == title ? 0755 : 0644));
  }
  // A save folder given as the third argument is the one read, even with a save in the title
  // folder.
  EXPECT_EQ(LocateSaveFile(title, "t-1", root.Path()).read_path, root.Path() + "/save.dat");
}

TEST(Places, WherePrintsThePlacesOfATitle) {
  test::TemporaryFolder home;
  const test::ProgramRun run = test::RunProgram(kPlayer, {"--where", kTitle}, {"ORVAPLAYER_HOME=" + home.Path()});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string first_line = run.out.substr(0, run.out.find('\n'));
  ASSERT_EQ(first_line.rfind("title-id\tcalls-", 0), 0u) << run.out;
  // "title-id\t" is nine characters, so the id starts at index 9 of the first line.
  const std::string id = first_line.substr(9);
  EXPECT_NE(run.out.find("\nsave\t" + home.Path() + "/saves/" + id + "/save.dat\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\nlog\t" + home.Path() + "/logs/" + id + ".log\n"), std::string::npos) << run.out;

  const test::ProgramRun json =
      test::RunProgram(kPlayer, {"--where", "--json", kTitle}, {"ORVAPLAYER_HOME=" + home.Path()});
  ASSERT_EQ(json.status, 0) << json.err;
  // The JSON form prints the same places as one object, beginning with the title id and the config
  // file.
  EXPECT_EQ(json.out.rfind("{\"title-id\": \"" + id + "\", \"config\": \"" + home.Path() + "/orvaplayer.ini\"", 0), 0u)
      << json.out;

  // A folder with no title exits with status 1.
  const test::ProgramRun none = test::RunProgram(kPlayer, {"--where", home.Path()}, {});
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("no title here"), std::string::npos) << none.err;
}

TEST(UserSettingsPrecedence, CommandLineThenTitleThenGlobalThenGameIni) {
  // Within a section keys match without regard to case and a later line wins, so "scale = center"
  // overrides "Scale = fit".
  const UserSettings settings = ParseUserSettings(
      "[global]\nscale = integer\nzoom = 2\n[title:demo-1]\nScale = fit\nscale = center\n[title:other-2]\nzoom = 3\n");
  EXPECT_TRUE(settings.problems.empty());
  const std::optional<std::string> none;
  // A command-line value wins over every section.
  EXPECT_EQ(ResolveSetting(settings, "demo-1", "scale", std::string("stretch"), none), "stretch");
  EXPECT_EQ(ResolveSetting(settings, "demo-1", "SCALE", none, std::string("ini")), "center");
  // A key missing from the title's section comes from [global], and only then from the game's ini
  // value; with neither, the result is nullopt.
  EXPECT_EQ(ResolveSetting(settings, "demo-1", "zoom", none, std::string("ini")), "2");
  EXPECT_EQ(ResolveSetting(settings, "demo-1", "delay", none, std::string("300")), "300");
  EXPECT_EQ(ResolveSetting(settings, "demo-1", "delay", none, none), std::nullopt);
  // Each title reads only its own section.
  EXPECT_EQ(ResolveSetting(settings, "other-2", "zoom", none, none), "3");
}

}  // namespace
}  // namespace orva
