/*
 * Checks how a laid-out page reveals its glyphs over time. DisplayStep advances by the given
 * milliseconds and reports the newly shown text and the finished flag, while fade levels change
 * and EVENT glyphs reach NotifyHandler. The Display fixture builds the word, lays it out, binds
 * the first page back to the word and restarts its display. Tests repeat that order whenever they
 * lay out again. Hover, hit testing, scrolling, saved display state and drawing are checked on the
 * same page.
 */
#include <gtest/gtest.h>

#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "text/qn_word.h"
#include "text_support.h"

namespace orva {
namespace {

using testing::Sjis;

struct Display {
  TQnWord word;
  std::vector<std::unique_ptr<TWdPage>> pages;
  std::vector<std::string> events;

  // Characters are 12 pixels and the page is 100 high. NotifyEvents 1 routes each event value into
  // events, in order.
  Display(const char* markup, int32_t fade_time, int32_t delay_ratio, int32_t width = 240) {
    word.FontSize = 12;
    word.Width = width;
    word.PageHeight = 100;
    word.FadeTime = fade_time;
    word.DelayRatio = delay_ratio;
    word.NotifyEvents = 1;
    word.NotifyHandler = [this](const std::string& e) { events.push_back(e); };
    word.SetText({Sjis(markup)});
    word.Layout(pages, 0, -1);
    pages[0]->Word = &word;
    pages[0]->RestartDisplay();
  }
  TWdPage& page() { return *pages[0]; }
  // Returns the text first shown during this step. When asked, it also reports whether this step
  // signalled the page finished.
  std::string Step(int32_t ms, bool* finished = nullptr) {
    bool f = false;
    std::string shown;
    page().DisplayStep(ms, f, shown);
    if (finished != nullptr) *finished = f;
    return shown;
  }
  int32_t Level(int i) { return static_cast<const TWdReal*>(word.Glyph(i))->FadeLevel(); }
};

// Ratio 0 ignores the 40 ms wait. With ratio 256, a shows at once; 20 ms falls short of b's 40 ms,
// and the next 20 reaches it.
TEST(PageDisplay, DelayRatioZeroShowsThePageAtOnce) {
  Display d("<WAIT VALUE=40>abc</WAIT>", 0, 0);
  EXPECT_EQ(d.Step(16), "abc");
  EXPECT_EQ(d.Level(2), 255);
  // With ratio 256 each glyph waits its delay.
  Display slow("<WAIT VALUE=40>abc</WAIT>", 0, 256);
  EXPECT_EQ(slow.Step(16), "a");
  EXPECT_EQ(slow.Step(20), "");
  EXPECT_EQ(slow.Step(20), "b");
}

// The -500 wait holds b for 500 ms even at ratio 0. Four 100 ms steps show nothing, and the fifth
// shows b.
TEST(PageDisplay, ANegativeWaitIsMillisecondsTheRatioDoesNotScale) {
  Display d("<WAIT VALUE=-500>a</WAIT>b", 0, 0);
  EXPECT_EQ(d.Step(100), "a");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(d.Step(100), "") << i;
  EXPECT_EQ(d.Step(100), "b");
}

// With a fade time of 200, both glyphs appear at level 0 and climb to 255. Finished comes on the
// step after full level and is not repeated.
TEST(PageDisplay, GlyphsFadeInOverFadeTime) {
  Display d("ab", 200, 0);
  EXPECT_EQ(d.Step(50), "");  // the first step after a restart is skipped
  EXPECT_EQ(d.Step(50), "ab");
  EXPECT_EQ(d.Level(0), 0);
  bool finished = false;
  for (int i = 0; i < 3; ++i) d.Step(50, &finished);
  EXPECT_EQ(d.Level(0), 192);
  EXPECT_FALSE(finished);
  d.Step(50, &finished);
  EXPECT_EQ(d.Level(0), 255);
  EXPECT_FALSE(finished);
  d.Step(50, &finished);
  EXPECT_TRUE(finished);
  d.Step(50, &finished);
  EXPECT_FALSE(finished);  // reported once
}

// The first step shows a and runs through both events after it. The second shows b and stops after
// the END event "three".
TEST(PageDisplay, EventsAreReportedTogetherUntilAnEnd) {
  Display d("a<EVENT VALUE=one><EVENT VALUE=two>b<EVENT VALUE=three END><EVENT VALUE=four>c", 0, 0);
  EXPECT_EQ(d.Step(16), "a");
  EXPECT_EQ(d.events, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(d.Step(16), "b");
  EXPECT_EQ(d.events.size(), 3u);
  EXPECT_EQ(d.events[2], "three");
  // The event after the END is reached in the next step; the character after it waits one more.
  EXPECT_EQ(d.Step(16), "");
  EXPECT_EQ(d.events.back(), "four");
  EXPECT_EQ(d.Step(16), "c");
}

// <BR> splits the first link, so pointing at a highlights only ab, and d (glyph 4) keeps Hover 0.
// Width 24 wraps the second link as あい/うえ, and (13, 13) lies on え in the second row. Pointing
// outside clears the highlight.
TEST(PageDisplay, LinkRunsHighlightUpToALineBreak) {
  Display broken("<A HREF=x>ab<BR>cd</A>", 0, 0);
  broken.Step(16);
  broken.page().HoverAt(1, 1);
  EXPECT_EQ(broken.page().HoverText(), "ab");
  EXPECT_EQ(static_cast<const TWdReal*>(broken.word.Glyph(4))->Hover, 0);
  // A link that only wraps is one run; pointing at its last glyph highlights it whole.
  Display wrapped("<A HREF=x>あいうえ</A>", 0, 0, 24);
  wrapped.Step(16);
  wrapped.page().HoverAt(13, 13);
  EXPECT_EQ(wrapped.page().HoverText(), Sjis("あいうえ"));
  wrapped.page().HoverAt(-1, -1);
  EXPECT_EQ(wrapped.page().HoverText(), "");
  EXPECT_EQ(static_cast<const TWdReal*>(wrapped.word.Glyph(0))->Hover, 0);
}

// After two steps the glyphs show at level 0 and are not hit, and four more 50 ms steps complete
// the 200 ms fade. Cells are 12 wide, so x 11 is a and x 13 is b, and y 200 is below every row.
TEST(PageDisplay, GlyphsStillFadingAreNotHit) {
  Display d("ab", 200, 0);
  d.Step(50);
  d.Step(50);
  EXPECT_EQ(d.page().GlyphAt(1, 1), nullptr);
  for (int i = 0; i < 4; ++i) d.Step(50);
  EXPECT_EQ(d.page().GlyphAt(1, 1), d.word.Glyph(0));
  // Every character, single-byte too, takes a cell as wide as its size.
  EXPECT_EQ(d.page().GlyphAt(11, 1), d.word.Glyph(0));
  EXPECT_EQ(d.page().GlyphAt(13, 1), d.word.Glyph(1));
  EXPECT_EQ(d.page().GlyphAt(1, 200), nullptr);
}

// With scroll offset 12 the view spans 12 to 32, and the third row (24 to 36) still overhangs it.
// Offset 16 spans 16 to 36, the row fits, and display resumes.
TEST(PageDisplay, WithoutPagingTheOwnerScrolls) {
  Display d("あ<BR>い<BR>う", 0, 0);
  d.word.Paging = 0;
  d.word.PageHeight = 20;
  d.page().RestartDisplay();
  // Rows at 0, 12 and 24: the second row's top lies within the page but its bottom does not.
  EXPECT_EQ(d.Step(16), Sjis("あい"));
  EXPECT_FALSE(d.page().IsDisplaying());
  d.page().SetScrollOffset(12);
  EXPECT_FALSE(d.page().IsDisplaying());
  d.page().SetScrollOffset(16);
  EXPECT_TRUE(d.page().IsDisplaying());
  EXPECT_EQ(d.Step(16), Sjis("う"));
}

// Both pages are built the same way, with evaluated variables and a fresh layout, so the saved
// state matches the second page. Writing the restored state again reproduces the saved bytes.
TEST(PageDisplay, TheDisplayStateRoundTrips) {
  Display d("ab<EVENT VALUE=e>c<VAR NAME=v>", 200, 0);
  d.word.VarSnapshot = {"v=xy"};
  d.word.EvaluateVars(0, -1);
  d.pages.clear();
  d.word.Layout(d.pages, 0, -1);
  d.page().Word = &d.word;
  d.page().RestartDisplay();
  d.Step(50);
  d.Step(50);
  d.Step(50);
  ByteWriter writer;
  d.page().WriteDisplayState(writer);
  Display e("ab<EVENT VALUE=e>c<VAR NAME=v>", 200, 0);
  e.word.VarSnapshot = {"v=xy"};
  e.word.EvaluateVars(0, -1);
  e.pages.clear();
  e.word.Layout(e.pages, 0, -1);
  e.page().Word = &e.word;
  const std::string bytes = writer.Take();
  ByteReader reader(bytes);
  e.page().ReadDisplayState(reader);
  EXPECT_TRUE(reader.AtEnd());
  ByteWriter again;
  e.page().WriteDisplayState(again);
  EXPECT_EQ(again.Data(), bytes);
  EXPECT_EQ(e.Level(0), 255);  // still fading when saved: stored as shown
}

// v is listed once although it appears twice, and the entries are joined with CR LF.
TEST(PageDisplay, CollectVarTextListsEachExpressionOnce) {
  Display d("<VAR NAME=v>-<VAR NAME=v><VAR NAME=w>", 0, 0);
  d.word.VarSnapshot = {
      "v=a\x01"
      "b",
      "w=c"};
  d.word.EvaluateVars(0, -1);
  d.pages.clear();
  d.word.Layout(d.pages, 0, -1);
  d.page().CollectVarText();
  EXPECT_EQ(d.page().VarText,
            "v=a\x01"
            "b\r\nw=c");
}

// The text box starts at (10, 5) and is 18 wide, so ink may lie only in x 10 to 28 and y 5 to 17.
// The draw before any step leaves the pixel black. After one step, red ink lies inside the box and
// none outside it.
TEST(PageDisplay, DrawPagePaintsShownCharactersInsideTheTextBox) {
  auto cache = testing::MakeTestGlyphCache();
  Display d("あい", 0, 0);
  d.word.Glyphs = cache.get();
  d.word.FontColor = 0x0000FF;
  d.word.TextOriginX = 10;
  d.word.TextOriginY = 5;
  d.word.Width = 18;  // the second character is cut at the box's edge
  d.word.RenderPage(d.page(), true, 32);
  TDIBX target;
  target.SetSize(60, 30, 32);
  d.page().DrawPage(target);
  EXPECT_EQ(target.GetPixel(15, 10), 0u);  // nothing shown yet
  d.Step(16);
  d.page().DrawPage(target);
  int32_t red = 0, outside = 0;
  for (int32_t y = 0; y < 30; ++y) {
    for (int32_t x = 0; x < 60; ++x) {
      const bool ink = target.GetPixel(x, y) != 0;
      // Painted in red through the coverage, over black: only the red channel is lit.
      const uint32_t pixel = target.GetPixel(x, y);
      if (x >= 10 && x < 28 && y >= 5 && y < 17)
        red += pixel != 0 && (pixel & 0xFFFF) == 0;
      else
        outside += ink;
    }
  }
  EXPECT_GT(red, 10);
  EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace orva
