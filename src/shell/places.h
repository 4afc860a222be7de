#pragma once
// Where the player keeps what belongs to a title outside the title folder: the user's settings,
// the title's log, screenshots, saved games when the title folder cannot hold them, and the name
// of the instance lock. Every place follows the user's XDG folders; $ORVAPLAYER_HOME puts all of
// them under one folder instead (portable installs, tests):
//
//   settings      $XDG_CONFIG_HOME/orvaplayer/orvaplayer.ini   $ORVAPLAYER_HOME/orvaplayer.ini
//   log           $XDG_STATE_HOME/orvaplayer/<id>.log          $ORVAPLAYER_HOME/logs/<id>.log
//   screenshots   <pictures>/OrvaPlayer                        $ORVAPLAYER_HOME/screenshots
//   data          $XDG_DATA_HOME/orvaplayer/<id>/              $ORVAPLAYER_HOME/saves/<id>/
//
// A title is known by its id: its project title and the CRC-32 of its project file, so that two
// titles of one name or two versions of one title never share a save.

#include <cstdint>
#include <string>
#include <string_view>

#include "scenario/save_records.h"

namespace orva {

// The project title as UTF-8 without "/" and control characters, "-", and the CRC-32 of the
// project file's bytes in 8 lower-case hex digits.
std::string TitleId(const std::string& sjis_title, std::string_view project_file_bytes);

// The settings file; empty when the user has neither a home nor $XDG_CONFIG_HOME.
std::string SettingsFilePath();

// The save file's place:
//   - with save_dir (--save-dir), save_dir/save.dat for reading and writing;
//   - the title folder's "save.dat" when it exists and both it and the folder are writable
//     (writes replace the file atomically, which needs the folder);
//   - otherwise the title's data folder; while no save exists there, a "save.dat" of the title
//     folder is read (a read-only copy from a disc), and the first write goes to the data folder.
// Saves are never moved or deleted.
SaveFiles LocateSaveFile(const std::string& title_folder, const std::string& title_id, const std::string& save_dir);

struct TitlePlaces {
  std::string title_id;
  std::string config;
  std::string log;
  std::string screenshots;
  // The instance lock is an abstract socket, which lives in no folder: "@" and its name, as
  // ss -x shows it.
  std::string lock;
  std::string save;  // where the next save is written
};

TitlePlaces PlacesOf(const std::string& title_folder, const std::string& title_id, const std::string& save_dir);

// "key<TAB>path" lines in a fixed order, or one JSON object with the same keys.
std::string PlacesText(const TitlePlaces& places, bool json);

// The lock key of a title folder, shared by the guard and --where.
std::string TitleLockKey(const std::string& title_folder);

}  // namespace orva
