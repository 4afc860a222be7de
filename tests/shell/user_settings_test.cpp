#include "shell/user_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "shell_support.h"

namespace orva {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST(UserSettings, FontsSectionGivesSubstitutionsInFileOrder) {
  struct Case {
    const char* text;
    Pairs fonts;
    std::vector<std::string> problems;
  };
  const Case cases[] = {
      {"", {}, {}},
      {"[fonts]\nＭＳ ゴシック = Noto Sans CJK JP\r\nVerdana=DejaVu Sans\n",
       {{"ＭＳ ゴシック", "Noto Sans CJK JP"}, {"Verdana", "DejaVu Sans"}},
       {}},
      // A byte order mark, comments, blank lines, the section name in any case, other sections.
      {"\xEF\xBB\xBF; mine\n[Other]\nArial = X\n\n[FONTS]\n# note\n  Arial  =  Liberation Sans  \n",
       {{"Arial", "Liberation Sans"}},
       {}},
      // Lines that cannot be understood are reported with their number and skipped.
      {"[fonts]\nArial\nTahoma =\n= Liberation Sans\n[broken\nArial = X\n",
       {},
       {"2: 'name = value' was expected", "3: a font substitution needs a Windows face and an installed family",
        "4: a font substitution needs a Windows face and an installed family",
        "5: a section name needs a closing ']'"}},
  };
  for (const Case& c : cases) {
    const UserSettings settings = ParseUserSettings(c.text);
    EXPECT_EQ(settings.font_substitutes, c.fonts) << c.text;
    EXPECT_EQ(settings.problems, c.problems) << c.text;
  }
}

TEST(UserSettings, MissingFileIsNoSettings) {
  const UserSettings settings = LoadUserSettings("/nonexistent/orvaplayer.ini");
  EXPECT_TRUE(settings.font_substitutes.empty());
  EXPECT_TRUE(settings.problems.empty());
}

// The font map: one row per substituted name with the family and file that draw it; [fonts] in the
// user's settings adds names and replaces the family of a listed one.
TEST(UserSettings, FontMapShowsTheTableWithTheUsersFonts) {
  test::TemporaryFolder home;
  std::filesystem::create_directories(home.Path() + "/orvaplayer");
  std::ofstream(home.Path() + "/orvaplayer/orvaplayer.ini") << "[fonts]\nVerdana = Liberation Sans\n"
                                                            << "Arial = Liberation Serif\nbroken line\n";
  const test::ProgramRun run = test::RunProgram(
      std::string(ORVA_BINARY_DIR) + "/src/shell/orvaplayer", {"--font-map"},
      {"XDG_CONFIG_HOME=" + home.Path(), std::string("FONTCONFIG_FILE=") + ORVA_TEST_FONTS_CONF, "ORVAPLAYER_HOME="});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("ＭＳ ゴシック\tIPAGothic\t/"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Courier New\tLiberation Mono\t/"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Verdana\tLiberation Sans\t/"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Arial\tLiberation Serif\t/"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("orvaplayer.ini:4: 'name = value' was expected"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace orva
