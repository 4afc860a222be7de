// Seeds for fuzz_save_entries: game entries written by a running project (fresh, and standing in a
// command with progress, with a continuation page) and status entries of versions 0, 101 and 103.
#include <fstream>
#include <sstream>

#include "components/scene.h"
#include "components/scene_save_records.h"
#include "core/frame_timing.h"
#include "core/stop_flag.h"
#include "platform/headless/stderr_message_boxes.h"
#include "resources/file_manager.h"
#include "save_entries_title.h"
#include "scenario/event_queue.h"
#include "scenario/project.h"
#include "script/builtins/record_table_manager.h"
#include "script/builtins/save_captions.h"
#include "script/builtins/system_variable_rows.h"
#include "script/param_collection.h"

int main(int argc, char** argv) {
  using namespace orva;
  if (argc < 2) return 2;
  const std::string out = argv[1];
  // Projects and files are read from the shared title folder, while the seeds go to out.
  const std::string& folder = fuzz::SaveTitleFolder();
  std::ostringstream messages;
  platform::StreamMessageBoxes boxes(messages);
  FileManagerSetup setup;
  // The list of CD roots is empty, so only the base folder below is given.
  setup.cd_roots = std::vector<std::string>{};
  TVrFileManager files(setup);
  files.SetBaseFolder(folder + "/");
  TParamCollection store;
  SystemVariableRows rows;
  store.SetSystemHost(&rows);
  FrameTiming timing;
  TTimerList events;
  TDBManager tables;
  TOrvaBaseList scene(events);
  scene.SetVariableStore(&store);
  SceneSaveRecords records(scene);
  SaveCaptionList captions;
  // The stop flag is cleared before the project runs.
  SetStopRequested(false);
  {
    ProjectServices services{store, files, boxes, timing, events, rows, [] { return 0u; }, nullptr, nullptr, &tables};
    services.records = &records;
    services.captions = &captions;
    TProject project(std::move(services));
    project.Create(false, folder);
    const auto put = [&](const std::string& name, char kind, const std::string& entry) {
      // Each file is a kind byte, 0 for game and 1 for status, followed by the entry.
      std::ofstream(out + "/" + name, std::ios::binary) << kind << entry;
    };
    put("game-fresh", 0, project.GameEntry("fresh", "", 0));
    // One frame runs between the two game entries, giving the waiting entry.
    project.RunFrame();
    put("game-waiting", 0, project.GameEntry("waiting", "other.osb", 1));
    const std::string status = project.StatusEntry();
    put("status-103", 1, status);
    // Version 0 has no marker and ends after the read marks; 101 adds the Mode byte.
    put("status-101", 1, "Status101" + status.substr(9, status.size() - 9 - 8));
    put("status-0", 1, status.substr(9, status.size() - 9 - 9));
  }
  // rows is declared after store and so is destroyed first, which is why the store's pointer to it
  // is cleared here.
  store.SetSystemHost(nullptr);
  return 0;
}
