// Game and status entries of the save file, read by a running project: every version rule of the
// entries themselves (the scene and the history are stood in for by fixed records here; their
// versions belong to their own tests), failed loads that change nothing, and damaged entries.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "authoring/archive_builder.h"
#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/encoding.h"
#include "core/error.h"
#include "core/stop_flag.h"
#include "platform/headless/stderr_message_boxes.h"
#include "platform/memory_file_system.h"
#include "resources/file_collection.h"
#include "resources/file_manager.h"
#include "resources/stream.h"
#include "scenario/call_manager.h"
#include "scenario/command_table.h"
#include "scenario/event_queue.h"
#include "scenario/page.h"
#include "scenario/project.h"
#include "scenario/save_records.h"
#include "scenario/scenario_support.h"
#include "script/builtins/record_table_manager.h"
#include "script/builtins/save_captions.h"
#include "script/builtins/system_variable_rows.h"
#include "script/param.h"
#include "script/param_collection.h"

namespace orva {
namespace {

namespace fs = std::filesystem;
using namespace command_id;

// The scene and the history as fixed records; one component, "box", can be an event's sender.
class FixedRecords final : public SaveRecords {
 public:
  // Writes the word "scene". ReadScene throws unless it reads the same string back, so damage at
  // that offset fails the load.
  void WriteScene(ByteWriter& writer) const override { writer.String("scene"); }
  void WriteHistory(ByteWriter& writer) const override { writer.String("history"); }
  // The version is ignored: these records have one form for every version.
  void ReadScene(ByteReader& reader, int32_t) override {
    if (reader.String() != "scene") throw EOrvaError("not a scene");
  }
  void ReadHistory(ByteReader& reader, int32_t) override {
    if (reader.String() != "history") throw EOrvaError("not a history");
  }
  // Only the name "box" resolves to a sender. Any other name gives nullptr, which is how a sender
  // that no longer exists comes back.
  SenderLookup ReadSceneSenders() override {
    return [this](const std::string& name) { return name == "box" ? box : nullptr; };
  }
  // Counted so tests can check that a failed load never commits.
  void CommitGame() override { ++commits; }
  void DiscardGame() override {}
  bool HasStatusParts() const override { return true; }
  void WriteReadMarks(ByteWriter& writer) const override { writer.I32(marks); }
  // Read marks exist only from version 100 on. For older entries, `marks` keeps whatever it held.
  void ReadReadMarks(ByteReader& reader, int32_t version) override {
    if (version >= 100) marks = reader.I32();
  }
  uint8_t ImageMode() const override { return mode; }
  void SetImageMode(uint8_t m) override { mode = m; }

  // The object a loaded event frame must point to. Tests compare it by pointer.
  std::shared_ptr<test::NamedSender> box = std::make_shared<test::NamedSender>("box");
  int commits = 0;
  int32_t marks = 0;
  uint8_t mode = 0;
};

// Runs a project whose start page creates game variable g with 41 and then waits. Every test
// therefore begins with a known running game, to load entries into or to compare against.
class SaveEntries : public ::testing::Test {
 public:
  void SetUp() override {
    SetStopRequested(false);
    folder = fs::temp_directory_path() / ("orva-save-entries-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
    ProjectFile p;
    p.start_page = "start.osb";
    p.status_variables.push_back({1, "score", int32_t{7}});
    // The project file declares score as a status variable with default 7.
    std::ofstream(folder / "orva.opb", std::ios::binary) << p.Write();
    std::ofstream(folder / "start.osb", std::ios::binary)
        << test::BuildPage({{kVarNew, {"s:g", "n:1", "e:41", "n:0"}}, {kWait, {"e:", "e:1000", "e:"}, 0, false}});
    std::ofstream(folder / "side.osb", std::ios::binary) << test::BuildPage({{kCalc, {"e:g = g + 1"}}});
    FileManagerSetup setup;
    setup.message_boxes = &boxes;
    setup.cd_roots = std::vector<std::string>{};
    files = std::make_unique<TVrFileManager>(setup);
    files->SetBaseFolder(folder.string() + "/");
    store.SetSystemHost(&rows);
    // The tables, records and captions belong to the fixture, so tests can inspect what a load or
    // a save put there.
    ProjectServices services{store, *files, boxes, timing, events, rows, [] { return 0u; }, nullptr, nullptr, &tables};
    services.records = &records;
    services.captions = &captions;
    project = std::make_unique<TProject>(std::move(services));
    project->Create(false, folder.string());
    ASSERT_FALSE(StopRequested()) << messages.str();
    project->RunFrame();  // g = 41, standing in the Wait
  }
  void TearDown() override {
    // Destroy the project before unhooking the system host, which it may still use.
    project.reset();
    store.SetSystemHost(nullptr);
    fs::remove_all(folder);
    SetStopRequested(false);
  }

  // A game entry of any version: the call manager stands in start.osb at index 1 (not entered),
  // the event stack holds one frame whose sender is `sender`, depth 3 from version 116 on, the game
  // variable g is `g`, and from version 123 on the game table "kept" follows.
  std::string GameEntryOfVersion(int32_t version, int32_t g, const std::string& sender = "box") {
    ByteWriter w;
    w.I32(version);
    w.String("caption");
    // The continuation page name and its value, here empty and 0.
    // AContinuationPageStartsAtItsValueOrTheSavedIndex overwrites exactly these fields.
    w.String("");
    w.I32(0);
    w.String("scene");
    w.String("history");
    // The call manager's page and its index.
    w.String("start.osb");
    w.I32(1);
    w.Bool(false);
    w.Bool(false);
    w.I32(1);  // Event
    // The sender name kept with the call state. The stacked frame below gets the same name.
    w.String(sender);
    w.I32(0);
    TStack scratch;
    // An empty TStack written as the default frame.
    WriteFrame(scratch, w);
    // Stack count 1: the one frame the loaded stack must hold.
    w.I32(1);
    TStack frame;
    frame.page_name = "side.osb";
    frame.sender = std::make_shared<test::NamedSender>(sender);
    // An arbitrary marker that the round trip must write back unchanged.
    frame.result_marker = 0x12345678;
    WriteFrame(frame, w);
    // Call depth exists only from version 116. Older entries load with depth 2.
    if (version >= 116) w.I32(3);
    TParamCollection vars;
    vars.AddNamedVar("g", PT_INT)->Value()->SetInt(g);
    ByteWriter block;
    vars.SaveGameVars(block);
    // The block, then the player settings each version has (version 134 writes all of them).
    ByteReader settings(block.Data());
    TParamCollection skip;
    skip.LoadGameVars(settings, 134);
    // LoadGameVars at 134 reads the whole block. The 44 player-setting bytes it ends with
    // (4+4+4+4+24+4) are cut off, so each version's own settings can be appended by hand.
    const size_t block_end = block.Data().size() - settings.Remaining() - (4 + 4 + 4 + 4 + 24 + 4);
    w.Chars(block.Data().substr(0, block_end));
    // Settings by version: 50 and a string always, a string and an integer after 102, six integers
    // after 112, and a string after 120. At 134 that makes 4+4+4+4+24+4 = 44 bytes, the size cut
    // off above.
    w.I32(50);
    w.String("");
    if (version > 102) {
      w.String("");
      w.I32(0);
    }
    if (version > 112)
      for (int i = 0; i < 6; ++i) w.I32(0);
    if (version > 120) w.String("");
    // Game tables exist from version 123 on. "kept" is the table the tests look for.
    if (version >= 123) {
      TDBManager kept;
      kept.Create("kept", 0);
      kept.SaveTables(w, 0);
    }
    return w.Take();
  }

  int32_t G() { return store.FindVar("g")->Value()->GetInt(); }

  fs::path folder;
  std::ostringstream messages;
  platform::StreamMessageBoxes boxes{messages};
  std::unique_ptr<TVrFileManager> files;
  TParamCollection store;
  SystemVariableRows rows;
  FrameTiming timing;
  TTimerList events;
  TDBManager tables;
  FixedRecords records;
  SaveCaptionList captions;
  std::unique_ptr<TProject> project;
};

TEST_F(SaveEntries, EveryGameEntryVersionLoadsByItsRules) {
  struct Case {
    int32_t version;
    int32_t depth;
    bool tables_read;
  };
  // g is set to the version so a stale value would show. Depth is 2 before 116 and the saved 3
  // after. Tables are read from 123.
  for (const Case c :
       {Case{107, 2, false}, {115, 2, false}, {116, 3, false}, {122, 3, false}, {123, 3, true}, {134, 3, true}}) {
    SetStopRequested(false);
    // Cleared so that "kept" exists only if this version's load created it.
    tables.ClearAll();
    ASSERT_TRUE(project->LoadGameEntry(GameEntryOfVersion(c.version, c.version))) << c.version << messages.str();
    TCallMan& calls = *project->CallManager();
    EXPECT_EQ(G(), c.version);
    EXPECT_EQ(calls.Depth(), c.depth) << c.version;
    EXPECT_EQ(calls.Index(), 1);
    // Index 1 and the event state come back as written.
    EXPECT_EQ(calls.State(), TCallMan::RunState::kEvent);
    ASSERT_EQ(calls.Stack().Count(), 1);
    // The frame's sender resolves by name through ReadSceneSenders to the fixture's own object.
    EXPECT_EQ(calls.Stack().At(0).sender, records.box);
    EXPECT_EQ(tables.FindTable("kept") != nullptr, c.tables_read) << c.version;
    EXPECT_EQ(store.CurrentFrame(), 1);
  }
  // What was read is written back as it came (the result marker too).
  const std::string entry = GameEntryOfVersion(134, 5);
  ASSERT_TRUE(project->LoadGameEntry(entry));
  // The same caption, an empty continuation page and value 0 must rebuild the loaded bytes
  // exactly, the result marker included.
  EXPECT_EQ(project->GameEntry("caption", "", 0), entry);
}

TEST_F(SaveEntries, AnOldOrDamagedGameLeavesTheRunningGameAsItWas) {
  // The running game's entry before any attempt. Every failure must leave it unchanged.
  const std::string before = project->GameEntry("c", "", 0);
  struct Case {
    std::string entry;
    const char* message;
  };
  std::string bad_page = GameEntryOfVersion(134, 1);
  // The replacement has the same length, so every later offset holds and the load reaches a page
  // that does not exist.
  bad_page.replace(bad_page.find("start.osb"), 9, "gone!.osb");
  std::string bad_table = GameEntryOfVersion(134, 1);
  TDBManager kept;
  kept.Create("kept", 0);
  ByteWriter table_block;
  kept.SaveTables(table_block, 0);
  // The table block sits at the end of the entry, so its size from the end finds it. Offset 8 into
  // that block is overwritten.
  bad_table[bad_table.size() - table_block.Data().size() + 8] = 7;  // the table's kind
  // Version 106 gets the old-format message. The other three, including an entry cut to 40 bytes,
  // get the message for damaged data.
  const Case cases[] = {
      {GameEntryOfVersion(106, 1),
       "セーブファイルの形式が古いため読めません\r\nsave.dat を削除してから実行してください"},
      {bad_page, "このセーブデータは使用できません\r\n終了してください"},
      {bad_table, "このセーブデータは使用できません\r\n終了してください"},
      {GameEntryOfVersion(134, 1).substr(0, 40), "このセーブデータは使用できません\r\n終了してください"},
  };
  for (const Case& c : cases) {
    SetStopRequested(false);
    messages.str("");
    EXPECT_FALSE(project->LoadGameEntry(c.entry));
    // Each failure shows its message and stops the run.
    EXPECT_TRUE(StopRequested());
    EXPECT_NE(messages.str().find(c.message), std::string::npos) << messages.str();
    EXPECT_EQ(project->GameEntry("c", "", 0), before);
    // g keeps the running game's 41.
    EXPECT_EQ(G(), 41);
  }
  // No failed load reached the commit.
  EXPECT_EQ(records.commits, 0);
}

TEST_F(SaveEntries, AFrameWhoseSenderIsGoneComesBackWithout) {
  // "deleted" is unknown to ReadSceneSenders, so the frame loads with no sender.
  ASSERT_TRUE(project->LoadGameEntry(GameEntryOfVersion(134, 1, "deleted")));
  EXPECT_EQ(project->CallManager()->Stack().At(0).sender, nullptr);
  const std::string again = project->GameEntry("caption", "", 0);
  // When written back, the missing sender becomes an empty name in both places the builder writes
  // one.
  EXPECT_EQ(again, GameEntryOfVersion(134, 1, ""));
}

TEST_F(SaveEntries, AContinuationPageStartsAtItsValueOrTheSavedIndex) {
  // Value 0 falls back to the saved index 1, while value 3 starts at 3.
  for (const auto& [value, index] : {std::pair{0, 1}, {3, 3}}) {
    SetStopRequested(false);
    std::string entry = GameEntryOfVersion(134, 1);
    ByteWriter head;
    head.I32(134);
    head.String("caption");
    head.String("side.osb");
    head.I32(value);
    // 4 + 4 + 7 + 4 + 4 = 23 bytes: the version, the caption, and the empty page name with its
    // value. They are replaced by a head of the same shape that names side.osb.
    entry.replace(0, 4 + 4 + 7 + 4 + 4, head.Data());
    ASSERT_TRUE(project->LoadGameEntry(entry));
    TCallMan& calls = *project->CallManager();
    EXPECT_EQ(calls.CurrentPage()->Name(), "side.osb");
    EXPECT_EQ(calls.Index(), index);
    // The saved position in start.osb, index 1, is pushed on top of the frame from the entry.
    ASSERT_EQ(calls.Stack().Count(), 2);
    EXPECT_EQ(calls.Stack().Top().page_name, "start.osb");
    EXPECT_EQ(calls.Stack().Top().index, 1);
  }
}

TEST_F(SaveEntries, StatusEntriesOfEveryVersion) {
  ByteWriter vars;
  TParamCollection saved;
  TParamCollectionItem* item = saved.AddNamedVar("score", PT_INT);
  item->SetStatus(true);
  item->Value()->SetInt(99);
  // Status variables only: score, marked status, holding 99.
  saved.SaveStatusVars(vars);
  ByteWriter table_block;
  TDBManager status_tables;
  status_tables.Create("kept", 1);
  status_tables.SaveTables(table_block, 1);
  // A 32-bit 5 for the read marks.
  const std::string marks = std::string("\x05\0\0\0", 4);
  struct Case {
    std::string entry;
    int32_t marks;
    uint8_t mode;
    bool table;
  };
  // "Status" followed by three characters selects the version. From 101 an image mode byte follows
  // the marks, and from 103 the status tables follow as well.
  const Case cases[] = {
      // No marker: version 0, the variables only (what follows is not read).
      {vars.Data() + marks, 0, 0, false},
      {"Status101" + vars.Data() + marks + "\x02", 5, 2, false},
      {"Status103" + vars.Data() + marks + "\x01" + table_block.Data(), 5, 1, true},
      // A marker with a version that is not a number reads as version 0.
      {"Status1x3" + vars.Data() + marks, 0, 0, false},
  };
  for (const Case& c : cases) {
    // Deleting score makes each load recreate it, so 99 can only come from the entry.
    store.DeleteVar(store.FindVar("score"));
    records.marks = 0;
    records.mode = 0;
    tables.ClearAll();
    project->LoadStatusEntry(c.entry);
    EXPECT_EQ(store.FindVar("score")->Value()->GetInt(), 99);
    EXPECT_EQ(records.marks, c.marks);
    EXPECT_EQ(records.mode, c.mode);
    EXPECT_EQ(tables.FindTable("kept") != nullptr, c.table);
  }
  // The status entry written now starts with marker Status103.
  EXPECT_EQ(project->StatusEntry().substr(0, 9), "Status103");
}

// Every truncation and many random corruptions of an entry give a clean failure that changes
// nothing, or a game that writes back an entry which loads to the same bytes.
TEST_F(SaveEntries, DamagedEntriesFailCleanlyOrRoundTrip) {
  const std::string entry = GameEntryOfVersion(134, 1);
  const std::string before = project->GameEntry("c", "", 0);
  // A damaged entry that loads must write an entry that loads back to the same bytes. Otherwise
  // the failed load must leave the running game's entry untouched.
  auto check = [&](const std::string& damaged, const std::string& what) {
    SetStopRequested(false);
    if (!project->LoadGameEntry(damaged)) {
      ASSERT_EQ(project->GameEntry("c", "", 0), before) << what;
      return;
    }
    const std::string written = project->GameEntry("c", "", 0);
    SetStopRequested(false);
    ASSERT_TRUE(project->LoadGameEntry(written)) << what;
    ASSERT_EQ(project->GameEntry("c", "", 0), written) << what;
    // Back to the running game of the fixture for the next case.
    ASSERT_TRUE(project->LoadGameEntry(before));
  };
  // Every prefix, from the empty one to one byte short.
  for (size_t size = 0; size < entry.size(); ++size) check(entry.substr(0, size), "cut at " + std::to_string(size));
  // A fixed seed makes the corruptions the same on every run.
  std::mt19937 random(1);
  for (int i = 0; i < 1000; ++i) {
    std::string damaged = entry;
    // Between one and four bytes are overwritten with random values at random offsets.
    for (int flips = 1 + static_cast<int>(random() % 4); flips > 0; --flips)
      damaged[random() % damaged.size()] = static_cast<char>(random());
    check(damaged, "corruption " + std::to_string(i));
  }
}

// The same project with a save file in the test's folder.
class SaveFile : public SaveEntries {
 public:
  // Rebuilds the project against save.dat, with WriteStatus set as given. locate_save returns the
  // same file for both of its paths.
  void Recreate(bool write_status) {
    project.reset();
    SetStopRequested(false);
    ProjectFile p;
    p.start_page = "start.osb";
    p.write_status = write_status;
    std::ofstream(folder / "orva.opb", std::ios::binary) << p.Write();
    // A new file manager: the old one knows the old project file.
    FileManagerSetup setup;
    setup.cd_roots = std::vector<std::string>{};
    files = std::make_unique<TVrFileManager>(setup);
    files->SetBaseFolder(folder.string() + "/");
    ProjectServices services{store, *files, boxes, timing, events, rows, [] { return 0u; }, nullptr, nullptr, &tables};
    services.records = &records;
    services.captions = &captions;
    services.locate_save = [this](const std::string&, std::string_view) {
      return SaveFiles{(folder / "save.dat").string(), (folder / "save.dat").string()};
    };
    project = std::make_unique<TProject>(std::move(services));
    project->Create(false, folder.string());
    ASSERT_FALSE(StopRequested()) << messages.str();
    ASSERT_EQ(project->File().write_status, write_status);
  }
  std::vector<std::string> EntryNames() {
    TVrFileCollection table;
    table.Open((folder / "save.dat").string());
    std::vector<std::string> names;
    for (int i = 0; i < table.Count(); ++i)
      if (table.File(i)->Name() != "\\EOF\\") names.push_back(table.File(i)->Name());
    return names;
  }
  // Extracts one named entry's bytes from save.dat.
  std::string Entry(const std::string& name) {
    TVrFileCollection table;
    table.Open((folder / "save.dat").string());
    MemoryStream data;
    table.Extract(name, data);
    return std::string(data.View());
  }
};

// Only a version and a caption: all the listing test needs from an entry.
std::string CaptionEntry(const std::string& caption) {
  ByteWriter w;
  w.I32(134);
  w.String(caption);
  return w.Take();
}

TEST_F(SaveFile, OnlyEntriesOfNonNegativeSlotNumbersAreListed) {
  std::vector<BuiltArchiveEntry> entries;
  // Only upper-case GAMESAVEDATA followed by a non-negative number is listed. Letters, -1, no
  // number and lower case are skipped.
  for (const auto& [name, caption] : std::vector<std::pair<std::string, std::string>>{{"GAMESAVEDATAx", "letters"},
                                                                                      {"GAMESAVEDATA-1", "negative"},
                                                                                      {"GAMESAVEDATA12", "twelve"},
                                                                                      {"GAMESAVEDATA", "none"},
                                                                                      {"gamesavedata3", "lower case"},
                                                                                      {"GAMESAVEDATA0", "zero"}}) {
    entries.push_back(MakeBuiltEntry(name, CaptionEntry(caption), false));
  }
  std::ofstream(folder / "save.dat", std::ios::binary) << BuildArchive(102, entries);
  Recreate(true);
  // Listed in the archive's order, so 12 comes before 0.
  ASSERT_EQ(captions.Entries().size(), 2u);
  EXPECT_EQ(captions.Entries()[0].slot, 12);
  EXPECT_EQ(captions.Entries()[0].caption, "twelve");
  EXPECT_EQ(captions.Entries()[1].slot, 0);
  EXPECT_EQ(captions.Entries()[1].caption, "zero");
}

TEST_F(SaveFile, WithWriteStatusClearedGamesStillReachTheDiskWithTheOldStatus) {
  // The running project's status entry, placed in save.dat before the project is recreated.
  const std::string old_status = project->StatusEntry();
  std::ofstream(folder / "save.dat", std::ios::binary)
      << BuildArchive(102, {MakeBuiltEntry("STATUSSAVEDATA", old_status, false)});
  Recreate(false);
  store.FindVar("score")->Value()->SetInt(1234);
  // With WriteStatus off, the game entry is appended and the old status entry stays byte for byte.
  project->SaveGame(2, "", "two", 0);
  EXPECT_EQ(EntryNames(), (std::vector<std::string>{"STATUSSAVEDATA", "GAMESAVEDATA2"}));
  EXPECT_EQ(Entry("STATUSSAVEDATA"), old_status);
  // With WriteStatus set, the status entry follows every game save.
  Recreate(true);
  // The status entry is written again and now comes after the game entries.
  project->SaveGame(4, "", "four", 0);
  EXPECT_EQ(EntryNames(), (std::vector<std::string>{"GAMESAVEDATA2", "GAMESAVEDATA4", "STATUSSAVEDATA"}));
  // A game with an empty caption is not saved.
  project->SaveGame(5, "", "", 0);
  EXPECT_EQ(EntryNames().size(), 3u);
}

TEST_F(SaveFile, AFailedSaveIsNotListed) {
  test::MemoryFileSystem failing;
  project.reset();
  SetStopRequested(false);
  ProjectServices services{store, *files, boxes, timing, events, rows, [] { return 0u; }, nullptr, nullptr, &tables};
  services.records = &records;
  services.captions = &captions;
  // Every file operation goes through a memory file system that can fail on a chosen call.
  services.file_system = &failing;
  services.locate_save = [this](const std::string&, std::string_view) {
    return SaveFiles{(folder / "save.dat").string(), (folder / "save.dat").string()};
  };
  project = std::make_unique<TProject>(std::move(services));
  project->Create(false, folder.string());
  failing.fail_call = failing.calls;  // the first step of the next write
  // The failing write throws out of SaveGame.
  EXPECT_THROW(project->SaveGame(1, "", "one", 0), EOrvaError);
  // The failed save adds nothing to the caption list, and no save.dat appears in the folder.
  EXPECT_TRUE(captions.Entries().empty());
  EXPECT_FALSE(fs::exists(folder / "save.dat"));
  project.reset();  // it writes its status through the failing file system when it goes
}

}  // namespace
}  // namespace orva
