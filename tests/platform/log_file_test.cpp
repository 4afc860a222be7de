/*
 * Checks AppendLogLine. It makes the missing folders of the log path, adds each text as a line
 * ending in a newline, and once the log has reached kLogRotateBytes it moves the log to ".1" and
 * starts it again.
 */
#include "platform/log_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace orva {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(LogFile, MakesItsFolderAndRotatesAtTheLimit) {
  const fs::path folder = fs::temp_directory_path() / ("orva-log-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  // None of these nested folders exist yet.
  const std::string log = (folder / "state/orvaplayer/t-1.log").string();
  platform::AppendLogLine(log, "first");
  platform::AppendLogLine(log, "second");
  EXPECT_EQ(ReadFile(log), "first\nsecond\n");

  // Just below the limit the log grows; at the limit it moves aside once, replacing the older one.
  const std::string big(platform::kLogRotateBytes - 14, 'x');
  // This older ".1" must be overwritten by the rotation.
  std::ofstream(log + ".1") << "oldest";
  platform::AppendLogLine(log, big);
  EXPECT_EQ(fs::file_size(log), static_cast<uintmax_t>(platform::kLogRotateBytes));
  // The log is already at the limit, so it is moved aside first and "third" starts the new log.
  platform::AppendLogLine(log, "third");
  EXPECT_EQ(ReadFile(log), "third\n");
  EXPECT_EQ(fs::file_size(log + ".1"), static_cast<uintmax_t>(platform::kLogRotateBytes));
  fs::remove_all(folder);
}

}  // namespace
}  // namespace orva
