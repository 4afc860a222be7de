/*
 * Window tests use this code to start child programs with posix_spawn, collect their exit status
 * and output, run a private Xvfb server driven through xdotool, and turn PNG files and xwd dumps
 * into RgbPicture grids of 0x00RRGGBB pixels. A BackgroundProgram owns a temporary folder whose
 * out and err files take the child's standard output and error; Wait reaps the child and reads
 * those files, and the destructor kills a child that was never reaped and removes the folder.
 * RunToEnd joins the two for one-shot runs. VirtualScreen learns its display number from Xvfb
 * through a pipe and passes DISPLAY to each tool it runs through the same environment merging that
 * Spawn applies.
 */
#include "window/window_support.h"

#include <fcntl.h>
#include <png.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

// POSIX defines environ but no header declares it; it is the runner's current environment, the
// base that Environment edits.
extern char** environ;

namespace orva::test {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Drops every inherited entry whose name, the text before the first '=', matches a change, then
// appends the changes that contain '='; so {"DISPLAY=:5", "WAYLAND_DISPLAY"} replaces DISPLAY and
// removes WAYLAND_DISPLAY.
std::vector<std::string> Environment(const EnvironmentChanges& changes) {
  std::vector<std::string> result;
  auto name_of = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry(*e);
    bool changed = false;
    for (const std::string& change : changes) changed = changed || name_of(change) == name_of(entry);
    if (!changed) result.push_back(entry);
  }
  for (const std::string& change : changes) {
    if (change.find('=') != std::string::npos) result.push_back(change);
  }
  return result;
}

pid_t Spawn(const std::string& program, const std::vector<std::string>& args, const EnvironmentChanges& changes,
            const std::string& out_path, const std::string& err_path) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard input is /dev/null, so a read gets end of file instead of waiting; its
  // output files are truncated on each run.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // argv[0] is the program's path, and both pointer arrays end with nullptr; they point into
  // argv_strings and env_strings, which must outlive the posix_spawn call.
  std::vector<std::string> argv_strings{program};
  argv_strings.insert(argv_strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  argv.reserve(argv_strings.size() + 1);
  for (auto& a : argv_strings) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_strings = Environment(changes);
  std::vector<char*> envp;
  envp.reserve(env_strings.size() + 1);
  for (auto& e : env_strings) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawn does not search PATH, so program must be a path, such as a FindProgram result.
  const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) throw std::runtime_error("cannot start " + program);
  return pid;
}

std::string MakeFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "orva-window-XXXXXX").string();
  // mkdtemp rewrites the XXXXXX in place, so pattern becomes the created folder's path.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

// Gives the exit code, or 128 plus the signal number for a killed child: SIGKILL (9) gives 137 and
// SIGTERM (15) gives 143.
int StatusOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

}  // namespace

// Returns the first executable match in PATH order, searching /usr/bin then /bin when PATH is
// unset.
std::optional<std::string> FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
  for (std::string folder; std::getline(folders, folder, ':');) {
    std::string candidate = folder;
    candidate += "/";
    candidate += name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

BackgroundProgram::BackgroundProgram(const std::string& program, const std::vector<std::string>& args,
                                     const EnvironmentChanges& environment)
    : folder_(MakeFolder()) {
  // The folder exists before the spawn because the child's out and err files are opened inside it.
  pid_ = Spawn(program, args, environment, folder_ + "/out", folder_ + "/err");
}

BackgroundProgram::~BackgroundProgram() {
  // Kill and reap a child that Wait never reaped, so no zombie is left; folder removal ignores
  // errors.
  if (!finished_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
}

void BackgroundProgram::Terminate() {
  // SIGTERM only asks the child to end; Wait is still needed to reap it and read its output.
  if (!finished_) kill(pid_, SIGTERM);
}

// Polls waitpid with WNOHANG every 10 ms; past the deadline it sends SIGKILL and reaps the child,
// so a timed-out run reports status 137. Output is read only after the child ends, so it is
// complete.
Finished BackgroundProgram::Wait(int timeout_ms) {
  Finished result;
  int status = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!finished_) {
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      finished_ = true;
      break;
    }
    if (std::chrono::steady_clock::now() > until) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      finished_ = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  result.status = StatusOf(status);
  result.out = ReadAll(folder_ + "/out");
  result.err = ReadAll(folder_ + "/err");
  return result;
}

Finished RunToEnd(const std::string& program, const std::vector<std::string>& args,
                  const EnvironmentChanges& environment, int timeout_ms) {
  BackgroundProgram run(program, args, environment);
  return run.Wait(timeout_ms);
}

VirtualScreen::VirtualScreen() {
  const auto xvfb = FindProgram("Xvfb");
  // Without any one of the three tools, pid_ stays -1 and Available() is false.
  if (!xvfb || !FindProgram("xdotool") || !FindProgram("xwd")) return;
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // The read end may be descriptor 3 itself: closed before the write end takes its place.
  posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
  // With -displayfd 3, Xvfb picks a free display and writes its number to descriptor 3, which here
  // is the pipe's write end.
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], 3);
  std::vector<std::string> args{*xvfb, "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp"};
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, xvfb->c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the write end must close; otherwise read would never see end of file if
  // Xvfb died without writing, and the loop below would block.
  close(pipe_ends[1]);
  if (failed != 0) {
    close(pipe_ends[0]);
    return;
  }
  // The server writes its display number when it is ready.
  std::string number;
  char c = 0;
  while (read(pipe_ends[0], &c, 1) == 1 && c != '\n') number += c;
  close(pipe_ends[0]);
  // End of file with no digits means the server failed: it is killed and reaped, and the screen
  // stays unavailable.
  if (number.empty()) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return;
  }
  pid_ = pid;
  display_ = ":" + number;
}

VirtualScreen::~VirtualScreen() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

Finished VirtualScreen::Tool(const std::vector<std::string>& args) const {
  // Dereferences the search result without a check; the constructor only starts the server when
  // xdotool was found.
  return RunToEnd(*FindProgram("xdotool"), args, Environment());
}

std::string VirtualScreen::WaitForWindow(const std::string& name) const {
  // xdotool waits itself: a busy machine may take long to start the player, and a search per
  // poll would add to the load.
  const Finished found =
      RunToEnd(*FindProgram("xdotool"), {"search", "--sync", "--onlyvisible", "--name", name}, Environment(), 90000);
  // Gives the first line of xdotool's output, the first matching window, or an empty string when
  // the search failed or ran out its 90 seconds.
  if (found.status == 0 && !found.out.empty()) return found.out.substr(0, found.out.find('\n'));
  return "";
}

// Reads the KEY=VALUE lines of --shell output; other keys are ignored, and fields that never
// appear stay 0.
VirtualScreen::Geometry VirtualScreen::WindowGeometry(const std::string& window) const {
  Geometry g;
  const Finished shell = Tool({"getwindowgeometry", "--shell", window});
  std::istringstream lines(shell.out);
  for (std::string line; std::getline(lines, line);) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq);
    const int value = std::atoi(line.c_str() + eq + 1);
    if (key == "X") g.x = value;
    if (key == "Y") g.y = value;
    if (key == "WIDTH") g.width = value;
    if (key == "HEIGHT") g.height = value;
  }
  return g;
}

bool VirtualScreen::WaitForSize(const std::string& window, int width, int height) const {
  // Up to 100 polls 20 ms apart, about two seconds plus the time of each xdotool run.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const Geometry g = WindowGeometry(window);
    if (g.width == width && g.height == height) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

std::optional<RgbPicture> ReadPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  // Setting the format after begin_read makes libpng convert any input to 3 bytes per pixel; the
  // row stride 0 means packed rows.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return std::nullopt;
  RgbPicture picture;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
    // Bytes 12 34 56 pack to 0x123456.
    picture.pixels.push_back(uint32_t{rgb[i]} << 16 | uint32_t{rgb[i + 1]} << 8 | rgb[i + 2]);
  }
  return picture;
}

std::optional<RgbPicture> ReadXwd(const std::string& bytes) {
  // Reads the header's numbered 4-byte words, most significant byte first.
  auto field = [&](size_t index) -> uint32_t {
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data()) + index * 4;
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
  };
  // 100 bytes cover every header word read here, the last being word 19.
  if (bytes.size() < 100) return std::nullopt;
  const uint32_t header_size = field(0);
  const uint32_t width = field(4), height = field(5), byte_order = field(7), bits_per_pixel = field(11);
  const uint32_t bytes_per_line = field(12), colours = field(19);
  if ((bits_per_pixel != 24 && bits_per_pixel != 32) || width == 0) return std::nullopt;
  const uint32_t pixel_bytes = bits_per_pixel / 8;
  // Pixels start after the header and its 12-byte colour entries.
  const size_t start = header_size + size_t{colours} * 12;
  // The whole pixel area must fit before any row is read: 768 rows of 4096 bytes need 3145728
  // bytes after start.
  if (bytes.size() < start + size_t{bytes_per_line} * height) return std::nullopt;
  RgbPicture picture;
  picture.width = static_cast<int>(width);
  picture.height = static_cast<int>(height);
  for (uint32_t y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const uint8_t*>(bytes.data()) + start + size_t{y} * bytes_per_line;
    for (uint32_t x = 0; x < width; ++x) {
      const uint8_t* p = row + x * pixel_bytes;
      uint32_t value = 0;
      for (uint32_t i = 0; i < pixel_bytes; ++i) {
        // Least significant byte first when the byte order is 0.
        value |= uint32_t{p[i]} << (8 * (byte_order == 0 ? i : pixel_bytes - 1 - i));
      }
      // With byte order 0 and 32 bits, the bytes 56 34 12 00 give 0x00123456; the mask keeps the
      // low 24 bits, dropping a 32-bit pixel's fourth byte.
      picture.pixels.push_back(value & 0xFFFFFF);
    }
  }
  return picture;
}

}  // namespace orva::test
