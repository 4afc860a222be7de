// The records of the call manager and its stack in saved games.

#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/error.h"
#include "scenario/call_manager.h"
#include "scenario/call_stack.h"
#include "scenario/command.h"
#include "scenario/event_queue.h"
#include "scenario/page.h"
#include "script/param.h"
#include "script/param_collection.h"

namespace orva {
namespace {

// Page name, index, two flags, marker, no params, no sender, no state, no result.
constexpr size_t kSmallestFrameRecord = 4 + 4 + 1 + 1 + 4 + 4 + 4 + 4 + 1;

// Every failure raised here carries the same prefix, so the caller's message names a damaged saved
// game.
[[noreturn]] void Damaged(const std::string& what) { throw EOrvaError("damaged saved game: " + what); }

// An absent or unregistered sender is written as an empty name, which FindSender reads back as no
// sender.
std::string RegisteredName(const std::shared_ptr<EventSender>& sender) {
  return sender != nullptr && sender->IsRegistered() ? sender->SenderName() : std::string();
}

void WriteStrings(ByteWriter& writer, const std::vector<std::string>& strings) {
  writer.I32(static_cast<int32_t>(strings.size()));
  for (const std::string& s : strings) writer.String(s);
}

std::vector<std::string> ReadStrings(ByteReader& reader) {
  const int32_t count = reader.Count(4);
  std::vector<std::string> strings;
  strings.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) strings.push_back(reader.String());
  return strings;
}

bool ReadFlag(ByteReader& reader) { return reader.U8() != 0; }

// An empty name or an unset lookup gives no sender without calling the lookup.
std::shared_ptr<EventSender> FindSender(const SenderLookup& senders, const std::string& name) {
  return name.empty() || !senders ? nullptr : senders(name);
}

}  // namespace

void WriteFrame(const TStack& frame, ByteWriter& writer) {
  writer.String(frame.page_name);
  writer.I32(frame.index);
  writer.Bool(frame.entered);
  writer.Bool(frame.continue_flag);
  // With a result variable the marker is never 0: the stored marker, or 1 when that is 0
  // (result_var "x", marker 0 gives 1). Without one, the stored marker is written as is, so a
  // frame read with a marker goes back out unchanged.
  const uint32_t marker =
      frame.result_var.empty() ? frame.result_marker : (frame.result_marker != 0 ? frame.result_marker : 1);
  writer.U32(marker);
  WriteStrings(writer, frame.params);
  writer.String(RegisteredName(frame.sender));
  // An absent state and an empty one are both written as length 0, and both read back as no state.
  writer.I32(frame.state ? static_cast<int32_t>(frame.state->size()) : 0);
  if (frame.state) writer.Chars(*frame.state);
  // A type byte of 0 stands for no result; any other byte is followed by the value's own record.
  if (frame.result == nullptr) {
    writer.U8(0);
  } else {
    writer.U8(frame.result->VarType());
    frame.result->WriteTo(writer);
  }
}

TStack ReadFrame(ByteReader& reader, const TParamCollection& store, const SenderLookup& senders) {
  TStack frame;
  frame.page_name = reader.String();
  frame.index = reader.I32();
  frame.entered = ReadFlag(reader);
  frame.continue_flag = ReadFlag(reader);
  frame.result_marker = reader.U32();
  frame.params = ReadStrings(reader);
  frame.sender = FindSender(senders, reader.String());
  const int32_t state_bytes = reader.Count(1);
  if (state_bytes != 0) frame.state = std::string(reader.Chars(static_cast<size_t>(state_bytes)));
  const uint8_t type = reader.U8();
  if (type != 0) {
    // Only types from PT_INT to PT_STR are accepted; any other nonzero byte fails the load before
    // a value is made.
    if (type < PT_INT || type > PT_STR) Damaged("result of value type " + std::to_string(type));
    frame.result = NewParam(type);
    frame.result->ReadFrom(reader, &store);
  }
  return frame;
}

// The order here, scratch frame, count, frames from the bottom, is the order ReadFrom expects.
void TStackList::WriteTo(ByteWriter& writer) const {
  WriteFrame(scratch_, writer);
  writer.I32(Count());
  for (const TStack& frame : frames_) WriteFrame(frame, writer);
}

void TStackList::ReadFrom(ByteReader& reader, const SenderLookup& senders) {
  // Everything is read into locals and moved in only after every frame succeeded, so a throwing
  // read leaves the list as it was.
  TStack scratch = ReadFrame(reader, store_, senders);
  const int32_t count = reader.Count(kSmallestFrameRecord);
  std::vector<TStack> frames;
  frames.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) frames.push_back(ReadFrame(reader, store_, senders));
  scratch_ = std::move(scratch);
  frames_ = std::move(frames);
  // The store learns the depth when the frames become the running ones (TakeOver).
}

void TStackList::TakeOver(TStackList& other) {
  frames_ = std::move(other.frames_);
  scratch_ = std::move(other.scratch_);
  // The other list is emptied outright, since a moved-from vector is only left valid, not empty.
  other.frames_.clear();
  TellDepth();
}

// The fields follow the order ReadFrom reads them. The command's progress comes last, written only
// when the command at the index had begun.
void TCallMan::WriteTo(ByteWriter& writer) const {
  writer.String(page_ != nullptr ? page_->Name() : std::string());
  writer.I32(index_);
  writer.Bool(continue_);
  writer.Bool(entered_);
  writer.I32(static_cast<int32_t>(state_));
  writer.String(RegisteredName(sender_));
  WriteStrings(writer, params_);
  stack_.WriteTo(writer);
  writer.I32(depth_);
  if (entered_ && page_ != nullptr && page_->Contains(index_)) page_->Command(index_)->SaveState(writer);
}

void TCallMan::ReadFrom(ByteReader& reader, int32_t version, const SenderLookup& senders) {
  const std::string page_name = reader.String();
  // A missing page fails the load with its own message.
  page_ = page_name.empty() ? nullptr : LoadPage(page_name);
  index_ = reader.I32();
  continue_ = ReadFlag(reader);
  entered_ = ReadFlag(reader);
  const int32_t state = reader.I32();
  // A run state outside kMain to kNested fails the load before the cast.
  if (state < 0 || state > static_cast<int32_t>(RunState::kNested)) Damaged("run state " + std::to_string(state));
  state_ = static_cast<RunState>(state);
  sender_ = FindSender(senders, reader.String());
  params_ = ReadStrings(reader);
  stack_.ReadFrom(reader, senders);
  // Records older than version 116 carry no depth; 2 is taken, as in a fresh call manager.
  depth_ = version >= 116 ? reader.I32() : 2;
  // This is the condition WriteTo used, so the progress is read exactly when it was written.
  if (entered_ && page_ != nullptr && page_->Contains(index_)) page_->Command(index_)->LoadState(reader);
}

// The cache moves along with page_, which points into it; other is left with no page so it holds
// no pointer into a cache it no longer owns.
void TCallMan::TakeOver(TCallMan& other) {
  cache_ = std::move(other.cache_);
  other.cache_.clear();
  page_ = other.page_;
  other.page_ = nullptr;
  index_ = other.index_;
  continue_ = other.continue_;
  stack_.TakeOver(other.stack_);
  entered_ = other.entered_;
  params_ = std::move(other.params_);
  state_ = other.state_;
  sender_ = std::move(other.sender_);
  depth_ = other.depth_;
  // These are reset rather than taken: the game goes on with no ended page and no last traced
  // command.
  page_ended_ = false;
  last_traced_ = nullptr;
  other.last_traced_ = nullptr;
}

void TCallMan::EnterPageAfterLoad(const std::string& page_name, int32_t index) {
  // The page is loaded before anything changes, so a page that fails to load leaves the running
  // position as it was.
  TPage* page = LoadPage(page_name);
  // With no running page nothing is pushed. The pushed frame carries no result, progress or
  // marker, so returning restores only the position, flags, sender and parameters.
  if (page_ != nullptr) {
    TStack frame;
    frame.page_name = page_->Name();
    frame.index = index_;
    frame.entered = entered_;
    frame.continue_flag = continue_;
    frame.sender = sender_;
    frame.params = params_;
    stack_.Push(std::move(frame));
  }
  page_ = page;
  // With an index of 0 or below, the index carried over from the previous page is kept.
  if (index > 0) index_ = index;
  // The page begins afresh at that command, which has not run yet.
  entered_ = false;
}

}  // namespace orva
