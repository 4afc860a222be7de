#pragma once
// TOrvaNewHistory: the message history. Every page a message box shows with read marks on becomes
// a pending entry; when the box leaves the page, the page's lines are laid out again in the history
// format and added to the entries (a new entry whenever the history page is full). With a history
// page width of 0 the history keeps the older form, one THistoryOldData per page shown. Lives as
// long as the player and travels in save data.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "text/qn_word.h"

namespace orva {

class ByteReader;
class ByteWriter;
class TOrvaMes;

// The history format (FormatHist): font height, border, shadow, page width, page height, line space.
using HistoryFormat = std::array<int32_t, 6>;

// One history entry: lines of one text-insert command that fill at most a history page.
struct TOrvaHistData {
  std::string page;     // the page file holding the command
  int32_t command = 0;  // the command's index there
  std::string var_text;
  int32_t height = 0;
  std::vector<std::pair<int32_t, int32_t>> ranges;  // one per line: first and last text position
};

// One entry of the older history: a page of a text-insert command as a box showed it.
struct THistoryOldData {
  std::string page;
  int32_t command = 0;
  int32_t position = 0;
  int32_t width = 0;
  int32_t height = 0;
};

class TOrvaNewHistory {
 public:
  TOrvaNewHistory();
  ~TOrvaNewHistory();
  TOrvaNewHistory(const TOrvaNewHistory&) = delete;
  TOrvaNewHistory& operator=(const TOrvaNewHistory&) = delete;

  // The glyph stream of the text-insert command at that index of that page file; nothing when the
  // page does not exist or the command is not a text-insert command. Installed by the player.
  using CommandText = std::function<std::optional<std::string>(const std::string& page, int32_t command)>;
  void SetCommandText(CommandText source) { command_text_ = std::move(source); }
  std::optional<std::string> TextOf(const std::string& page, int32_t command) const;

  // A box began showing a page. format is the history format in force (copied when no entry exists
  // yet); width and height are the box's size.
  void BeginEntry(const std::string& box, const std::string& page, const std::string& page_text, int32_t start,
                  int32_t end, int32_t command, const HistoryFormat& format, int32_t width, int32_t height);
  // The box left its page: the pending entry becomes history.
  void EndEntry(const std::string& box);
  int32_t Count() const;
  int32_t Capacity() const { return capacity_; }
  void SetCapacity(int32_t capacity);
  void Clear();
  // Puts entries first .. first + count - 1 into the box and shows them from the first page.
  void Show(int32_t first, int32_t count, TOrvaMes& box) const;

  const std::vector<TOrvaHistData>& Entries() const { return entries_; }
  const std::vector<THistoryOldData>& OldEntries() const { return old_entries_; }
  const HistoryFormat& Format() const { return format_; }
  bool Legacy() const { return format_[3] == 0; }
  const std::string& PendingBox() const { return pending_.box; }

  void WriteTo(ByteWriter& writer) const;
  // Replaces the history with the record's; a damaged record raises EOrvaError and changes nothing.
  void ReadFrom(ByteReader& reader, int32_t version);

 private:
  struct Pending {
    std::string page;
    int32_t command = 0;
    int32_t start = 0;
    int32_t end = -1;
    std::string box;
    std::string page_text;
    int32_t width = 0;
    int32_t height = 0;
  };
  void AddLines(const std::string& glyphs);
  void Trim();

  TQnWord word_;
  std::vector<TOrvaHistData> entries_;
  std::vector<THistoryOldData> old_entries_;
  Pending pending_;
  int32_t capacity_ = 0;
  HistoryFormat format_{};
  CommandText command_text_;
};

}  // namespace orva
