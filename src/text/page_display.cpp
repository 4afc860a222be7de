// Showing a laid-out page progressively: glyphs appear after their delays and fade in, events are
// reported, image animations run, link runs highlight under the pointer, and a caret follows the
// last shown glyph. The owner calls these once per update and saves the state with its record.

#include <algorithm>

#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/error.h"
#include "render/custom_dibx.h"
#include "text/qn_word.h"

namespace orva {
namespace {

// Only characters and images carry fade level, link and hover state; operation glyphs give null.
TWdReal* AsReal(TWdGlyph* g) {
  return (g->IsCharacter() || g->Kind() == GlyphKind::kImg) ? static_cast<TWdReal*>(g) : nullptr;
}

}  // namespace

int32_t TWdPage::RowCount() const { return static_cast<int32_t>(Rows.size()); }

int32_t TWdPage::RowTop(const TWdRow& row) const {
  // Without paging the page scrolls: rows are placed relative to the scrolled view.
  return Word != nullptr && !Word->Paging ? row.Y - ScrollOffset : row.Y;
}

static int32_t Saturated(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2));
}

// Converts a glyph to target coordinates: the text origin plus the glyph's place in its row, minus
// the scroll. ChangedRects are reported in these coordinates.
TRect TWdPage::TargetRect(const TWdGlyph& g) const {
  const int64_t left = int64_t{Word->TextOriginX} + g.X;
  const int64_t top = int64_t{Word->TextOriginY} + g.Row->Y + g.Y - ScrollOffset;
  return TRect{Saturated(left), Saturated(top), Saturated(left + g.Width()), Saturated(top + g.Height())};
}

// Resetting the budgets stops a scroll from releasing a burst of glyphs.
void TWdPage::SetScrollOffset(int32_t offset) {
  ScrollOffset = offset;
  ResumeDisplay();
}

// Glyph fade levels are not touched here; DisplayStep sets each glyph to 0 as it is reached again.
void TWdPage::RestartDisplay() {
  RowIndex = 0;
  GlyphIndex = 0;
  TimeBudget = 0;
  FadeAccumulator = 0;
  ResumeDisplay();
  Finished = 0;
  FadeList.clear();
  AnimatedList.clear();
}

void TWdPage::ResumeDisplay() {
  TimeBudget = 0;
  FadeAccumulator = 0;
  // While fades are in use, the next DisplayStep only consumes this skip and returns, dropping
  // that frame's elapsed time.
  SkipTicks = (Word != nullptr && Word->FadeTime > 0) ? 1 : 0;
}

bool TWdPage::IsDisplaying() const {
  if (Word == nullptr) return false;
  if (Word->Paging) return (RowIndex < RowCount() && !Word->Paused) || !FadeList.empty();
  if (!FadeList.empty()) return true;
  if (RowIndex >= RowCount()) return false;
  const TWdRow& row = *Rows[static_cast<size_t>(RowIndex)];
  // While scrolling, display continues only while the next row's bottom fits inside the view.
  return int64_t{Word->PageHeight} >= int64_t{row.Y} + row.RowHeight - ScrollOffset;
}

void TWdPage::DisplayStep(int32_t frame_elapsed, bool& finished, std::string& shown_text) {
  TQnWord& w = *Word;
  // The finish is reported exactly once: on the first call after every row is shown and every fade
  // has ended. Finished latches it.
  finished = Finished == 0 && RowIndex >= RowCount() && FadeList.empty();
  if (finished) Finished = 1;
  shown_text.clear();
  w.ChangedRects.clear();
  if (SkipTicks > 0) {
    --SkipTicks;
    return;
  }
  int32_t a = frame_elapsed;
  // Nothing new is released while paused or while gathered events wait for delivery.
  if (RowIndex < RowCount() && !w.Paused && EventText.empty()) {
    // The very first step, and the first step after an event, count no elapsed time. This keeps a
    // long gap from releasing many glyphs at once and also holds back fading for that step.
    if (RowIndex == 0 && GlyphIndex == 0) {
      TimeBudget = 0;
      FadeAccumulator = 0;
      a = 0;
    } else if (AfterEvent) {
      AfterEvent = 0;
      a = 0;
    }
    TimeBudget -= a;
    // Glyphs are released while the budget is used up and the next row's top is inside the view.
    while (RowIndex < RowCount() && TimeBudget <= 0 &&
           int64_t{Rows[static_cast<size_t>(RowIndex)]->Y} - ScrollOffset <= w.PageHeight) {
      TWdRow& row = *Rows[static_cast<size_t>(RowIndex)];
      if (GlyphIndex >= static_cast<int32_t>(row.Glyphs.size())) {
        GlyphIndex = 0;
        ++RowIndex;
        continue;
      }
      TWdGlyph* g = row.Glyphs[static_cast<size_t>(GlyphIndex)];
      TWdReal* real = AsReal(g);
      if (real != nullptr) real->SetFadeLevel(0);
      const int64_t d = g->Delay();
      int64_t budget = TimeBudget;
      if (d >= 0) {
        // Positive delays scale by DelayRatio/256. For example, 40 ms at ratio 128 adds 20. A
        // negative delay adds its size unscaled, and only when DelayRatio is not negative.
        budget += d * std::max(0, w.DelayRatio) / 256;
      } else if (w.DelayRatio >= 0) {
        budget -= d;
      }
      TimeBudget = static_cast<int32_t>(std::clamp<int64_t>(budget, INT32_MIN, INT32_MAX));
      if (real != nullptr) FadeList.push_back(real);
      if (g->Kind() == GlyphKind::kImg) {
        auto* img = static_cast<TWdImg*>(g);
        if (img->Frames && img->Frames->FrameCount() > 1) AnimatedList.push_back(img);
      }
      if (++GlyphIndex >= static_cast<int32_t>(row.Glyphs.size())) {
        GlyphIndex = 0;
        ++RowIndex;
      }
      TWdGlyph* next = nullptr;
      // The caret moves to the next glyph in reading order, across rows. With none left, it sits
      // just right of the last glyph shown.
      for (int32_t r = RowIndex, i = GlyphIndex; r < RowCount() && next == nullptr; ++r, i = 0)
        if (i < static_cast<int32_t>(Rows[static_cast<size_t>(r)]->Glyphs.size()))
          next = Rows[static_cast<size_t>(r)]->Glyphs[static_cast<size_t>(i)];
      if (next != nullptr) {
        w.CaretX = next->X;
        w.CaretY = RowTop(*next->Row);
        w.CaretHeight = next->Row->RowHeight;
      } else {
        w.CaretX = g->X + g->Width();
        w.CaretY = RowTop(row);
        w.CaretHeight = row.RowHeight;
      }
      if (g->IsCharacter()) shown_text += g->Text();
      // Each image shows as "*" in the reported text.
      if (g->Kind() == GlyphKind::kImg) shown_text += "*";
      if (g->Kind() == GlyphKind::kEvent && w.NotifyEvents) {
        const auto& event = static_cast<const TWdOpeEvent&>(*g);
        // Consecutive events are gathered, tab-separated. Releasing stops after an END event or
        // when the next glyph is not an event, and the pending text then blocks further releasing
        // until it is delivered.
        if (!EventText.empty()) EventText += '\t';
        EventText += event.Value;
        AfterEvent = 1;
        if (event.End || (next != nullptr && next->Kind() != GlyphKind::kEvent)) break;
      }
    }
  }
  // Fade progress is kept in 256ths of FadeTime. For example, FadeTime 500 and 16 ms give 4096,
  // which is 8 levels with 96 carried over. A FadeTime of 0 shows a glyph fully at once.
  const int64_t accumulated = int64_t{FadeAccumulator} + int64_t{a} * 256;
  FadeAccumulator = static_cast<int32_t>(std::clamp<int64_t>(accumulated, INT32_MIN, INT32_MAX));
  const int32_t s = w.FadeTime > 0 ? FadeAccumulator / w.FadeTime : 255;
  if (s > 0) {
    FadeAccumulator %= std::max(w.FadeTime, 1);
    // Walking backwards lets finished glyphs be erased without skipping their neighbours.
    for (size_t i = FadeList.size(); i-- > 0;) {
      TWdReal* g = FadeList[i];
      g->SetFadeLevel(int64_t{g->FadeLevel()} + s > 255 ? 255 : g->FadeLevel() + s);
      w.ChangedRects.push_back(TargetRect(*g));
      if (g->FadeLevel() >= 255) FadeList.erase(FadeList.begin() + static_cast<ptrdiff_t>(i));
    }
  }
  for (TWdImg* img : AnimatedList)
    if (img->Frames && img->Frames->Advance(frame_elapsed)) w.ChangedRects.push_back(TargetRect(*img));
  // Events are delivered only once every fade has ended. EventText is emptied before the handler
  // runs, so releasing resumes on the next step.
  if (!EventText.empty() && FadeList.empty()) {
    const std::string events = std::move(EventText);
    EventText.clear();
    size_t start = 0;
    for (size_t i = 0; i <= events.size(); ++i) {
      if (i == events.size() || events[i] == '\t') {
        if (w.NotifyHandler) w.NotifyHandler(events.substr(start, i - start));
        start = i + 1;
      }
    }
  }
}

TWdGlyph* TWdPage::GlyphAt(int32_t x, int32_t y) const {
  const TQnWord& w = *Word;
  // Points outside the text box give null. d is the point's vertical position in page content,
  // with the scroll added back.
  const int64_t px = int64_t{x} - w.TextOriginX, py = int64_t{y} - w.TextOriginY;
  if (px < 0 || px >= w.Width || py < 0 || py >= w.PageHeight) return nullptr;
  const int64_t d = ScrollOffset + py;
  for (const auto& row : Rows) {
    if (d < row->Y || d >= int64_t{row->Y} + row->RowHeight) continue;
    for (TWdGlyph* g : row->Glyphs) {
      const TWdReal* real = AsReal(g);
      if (real == nullptr || real->FadeLevel() != 255) continue;
      const int64_t top = int64_t{row->Y} + g->Y;
      if (px >= g->X && px < int64_t{g->X} + g->Width() && d >= top && d < top + g->Height()) return g;
    }
  }
  for (const auto& row : Rows) {
    for (TWdGlyph* g : row->Glyphs) {
      if (g->Kind() != GlyphKind::kImg) continue;
      const int64_t top = int64_t{row->Y} + g->Y;
      if (px >= g->X && px < int64_t{g->X} + g->Width() && d >= top && d < top + g->Height()) return g;
    }
  }
  return nullptr;
}

// Collects glyphs from first onward while they carry the same link, across row ends. The first
// operation glyph or a different link ends the run. first must be a character or image.
std::vector<TWdGlyph*> TWdPage::LinkRun(TWdGlyph* first) const {
  std::vector<TWdGlyph*> run;
  if (first == nullptr) return run;
  const SharedText link = static_cast<const TWdReal*>(first)->Link;
  bool started = false;
  for (const auto& row : Rows) {
    for (TWdGlyph* g : row->Glyphs) {
      if (g == first) started = true;
      if (!started) continue;
      const TWdReal* real = AsReal(g);
      if (real == nullptr || real->Link != link) return run;
      run.push_back(g);
    }
  }
  return run;
}

void TWdPage::HoverAt(int32_t x, int32_t y) {
  // Negative coordinates clear the hover.
  TWdGlyph* g = (x >= 0 && y >= 0) ? GlyphAt(x, y) : nullptr;
  if (g != nullptr && static_cast<const TWdReal*>(g)->Link.empty()) g = nullptr;
  if (g != nullptr) {
    // Back to the first glyph of the link run; a line break ends a run.
    const SharedText link = static_cast<const TWdReal*>(g)->Link;
    TWdGlyph* start = nullptr;
    bool done = false;
    for (const auto& row : Rows) {
      for (TWdGlyph* candidate : row->Glyphs) {
        if (done) break;
        const TWdReal* real = AsReal(candidate);
        if (real == nullptr || real->Link != link) {
          start = nullptr;
        } else if (start == nullptr) {
          start = candidate;
        }
        if (candidate == g) {
          g = start != nullptr ? start : g;
          done = true;
        }
      }
    }
  }
  // Pointing anywhere in the already-hovered run changes nothing.
  if (g == HoverGlyph) return;
  Word->ChangedRects.clear();
  const auto set_hover = [&](TWdGlyph* first, uint8_t hover) {
    for (TWdGlyph* member : LinkRun(first)) {
      static_cast<TWdReal*>(member)->Hover = hover;
      Word->ChangedRects.push_back(TargetRect(*member));
    }
  };
  // The old run is gathered before its hover flag is cleared, so both runs are redrawn by
  // RenderGlyphs. ChangedRects then holds the rects of both.
  std::vector<TWdGlyph*> touched = LinkRun(HoverGlyph);
  set_hover(HoverGlyph, 0);
  HoverGlyph = g;
  set_hover(HoverGlyph, 1);
  for (TWdGlyph* member : LinkRun(HoverGlyph)) touched.push_back(member);
  Word->RenderGlyphs(*this, touched);
}

std::string TWdPage::HoverText() const {
  std::string text;
  for (const TWdGlyph* g : LinkRun(HoverGlyph)) text += g->Text();
  return text;
}

void TWdPage::DrawPage(TCustomDIBX& target) {
  TQnWord& w = *Word;
  const TRect saved = target.GetClipRect();
  const int32_t kept[4] = {target.ClipLeft, target.ClipTop, target.ClipRight, target.ClipBottom};
  const TRect box{w.TextOriginX, w.TextOriginY, Saturated(int64_t{w.TextOriginX} + w.Width),
                  Saturated(int64_t{w.TextOriginY} + w.PageHeight)};
  // Drawing is clipped to the overlap of the target's current clip and the text box; when they do
  // not overlap, nothing is drawn.
  const TRect clip{std::max(saved.Left, box.Left), std::max(saved.Top, box.Top), std::min(saved.Right, box.Right),
                   std::min(saved.Bottom, box.Bottom)};
  if (clip.IsEmpty()) return;
  target.SetClipRect(clip);
  for (const auto& row : Rows) {
    const int64_t top = int64_t{w.TextOriginY} + row->Y - int64_t{ScrollOffset};
    // Rows entirely outside the saved clip vertically are skipped.
    if (top >= saved.Bottom || top + row->RowHeight <= saved.Top) continue;
    for (TWdGlyph* g : row->Glyphs) {
      if (g->IsCharacter()) {
        auto& c = static_cast<TWdChar&>(*g);
        if (c.FadeLevel() <= 0) continue;
        // The character, then the ruby its run carries (drawn by the run's first character).
        for (const TRect& rendered : {c.Rendered, c.RubyRendered}) {
          if (rendered.IsEmpty()) continue;
          const int32_t x = Saturated(int64_t{w.TextOriginX} + rendered.Left);
          const int32_t y = Saturated(int64_t{w.TextOriginY} + rendered.Top - ScrollOffset);
          // Decorated characters copy from the colour surface through the coverage mask, at full
          // strength or at their fade level. Plain ones paint the coverage in the glyph's colour.
          if (w.Decorated(c)) {
            if (c.FadeLevel() >= 255) {
              target.DrawMasked(x, y, w.ColorSurface, rendered, false, false, w.CoverageSurface);
            } else {
              target.DrawMaskedAlpha(x, y, w.ColorSurface, rendered, false, false, w.CoverageSurface, c.FadeLevel());
            }
          } else {
            target.DrawColorMasked(x, y, w.CoverageSurface, rendered, false, false,
                                   static_cast<uint32_t>(target.ColorToPixel(w.ColorOf(c))), c.FadeLevel());
          }
        }
      } else if (g->Kind() == GlyphKind::kImg) {
        auto& img = static_cast<TWdImg&>(*g);
        if (!img.Frames || img.FadeLevel() <= 0) continue;
        const int32_t f = img.FadeLevel(), alpha = w.Alpha;
        int32_t level = f;
        // The image level folds in the word's Alpha. For example, f=255 with alpha 128 gives 127,
        // and with alpha 384 gives 255·128/256+256=383. An alpha of exactly 255 leaves f as it is.
        if (alpha < 255) level = f * alpha / 256;
        if (alpha > 255) level = f * (alpha - 256) / 256 + 256;
        const TRect r = TargetRect(img);
        img.Frames->Draw(target, r.Left, r.Top, level);
      }
    }
  }
  // The clip fields are restored to the values kept before drawing.
  target.ClipLeft = kept[0];
  target.ClipTop = kept[1];
  target.ClipRight = kept[2];
  target.ClipBottom = kept[3];
}

// Produces one "name=value" line per distinct expression, CRLF-separated, using the first
// occurrence's produced glyphs. A line break inside a value is written as byte 0x01.
void TWdPage::CollectVarText() {
  VarText.clear();
  std::vector<std::string> names;
  for (const auto& row : Rows) {
    for (TWdGlyph* g : row->Glyphs) {
      if (g->Kind() != GlyphKind::kVar) continue;
      const auto& var = static_cast<const TWdOpeVar&>(*g);
      if (std::find(names.begin(), names.end(), var.Expression) != names.end()) continue;
      names.push_back(var.Expression);
      std::string value;
      for (const TWdGlyph* produced : var.Produced)
        value += produced->IsLineBreak() ? std::string("\x01") : produced->Text();
      if (!VarText.empty()) VarText += "\r\n";
      VarText += var.Expression + "=" + value;
    }
  }
}

// The field order and the per-glyph sequence must match ReadDisplayState exactly.
void TWdPage::WriteDisplayState(ByteWriter& writer) const {
  writer.I32(ScrollOffset);
  writer.I32(RowIndex);
  writer.I32(GlyphIndex);
  writer.U8(Finished);
  writer.String(EventText);
  const auto level_of = [&](const TWdReal* g) {
    // Glyphs still fading are saved as fully shown, so a restored page does not resume their
    // fades.
    return std::find(FadeList.begin(), FadeList.end(), g) != FadeList.end() ? 255 : g->FadeLevel();
  };
  for (const auto& row : Rows) {
    for (TWdGlyph* g : row->Glyphs) {
      // One level is written per character or image glyph and per VAR op, in row order. kVarChar
      // glyphs are not written; they take their level from their VAR op on reading.
      if (g->Kind() == GlyphKind::kChar || g->Kind() == GlyphKind::kImg) {
        writer.I32(level_of(static_cast<const TWdReal*>(g)));
      } else if (g->Kind() == GlyphKind::kVar) {
        const auto& var = static_cast<const TWdOpeVar&>(*g);
        const TWdReal* first = var.Produced.empty() ? nullptr : AsReal(var.Produced.front());
        writer.I32(first != nullptr ? level_of(first) : 0);
      }
    }
  }
}

void TWdPage::ReadDisplayState(ByteReader& reader) {
  ScrollOffset = reader.I32();
  RowIndex = reader.I32();
  GlyphIndex = reader.I32();
  Finished = reader.U8();
  EventText = reader.String();
  // The position must name a glyph of this page (or its end): the display indexes rows by it.
  const bool at_end = RowIndex == RowCount() && GlyphIndex == 0;
  const bool in_row = RowIndex >= 0 && RowIndex < RowCount() && GlyphIndex >= 0 &&
                      GlyphIndex < static_cast<int32_t>(Rows[static_cast<size_t>(RowIndex)]->Glyphs.size());
  // The position fields are already overwritten at this point. RestartDisplay resets them before
  // the error is thrown, and no fade levels are read.
  if (!at_end && !in_row) {
    RestartDisplay();
    throw EOrvaError("page display state: the position lies outside the page");
  }
  // FadeList stays empty because saved levels are final. Animations restart only for shown images
  // with more than one frame.
  FadeList.clear();
  AnimatedList.clear();
  for (const auto& row : Rows) {
    for (TWdGlyph* g : row->Glyphs) {
      if (g->Kind() == GlyphKind::kChar || g->Kind() == GlyphKind::kImg) {
        static_cast<TWdReal*>(g)->SetFadeLevel(reader.I32());
      } else if (g->Kind() == GlyphKind::kVar) {
        const int32_t level = reader.I32();
        for (TWdGlyph* produced : static_cast<TWdOpeVar*>(g)->Produced)
          if (TWdReal* real = AsReal(produced)) real->SetFadeLevel(level);
      }
      if (g->Kind() == GlyphKind::kImg) {
        auto* img = static_cast<TWdImg*>(g);
        if (img->Frames && img->Frames->FrameCount() > 1 && img->FadeLevel() > 0) AnimatedList.push_back(img);
      }
    }
  }
}

}  // namespace orva
