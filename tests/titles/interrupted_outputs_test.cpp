// Outputs of the tools killed at random moments: the final name holds the old output or the
// complete new one, never a mix, and nothing else is left beyond what the next run removes.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "resources/atomic_file.h"
#include "resources/atomic_folder.h"
#include "shell/shell_support.h"

extern char** environ;

namespace orva {
namespace {

namespace fs = std::filesystem;
using std::chrono::microseconds;

const std::string kTitleTool = std::string(ORVA_BINARY_DIR) + "/tools/orva-title/orva-title";
const std::string kArchiveTool = std::string(ORVA_BINARY_DIR) + "/tools/orva-archive/orva-archive";
constexpr int kKills = 50;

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

std::string Noise(size_t count, uint32_t seed) {
  std::mt19937 generator(seed);
  std::string bytes(count, '\0');
  for (char& c : bytes) c = static_cast<char>(generator());
  return bytes;
}

// Starts the program (output discarded) and kills it after the delay; whether it had finished
// by then does not matter.
void RunAndKill(const std::string& program, const std::vector<std::string>& args, microseconds delay) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> strings{program};
  strings.insert(strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  std::this_thread::sleep_for(delay);
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// How long one complete run takes, so that the kills fall across all of it.
microseconds TimeOfARun(const std::string& program, const std::vector<std::string>& args) {
  const auto start = std::chrono::steady_clock::now();
  const auto run = test::RunProgram(program, args);
  EXPECT_EQ(run.status, 0) << run.err;
  return std::chrono::duration_cast<microseconds>(std::chrono::steady_clock::now() - start);
}

// What a folder of outputs holds: every file's bytes, an archive by its listing (its timestamps
// follow the files it was made from).
std::string Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string relative = entry.path().lexically_relative(folder).string();
    if (entry.is_directory()) {
      files[relative + "/"] = "";
    } else if (entry.path().filename() == "game.dat") {
      files[relative] = test::RunProgram(kArchiveTool, {"list", entry.path().string()}).out;
    } else {
      files[relative] = ReadFile(entry.path());
    }
  }
  std::string text;
  for (const auto& [name, bytes] : files) text += name + "\n" + std::to_string(bytes.size()) + "\n" + bytes;
  return text;
}

// Whatever the folder holds besides its outputs must be debris the next run recognises.
void ExpectOnlyOutputsAndRecognisedDebris(const fs::path& folder, const std::set<std::string>& outputs) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(outputs.count(name) || AtomicFile::IsTemporaryName(name) || AtomicFolder::IsTemporaryName(name))
        << name;
  }
}

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// A scratch folder in memory where there is one: fsync costs nothing there, so fifty runs stay quick.
class MemoryScratch {
 public:
  MemoryScratch() {
    const fs::path parent = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (parent / "orva-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~MemoryScratch() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

class InterruptedTitleBuild : public testing::TestWithParam<bool> {};

TEST_P(InterruptedTitleBuild, LeavesTheOldFolderOrTheNewOne) {
  const bool pack = GetParam();
  MemoryScratch scratch;
  const fs::path root = scratch.Path();
  // Two sources that differ in every kind of file, each big enough that a build takes a while.
  for (const char* version : {"a", "b"}) {
    const fs::path source = root / "sources" / version;
    fs::create_directories(source.parent_path());
    fs::copy(fs::path(ORVA_SOURCE_DIR) / "titles/demo", source, fs::copy_options::recursive);
    WriteFile(source / (std::string("only-") + version + ".txt"), version);
    WriteFile(source / "data/big.bin", Noise(1 << 20, version[0]));
    WriteFile(source / "project.txt", ReadFile(source / "project.txt") + "status int " + version + " 1\n");
  }
  const fs::path out_folder = root / "built";
  fs::create_directories(out_folder);
  const fs::path out = out_folder / "title";
  auto args = [&](const char* version) {
    std::vector<std::string> a = {"build", (root / "sources" / version).string(), out.string()};
    if (pack) a.push_back("--pack");
    return a;
  };
  TimeOfARun(kTitleTool, args("b"));
  const std::string built_b = Snapshot(out);
  const microseconds duration = TimeOfARun(kTitleTool, args("a"));
  const std::string built_a = Snapshot(out);
  ASSERT_NE(built_a, built_b);

  std::mt19937 generator(7);
  for (int i = 0; i < kKills; ++i) {
    RunAndKill(kTitleTool, args(i % 2 ? "a" : "b"), microseconds(generator() % (duration.count() + 1)));
    const std::string now = Snapshot(out);
    EXPECT_TRUE(now == built_a || now == built_b) << "run " << i << " left a mixed folder";
    ExpectOnlyOutputsAndRecognisedDebris(out_folder, {"title"});
  }
  // The next complete run removes what the killed ones left.
  TimeOfARun(kTitleTool, args("a"));
  EXPECT_EQ(Snapshot(out), built_a);
  EXPECT_EQ(Names(out_folder), std::set<std::string>{"title"});
}

INSTANTIATE_TEST_SUITE_P(LooseAndPacked, InterruptedTitleBuild, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Packed" : "Loose"; });

TEST(InterruptedArchiveCreate, LeavesTheOldArchiveOrTheNewOne) {
  MemoryScratch scratch;
  const fs::path root = scratch.Path();
  for (const char* version : {"a", "b"}) {
    WriteFile(root / "in" / version / "big.bin", Noise(1 << 20, version[0]));
    WriteFile(root / "in" / version / version / "small.txt", std::string(1000, version[0]));
  }
  const fs::path out_folder = root / "out";
  fs::create_directories(out_folder);
  const std::string archive = (out_folder / "game.dat").string();
  auto args = [&](const char* version) {
    return std::vector<std::string>{"create", archive, (root / "in" / version).string()};
  };
  auto listing = [&] { return test::RunProgram(kArchiveTool, {"list", archive}).out; };
  TimeOfARun(kArchiveTool, args("b"));
  const std::string listed_b = listing();
  const microseconds duration = TimeOfARun(kArchiveTool, args("a"));
  const std::string listed_a = listing();
  ASSERT_NE(listed_a, listed_b);

  std::mt19937 generator(11);
  for (int i = 0; i < kKills; ++i) {
    RunAndKill(kArchiveTool, args(i % 2 ? "a" : "b"), microseconds(generator() % (duration.count() + 1)));
    const std::string now = listing();
    EXPECT_TRUE(now == listed_a || now == listed_b) << "run " << i << " left a damaged archive";
    ExpectOnlyOutputsAndRecognisedDebris(out_folder, {"game.dat"});
  }
  TimeOfARun(kArchiveTool, args("a"));
  EXPECT_EQ(Names(out_folder), std::set<std::string>{"game.dat"});
}

}  // namespace
}  // namespace orva
