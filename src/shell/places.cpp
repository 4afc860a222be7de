/*
 * Works out where a title's settings, log, screenshots, lock and save file live, and formats the
 * result for --where. Folders come from PlayerHomeDirectory when it is non-empty, otherwise from
 * the user's platform folders; an empty string means no place was found. TitleId names the title's
 * data and log files. TitleLockKey is shared by the instance guard and the lock row. PlacesOf
 * gathers every place and takes the save path from LocateSaveFile.
 */
#include "shell/places.h"

#include "core/encoding.h"
#include "platform/environment.h"
#include "platform/instance_lock.h"
#include "resources/local_files.h"
#include "resources/zlib_codec.h"

namespace orva {
namespace {

constexpr const char* kSaveFileName = "save.dat";

// An empty folder stays empty, so WithSlash("") + "save.dat" is the bare relative name.
std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// "/a/b/save.dat" gives "/a/b", "/save.dat" gives "/", and "save.dat" gives ".".
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

// A base folder: $ORVAPLAYER_HOME/home_part, else the XDG folder + "/orvaplayer"; empty without either.
std::string Base(const std::string& home_part, const std::string& xdg_folder) {
  const std::string home = platform::PlayerHomeDirectory();
  if (!home.empty()) return home_part.empty() ? home : home + "/" + home_part;
  return xdg_folder.empty() ? std::string() : xdg_folder + "/orvaplayer";
}

std::string DataFolder(const std::string& title_id) {
  const std::string base = Base("saves", platform::UserDataDirectory());
  return base.empty() ? std::string() : base + "/" + title_id;
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

}  // namespace

std::string TitleId(const std::string& sjis_title, std::string_view project_file_bytes) {
  std::string id;
  for (const unsigned char c : Cp932ToUtf8(sjis_title)) {
    // A "/" would make a folder of the id; control characters make names nobody can type.
    if (c == '/' || c < 0x20 || c == 0x7F) continue;
    id += static_cast<char>(c);
  }
  // The CRC covers the project file's raw bytes; a CRC of 0x1A2B3C gives the suffix "-001a2b3c",
  // always eight digits because the shift walks from 28 down to 0.
  const uint32_t crc = Crc32({reinterpret_cast<const uint8_t*>(project_file_bytes.data()), project_file_bytes.size()});
  static constexpr char kHex[] = "0123456789abcdef";
  id += '-';
  for (int shift = 28; shift >= 0; shift -= 4) id += kHex[(crc >> shift) & 15];
  return id;
}

std::string SettingsFilePath() {
  const std::string home = platform::PlayerHomeDirectory();
  // Unlike Base, the home form puts the file straight in the home folder, with no subfolder.
  if (!home.empty()) return home + "/orvaplayer.ini";
  const std::string folder = platform::UserConfigDirectory();
  return folder.empty() ? std::string() : folder + "/orvaplayer/orvaplayer.ini";
}

SaveFiles LocateSaveFile(const std::string& title_folder, const std::string& title_id, const std::string& save_dir) {
  if (!save_dir.empty()) {
    // The --save-dir folder is used as given, for both reading and writing, without checking that
    // it exists.
    const std::string path = WithSlash(save_dir) + kSaveFileName;
    return {path, path};
  }
  const std::string in_title = WithSlash(title_folder) + kSaveFileName;
  const bool title_save_exists = IsRegularFile(in_title);
  // The title folder wins only when its save already exists and both the file and its folder are
  // writable; a new title with no save goes to the data folder.
  if (title_save_exists && IsWritable(in_title) && IsWritable(FolderOf(in_title))) return {in_title, in_title};
  const std::string data = DataFolder(title_id);
  // Without any data folder the title folder is the only place left: a write there reports why it fails.
  if (data.empty()) return {in_title, in_title};
  const std::string in_data = data + "/" + kSaveFileName;
  // An existing title-folder save is read until the data folder holds its own save; writes go to
  // the data folder.
  if (!IsRegularFile(in_data) && title_save_exists) return {in_title, in_data};
  return {in_data, in_data};
}

std::string TitleLockKey(const std::string& title_folder) { return "title:" + platform::CanonicalFolder(title_folder); }

TitlePlaces PlacesOf(const std::string& title_folder, const std::string& title_id, const std::string& save_dir) {
  TitlePlaces places;
  places.title_id = title_id;
  places.config = SettingsFilePath();
  const std::string logs = Base("logs", platform::UserStateDirectory());
  places.log = logs.empty() ? std::string() : logs + "/" + title_id + ".log";
  if (!platform::PlayerHomeDirectory().empty()) {
    places.screenshots = platform::PlayerHomeDirectory() + "/screenshots";
  } else {
    const std::string pictures = platform::UserPicturesDirectory();
    places.screenshots = pictures.empty() ? std::string() : pictures + "/OrvaPlayer";
  }
  // The same key as the guard in RunPlayer, so the name shown is the socket the running player
  // holds.
  places.lock = "@" + platform::InstanceLock::SocketName(TitleLockKey(title_folder));
  // Only the write path is shown, which can differ from where the save is currently read.
  places.save = LocateSaveFile(title_folder, title_id, save_dir).write_path;
  return places;
}

std::string PlacesText(const TitlePlaces& places, bool json) {
  const std::pair<const char*, const std::string*> rows[] = {
      {"title-id", &places.title_id},       {"config", &places.config}, {"log", &places.log},
      {"screenshots", &places.screenshots}, {"lock", &places.lock},     {"save", &places.save},
  };
  std::string out = json ? "{" : "";
  bool first = true;
  // Rows always come in this order, and empty paths still print, giving "log\t\n" in text and
  // "log": "" in JSON.
  for (const auto& [key, value] : rows) {
    if (json) {
      out += std::string(first ? "" : ", ") + JsonString(key) + ": " + JsonString(*value);
    } else {
      out += std::string(key) + "\t" + *value + "\n";
    }
    first = false;
  }
  return json ? out + "}\n" : out;
}

}  // namespace orva
