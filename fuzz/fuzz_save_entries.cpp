// Game and status entries of the save file, read by a running project. The first byte chooses
// the entry. A game entry that fails must leave the running game as it was; one that loads must
// write back an entry that loads again and writes the same bytes, and the game must run a frame.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "components/scene.h"
#include "components/scene_save_records.h"
#include "core/error.h"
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orva;
  if (size < 1) return 0;
  const bool status_entry = (data[0] & 1) != 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string& folder = fuzz::SaveTitleFolder();

  SetStopRequested(false);
  std::ostringstream messages;
  platform::StreamMessageBoxes boxes(messages);
  FileManagerSetup setup;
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
  {
    ProjectServices services{store, files, boxes, timing, events, rows, [] { return 0u; }, nullptr, nullptr, &tables};
    services.records = &records;
    services.captions = &captions;
    TProject project(std::move(services));
    project.Create(false, folder);
    if (StopRequested()) std::abort();  // the title itself must start
    project.RunFrame();
    if (status_entry) {
      try {
        project.LoadStatusEntry(bytes);
      } catch (const EOrvaError&) {
      }
      if (project.StatusEntry().empty()) std::abort();
    } else {
      const std::string before = project.GameEntry("c", "", 0);
      if (!project.LoadGameEntry(bytes)) {
        if (project.GameEntry("c", "", 0) != before) std::abort();  // a failed load changes nothing
      } else {
        const std::string first = project.GameEntry("c", "", 0);
        SetStopRequested(false);
        if (!project.LoadGameEntry(first)) std::abort();
        if (project.GameEntry("c", "", 0) != first) std::abort();
        project.RunFrame();
        scene.Update();
      }
    }
    SetStopRequested(false);
  }
  store.SetSystemHost(nullptr);
  return 0;
}
