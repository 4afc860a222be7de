// Command objects a higher layer registers for the rows the scenario leaves to it.

#include <gtest/gtest.h>

#include <memory>

#include "core/error.h"
#include "scenario/command.h"
#include "scenario/command_table.h"

namespace orva {
namespace {

// MadeUpCommand and OtherCommand are separate subclasses so that dynamic_cast can show which
// registered maker built a command.
class MadeUpCommand : public TCommand {
 public:
  MadeUpCommand(TPage* page, CommandRecord record) : TCommand(page, std::move(record)) {}
};
class OtherCommand : public TCommand {
 public:
  OtherCommand(TPage* page, CommandRecord record) : TCommand(page, std::move(record)) {}
};

// Wraps any TCommand subclass that has the (page, record) constructor in a capture-free
// CommandMaker that forwards both arguments.
template <typename Command>
CommandMaker Make() {
  return [](TPage* page, CommandRecord record) -> std::unique_ptr<TCommand> {
    return std::make_unique<Command>(page, std::move(record));
  };
}

// Sets only the record's type byte and passes a null page, so which maker CreateCommand picks
// depends on the id alone.
std::unique_ptr<TCommand> Create(uint8_t id) {
  CommandRecord record;
  record.type_byte = id;
  return CreateCommand(nullptr, std::move(record));
}

// typeid on a reference to the built object gives its dynamic type, so this is true only when the
// factory fell back to the base TCommand.
bool IsPlain(uint8_t id) {
  const std::unique_ptr<TCommand> command = Create(id);
  const TCommand& made = *command;
  return typeid(made) == typeid(TCommand);
}

class CommandRegistrationTest : public ::testing::Test {
 protected:
  // The makers live outside the fixture, so clearing them both before and after each test keeps
  // registrations from leaking into other tests.
  void SetUp() override { ClearCommandMakers(); }
  void TearDown() override { ClearCommandMakers(); }
};

TEST_F(CommandRegistrationTest, ARegisteredRowMakesItsCommandsAndOthersStayPlain) {
  EXPECT_TRUE(IsPlain(command_id::kBoxNew));
  RegisterCommandMaker(command_id::kBoxNew, Make<MadeUpCommand>());
  EXPECT_NE(dynamic_cast<MadeUpCommand*>(Create(command_id::kBoxNew).get()), nullptr);
  // A subclass built by a maker still reports the id from its record.
  EXPECT_EQ(Create(command_id::kBoxNew)->CommandType(), command_id::kBoxNew);
  EXPECT_TRUE(IsPlain(command_id::kImgNew));
  // A new session starts from the scenario's own commands.
  ClearCommandMakers();
  EXPECT_TRUE(IsPlain(command_id::kBoxNew));
  // After the clear, the same id takes a different maker without the registered-twice error.
  RegisterCommandMaker(command_id::kBoxNew, Make<OtherCommand>());
  EXPECT_NE(dynamic_cast<OtherCommand*>(Create(command_id::kBoxNew).get()), nullptr);
}

TEST_F(CommandRegistrationTest, WrongOrConflictingRowsFailAndKeepTheFirstMaker) {
  RegisterCommandMaker(command_id::kImgNew, Make<MadeUpCommand>());
  const struct {
    uint8_t id;
    CommandMaker maker;
    const char* message;
  } cases[] = {
      {command_id::kImgNew, Make<OtherCommand>(), "command ImgNew registered twice"},
      {command_id::kJump, Make<OtherCommand>(), "command Jump is run by the scenario itself"},
      {kCommandTypeCount, Make<OtherCommand>(), "no command 61 to register"},
      {command_id::kMesNew, nullptr, "no command 10 to register"},
  };
  // Every case must throw EOrvaError with exactly its message; a call that returns normally is
  // reported as a failure.
  for (const auto& c : cases) {
    try {
      RegisterCommandMaker(c.id, c.maker);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const EOrvaError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  // None of the refused calls changed anything: ImgNew still builds the first maker's class, and
  // MesNew stays plain.
  EXPECT_NE(dynamic_cast<MadeUpCommand*>(Create(command_id::kImgNew).get()), nullptr);
  EXPECT_TRUE(IsPlain(command_id::kMesNew));
}

}  // namespace
}  // namespace orva
