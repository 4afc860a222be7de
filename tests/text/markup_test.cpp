/*
 * Checks how TQnWord turns Shift-JIS mark-up into glyphs, lays the glyphs out into rows and pages,
 * adds and removes glyphs for VAR tags, and writes and reads glyph and style records. Build
 * converts a UTF-8 literal to Shift-JIS and passes it to SetText as one line. Describe and Pages
 * flatten the result back into UTF-8 text, so each table row compares a single string. SetText
 * replaces the glyphs a word holds, and Layout, EvaluateVars, CopyGlyphs and WriteGlyphs all work
 * from that glyph list. Layout fills a page vector that the caller owns.
 */
#include <gtest/gtest.h>

#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/encoding.h"
#include "core/error.h"
#include "script/param_collection.h"
#include "text/qn_word.h"
#include "text/tag.h"
#include "text_support.h"

namespace orva {
namespace {

using testing::Sjis;

// The word holds the Shift-JIS bytes it was given, so results are converted back before they are
// compared with UTF-8 literals.
std::string Utf8(const std::string& sjis) { return Cp932ToUtf8(sjis); }

// The glyphs as one line: characters as themselves, other glyphs as short marks.
std::string Describe(const TQnWord& word) {
  std::string out;
  for (int32_t i = 0; i < word.GlyphCount(); ++i) {
    const TWdGlyph* g = word.Glyph(i);
    // Kind() picks the concrete type before each static_cast. A kind not listed prints [?], so an
    // unexpected glyph shows up as a failed comparison instead of vanishing.
    switch (g->Kind()) {
      case GlyphKind::kChar:
      case GlyphKind::kVarChar:
        out += g->Text();
        break;
      case GlyphKind::kReturn:
        // As the table rows show, both <BR CLEAR> and <CLEAR> give a return with Clear set, while
        // a plain <BR> gives [BR].
        out += static_cast<const TWdOpeReturn*>(g)->Clear ? "[CLEAR]" : "[BR]";
        break;
      case GlyphKind::kVarReturn:
        out += "[vBR]";
        break;
      case GlyphKind::kAlign:
        // Align is printed as its number. In the table, ALIGN=center gives 3, while </DIV> and
        // ALIGN=TOP both give 1.
        out += "[ALIGN" + std::to_string(static_cast<const TWdOpeAlign*>(g)->Align) + "]";
        break;
      case GlyphKind::kIndent:
        out += "[INDENT]";
        break;
      case GlyphKind::kUndent:
        out += "[UNDENT]";
        break;
      case GlyphKind::kEvent: {
        const auto* e = static_cast<const TWdOpeEvent*>(g);
        out += "[EVENT " + e->Value + (e->End ? " END]" : "]");
        break;
      }
      case GlyphKind::kVar:
        out += "[VAR " + static_cast<const TWdOpeVar*>(g)->Expression + "]";
        break;
      case GlyphKind::kImg:
        out += "[IMG " + static_cast<const TWdImg*>(g)->Name + "]";
        break;
      default:
        out += "[?]";
    }
  }
  return Utf8(out);
}

std::unique_ptr<TQnWord> Build(const char* utf8_markup) {
  auto word = std::make_unique<TQnWord>();
  word->SetText({Sjis(utf8_markup)});
  return word;
}

// The rows cover tokenising. Runs of blanks collapse to one, and a backslash escapes <, > and
// itself. Comments and the bodies of SCRIPT and STYLE, in any case, are dropped, and unknown tags
// vanish. A < followed by a blank stays text. A VAR with an empty or missing NAME, and an IMG
// without SRC, make no glyph. A > inside a quoted attribute does not close the tag, and \n in a
// quoted EVENT value becomes CR LF.
TEST(Markup, TokensBecomeGlyphs) {
  struct Row {
    const char* markup;
    const char* glyphs;
  };
  const Row rows[] = {
      {"ab  c", "ab c"},
      {"a\\<b\\>\\\\c", "a<b>\\c"},
      {"表\\示", "表\\示"},  // a trail byte that is a backslash escapes nothing
      {"a<!-- <BR> -->b<SCRIPT>x<BR></SCRIPT>c<style>y</STYLE>d", "abcd"},
      {"a<UNKNOWN x=1>b", "ab"},
      {"a < b", "a < b"},
      {"a<BR>b<BR CLEAR>c<CLEAR>d", "a[BR]b[CLEAR]c[CLEAR]d"},
      {"<DIV ALIGN=center>a</DIV>b", "[ALIGN3]a[ALIGN1]b"},
      {"<div align=TOP>a", "[ALIGN1]a"},
      {"<INDENT>a<UNDENT>", "[INDENT]a[UNDENT]"},
      {"<EVENT VALUE=\"x\\\\y\\n\" END><EVENT VALUE=z>", "[EVENT x\\y\r\n END][EVENT z]"},
      {"<VAR NAME=abc><VAR NAME=\"\"><VAR>", "[VAR abc]"},
      {"<IMG SRC=pic.png><IMG>", "[IMG pic.png]"},
      {"<FONT COLOR=\"#FF0000\" x=\">\">a</FONT>", "a"},
  };
  // The mark-up is streamed with each failure so that the failing row is named.
  for (const Row& r : rows) EXPECT_EQ(Describe(*Build(r.markup)), r.glyphs) << r.markup;
}

// SetText takes one string per line and joins the lines with one blank. The trailing blank of "cd
// " merges with that blank because runs of blanks collapse. Inside PRE the line break becomes [BR]
// and the tab becomes one blank. The second call replaces the glyphs from the first.
TEST(Markup, LinesJoinWithABlankAndPreKeepsThem) {
  TQnWord word;
  word.SetText({Sjis("ab"), Sjis("cd "), Sjis("ef")});
  EXPECT_EQ(Describe(word), "ab cd ef");
  word.SetText({"<PRE>", "a\tb", "c</PRE>"});
  EXPECT_EQ(Describe(word), "a b[BR]c");
}

TEST(Markup, TagsSetTheStyleOfTheCharacters) {
  auto word = Build(
      "<FONT SIZE=24 COLOR=\"#102030\" BCOLOR=#0000FF NAME=Arial BORDER SHADOW=-2>a"
      "<FONT SIZE=\"abc\" COLOR=red>b</FONT></FONT>c<B><I>d</I></B><U><S>e</S></U><NOBR><RUBY VALUE=\"かな\">f");
  ASSERT_EQ(word->GlyphCount(), 6);
  const auto deco = [&](int i) { return static_cast<const TWdChar*>(word->Glyph(i))->Decoration; };
  EXPECT_EQ(deco(0)->Size, 24);
  EXPECT_EQ(deco(0)->Color, 0x302010);
  EXPECT_EQ(deco(0)->BorderColor, 0xFF0000);
  EXPECT_EQ(deco(0)->FontName, "Arial");
  EXPECT_EQ(deco(0)->BorderWidth, 1);
  EXPECT_EQ(deco(0)->ShadowWidth, 0);
  // An invalid size or colour keeps the current one.
  EXPECT_EQ(deco(1)->Size, 24);
  EXPECT_EQ(deco(1)->Color, 0x302010);
  EXPECT_EQ(deco(2)->Size, 0);
  EXPECT_EQ(deco(2)->Color, -1);
  EXPECT_EQ(deco(3)->Flags, 0x03);
  EXPECT_EQ(deco(4)->Flags, 0x0C);
  EXPECT_EQ(deco(5)->NoBreak, 1);
  EXPECT_EQ(Utf8(deco(5)->Ruby), "かな");
  // Equal styles share one decoration.
  auto plain = Build("ab<B>c</B>d");
  // In "ab<B>c</B>d", the glyphs a, b and d (index 3) carry the same style and point at one
  // decoration with a count of 3. Only c uses the bold one, which makes two decorations in all.
  const auto* a = static_cast<const TWdChar*>(plain->Glyph(0));
  EXPECT_EQ(a->Decoration, static_cast<const TWdChar*>(plain->Glyph(3))->Decoration);
  EXPECT_EQ(a->Decoration->RefCount, 3);
  EXPECT_EQ(plain->Decorations().Count(), 2);
}

// Glyphs 0 to 5 are a to f. The HREF value keeps one backslash from its escaped pair, and b after
// </A> has no link. The inner WAIT's VALUE=x is not a number, so d keeps 50. Its </WAIT> leaves
// the outer 50 for e, and only the second </WAIT> brings f back to 0.
TEST(Markup, LinksDelaysAndErrors) {
  auto word = Build("<A HREF=\"p\\\\q\">a</A>b<WAIT VALUE=50>c<WAIT VALUE=x>d</WAIT>e</WAIT>f");
  const auto real = [&](int i) { return static_cast<const TWdReal*>(word->Glyph(i)); };
  EXPECT_EQ(real(0)->Link, "p\\q");
  EXPECT_EQ(real(1)->Link, "");
  EXPECT_EQ(real(2)->DelayMs, 50);
  EXPECT_EQ(real(3)->DelayMs, 50);
  EXPECT_EQ(real(4)->DelayMs, 50);
  EXPECT_EQ(real(5)->DelayMs, 0);
  // SetText throws when <A> has no HREF, but the glyphs built before the error, a and b, stay in
  // the word.
  TQnWord broken;
  try {
    broken.SetText({"ab<A>c"});
    FAIL();
  } catch (const EOrvaError& e) {
    EXPECT_EQ(Utf8(e.what()), "<A>タグにHREF値がありません");
  }
  EXPECT_EQ(Describe(broken), "ab");
}

// Rows of the pages as text, pages separated by "|" and rows by "/".
std::string Pages(TQnWord& word, int32_t width, int32_t page_height = 0, uint8_t paging = 0) {
  // Layout reads Width, PageHeight and Paging, so they are set first. With Width 0 rows are never
  // wrapped, and Layout stores the widest row's width back into Width.
  word.Width = width;
  word.PageHeight = page_height;
  word.Paging = paging;
  std::vector<std::unique_ptr<TWdPage>> pages;
  word.Layout(pages, 0, -1);
  std::string out;
  for (size_t p = 0; p < pages.size(); ++p) {
    if (p > 0) out += "|";
    for (size_t r = 0; r < pages[p]->Rows.size(); ++r) {
      if (r > 0) out += "/";
      // Line-break glyphs add no text, so each row reads as its characters only, and an empty row
      // shows as nothing between two slashes.
      for (const TWdGlyph* g : pages[p]->Rows[r]->Glyphs) out += g->IsLineBreak() ? "" : g->Text();
    }
  }
  return Utf8(out);
}

// Default characters are 12 pixels wide, so width 60 holds five and 48 holds four. In the first
// row, 。 would start the next row, so お moves down with it. 「 may not end a row, so it moves down
// to join お. "ab " fills 36 exactly, so cd wraps. NOBR and RUBY runs of three characters, 36
// pixels, move whole to a row of their own.
TEST(Layout, JapaneseLineBreakingRules) {
  struct Row {
    const char* markup;
    int32_t width;
    const char* rows;
  };
  const Row rows[] = {
      // A full stop never starts a row: it takes the character before it along.
      {"あいうえお。", 60, "あいうえ/お。"},
      {"あいうえ。", 48, "あいう/え。"},
      // An opening bracket never ends a row: it goes with the next character.
      {"あいうえ「お", 60, "あいうえ/「お"},
      // A word of single-byte characters is never broken; a longer one overflows its row.
      {"abcdefghij", 36, "abcdefghij"},
      {"ab cd", 36, "ab /cd"},
      {"あ<NOBR>いうえ</NOBR>お", 36, "あ/いうえ/お"},
      {"あ<RUBY VALUE=x>いうえ</RUBY>お", 36, "あ/いうえ/お"},
      {"あいう<BR>え<BR CLEAR>お<CLEAR>か", 0, "あいう/え|お|か"},
      {"あいうえおかきくけこ", 0, "あいうえおかきくけこ"},
  };
  for (const Row& r : rows) {
    auto word = Build(r.markup);
    EXPECT_EQ(Pages(*word, r.width), r.rows) << r.markup;
  }
}

// The widest row is あいう, three 12-pixel characters, which gives 36.
TEST(Layout, WidthZeroTakesTheWidestRow) {
  auto word = Build("あいう<BR>あ");
  Pages(*word, 0);
  EXPECT_EQ(word->Width, 36);
}

// The first row mixes a 24-pixel and a 12-pixel character. The row is 24 high and both characters
// share its bottom line, so い sits at 24 - 12 = 12. Right alignment puts the 36-pixel row at 100 -
// 36. The second row starts at Y 24 and is centred at (100 - 12) / 2 = 44. The page is 24 + 12 =
// 36 high.
TEST(Layout, RowsShareABottomLineAndAlign) {
  auto word = Build("<DIV ALIGN=RIGHT><FONT SIZE=24>あ</FONT>い</DIV><BR><DIV ALIGN=CENTER>う");
  word->Width = 100;
  word->Paging = 0;
  std::vector<std::unique_ptr<TWdPage>> pages;
  word->Layout(pages, 0, -1);
  ASSERT_EQ(pages.size(), 1u);
  const TWdRow& first = *pages[0]->Rows[0];
  EXPECT_EQ(first.RowHeight, 24);
  EXPECT_EQ(first.Glyphs[0]->Y, 0);
  EXPECT_EQ(first.Glyphs[1]->Y, 12);
  EXPECT_EQ(first.Glyphs[0]->X, 100 - 36);
  const TWdRow& second = *pages[0]->Rows[1];
  EXPECT_EQ(second.Y, 24);
  EXPECT_EQ(second.Glyphs[0]->X, (100 - 12) / 2);
  EXPECT_EQ(pages[0]->PageHeight, 36);
}

// a and b take 24 pixels, and the first row holds abあい in its 48. The wrapped row starts with a
// Leading 24 wide, so う sits at X 24, and with LineSpace 3 that row starts at 12 + 3 = 15.
// <UNDENT> comes before the <BR>, so the third row has no Leading. The second Layout below still
// uses Width 48 from Pages.
TEST(Layout, IndentationAndLineSpace) {
  auto word = Build("ab<INDENT>あいうえ<UNDENT><BR>か");
  word->LineSpace = 3;
  EXPECT_EQ(Pages(*word, 48), "abあい/うえ/か");
  std::vector<std::unique_ptr<TWdPage>> pages;
  word->Layout(pages, 0, -1);
  const TWdRow& second = *pages[0]->Rows[1];
  ASSERT_TRUE(second.Leading);
  EXPECT_EQ(second.Leading->W, 24);
  EXPECT_EQ(second.Glyphs[0]->X, 24);
  EXPECT_EQ(second.Y, 15);
  EXPECT_FALSE(pages[0]->Rows[2]->Leading);
  // Indentation as wide as the row still lets a unit in (overflowing) instead of wrapping for ever;
  // the line break after the overflowing row wraps on its own.
  auto wide = Build("abcd<INDENT>あ<BR>い");
  EXPECT_EQ(Pages(*wide, 24), "abcd/あ//い");
}

// Rows are 12 high. Two rows end at 24, inside the page height of 30, but a third would end at 36.
// With Paging 1, おか therefore starts a new page.
TEST(Layout, PagingMovesTheRowThatDoesNotFit) {
  auto word = Build("あい<BR>うえ<BR>おか<BR>き");
  EXPECT_EQ(Pages(*word, 100, 30, 1), "あい/うえ|おか/き");
  // Without paging everything stays on one page.
  EXPECT_EQ(Pages(*word, 100, 30, 0), "あい/うえ/おか/き");
}

// It supplies sizes only. "tall" is a 10 by 40 image of one frame that never advances and draws
// nothing. Every other name yields nullptr.
class FixedImages : public InlineImageSource {
 public:
  class Image : public InlineImage {
   public:
    Image(int32_t w, int32_t h) : w_(w), h_(h) {}
    int32_t Width() const override { return w_; }
    int32_t Height() const override { return h_; }
    int32_t FrameCount() const override { return 1; }
    bool Advance(int32_t) override { return false; }
    void Draw(TCustomDIBX&, int32_t, int32_t, int32_t) override {}

   private:
    int32_t w_, h_;
  };
  std::unique_ptr<InlineImage> Load(const std::string& name) override {
    if (name == "tall") return std::make_unique<Image>(10, 40);
    return nullptr;
  }
};

// Each row puts a 24-pixel character beside the 40-high image, and the row takes the image's
// height. By default the character sits on the bottom line at 40 - 24 = 16, and ALIGN=TOP lifts it
// to 0. The image is the tallest glyph, so it stays at 0 in every row.
TEST(Layout, ImagesWidenTheirRow) {
  FixedImages images;
  struct Row {
    const char* markup;
    int32_t row_height, char_y, image_y;
  };
  const Row rows[] = {
      {"<FONT SIZE=24>あ</FONT><IMG SRC=tall>", 40, 16, 0},
      {"<FONT SIZE=24>あ</FONT><IMG SRC=tall ALIGN=TOP>", 40, 0, 0},
      // (40 - 24 + 1) / 2 = 8 above and below; the image at 8 + (24 - 40) / 2 = 0.
      {"<FONT SIZE=24>あ</FONT><IMG SRC=tall ALIGN=CENTER>", 40, 8, 0},
      // A missing image takes no room.
      {"<FONT SIZE=24>あ</FONT><IMG SRC=none>", 24, 0, 0},
  };
  for (const Row& r : rows) {
    auto word = Build(r.markup);
    word->Images = &images;
    word->Width = 200;
    std::vector<std::unique_ptr<TWdPage>> pages;
    word->Layout(pages, 0, -1);
    const TWdRow& row = *pages[0]->Rows[0];
    EXPECT_EQ(row.RowHeight, r.row_height) << r.markup;
    EXPECT_EQ(row.Glyphs[0]->Y, r.char_y) << r.markup;
    EXPECT_EQ(row.Glyphs[1]->Y, r.image_y) << r.markup;
  }
}

// "1+2" is evaluated through the store into the glyph 3. "saved" is taken from VarSnapshot, where
// the \x01 in its value becomes [vBR]. The unfinished "1+" adds nothing. Added glyphs follow their
// VAR glyph.
TEST(Variables, ProduceGlyphsFromTheSnapshotOrTheStore) {
  TParamCollection store;
  auto word = Build("a<VAR NAME=\"1+2\">b<VAR NAME=saved>c<VAR NAME=\"1+\">d");
  word->Store = &store;
  word->VarSnapshot = {"saved=x\x01y"};
  word->EvaluateVars(0, -1);
  EXPECT_EQ(Describe(*word), "a[VAR 1+2]3b[VAR saved]x[vBR]yc[VAR 1+]d");
  // Text positions count only the glyphs built from the mark-up.
  EXPECT_EQ(word->PositionToGlyph(2), 2);
  EXPECT_EQ(word->PositionToGlyph(3), 4);
  EXPECT_EQ(word->GlyphToPosition(4), 3);
  EXPECT_EQ(word->PositionToGlyph(100), -1);
  // ClearVars removes only the added glyphs and keeps the VAR glyphs themselves.
  word->ClearVars(0, -1);
  EXPECT_EQ(Describe(*word), "a[VAR 1+2]b[VAR saved]c[VAR 1+]d");
  // Without a store nothing is evaluated.
  auto alone = Build("<VAR NAME=\"1+2\">");
  alone->EvaluateVars(0, -1);
  EXPECT_EQ(alone->GlyphCount(), 1);
}

// The call copies b, c, d and [VAR x]. The copied c keeps bold (Flags 1), and c and d share one
// decoration whose count of 2 matches the two copied glyphs that use it.
TEST(Variables, CopiedRangesKeepTheirStyle) {
  auto source = Build("ab<B>cd</B><VAR NAME=x>e");
  TQnWord copy;
  copy.CopyGlyphs(*source, 1, 4);
  EXPECT_EQ(Describe(copy), "bcd[VAR x]");
  EXPECT_EQ(static_cast<const TWdChar*>(copy.Glyph(1))->Decoration->Flags, 1);
  EXPECT_EQ(static_cast<const TWdChar*>(copy.Glyph(2))->Decoration->RefCount, 2);
}

std::string Stream(const TQnWord& word) {
  ByteWriter writer;
  word.WriteGlyphs(writer);
  return writer.Take();
}

// The word has one glyph of each kind: a linked a, a styled あ, then align, clearing return,
// indent, undent, two events, a variable and an image at index 9. Reading stops exactly at the
// end, and writing the result again gives the same bytes. SCOLOR=#010203 reads as 0x030201, its
// bytes reversed as with COLOR.
TEST(GlyphStream, RoundTripsEveryGlyph) {
  auto word = Build(
      "<A HREF=l>a</A><FONT SIZE=20 SHADOW=2 SCOLOR=#010203>あ</FONT><DIV ALIGN=RIGHT><BR CLEAR><INDENT><UNDENT>"
      "<EVENT VALUE=e END><EVENT VALUE=f><VAR NAME=x><IMG SRC=p ALIGN=TOP>");
  const std::string bytes = Stream(*word);
  TQnWord read;
  ByteReader reader(bytes);
  read.ReadGlyphs(reader);
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(Describe(read), Describe(*word));
  EXPECT_EQ(Stream(read), bytes);
  const auto* c = static_cast<const TWdChar*>(read.Glyph(1));
  EXPECT_EQ(c->Decoration->Size, 20);
  EXPECT_EQ(c->Decoration->ShadowWidth, 2);
  EXPECT_EQ(c->Decoration->ShadowColor, 0x030201);
  EXPECT_EQ(static_cast<const TWdImg*>(read.Glyph(9))->VAlign, kAlignTop);
}

// The stream is built by hand: a list of one decoration, then a count of three glyph codes, only
// two of which produce glyphs. DecorationBase 1 shifts the stored index 0 to the word's second
// decoration, past the one obtained beforehand. With no shadow fields ShadowWidth is -1. DelayMs
// takes the 7 written after the first glyph's code and string.
TEST(GlyphStream, OlderVersionsAndDecorationBase) {
  // Version 0 (no header): the border width is one byte, no shadow fields.
  ByteWriter w;
  w.I32(1);
  w.I32(1), w.I32(-1), w.I32(-1), w.I32(16), w.U8(1), w.U8(0), w.U8(5), w.String(""), w.String("");
  w.I32(3);
  w.U8(1), w.String(""), w.I32(7), w.U16('A'), w.I32(0);
  w.U8(0x88);  // a code without a class: nothing, and nothing more is read
  w.U8(0x86), w.String(
                  "\x01"
                  "done");
  TQnWord word;
  word.Decorations().Obtain(TDecorate{});
  word.DecorationBase = 1;
  const std::string bytes = w.Take();
  ByteReader reader(bytes);
  word.ReadGlyphs(reader);
  EXPECT_TRUE(reader.AtEnd());
  ASSERT_EQ(word.GlyphCount(), 2);
  const auto* a = static_cast<const TWdChar*>(word.Glyph(0));
  EXPECT_EQ(a->Decoration, word.Decorations().Item(1));
  EXPECT_EQ(a->Decoration->BorderWidth, 1);
  EXPECT_EQ(a->Decoration->ShadowWidth, -1);
  EXPECT_EQ(a->DelayMs, 7);
  EXPECT_TRUE(static_cast<const TWdOpeEvent*>(word.Glyph(1))->End);
}

// Each stream starts with the QnWord102 header. The damaged cases are a glyph naming decoration 0
// while the list is empty, a count of 0x7FFFFFFF with no bytes behind it, a glyph with index -5,
// and a count cut to two bytes. Each must raise EOrvaError.
TEST(GlyphStream, DamagedStreamsAreCleanErrors) {
  struct Row {
    std::string bytes;
    const char* why;
  };
  ByteWriter bad_index;
  bad_index.Chars("QnWord102");
  bad_index.I32(0);
  bad_index.I32(1);
  bad_index.U8(1), bad_index.String(""), bad_index.I32(0), bad_index.U16('A'), bad_index.I32(0);
  ByteWriter huge_count;
  huge_count.Chars("QnWord102");
  huge_count.I32(0x7FFFFFFF);
  ByteWriter negative_index;
  negative_index.Chars("QnWord102");
  negative_index.I32(0);
  negative_index.I32(1);
  negative_index.U8(7), negative_index.I32(-5);
  const Row rows[] = {
      {bad_index.Take(), "decoration index past the list"},
      {huge_count.Take(), "count beyond the bytes"},
      {negative_index.Take(), "negative decoration index"},
      {std::string("QnWord102\x01\x00", 11), "truncated count"},
  };
  for (const Row& r : rows) {
    TQnWord word;
    ByteReader reader(r.bytes);
    EXPECT_THROW(word.ReadGlyphs(reader), EOrvaError) << r.why;
  }
}

// The style is written once, and prefixes of it are read back under versions 109, 110 and 111. The
// last 12 bytes hold the newer fields: 109 reads none of them, 110 adds the 4-byte shadow colour,
// and 111 reads all 12, including border and shadow widths. Fields a version lacks stay 0. The
// font name a new word starts with comes back unchanged.
TEST(StyleRecord, VersionsAddTheShadowFields) {
  TQnWord word;
  word.FontSize = 20;
  word.ShadowColor = 0x123456;
  word.BorderWidth = 2;
  word.ShadowWidth = 3;
  word.DelayRatio = 256;
  ByteWriter writer;
  word.WriteStyle(writer);
  const std::string full = writer.Take();
  struct Row {
    int32_t version;
    size_t bytes;
    int32_t shadow_color, border, shadow;
  };
  const size_t base = full.size() - 12;
  const Row rows[] = {{109, base, 0, 0, 0}, {110, base + 4, 0x123456, 0, 0}, {111, base + 12, 0x123456, 2, 3}};
  for (const Row& r : rows) {
    TQnWord read;
    // Cutting the buffer to the version's length lets AtEnd prove that each version reads exactly
    // that many bytes.
    ByteReader reader(std::string_view(full).substr(0, r.bytes));
    read.ReadStyle(reader, r.version);
    EXPECT_TRUE(reader.AtEnd()) << r.version;
    EXPECT_EQ(read.FontSize, 20);
    EXPECT_EQ(read.FontName, Sjis("ＭＳ ゴシック"));
    EXPECT_EQ(read.DelayRatio, 256);
    EXPECT_EQ(read.ShadowColor, r.shadow_color) << r.version;
    EXPECT_EQ(read.BorderWidth, r.border) << r.version;
    EXPECT_EQ(read.ShadowWidth, r.shadow) << r.version;
  }
}

}  // namespace
}  // namespace orva
