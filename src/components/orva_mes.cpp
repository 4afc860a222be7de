/*
 * Drives the message box. Mark-up from PR_TEXT, or compiled text-insert sources, is fed into the
 * TQnWord engine, laid out into pages, and one page at a time is rendered and revealed frame by
 * frame in Update. SetText and StartPage begin a page and raise the start event. A one-frame start
 * delay and any queued PR_ONPLAYSTART of this box hold the display back; finishing the page
 * commits its pending read mark and raises PR_ONPLAYEND. Attach copies the scene's services and
 * the box's position and size into the engine before laying out, rendering, drawing and finding
 * the glyph under the pointer. A record read in ReadFrom is only held: the next Update rebuilds
 * the pages from the saved text and gives each page its saved display state.
 */
#include "components/orva_mes.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "components/orva_history.h"
#include "components/orva_read_list.h"
#include "components/scene.h"
#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/encoding.h"
#include "core/error.h"
#include "script/builtins/text_search.h"
#include "script/param_collection.h"

namespace orva {
namespace {

// Event parameters: the text's lines, without the empty line after a final break.
std::vector<std::string> LinesOf(const std::string& text) {
  // The last line is dropped only when it is empty and not the only one, so "a" followed by a
  // break gives one parameter, not two.
  std::vector<std::string> lines = SplitEveryLine(text);
  if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  return lines;
}

// The text a page shows: its characters with the line breaks of the text as given; with ruby,
// every run of characters under one ruby is followed by the ruby in 《》.
std::string PageText(const TWdPage& page, const std::string& line_break, bool with_ruby) {
  // Converted once to CP932 so the brackets can be appended to the glyph text.
  static const std::string open = Utf8ToCp932("《"), close = Utf8ToCp932("》");
  std::string text;
  std::vector<const TWdGlyph*> glyphs;
  // Rows are flattened so that a ruby run crossing the end of a row is still seen as one run.
  for (const auto& row : page.Rows)
    for (const TWdGlyph* g : row->Glyphs) glyphs.push_back(g);
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const TWdGlyph* g = glyphs[i];
    if (g->IsLineBreak()) {
      text += line_break;
      continue;
    }
    if (!g->IsCharacter()) continue;
    text += g->Text();
    const SharedText& ruby = g->RubyText();
    if (with_ruby && !ruby.empty()) {
      // The ruby is written after the last glyph of its run. For three characters sharing ruby R
      // and then a break, the first two add nothing and the third adds 《R》.
      const bool run_ends =
          i + 1 == glyphs.size() || !glyphs[i + 1]->IsCharacter() || !(glyphs[i + 1]->RubyText() == ruby);
      if (run_ends) text += open + ruby.str() + close;
    }
  }
  return text;
}

}  // namespace

// ---- message data

void TOrvaNewMesData::BuildInto(TQnWord& word) const {
  // The target is cleared first, so building twice does not double the text.
  word.Clear();
  std::vector<std::string> snapshot;
  for (const MesSource& source : Sources) {
    TQnWord text;
    // Each source is decoded into its own engine, so a damaged stream is skipped without touching
    // glyphs already copied; the variable lines of a skipped source are left out too.
    try {
      ByteReader reader(source.glyphs);
      text.ReadGlyphs(reader);
    } catch (const EOrvaError&) {
      continue;
    }
    std::vector<std::pair<int32_t, int32_t>> ranges = source.ranges;
    // No ranges means the whole stream, expressed as the pair 0, -1.
    if (ranges.empty()) ranges.emplace_back(0, -1);
    for (const auto& [first, last] : ranges) {
      // Comparing the count before and after the copy tells whether this range added any glyph.
      const int32_t before = word.GlyphCount();
      word.CopyGlyphs(text, first, last);
      // A line of the history keeps its own row.
      if (PagePerSource && source.ranges.size() > 1 && word.GlyphCount() > before &&
          !word.Glyph(word.GlyphCount() - 1)->IsLineBreak()) {
        word.AppendGlyph(std::make_unique<TWdOpeReturn>());
      }
    }
    // With one page per source, each source is closed by a break with Clear set.
    if (PagePerSource && word.GlyphCount() > 0) {
      auto page_break = std::make_unique<TWdOpeReturn>();
      page_break->Clear = 1;
      word.AppendGlyph(std::move(page_break));
    }
    // Only non-empty "expression=value" lines are kept, from every source read, in order, as the
    // engine's variable snapshot.
    for (std::string& line : SplitEveryLine(source.var_text))
      if (!line.empty()) snapshot.push_back(std::move(line));
  }
  word.VarSnapshot = std::move(snapshot);
}

void TOrvaNewMesData::WriteTo(ByteWriter& writer) const {
  // The field order here is the one ReadFrom reads back; change both together.
  writer.U8(PagePerSource ? 1 : 0);
  writer.I32(static_cast<int32_t>(Sources.size()));
  for (const MesSource& source : Sources) {
    writer.String(source.page);
    writer.I32(source.command);
    writer.String(source.glyphs);
    writer.I32(static_cast<int32_t>(source.ranges.size()));
    for (const auto& [first, last] : source.ranges) {
      writer.I32(first);
      writer.I32(last);
    }
    writer.String(source.var_text);
  }
}

void TOrvaNewMesData::ReadFrom(ByteReader& reader) {
  const bool page_per_source = reader.U8() != 0;
  // The smallest source: three empty strings, the command and the range count.
  const int32_t count = reader.Count(20);
  std::vector<MesSource> sources(static_cast<size_t>(count));
  for (MesSource& source : sources) {
    source.page = reader.String();
    source.command = reader.I32();
    source.glyphs = reader.String();
    // Each range is two int32, 8 bytes, the least an entry can take.
    const int32_t ranges = reader.Count(8);
    source.ranges.resize(static_cast<size_t>(ranges));
    for (auto& [first, last] : source.ranges) {
      first = reader.I32();
      last = reader.I32();
    }
    source.var_text = reader.String();
  }
  // Fields are assigned only after the whole record is read, which is what leaves the data
  // untouched when a read throws.
  Sources = std::move(sources);
  PagePerSource = page_per_source;
}

// ---- the box

TOrvaMes::TOrvaMes(TOrvaBaseList* scene) : TOrvaControl(scene) {
  // Anti-aliasing starts on, at the level PR_ANTIALIAS reports as true.
  word_.AntiAlias = kSmoothLevel;
  // EVENT tags in the text reach Notify through this handler; the engine is a member, so the
  // captured pointer lives as long as the handler.
  word_.NotifyHandler = [this](const std::string& text) { Notify(text); };
}

TOrvaMes::~TOrvaMes() = default;

const PropertyRows& TOrvaMes::ClassRows() {
  using C = TOrvaMes;
  // Built once and shared by every box. Rows with a null setter (Count and the caret values) can
  // be read but not set as properties.
  static const PropertyRows rows =
      ExtendRows(TOrvaControl::ClassRows(), LT_MES,
                 {
                     Row<PR_ALPHA, &C::GetAlpha, &C::SetAlpha>(),
                     Row<PR_FONTNAME, &C::GetFontName, &C::SetFontName>(),
                     Row<PR_FONTHEIGHT, &C::GetFontHeight, &C::SetFontHeight>(),
                     Row<PR_LINESPACE, &C::GetLineSpace, &C::SetLineSpace>(),
                     Row<PR_FONTCOLOR, &C::GetFontColor, &C::SetFontColor>(),
                     Row<PR_FONTLINKCOLOR, &C::GetLinkColor, &C::SetLinkColor>(),
                     Row<PR_FONTBORDERCOLOR, &C::GetFontBorderColor, &C::SetFontBorderColor>(),
                     Row<PR_FONTHOVERCOLOR, &C::GetHoverColor, &C::SetHoverColor>(),
                     Row<PR_ANTIALIAS, &C::GetAntiAlias, &C::SetAntiAlias>(),
                     Row<PR_DELAY, &C::GetFadeTime, &C::SetFadeTime>(),
                     Row<PR_PAUSED, &C::GetPaused, &C::SetPaused>(),
                     Row<PR_ONPLAYING, &C::GetOnPlaying, &C::SetOnPlaying>(),
                     Row<PR_ONNOTIFY, &C::GetOnNotify, &C::SetOnNotify>(),
                     Row<PR_ONPLAYEND, &C::GetOnPlayEnd, &C::SetOnPlayEnd>(),
                     Row<PR_INDEX, &C::GetIndex, &C::SetIndex>(),
                     Row<PR_COUNT, &C::GetCount, nullptr>(),
                     Row<PR_ONLINK, &C::GetOnLink, &C::SetOnLink>(),
                     Row<PR_TEXT, &C::GetText, &C::SetText>(),
                     Row<PR_CARETX, &C::GetCaretX, nullptr>(),
                     Row<PR_CARETY, &C::GetCaretY, nullptr>(),
                     Row<PR_TEXTPAUSED, &C::GetTextPaused, &C::SetTextPaused>(),
                     Row<PR_TEXTDELAY, &C::GetTextDelay, &C::SetTextDelay>(),
                     Row<PR_ONPLAYSTART, &C::GetOnPlayStart, &C::SetOnPlayStart>(),
                     Row<PR_SCROLLY, &C::GetPageScroll, &C::SetPageScroll>(),
                     Row<PR_ONIDLE, &C::GetOnIdle, &C::SetOnIdle>(),
                     Row<PR_FONTSHADOWCOLOR, &C::GetFontShadowColor, &C::SetFontShadowColor>(),
                     Row<PR_FONTBORDER, &C::GetFontBorder, &C::SetFontBorder>(),
                     Row<PR_FONTSHADOW, &C::GetFontShadow, &C::SetFontShadow>(),
                     Row<PR_CAPTURELINK, &C::GetCaptureLink, &C::SetCaptureLink>(),
                     Row<PR_CARETHEIGHT, &C::GetCaretHeight, nullptr>(),
                 });
  return rows;
}

void TOrvaMes::Attach() {
  TOrvaBaseList* scene = Scene();
  // Without a scene the engine gets a null store and glyph cache.
  word_.Store = scene != nullptr ? scene->VariableStore() : nullptr;
  word_.Glyphs = scene != nullptr ? scene->GlyphCache() : nullptr;
  // The origin is refreshed on every call, so a box that has moved renders at its new place.
  word_.TextOriginX = GetScreenLeft();
  word_.TextOriginY = GetScreenTop();
  // The box's size is the text's page; a box of width 0 keeps the width of the widest row.
  if (GetWidth() != 0) word_.Width = GetWidth();
  word_.PageHeight = GetHeight();
}

void TOrvaMes::SetFontField(int32_t& field, int32_t value) {
  // Writing the value already held does nothing, so repeated writes cost no re-render.
  if (field == value) return;
  field = value;
  // restart_page_ makes the next Update render the current page again without restarting its
  // display.
  if (CurrentPage() != nullptr) restart_page_ = true;
  Invalidate();
}

void TOrvaMes::SetFontName(std::string v) {
  if (word_.FontName == v) return;
  word_.FontName = std::move(v);
  if (CurrentPage() != nullptr) restart_page_ = true;
  Invalidate();
}

void TOrvaMes::SetOnNotify(std::string v) {
  on_notify_ = std::move(v);
  // The flag is 1 exactly when a handler is set; ReadFrom goes through here so the flag follows a
  // loaded record.
  word_.NotifyEvents = on_notify_.empty() ? 0 : 1;
}

void TOrvaMes::SetPaused(bool v) {
  if (v == paused_) return;
  paused_ = v;
  // The engine's pause is the OR of both flags, and the display resumes only once both are clear:
  // with text paused, clearing paused_ keeps the engine paused.
  word_.Paused = (paused_ || text_paused_) ? 1 : 0;
  if (!word_.Paused)
    if (TWdPage* page = CurrentPage()) page->ResumeDisplay();
}

void TOrvaMes::SetTextPaused(bool v) {
  if (v == text_paused_) return;
  text_paused_ = v;
  word_.Paused = (paused_ || text_paused_) ? 1 : 0;
  if (!word_.Paused)
    if (TWdPage* page = CurrentPage()) page->ResumeDisplay();
}

void TOrvaMes::SetCaptureLink(bool v) {
  capture_link_ = v;
  // The hit result depends on this flag, so the scene is told to forget its last hit.
  if (Scene() != nullptr) Scene()->ForgetHit();
}

void TOrvaMes::SetPageScroll(int32_t v) {
  if (v == scroll_y_) return;
  scroll_y_ = v;
  // The scroll is stored even without a page; StartPage resets it to 0.
  if (TWdPage* page = CurrentPage()) page->SetScrollOffset(v);
  Invalidate();
}

TWdPage* TOrvaMes::CurrentPage() const {
  // Null for the initial index -1 and for any index past the pages, including when there are none.
  if (page_index_ < 0 || page_index_ >= GetCount()) return nullptr;
  return pages_[static_cast<size_t>(page_index_)].get();
}

bool TOrvaMes::IsDisplaying() const {
  const TWdPage* page = CurrentPage();
  // A page waiting for its first render counts as displaying.
  return page != nullptr && (new_page_ || page->IsDisplaying());
}

bool TOrvaMes::GetPlaying() const {
  const TWdPage* page = CurrentPage();
  if (page == nullptr) return false;
  // Playing holds while later pages remain: with three pages at index 1 it is true even after page
  // 1 finishes.
  return page_index_ < GetCount() - 1 || new_page_ || page->Finished == 0;
}

std::string TOrvaMes::GetText() const {
  const TWdPage* page = CurrentPage();
  // CR LF breaks and no ruby; an empty string when there is no page.
  return page != nullptr ? PageText(*page, "\r\n", false) : std::string();
}

void TOrvaMes::ClearReadRequest() {
  read_state_ = MesReadState::kNone;
  // The history flag is reset together with the request.
  history_flag_ = 0;
}

void TOrvaMes::RequestReadMarks(std::string key, int32_t number) {
  read_state_ = MesReadState::kMarking;
  read_key_ = std::move(key);
  read_number_ = number;
}

void TOrvaMes::EndHistoryEntry() {
  if (Scene() != nullptr) Scene()->History().EndEntry(GetName());
}

void TOrvaMes::LayOut() {
  // The echo set is cleared with the pages, so a new text's pages echo again. new_page_ stays
  // false, leaving the caller to start a page.
  pages_.clear();
  echoed_.clear();
  new_page_ = restart_page_ = false;
  Attach();
  // Variables are evaluated over the whole text, 0 to -1, before the layout that uses them.
  word_.EvaluateVars(0, -1);
  word_.Layout(pages_, 0, -1);
  page_index_ = 0;
  scroll_y_ = 0;
}

void TOrvaMes::SetText(std::string v) {
  Invalidate();
  // Mark-up replaces any command text and read request, and closes any open history entry.
  message_data_.Clear();
  raw_text_ = std::move(v);
  read_state_ = MesReadState::kNone;
  EndHistoryEntry();
  // A link without its address ends the building of the text: what was built before it is shown.
  std::optional<EOrvaError> failure;
  Attach();
  try {
    word_.SetText(SplitEveryLine(raw_text_));
  } catch (const EOrvaError& e) {
    failure = e;
  }
  LayOut();
  if (!pages_.empty()) {
    // The first page is started here directly, not through StartPage, so no history entry or read
    // mark is begun.
    new_page_ = true;
    RaiseStartEvent();
  }
  Invalidate();
  // The error is raised only after the box is laid out, its first page started and the box
  // invalidated.
  if (failure) throw *failure;
}

void TOrvaMes::SetIndex(int32_t v) {
  // Out-of-range indexes and the current index are ignored; any other index starts that page and
  // raises the start event.
  if (v < 0 || v >= GetCount() || v == page_index_) return;
  StartPage(v, true);
}

void TOrvaMes::Rebuild(bool raise_start_event) {
  EndHistoryEntry();
  Attach();
  // Only the message data is used here; raw_text_ is not.
  message_data_.BuildInto(word_);
  LayOut();
  if (!pages_.empty()) StartPage(0, raise_start_event);
  Invalidate();
}

void TOrvaMes::RaiseStartEvent() {
  if (!on_play_start_.empty()) {
    // The parameter is "1" only while read marks are requested and this page is already marked
    // read.
    const bool read = read_state_ == MesReadState::kMarking && Scene() != nullptr &&
                      Scene()->ReadMarks().IsRead(read_key_, read_number_, page_index_);
    RaiseEvent(PR_ONPLAYSTART, on_play_start_, {read ? "1" : "0"}, EventRule::kEveryTime);
  }
  // Set even without a handler: Update then skips exactly one frame before the page displays.
  start_delay_ = 1;
}

void TOrvaMes::StartPage(int32_t index, bool raise_start_event) {
  // The previous page's history entry is closed before the index changes.
  EndHistoryEntry();
  page_index_ = index;
  scroll_y_ = 0;
  if (raise_start_event) RaiseStartEvent();
  TWdPage* page = CurrentPage();
  TOrvaBaseList* scene = Scene();
  // A history entry and a read mark are begun only while marking with a non-empty key.
  if (page != nullptr && scene != nullptr && read_state_ == MesReadState::kMarking && !read_key_.empty()) {
    const int32_t first = word_.IndexOf(page->FirstGlyph());
    const int32_t last = word_.IndexOf(page->LastGlyph());
    page->CollectVarText();
    // The format stays zeroed when the scene has no variable store.
    HistoryFormat format{};
    if (const TParamCollection* store = scene->VariableStore()) {
      const auto& style = store->Settings().history_style;
      std::copy(style.begin(), style.end(), format.begin());
    }
    // The entry runs from the first glyph's text position to one before the position of the glyph
    // after the last. If the last glyph is 9 and glyph 10 starts at 42, the entry ends at 41.
    scene->History().BeginEntry(GetName(), read_key_, page->VarText, word_.GlyphToPosition(first),
                                word_.GlyphToPosition(last + 1) - 1, read_number_, format, GetWidth(), GetHeight());
    // The mark stays pending until Update sees the page finish and commits it.
    scene->ReadMarks().SetPending(GetName(), read_key_, page_index_, read_number_);
  }
  if (page != nullptr) page->ScrollOffset = 0;
  // new_page_ makes the next Update render and restart the page.
  new_page_ = page != nullptr;
  Invalidate();
}

void TOrvaMes::Notify(const std::string& text) {
  if (on_notify_.empty()) return;
  RaiseEvent(PR_ONNOTIFY, on_notify_, LinesOf(text), EventRule::kEveryTime);
}

void TOrvaMes::Echo(const TWdPage& page) {
  TOrvaBaseList* scene = Scene();
  // No echo without a scene callback, or while the history is shown.
  if (scene == nullptr || !scene->TextEcho() || read_state_ == MesReadState::kHistory) return;
  // insert fails for a page already echoed, so each page of a layout echoes once.
  if (!echoed_.insert(page_index_).second) return;
  // With zero or several sources the origin is written as ":-1"; a single source gives
  // "page:command".
  std::string source = ":-1";
  if (message_data_.Sources.size() == 1) {
    source = message_data_.Sources[0].page + ":" + std::to_string(message_data_.Sources[0].command);
  }
  const std::string text = PageText(page, "\\n", true);
  // The line is origin, box name and text, tab-separated, with breaks written as \n and ruby in
  // 《》.
  scene->TextEcho()(source + "\t" + GetName() + "\t" + text);
}

void TOrvaMes::FlushChanged() {
  TOrvaBaseList* scene = Scene();
  // Without a scene the rects are kept; otherwise they are cleared even when the box is hidden or
  // has no base and nothing is marked.
  if (scene == nullptr || word_.ChangedRects.empty()) return;
  TOrvaBase* base = GetBase();
  if (base != nullptr && GetVisible()) {
    const TRect bounds = GetBoundsRect();
    for (const TRect& rect : word_.ChangedRects) {
      // Only the part inside the box's bounds is marked dirty.
      const TRect area = Intersect(rect, bounds);
      if (!area.IsEmpty()) scene->AddDirtyRect(*base, area);
    }
  }
  word_.ChangedRects.clear();
}

void TOrvaMes::RestoreHeldState() {
  state_held_ = false;
  // Index and scroll are saved first because LayOut resets them to 0.
  const int32_t index = page_index_, scroll = scroll_y_;
  Attach();
  // The pages come from command data when there is any, else from the mark-up, whose errors are
  // ignored here.
  if (message_data_.HasText()) {
    message_data_.BuildInto(word_);
  } else {
    try {
      word_.SetText(SplitEveryLine(raw_text_));
    } catch (const EOrvaError&) {
    }
  }
  LayOut();
  page_index_ = index;
  scroll_y_ = scroll;
  TWdPage* current = CurrentPage();
  // When the saved index is off the new pages, nothing more is restored and the held states stay.
  if (current == nullptr) return;
  current->RestartDisplay();
  // Display states that do not fit the pages as built again are dropped: the pages start afresh.
  try {
    ByteReader reader(held_states_);
    // States are read in page order, matching the loop in WriteTo.
    for (auto& page : pages_) page->ReadDisplayState(reader);
  } catch (const EOrvaError&) {
    for (auto& page : pages_) page->RestartDisplay();
  }
  held_states_.clear();
  current->ScrollOffset = scroll_y_;
  // restart_page_ rather than new_page_: the page is rendered again but keeps its restored display
  // and is not echoed.
  restart_page_ = true;
  // A page shown before the save is not echoed again.
  echoed_.insert(page_index_);
}

bool TOrvaMes::Update() {
  // A loaded record takes effect here, before anything else in the frame.
  if (state_held_) RestoreHeldState();
  if (start_delay_ > 0) {
    --start_delay_;
    return false;
  }
  TOrvaBaseList* scene = Scene();
  // While this box's start event is still queued, the display waits.
  if (scene != nullptr && scene->Events().IndexOf(Sender().get(), PR_ONPLAYSTART) >= 0) return false;
  TWdPage* page = CurrentPage();
  if (page == nullptr) return false;
  Attach();
  if (new_page_ || restart_page_) {
    const TOrvaBase* base = GetBase();
    // The bit depth of the base's surface, or 32 without a base.
    const int32_t bits = base != nullptr ? const_cast<TOrvaBase*>(base)->Surface().GetBitCount() : 32;
    word_.RenderPage(*page, new_page_, bits);
    if (new_page_) {
      page->RestartDisplay();
      Echo(*page);
    }
    new_page_ = restart_page_ = false;
    Invalidate();
  }
  // Set each frame so the engine's pause always follows both flags.
  word_.Paused = (paused_ || text_paused_) ? 1 : 0;
  bool finished = false;
  std::string shown;
  page->DisplayStep(scene != nullptr ? static_cast<int32_t>(scene->FrameElapsed()) : 0, finished, shown);
  // shown holds the text revealed in this step; PR_ONPLAYING fires only when some was revealed.
  if (!shown.empty() && !on_playing_.empty()) RaiseEvent(PR_ONPLAYING, on_playing_, {shown}, EventRule::kEveryTime);
  if (finished) {
    // The read mark left pending by StartPage is committed when the page finishes.
    if (scene != nullptr) scene->ReadMarks().Commit(GetName());
    RaiseEvent(PR_ONPLAYEND, on_play_end_, {}, EventRule::kEveryTime);
  }
  FlushChanged();
  return false;
}

void TOrvaMes::Draw(TCustomDIBX& surface) {
  TWdPage* page = CurrentPage();
  // Nothing is drawn before the page's first render or while the colour surface has no width;
  // children are drawn either way.
  if (OwnVisible() && page != nullptr && !new_page_ && word_.ColorSurface.GetWidth() > 0) {
    Attach();
    page->DrawPage(surface);
  }
  DrawChildren(surface);
}

TOrvaControl* TOrvaMes::HitTest(int32_t x, int32_t y, MouseSet allowed) {
  TOrvaControl* hit = TOrvaControl::HitTest(x, y, allowed);
  // Without link capture, the base control's hit stands.
  if (hit != this || !capture_link_) return hit;
  // Only link text catches the mouse; elsewhere the box lets it through to what lies below.
  TWdPage* page = CurrentPage();
  if (page == nullptr) return nullptr;
  Attach();
  const TWdGlyph* g = page->GlyphAt(x, y);
  // A missing, hidden or link-less glyph lets the press through.
  if (g == nullptr || !g->IsVisible() || static_cast<const TWdReal*>(g)->Link.empty()) return nullptr;
  return this;
}

void TOrvaMes::MouseMove(int32_t x, int32_t y) {
  if (TWdPage* page = CurrentPage()) {
    Attach();
    // While paused the hover is cleared with -1, -1, so no link is highlighted.
    if (!paused_) {
      page->HoverAt(x, y);
    } else {
      page->HoverAt(-1, -1);
    }
    FlushChanged();
  }
  TOrvaControl::MouseMove(x, y);
}

void TOrvaMes::MouseLeave() {
  if (TWdPage* page = CurrentPage()) {
    Attach();
    page->HoverAt(-1, -1);
    FlushChanged();
  }
  TOrvaControl::MouseLeave();
}

void TOrvaMes::MouseLeftDown(int32_t x, int32_t y) {
  TWdPage* page = CurrentPage();
  TOrvaBaseList* scene = Scene();
  // The press is where the pointer is: a link under it is highlighted even when no move came first.
  if (page != nullptr && !paused_) {
    Attach();
    page->HoverAt(x, y);
    FlushChanged();
  }
  // A PR_ONLINK from this box that is still queued blocks another. The parameters are the hovered
  // text, then each line of the link.
  if (page != nullptr && scene != nullptr && page->HoverGlyph != nullptr && !on_link_.empty() &&
      scene->Events().IndexOf(Sender().get(), PR_ONLINK) < 0) {
    std::vector<std::string> params{page->HoverText()};
    const std::string& link = static_cast<const TWdReal*>(page->HoverGlyph)->Link.str();
    for (std::string& line : LinesOf(link)) params.push_back(std::move(line));
    RaiseEvent(PR_ONLINK, on_link_, std::move(params), EventRule::kEveryTime);
    // The left latch is released and the press is not passed on to the base control.
    scene->FrontBase().mouse.left_latched = false;
    return;
  }
  TOrvaControl::MouseLeftDown(x, y);
}

void TOrvaMes::WriteTo(ByteWriter& writer) const {
  // Field order must match ReadFrom; the fields that ReadFrom gates by version are always written.
  TOrvaControl::WriteTo(writer);
  word_.WriteStyle(writer);
  message_data_.WriteTo(writer);
  writer.U8(history_flag_);
  writer.I32(history_number_);
  writer.String(raw_text_);
  writer.I32(page_index_);
  writer.I32(scroll_y_);
  writer.I32(spare_number_);
  for (const std::string& s : spare_texts_) writer.String(s);
  for (const std::string* s : {&on_playing_, &on_play_start_, &on_play_end_, &on_link_, &on_notify_}) writer.String(*s);
  writer.Bool(paused_);
  writer.Bool(text_paused_);
  writer.I32(word_.DelayRatio);
  writer.U8(static_cast<uint8_t>(read_state_));
  writer.String(read_key_);
  writer.I32(read_number_);
  writer.String(on_idle_);
  writer.Bool(capture_link_);
  // A record read but not yet applied is written back as it was, so saving before the next update
  // keeps its page states.
  if (state_held_) {
    writer.String(held_states_);
    return;
  }
  // Otherwise each page writes its display state into one nested string.
  ByteWriter states;
  for (const auto& page : pages_) page->WriteDisplayState(states);
  writer.String(states.Data());
}

void TOrvaMes::ReadFrom(ByteReader& reader, int32_t version) {
  TOrvaControl::ReadFrom(reader, version);
  word_.ReadStyle(reader, version);
  message_data_.ReadFrom(reader);
  history_flag_ = reader.U8();
  // Later fields are read only from records of their version on: history number from 113, OnIdle
  // from 104, CaptureLink from 120. Older records get the defaults.
  history_number_ = version >= 113 ? reader.I32() : 0;
  raw_text_ = reader.String();
  page_index_ = reader.I32();
  scroll_y_ = reader.I32();
  spare_number_ = reader.I32();
  for (std::string& s : spare_texts_) s = reader.String();
  on_playing_ = reader.String();
  on_play_start_ = reader.String();
  on_play_end_ = reader.String();
  on_link_ = reader.String();
  // Set through SetOnNotify so the engine's notify flag matches.
  SetOnNotify(reader.String());
  paused_ = reader.Bool();
  text_paused_ = reader.Bool();
  word_.DelayRatio = reader.I32();
  const uint8_t state = reader.U8();
  // Stored values above 2 fall back to kNone.
  read_state_ = state <= 2 ? static_cast<MesReadState>(state) : MesReadState::kNone;
  read_key_ = reader.String();
  read_number_ = reader.I32();
  on_idle_ = version >= 104 ? reader.String() : std::string();
  capture_link_ = version >= 120 ? reader.Bool() : false;
  held_states_ = reader.String();
  // The pages are built again at the next update, from the text as it was, and take these states.
  pages_.clear();
  word_.Clear();
  new_page_ = restart_page_ = false;
  // No start delay is carried over, so the restored page goes on at the next update.
  start_delay_ = 0;
  state_held_ = true;
  Invalidate();
}

}  // namespace orva
