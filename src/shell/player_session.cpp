/*
 * Builds and tears down the objects of one title run, and carries out the frame steps that
 * FrameLoop calls. Start makes the file manager with the title's sources, the variable store wired
 * to the system-variable rows, the scene, the built-in functions and the project, whose Create
 * starts the title; the image cache follows once the screen size is known. Many of these objects
 * hold lambdas capturing this, and those lambdas check members such as project_ and screen_ that
 * may still be null. AttachDisplay must follow a successful Start, and the destructor releases
 * everything in a fixed order.
 */
#include "shell/player_session.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "components/component_commands.h"
#include "components/orva_history.h"
#include "components/scene.h"
#include "components/scene_functions.h"
#include "components/scene_save_records.h"
#include "components/text_commands.h"
#include "core/encoding.h"
#include "core/error.h"
#include "core/limits.h"
#include "core/stop_flag.h"
#include "images/mosa_collection.h"
#include "platform/font_matcher.h"
#include "platform/log_file.h"
#include "platform/platform.h"
#include "render/screen_manager.h"
#include "resources/file_manager.h"
#include "resources/local_files.h"
#include "resources/stream.h"
#include "scenario/call_manager.h"
#include "scenario/command_table.h"
#include "scenario/install_set.h"
#include "scenario/project.h"
#include "script/builtins/function_manager.h"
#include "script/builtins/installed_fonts.h"
#include "script/builtins/player_rows.h"
#include "script/param_collection.h"
#include "shell/places.h"
#include "shell/title_sources.h"
#include "text/font_pixel_manager.h"

namespace orva {
namespace {

// A local time as a DOS date-time: the date in the high 16 bits, the clock (two-second steps) in the low.
int32_t DosDateTime(const platform::LocalDateTime& t) {
  // Times before 1980 give the DOS epoch, 1980-01-01 00:00:00: year offset 0, month 1, day 1 and a
  // zero clock.
  if (t.year < 1980) return (1 << 5 | 1) << 16;
  // Seven bits of year offset cap the year at 2107; for 2024-03-15 the date is (44<<9)|(3<<5)|15 =
  // 22639.
  const uint32_t date = static_cast<uint32_t>(((std::min(t.year, 2107) - 1980) << 9) | (t.month << 5) | t.day);
  // Seconds are halved into five bits, with a second of 60 counted as 59 first; 13:45:30 gives
  // (13<<11)|(45<<5)|15 = 28079.
  const uint32_t time = static_cast<uint32_t>((t.hour << 11) | (t.minute << 5) | (std::min(t.second, 59) / 2));
  return static_cast<int32_t>(date << 16 | time);
}

std::string WithSlash(std::string folder) {
  // An empty folder stays empty, so a blank folder never becomes "/".
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

PlayerSession::PlayerSession(platform::Platform& platform, const TitleLocation& title)
    : platform_(platform), title_(title) {}

PlayerSession::~PlayerSession() {
  // Closing: the project (which runs the exit page) first, then the store.
  SetStopRequested(true);
  project_.reset();
  screen_.reset();
  functions_.reset();
  // The store holds a pointer to rows_, so it is detached before the store is freed.
  if (store_) store_->SetSystemHost(nullptr);
  store_.reset();
  scene_functions_.reset();
  scene_.reset();
  image_cache_.reset();
  glyph_cache_.reset();
  ClearCommandMakers();
  // The process-wide file manager pointer is cleared before files_ is freed.
  SetProcessFileManager(nullptr);
  files_.reset();
}

bool PlayerSession::Start() {
  const std::string folder = WithSlash(title_.folder);
  // The player's own log of an earlier run goes.
  RemoveLocalFileQuietly(folder + "orvaplay.log");

  FileManagerSetup setup;
  setup.message_boxes = platform_.message_boxes.get();
  setup.extra_disc_roots = disc_folders_;
  files_ = std::make_unique<TVrFileManager>(setup);
  // Registered process-wide before any source is added; the destructor clears it again.
  SetProcessFileManager(files_.get());
  const bool from_executable = !title_.executable.empty();
  try {
    // A source that cannot be added ends Start with its message in failure_, before any store or
    // scene exists.
    AddTitleSources(*files_, title_);
  } catch (const EOrvaError& e) {
    failure_ = e.what();
    return false;
  }

  store_ = std::make_unique<TParamCollection>();
  // System variables are read and written through rows_, which is filled in below and later by
  // RegisterDisplayRows.
  store_->SetSystemHost(&rows_);
  scene_ = std::make_unique<TOrvaBaseList>(events_);
  scene_->SetVariableStore(store_.get());
  // The glyph cache is made on demand by MakeGlyphCache, not here.
  scene_->SetGlyphCacheSource([this] { return MakeGlyphCache(); });
  scene_functions_ = std::make_unique<SceneFunctions>(*scene_);
  RegisterSceneRows(rows_, *scene_);
  RegisterHistoryRows(rows_, *scene_);
  scene_->SetTextEcho(text_echo_);
  // The history finds the text of a command again through the page, as the call manager loads it.
  scene_->History().SetCommandText([this](const std::string& page, int32_t command) -> std::optional<std::string> {
    // Before the project exists, or while it has no call manager, the command's text is unknown.
    if (!project_ || project_->CallManager() == nullptr) return std::nullopt;
    return TextInsGlyphs(*project_->CallManager()->LoadPage(page), command);
  });
  RegisterComponentCommands(*scene_);
  BuiltinServices builtins;
  builtins.scene = scene_functions_.get();
  builtins.files = files_.get();
  builtins.urls = platform_.url_opener.get();
  builtins.available = [this](const std::string& name) {
    // Before the project is made, a name is available when the file manager has it.
    return project_ ? project_->EnsureAvailable(name) : files_->Exists(name);
  };
  builtins.title_folder = folder;
  builtins.display_mode = [this](int32_t index) -> std::optional<platform::DisplayMode> {
    platform::DisplayMode mode;
    if (!screen_ || !screen_->Mode(index, mode)) return std::nullopt;
    return mode;
  };
  builtins.add_installed_name = [folder](const std::string& name) { return AddNameToInstallSet(folder, name); };
  functions_ = std::make_unique<SystemFunctionManager>(*store_, std::move(builtins),
                                                       seed_.value_or(platform_.clock->TickCount()));
  RegisterClockRows(rows_, *platform_.clock, [this] { return timing_.play_time; });
  RegisterFontRows(rows_, [this] {
    return platform_.fonts ? ListInstalledJapaneseFonts(*platform_.fonts) : std::vector<InstalledFont>();
  });

  ProjectServices services{*store_,
                           *files_,
                           *platform_.message_boxes,
                           timing_,
                           events_,
                           rows_,
                           [this] { return platform_.clock->TickCount(); },
                           nullptr,
                           [this] { close_requested_ = true; },
                           &functions_->Tables(),
                           [this] {
                             scene_->Reset();
                             scene_->History().Clear();
                           }};
  save_records_ = std::make_unique<SceneSaveRecords>(*scene_);
  services.records = save_records_.get();
  services.captions = &functions_->SaveCaptions();
  // The project calls this once it has read its title; it fixes the title id and the log path, so
  // Log writes nothing before it runs.
  services.locate_save = [this, folder](const std::string& sjis_title, std::string_view project_bytes) {
    title_id_ = TitleId(sjis_title, project_bytes);
    log_path_ = PlacesOf(folder, title_id_, save_dir_).log;
    return LocateSaveFile(folder, title_id_, save_dir_);
  };
  services.dos_time = [this] { return DosDateTime(platform_.clock->Now()); };
  services.log = [this](const std::string& line) { Log(line); };
  project_ = std::make_unique<TProject>(std::move(services));
  // The file manager gets the project as its disc host.
  files_->SetDiscHost(project_.get());
  try {
    project_->Create(from_executable, folder);
  } catch (const EOrvaError& e) {
    // An error from Create is shown in a warning box and becomes a stop request, which the check
    // below handles.
    platform_.message_boxes->Show({"警告", e.what(), platform::MessageIcon::kWarning, platform::MessageButtons::kOk});
    SetStopRequested(true);
  }
  // This also catches a stop raised during Create without an exception.
  if (StopRequested()) {
    failure_ = project_->StartFailure();
    return false;
  }
  try {
    // The scene takes the project file's screen size; a size it refuses fails Start.
    scene_->SetSize(project_->File().screen_width, project_->File().screen_height);
  } catch (const EOrvaError& e) {
    failure_ = e.what();
    return false;
  }
  // The image cache needs the project file's image key, so it can only be made after Create.
  MakeImageCache();
  save_records_->ImageCacheMade();
  return true;
}

void PlayerSession::MakeImageCache() {
  MosaSource source;
  source.read = [this](const std::string& name) -> std::optional<std::string> {
    // A missing picture gives nullopt rather than an error; a present one is read up to
    // kMaxPictureFileBytes.
    if (!files_->Exists(name)) return std::nullopt;
    MemoryStream contents;
    files_->Load(contents, name, limits::kMaxPictureFileBytes);
    return std::string(contents.View());
  };
  // Messages arrive in CP932 and are written to standard error as UTF-8.
  source.log = [](const std::string& line) { std::cerr << "orvaplayer: " << Cp932ToUtf8(line) << '\n'; };
  source.key = project_->File().image_key;
  image_cache_ = std::make_unique<TMosaCollection>(std::move(source));
  scene_->SetImageCache(image_cache_.get());
}

TFontPixelManager* PlayerSession::MakeGlyphCache() {
  // The one glyph cache of the run, made when text is first drawn. Without fontconfig's
  // configuration nothing can draw text; the title still runs and its captions show nothing.
  try {
    glyph_cache_ = TFontPixelManager::create(platform::CreateFontconfigMatcher());
  } catch (const EOrvaError& e) {
    std::cerr << "orvaplayer: " << e.what() << '\n';
    // When create throws, glyph_cache_ is left unchanged and the caller gets nullptr.
    return nullptr;
  }
  // Only substitutes set before the cache is made reach it; later SetFontSubstitutes calls do not
  // change it.
  for (const auto& [windows_name, family] : font_substitutes_)
    glyph_cache_->Names().AddSubstitute(windows_name, family);
  glyph_cache_->SetLog([](const std::string& line) { std::cerr << "orvaplayer: " << line << '\n'; });
  return glyph_cache_.get();
}

// Input uses the time elapsed since the last frame, as held in timing_.
void PlayerSession::InputStep() { scene_->InputStep(timing_.frame_elapsed); }

void PlayerSession::RunScenario() { project_->RunFrame(); }

void PlayerSession::UpdateScene() { scene_->Update(); }

void PlayerSession::AttachDisplay(platform::Display& display) {
  // This dereferences project_, so it is valid only after Start has returned true.
  const ProjectFile& file = project_->File();
  screen_ = std::make_unique<TScreenManager>(display, file.screen_width, file.screen_height, file.full_screen_width,
                                             file.full_screen_height);
  // The display rows are registered here because they are backed by screen_.
  RegisterDisplayRows();
}

void PlayerSession::SetFullScreen(bool on) {
  // Nothing happens when there is no screen or it is already in the requested state.
  if (!screen_ || on == screen_->FullScreen()) return;
  if (!on) {
    // Mode -1 leaves full screen.
    screen_->SetMode(-1);
  } else if (screen_->BestMode() >= 0) {
    screen_->SetMode(screen_->BestMode());
  }
}

void PlayerSession::RegisterDisplayRows() {
  SystemVariableRows::Row full_screen;
  // Without a screen, full screen reads false and the two mode rows below read 0.
  full_screen.read = [this](int32_t, SystemValue& out) { out.bool_value = screen_ && screen_->FullScreen(); };
  full_screen.write = [this](int32_t, const SystemValue& v) { SetFullScreen(v.bool_value); };
  rows_.SetRow(SV_FULLSCR, full_screen);
  SystemVariableRows::Row count;
  count.read = [this](int32_t, SystemValue& out) { out.int_value = screen_ ? screen_->ModeCount() : 0; };
  rows_.SetRow(SV_DISPLAYMODECOUNT, count);
  SystemVariableRows::Row index;
  index.read = [this](int32_t, SystemValue& out) { out.int_value = screen_ ? screen_->BestMode() : 0; };
  index.write = [this](int32_t, const SystemValue& v) {
    if (!screen_) return;
    // The choice is stored as the best mode either way, so a later SetFullScreen(true) uses it.
    screen_->SetBestMode(v.int_value);
    // Applied at once when in full screen; the display's own mode never changes.
    if (screen_->FullScreen()) screen_->SetMode(v.int_value);
  };
  rows_.SetRow(SV_DISPLAYMODEINDEX, index);
}

std::string PlayerSession::ProjectTitle() const { return project_ ? project_->Title() : std::string(); }
bool PlayerSession::FrameSleep() const { return project_ && project_->File().frame_sleep; }
int32_t PlayerSession::ScreenWidth() const { return scene_ ? scene_->Width() : 0; }
int32_t PlayerSession::ScreenHeight() const { return scene_ ? scene_->Height() : 0; }

void PlayerSession::Draw() {
  scene_->Draw();
  // The front index is recorded before presenting, so screenshots read the same base that was
  // shown.
  drawn_front_ = scene_->FrontIndex();
  if (screen_) {
    TOrvaBase& front = scene_->FrontBase();
    // Only the front base's dirty rectangles are presented.
    screen_->Present(front.Surface(), front.Dirty().Rects());
  }
  // Dirty areas are cleared even with no screen attached, so each frame starts with a fresh set.
  scene_->ClearDirty();
}

bool PlayerSession::ProcessRequests() { return project_->ProcessRequests(); }

void PlayerSession::Log(const std::string& line) {
  // Nothing is logged until locate_save has set the log path during Create.
  if (log_path_.empty()) return;
  const platform::LocalDateTime t = platform_.clock->Now();
  char stamp[32];
  // An example stamp is "2024-03-15 13:45:30 ", which is twenty characters and fits the 32-byte
  // buffer for four-digit years.
  std::snprintf(stamp, sizeof(stamp), "%04d-%02d-%02d %02d:%02d:%02d ", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  platform::AppendLogLine(log_path_, stamp + line);
}

void PlayerSession::ReportTurnError(const std::string& message) {
  Log(message);
  // The caption is the project's title converted from Shift-JIS, or "OrvaPlayer" when no project
  // exists.
  const std::string caption = project_ ? Cp932ToUtf8(project_->Title()) : std::string("OrvaPlayer");
  platform_.message_boxes->Show({caption, message, platform::MessageIcon::kError, platform::MessageButtons::kOk});
}

}  // namespace orva
