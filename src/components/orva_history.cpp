/*
 * Records which lines of message text a box showed, so a history view can show them again.
 * BeginEntry notes the page, command and text span, and EndEntry from the same box commits it. In
 * legacy mode only the position and size are kept; otherwise the command's glyphs are laid out and
 * their rows packed into entries no taller than a history page. Show feeds a range of entries back
 * into a message box, fetching each command's text again through command_text_.
 */
#include "components/orva_history.h"

#include <algorithm>
#include <unordered_map>

#include "components/orva_mes.h"
#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/error.h"

namespace orva {
namespace {

// Positions in the HistoryFormat array, in the order WriteTo stores its values.
enum FormatField { kFontHeight, kBorder, kShadow, kPageWidth, kPageHeight, kLineSpace };

// The "expression=value" lines of a page text (CR LF between them).
std::vector<std::string> SnapshotLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    // Empty pieces are skipped, so a CR LF pair splits only once: "a=1\r\nb=2" gives "a=1" and
    // "b=2".
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace

TOrvaNewHistory::TOrvaNewHistory() = default;
TOrvaNewHistory::~TOrvaNewHistory() = default;

std::optional<std::string> TOrvaNewHistory::TextOf(const std::string& page, int32_t command) const {
  // There is no text without a callback or when the callback throws EOrvaError, and callers then
  // skip the entry instead of failing.
  if (!command_text_) return std::nullopt;
  try {
    return command_text_(page, command);
  } catch (const EOrvaError&) {
    return std::nullopt;
  }
}

void TOrvaNewHistory::BeginEntry(const std::string& box, const std::string& page, const std::string& page_text,
                                 int32_t start, int32_t end, int32_t command, const HistoryFormat& format,
                                 int32_t width, int32_t height) {
  // The layout format is taken only while the history is empty, so every entry is laid out alike
  // until Clear.
  if (entries_.empty() && old_entries_.empty()) format_ = format;
  pending_ = Pending{page, command, start, end, box, page_text, 0, 0};
  if (Legacy()) {
    pending_.width = width;
    pending_.height = height;
  }
}

void TOrvaNewHistory::EndEntry(const std::string& box) {
  // Only the box that began the entry can end it; a call from another box leaves the pending entry
  // in place.
  if (pending_.box.empty() || pending_.box != box) return;
  const Pending pending = std::move(pending_);
  pending_ = Pending{};
  // Legacy mode keeps only the position and size. Otherwise the command's text is laid out now,
  // and if that text cannot be fetched the entry is dropped.
  if (Legacy()) {
    old_entries_.push_back(
        THistoryOldData{pending.page, pending.command, pending.start, pending.width, pending.height});
  } else if (const std::optional<std::string> glyphs = TextOf(pending.page, pending.command)) {
    pending_ = pending;  // AddLines reads it
    AddLines(*glyphs);
    pending_ = Pending{};
  }
  Trim();
}

void TOrvaNewHistory::AddLines(const std::string& glyphs) {
  word_.Clear();
  try {
    ByteReader reader(glyphs);
    word_.ReadGlyphs(reader);
  } catch (const EOrvaError&) {
    return;
  }
  word_.FontSize = format_[kFontHeight];
  word_.BorderWidth = format_[kBorder];
  word_.ShadowWidth = format_[kShadow];
  word_.Width = format_[kPageWidth];
  word_.PageHeight = format_[kPageHeight];
  word_.LineSpace = format_[kLineSpace];
  word_.Paging = 0;
  word_.VarSnapshot = SnapshotLines(pending_.page_text);
  // A negative start reads as 0, and a start past the last glyph adds no lines.
  const int32_t start = std::max(pending_.start, 0);
  if (start >= word_.GlyphCount()) return;
  // Before the variables are evaluated a glyph's index is its text position.
  word_.EvaluateVars(start, pending_.end);
  std::vector<std::unique_ptr<TWdPage>> pages;
  word_.Layout(pages, word_.PositionToGlyph(start), pending_.end);
  std::unordered_map<const TWdGlyph*, int32_t> index;
  for (int32_t i = 0; i < word_.GlyphCount(); ++i) index[word_.Glyph(i)] = i;
  const int32_t page_height = format_[kPageHeight], spacing = format_[kLineSpace];
  for (const auto& page : pages) {
    for (const auto& row : page->Rows) {
      if (row->Glyphs.empty()) continue;
      const int32_t first = word_.GlyphToPosition(index[row->Glyphs.front()]);
      // last is one before the position where the next glyph's text begins, so a glyph spanning
      // several text positions lies wholly in the range. If a row ends with glyph 9 and glyph 10
      // begins at 25, last is 24.
      const int32_t last = word_.GlyphToPosition(index[row->Glyphs.back()] + 1) - 1;
      const int64_t line_height = row->RowHeight;
      TOrvaHistData* entry = entries_.empty() ? nullptr : &entries_.back();
      // An entry holds lines of one showing of one command that fill at most a history page.
      const bool fits = entry != nullptr && entry->page == pending_.page && entry->command == pending_.command &&
                        entry->var_text == pending_.page_text &&
                        int64_t{entry->height} + line_height + spacing <= page_height;
      // The sum is taken in 64 bits. With a page height of 100, an entry height of 60, a line of
      // 30 and spacing of 10, the sum is exactly 100, so the line fits. A new entry starts at the
      // line height alone, without spacing.
      if (fits) {
        entry->height = static_cast<int32_t>(entry->height + line_height + spacing);
        entry->ranges.emplace_back(first, last);
      } else {
        entries_.push_back(TOrvaHistData{
            pending_.page, pending_.command, pending_.page_text, static_cast<int32_t>(line_height), {{first, last}}});
      }
    }
  }
}

void TOrvaNewHistory::Trim() {
  // A capacity of 0 or less keeps everything.
  if (capacity_ <= 0) return;
  const auto excess = [&](size_t size) { return size > static_cast<size_t>(capacity_) ? size - capacity_ : 0; };
  // The oldest entries are erased from the front, each list on its own: with capacity 3 and 5
  // entries, the first 2 go.
  entries_.erase(entries_.begin(), entries_.begin() + static_cast<ptrdiff_t>(excess(entries_.size())));
  old_entries_.erase(old_entries_.begin(), old_entries_.begin() + static_cast<ptrdiff_t>(excess(old_entries_.size())));
}

int32_t TOrvaNewHistory::Count() const {
  return static_cast<int32_t>(Legacy() ? old_entries_.size() : entries_.size());
}

void TOrvaNewHistory::SetCapacity(int32_t capacity) {
  capacity_ = capacity;
  Trim();
}

void TOrvaNewHistory::Clear() {
  entries_.clear();
  old_entries_.clear();
  // format_ is kept, but because the history is now empty, the next BeginEntry takes a new format.
  pending_ = Pending{};
}

void TOrvaNewHistory::Show(int32_t first, int32_t count, TOrvaMes& box) const {
  box.ShowHistoryState();
  TOrvaNewMesData& data = box.MessageData();
  data.Clear();
  data.PagePerSource = true;
  // The range is clamped: first 5 and count 10 over 8 entries shows entries 5 to 7, and a negative
  // first starts at 0.
  const int64_t end = std::min<int64_t>(int64_t{first} + count, Count());
  for (int64_t i = std::max(first, 0); i < end; ++i) {
    MesSource source;
    if (Legacy()) {
      const THistoryOldData& entry = old_entries_[static_cast<size_t>(i)];
      source.page = entry.page;
      source.command = entry.command;
      // A legacy entry becomes one range from its stored position, with -1 as the end.
      source.ranges.emplace_back(entry.position, -1);
    } else {
      const TOrvaHistData& entry = entries_[static_cast<size_t>(i)];
      source.page = entry.page;
      source.command = entry.command;
      source.ranges = entry.ranges;
      source.var_text = entry.var_text;
    }
    std::optional<std::string> glyphs = TextOf(source.page, source.command);
    // Entries whose text cannot be fetched are skipped, so fewer than count sources may be shown.
    if (!glyphs) continue;
    source.glyphs = std::move(*glyphs);
    data.Sources.push_back(std::move(source));
  }
  box.Rebuild(true);
}

void TOrvaNewHistory::WriteTo(ByteWriter& writer) const {
  // Field order must match ReadFrom. Everything up to the pending box is all ReadFrom reads below
  // version 113; the fields after it are read only from 113 on.
  writer.I32(static_cast<int32_t>(old_entries_.size()));
  const std::string* previous = nullptr;
  for (const THistoryOldData& entry : old_entries_) {
    // The page file is stored only where it changes.
    writer.String(previous != nullptr && *previous == entry.page ? std::string() : entry.page);
    previous = &entry.page;
    writer.I32(entry.command);
    writer.I32(entry.position);
    writer.I32(entry.width);
    writer.I32(entry.height);
  }
  writer.String(pending_.page);
  writer.I32(pending_.command);
  writer.I32(pending_.start);
  writer.I32(pending_.width);
  writer.I32(pending_.height);
  writer.String(pending_.box);
  writer.I32(capacity_);
  for (int32_t v : format_) writer.I32(v);
  // pending.start is written a second time here, and ReadFrom keeps this copy for records from 113
  // on.
  writer.I32(pending_.start);
  writer.I32(pending_.end);
  writer.I32(static_cast<int32_t>(entries_.size()));
  for (const TOrvaHistData& entry : entries_) {
    writer.String(entry.page);
    writer.I32(entry.command);
    writer.String(entry.var_text);
    writer.I32(entry.height);
    writer.I32(static_cast<int32_t>(entry.ranges.size()));
    for (const auto& [first, last] : entry.ranges) {
      writer.I32(first);
      writer.I32(last);
    }
  }
  writer.String(pending_.page_text);
}

void TOrvaNewHistory::ReadFrom(ByteReader& reader, int32_t version) {
  if (version < 113) reader.String();  // a name older players kept
  std::vector<THistoryOldData> old_entries(static_cast<size_t>(reader.Count(20)));
  std::string page;
  for (THistoryOldData& entry : old_entries) {
    std::string stored = reader.String();
    // An empty stored page means the same page as the entry before.
    if (!stored.empty()) page = std::move(stored);
    entry.page = page;
    entry.command = reader.I32();
    entry.position = reader.I32();
    entry.width = reader.I32();
    entry.height = reader.I32();
  }
  // Everything is read into locals and assigned at the end, so if reading throws partway the
  // members keep their old values.
  Pending pending;
  pending.page = reader.String();
  pending.command = reader.I32();
  pending.start = reader.I32();
  pending.width = reader.I32();
  pending.height = reader.I32();
  pending.box = reader.String();
  int32_t capacity = 0;
  HistoryFormat format{};
  std::vector<TOrvaHistData> entries;
  // Older records carry no new entries: capacity stays 0, meaning no limit, and the format stays
  // value-initialised.
  if (version >= 113) {
    capacity = reader.I32();
    for (int32_t& v : format) v = reader.I32();
    pending.start = reader.I32();
    pending.end = reader.I32();
    entries.resize(static_cast<size_t>(reader.Count(20)));
    for (TOrvaHistData& entry : entries) {
      entry.page = reader.String();
      entry.command = reader.I32();
      entry.var_text = reader.String();
      entry.height = reader.I32();
      entry.ranges.resize(static_cast<size_t>(reader.Count(8)));
      for (auto& [first, last] : entry.ranges) {
        first = reader.I32();
        last = reader.I32();
      }
    }
    pending.page_text = reader.String();
  }
  old_entries_ = std::move(old_entries);
  entries_ = std::move(entries);
  pending_ = std::move(pending);
  capacity_ = capacity;
  format_ = format;
}

}  // namespace orva
