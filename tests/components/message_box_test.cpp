#include <gtest/gtest.h>

#include <map>

#include "components/orva_box.h"
#include "components/orva_history.h"
#include "components/orva_mes.h"
#include "components/orva_read_list.h"
#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/error.h"
#include "image_test_support.h"
#include "platform/font_matcher.h"
#include "text/font_pixel_manager.h"

namespace orva {
namespace {

// The glyph stream a text-insert command stores for the mark-up.
std::string GlyphStream(const std::vector<std::string>& lines) {
  TQnWord word;
  word.SetText(lines);
  ByteWriter writer;
  word.WriteGlyphs(writer);
  return writer.Take();
}

// Commands by (page, index): what the history finds again through the pages.
struct CommandTexts {
  std::map<std::pair<std::string, int32_t>, std::string> texts;
  TOrvaNewHistory::CommandText Source() {
    return [this](const std::string& page, int32_t command) -> std::optional<std::string> {
      auto it = texts.find({page, command});
      if (it == texts.end()) return std::nullopt;
      return it->second;
    };
  }
};

// Font height, border, shadow, page width, page height, line space.
constexpr HistoryFormat kFormat{20, 0, 0, 200, 44, 4};

TEST(History, LinesFillAnEntryUpToThePageHeightAndTheCapacityDropsTheOldest) {
  CommandTexts commands;
  commands.texts[{"a.osb", 1}] = GlyphStream({"one<BR>two<BR>three"});
  for (int32_t n = 2; n <= 5; ++n) commands.texts[{"a.osb", n}] = GlyphStream({"line"});
  TOrvaNewHistory history;
  history.SetCommandText(commands.Source());

  // Two lines of 20 pixels with spacing 4 fill a page of 44; the third starts a new entry.
  history.BeginEntry("mes", "a.osb", "", 0, -1, 1, kFormat, 100, 50);
  history.EndEntry("other");  // not the box that holds the pending entry
  EXPECT_EQ(history.Count(), 0);
  history.EndEntry("mes");
  ASSERT_EQ(history.Count(), 2);
  EXPECT_EQ(history.Entries()[0].ranges.size(), 2u);
  EXPECT_EQ(history.Entries()[0].height, 44);
  EXPECT_EQ(history.Entries()[1].ranges, (std::vector<std::pair<int32_t, int32_t>>{{8, 12}}));

  // With a capacity of 3 a fourth entry removes the oldest.
  history.SetCapacity(3);
  EXPECT_EQ(history.Count(), 2);
  for (int32_t n = 2; n <= 3; ++n) {
    history.BeginEntry("mes", "a.osb", "", 0, -1, n, kFormat, 100, 50);
    history.EndEntry("mes");
  }
  ASSERT_EQ(history.Count(), 3);
  EXPECT_EQ(history.Entries()[0].command, 1);
  EXPECT_EQ(history.Entries()[0].ranges.size(), 1u);  // the entry that held "three"
  EXPECT_EQ(history.Entries()[2].command, 3);

  // A command that is no longer there is dropped silently.
  history.BeginEntry("mes", "gone.osb", "", 0, -1, 1, kFormat, 100, 50);
  history.EndEntry("mes");
  EXPECT_EQ(history.Count(), 3);
  history.Clear();
  EXPECT_EQ(history.Count(), 0);
}

TEST(History, RecordRoundTripsInBothFormsAndDamageLeavesTheHistory) {
  CommandTexts commands;
  commands.texts[{"a.osb", 1}] = GlyphStream({"one<BR>two<BR>three"});
  commands.texts[{"b.osb", 4}] = GlyphStream({"four"});
  TOrvaNewHistory history;
  history.SetCommandText(commands.Source());
  history.SetCapacity(9);
  history.BeginEntry("mes", "a.osb", "x=1", 0, -1, 1, kFormat, 100, 50);
  history.EndEntry("mes");
  history.BeginEntry("mes", "b.osb", "", 0, 3, 4, kFormat, 100, 50);  // pending

  TOrvaNewHistory legacy;
  legacy.SetCommandText(commands.Source());
  for (const auto& [page, command] : {std::pair{"a.osb", 1}, {"a.osb", 1}, {"b.osb", 4}}) {
    legacy.BeginEntry("mes", page, "", 3, 7, command, HistoryFormat{16, 0, 0, 0, 0, 0}, 120, 40);
    legacy.EndEntry("mes");
  }
  ASSERT_EQ(legacy.Count(), 3);
  EXPECT_EQ(legacy.OldEntries()[1].page, "a.osb");
  EXPECT_EQ(legacy.OldEntries()[2].width, 120);

  for (const TOrvaNewHistory* original : {&history, &legacy}) {
    ByteWriter first;
    original->WriteTo(first);
    TOrvaNewHistory copy;
    ByteReader reader(first.Data());
    copy.ReadFrom(reader, 130);
    EXPECT_TRUE(reader.AtEnd());
    ByteWriter second;
    copy.WriteTo(second);
    EXPECT_EQ(first.Data(), second.Data());
    EXPECT_EQ(copy.Count(), original->Count());
    EXPECT_EQ(copy.PendingBox(), original->PendingBox());

    // Every truncation fails cleanly and leaves the history it was read into as it was.
    for (size_t cut = 0; cut < first.Size(); ++cut) {
      ByteReader truncated(std::string_view(first.Data()).substr(0, cut));
      EXPECT_THROW(copy.ReadFrom(truncated, 130), EOrvaError) << cut;
      ByteWriter after;
      copy.WriteTo(after);
      ASSERT_EQ(after.Data(), first.Data()) << cut;
    }
  }
}

class MessageBoxTest : public ::testing::Test, protected testing::PictureScene {
 protected:
  MessageBoxTest() {
    glyphs = TFontPixelManager::create(platform::CreateFontconfigMatcher(ORVA_TEST_FONTS_CONF));
    glyphs->SetLog(nullptr);
    scene.SetGlyphCache(glyphs.get());
    scene.History().SetCommandText(commands.Source());
    box = scene.Create<TOrvaMes>();
    box->SetName("mes");
    box->SetParent(&scene.FrontBase());
    box->SetBounds(2, 2, 60, 20);
    box->SetFontHeight(16);
    box->SetFontColor(0xFFFFFF);
    box->SetFadeTime(0);
    box->SetTextDelay(0);
  }
  // Shows a command's text as the text-insert command does, with read marks.
  void Insert(int32_t command, const std::vector<std::string>& lines) {
    commands.texts[{"p.osb", command}] = GlyphStream(lines);
    box->ClearReadRequest();
    box->RequestReadMarks("p.osb", command);
    box->MessageData().Clear();
    box->MessageData().Sources.push_back(MesSource{"p.osb", command, commands.texts[{"p.osb", command}], {}, {}});
    box->Rebuild(true);
  }
  void Turns(int n) {
    for (int i = 0; i < n; ++i) Turn(16);
  }

  std::unique_ptr<TFontPixelManager> glyphs;
  CommandTexts commands;
  TOrvaMes* box;
};

TEST_F(MessageBoxTest, APageIsReadOnceShownToItsEndAndItsLinesJoinTheHistory) {
  Insert(3, {"ab<BR CLEAR>cd<BR CLEAR>ef"});
  ASSERT_EQ(box->GetCount(), 3);
  EXPECT_EQ(box->GetIndex(), 0);
  EXPECT_TRUE(box->GetPlaying());
  Turns(4);
  EXPECT_TRUE(scene.ReadMarks().IsRead("p.osb", 3, 0));
  EXPECT_EQ(EventsOf(PR_ONPLAYEND), 0);  // no handler set
  EXPECT_EQ(box->GetText(), "ab\r\n");

  // Page 1 is left for page 2 before its display ran: it is not marked read.
  box->SetIndex(1);
  box->SetIndex(2);
  Turns(4);
  EXPECT_FALSE(scene.ReadMarks().IsRead("p.osb", 3, 1));
  EXPECT_TRUE(scene.ReadMarks().IsRead("p.osb", 3, 2));
  EXPECT_FALSE(box->GetPlaying());
  box->SetIndex(7);  // outside the pages: nothing
  EXPECT_EQ(box->GetIndex(), 2);

  // The history is in its older form (no history page width): one entry per page left.
  box->SetText("");
  EXPECT_EQ(scene.History().Count(), 3);
  scene.ReadMarks().Clear();
  EXPECT_FALSE(scene.ReadMarks().IsRead("p.osb", 3, 0));
}

TEST_F(MessageBoxTest, RecordRestoresThePagesAndTheirDisplay) {
  box->SetOnLink("link.osb");
  box->SetCaptureLink(true);
  box->SetFadeTime(200);
  Insert(1, {"a<A HREF=\"x\">bc</A><BR CLEAR>second"});
  Turns(3);  // the first glyphs are fading in
  ByteWriter first;
  box->WriteTo(first);

  TTimerList other_events;
  TOrvaBaseList other(other_events);
  other.SetSize(64, 48);
  other.SetGlyphCache(glyphs.get());
  auto* copy = other.Create<TOrvaMes>();
  copy->SetParent(&other.FrontBase());
  ByteReader reader(first.Data());
  copy->ReadFrom(reader, 130);
  EXPECT_TRUE(reader.AtEnd());
  // Until the next update the record is held as it was read.
  ByteWriter held;
  copy->WriteTo(held);
  EXPECT_EQ(held.Data(), first.Data());
  other.Update();
  // Built again, the first page has every glyph shown: the update reports it finished.
  EXPECT_EQ(copy->GetCount(), 2);
  EXPECT_EQ(copy->GetIndex(), 0);
  EXPECT_TRUE(copy->GetCaptureLink());
  ByteWriter rebuilt;
  copy->WriteTo(rebuilt);
  EXPECT_EQ(rebuilt.Data().size(), first.Data().size());
  EXPECT_EQ(copy->CurrentPage()->Finished, 1);
  EXPECT_EQ(copy->CurrentPage()->RowIndex, box->CurrentPage()->RowIndex);
  EXPECT_EQ(copy->ReadKey(), "p.osb");
}

TEST_F(MessageBoxTest, CaptureLinkLetsClicksOutsideLinkTextThrough) {
  auto* under = scene.Create<TOrvaBox>();
  under->SetParent(&scene.FrontBase());
  under->SetBounds(0, 0, 64, 48);
  under->SetPriority(-1);
  Insert(1, {"a<A HREF=\"x\">b</A>"});
  Turns(3);
  // Cells of 16 pixels from x = 2: "a" at 2..18, the link "b" at 18..34.
  EXPECT_EQ(scene.FrontBase().HitTest(8, 8, 0xFF), box);
  box->SetCaptureLink(true);
  EXPECT_EQ(scene.FrontBase().HitTest(8, 8, 0xFF), under);
  EXPECT_EQ(scene.FrontBase().HitTest(24, 8, 0xFF), box);
}

}  // namespace
}  // namespace orva
