// Titles made to exhaust the player: inflate bombs, huge arrays, endless appends. Each run ends
// in bounded time and memory with an exit status and at most one line, never a signal.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "authoring/archive_builder.h"
#include "shell/shell_support.h"

extern char** environ;

namespace orva {
namespace {

namespace fs = std::filesystem;

const std::string kPlayer = std::string(ORVA_BINARY_DIR) + "/src/shell/orvaplayer";
const std::string kTitleTool = std::string(ORVA_BINARY_DIR) + "/tools/orva-title/orva-title";
const std::string kArchiveTool = std::string(ORVA_BINARY_DIR) + "/tools/orva-archive/orva-archive";

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

int LineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// A title folder built from a start page listing (its commands after the header).
fs::path BuildTitle(const fs::path& root, const std::string& name, const std::string& commands) {
  const fs::path source = root / (name + "-source");
  WriteFile(source / "project.txt", "version 110\ntitle \"" + name + "\"\nstart \"start.osb\"\n");
  WriteFile(source / "start.page", "page 110 result=1\nsets 0 21\n\n" + commands);
  fs::path title = root / name;
  const auto built = test::RunProgram(kTitleTool, {"build", source.string(), title.string()});
  EXPECT_EQ(built.status, 0) << built.err;
  return title;
}

// The program under an address-space limit of 2 GB, as a machine short of memory would run it
// (not under the sanitizers, whose shadow memory needs far more address space).
test::ProgramRun RunLimited(const std::string& program, const std::vector<std::string>& args) {
  if (kSanitized) return test::RunProgram(program, args);
  std::vector<std::string> limited = {"--as=2000000000", "--", program};
  limited.insert(limited.end(), args.begin(), args.end());
  return test::RunProgram("/usr/bin/prlimit", limited);
}

TEST(HostileTitles, InflateBombsAndHugeArraysEndInAnErrorNotASignal) {
  test::TemporaryFolder scratch;
  const fs::path root = scratch.Path();
  // A page entry of 20 KB that inflates to 20 MB, above what any page may be.
  const fs::path bomb = BuildTitle(root, "bomb", "");
  fs::remove(bomb / "start.osb");
  WriteFile(bomb / "game.dat",
            BuildArchive(102, {MakeBuiltEntry("start.osb", std::string(size_t{20} << 20, '\0'), false)}));
  const auto refused = RunLimited(kPlayer, {"--headless", "--frames", "1", bomb.string()});
  EXPECT_EQ(refused.status, 1) << refused.err;
  EXPECT_EQ(LineCount(refused.err), 1) << refused.err;
  EXPECT_NE(refused.err.find("larger than"), std::string::npos) << refused.err;
  // The tools read it whole, as they are asked to, or say in one line that they cannot.
  const test::TemporaryFolder extracted;
  for (const auto& args :
       std::vector<std::vector<std::string>>{{"cat", (bomb / "game.dat").string(), "start.osb"},
                                             {"extract", (bomb / "game.dat").string(), extracted.Path() + "/out"}}) {
    const auto tool = RunLimited(kArchiveTool, args);
    EXPECT_TRUE(tool.status == 0 || (tool.status == 1 && LineCount(tool.err) == 1)) << tool.status << tool.err;
  }

  // Twelve arrays of 2^24 reals (256 MiB each): those beyond the values' budget are refused and the
  // commands that ask for them fail; the run goes on, and what is given back can be had again.
  std::string commands =
      "VarNew line=1 indent=0 continue=1 disabled=0\n  Name: \"total\"\n  Type: 1\n  Init: 0\n  Scope: 0\n\n";
  int line = 2;
  auto add = [&](const std::string& command, const std::string& body) {
    commands += command + " line=" + std::to_string(line++) + " indent=0 continue=1 disabled=0\n" + body + "\n";
  };
  for (int i = 0; i < 12; ++i) {
    const std::string name = "r" + std::to_string(i);
    add("VarNew", "  Name: \"" + name + "\"\n  Type: 2\n  Init: 0\n  Scope: 0\n");
    add("Calc", "  Expression: SetArray(" + name + ", 4096, 4096)\n");
    add("Calc", "  Expression: total = total + GetArraySize(" + name + ")\n");
  }
  for (int i = 0; i < 12; ++i) add("Calc", "  Expression: SetArray(r" + std::to_string(i) + ", 1)\n");
  add("VarNew", "  Name: \"after\"\n  Type: 2\n  Init: 0\n  Scope: 0\n");
  add("Calc", "  Expression: SetArray(after, 4096, 4096)\n");
  add("Calc", "  Expression: total = total * 10 + GetArraySize(after) / 16777216\n");
  const fs::path arrays = BuildTitle(root, "arrays", commands);
  const fs::path vars = root / "vars.json";
  const auto run = RunLimited(kPlayer, {"--headless", "--frames", "3", "--dump-vars", vars.string(), arrays.string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::string dump = ReadFile(vars);
  const size_t at = dump.find("{\"name\": \"total\", \"type\": \"int\", \"dims\": [], \"values\": [");
  ASSERT_NE(at, std::string::npos) << dump.substr(0, 400);
  const long long total = std::stoll(dump.substr(dump.find("\"values\": [", at) + 11));
  // Some arrays were made, not all twelve; once they were given back a new one fitted.
  EXPECT_GE(total / 10, 16777216LL);
  EXPECT_LT(total / 10, 12LL * 16777216);
  EXPECT_EQ(total % 10, 1);
}

// A page that appends to a string for ever, one command per pass.
const char kEndlessAppend[] =
    "VarNew line=1 indent=0 continue=1 disabled=0\n  Name: \"s\"\n  Type: 4\n  Init: \"\"\n  Scope: 0\n\n"
    "WhileLoop line=2 indent=0 continue=1 disabled=0\n  Expression: s = s ++ \"c\"\n  Target: 1\n\n";

// A page that builds a 1 MiB string, then copies it for ever.
std::string EndlessCopies() {
  std::string commands =
      "VarNew line=1 indent=0 continue=1 disabled=0\n  Name: \"s\"\n  Type: 4\n  Init: \"cccccccccccccccc\"\n"
      "  Scope: 0\n\n"
      "VarNew line=2 indent=0 continue=1 disabled=0\n  Name: \"u\"\n  Type: 4\n  Init: \"\"\n  Scope: 0\n\n"
      "VarNew line=3 indent=0 continue=1 disabled=0\n  Name: \"n\"\n  Type: 1\n  Init: 0\n  Scope: 0\n\n";
  int line = 4;
  for (int i = 0; i < 16; ++i) {
    commands += "Calc line=" + std::to_string(line++) + " indent=0 continue=1 disabled=0\n  Expression: s = s ++ s\n\n";
  }
  commands +=
      "While line=" + std::to_string(line) + " indent=0 continue=1 disabled=0\n  Condition: TRUE\n  End: 23\n\n";
  commands +=
      "Calc line=" + std::to_string(line + 1) + " indent=1 continue=1 disabled=0\n  Expression: u = s ++ \"x\"\n\n";
  commands += "Calc line=" + std::to_string(line + 2) + " indent=1 continue=1 disabled=0\n  Expression: n = n + 1\n\n";
  commands +=
      "WhileLoop line=" + std::to_string(line + 3) + " indent=1 continue=1 disabled=0\n  Expression:\n  Target: 19\n\n";
  return commands;
}

TEST(HostileTitles, AFrameOfHeavyCommandsEndsAtItsWorkBudgetTheSameWayEveryRun) {
  test::TemporaryFolder scratch;
  const fs::path root = scratch.Path();
  const fs::path title = BuildTitle(root, "copies", EndlessCopies());
  std::string dumps[2], traces[2];
  for (int run = 0; run < 2; ++run) {
    const fs::path dump = root / ("vars" + std::to_string(run) + ".json");
    const fs::path trace = root / ("trace" + std::to_string(run) + ".txt");
    const auto played = test::RunProgram(kPlayer, {"--headless", "--frames", "1", "--dump-vars", dump.string(),
                                                   "--trace", trace.string(), title.string()});
    EXPECT_EQ(played.status, 0) << played.err;
    dumps[run] = ReadFile(dump);
    traces[run] = ReadFile(trace);
  }
  EXPECT_EQ(dumps[0], dumps[1]);
  EXPECT_EQ(traces[0], traces[1]);
  // About a gigabyte of copies of a megabyte: the work budget ended the frame, long before the pass cap.
  const size_t at = dumps[0].find("{\"name\": \"n\", \"type\": \"int\", \"dims\": [], \"values\": [");
  ASSERT_NE(at, std::string::npos);
  const long long copies = std::stoll(dumps[0].substr(dumps[0].find("\"values\": [", at) + 11));
  EXPECT_GT(copies, 500);
  EXPECT_LT(copies, 1100);
}

// Whether process pid has a handler for SIGTERM, from the caught-signal mask Linux shows.
bool CatchesSigterm(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
  }
  return false;
}

TEST(HostileTitles, SigtermEndsALongRunAndStillWritesTheVariables) {
  test::TemporaryFolder scratch;
  const fs::path root = scratch.Path();
  const fs::path title = BuildTitle(root, "append", kEndlessAppend);
  const fs::path dump = root / "vars.json";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string err_path = (root / "err.txt").string();
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> strings = {kPlayer,       "--headless",  "--frames",    "1000000",
                                      "--dump-vars", dump.string(), title.string()};
  std::vector<char*> argv;
  argv.reserve(strings.size() + 1);
  for (std::string& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, kPlayer.c_str(), &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  // The signal goes once the player catches it (a loaded machine may take long to start it), then
  // a moment later, so that the title is running.
  for (int i = 0; i < 1000 && !CatchesSigterm(pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string err = ReadFile(err_path);
  EXPECT_EQ(LineCount(err), 1) << err;
  EXPECT_NE(err.find("interrupted"), std::string::npos) << err;
  EXPECT_EQ(ReadFile(dump).rfind("{\"variables\": [", 0), 0u);
}

}  // namespace
}  // namespace orva
