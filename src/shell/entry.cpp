#include "shell/entry.h"

#include <new>
#include <ostream>

#include "core/error.h"
#include "core/exit_files.h"
#include "images/surface_copy.h"
#include "platform/environment.h"
#include "platform/font_matcher.h"
#include "platform/instance_lock.h"
#include "resources/local_files.h"
#include "shell/command_line.h"
#include "shell/places.h"
#include "shell/player_mode.h"
#include "shell/title_folder.h"
#include "shell/title_program.h"
#include "shell/title_sources.h"
#include "shell/user_settings.h"
#include "text/font_names.h"

namespace orva {

namespace {

// Module finalisation: files that built-in functions asked to remove at exit.
struct ExitFileRemover {
  ~ExitFileRemover() {
    for (const std::string& path : TakeFilesToDeleteAtExit()) RemoveLocalFileQuietly(path);
  }
};

// The font substitutions as they resolve on this machine, one "name<TAB>family<TAB>file" line each.
int PrintFontMap(const UserSettings& settings, std::ostream& out) {
  const auto matcher = platform::CreateFontconfigMatcher();
  FontNames names(*matcher);
  for (const auto& [windows_name, family] : settings.font_substitutes) names.AddSubstitute(windows_name, family);
  for (const std::string& row : names.Describe()) out << row << "\n";
  return 0;
}

}  // namespace

int RunPlayer(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ExitFileRemover remove_exit_files_last;
  auto parsed = ParseCommandLine(args);
  if (auto* error = std::get_if<CommandLineError>(&parsed)) {
    err << "orvaplayer: " << error->message << " (see orvaplayer --help)\n";
    return 2;
  }
  const PlayerOptions& options = std::get<PlayerOptions>(parsed);
  if (options.help) {
    out << PlayerUsage();
    return 0;
  }
  if (options.version) {
    out << "orvaplayer " << ORVA_VERSION << "\n";
    return 0;
  }

  // Surfaces load layered images through the images' loader.
  RegisterLayeredImageLoader();
  try {
    const std::string settings_path = UserSettingsPath();
    const UserSettings settings = LoadUserSettings(settings_path);
    for (const std::string& problem : settings.problems)
      err << "orvaplayer: " << settings_path << ":" << problem << "\n";
    if (options.font_map) return PrintFontMap(settings, out);
    if (options.where) {
      const TitleLocation title = ChooseTitleProgram(LocateTitle(options.title_argument, platform::CurrentDirectory()));
      out << PlacesText(PlacesOf(title.folder, ReadTitleId(title), options.save_dir), options.json);
      return 0;
    }
    const bool config_mode = options.title_argument && IsConfigArgument(*options.title_argument);
    // Two configuration dialogs cannot be open at once while a dialog and a running player can.
    TitleLocation title = LocateTitle(options.title_argument, platform::CurrentDirectory());
    if (!config_mode) title = ChooseTitleProgram(title);
    // The folder itself is guarded, however it is spelt: its canonical path, letter case kept.
    const std::string key = config_mode ? "config" : TitleLockKey(title.folder);
    auto guard = platform::InstanceLock::TryAcquire(key);
    if (guard.outcome == platform::InstanceLock::Outcome::kHeldElsewhere) {
      // The original ends silently here; a script would take that for success.
      err << "orvaplayer: another player is already running the title in '" << title.folder << "'\n";
      return 1;
    }
    if (config_mode) {
      err << "orvaplayer: the configuration dialog is not part of this build yet\n";
      return 1;
    }
    return RunPlayerMode(options, settings, title, out, err);
  } catch (const EOrvaError& e) {
    err << "orvaplayer: " << e.what() << "\n";
    return 1;
  } catch (const std::bad_alloc&) {
    // What a title makes us hold is bounded; this is the machine running short.
    err << "orvaplayer: out of memory\n";
    return 1;
  }
}

}  // namespace orva
