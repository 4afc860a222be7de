// Archives stored as a resource of a title's executable: finding the resource through the PE
// headers, reading the archive in place, and refusing damaged program files with one message.

#include <gtest/gtest.h>

#include "authoring/archive_builder.h"
#include "core/byte_writer.h"
#include "core/error.h"
#include "resources/big_file_stream.h"
#include "resources/file_collection.h"
#include "resources/file_manager.h"
#include "resources/pe_resources.h"
#include "resources/program_archives.h"
#include "resources/program_builder.h"
#include "resources_support.h"

namespace orva {
namespace {

std::string ExtractedText(TVrFileCollection& table, std::string_view name) {
  MemoryStream out;
  table.Extract(name, out);
  return std::string(out.View());
}

std::optional<PeResourceLocation> Find(const std::string& bytes, std::string_view type, std::string_view name) {
  TQnBigMemoryStream stream;
  stream.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
  return FindPeResource(stream, type, name);
}

// The player takes the resource for an archive when its last two bytes are "vf".
const std::string kArchive =
    BuildArchive(102, {MakeBuiltEntry("a.txt", "alpha", false), MakeBuiltEntry("b.txt", "beta", true)}) + "vf";

TEST(ProgramResources, FindsNamedResourcesIgnoringCase) {
  const std::string program = BuildProgramWithResources(
      {{"DATA", "MADEWITH", "logo"}, {"BINTYPE", "DUMMY", kArchive}, {"BINTYPE", "OTHER", "x"}});
  const auto dummy = Find(program, "bintype", "Dummy");
  ASSERT_TRUE(dummy);
  EXPECT_EQ(program.substr(static_cast<size_t>(dummy->offset), static_cast<size_t>(dummy->size)), kArchive);
  const auto logo = Find(program, "DATA", "MADEWITH");
  ASSERT_TRUE(logo);
  EXPECT_EQ(program.substr(static_cast<size_t>(logo->offset), 4), "logo");
  EXPECT_FALSE(Find(program, "BINTYPE", "MADEWITH"));
  EXPECT_FALSE(Find(program, "ICON", "DUMMY"));
  // Not a program at all: no resources, no error.
  EXPECT_FALSE(Find("", "BINTYPE", "DUMMY"));
  EXPECT_FALSE(Find("MZ" + std::string(100, '\0'), "BINTYPE", "DUMMY"));
  EXPECT_FALSE(Find(kArchive, "BINTYPE", "DUMMY"));
}

// The archive is read where it lies in the program: its entries, a window onto one for media,
// and the manager's source, before an appended archive when the program carries both.
TEST(ProgramResources, ReadsTheResourceArchiveInPlace) {
  test::ScratchFolder folder;
  const std::string program = BuildProgramWithResources({{"BINTYPE", "DUMMY", kArchive}});
  const std::string appended =
      BuildArchive(102, {MakeBuiltEntry("a.txt", "appended", true), MakeBuiltEntry("c.txt", "gamma", true)});
  ByteWriter tail;
  tail.I32(static_cast<int32_t>(program.size()));
  tail.Chars("oa");
  const std::string both = folder.Write("Game.EXE", program + appended + tail.Data());
  const std::string resource_only = folder.Write("only.scr", program);

  TVrFileCollection table;
  table.OpenResource(both, "DUMMY", "BINTYPE");
  EXPECT_EQ(ExtractedText(table, "A.TXT"), "alpha");
  EXPECT_EQ(ExtractedText(table, "b.txt"), "beta");
  auto range = table.EntryRange("b.txt");
  ASSERT_TRUE(range);
  char bytes[8] = {};
  EXPECT_EQ(range->Read(bytes, 8), 4);
  EXPECT_EQ(std::string(bytes, 4), "beta");

  EXPECT_EQ(FindProgramArchives(both).resource, true);
  EXPECT_EQ(FindProgramArchives(both).appended, true);
  EXPECT_EQ(FindProgramArchives(resource_only).resource, true);
  EXPECT_EQ(FindProgramArchives(resource_only).appended, false);
  // A resource that does not end in "vf" is not taken for an archive.
  const std::string other =
      folder.Write("other.exe", BuildProgramWithResources({{"BINTYPE", "DUMMY", "not an archive"}}));
  EXPECT_EQ(FindProgramArchives(other).resource, false);

  FileManagerSetup setup;
  setup.cd_roots = std::vector<std::string>{};
  setup.temporary_parent = folder.Path();
  TVrFileManager manager(setup);
  manager.AddArchive("");
  EXPECT_EQ(manager.AddResourceArchive(both, "DUMMY", "BINTYPE"), 1);
  EXPECT_EQ(manager.AddArchive(both), 2);
  MemoryStream out;
  manager.Load(out, "a.txt");
  EXPECT_EQ(std::string(out.View()), "alpha");
  manager.Load(out, "c.txt");
  EXPECT_EQ(std::string(out.View()), "gamma");

  TVrFileCollection missing;
  try {
    missing.OpenResource(resource_only, "DUMMY", "DATA");
    ADD_FAILURE() << "no error";
  } catch (const EOrvaError& e) {
    EXPECT_STREQ(e.what(), "リソースが見つかりません");
  }
  // A module that cannot be opened gives an empty source without an error.
  TVrFileCollection absent;
  absent.OpenResource(folder.Path() + "absent.exe", "DUMMY", "BINTYPE");
  EXPECT_EQ(absent.Count(), 0);
}

// Damaged program files: every offset and count is checked against the file and the resource
// directory, and a directory that leads back to itself is refused.
TEST(ProgramResources, DamagedProgramFilesRaiseOneError) {
  // The built program: PE header at 0x40, optional header at 0x58 (resource directory entry at
  // 0xC8), section table at 0x138, the section at 0x200 holding the root directory (its type
  // entry's target at 0x214), the type's directory at +0x18 (name target at 0x22C), the name's
  // at +0x30 (language target at 0x244) and the data entry at +0x48 (0x248).
  const std::string program = BuildProgramWithResources({{"BINTYPE", "DUMMY", kArchive}});
  auto patched = [&](size_t offset, uint32_t value) {
    ByteWriter v;
    v.U32(value);
    std::string bytes = program;
    bytes.replace(offset, 4, v.Data());
    return bytes;
  };
  auto patched16 = [&](size_t offset, uint16_t value) {
    std::string bytes = program;
    bytes[offset] = static_cast<char>(value & 0xFF);
    bytes[offset + 1] = static_cast<char>(value >> 8);
    return bytes;
  };
  struct Case {
    std::string bytes;
    const char* message;
  };
  const Case cases[] = {
      {program.substr(0, 0x150), "the section table lies beyond the end of the file"},
      {program.substr(0, 0x220), "a section lies beyond the end of the file"},
      {patched16(0x46, 1000), "it declares 1000 sections"},
      {patched16(0x54, 0), "the optional header is missing"},
      {patched16(0x54, 60), "the optional header is cut short"},
      {patched16(0x58, 0x30B), "the optional header is of an unknown kind"},
      {patched(0xCC, 8), "a resource directory's header lies outside the resource directory"},
      {patched(0xC8, 0x9000), "a resource directory's header lies in no section"},
      {patched(0x214, 0x80000000u), "the resource directory loops"},
      {patched(0x22C, 0x80000000u | 0x18), "the resource directory loops"},
      {patched(0x214, 0x18), "a resource type has no names"},
      {patched(0x22C, 0x30), "a resource has no languages"},
      {patched(0x244, 0x80000000u | 0x48), "a resource's language holds a directory"},
      {patched16(0x20C, 0xFFFF), "a resource directory's entry table lies outside the resource directory"},
      {patched(0x248, 0x9000), "a resource's data lies in no section"},
      {patched(0x24C, 0x7FFFFFFF), "a resource's data runs past the data of its section"},
      {patched(0x148, 0x7FFFFFFF), "a section lies beyond the end of the file"},
  };
  for (const Case& c : cases) {
    try {
      Find(c.bytes, "BINTYPE", "DUMMY");
      ADD_FAILURE() << "no error for: " << c.message;
    } catch (const EOrvaError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("damaged program file: ") + c.message) << c.message;
    }
  }
}

}  // namespace
}  // namespace orva
