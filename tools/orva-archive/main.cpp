// orva-archive: list, read, extract and create the player's archives.

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "archive_commands.h"
#include "common/tool_main.h"
#include "core/error.h"
#include "resources/folder_archive.h"

namespace {

// One line holding every command form; ToolMain appends it after each usage error.
constexpr const char* kUsage =
    "usage: orva-archive list [--json] PATH | cat PATH NAME | extract [--force] PATH OUTDIR | create OUT INPUTDIR";

constexpr const char* kHelp =
    "orva-archive - list, read, extract and create OrvaPlayer archives\n"
    "\n"
    "  orva-archive list [--json] PATH   entries in directory order: size, stored (0|1), CRC, name\n"
    "  orva-archive cat PATH NAME        one entry's contents (inflated) to standard output\n"
    "  orva-archive extract [--force] PATH OUTDIR\n"
    "                                    every entry into OUTDIR (\"\\\" in names becomes \"/\"); existing\n"
    "                                    files are replaced only with --force\n"
    "  orva-archive create OUT INPUTDIR  a version-102 archive of every regular file under INPUTDIR\n"
    "\n"
    "PATH is an archive file (split volumes name.001... and a .ext companion directory are honoured)\n"
    "or a program (.exe/.scr) with an appended archive or one stored as its \"DUMMY\" resource.\n"
    "Names are shown and taken as UTF-8.\n"
    "Exit status: 0 success, 1 error, 2 usage error.\n";

// ToolMain has already refused an empty argument list, so args[0] always exists and holds the
// command.
void Run(const std::vector<std::string>& args) {
  using orva::tool::UsageError;
  const std::string& command = args[0];
  if (command == "list") {
    // --json is accepted only directly after the command, so "list --json" with no PATH is refused
    // rather than taken as a path.
    if (args.size() == 3 && args[1] == "--json") {
      orva::archive_tool::List(args[2], true, std::cout);
    } else if (args.size() == 2 && args[1] != "--json") {
      orva::archive_tool::List(args[1], false, std::cout);
    } else {
      throw UsageError("list takes [--json] PATH");
    }
  } else if (command == "cat") {
    if (args.size() != 3) throw UsageError("cat takes PATH NAME");
    orva::archive_tool::Cat(args[1], args[2], std::cout);
  } else if (command == "extract") {
    // Replacing needs exactly four arguments with --force first. PATH and OUTDIR are always the
    // last two arguments, with or without it.
    const bool force = args.size() == 4 && args[1] == "--force";
    if (args.size() != 3 + (force ? 1 : 0)) throw UsageError("extract takes [--force] PATH OUTDIR");
    // Nothing from the archive is written until every name and its way into OUTDIR have been
    // checked.
    orva::archive_tool::Extract(
        args[args.size() - 2], args[args.size() - 1],
        force ? orva::archive_tool::ExtractMode::kReplaceExisting : orva::archive_tool::ExtractMode::kKeepExisting);
  } else if (command == "create") {
    // OUT is written from every regular file found under INPUTDIR.
    if (args.size() != 3) throw UsageError("create takes OUT INPUTDIR");
    orva::WriteFolderArchive(args[1], args[2]);
  } else {
    // Unknown commands exit with status 2 and the usage line, like other argument mistakes.
    throw UsageError("unknown command \"" + command + "\"");
  }
}

}  // namespace

// ToolMain handles --help, --version, the exit status and error messages around Run.
int main(int argc, char** argv) { return orva::tool::ToolMain({"orva-archive", kUsage, kHelp}, argc, argv, Run); }
