// The player's services: files, variables, run-time expressions, web addresses and save captions.

#include "core/encoding.h"
#include "core/error.h"
#include "core/exit_files.h"
#include "core/sjis.h"
#include "platform/url_opener.h"
#include "resources/atomic_file.h"
#include "resources/file_manager.h"
#include "resources/local_files.h"
#include "resources/local_names.h"
#include "resources/stream.h"
#include "script/build_parser.h"
#include "script/builtins/builtin_args.h"
#include "script/builtins/builtin_context.h"
#include "script/builtins/text_search.h"
#include "script/orva_parser.h"
#include "script/param_collection.h"
#include "script/scene_access.h"

namespace orva {
namespace {

// An empty name or a missing file manager gives FALSE without a lookup. Unlike LoadAvailableFile,
// the available service is not consulted.
void FileExists(BuiltinContext& context, FunctionCall& c) {
  const std::string name = ArgStr(c, 0);
  c.dest.SetBool(!name.empty() && context.services.files != nullptr && context.services.files->Exists(name));
}

void LoadTextFile(BuiltinContext& context, FunctionCall& c) {
  TCustomParam* a = ArgVariable(c, 0);
  const std::string name = ArgStr(c, 1);
  // The result is set to FALSE first, so every early return below reports failure.
  c.dest.SetBool(false);
  if (a == nullptr || name.empty()) return;
  const auto text = LoadAvailableFile(context, name);
  if (!text) return;
  // The line count is checked before SplitLines builds the vector, so the element limit applies
  // before the memory is spent.
  CheckElementCount(LineCount(*text));
  std::vector<std::string> lines = SplitLines(*text);
  // A file that splits into no lines leaves the variable untouched and the result FALSE.
  if (lines.empty()) return;
  ElementList elements(PT_STR);
  elements.Texts() = std::move(lines);
  elements.StoreAsArray(*a);
  c.dest.SetBool(true);
}

void VarExists(BuiltinContext& context, FunctionCall& c) {
  c.dest.SetBool(context.store.FindVar(ArgStr(c, 0)) != nullptr);
}

void AssignTemp(BuiltinContext& context, FunctionCall& c) {
  const std::string name = ArgStr(c, 0);
  // The name is recorded only for a variable that exists now; an unknown name gives FALSE and
  // leaves the setting unchanged.
  if (name.empty() || context.store.FindVar(name) == nullptr) return c.dest.SetBool(false);
  context.store.Settings().temp_target = name;
  c.dest.SetBool(true);
}

// Every byte up to the space (0 to 32) is stripped from both ends, e.g. "\t 1+2 \r\n" becomes
// "1+2".
std::string TrimBlanks(const std::string& s) {
  size_t first = 0;
  size_t last = s.size();
  while (first < last && static_cast<uint8_t>(s[first]) <= 32) ++first;
  while (last > first && static_cast<uint8_t>(s[last - 1]) <= 32) --last;
  return s.substr(first, last - first);
}

void Calc(BuiltinContext& context, FunctionCall& c) {
  const std::string text = TrimBlanks(ArgStr(c, 0));
  // Blank text returns without setting the result.
  if (text.empty()) return;
  // A syntax error leaves here and stops the calling expression; errors while evaluating stop
  // only the evaluated text.
  TOrvaParser parser;
  // The text is compiled completely before anything runs, so a syntax error stops the call before
  // any part of the text changes the store.
  CompileExpression(text, parser);
  parser.Execute(context.store);
  c.dest.SetBool(true);
}

void OpenUrl(BuiltinContext& context, FunctionCall& c) {
  const std::string url = ArgStr(c, 0);
  if (context.services.urls == nullptr) return;
  if (url.rfind("http", 0) != 0 && url.rfind("ftp", 0) != 0) return;
  // The CP932 text is converted to UTF-8 for the opener; text that does not convert is passed on
  // as it stands.
  context.services.urls->Open(TryCp932ToUtf8(url).value_or(url));
}

// GetDisplayMode(i, w, h, bits, hz): mode i of the listed full-screen modes into the four
// variables; FALSE (and the variables untouched) outside the list.
void GetDisplayMode(BuiltinContext& context, FunctionCall& c) {
  c.dest.SetBool(false);
  if (!context.services.display_mode) return;
  const std::optional<platform::DisplayMode> mode = context.services.display_mode(ArgInt(c, 0));
  if (!mode) return;
  const int32_t values[4] = {mode->width, mode->height, mode->bits, mode->refresh};
  for (size_t k = 0; k < 4; ++k) {
    // Arguments 1 to 4 receive width, height, bits and refresh in that order. Missing arguments
    // and arguments that are not references are skipped.
    const size_t i = k + 1;
    if (i < c.args.size() && c.args[i] && c.args[i]->IsReference()) c.args[i]->SetInt(values[k]);
  }
  c.dest.SetBool(true);
}

void GetSaveCaption(BuiltinContext& context, FunctionCall& c) { c.dest.SetStr(context.captions.Caption(ArgInt(c, 0))); }

// The count of saves is always returned. The arrays are written only when there is at least one
// save, so with none both variables stay as they were.
void ListSaveCaption(BuiltinContext& context, FunctionCall& c) {
  const std::vector<SaveCaption>& saves = context.captions.Entries();
  if (!saves.empty()) {
    if (TCustomParam* a = ArgVariable(c, 0)) {
      ElementList captions(PT_STR);
      for (const SaveCaption& s : saves) captions.AppendStr(s.caption);
      captions.StoreAsArray(*a);
    }
    if (TCustomParam* b = ArgVariable(c, 1)) {
      // The slot array is resized to the number of saves before it is filled, so slot k matches
      // caption k of the first array.
      b->SetDims(std::vector<int32_t>{static_cast<int32_t>(saves.size())});
      for (size_t k = 0; k < saves.size(); ++k) b->SetIntAt(static_cast<int32_t>(k), saves[k].slot);
    }
  }
  c.dest.SetInt(static_cast<int32_t>(saves.size()));
}

// Where a name of the title folder is written: the file of that name when one exists (its letter
// case may differ), else the name with "/" between folders. Nothing for a name that would leave
// the folder: absolute, with a drive, or with "." or ".." parts.
std::optional<std::string> LocalPathInFolder(const std::string& folder, const std::string& name) {
  // A leading path delimiter (absolute path) or any colon (drive or stream) refuses the name
  // before any part is examined.
  if (name.empty() || sjis::IsPathDelimiterAt(name, 0, true) || name.find(':') != std::string::npos) {
    return std::nullopt;
  }
  std::string path = folder;
  std::string part;
  // Each part is checked and appended in UTF-8. An empty part refuses the whole name, so
  // "a//b.mos" and a trailing delimiter both fail, e.g. "a\b.mos" yields folder + "a/b.mos".
  auto take = [&](bool last) {
    if (part.empty() || part == "." || part == "..") return false;
    path += TryCp932ToUtf8(part).value_or(part);
    if (!last) path += '/';
    part.clear();
    return true;
  };
  for (size_t i = 0; i < name.size(); ++i) {
    if (sjis::IsPathDelimiterAt(name, i, true)) {
      if (!take(false)) return std::nullopt;
    } else {
      part += name[i];
    }
  }
  if (!take(true)) return std::nullopt;
  if (std::optional<std::string> existing = FindLocalFile(folder, name)) return existing;
  return path;
}

bool HasMosExtension(const std::string& name) {
  // The last four bytes are compared to ".mos" ignoring case under the double-byte rules, so
  // "SHOT.MOS" is accepted.
  return name.size() >= 4 && sjis::SameTextIgnoringCase(std::string_view(name).substr(name.size() - 4), ".mos");
}

void SaveScreen(BuiltinContext& context, FunctionCall& c) {
  c.dest.SetBool(false);
  const BuiltinServices& services = context.services;
  const std::string name = ArgStr(c, 0);
  // A save needs a scene to capture and a title folder that exists as a directory, even when the
  // target is in memory.
  if (services.scene == nullptr || services.title_folder.empty() || !IsDirectory(services.title_folder)) return;
  if (!HasMosExtension(name)) return;
  // A "mem:" prefix, in any case, selects an in-memory file; the name must still end in ".mos",
  // e.g. "mem:shot.mos".
  const bool in_memory = name.size() >= 4 && sjis::SameTextIgnoringCase(std::string_view(name).substr(0, 4), "mem:");
  std::optional<std::string> path;
  if (!in_memory) {
    path = LocalPathInFolder(services.title_folder, name);
    if (!path) return;
  } else if (services.files == nullptr || services.files->SourceCount() == 0) {
    return;
  }
  // Argument 3 is passed as a flag and arguments 1 and 2 as integers to ScreenImage; nothing is
  // written when no image comes back.
  const std::optional<std::string> image = services.scene->ScreenImage(ArgBool(c, 3), ArgInt(c, 1), ArgInt(c, 2));
  if (!image) return;
  if (in_memory) {
    // The in-memory files live in the first source; a second save under a name replaces the first.
    TVrFileCollection& memory_files = *services.files->Source(0);
    TVrFile* entry = memory_files.FindFile(name);
    // An entry is created when the name is absent or is not backed by memory.
    if (entry == nullptr || !entry->memory) entry = memory_files.AddMemoryEntry(name);
    entry->memory->Clear();
    entry->memory->Write(image->data(), static_cast<int64_t>(image->size()));
    // The position is rewound and the size updated after writing so that a later load reads the
    // new image from its start.
    entry->memory->SetPosition(0);
    entry->size = static_cast<int64_t>(image->size());
    // The manager's cached copy is dropped so that the next load under this name sees the new
    // bytes.
    services.files->ForgetCached(name);
  } else {
    // WriteFileAtomically writes the file at the resolved path.
    WriteFileAtomically(*path, *image);
    if (services.files != nullptr) services.files->ForgetCached(name);
  }
  // The scene drops its picture under this name so that it is not shown from the old image.
  services.scene->ForgetPicture(name);
  c.dest.SetBool(true);
  // Argument 4 applies to disk saves only.
  if (in_memory) return;
  const int32_t register_as = ArgInt(c, 4);
  // With 1 the file is listed for deletion at exit; with 2 the result becomes the
  // add_installed_name answer, FALSE when that service is absent; other values do nothing more.
  if (register_as == 1) {
    DeleteAtExit(*path);
  } else if (register_as == 2) {
    c.dest.SetBool(services.add_installed_name && services.add_installed_name(name));
  }
}

constexpr BuiltinRow kRows[] = {
    {FunctionId::kGetSaveCaption, GetSaveCaption},
    {FunctionId::kVarExists, VarExists},
    {FunctionId::kFileExists, FileExists},
    {FunctionId::kLoadTextFile, LoadTextFile},
    {FunctionId::kAssignTemp, AssignTemp},
    {FunctionId::kListSaveCaption, ListSaveCaption},
    {FunctionId::kOpenUrl, OpenUrl},
    {FunctionId::kGetDisplayMode, GetDisplayMode},
    {FunctionId::kCalc, Calc},
    {FunctionId::kSaveScreen, SaveScreen},
};

}  // namespace

// Availability is decided by the available service when one is set, else by the manager's Exists.
// Files that are unavailable, or that fail to load with an EOrvaError, give nothing.
std::optional<std::string> LoadAvailableFile(BuiltinContext& context, const std::string& name) {
  TVrFileManager* files = context.services.files;
  if (files == nullptr || name.empty()) return std::nullopt;
  const bool available = context.services.available ? context.services.available(name) : files->Exists(name);
  if (!available) return std::nullopt;
  try {
    MemoryStream bytes;
    files->Load(bytes, name);
    return std::string(bytes.View());
  } catch (const EOrvaError&) {
    // A file that vanished or cannot be read counts as not available.
    return std::nullopt;
  }
}

// The span refers to the static array of rows.
std::span<const BuiltinRow> PlayerFunctionRows() { return kRows; }

}  // namespace orva
