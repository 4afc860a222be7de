#pragma once
// TProject: the loaded title. It reads the project file, creates the status variables, finds the
// title's data when it was installed from discs, starts the start page, decides whether a file may
// be fetched or a disc must be asked for, and carries out save and load requests between frames.
// When it goes, it runs the exit page.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/frame_timing.h"
#include "resources/disc_drives.h"
#include "scenario/call_host.h"
#include "scenario/project_file.h"
#include "scenario/save_records.h"

namespace orva {

namespace platform {
class FileSystem;
class MessageBoxes;
}  // namespace platform
class SaveCaptionList;
class SaveRecords;
class SystemVariableRows;
class TCallMan;
class TDBManager;
class TParamCollection;
class TTimerList;
class TVrFileManager;

struct ProjectServices {
  TParamCollection& store;
  TVrFileManager& files;
  platform::MessageBoxes& message_boxes;
  const FrameTiming& timing;
  TTimerList& events;
  SystemVariableRows& rows;
  std::function<uint32_t()> system_ticks;
  // Called when the title is known (the window caption follows it).
  std::function<void(const std::string& sjis_title)> title_changed;
  // Asks the main window to close after the current turn.
  std::function<void()> request_close;
  // The record tables, whose game tables a Reset deletes; none in tools and tests without them.
  TDBManager* tables = nullptr;
  // The scene's part of a Reset: every component and event goes; none without a scene.
  std::function<void()> reset_scene = {};

  // The save data. Without locate_save a title keeps no save file (tools, tests of other parts).
  // Where the save file of the title is, from its project file (title and bytes).
  std::function<SaveFiles(const std::string& sjis_title, std::string_view project_file_bytes)> locate_save = {};
  // The files the save is written through; the machine's own when none.
  platform::FileSystem* file_system = nullptr;
  SaveCaptionList* captions = nullptr;
  SaveRecords* records = nullptr;
  // The DOS date-time stamped on new entries (the virtual clock's in headless runs); 0 when none.
  std::function<int32_t()> dos_time = {};
  // The player's log: failures the scenario is not told about.
  std::function<void(const std::string& line)> log = {};
};

class TProject final : public CallManagerHost, public DiscRequestHost {
 public:
  explicit TProject(ProjectServices services);
  // Runs the exit page; the call manager and the lists go with the project.
  ~TProject() override;

  // The start-up. installed_data_search: the player was started on the title's executable, so the
  // title's data may have to be found on its discs; executable_folder is that executable's folder.
  // Afterwards StopRequested tells whether the title can run.
  void Create(bool installed_data_search, const std::string& executable_folder);

  void RunFrame();
  // A pending load, then a pending save; true when a game was loaded.
  bool ProcessRequests();

  const ProjectFile& File() const { return file_; }
  const SaveFiles& SaveFilePaths() const { return save_files_; }

  // The save data (see project_save.cpp).
  void SaveGame(int32_t slot, const std::string& page, const std::string& caption, int32_t value);
  void LoadGame(int32_t slot);
  // Failures are logged, never reported to the scenario.
  void SaveStatus();
  void LoadStatus();
  void LoadSaveCaptions();
  // The entries themselves, without the file: what a save writes and a load reads. A failing game
  // load shows its message, sets StopRequested and returns false; the running game is untouched.
  std::string GameEntry(const std::string& caption, const std::string& page, int32_t value);
  bool LoadGameEntry(const std::string& bytes);
  std::string StatusEntry() const;
  // Raises EOrvaError for a damaged entry.
  void LoadStatusEntry(const std::string& bytes);
  const std::string& Title() const { return title_; }
  TCallMan* CallManager() const { return calls_.get(); }
  // Why the title could not start, for the player's one line on stderr; empty when the user was
  // told in a message box or nothing went wrong.
  const std::string& StartFailure() const { return start_failure_; }

  // CallManagerHost
  std::string ReadPageFile(const std::string& name) override;
  bool EnsureAvailable(const std::string& name) override;
  void RefuseOldPage(const std::string& name) override;
  TTimerList& Events() override;
  const FrameTiming& Timing() const override { return services_.timing; }
  void RequestSave(int32_t slot, const std::string& page, const std::string& caption, int32_t value) override;
  void RequestLoad(int32_t slot) override { pending_load_slot_ = slot; }
  void RequestClose() override;
  void ResetTitleState() override;

  // DiscRequestHost
  std::string ProjectTitle() override { return title_; }
  std::string DiskPrompt() override { return disk_prompt_; }
  std::string QuitPrompt() override { return quit_prompt_; }
  std::string ApplicationTitle() override { return title_; }
  std::optional<InstallSetIdentity> ReadInstallSet(const std::string& path) override;

 private:
  bool FindInstalledData(const std::string& executable_folder);
  bool ScanDiscs(const std::string& title);
  void CreateStatusVariables();
  void ReadReplacementDiskTable();
  std::string LoadFile(const std::string& name, int64_t max_bytes = INT64_MAX);
  void SetSaveCaption(int32_t slot, const std::string& caption);
  std::string AssembleSaveFile(const std::string& entry_name, const std::string& entry_bytes);
  void WriteSaveFile(const std::string& bytes);
  void FailLoad(const std::string& message, const std::string& cause);
  void Log(const std::string& line);

  ProjectServices services_;
  ProjectFile file_;
  std::string title_;
  std::string disk_prompt_;
  std::string quit_prompt_;
  std::unique_ptr<TCallMan> calls_;
  int32_t pending_load_slot_ = -1;
  int32_t pending_save_slot_ = -1;
  std::string pending_save_page_;
  std::string pending_save_caption_;
  int32_t pending_save_value_ = 0;
  std::string start_failure_;
  SaveFiles save_files_;
  std::unique_ptr<platform::FileSystem> own_file_system_;
  // The save file could not be read at start: it is never written over.
  bool save_unusable_ = false;
  bool status_failure_logged_ = false;
};

}  // namespace orva
