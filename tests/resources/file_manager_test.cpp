/*
 * Checks TVrFileManager, which finds a name in the cache, the base folder, each source in order
 * and the disc roots. The tests cover mapping Windows-style names onto Linux files, the cache of
 * loaded files, byte ranges, work files in a private temporary folder, FolderOf, parsing the
 * mounts table, and asking for a disc through message boxes. Title builds a manager over a scratch
 * folder. ScriptedBoxes gives answers to the prompts, and FakeProject supplies prompt texts,
 * install-set identities and close requests.
 */
#include "resources/file_manager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <deque>
#include <filesystem>

#include "authoring/archive_builder.h"
#include "core/encoding.h"
#include "core/error.h"
#include "core/stop_flag.h"
#include "resources/local_names.h"
#include "resources_support.h"

namespace orva {
namespace {

// The loaded stream must come back rewound, so the whole view is the file's contents.
std::string Loaded(TVrFileManager& manager, std::string_view name) {
  MemoryStream out;
  manager.Load(out, name);
  EXPECT_EQ(out.Position(), 0);
  return std::string(out.View());
}

// A manager over a scratch title folder with no discs and its work folder inside the scratch.
struct Title {
  test::ScratchFolder folder;
  std::unique_ptr<TVrFileManager> manager;
  // The work folder goes inside the scratch folder, so tests can see it and it is removed with the
  // scratch. AddArchive("") makes source 0, a table with no folder that holds memory entries.
  explicit Title(std::vector<std::string> cd_roots = {}, platform::MessageBoxes* boxes = nullptr) {
    FileManagerSetup setup;
    setup.cd_roots = std::move(cd_roots);
    setup.temporary_parent = folder.Path();
    setup.message_boxes = boxes;
    manager = std::make_unique<TVrFileManager>(setup);
    manager->SetBaseFolder(folder.Path() + "title");
    std::filesystem::create_directories(folder.Path() + "title");
    manager->AddArchive("");
  }
  // Writes a version-102 archive at the relative path and returns its full path, ready for
  // AddArchive.
  std::string Archive(const std::string& relative, const std::vector<BuiltArchiveEntry>& entries) {
    return folder.Write(relative, BuildArchive(102, entries));
  }
};

TEST(FileManager, LooksInTheBaseFolderThenTheSourcesInOrderThenTheDiscs) {
  test::ScratchFolder disc;
  Title title({disc.Path()});
  TVrFileManager& m = *title.manager;
  m.AddArchive(title.Archive(
      "a.dat", {MakeBuiltEntry("shared.txt", "from a", false), MakeBuiltEntry("only_a.txt", "a only", true)}));
  m.AddArchive(title.Archive(
      "b.dat", {MakeBuiltEntry("shared.txt", "from b", false), MakeBuiltEntry("base.txt", "from archive", false)}));
  title.folder.Write("title/base.txt", "from folder");
  disc.Write("disc.txt", "from disc");
  disc.Write("only_a.txt", "disc copy");

  // shared.txt comes from a.dat because a.dat was added first. base.txt comes from the base
  // folder, ahead of b.dat. only_a.txt comes from a.dat, ahead of the disc copy. disc.txt is only
  // found on the disc.
  EXPECT_EQ(Loaded(m, "shared.txt"), "from a");
  EXPECT_EQ(Loaded(m, "base.txt"), "from folder");
  EXPECT_EQ(Loaded(m, "only_a.txt"), "a only");
  EXPECT_EQ(Loaded(m, "disc.txt"), "from disc");
  EXPECT_TRUE(m.Exists("BASE.TXT"));
  EXPECT_TRUE(m.Exists("disc.txt"));
  EXPECT_FALSE(m.Exists(""));
  EXPECT_FALSE(m.Exists("none.txt"));
  // FindEntry gives the index within its source, here entry 0 of a.dat, which is source 1.
  EXPECT_EQ(m.FindEntry("SHARED.TXT")->Index(), 0);
  EXPECT_EQ(m.FindEntry("SHARED.TXT")->Collection(), m.Source(1));
  try {
    Loaded(m, Utf8ToCp932("無い.txt"));
    ADD_FAILURE() << "no error";
  } catch (const EOrvaError& e) {
    EXPECT_STREQ(e.what(), "無い.txt:ファイルがありません");
  }
  // AddArchive returns the new source's index. It returns -1 for a source already present,
  // including the same folder named in another case.
  EXPECT_EQ(m.AddArchive(""), -1);
  EXPECT_EQ(m.AddArchive(title.folder.Path() + "title/"), 3);  // a folder source
  EXPECT_EQ(m.AddArchive(title.folder.Path() + "TITLE/"), -1);
  // A program file that cannot be opened gives an empty source, as a library that failed to load.
  EXPECT_EQ(m.AddResourceArchive(title.folder.Path() + "absent.exe", "LOGO", "DATA"), 4);
  // Sources 0 to 4: the memory table, a.dat, b.dat, the folder and the empty resource.
  EXPECT_EQ(m.SourceCount(), 5);
}

TEST(FileManager, MapsWindowsNamesToTheLinuxDisk) {
  Title title;
  TVrFileManager& m = *title.manager;
  title.folder.Write("title/Graphics/BG01.Mos", "utf8 tree");
  title.folder.Write("title/" + std::string("日本/顔.txt"), "japanese utf8");
  title.folder.Write("title/" + Utf8ToCp932("生") + "/a.txt", "raw sjis");
  // Backslashes and slashes both separate folders, and each component is matched without regard to
  // case.
  EXPECT_EQ(Loaded(m, "graphics\\bg01.mos"), "utf8 tree");
  EXPECT_EQ(Loaded(m, "GRAPHICS/BG01.MOS"), "utf8 tree");
  // A CP932 name matches a file whose name on disk is in UTF-8, and also one whose name on disk is
  // raw CP932.
  EXPECT_EQ(Loaded(m, Utf8ToCp932("日本\\顔.TXT")), "japanese utf8");
  EXPECT_EQ(Loaded(m, Utf8ToCp932("生\\A.TXT")), "raw sjis");
  EXPECT_FALSE(m.Exists("graphics"));  // a folder is not a file
  // ".." components are kept as they are, and each named component takes the case found on disk.
  EXPECT_EQ(FindLocalFile(title.folder.Path() + "title", "graphics\\..\\graphics\\bg01.mos"),
            title.folder.Path() + "title/Graphics/../Graphics/BG01.Mos");
  EXPECT_EQ(FindLocalFile("", "x.txt"), std::nullopt);
}

// Names in another case are found through an index of the folder, which follows the folder as
// files come and go: a name that matches in several cases takes the exact one, else the
// smallest.
TEST(FileManager, CaseInsensitiveNamesFollowTheFolder) {
  test::ScratchFolder scratch;
  const std::string folder = scratch.Path() + "t";
  scratch.Write("t/Pics/Bg.png", "bg");
  EXPECT_EQ(FindLocalFile(folder, "pics\\BG.PNG"), folder + "/Pics/Bg.png");
  std::filesystem::remove(folder + "/Pics/Bg.png");
  scratch.Write("t/Pics/bg2.png", "bg2");
  // Once Bg.png has been removed, its name no longer resolves, while the newly written bg2.png
  // does.
  EXPECT_EQ(FindLocalFile(folder, "PICS\\BG.PNG"), std::nullopt);
  EXPECT_EQ(FindLocalFile(folder, "PICS\\BG2.PNG"), folder + "/Pics/bg2.png");
  std::filesystem::rename(folder + "/Pics", folder + "/PICS");
  // Renaming the folder is followed as well.
  EXPECT_EQ(FindLocalFile(folder, "pics\\Bg2.png"), folder + "/PICS/bg2.png");

  scratch.Write("t/x.txt", "lower");
  scratch.Write("t/X.txt", "upper");
  EXPECT_EQ(FindLocalFile(folder, "x.txt"), folder + "/x.txt");
  EXPECT_EQ(FindLocalFile(folder, "X.txt"), folder + "/X.txt");
  // Neither name matches "X.TXT" exactly, so the smaller one is taken: 'X' (0x58) sorts before 'x'
  // (0x78).
  EXPECT_EQ(FindLocalFile(folder, "X.TXT"), folder + "/X.txt");
  std::filesystem::create_directory(folder + "/y.txt");
  scratch.Write("t/Y.TXT", "file");
  EXPECT_EQ(FindLocalFile(folder, "y.txt"), folder + "/Y.TXT");  // a folder of that name is passed over
}

TEST(FileManager, CachesByUpperCasedNameWithinFourMebibytes) {
  Title title;
  TVrFileManager& m = *title.manager;
  const std::string mib(1 << 20, 'x');
  m.AddArchive(title.Archive("data.dat", {MakeBuiltEntry("bg.mos", "picture", false), MakeBuiltEntry("m1", mib, false),
                                          MakeBuiltEntry("m2", mib, false), MakeBuiltEntry("m3", mib, false),
                                          MakeBuiltEntry("m4", mib, false), MakeBuiltEntry("empty", "", true)}));
  EXPECT_EQ(Loaded(m, "BG.MOS"), "picture");
  EXPECT_EQ(Loaded(m, "bg.mos"), "picture");
  // Both spellings share one cache entry because the key is the upper-cased name.
  EXPECT_EQ(m.CachedFileCount(), 1);
  {
    // A caller that changes what it loaded does not change the cached file.
    MemoryStream mine;
    m.Load(mine, "bg.mos");
    // The caller gets its own copy, so changing it leaves the cached bytes as they were.
    mine.Memory()[0] = 'P';
    EXPECT_EQ(Loaded(m, "bg.mos"), "picture");
  }
  for (const char* name : {"m1", "m2", "m3", "m4"}) Loaded(m, name);
  // Four 1 MiB files plus the 7 bytes of "picture" exceed kCacheLimit, but nothing is evicted
  // until another name is added.
  EXPECT_EQ(m.CachedFileCount(), 5);  // 4 MiB + 7 bytes: the bound is kept when the next name comes
  EXPECT_EQ(Loaded(m, "m1"), mib);    // known: moved to the front, nothing pushed out
  EXPECT_EQ(m.CachedFileCount(), 5);
  // The new name "empty" triggers eviction of the least recently used file until the bound holds
  // again.
  EXPECT_EQ(Loaded(m, "empty"), "");
  EXPECT_LE(m.CachedBytes(), TVrFileManager::kCacheLimit);
  EXPECT_EQ(m.CachedFileCount(), 5);  // the least recently used, bg.mos, went; "empty" stays empty
  // ForgetCached also takes the name in any case.
  m.ForgetCached("M1");
  EXPECT_EQ(m.CachedFileCount(), 4);
  m.ClearCache();
  EXPECT_EQ(m.CachedFileCount(), 0);

  // The cache answers before the sources: a loaded file survives its archive.
  Loaded(m, "bg.mos");
  // Source 1 is data.dat. bg.mos is still answered from the cache, but m3 was cleared and can no
  // longer be found.
  m.RemoveSource(1);
  EXPECT_EQ(Loaded(m, "bg.mos"), "picture");
  EXPECT_THROW(Loaded(m, "m3"), EOrvaError);
}

TEST(FileManager, InMemoryFilesAreNeverCached) {
  Title title;
  TVrFileManager& m = *title.manager;
  TVrFile* entry = m.Source(0)->AddMemoryEntry("mem:note");
  entry->memory->WriteBuffer("one", 3);
  EXPECT_EQ(Loaded(m, "mem:note"), "one");
  // The entry is changed in place, and the next load sees the new bytes because memory files are
  // read each time.
  entry->memory->SetSize(0);
  entry->memory->WriteBuffer("two", 3);
  EXPECT_EQ(Loaded(m, "MEM:NOTE"), "two");
  EXPECT_EQ(m.CachedFileCount(), 0);
  EXPECT_TRUE(m.Exists("mem:note"));
}

TEST(FileManager, RangesCoverTheStoredBytes) {
  Title title;
  TVrFileManager& m = *title.manager;
  const BuiltArchiveEntry packed = MakeBuiltEntry("voice.ogg", std::string(500, 'v'), false);
  m.AddArchive(title.Archive("data.dat", {packed, MakeBuiltEntry("empty.ogg", "", true)}));
  title.folder.Write("title/movie.mpg", "local movie");
  auto range = m.OpenRange("VOICE.OGG");
  // A range covers the bytes as they are kept in the archive, here the compressed ones, not the
  // plain text.
  EXPECT_EQ(range->Size(), static_cast<int64_t>(packed.data.size()));
  std::string bytes(static_cast<size_t>(range->Size()), '\0');
  range->ReadBuffer(bytes.data(), range->Size());
  EXPECT_EQ(bytes, packed.data);
  EXPECT_EQ(m.OpenRange("empty.ogg")->Size(), 0);
  // "local movie" is 11 bytes long, so a local file's range is the whole file.
  EXPECT_EQ(m.OpenRange("movie.mpg")->Size(), 11);
  EXPECT_THROW(m.OpenRange("none.ogg"), EOrvaError);
}

TEST(FileManager, WorkFilesLiveInAPrivateFolderUntilTheManagerGoes) {
  Title title;
  TVrFileManager& m = *title.manager;
  m.AddArchive(title.Archive(
      "data.dat", {MakeBuiltEntry("op.wmv", "movie bytes", true), MakeBuiltEntry("cur.ani", "cursor", false)}));
  title.folder.Write("title/local.wav", "local");
  const std::string temp = m.TempFolder();
  EXPECT_EQ(temp.rfind(title.folder.Path() + "orvaplayer-", 0), 0u);
  struct stat st {};
  ASSERT_EQ(::stat(temp.c_str(), &st), 0);
  // The work folder is private: read, write and search for the owner only.
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  const std::string first = m.RealFileName("op.wmv");
  // An extracted copy is named "~oa" plus an 8-digit counter, with the entry's extension kept.
  EXPECT_EQ(first, temp + "~oa00000000.wmv");
  EXPECT_EQ(test::ReadWholeFile(first), "movie bytes");
  EXPECT_EQ(m.RealFileName("op.wmv"), first);
  // Asking again for the same name reuses the copy. A name in another case counts as new and takes
  // the next counter.
  EXPECT_EQ(m.RealFileName("OP.wmv"), temp + "~oa00000001.wmv");  // records compare case-sensitively
  EXPECT_EQ(test::ReadWholeFile(m.RealFileName("cur.ani")), "cursor");
  // Local files give their real path, and unknown names come back unchanged.
  EXPECT_EQ(m.RealFileName("local.wav"), title.folder.Path() + "title/local.wav");
  EXPECT_EQ(m.RealFileName("nowhere.wav"), "nowhere.wav");
  title.manager.reset();
  // Destroying the manager removes the work folder and everything in it.
  EXPECT_FALSE(std::filesystem::exists(temp));
}

TEST(FileManager, FolderOf) {
  const std::string sjis_so = Utf8ToCp932("ソ");  // its trail byte is "\"
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"a\\b\\c.txt", "a\\b\\"},
      {"c.txt", ""},
      {"C:\\data\\x.mos", "C:\\data\\"},
      {"C:x.mos", "C:"},
      {"\\\\server\\share\\f", "\\\\server\\share\\"},
      {sjis_so + "\\f", sjis_so + "\\"},
      {sjis_so + "f", ""},
  };
  // FolderOf keeps everything up to the last separator or a drive colon, and an empty result means
  // no folder. A CP932 trail byte equal to a backslash does not count as a separator, so sjis_so +
  // "f" has no folder.
  for (const auto& [name, folder] : rows) EXPECT_EQ(TVrFileManager::FolderOf(name), folder) << name;
}

TEST(FileManager, FindsOpticalMountsInTheMountsTable) {
  const std::string table =
      "/dev/sda1 / ext4 rw 0 0\n"
      "/dev/sr0 /media/user/GAME\\040DISC iso9660 ro 0 0\n"
      "/dev/sr1 /mnt/dvd/ udf ro 0 0\n"
      "proc /proc proc rw 0 0\n";
  // Only the iso9660 and udf lines are kept. "\040" becomes a space, and each root ends with
  // exactly one slash.
  EXPECT_EQ(OpticalMountRoots(table), (std::vector<std::string>{"/media/user/GAME DISC/", "/mnt/dvd/"}));
  // %d takes the disc number and %% becomes %, while %s is left as it is.
  EXPECT_EQ(FormatDiskPrompt("Disc %d, 100%% %s", 2), "Disc 2, 100% %s");
}

class ScriptedBoxes : public platform::MessageBoxes {
 public:
  std::deque<platform::MessageChoice> answers;
  std::vector<platform::MessageRequest> shown;
  std::function<void()> on_show;
  // Records the request, runs on_show so a test can change the drives while the prompt is up, then
  // returns the next scripted answer.
  platform::MessageChoice Show(const platform::MessageRequest& request) override {
    shown.push_back(request);
    if (on_show) on_show();
    const platform::MessageChoice choice = answers.front();
    answers.pop_front();
    return choice;
  }
};

class FakeProject : public DiscRequestHost {
 public:
  int close_requests = 0;
  std::string ProjectTitle() override { return "Game"; }
  std::string DiskPrompt() override { return "Insert disc %d"; }
  std::string QuitPrompt() override { return "Quit?"; }
  std::string ApplicationTitle() override { return "Caption"; }
  // The install file reads "title:number", and text without a colon gives no identity. In these
  // tests disc n carries number n-1.
  std::optional<InstallSetIdentity> ReadInstallSet(const std::string& path) override {
    const std::string text = test::ReadWholeFile(path);
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    return InstallSetIdentity{text.substr(0, colon), std::stoi(text.substr(colon + 1))};
  }
  void RequestClose() override { ++close_requests; }
};

TEST(FileManager, RequestDiskAsksUntilTheDiscIsInADrive) {
  test::ScratchFolder drive1, drive2;
  ScriptedBoxes boxes;
  FakeProject project;
  Title title({drive1.Path(), drive2.Path()}, &boxes);
  TVrFileManager& m = *title.manager;
  m.SetDiscHost(&project);
  drive1.Write("GAME.DAT", BuildArchive(102, {MakeBuiltEntry("d1.txt", "disc one", false)}));
  drive1.Write("INSTALL.DAT", "Game:0");
  // The disc's archive becomes source 1, after the memory table.
  EXPECT_EQ(m.AddArchive(drive1.Path() + "GAME.DAT"), 1);
  EXPECT_EQ(Loaded(m, "d1.txt"), "disc one");

  // Disc 2: OK with the wrong disc in, Cancel then Cancel (back to the prompt), then the disc
  // arrives in drive 2 and OK finds it. The sources of the old disc are gone.
  using platform::MessageChoice;
  // OK with disc 1 still in. Cancel asks the quit question, and Cancel there returns to the
  // prompt. The fourth prompt puts disc 2 ("Game:1") into drive 2 before its OK.
  boxes.answers = {MessageChoice::kOk, MessageChoice::kCancel, MessageChoice::kCancel, MessageChoice::kOk};
  boxes.on_show = [&] {
    if (boxes.shown.size() == 4) {
      drive2.Write("game.dat", BuildArchive(102, {MakeBuiltEntry("d2.txt", "disc two", false)}));
      drive2.Write("install.dat", "Game:1");
    }
  };
  EXPECT_TRUE(m.RequestDisk(2));
  ASSERT_EQ(boxes.shown.size(), 4u);
  EXPECT_EQ(boxes.shown[0].text, "Insert disc 2");
  EXPECT_EQ(boxes.shown[0].caption, "Caption");
  EXPECT_EQ(boxes.shown[0].buttons, platform::MessageButtons::kOkCancel);
  EXPECT_EQ(boxes.shown[2].text, "Quit?");
  // The disc change dropped disc 1's archive and added disc 2's, so there are still two sources.
  EXPECT_EQ(m.SourceCount(), 2);
  EXPECT_FALSE(m.Exists("d1.txt"));
  EXPECT_EQ(Loaded(m, "d2.txt"), "disc two");

  // Cancel, then OK on the question: the run ends.
  boxes.on_show = nullptr;
  // Cancel, then OK on the quit question: RequestDisk fails, the stop flag is set and one close is
  // requested. The flag is reset so later tests start clear.
  boxes.answers = {MessageChoice::kCancel, MessageChoice::kOk};
  EXPECT_FALSE(m.RequestDisk(3));
  EXPECT_TRUE(StopRequested());
  EXPECT_EQ(project.close_requests, 1);
  SetStopRequested(false);
}

// A Linux mount point follows the disc's label: the second disc of a title appears under a new
// folder while the prompt waits, and the mounts are listed again when OK is pressed. A folder
// named as a disc (a copied disc) is searched like a mount.
TEST(FileManager, DiscsAreListedAgainAtEveryScan) {
  test::ScratchFolder mounts, copied;
  ScriptedBoxes boxes;
  FakeProject project;
  std::string table = "/dev/sr0 " + mounts.Path() + "DISC1 iso9660 ro 0 0\n";
  mounts.Write("DISC1/GAME.DAT", BuildArchive(102, {MakeBuiltEntry("d1.txt", "disc one", false)}));
  mounts.Write("DISC1/INSTALL.DAT", "Game:0");
  copied.Write("game.dat", BuildArchive(102, {MakeBuiltEntry("d3.txt", "disc three", false)}));
  copied.Write("install.dat", "Game:2");
  FileManagerSetup setup;
  // The mounts are read through this callback each time, so changing the string changes what the
  // next scan sees.
  setup.read_mounts = [&] { return table; };
  setup.extra_disc_roots = {copied.Path()};
  setup.temporary_parent = mounts.Path();
  setup.message_boxes = &boxes;
  TVrFileManager m(setup);
  m.AddArchive("");
  m.SetDiscHost(&project);
  // Mounted optical roots come first, then the extra roots.
  EXPECT_EQ(m.CdRoots(), (std::vector<std::string>{mounts.Path() + "DISC1/", copied.Path()}));
  m.AddArchive(mounts.Path() + "DISC1/GAME.DAT");
  // Marks DISC1/ as the root of the current disc.
  m.NoteDiscSource(mounts.Path() + "DISC1/");

  boxes.answers = {platform::MessageChoice::kOk};
  // While the prompt is up the label changes: DISC1 goes away and "Disc Two" is mounted under a
  // new folder. One OK is enough because the mounts are read again.
  boxes.on_show = [&] {
    std::filesystem::remove_all(mounts.Path() + "DISC1");
    mounts.Write("Disc Two/Game.Dat", BuildArchive(102, {MakeBuiltEntry("d2.txt", "disc two", false)}));
    mounts.Write("Disc Two/Install.Dat", "Game:1");
    table = "/dev/sr0 " + mounts.Path() + "Disc\\040Two udf ro 0 0\n";
  };
  EXPECT_TRUE(m.RequestDisk(2));
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(m.CdRoots(), (std::vector<std::string>{mounts.Path() + "Disc Two/", copied.Path()}));
  EXPECT_FALSE(m.Exists("d1.txt"));
  EXPECT_EQ(Loaded(m, "d2.txt"), "disc two");

  boxes.on_show = nullptr;
  boxes.answers = {platform::MessageChoice::kOk};
  // Disc 3 ("Game:2") is found in the copied folder, which is searched like a mount, and disc 2's
  // source is dropped.
  EXPECT_TRUE(m.RequestDisk(3));
  EXPECT_FALSE(m.Exists("d2.txt"));
  EXPECT_EQ(Loaded(m, "d3.txt"), "disc three");
}

}  // namespace
}  // namespace orva
