// orva-archive run as a program: its output formats, exit statuses and the rules it writes by.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "authoring/archive_builder.h"
#include "core/byte_writer.h"
#include "core/encoding.h"
#include "resources/atomic_file.h"
#include "resources/file_collection.h"
#include "resources/program_builder.h"
#include "resources/resources_support.h"
#include "resources/zlib_codec.h"

namespace orva {
namespace {

// What one run of the tool left behind: its exit status, or -1 when the shell did not exit
// normally, and all it wrote to standard output and to standard error.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Wraps the argument in single quotes for the shell; each quote inside becomes '\'' (close,
// escaped quote, reopen), so it's becomes 'it'\''s' and no character in a path is read by the
// shell.
std::string Quoted(const std::string& arg) {
  std::string q = "'";
  for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Both streams go to ".out" and ".err" inside the scratch folder, since Path() ends with a slash;
// each run overwrites them, so an Outcome holds only its own run's output.
Outcome RunTool(const test::ScratchFolder& scratch, const std::vector<std::string>& args) {
  std::string command = Quoted(ORVA_BINARY_DIR "/tools/orva-archive/orva-archive");
  for (const std::string& arg : args) command += " " + Quoted(arg);
  command += " >" + Quoted(scratch.Path() + ".out") + " 2>" + Quoted(scratch.Path() + ".err");
  const int raw = std::system(command.c_str());
  Outcome outcome;
  // std::system returns a POSIX wait status here, which WIFEXITED and WEXITSTATUS decode into the
  // tool's own exit code.
  outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  outcome.out = test::ReadWholeFile(scratch.Path() + ".out");
  outcome.err = test::ReadWholeFile(scratch.Path() + ".err");
  return outcome;
}

// Counts newline bytes only, so a last line without one is not counted and an empty text gives 0.
size_t LineCount(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

TEST(ArchiveTool, CreateThenListAndCatRoundTripAFolder) {
  test::ScratchFolder scratch;
  const std::string in = scratch.Path() + "in/";
  scratch.Write("in/readme.txt", std::string(4000, 'r'));
  scratch.Write("in/画像/背景.txt", "背景 text, " + std::string(3000, 'b'));
  scratch.Write("in/Sound/bgm.OGG", std::string(2000, 'o'));
  scratch.Write("in/noise.bin", test::NoiseBytes(1500));
  scratch.Write("in/B.txt", "upper first");
  const std::string archive = scratch.Path() + "out.dat";

  Outcome created = RunTool(scratch, {"create", archive, in});
  ASSERT_EQ(created.status, 0) << created.err;
  EXPECT_EQ(created.out, "");

  // Entries sorted by their Shift-JIS bytes: "B.txt" < "Sound\..." < "noise.bin" < "readme.txt" < 画像.
  Outcome listed = RunTool(scratch, {"list", archive});
  ASSERT_EQ(listed.status, 0) << listed.err;
  const std::vector<std::string> names = {"B.txt", "Sound\\bgm.OGG", "noise.bin", "readme.txt", "画像\\背景.txt"};
  // The stored flag expected for each entry in listed order; list prints it as 1 or 0 in the
  // second column.
  const std::vector<bool> stored = {true, true, true, false, false};
  std::istringstream lines(listed.out);
  // The archive is also opened through the library, so each list line is checked against the
  // archive's own size, crc and timestamp rather than fixed numbers.
  TVrFileCollection table;
  table.Open(archive);
  for (size_t i = 0; i < names.size(); ++i) {
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    const TVrFile& entry = *table.File(static_cast<int>(i));
    char crc[16];
    std::snprintf(crc, sizeof crc, "%08x", entry.crc);
    // One tab-separated line per entry: size, stored flag, crc as eight lowercase hex digits, then
    // the name with backslash separators.
    EXPECT_EQ(line, std::to_string(entry.size) + "\t" + (stored[i] ? "1" : "0") + "\t" + crc + "\t" + names[i]);
    // Names are stored as Shift-JIS inside the archive, while list prints them as UTF-8.
    EXPECT_EQ(entry.Name(), Utf8ToCp932(names[i]));
    EXPECT_FALSE(entry.crc_of_plain);
    EXPECT_NE(entry.timestamp, 0);
  }
  EXPECT_EQ(table.Version(), 102);

  Outcome json = RunTool(scratch, {"list", "--json", archive});
  ASSERT_EQ(json.status, 0);
  const TVrFile& last = *table.File(4);
  // In JSON the name's backslash is doubled, and the timestamp is printed as an unsigned 32-bit
  // number.
  EXPECT_NE(json.out.find("{\"name\": \"画像\\\\背景.txt\", \"offset\": " + std::to_string(last.offset) +
                          ", \"size\": " + std::to_string(last.size) + ", \"stored\": false, \"timestamp\": " +
                          std::to_string(static_cast<uint32_t>(last.timestamp)) +
                          ", \"crc\": " + std::to_string(last.crc) + ", \"crc_of_plain\": false}"),
            std::string::npos)
      << json.out;
  // Five entry lines plus two further lines.
  EXPECT_EQ(LineCount(json.out), 7u);

  // Names given to cat match case-insensitively: "背景.TXT" and "NOISE.BIN" find entries stored with
  // other case.
  Outcome cat = RunTool(scratch, {"cat", archive, "画像\\背景.TXT"});
  ASSERT_EQ(cat.status, 0) << cat.err;
  EXPECT_EQ(cat.out, "背景 text, " + std::string(3000, 'b'));
  EXPECT_EQ(RunTool(scratch, {"cat", archive, "NOISE.BIN"}).out, test::NoiseBytes(1500));

  const std::string extracted = scratch.Path() + "ex";
  // Extraction turns each backslash in a name into a folder level of the output folder.
  ASSERT_EQ(RunTool(scratch, {"extract", archive, extracted}).status, 0);
  EXPECT_EQ(test::ReadWholeFile(extracted + "/画像/背景.txt"), "背景 text, " + std::string(3000, 'b'));
  EXPECT_EQ(test::ReadWholeFile(extracted + "/Sound/bgm.OGG"), std::string(2000, 'o'));

  // Re-creating over the archive replaces it whole, leaving no temporary file beside it.
  scratch.Write("in/added.txt", "added");
  ASSERT_EQ(RunTool(scratch, {"create", archive, in}).status, 0);
  // The rebuilt archive holds the five files and added.txt.
  EXPECT_EQ(LineCount(RunTool(scratch, {"list", archive}).out), 6u);
  size_t files_beside = 0;
  for (const auto& f : std::filesystem::directory_iterator(scratch.Path())) files_beside += f.is_regular_file();
  EXPECT_EQ(files_beside, 3u);  // out.dat, .out, .err
}

// The program file is the five bytes "MZ...", the archive, then a tail of a 32-bit 5 and the
// characters "oa"; 5 is the prefix's length, the place where the archive begins.
TEST(ArchiveTool, ListsTheArchiveAppendedToAProgram) {
  test::ScratchFolder scratch;
  const std::string archive = BuildArchive(100, {MakeBuiltEntry("start.osb", "page", false)});
  ByteWriter tail;
  tail.I32(5);
  tail.Chars("oa");
  const std::string program = scratch.Write("title.exe", "MZ..." + archive + tail.Data());
  Outcome listed = RunTool(scratch, {"list", "--json", program});
  ASSERT_EQ(listed.status, 0) << listed.err;
  EXPECT_NE(listed.out.find("\"name\": \"start.osb\""), std::string::npos);
  // This entry is listed with timestamp 0 and crc 0.
  EXPECT_NE(listed.out.find("\"stored\": false, \"timestamp\": 0, \"crc\": 0"), std::string::npos);
  EXPECT_EQ(RunTool(scratch, {"cat", program, "start.osb"}).out, "page");
}

// A program whose archive is its "DUMMY" resource; a damaged one gives one line.
TEST(ArchiveTool, ReadsTheArchiveStoredAsAProgramResource) {
  test::ScratchFolder scratch;
  // Two bytes "vf" follow the archive inside the resource.
  const std::string archive = BuildArchive(102, {MakeBuiltEntry("start.osb", "page", false)}) + "vf";
  std::string bytes = BuildProgramWithResources({{"BINTYPE", "DUMMY", archive}});
  const std::string program = scratch.Write("GAME.EXE", bytes);
  Outcome listed = RunTool(scratch, {"list", "--json", program});
  ASSERT_EQ(listed.status, 0) << listed.err;
  EXPECT_NE(listed.out.find("\"name\": \"start.osb\""), std::string::npos);
  // The listed offset counts from the start of the whole program file: the entry's data is
  // expected to end just before the two trailing "vf" bytes of the resource.
  const size_t data_at = bytes.find(archive) + archive.size() - 2 - MakeBuiltEntry("s", "page", false).data.size();
  EXPECT_NE(listed.out.find("\"offset\": " + std::to_string(data_at) + ","), std::string::npos) << listed.out;
  EXPECT_EQ(RunTool(scratch, {"cat", program, "START.OSB"}).out, "page");

  bytes[0x214] = 0;  // the type's directory becomes the root itself
  // Setting the top bit of that field makes the entry read as a directory, so the walk would
  // return to the root; the tool must detect this and fail with status 1 and one line instead of
  // recursing.
  bytes[0x217] = static_cast<char>(0x80);
  const std::string damaged = scratch.Write("damaged.exe", bytes);
  Outcome outcome = RunTool(scratch, {"list", damaged});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, "orva-archive: damaged program file: the resource directory loops\n");
}

TEST(ArchiveTool, ExtractRefusesNamesThatLeaveTheOutputFolder) {
  // Parent segments, absolute paths with either separator, drive letters with and without a
  // separator, an embedded NUL, ".." alone and an empty name.
  const std::vector<std::string> bad_names = {
      "..\\evil.txt", "a\\..\\..\\evil.txt",       "\\abs.txt", "/abs.txt", "C:\\evil.txt",
      "c:evil.txt",   std::string("nul\0byte", 8), "..",        ""};
  for (const std::string& bad : bad_names) {
    SCOPED_TRACE(bad);
    test::ScratchFolder scratch;
    // A harmless entry comes first, so the checks below show that no entry is written when any
    // name is refused.
    const std::string archive = scratch.Write(
        "bad.dat", BuildArchive(102, {MakeBuiltEntry("good.txt", "fine", true), MakeBuiltEntry(bad, "evil", true)}));
    // OUTDIR and its parent do not exist before the run.
    Outcome outcome = RunTool(scratch, {"extract", archive, scratch.Path() + "out/inner"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(LineCount(outcome.err), 1u) << outcome.err;
    EXPECT_NE(outcome.err.find("refused"), std::string::npos) << outcome.err;
    EXPECT_FALSE(std::filesystem::exists(scratch.Path() + "out/inner/good.txt"));
    EXPECT_FALSE(std::filesystem::exists(scratch.Path() + "evil.txt"));
    EXPECT_FALSE(std::filesystem::exists(scratch.Path() + "out/evil.txt"));
  }
}

// What OUTDIR holds before an extraction, at the path named by the row.
enum class Planted { kNothing, kLinkOutside, kFile, kReadOnlyFile };

TEST(ArchiveTool, ExtractNeverWritesOutsideTheOutputFolderNorReplacesWithoutForce) {
  struct Row {
    std::string entry;  // Shift-JIS name in the archive
    Planted planted;
    std::string planted_at;  // inside OUTDIR
    bool force;
    int status;
    std::string written_at;  // where the entry lands when extraction succeeds
  };
  const std::vector<Row> rows = {
      // A lead byte before "/" is no character: the name has a ".." segment.
      {"\x83/../secret", Planted::kLinkOutside, "\x83", false, 1, ""},
      {"\x83/../secret", Planted::kLinkOutside, "\x83", true, 1, ""},
      // 0x5C after a lead byte is a trail byte: "ソ.." is one folder name.
      {"\x83\\..\\secret", Planted::kNothing, "", false, 0, "ソ../secret"},
      {"dir\\secret", Planted::kLinkOutside, "dir", false, 1, ""},
      {"dir\\secret", Planted::kLinkOutside, "dir", true, 1, ""},
      {"secret", Planted::kLinkOutside, "secret", false, 1, ""},
      {"secret", Planted::kLinkOutside, "secret", true, 1, ""},
      {"dir\\file.txt", Planted::kFile, "dir", true, 1, ""},
      {"file.txt", Planted::kNothing, "", false, 0, "file.txt"},
      {"a\\b/c.txt", Planted::kNothing, "", false, 0, "a/b/c.txt"},
      {"file.txt", Planted::kFile, "file.txt", false, 1, ""},
      {"file.txt", Planted::kFile, "file.txt", true, 0, "file.txt"},
      {"file.txt", Planted::kReadOnlyFile, "file.txt", false, 1, ""},
      {"file.txt", Planted::kReadOnlyFile, "file.txt", true, 0, "file.txt"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row.entry) + (row.force ? " --force" : ""));
    test::ScratchFolder scratch;
    const std::string outside = scratch.Path() + "outside/";
    scratch.Write("outside/secret", "original");
    const std::string out = scratch.Path() + "out/";
    std::filesystem::create_directories(out);
    const std::string planted = out + row.planted_at;
    if (row.planted == Planted::kLinkOutside)
      std::filesystem::create_symlink(outside + (row.planted_at == "secret" ? "secret" : ""), planted);
    if (row.planted == Planted::kFile || row.planted == Planted::kReadOnlyFile)
      scratch.Write("out/" + row.planted_at, "old");
    if (row.planted == Planted::kReadOnlyFile)
      std::filesystem::permissions(planted, std::filesystem::perms::owner_read);
    // A harmless entry first: nothing of it may appear when a later entry is refused.
    const std::string archive = scratch.Write("a.dat", BuildArchive(102, {MakeBuiltEntry("first.txt", "first", true),
                                                                          MakeBuiltEntry(row.entry, "evil", false)}));
    std::vector<std::string> args = {"extract", archive, out};
    // --force goes right after the command word.
    if (row.force) args.insert(args.begin() + 1, "--force");

    Outcome outcome = RunTool(scratch, args);
    EXPECT_EQ(outcome.status, row.status) << outcome.err;
    EXPECT_EQ(LineCount(outcome.err), row.status == 0 ? 0u : 1u) << outcome.err;
    // Whatever the row, the outside file keeps its content and no new file appears beside it.
    EXPECT_EQ(test::ReadWholeFile(outside + "secret"), "original");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(outside), {}), 1);
    // first.txt exists only on success: a refused later entry leaves nothing of earlier ones
    // behind.
    EXPECT_EQ(std::filesystem::exists(out + "first.txt"), row.status == 0);
    if (row.status == 0) {
      EXPECT_EQ(test::ReadWholeFile(out + row.written_at), "evil");
    }
    // A refused run leaves the planted file's old content in place.
    if (row.status != 0 && (row.planted == Planted::kFile || row.planted == Planted::kReadOnlyFile)) {
      EXPECT_EQ(test::ReadWholeFile(planted), "old");
    }
    // No temporary file from AtomicFile may remain anywhere under OUTDIR, on success or on
    // refusal.
    for (const auto& f : std::filesystem::recursive_directory_iterator(out)) {
      EXPECT_FALSE(AtomicFile::IsTemporaryName(f.path().filename().string())) << f.path();
    }
  }
}

TEST(ArchiveTool, ListShowsEveryByteOfAName) {
  test::ScratchFolder scratch;
  // The first name has a lead byte with no valid trail byte; the second has a line feed inside it.
  const std::string archive = scratch.Write("a.dat", BuildArchive(102, {MakeBuiltEntry("\x83/../secret", "x", true),
                                                                        MakeBuiltEntry("two\nlines", "y", true)}));
  Outcome listed = RunTool(scratch, {"list", archive});
  ASSERT_EQ(listed.status, 0) << listed.err;
  // The lone lead byte is printed as the replacement character U+FFFD (bytes EF BF BD) and the
  // line feed as "?", so each entry stays on one line.
  EXPECT_NE(listed.out.find("\t\xEF\xBF\xBD/../secret\n"), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find("\ttwo?lines\n"), std::string::npos) << listed.out;
  EXPECT_EQ(LineCount(listed.out), 2u);
}

TEST(ArchiveTool, ErrorsAndUsage) {
  test::ScratchFolder scratch;
  const std::string damaged = scratch.Write("damaged.dat", std::string("vf\x66\0\0\0\xff\xff\xff\x7f", 10));
  struct Row {
    std::vector<std::string> args;
    int status;
    std::string err_start;
  };
  // Usage mistakes exit with 2, failures of a valid command with 1; each writes exactly one line
  // to standard error starting with "orva-archive: " and nothing to standard output.
  const std::vector<Row> rows = {
      {{}, 2, "orva-archive: no command given; usage:"},
      {{"list"}, 2, "orva-archive: list takes"},
      {{"frobnicate", "x"}, 2, "orva-archive: unknown command"},
      {{"cat", "a"}, 2, "orva-archive: cat takes"},
      {{"list", scratch.Path() + "missing.dat"}, 1, "orva-archive: " + scratch.Path() + "missing.dat: no such file"},
      {{"list", damaged}, 1, "orva-archive: damaged archive directory:"},
      {{"create", scratch.Path() + "x.dat", scratch.Path() + "nofolder"}, 1, "orva-archive: "},
  };
  for (const Row& row : rows) {
    Outcome outcome = RunTool(scratch, row.args);
    EXPECT_EQ(outcome.status, row.status) << outcome.err;
    EXPECT_EQ(outcome.err.rfind(row.err_start, 0), 0u) << outcome.err;
    EXPECT_EQ(LineCount(outcome.err), 1u) << outcome.err;
    EXPECT_EQ(outcome.out, "");
  }
  // A failed create leaves no output archive behind.
  EXPECT_FALSE(std::filesystem::exists(scratch.Path() + "x.dat"));
  Outcome version = RunTool(scratch, {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("orva-archive ", 0), 0u);
  // --help after a command still succeeds and prints the usage to standard output.
  Outcome help = RunTool(scratch, {"list", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("orva-archive create OUT INPUTDIR"), std::string::npos);
}

}  // namespace
}  // namespace orva
