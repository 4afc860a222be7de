/*
 * Checks that ReplaceFileDurably swaps a file's contents all at once, first on MemoryFileSystem
 * and then on the real POSIX file system. The memory runs fail one chosen call with EIO or ENOSPC,
 * run out of disk bytes partway, or stop every call from some point on and then Crash(). In every
 * case the file must hold the old or the new contents whole, no temporary name or open handle may
 * stay behind, and a reported success must survive the crash. The last test kills forked writers
 * at random moments and reads the file after each kill.
 */
#include "platform/durable_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "core/error.h"
#include "platform/file_system.h"
#include "platform/memory_file_system.h"

namespace orva {
namespace {

namespace fs = std::filesystem;
using test::MemoryFileSystem;

const std::string kPath = "/data/title/save.dat";
const std::string kOld = "the old save";
// Over 3000 bytes, so the byte-budget test can run out of space at many different points in one
// write.
const std::string kNew = std::string(3000, 'n') + "the new save";

// Runs one replacement; true when it reported no error.
bool Replace(MemoryFileSystem& files) {
  // Only EOrvaError counts as a reported failure; any other exception escapes and fails the test.
  try {
    platform::ReplaceFileDurably(files, kPath, kNew);
    return true;
  } catch (const EOrvaError& e) {
    // Every failure message must name the path after "cannot write ".
    EXPECT_NE(std::string(e.what()).find("cannot write " + kPath + ": "), std::string::npos) << e.what();
    return false;
  }
}

void ExpectNoDebris(const MemoryFileSystem& files) {
  // A leftover temporary name, or a handle left open (a folder handle holds the lock), fails here.
  EXPECT_EQ(files.Names("/data/title"), std::vector<std::string>{"save.dat"});
  EXPECT_EQ(files.OpenHandles(), 0);
}

TEST(DurableFile, ReplacesTheFileAndKeepsItAcrossACrash) {
  MemoryFileSystem files;
  files.Put(kPath, kOld);
  ASSERT_TRUE(Replace(files));
  ExpectNoDebris(files);
  // Crash keeps only synced bytes and synced names, so reading kNew afterwards shows that both the
  // data and the rename were synced.
  files.Crash();
  EXPECT_EQ(files.Read(kPath), kNew);

  // The folder is made on the first write.
  MemoryFileSystem fresh;
  // Starts with no folders at all, so the folders of the path must be made before the file can be
  // created.
  platform::ReplaceFileDurably(fresh, "/home/u/saves/t-1/save.dat", "x");
  fresh.Crash();
  EXPECT_EQ(fresh.Read("/home/u/saves/t-1/save.dat"), "x");
}

TEST(DurableFile, AFailureAtAnyStepLeavesTheOldFileAndNoDebris) {
  // A clean run counts its file system calls, because calls goes up once for every call; each of
  // those calls is then failed in turn.
  int steps = 0;
  {
    MemoryFileSystem files;
    files.Put(kPath, kOld);
    Replace(files);
    steps = files.calls;
  }
  for (const int error : {EIO, ENOSPC}) {
    for (int step = 0; step < steps; ++step) {
      MemoryFileSystem files;
      files.Put(kPath, kOld);
      // Only this one call fails and the later ones succeed, so cleanup after the failure can
      // still run and is checked.
      files.fail_call = step;
      files.fail_error = error;
      const bool reported_success = Replace(files);
      const std::optional<std::string> now = files.Read(kPath);
      if (reported_success) {
        EXPECT_EQ(now, kNew) << "step " << step;
      } else {
        // Only a failing flush of the folder comes after the rename.
        EXPECT_TRUE(now == kOld || (now == kNew && step == steps - 2)) << "step " << step;
      }
      ExpectNoDebris(files);
      // What was reported as written is written for good.
      files.Crash();
      if (reported_success) {
        EXPECT_EQ(files.Read(kPath), kNew) << "step " << step;
      }
      EXPECT_TRUE(files.Read(kPath) == kOld || files.Read(kPath) == kNew) << "step " << step;
    }
  }
}

TEST(DurableFile, AFullDiskAtAnyByteLeavesTheOldFile) {
  // Budgets 0 to 64 one by one, then 161, 258 and so on in steps of 97; every budget is below
  // kNew.size(), so every run must fail.
  for (size_t budget = 0; budget < kNew.size(); budget += budget < 64 ? 1 : 97) {
    MemoryFileSystem files;
    files.Put(kPath, kOld);
    // Write stores what fits and returns ENOSPC once the budget reaches zero, so the writer sees
    // short writes first and then an error.
    files.bytes_left = budget;
    EXPECT_FALSE(Replace(files)) << budget;
    EXPECT_EQ(files.Read(kPath), kOld) << budget;
    ExpectNoDebris(files);
  }
}

TEST(DurableFile, ACrashAtAnyStepKeepsTheOldFileOrTheNewOne) {
  // Each round stops the machine one call later, so the loop ends with the first stop that lets
  // the replacement finish.
  for (int stop = 0;; ++stop) {
    MemoryFileSystem files;
    files.Put(kPath, kOld);
    files.stop_at_call = stop;
    const bool finished = Replace(files);
    // Crash also clears stop_at_call, so the sweep below can make its calls.
    files.Crash();
    const std::optional<std::string> now = files.Read(kPath);
    EXPECT_TRUE(now == kOld || now == kNew) << "stop " << stop;
    if (finished) {
      EXPECT_EQ(now, kNew);
      break;
    }
    // The next writer sweeps away what the stopped one left.
    platform::RemoveStaleTemporaries(files, kPath);
    ExpectNoDebris(files);
  }
}

TEST(DurableFile, TemporaryNamesBelongToTheirFile) {
  // A temporary is a dot, the file's own name, ".orva-tmp-" and a non-empty suffix; the file
  // itself does not match.
  EXPECT_TRUE(platform::IsTemporaryOf(".save.dat.orva-tmp-12-0", "save.dat"));
  EXPECT_FALSE(platform::IsTemporaryOf(".save.dat.orva-tmp-", "save.dat"));
  EXPECT_FALSE(platform::IsTemporaryOf(".other.dat.orva-tmp-12-0", "save.dat"));
  EXPECT_FALSE(platform::IsTemporaryOf("save.dat", "save.dat"));
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A child replaces the file with two states in turn until it is killed; whenever it dies, the
// file holds one of them whole.
TEST(DurableFile, KilledWritersLeaveAWholeFile) {
  // The process id in the folder name keeps parallel test runs apart.
  const fs::path folder = fs::temp_directory_path() / ("orva-durable-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string path = (folder / "save.dat").string();
  // The two states differ in both length and bytes, so a torn or mixed file matches neither.
  const std::string states[2] = {std::string(70000, 'a'), std::string(50000, 'b') + "end"};
  const auto files = platform::CreatePosixFileSystem();
  // The file exists before the first child starts, so every read below finds one of the states.
  platform::ReplaceFileDurably(*files, path, states[0]);
  // A fixed seed repeats the same kill times on each run.
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const auto own = platform::CreatePosixFileSystem();
      // The child never leaves this loop and only SIGKILL ends it, so it never returns into the
      // test framework.
      for (unsigned i = 0;; ++i) platform::ReplaceFileDurably(*own, path, states[i % 2]);
    }
    ::usleep(static_cast<useconds_t>(random() % 3000));
    ::kill(child, SIGKILL);
    // waitpid reaps the child, so no write is still running when the file is read.
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::string now = ReadFile(path);
    ASSERT_TRUE(now == states[0] || now == states[1]) << "round " << round << ": " << now.size() << " bytes";
  }
  // Killed children can leave temporaries behind; after the sweep only save.dat may remain.
  platform::RemoveStaleTemporaries(*files, path);
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"save.dat"});
  fs::remove_all(folder);
}

}  // namespace
}  // namespace orva
