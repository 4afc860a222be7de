#pragma once
// The call stack: one frame per page call and per event handler, holding what to return to.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orva {

class ByteReader;
class ByteWriter;
class EventSender;
class TCustomParam;
class TParamCollection;

struct TStack {
  std::string page_name;
  int32_t index = 0;
  bool entered = false;
  std::string result_var;  // Call only
  std::vector<std::string> params;
  std::shared_ptr<EventSender> sender;
  bool continue_flag = false;
  // The progress of the interrupted command of an event frame, when it had begun.
  std::optional<std::string> state;
  // The result holder of a call; @Result of the topmost frame.
  std::unique_ptr<TCustomParam> result;
  // The 4 bytes a saved game holds for the result variable: 0 without one, any other value with
  // one. The variable's name is not saved, so a frame read with a marker has no variable to set
  // when its page returns (its result goes nowhere); the marker is kept so that such a game is
  // written back as it was read.
  uint32_t result_marker = 0;

  TStack();
  ~TStack();
  TStack(TStack&&) noexcept;
  TStack& operator=(TStack&&) noexcept;
};

// The function that finds an event's sender by the name a saved game holds; nothing for a name
// without a component.
using SenderLookup = std::function<std::shared_ptr<EventSender>(const std::string& name)>;

// A frame's record in a saved game. Raises EOrvaError when the bytes are damaged.
void WriteFrame(const TStack& frame, ByteWriter& writer);
TStack ReadFrame(ByteReader& reader, const TParamCollection& store, const SenderLookup& senders);

// Every push, pop and clear tells the store the new depth: the call depth of the running page
// is the number of frames. Beside the frames the list keeps the last frame that returned (the
// scratch frame), which saved games carry.
class TStackList {
 public:
  explicit TStackList(TParamCollection& store) : store_(store) {}

  int Count() const { return static_cast<int>(frames_.size()); }
  bool Empty() const { return frames_.empty(); }
  TStack& At(int position) { return frames_.at(static_cast<size_t>(position)); }
  TStack& Top() { return frames_.back(); }
  const TStack* TopOrNull() const { return frames_.empty() ? nullptr : &frames_.back(); }

  void Push(TStack frame);
  // Raises "スタックエラー" on an empty stack.
  TStack Pop();
  void Clear();

  // The scratch frame: the last frame a return was done with.
  void KeepScratch(TStack frame) { scratch_ = std::move(frame); }
  const TStack& Scratch() const { return scratch_; }

  // The record of a saved game: the scratch frame, the count, the frames from the bottom.
  void WriteTo(ByteWriter& writer) const;
  // Replaces the frames and the scratch frame; on a failure the list is as it was.
  void ReadFrom(ByteReader& reader, const SenderLookup& senders);
  // Takes the frames of another list of the same store.
  void TakeOver(TStackList& other);

 private:
  void TellDepth();

  TParamCollection& store_;
  std::vector<TStack> frames_;
  TStack scratch_;
};

}  // namespace orva
