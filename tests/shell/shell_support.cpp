/*
 * Runs a program as a child process with posix_spawn and returns its exit status with its standard
 * output and error. Both streams go to files inside a TemporaryFolder, and they are read back only
 * after the child has exited. The child inherits the parent's environment, minus any
 * ORVAPLAYER_HOME entry, plus the caller's entries. When the caller gives no home, it also gets a
 * home path inside the capture folder. TemporaryFolder creates a unique directory with mkdtemp and
 * deletes it with all its contents on destruction, so the captured files vanish when RunProgram
 * returns.
 */
#include "shell/shell_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

// The parent's environment, walked to build the child's.
extern char** environ;

namespace orva::test {
namespace {

// Reads a whole file byte for byte, for the captured output files.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& environment) {
  TemporaryFolder capture;
  const std::string out_path = capture.Path() + "/out";
  const std::string err_path = capture.Path() + "/err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child opens descriptors 1 and 2 on these files before the program starts; O_TRUNC empties
  // a file left from an earlier run, and mode 0600 leaves it readable by the owner only.
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

  // argv[0] is the program path itself; argv and envp hold pointers into these string vectors, so
  // the vectors must stay alive and unresized until posix_spawn returns.
  std::vector<std::string> argv_strings{program};
  argv_strings.insert(argv_strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argv_strings) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::vector<std::string> env_strings;
  for (char** e = environ; *e != nullptr; ++e) {
    // The prefix test rfind(..., 0) == 0 drops any inherited ORVAPLAYER_HOME, so only the caller's
    // or the fresh one reaches the child.
    if (std::string_view(*e).rfind("ORVAPLAYER_HOME=", 0) != 0) env_strings.emplace_back(*e);
  }
  env_strings.insert(env_strings.end(), environment.begin(), environment.end());
  // Every run keeps its saves, logs and settings to itself unless the test names a home: status
  // data that outlived one run would change the next.
  bool own_home = false;
  // Any caller entry starting with the name counts, even "ORVAPLAYER_HOME=" with an empty value.
  for (const std::string& e : environment) own_home = own_home || e.rfind("ORVAPLAYER_HOME=", 0) == 0;
  if (!own_home) env_strings.push_back("ORVAPLAYER_HOME=" + capture.Path() + "/home");
  std::vector<char*> envp;
  for (auto& e : env_strings) envp.push_back(e.data());
  envp.push_back(nullptr);

  pid_t pid = 0;
  ProgramRun run;
  // posix_spawn does no PATH search, so program must be a path; on failure the file actions are
  // released before throwing.
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    throw std::runtime_error("cannot start " + program);
  }
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by signal 11 gets status 128 + 11 = 139.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.out = ReadAll(out_path);
  run.err = ReadAll(err_path);
  return run;
}

TemporaryFolder::TemporaryFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "orva-test-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, which is why the string's own buffer is passed.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ec;
  // The error_code overload keeps the destructor from throwing; a failed removal is ignored.
  std::filesystem::remove_all(path_, ec);
}

}  // namespace orva::test
