#pragma once
// What the bodies of the built-in functions reach: the store, the player's services, the general
// random generator, the record tables and the save captions. Each group of functions is one
// table pairing function ids with their bodies.

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <span>
#include <string>

#include "platform/display.h"
#include "script/builtins/record_table_manager.h"
#include "script/builtins/save_captions.h"
#include "script/function_table.h"

namespace orva {

namespace platform {
class UrlOpener;
}
class SceneAccess;
class TParamCollection;
class TVrFileManager;

struct BuiltinServices {
  TVrFileManager* files = nullptr;
  platform::UrlOpener* urls = nullptr;
  // Whether a file may be read: found by the file manager, or brought in by a disc change. The
  // file manager's own lookup when not given.
  std::function<bool(const std::string& name)> available;
  // The scene, once the player has one.
  SceneAccess* scene = nullptr;
  // The title folder on the local disk, where SaveScreen writes; empty when there is none.
  std::string title_folder;
  // Adds a name to the title folder's "install.dat" list and saves it; false when there is no
  // such file.
  std::function<bool(const std::string& name)> add_installed_name;
  // The full-screen display mode of an index (GetDisplayMode); nothing outside the list or
  // without a screen.
  std::function<std::optional<platform::DisplayMode>(int32_t index)> display_mode;
};

// The generator behind Random; any uniform generator will do, seeded once.
class GeneralRandom {
 public:
  explicit GeneralRandom(uint32_t seed) : engine_(seed) {}
  // 0 <= r < n for n > 0; n = 0 gives 0; a negative n gives n <= r <= 0.
  int32_t Below(int32_t n);

 private:
  std::mt19937 engine_;
};

struct BuiltinContext {
  BuiltinContext(TParamCollection& s, BuiltinServices services_in, uint32_t seed)
      : store(s), services(std::move(services_in)), random(seed) {}

  TParamCollection& store;
  BuiltinServices services;
  GeneralRandom random;
  TDBManager tables;
  SaveCaptionList captions;
};

using BuiltinBody = void (*)(BuiltinContext&, FunctionCall&);
struct BuiltinRow {
  FunctionId id;
  BuiltinBody body;
};

// The contents of a title's file when it is available, nothing otherwise.
std::optional<std::string> LoadAvailableFile(BuiltinContext& context, const std::string& name);

std::span<const BuiltinRow> StringFunctionRows();
std::span<const BuiltinRow> NumberFunctionRows();
std::span<const BuiltinRow> ArrayFunctionRows();
std::span<const BuiltinRow> DateFunctionRows();
std::span<const BuiltinRow> PlayerFunctionRows();
std::span<const BuiltinRow> RecordTableFunctionRows();
std::span<const BuiltinRow> ComponentFunctionRows();

}  // namespace orva
