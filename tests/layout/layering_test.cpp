// The layering as a build failure: every #include of the tree and every library's link list
// follow the layer table, src/layers.txt.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "layout/layer_check_support.h"

namespace orva::test {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Joins the problems one per line, so a failed expectation prints all of them.
std::string Lines(const std::vector<std::string>& problems) {
  std::string text;
  for (const std::string& problem : problems) text += problem + "\n";
  return text;
}

TEST(Layering, TheTreeFollowsTheLayerTable) {
  // ORVA_SOURCE_DIR and ORVA_BINARY_DIR come from outside this code, as build definitions.
  const fs::path top(ORVA_SOURCE_DIR);
  const LayerTable table = ParseLayerTable(ReadText(top / "src/layers.txt"));
  // The table is first checked on its own; the second call only builds the message.
  EXPECT_TRUE(CheckLayerTable(table).empty()) << Lines(CheckLayerTable(table));

  std::vector<SourceFile> files;
  // Each of these folders must exist, because recursive_directory_iterator throws
  // std::filesystem::error on a missing one.
  for (const char* area : {"src", "tools", "tests", "bench", "fuzz"}) {
    for (const auto& entry : fs::recursive_directory_iterator(top / area)) {
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
      // Paths are stored relative to the top of the tree with forward slashes, in the form
      // SourceFile documents.
      files.push_back({fs::relative(entry.path(), top).generic_string(), ReadText(entry.path())});
    }
  }
  // Stops before a nearly empty walk, such as one from a wrong top folder, is checked.
  ASSERT_GT(files.size(), 100u);
  const std::vector<std::string> include_problems = CheckIncludes(table, files);
  EXPECT_TRUE(include_problems.empty()) << Lines(include_problems);

  const std::string links = ReadText(fs::path(ORVA_BINARY_DIR) / "layer_links.txt");
  // Requires the orva_core line, so an empty or missing link file fails here instead of being
  // compared.
  ASSERT_NE(links.find("orva_core:"), std::string::npos) << "the build wrote no link lists";
  const std::vector<std::string> link_problems = CheckLinkLists(table, links);
  EXPECT_TRUE(link_problems.empty()) << Lines(link_problems);
}

// A small table of the same form, with a private backend folder and a programs row.
constexpr const char* kMadeUpTable = R"(
headers posix  -         unistd.h sys/
headers zlib   ZLIB::ZLIB zlib.h
folder  base       orva_base    public   headers posix
folder  base/sdl   orva_base    private
folder  files      orva_files   public   uses base  headers zlib
folder  view       orva_view    public   uses base
folder  tools      -            public   uses *
)";

TEST(Layering, TheCheckerCatchesForbiddenIncludesAndLinkMismatches) {
  const LayerTable table = ParseLayerTable(kMadeUpTable);
  ASSERT_TRUE(CheckLayerTable(table).empty()) << Lines(CheckLayerTable(table));

  // The first four files and the two tools files are allowed. The posix row gives unistd.h to
  // base, the private base/sdl folder may include its own library, zlib.h is given to files, "*"
  // lets tools use any folder, and "local.h" is found next to the file that includes it.
  const std::vector<SourceFile> files = {
      {"src/base/clock.h", "#include <cstdint>\n#include <unistd.h>\n"},
      {"src/base/sdl/window.h", "#include \"base/clock.h\"\n"},
      {"src/files/stream.cpp", "#include \"files/stream.h\"\n#include \"base/clock.h\"\n#include <zlib.h>\n"},
      {"src/files/stream.h", "#pragma once\n"},
      {"src/view/paint.cpp",
       "#include \"base/clock.h\"\n"
       "#include \"files/stream.h\"\n"     // a library beside it, not below
       "#include \"base/sdl/window.h\"\n"  // a private backend
       "#include <zlib.h>\n"               // third-party headers not given to the row
       "#include <made_up.h>\n"            // headers of no row
       "#include \"view/missing.h\"\n"},   // no such file
      {"tools/pack/main.cpp", "#include \"files/stream.h\"\n#include \"local.h\"\n"},
      {"tools/pack/local.h", "#pragma once\n"},
  };
  EXPECT_EQ(CheckIncludes(table, files),
            (std::vector<std::string>{
                "src/view/paint.cpp:2: view may not include \"files/stream.h\"",
                "src/view/paint.cpp:3: view may not include \"base/sdl/window.h\" "
                "(private to orva_base)",
                "src/view/paint.cpp:4: <zlib.h> (zlib) is not for view",
                "src/view/paint.cpp:5: <made_up.h> belongs to no headers row of layers.txt",
                "src/view/paint.cpp:6: \"view/missing.h\" is not a file of the tree",
            }));

  // Each library lists the libraries of its uses and the link targets of its headers rows; posix
  // has the target "-", so orva_base adds nothing for it, and orva_options is accepted in every
  // list.
  const std::string matching =
      "orva_base: orva_options\norva_files: orva_options orva_base ZLIB::ZLIB\n"
      "orva_view: orva_options orva_base\n";
  EXPECT_TRUE(CheckLinkLists(table, matching).empty()) << Lines(CheckLinkLists(table, matching));
  const std::string drifted =
      "orva_base: orva_options\norva_files: orva_options orva_base\n"
      "orva_view: orva_options orva_base orva_files\norva_extra: orva_base\n";
  // One problem of each kind: a library with no row, a missing target and an extra library, given
  // in library-name order.
  EXPECT_EQ(CheckLinkLists(table, drifted), (std::vector<std::string>{
                                                "orva_extra: no row in layers.txt",
                                                "orva_files: does not link ZLIB::ZLIB, which layers.txt gives it",
                                                "orva_view: links orva_files, which layers.txt does not give it",
                                            }));

  // A row may use only rows above it, and high comes after low.
  const LayerTable upward = ParseLayerTable("folder low orva_low public uses high\nfolder high orva_high public\n");
  EXPECT_EQ(CheckLayerTable(upward), (std::vector<std::string>{"low: uses high, which has no row above it"}));
  // "open" is neither public nor private, so the row is malformed.
  EXPECT_THROW(ParseLayerTable("folder core orva_core open\n"), std::runtime_error);
}

}  // namespace
}  // namespace orva::test
