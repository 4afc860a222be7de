// orva-title: builds a runnable title folder from its source form, and describes project files.

#include <iostream>
#include <string>
#include <vector>

#include "authoring/project_source.h"
#include "common/tool_main.h"
#include "resources/local_files.h"
#include "scenario/project_file.h"
#include "title_build.h"

namespace {

const char kUsage[] = "usage: orva-title build SRC OUT [--pack] | describe orva.opb";

// The file names given here (project.txt, orva.opb, game.dat) and the picture and regions forms
// are the ones Build and the listing parsers use, so the text must change along with them.
const char kHelp[] =
    "Usage: orva-title build SRC OUT [--pack]\n"
    "       orva-title describe orva.opb\n"
    "\n"
    "build makes the title folder OUT from the source folder SRC: SRC/project.txt becomes\n"
    "OUT/orva.opb, every NAME.page listing (the form orva-page dis prints) becomes NAME.osb, every\n"
    "NAME.picture listing a layered image NAME.mos, every NAME.regions listing a map file NAME.map,\n"
    "and every other file is copied as it is, keeping sub-folders. With --pack everything but orva.opb\n"
    "goes into the archive OUT/game.dat instead. OUT is replaced as a whole: the new folder is made\n"
    "beside it and takes its place in one step. OUT may not lie inside SRC.\n"
    "\n"
    "A picture listing (one statement a line, '#' starts a comment):\n"
    "  size W H [alpha]     first; with alpha every pixel starts transparent, else black\n"
    "  frame [DELAY]        starts a frame shown DELAY ms (default 100)\n"
    "  fill X Y W H COLOR   COLOR is RRGGBB, or RRGGBBAA with alpha\n"
    "A regions listing, one region a line in the map's order:\n"
    "  rect NAME L T R B | ellipse NAME L T R B | polygon NAME X Y X Y ...\n"
    "  (rectangles and ellipses hold their right and bottom edges)\n"
    "\n"
    "describe prints a project file in the form of project.txt.\n";

// args[0] is read unchecked, so at least one argument is expected.
void Run(const std::vector<std::string>& args) {
  // "--pack" counts only as the fourth word: "build --pack SRC OUT" also has four words, but
  // args[3] is OUT, so it is a usage error.
  if (args[0] == "build" && (args.size() == 3 || (args.size() == 4 && args[3] == "--pack"))) {
    // Size 4 can only reach this point with "--pack" as args[3], so the count alone picks packed
    // output.
    orva::title_tool::Build(args[1], args[2],
                            args.size() == 4 ? orva::title_tool::Packing::kPacked : orva::title_tool::Packing::kLoose);
  } else if (args[0] == "describe" && args.size() == 2) {
    // describe runs the opposite way to build: the binary project file is parsed and printed on
    // stdout as project.txt source.
    std::cout << orva::WriteProjectSource(orva::ProjectFile::Read(orva::ReadLocalFile(args[1])));
  } else {
    // Wrong verbs and wrong counts end in UsageError, which ToolMain reports.
    throw orva::tool::UsageError("unknown command or wrong number of arguments");
  }
}

}  // namespace

int main(int argc, char** argv) { return orva::tool::ToolMain({"orva-title", kUsage, kHelp}, argc, argv, Run); }
