/*
 * Shared entry point for the command-line tools. It answers --help and --version first, then runs
 * the tool's command function and turns what it throws into exit status 2 for usage errors and 1
 * for other failures, with a single message line on standard error.
 */
#include "common/tool_main.h"

#include <exception>
#include <iostream>
#include <new>

#include "core/error.h"

namespace orva::tool {

int ToolMain(const ToolInfo& info, int argc, char** argv, const ToolCommands& commands) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  // --help or --version anywhere among the arguments wins, even after a command or its operands.
  for (const std::string& arg : args) {
    if (arg == "--help") {
      std::cout << info.help;
      return 0;
    }
    if (arg == "--version") {
      std::cout << info.name << " " << ORVA_VERSION << "\n";
      return 0;
    }
  }
  try {
    if (args.empty()) throw UsageError("no command given");
    commands(args);
    // A failed write to standard output, such as a closed pipe, surfaces only through the stream
    // state, so it is checked here and reported with status 1.
    std::cout.flush();
    if (!std::cout) throw EOrvaError("cannot write to standard output");
    return 0;
  } catch (const UsageError& e) {
    std::cerr << info.name << ": " << e.what() << "; " << info.usage << "\n";
    return 2;
  } catch (const std::bad_alloc&) {
    std::cerr << info.name << ": out of memory\n";
    return 1;
  } catch (const std::exception& e) {
    // One line, whatever the message holds.
    std::string message = e.what();
    for (char& c : message) {
      if (c == '\n' || c == '\r') c = ' ';
    }
    std::cerr << info.name << ": " << message << "\n";
    return 1;
  }
}

}  // namespace orva::tool
