// End-to-end runs of the test titles under titles/tests: each is built from source during the
// build, played headless, and its dumped variables (and trace and echoed message pages, when
// expected) compared with titles/tests/NAME/expect/. Screenshots the arguments ask for under {out}
// are compared with the pictures of the same name in expect/. A title that documents a gap holds expect/known_failure
// with the reason; the test then fails when the title unexpectedly passes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "shell/shell_support.h"

namespace orva {
namespace {

namespace fs = std::filesystem;

const std::string kPlayer = std::string(ORVA_BINARY_DIR) + "/src/shell/orvaplayer";

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Splits on any whitespace, so args.txt may spread its arguments over several lines, but no
// argument can hold a space, not even a quoted one.
std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

class TitleRun : public ::testing::TestWithParam<std::string> {};

TEST_P(TitleRun, MatchesItsExpectations) {
  const std::string name = GetParam();
  const fs::path expect = fs::path(ORVA_SOURCE_DIR) / "titles/tests" / name / "expect";
  const fs::path built = fs::path(ORVA_BINARY_DIR) / "titles/tests" / name;
  test::TemporaryFolder out;
  // The variable dump and the trace always go to the temporary folder; each is compared only when
  // expect/ holds the file of the same name.
  std::vector<std::string> args{"--headless", "--dump-vars", out.Path() + "/vars.json", "--trace",
                                out.Path() + "/trace.txt"};
  if (fs::exists(expect / "args.txt")) {
    for (auto& w : Words(ReadText(expect / "args.txt"))) {
      // Only the first {out} in each word is replaced (5 is its length), so "100:{out}/s.png"
      // becomes "100:" plus the folder's path plus "/s.png".
      if (const size_t at = w.find("{out}"); at != std::string::npos) w.replace(at, 5, out.Path());
      args.push_back(w);
    }
  }
  // The built title folder goes last, after every word from args.txt.
  args.push_back(built.string());
  // The test fonts file and a config home that does not exist keep the machine's own fonts and
  // user settings out of the title's text and behaviour.
  const test::ProgramRun run = test::RunProgram(
      kPlayer, args, {std::string("FONTCONFIG_FILE=") + ORVA_TEST_FONTS_CONF, "XDG_CONFIG_HOME=/nonexistent"});

  // Differences are collected rather than failing at the first one, so one report lists them all
  // and the known_failure branch can tell whether there was any.
  std::string mismatch;
  // With no status.txt the run must exit 0; std::stoi skips leading whitespace and stops at the
  // newline, so a file holding "1\n" reads as 1.
  const int expected_status = fs::exists(expect / "status.txt") ? std::stoi(ReadText(expect / "status.txt")) : 0;
  if (run.status != expected_status) mismatch += "exit status " + std::to_string(run.status) + "; ";
  if (fs::exists(expect / "vars.json") && ReadText(expect / "vars.json") != ReadText(out.Path() + "/vars.json"))
    mismatch += "variables differ:\n" + ReadText(out.Path() + "/vars.json");
  if (fs::exists(expect / "trace.txt") && ReadText(expect / "trace.txt") != ReadText(out.Path() + "/trace.txt"))
    mismatch += "trace differs:\n" + ReadText(out.Path() + "/trace.txt");
  if (fs::exists(expect / "echo.txt") && ReadText(expect / "echo.txt") != ReadText(out.Path() + "/echo.txt"))
    mismatch += "echoed text differs:\n" + ReadText(out.Path() + "/echo.txt");
  if (fs::exists(expect / "stderr.txt") && ReadText(expect / "stderr.txt") != run.err)
    mismatch += "stderr differs:\n" + run.err;
  // Each .png in expect/ names a screenshot the run must leave under the same name; a missing one
  // counts as a difference, and pictures are compared byte for byte, not pixel by pixel.
  for (const auto& entry : fs::directory_iterator(expect)) {
    if (entry.path().extension() != ".png") continue;
    const fs::path shot = fs::path(out.Path()) / entry.path().filename();
    if (!fs::exists(shot) || ReadText(shot) != ReadText(entry.path()))
      mismatch += "screenshot " + entry.path().filename().string() + " differs; ";
  }

  // A known failure inverts the check: the test fails only when nothing differed.
  if (fs::exists(expect / "known_failure")) {
    EXPECT_FALSE(mismatch.empty()) << name << " passes now: remove expect/known_failure ("
                                   << ReadText(expect / "known_failure") << ")";
  } else {
    EXPECT_TRUE(mismatch.empty()) << name << ": " << mismatch << "\nstderr: " << run.err;
  }
}

// Only folders with a project.txt are titles; the names are sorted because directory_iterator
// gives no fixed order, so test names and order stay stable.
std::vector<std::string> TestTitles() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::path(ORVA_SOURCE_DIR) / "titles/tests")) {
    if (fs::exists(entry.path() / "project.txt")) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Each test is named after its title folder, so that name must be a valid gtest parameter name of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Titles, TitleRun, ::testing::ValuesIn(TestTitles()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace orva

namespace orva {
namespace {

TEST(HeadlessRuns, TwoRunsOfTheDemoGiveTheSameBytes) {
  const std::string demo = std::string(ORVA_BINARY_DIR) + "/titles/demo";
  std::string outputs[2];
  for (auto& output : outputs) {
    test::TemporaryFolder out;
    const auto run =
        test::RunProgram(kPlayer, {"--headless", "--dump-vars", out.Path() + "/v.json", "--trace",
                                   out.Path() + "/t.txt", "--screenshot", "20:" + out.Path() + "/s.png", demo});
    ASSERT_EQ(run.status, 0) << run.err;
    // Each run writes into its own folder; its variables, trace and frame-20 screenshot are joined
    // into one string so a single comparison covers all three.
    output = ReadText(out.Path() + "/v.json") + ReadText(out.Path() + "/t.txt") + ReadText(out.Path() + "/s.png");
  }
  // Rules out two empty outputs passing as equal.
  EXPECT_FALSE(outputs[0].empty());
  EXPECT_EQ(outputs[0], outputs[1]);
}

}  // namespace
}  // namespace orva
