// A title shipped as an executable with its archive appended: the player reads the title from the
// archive and looks for the install set beside it, as the original does when started without
// arguments.

#include <gtest/gtest.h>

#include <fstream>

#include "authoring/archive_builder.h"
#include "command_records_support.h"
#include "core/byte_writer.h"
#include "scenario/install_set.h"
#include "scenario/page_record.h"
#include "scenario/project_file.h"
#include "shell/shell_support.h"

namespace orva {
namespace {

// Writes in binary mode so that the program bytes reach the file unchanged.
void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The file holds the program bytes, then an archive, then a tail of the program's length and the
// marker oa. Because the archive directly follows the program, that length is where the archive
// begins. The archive holds the project and a start page that declares from_archive as 42.
std::string Executable() {
  ProjectFile project;
  project.title = "packed";
  project.start_page = "start.osb";
  PageRecord start;
  start.commands.push_back(test::VarNew("from_archive", 1, "42"));
  const std::string archive = BuildArchive(102, {MakeBuiltEntry("orva.opb", project.Write(), false),
                                                 MakeBuiltEntry("start.osb", WritePageRecord(start), false)});
  const std::string program = "MZ the player's own program bytes";
  ByteWriter tail;
  tail.I32(static_cast<int32_t>(program.size()));
  tail.Chars("oa");
  return program + archive + tail.Data();
}

// Without install.dat beside the executable, the player exits with status 1 and asks for a
// reinstall. Once an install set with the same title and installed set is written, the title runs.
// The dump written to standard output then holds from_archive as an int of 42.
TEST(ExecutableTitle, PlaysFromTheAppendedArchiveOnceTheInstallSetIsThere) {
  test::TemporaryFolder folder;
  const std::string exe = folder.Path() + "/GAME.EXE";
  Write(exe, Executable());
  const std::string player = std::string(ORVA_BINARY_DIR) + "/src/shell/orvaplayer";

  const test::ProgramRun without = test::RunProgram(player, {"--headless", exe});
  EXPECT_EQ(without.status, 1);
  EXPECT_EQ(without.err, "情報: インストールし直してください\n");

  TOrvaInstallSet install;
  install.title = "packed";
  install.installed = true;
  Write(folder.Path() + "/install.dat", install.Write());
  const test::ProgramRun run = test::RunProgram(player, {"--headless", "--frames", "3", "--dump-vars", "-", exe});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("{\"name\": \"from_archive\", \"type\": \"int\", \"dims\": [], \"values\": [42]"),
            std::string::npos)
      << run.out;
}

}  // namespace
}  // namespace orva
