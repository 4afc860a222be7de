// The text commands: showing compiled text in a message box (TextIns), clearing it (TextClr), the
// message history (CallHist, ClrHist, FormatHist) and the read marks (ClrRead).

#include "components/text_commands.h"

#include "components/orva_history.h"
#include "components/orva_mes.h"
#include "components/orva_read_list.h"
#include "components/property_value.h"
#include "components/scene.h"
#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "scenario/call_manager.h"
#include "scenario/command.h"
#include "scenario/command_table.h"
#include "scenario/page.h"
#include "script/builtins/system_variable_rows.h"
#include "script/param.h"
#include "script/param_collection.h"

namespace orva {
namespace {

// A missing value reads as an empty string here and as false in AsFlag.
std::string AsString(const TCustomParam* value) { return value != nullptr ? value->GetStr() : std::string(); }
bool AsFlag(const TCustomParam* value) { return value != nullptr && value->GetBool(); }

class TextCommand : public TCommand {
 public:
  TextCommand(TPage* page, CommandRecord record, TOrvaBaseList& scene)
      : TCommand(page, std::move(record)), scene_(scene) {}

 protected:
  // An empty name finds nothing without a lookup; a control that is not a message box also gives
  // null.
  TOrvaMes* FindBox(const std::string& name) const {
    if (name.empty()) return nullptr;
    TOrvaControl* control = scene_.FindControl(name);
    return control != nullptr && control->GetCompoType() == LT_MES ? static_cast<TOrvaMes*>(control) : nullptr;
  }

  TOrvaBaseList& scene_;
};

class TComTextIns final : public TextCommand {
 public:
  // Indices of the command's expressions, in the order of the record's fields.
  enum Field { kText, kTarget, kRead, kWait, kNoEvents };
  using TextCommand::TextCommand;

  bool BlocksEvents() const override { return no_events_; }

  // Each start clears the box and the wait state first, so an empty text or a missing box leaves
  // the command not waiting, and Execute advances at once.
  void Begin(TCallMan& calls) override {
    no_events_ = AsFlag(calls.Evaluate(Expression(kNoEvents)));
    box_ = nullptr;
    wait_ = false;
    SetWaiting(false);
    // The text field is checked before the target is evaluated, so with no text the target and
    // wait expressions are never evaluated.
    if (Text(kText).empty()) return;
    TOrvaMes* box = FindBox(AsString(calls.Evaluate(Expression(kTarget))));
    if (box == nullptr) return;
    box_ = box->Sender();
    box->ClearReadRequest();
    const std::string& page_name = Page() != nullptr ? Page()->Name() : std::string();
    // A command with no page is recorded as page "" and index -1.
    const int32_t index = Page() != nullptr ? Page()->IndexOf(this) : -1;
    // The read-mark request uses the same page and index that identify the message source below.
    if (AsFlag(calls.Evaluate(Expression(kRead)))) box->RequestReadMarks(page_name, index);
    TOrvaNewMesData& data = box->MessageData();
    data.Clear();
    data.Sources.push_back(MesSource{page_name, index, Text(kText), {}, {}});
    box->SetHistoryDisplayFlag(false);
    box->Rebuild(true);
    // The box is shown from its first entry only if the rebuild produced any.
    if (box->GetCount() > 0) box->SetIndex(0);
    wait_ = AsFlag(calls.Evaluate(Expression(kWait)));
    SetWaiting(wait_);
  }

  void Execute(TCallMan& calls) override {
    TOrvaMes* box = Box();
    // The call manager stays on this command while waiting was asked for and the box still holds
    // entries; once the box is emptied or destroyed, it advances.
    if (box != nullptr && wait_ && box->GetCount() != 0) {
      calls.SetContinue(false);
      return;
    }
    calls.Advance();
  }

  // The layout is marker, box name (empty when the box is gone), wait flag, no-events flag;
  // LoadState reads them in the same order.
  void SaveState(ByteWriter& writer) const override {
    WriteStateMarker(writer);
    const TOrvaMes* box = Box();
    writer.String(box != nullptr ? box->GetName() : std::string());
    writer.Bool(wait_);
    writer.Bool(no_events_);
  }

  void LoadState(ByteReader& reader) override {
    const int version = ReadStateMarker(reader);
    // A name that no longer resolves to a message box leaves the command with no box, so Execute
    // advances.
    TOrvaMes* box = FindBox(reader.String());
    box_ = box != nullptr ? box->Sender() : nullptr;
    wait_ = reader.U8() != 0;
    // State written before version 100 has no no-events flag, so the current value is kept.
    if (version >= 100) no_events_ = reader.U8() != 0;
    SetWaiting(wait_);
  }

 private:
  // The box is held through its sender, which reads as gone once the box is destroyed.
  TOrvaMes* Box() const {
    // The sender can outlive the box; a null owner means the box was destroyed.
    if (!box_ || box_->Owner() == nullptr) return nullptr;
    return static_cast<TOrvaMes*>(box_->Owner());
  }

  std::shared_ptr<ComponentSender> box_;
  bool wait_ = false;
  bool no_events_ = false;
};

class TComTextClr final : public TextCommand {
 public:
  using TextCommand::TextCommand;
  void Execute(TCallMan& calls) override {
    // The advance comes first, so the script moves on whether or not the box is found.
    calls.Advance();
    if (TOrvaMes* box = FindBox(AsString(calls.Evaluate(Expression(0))))) {
      box->ClearReadRequest();
      box->SetText(std::string());
    }
  }
};

class TComCallHist final : public TextCommand {
 public:
  enum Field { kTarget, kStart, kCount, kFlag };
  using TextCommand::TextCommand;
  void Execute(TCallMan& calls) override {
    calls.Advance();
    TOrvaMes* box = FindBox(AsString(calls.Evaluate(Expression(kTarget))));
    if (box == nullptr) return;
    const TCustomParam* start_value = calls.Evaluate(Expression(kStart));
    // With no start value nothing is shown; a missing count defaults to 1.
    if (start_value == nullptr) return;
    int64_t start = start_value->GetInt();
    const TCustomParam* count_value = calls.Evaluate(Expression(kCount));
    int64_t count = count_value != nullptr ? count_value->GetInt() : 1;
    if (start < 0) start = 0;
    TOrvaNewHistory& history = scene_.History();
    // The count is clamped to the entries from start on: with 10 entries, start 8 and count 5 give
    // a count of 2; start 12 gives -2, and nothing is shown.
    if (history.Count() < start + count) count = history.Count() - start;
    if (count <= 0) return;
    // The display flag is set only when something will be shown.
    box->SetHistoryDisplayFlag(AsFlag(calls.Evaluate(Expression(kFlag))));
    // After clamping, start lies below the history's count and start plus count does not exceed
    // it.
    history.Show(static_cast<int32_t>(start), static_cast<int32_t>(count), *box);
  }
};

class TComClrHist final : public TextCommand {
 public:
  using TextCommand::TextCommand;
  void Execute(TCallMan& calls) override {
    calls.Advance();
    scene_.History().Clear();
  }
};

class TComClrRead final : public TextCommand {
 public:
  using TextCommand::TextCommand;
  void Execute(TCallMan& calls) override {
    calls.Advance();
    scene_.ReadMarks().Clear();
  }
};

class TComFormatHist final : public TextCommand {
 public:
  using TextCommand::TextCommand;
  void Execute(TCallMan& calls) override {
    calls.Advance();
    const std::string name = AsString(calls.Evaluate(Expression(0)));
    TOrvaObject* source = name.empty() ? nullptr : scene_.FindItem(name);
    // An empty or unknown name leaves the stored style unchanged.
    if (source == nullptr) return;
    auto& style = calls.Store().Settings().history_style;
    const uint8_t ids[kHistoryStyleCount] = {PR_FONTHEIGHT, PR_FONTBORDER, PR_FONTSHADOW,
                                             PR_WIDTH,      PR_HEIGHT,     PR_LINESPACE};
    // Style slot i takes the integer of property ids[i], so the order of ids fixes the layout of
    // history_style.
    for (int i = 0; i < kHistoryStyleCount; ++i) style[static_cast<size_t>(i)] = GetProp(*source, ids[i]).integer;
  }
};

template <typename Command>
CommandMaker Maker(TOrvaBaseList& scene) {
  // The maker holds the scene by reference, so the scene must outlive every registered maker.
  return [&scene](TPage* page, CommandRecord record) -> std::unique_ptr<TCommand> {
    return std::make_unique<Command>(page, std::move(record), scene);
  };
}

}  // namespace

void RegisterTextCommands(TOrvaBaseList& scene) {
  namespace id = command_id;
  RegisterCommandMaker(id::kTextIns, Maker<TComTextIns>(scene));
  RegisterCommandMaker(id::kTextClr, Maker<TComTextClr>(scene));
  RegisterCommandMaker(id::kCallHist, Maker<TComCallHist>(scene));
  RegisterCommandMaker(id::kClrHist, Maker<TComClrHist>(scene));
  RegisterCommandMaker(id::kClrRead, Maker<TComClrRead>(scene));
  RegisterCommandMaker(id::kFormatHist, Maker<TComFormatHist>(scene));
}

void RegisterHistoryRows(SystemVariableRows& rows, TOrvaBaseList& scene) {
  TOrvaBaseList* s = &scene;
  // The count row has only a reader; the capacity row both reads and writes the history's
  // capacity, and both ignore their integer argument.
  SystemVariableRows::Row count;
  count.read = [s](int32_t, SystemValue& out) { out.int_value = s->History().Count(); };
  rows.SetRow(SV_HISTORYCOUNT, count);
  SystemVariableRows::Row capacity;
  capacity.read = [s](int32_t, SystemValue& out) { out.int_value = s->History().Capacity(); };
  capacity.write = [s](int32_t, const SystemValue& v) { s->History().SetCapacity(v.int_value); };
  rows.SetRow(SV_HISTORYMAXCOUNT, capacity);
}

// Gives the raw bytes of field 0; an index outside the page, another command type or a record
// without fields gives nullopt.
std::optional<std::string> TextInsGlyphs(const TPage& page, int32_t index) {
  if (!page.Contains(index)) return std::nullopt;
  const TCommand* command = page.Command(index);
  if (command->CommandType() != command_id::kTextIns) return std::nullopt;
  const CommandRecord& record = command->Record();
  if (record.fields.empty()) return std::nullopt;
  return record.fields[0].bytes;
}

}  // namespace orva
