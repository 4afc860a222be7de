#pragma once
// The title's objects for one run and the frame turn that drives them: the file manager with the
// title's sources, the variable store with its system variables, the event queue and the project.
// Creation follows the main window's start-up; destruction its close, in the same order.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/frame_timing.h"
#include "scenario/event_queue.h"
#include "script/builtins/system_variable_rows.h"
#include "shell/frame_loop.h"
#include "shell/title_folder.h"

namespace orva {

namespace platform {
class Display;
struct Platform;
}  // namespace platform
class SceneFunctions;
class SceneSaveRecords;
class TFontPixelManager;
class TMosaCollection;
class TOrvaBaseList;
class TParamCollection;
class TProject;
class TScreenManager;
class SystemFunctionManager;
class TVrFileManager;

class PlayerSession final : public FrameSteps {
 public:
  PlayerSession(platform::Platform& platform, const TitleLocation& title);
  ~PlayerSession() override;

  // Creates the sources, the store and the project and starts the start page. False when the
  // title cannot run; failure() then says why when no message box has.
  bool Start();
  // The seed of the built-in functions' random generator; without one it comes from the clock.
  void SetRandomSeed(uint32_t seed) { seed_ = seed; }
  // Folders searched as discs besides the optical mounts.
  void SetDiscFolders(std::vector<std::string> folders) { disc_folders_ = std::move(folders); }
  // Font substitutions of the user's settings ("Windows face", "installed family"), UTF-8.
  void SetFontSubstitutes(std::vector<std::pair<std::string, std::string>> substitutes) {
    font_substitutes_ = std::move(substitutes);
  }
  // Where message boxes report each page they begin to show (one UTF-8 line each).
  void SetTextEcho(std::function<void(const std::string&)> echo) { text_echo_ = std::move(echo); }
  // The folder of the save file instead of the title folder or the title's data folder (--save-dir).
  void SetSaveFolder(std::string folder) { save_dir_ = std::move(folder); }
  const std::string& Failure() const { return failure_; }
  // After Start: the display the scene is shown on (the window, or the headless display). Makes
  // the screen manager, which presents every drawn frame from now on.
  void AttachDisplay(platform::Display& display);
  TScreenManager* Screen() { return screen_.get(); }
  // Full screen on (with the best listed mode: the window covers its display) or off; nothing
  // without a screen or a usable mode.
  void SetFullScreen(bool on);
  // The project's title (Shift-JIS) and whether it asks for sleeping between turns.
  std::string ProjectTitle() const;
  bool FrameSleep() const;
  int32_t ScreenWidth() const;
  int32_t ScreenHeight() const;
  // The title's id, once Start has read its project file.
  const std::string& TitleIdentifier() const { return title_id_; }

  FrameTiming& Timing() { return timing_; }
  TParamCollection& Store() { return *store_; }
  bool CloseRequested() const { return close_requested_; }

  // FrameSteps
  bool HasProject() const override { return project_ != nullptr; }
  void InputStep() override;
  void RunScenario() override;
  void UpdateScene() override;
  bool ProcessRequests() override;
  void Draw() override;

  // The scene, once Start has made it.
  TOrvaBaseList* Scene() { return scene_.get(); }
  // Which screen base the last drawing showed in front.
  int DrawnFront() const { return drawn_front_; }

  // An error that escaped a turn is shown (and logged) and the next turns run as usual.
  void ReportTurnError(const std::string& message);
  // A line in the title's log, with the local time.
  void Log(const std::string& line);

 private:
  void MakeImageCache();
  void RegisterDisplayRows();
  TFontPixelManager* MakeGlyphCache();

  platform::Platform& platform_;
  TitleLocation title_;
  FrameTiming timing_;
  std::unique_ptr<TVrFileManager> files_;
  std::unique_ptr<TParamCollection> store_;
  std::unique_ptr<SystemFunctionManager> functions_;
  std::optional<uint32_t> seed_;
  std::vector<std::string> disc_folders_;
  std::vector<std::pair<std::string, std::string>> font_substitutes_;
  std::function<void(const std::string&)> text_echo_;
  SystemVariableRows rows_;
  TTimerList events_;
  std::unique_ptr<TMosaCollection> image_cache_;
  std::unique_ptr<TFontPixelManager> glyph_cache_;
  std::unique_ptr<TOrvaBaseList> scene_;
  std::unique_ptr<SceneFunctions> scene_functions_;
  int drawn_front_ = 0;
  std::unique_ptr<SceneSaveRecords> save_records_;
  std::string save_dir_;
  std::string title_id_;
  std::string log_path_;
  std::unique_ptr<TProject> project_;
  std::unique_ptr<TScreenManager> screen_;
  std::string failure_;
  bool close_requested_ = false;
};

}  // namespace orva
