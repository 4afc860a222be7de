// Finding a title's file whose name a scenario writes in another letter case than the file on
// disk, against the same look-ups with the exact names, in folders of 1,000 to 100,000 files.
// Both go through the one resolver; the folder index makes the mis-cased look-up cost about what
// the exact one does, whatever the size of the folder.

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench_util.h"
#include "resources/local_names.h"

namespace {

std::string OnDiskName(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "Pic_%06d.Png", i);
  return name;
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

struct Folder {
  std::string path;
  explicit Folder(int files) {
    char pattern[] = "/tmp/orva-lookup-XXXXXX";
    path = ::mkdtemp(pattern);
    path += "/";
    for (int i = 0; i < files; ++i) ::close(::open((path + OnDiskName(i)).c_str(), O_CREAT | O_WRONLY, 0644));
    // Let the folder's time settle, so that the index is kept from the first look-up on.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ~Folder() { std::filesystem::remove_all(path); }
};

// The mis-cased and exact times of lookups look-ups spread over a folder of files.
std::pair<double, double> Measure(int files, int lookups, int repetitions) {
  Folder folder(files);
  std::vector<std::string> exact, miscased;
  for (int k = 0; k < lookups; ++k) {
    exact.push_back(OnDiskName(static_cast<int>(static_cast<int64_t>(k) * files / lookups)));
    miscased.push_back(Upper(exact.back()));
  }
  int found = 0;
  auto run = [&](const std::vector<std::string>& names) {
    for (const std::string& name : names) found += orva::FindLocalFile(folder.path, name).has_value();
  };
  run(miscased);  // the first look-up reads the folder
  const auto [ours, peer] = orva::bench::SideBySide(
      repetitions, [&] { run(miscased); }, [&] { run(exact); });
  if (found != lookups * (2 * repetitions + 1)) std::printf("missing files: %d found\n", found);
  std::printf("%d files, %d look-ups: mis-cased %.3f ms, exact %.3f ms\n", files, lookups, ours * 1e3, peer * 1e3);
  return {ours, peer};
}

}  // namespace

int main(int argc, char** argv) {
  const bool quick = orva::bench::QuickRun(argc, argv);
  const int repetitions = quick ? 5 : 9;
  const auto [small_ours, small_exact] = Measure(1000, 2000, repetitions);
  const auto [ours, exact] = Measure(20000, 2000, repetitions);
  orva::bench::PrintRatio("lookup.miscased_vs_exact_1k", small_ours, small_exact, 2.0);
  orva::bench::PrintRatio("lookup.miscased_vs_exact_20k", ours, exact, 2.0);
  if (!quick) {
    const auto [large_ours, large_exact] = Measure(100000, 2000, repetitions);
    orva::bench::PrintRatio("lookup.miscased_vs_exact_100k", large_ours, large_exact, 2.0);
    orva::bench::PrintRatio("lookup.miscased_100k_vs_1k", large_ours, small_ours, 2.0);
  }
  return 0;
}
