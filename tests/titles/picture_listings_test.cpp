// Pictures and map files written as text in a title's source: orva-title builds NAME.picture into
// a layered image and NAME.regions into a map file, and refuses a mistaken listing naming its line.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "components/map_regions.h"
#include "images/mosa_frames.h"
#include "shell/shell_support.h"

namespace orva {
namespace {

namespace fs = std::filesystem;

const std::string kTitleTool = std::string(ORVA_BINARY_DIR) + "/tools/orva-title/orva-title";

// Write does not create parent folders, so BuildWith makes the src folder before writing into it.
void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Reads the whole file as bytes; a file that cannot be opened gives an empty string.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A title source holding one extra file; gives the build's run.
test::ProgramRun BuildWith(const test::TemporaryFolder& work, const std::string& name, const std::string& text) {
  fs::create_directories(work.Path() + "/src");
  // Every build uses this same project header, so only the extra listing differs between cases.
  Write(work.Path() + "/src/project.txt", "version 110\ntitle \"pictures\"\nstart \"start.osb\"\n");
  Write(work.Path() + "/src/" + name, text);
  // The built title goes to out beside src; callers check the run's status and its error text.
  return test::RunProgram(kTitleTool, {"build", work.Path() + "/src", work.Path() + "/out"});
}

// Blue, green, red and alpha of a 32-bit pixel.
std::array<int, 4> Pixel(const TDIBSurface& picture, int x, int y) {
  // Rows hold four bytes per pixel, so column x starts at byte x * 4 of row y.
  const uint8_t* p = picture.Row(y) + x * 4;
  // Alpha comes from a separate surface; -1 marks a picture built without one.
  return {p[0], p[1], p[2], picture.Alpha() ? picture.Alpha()->Row(y)[x] : -1};
}

TEST(PictureListings, FramesFillsDelaysAndAlphaBecomeALayeredImage) {
  test::TemporaryFolder work;
  const auto run = BuildWith(work, "walk.picture",
                             "# two frames\nsize 4 3 alpha\nframe 250\nfill 1 1 2 5 102030\n"
                             "frame\nfill -1 0 2 1 ff000080  # clipped at the left edge\n");
  ASSERT_EQ(run.status, 0) << run.err;
  // The listing is only a source: the build writes the layered image in its place, named with
  // .mos.
  ASSERT_FALSE(fs::exists(work.Path() + "/out/walk.picture"));
  TMosaFrameList list;
  list.LoadFromFile(work.Path() + "/out/walk.mos");
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0]->Delay, 250);
  // The second frame gives no delay, and the build gives it 100.
  EXPECT_EQ(list[1]->Delay, 100);
  const TDIBSurface& first = list[0]->Picture;
  ASSERT_EQ(first.Width(), 4);
  ASSERT_EQ(first.Height(), 3);
  EXPECT_EQ(Pixel(first, 0, 0), (std::array<int, 4>{0, 0, 0, 0}));
  // The colour 102030 is read as red 0x10, green 0x20 and blue 0x30, and it is stored blue first;
  // with no alpha digits the pixel is opaque at 255.
  EXPECT_EQ(Pixel(first, 1, 1), (std::array<int, 4>{0x30, 0x20, 0x10, 255}));
  // The fill is 2 wide and 5 high from (1, 1), so it is cut at the picture's last row, 2, and
  // still covers (2, 2).
  EXPECT_EQ(Pixel(first, 2, 2), (std::array<int, 4>{0x30, 0x20, 0x10, 255}));
  // Column 3 lies past the fill's two columns, 1 and 2, so it stays clear.
  EXPECT_EQ(Pixel(first, 3, 1), (std::array<int, 4>{0, 0, 0, 0}));
  // The fill from x = -1 keeps only column 0; its alpha digits 80 give 0x80.
  EXPECT_EQ(Pixel(list[1]->Picture, 0, 0), (std::array<int, 4>{0, 0, 0xFF, 0x80}));
  EXPECT_EQ(Pixel(list[1]->Picture, 1, 0), (std::array<int, 4>{0, 0, 0, 0}));
}

TEST(PictureListings, RegionsBecomeAMapFileInTheirOrder) {
  test::TemporaryFolder work;
  const auto run =
      BuildWith(work, "areas.regions", "rect door 0 0 9 9\nellipse window 10 0 19 9\npolygon roof 0 0 8 0 4 6\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string bytes = Read(work.Path() + "/out/areas.map");
  const auto regions = ReadMapRegions({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
  ASSERT_EQ(regions.size(), 3u);
  EXPECT_EQ(regions[0].name, "door");
  // Rect bounds are inclusive: (9, 9) is inside the door and (10, 9) is not.
  EXPECT_TRUE(regions[0].Contains(9, 9));
  EXPECT_FALSE(regions[0].Contains(10, 9));
  EXPECT_EQ(regions[1].shape, MapRegion::Shape::kEllipse);
  EXPECT_TRUE(regions[1].Contains(15, 5));
  EXPECT_EQ(regions[2].shape, MapRegion::Shape::kPolygon);
  ASSERT_EQ(regions[2].points.size(), 3u);
  // Polygon points keep the listing's order, so the third pair is (4, 6).
  EXPECT_EQ(regions[2].points[2].y, 6);
}

TEST(PictureListings, AMistakeFailsTheBuildNamingItsLine) {
  const struct {
    const char* name;
    const char* text;
    const char* message;
  } cases[] = {
      {"a.picture", "frame\n", "starts with \"size W H\""},
      {"a.picture", "size 0 4\nframe\n", "line 1: a picture is at least 1 x 1"},
      {"a.picture", "size 4 4\nfill 0 0 1 1 ffffff\n", "line 2: \"fill\" before the first \"frame\""},
      {"a.picture", "size 4 4\nframe\nfill 0 0 1 1 ffffff80\n", "line 3: \"ffffff80\" is not a colour"},
      {"a.picture", "size 4 4\nframe\nfill 0 0 x 1 ffffff\n", "line 3: \"x\" is not a number"},
      {"a.picture", "size 4 4\n", "the picture has no frame"},
      {"a.picture", "size 99999 4\nframe\n", "line 1: the picture is larger than a layered image may hold"},
      {"a.picture", "size 8192 8192\nframe\nframe\nframe\nframe\nframe\nframe\nframe\nframe\nframe\n",
       "line 1: the frames hold more pixels than a layered image may"},
      {"a.regions", "rect door 0 0 9\n", "line 1: \"rect\" takes 5 values"},
      {"a.regions", "\n\nstar x 0 0 1 1\n", "line 3: unknown shape \"star\""},
      {"a.regions", "polygon roof 0 0 8\n", "line 1: a polygon takes pairs of x and y"},
  };
  // Each case gets a fresh folder, so nothing one build leaves can change the next.
  for (const auto& c : cases) {
    test::TemporaryFolder work;
    const auto run = BuildWith(work, c.name, c.text);
    EXPECT_EQ(run.status, 1) << c.text;
    // The message must name the listing's file as well as the fault.
    EXPECT_NE(run.err.find(c.name), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // A failed build leaves no output folder at all, not even a partial one.
    EXPECT_FALSE(fs::exists(work.Path() + "/out"));
  }
}

}  // namespace
}  // namespace orva
