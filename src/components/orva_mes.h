#pragma once
// TOrvaMes (LT_MES): the message box. It shows marked-up text a page at a time through its text
// engine (TQnWord and the pages laid out from it): pages start with a start event and a start
// delay, glyphs appear as their delays pass, links highlight under the pointer and raise
// PR_ONLINK when clicked, EVENT tags raise PR_ONNOTIFY, and a page shown to its end is marked
// read. The text comes from the text-insert command (kept compiled in the message data) or from
// PR_TEXT as mark-up.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "components/orva_control.h"
#include "text/qn_word.h"

namespace orva {

class ByteReader;
class ByteWriter;

// One piece of compiled text the box shows: the glyph stream of a text-insert command, the ranges
// of text positions taken from it (none: all of it) and the values its variables showed.
struct MesSource {
  std::string page;                                 // the page file holding the command ("" when not known)
  int32_t command = -1;                             // the command's index in that page
  std::string glyphs;                               // the command's glyph stream
  std::vector<std::pair<int32_t, int32_t>> ranges;  // first and last text position, inclusive
  std::string var_text;                             // "expression=value" lines, CR LF between them
};

// The source of the box's pages when they come from text-insert commands: one source for a
// command's text, one per history entry while the box shows the history.
class TOrvaNewMesData {
 public:
  std::vector<MesSource> Sources;
  // The pieces end with a page break each (the history shows one entry per page).
  bool PagePerSource = false;

  bool HasText() const { return !Sources.empty(); }
  void Clear() {
    Sources.clear();
    PagePerSource = false;
  }
  // Builds the glyphs of every source into the text (which is cleared first). A source whose
  // glyph stream is damaged shows nothing.
  void BuildInto(TQnWord& word) const;

  void WriteTo(ByteWriter& writer) const;
  // Replaces the data with the record's; a damaged record raises EOrvaError and changes nothing.
  void ReadFrom(ByteReader& reader);
};

// Read state of the box's text.
enum class MesReadState : uint8_t { kNone = 0, kMarking = 1, kHistory = 2 };

class TOrvaMes : public TOrvaControl {
 public:
  // The anti-alias levels of PR_ANTIALIAS on and off.
  static constexpr int32_t kSmoothLevel = 3, kPlainLevel = 0;

  explicit TOrvaMes(TOrvaBaseList* scene);
  ~TOrvaMes() override;

  static const PropertyRows& ClassRows();
  const PropertyRows& Rows() const override { return ClassRows(); }
  uint8_t GetCompoType() const override { return LT_MES; }

  // Properties forwarded to the text engine.
  int32_t GetFontHeight() const { return word_.FontSize; }
  void SetFontHeight(int32_t v) { SetFontField(word_.FontSize, v); }
  std::string GetFontName() const { return word_.FontName; }
  void SetFontName(std::string v);
  int32_t GetLineSpace() const { return word_.LineSpace; }
  void SetLineSpace(int32_t v) { SetFontField(word_.LineSpace, v); }
  int32_t GetFontColor() const { return word_.FontColor; }
  void SetFontColor(int32_t v) { SetFontField(word_.FontColor, v); }
  int32_t GetLinkColor() const { return word_.LinkColor; }
  void SetLinkColor(int32_t v) { SetFontField(word_.LinkColor, v); }
  int32_t GetHoverColor() const { return word_.HoverColor; }
  void SetHoverColor(int32_t v) { SetFontField(word_.HoverColor, v); }
  int32_t GetFontBorderColor() const { return word_.BorderColor; }
  void SetFontBorderColor(int32_t v) { SetFontField(word_.BorderColor, v); }
  int32_t GetFontShadowColor() const { return word_.ShadowColor; }
  void SetFontShadowColor(int32_t v) { SetFontField(word_.ShadowColor, v); }
  int32_t GetFontBorder() const { return word_.BorderWidth; }
  void SetFontBorder(int32_t v) { SetFontField(word_.BorderWidth, v); }
  int32_t GetFontShadow() const { return word_.ShadowWidth; }
  void SetFontShadow(int32_t v) { SetFontField(word_.ShadowWidth, v); }
  int32_t GetAlpha() const { return word_.Alpha; }
  void SetAlpha(int32_t v) { SetFontField(word_.Alpha, v); }
  int32_t GetFadeTime() const { return word_.FadeTime; }
  void SetFadeTime(int32_t v) { SetFontField(word_.FadeTime, v < 0 ? 0 : v); }
  bool GetAntiAlias() const { return word_.AntiAlias != kPlainLevel; }
  void SetAntiAlias(bool v) { SetFontField(word_.AntiAlias, v ? kSmoothLevel : kPlainLevel); }
  int32_t GetTextDelay() const { return word_.DelayRatio; }
  void SetTextDelay(int32_t v) { word_.DelayRatio = v; }
  int32_t GetCaretX() const { return word_.CaretX; }
  int32_t GetCaretY() const { return word_.CaretY; }
  int32_t GetCaretHeight() const { return word_.CaretHeight; }

  // The box's own properties.
  std::string GetText() const;
  void SetText(std::string v);
  int32_t GetIndex() const { return page_index_; }
  void SetIndex(int32_t v);
  int32_t GetCount() const { return static_cast<int32_t>(pages_.size()); }
  int32_t GetPageScroll() const { return scroll_y_; }
  void SetPageScroll(int32_t v);
  bool GetPaused() const override { return paused_; }
  void SetPaused(bool v);
  bool GetTextPaused() const { return text_paused_; }
  void SetTextPaused(bool v);
  bool GetCaptureLink() const { return capture_link_; }
  void SetCaptureLink(bool v);
  bool GetPlaying() const override;
  // The display of the current page is still running (LP_PLAY), or not (LP_STOP).
  bool IsDisplaying() const;
  std::string GetOnIdle() const override { return on_idle_; }
  void SetOnIdle(std::string v) { on_idle_ = std::move(v); }

#define ORVA_MES_EVENT(Name, field)               \
  std::string Get##Name() const { return field; } \
  void Set##Name(std::string v) { (field) = std::move(v); }
  ORVA_MES_EVENT(OnPlaying, on_playing_)
  ORVA_MES_EVENT(OnPlayStart, on_play_start_)
  ORVA_MES_EVENT(OnPlayEnd, on_play_end_)
  ORVA_MES_EVENT(OnLink, on_link_)
#undef ORVA_MES_EVENT
  std::string GetOnNotify() const { return on_notify_; }
  void SetOnNotify(std::string v);

  // What the text commands and the history use.
  TOrvaNewMesData& MessageData() { return message_data_; }
  const std::string& RawText() const { return raw_text_; }
  MesReadState ReadState() const { return read_state_; }
  const std::string& ReadKey() const { return read_key_; }
  int32_t ReadNumber() const { return read_number_; }
  // No read marks for the next text (and none pending from this box's text).
  void ClearReadRequest();
  // Read marks for the next text, keyed by its page file and the command's index there.
  void RequestReadMarks(std::string key, int32_t number);
  void ShowHistoryState() { read_state_ = MesReadState::kHistory; }
  void SetHistoryDisplayFlag(bool v) { history_flag_ = v ? 1 : 0; }
  // Closes the current page, builds the pages from the message data again and starts the first.
  void Rebuild(bool raise_start_event);
  TWdPage* CurrentPage() const;
  TQnWord& Engine() { return word_; }

  bool Update() override;
  void Draw(TCustomDIBX& surface) override;
  TOrvaControl* HitTest(int32_t x, int32_t y, MouseSet allowed) override;
  void MouseMove(int32_t x, int32_t y) override;
  void MouseLeave() override;
  void MouseLeftDown(int32_t x, int32_t y) override;
  void WriteTo(ByteWriter& writer) const override;
  void ReadFrom(ByteReader& reader, int32_t version) override;

 private:
  void SetFontField(int32_t& field, int32_t value);
  void Attach();
  void LayOut();
  void StartPage(int32_t index, bool raise_start_event);
  void RaiseStartEvent();
  void EndHistoryEntry();
  void FlushChanged();
  void Notify(const std::string& text);
  void Echo(const TWdPage& page);
  void RestoreHeldState();

  TQnWord word_;
  std::vector<std::unique_ptr<TWdPage>> pages_;
  int32_t page_index_ = -1;
  int32_t scroll_y_ = 0;
  // Kept for the record only.
  int32_t spare_number_ = 0;
  std::string spare_texts_[3];
  std::string on_playing_, on_play_start_, on_play_end_, on_link_, on_notify_;
  bool paused_ = false;
  bool text_paused_ = false;
  MesReadState read_state_ = MesReadState::kNone;
  int32_t read_number_ = 0;
  std::string read_key_;
  std::string raw_text_;
  int32_t start_delay_ = 0;
  std::string on_idle_;
  uint8_t history_flag_ = 0;
  int32_t history_number_ = 0;
  bool new_page_ = false;
  bool restart_page_ = false;
  bool capture_link_ = false;
  TOrvaNewMesData message_data_;
  // A record read but not yet applied: the pages are built at the next update.
  bool state_held_ = false;
  std::string held_states_;
  // The message pages of the current text already echoed.
  std::set<int32_t> echoed_;
};

}  // namespace orva
