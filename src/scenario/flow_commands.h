/*
 * Declares the scenario's own control-flow command classes, which the command table builds from
 * page records and the call manager runs through Execute. Classes that need fixed behaviour pass
 * Traits to TCommand (continuation, waiting, always disabled). Subclasses such as TComElseif,
 * TComBreak and TComWhileLoop reuse a parent's constructor and field access and override only
 * Execute.
 */
#pragma once
// The control-flow commands: branches, loops, labels, jumps, calls, returns, waits and
// calculations.

#include <cstdint>
#include <utility>

#include "scenario/command.h"

namespace orva {

class TComIf : public TCommand {
 public:
  using TCommand::TCommand;
  void Execute(TCallMan& calls) override;
  // Field 0 is the Condition expression in the If row's layout; Elseif inherits this and reads its
  // own field 0 the same way.
  TOrvaParser* Condition() const { return Expression(0); }
};

// Reached when a previous branch ran: skips its own block.
class TComElseif : public TComIf {
 public:
  using TComIf::TComIf;
  void Execute(TCallMan& calls) override;
};

class TComElse : public TCommand {
 public:
  // Built with Continuation::kAlways, whereas If and Elseif take the default traits.
  TComElse(TPage* page, CommandRecord record)
      : TCommand(page, std::move(record), {.continuation = Continuation::kAlways}) {}
  void Execute(TCallMan& calls) override;
};

class TComLabel : public TCommand {
 public:
  using TCommand::TCommand;
  TComLabel(TPage* page, CommandRecord record, Traits traits) : TCommand(page, std::move(record), traits) {}
  // Compares field 0, the Name string; TPage::FindLabel returns the first command for which this
  // holds.
  bool IsLabel(std::string_view name) const override { return Text(0) == name; }
};

class TComComment : public TComLabel {
 public:
  // Marked always disabled, with kNever continuation, and overrides no Execute.
  TComComment(TPage* page, CommandRecord record)
      : TComLabel(page, std::move(record), {.continuation = Continuation::kNever, .always_disabled = true}) {}
};

class TComJump : public TCommand {
 public:
  using TCommand::TCommand;
  void Execute(TCallMan& calls) override;
};

class TComCall : public TCommand {
 public:
  using TCommand::TCommand;
  void Execute(TCallMan& calls) override;
};

class TComExit : public TCommand {
 public:
  using TCommand::TCommand;
  void Execute(TCallMan& calls) override;
};

// Break and Continue share the Condition and Target layout in the command table.
class TComBreak : public TComExit {
 public:
  using TComExit::TComExit;
  void Execute(TCallMan& calls) override;
};

class TComContinue : public TComExit {
 public:
  using TComExit::TComExit;
  void Execute(TCallMan& calls) override;
};

class TComWhile : public TCommand {
 public:
  using TCommand::TCommand;
  void Execute(TCallMan& calls) override;
};

class TComRuntime : public TCommand {
 public:
  using TCommand::TCommand;
  // Lets subclasses pass Traits through; the inherited constructors give default traits.
  TComRuntime(TPage* page, CommandRecord record, Traits traits) : TCommand(page, std::move(record), traits) {}
};

class TComWhileInit : public TComRuntime {
 public:
  TComWhileInit(TPage* page, CommandRecord record)
      : TComRuntime(page, std::move(record), {.continuation = Continuation::kAlways}) {}
  void Execute(TCallMan& calls) override;
};

// Continues as the loop's initialisation does: straight back to the While in the same frame.
class TComWhileLoop : public TComWhileInit {
 public:
  using TComWhileInit::TComWhileInit;
  // Inherits the two-argument constructor of TComWhileInit, so it is built with kAlways as well.
  void Execute(TCallMan& calls) override;
};

class TComCalc : public TCommand {
 public:
  using TCommand::TCommand;
  void Execute(TCallMan& calls) override;
};

class TComDoEvent : public TCommand {
 public:
  // Waiting, with kNever continuation and no Execute of its own.
  TComDoEvent(TPage* page, CommandRecord record)
      : TCommand(page, std::move(record), {.continuation = Continuation::kNever, .waiting = true}) {}
};

// Waits while its condition holds, at most Time milliseconds when Time is positive; the frame in
// which it begins does not count.
class TComWait : public TCommand {
 public:
  TComWait(TPage* page, CommandRecord record) : TCommand(page, std::move(record), {.waiting = true}) {}
  void Begin(TCallMan& calls) override;
  void Execute(TCallMan& calls) override;
  bool BlocksEvents() const override { return blocks_events_; }
  void SaveState(ByteWriter& writer) const override;
  void LoadState(ByteReader& reader) override;

  int32_t Remaining() const { return remaining_; }

 private:
  int32_t remaining_ = 0;
  int32_t skip_ = 1;
  bool blocks_events_ = false;
};

}  // namespace orva
