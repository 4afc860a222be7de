// The save file: one entry per saved game ("GAMESAVEDATA<slot>") and one status entry
// ("STATUSSAVEDATA"), in an archive of version 102 that is assembled in memory from the file on
// disk plus the new entry and then replaces the file whole and durably.

#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/encoding.h"
#include "core/error.h"
#include "core/limits.h"
#include "core/stop_flag.h"
#include "platform/durable_file.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "resources/big_stream.h"
#include "resources/file_collection.h"
#include "resources/local_files.h"
#include "resources/stream.h"
#include "scenario/call_manager.h"
#include "scenario/project.h"
#include "scenario/save_records.h"
#include "script/builtins/record_table_manager.h"
#include "script/builtins/save_captions.h"
#include "script/param_collection.h"

namespace orva {
namespace {

constexpr std::string_view kGameEntryPrefix = "GAMESAVEDATA";
constexpr std::string_view kStatusEntryName = "STATUSSAVEDATA";
constexpr int32_t kGameEntryVersion = 134;
constexpr int32_t kOldestGameEntryVersion = 107;
constexpr int32_t kStatusVersion = 103;
// The largest entry a save file may unpack to: far above any real game, far below the machine.
constexpr int64_t kMaxSaveEntryBytes = int64_t{256} << 20;

const char* const kOldFormatMessage =
    "セーブファイルの形式が古いため読めません\r\nsave.dat を削除してから実行してください";
const char* const kUnusableMessage = "このセーブデータは使用できません\r\n終了してください";

// A decimal number as the original's conversion with a default reads it: an optional sign and
// digits that fit 32 bits; nothing otherwise.
std::optional<int32_t> DecimalNumber(std::string_view text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return std::nullopt;
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
    if (value > int64_t{1} << 31) return std::nullopt;
  }
  value = negative ? -value : value;
  if (value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(value);
}

std::string GameEntryName(int32_t slot) { return std::string(kGameEntryPrefix) + std::to_string(slot); }

// The table of the save file at path; an empty table when there is no file. Raises EOrvaError
// naming the file when it is damaged.
std::unique_ptr<TVrFileCollection> OpenSaveTable(const std::string& path) {
  auto table = std::make_unique<TVrFileCollection>();
  if (path.empty() || !IsRegularFile(path)) return table;
  try {
    table->Open(path);
  } catch (const EOrvaError& e) {
    throw EOrvaError(Cp932ToUtf8(path) + ": " + e.what());
  }
  return table;
}

// An entry's contents from the archive itself (never a loose file of the folder by that name).
std::string ExtractEntry(TVrFileCollection& table, const TVrFile& entry) {
  MemoryStream data;
  table.ReadStoredData(entry, data);
  TVrFileCollection::InflateEntry(entry, data, kMaxSaveEntryBytes);
  return std::string(data.View());
}

const TVrFile* FindEntry(const TVrFileCollection& table, std::string_view name) {
  const TVrFile* entry = table.FindFile(name);
  // Names ignore case in archives; the save's own names are compared exactly.
  return entry != nullptr && entry->Name() == name ? entry : nullptr;
}

}  // namespace

void TProject::Log(const std::string& line) {
  if (services_.log) services_.log(line);
}

void TProject::SetSaveCaption(int32_t slot, const std::string& caption) {
  if (services_.captions == nullptr) return;
  std::vector<SaveCaption> entries = services_.captions->Entries();
  bool replaced = false;
  for (SaveCaption& entry : entries) {
    if (entry.slot != slot) continue;
    entry.caption = caption;
    replaced = true;
    break;
  }
  if (!replaced) entries.push_back({slot, caption});
  services_.captions->Assign(std::move(entries));
}

std::string TProject::AssembleSaveFile(const std::string& entry_name, const std::string& entry_bytes) {
  std::unique_ptr<TVrFileCollection> table = OpenSaveTable(save_files_.read_path);
  // A rewritten entry leaves its place and goes last.
  table->DeleteEntry(entry_name);
  TVrFile* entry = table->AddMemoryEntry(entry_name);
  entry->memory->WriteBuffer(entry_bytes.data(), static_cast<int64_t>(entry_bytes.size()));
  entry->timestamp = services_.dos_time ? services_.dos_time() : 0;
  TQnBigMemoryStream archive;
  table->WriteArchive(archive);
  return std::string(archive.Memory().View());
}

void TProject::WriteSaveFile(const std::string& bytes) {
  if (save_unusable_) throw EOrvaError(Cp932ToUtf8(save_files_.read_path) + ": the damaged save file is kept as it is");
  platform::FileSystem* files = services_.file_system;
  if (files == nullptr) {
    if (!own_file_system_) own_file_system_ = platform::CreatePosixFileSystem();
    files = own_file_system_.get();
  }
  platform::ReplaceFileDurably(*files, save_files_.write_path, bytes);
  // A save read from a read-only copy is read from its new place from now on.
  save_files_.read_path = save_files_.write_path;
}

std::string TProject::GameEntry(const std::string& caption, const std::string& page, int32_t value) {
  ByteWriter entry;
  entry.I32(kGameEntryVersion);
  entry.String(caption);
  entry.String(page);
  entry.I32(value);
  services_.records->WriteScene(entry);
  services_.records->WriteHistory(entry);
  if (calls_) {
    calls_->WriteTo(entry);
  } else {
    TCallMan idle(services_.store, *this);
    idle.WriteTo(entry);
  }
  services_.store.SaveGameVars(entry);
  if (services_.tables != nullptr) {
    services_.tables->SaveTables(entry, 0);
  } else {
    TDBManager none;
    none.SaveTables(entry, 0);
  }
  return entry.Take();
}

void TProject::SaveGame(int32_t slot, const std::string& page, const std::string& caption, int32_t value) {
  if (caption.empty() || save_files_.write_path.empty() || services_.records == nullptr) return;
  WriteSaveFile(AssembleSaveFile(GameEntryName(slot), GameEntry(caption, page, value)));
  // Listed only once the file holds it: a failed save is never offered for loading.
  SetSaveCaption(slot, caption);
  SaveStatus();
}

std::string TProject::StatusEntry() const {
  ByteWriter entry;
  char marker[16];
  std::snprintf(marker, sizeof(marker), "Status%.3d", kStatusVersion);
  entry.Chars(marker);
  services_.store.SaveStatusVars(entry);
  services_.records->WriteReadMarks(entry);
  entry.U8(services_.records->ImageMode());
  services_.tables->SaveTables(entry, 1);
  return entry.Take();
}

void TProject::SaveStatus() {
  SaveRecords* records = services_.records;
  if (save_files_.write_path.empty() || records == nullptr || !records->HasStatusParts() ||
      services_.tables == nullptr || !file_.write_status || save_unusable_) {
    return;
  }
  try {
    WriteSaveFile(AssembleSaveFile(std::string(kStatusEntryName), StatusEntry()));
  } catch (const EOrvaError& e) {
    // The scenario is not told; the user finds the cause in the log, once per run.
    if (!status_failure_logged_) Log(std::string("the status data could not be saved: ") + e.what());
    status_failure_logged_ = true;
  }
}

void TProject::LoadSaveCaptions() {
  if (services_.captions == nullptr) return;
  services_.captions->Assign({});
  std::unique_ptr<TVrFileCollection> table = OpenSaveTable(save_files_.read_path);
  std::vector<SaveCaption> entries;
  for (int i = 0; i < table->Count(); ++i) {
    const TVrFile& entry = *table->File(i);
    if (entry.Name().compare(0, kGameEntryPrefix.size(), kGameEntryPrefix) != 0) continue;
    const std::optional<int32_t> slot = DecimalNumber(std::string_view(entry.Name()).substr(kGameEntryPrefix.size()));
    if (!slot || *slot < 0) continue;
    try {
      const std::string bytes = ExtractEntry(*table, entry);
      ByteReader reader(bytes);
      reader.I32();  // the version says nothing about where the caption is
      entries.push_back({*slot, reader.String()});
    } catch (const EOrvaError& e) {
      throw EOrvaError(Cp932ToUtf8(save_files_.read_path) + ": " + e.what());
    }
  }
  services_.captions->Assign(std::move(entries));
}

void TProject::LoadStatus() {
  std::unique_ptr<TVrFileCollection> table = OpenSaveTable(save_files_.read_path);
  const TVrFile* entry = FindEntry(*table, kStatusEntryName);
  if (entry == nullptr) return;
  try {
    LoadStatusEntry(ExtractEntry(*table, *entry));
  } catch (const EOrvaError& e) {
    throw EOrvaError(Cp932ToUtf8(save_files_.read_path) + ": " + e.what());
  }
}

void TProject::LoadStatusEntry(const std::string& bytes) {
  SaveRecords* records = services_.records;
  ByteReader reader(bytes);
  int32_t version = 0;
  if (bytes.size() >= 9 && bytes.compare(0, 6, "Status") == 0) {
    version = DecimalNumber(std::string_view(bytes).substr(6, 3)).value_or(0);
    reader.Skip(9);
  }
  services_.store.LoadStatusVars(reader);
  if (records != nullptr) {
    records->ReadReadMarks(reader, version);
    if (version > 100) records->SetImageMode(reader.U8());
  }
  if (version > 102 && services_.tables != nullptr) services_.tables->LoadTables(reader, 1);
}

void TProject::FailLoad(const std::string& message, const std::string& cause) {
  Log("the saved game could not be loaded: " + cause);
  SetStopRequested(true);
  services_.message_boxes.Show({"警告", message, platform::MessageIcon::kWarning, platform::MessageButtons::kOk});
}

void TProject::LoadGame(int32_t slot) {
  if (services_.records == nullptr || !calls_) return;
  std::string bytes;
  try {
    std::unique_ptr<TVrFileCollection> table = OpenSaveTable(save_files_.read_path);
    const TVrFile* entry = FindEntry(*table, GameEntryName(slot));
    if (entry == nullptr) return;
    bytes = ExtractEntry(*table, *entry);
  } catch (const EOrvaError& e) {
    FailLoad(kUnusableMessage, e.what());
    return;
  }
  LoadGameEntry(bytes);
}

bool TProject::LoadGameEntry(const std::string& bytes) {
  SaveRecords* records = services_.records;
  if (records == nullptr || !calls_) return false;
  // Everything is read into fresh objects first; the running game changes only when all of the
  // entry could be read. The game variables are read last and put back should the tables fail.
  ByteWriter held_variables;
  services_.store.SaveGameVars(held_variables);
  try {
    ByteReader reader(bytes);
    const int32_t version = reader.I32();
    if (version < kOldestGameEntryVersion) {
      FailLoad(kOldFormatMessage, "the saved game is of version " + std::to_string(version));
      return false;
    }
    reader.String();  // the caption, listed from the file at start
    const std::string page = reader.String();
    const int32_t value = reader.I32();
    records->ReadScene(reader, version);
    records->ReadHistory(reader, version);
    TCallMan calls(services_.store, *this);
    calls.ReadFrom(reader, version, records->ReadSceneSenders());
    if (!page.empty()) calls.EnterPageAfterLoad(page, value);
    services_.store.LoadGameVars(reader, version);
    if (version > 122 && services_.tables != nullptr) {
      try {
        services_.tables->LoadTables(reader, 0);
      } catch (const EOrvaError&) {
        ByteReader held(held_variables.Data());
        services_.store.LoadGameVars(held, kGameEntryVersion);
        throw;
      }
    }
    records->CommitGame();
    calls_->TakeOver(calls);
    return true;
  } catch (const EOrvaError& e) {
    records->DiscardGame();
    FailLoad(kUnusableMessage, e.what());
    return false;
  }
}

}  // namespace orva
