#pragma once
// Creates the command object of a stored record's type.

#include <cstdint>
#include <functional>
#include <memory>

#include "scenario/page_record.h"

namespace orva {

class TCommand;
class TPage;

// The record's type must be one of the table's (the page reader refuses any other).
std::unique_ptr<TCommand> CreateCommand(TPage* page, CommandRecord record);

// The layers above the scenario (the components) supply the commands of their part of the player
// at start-up; a type nobody supplies stays a plain command that advances and does nothing.
using CommandMaker = std::function<std::unique_ptr<TCommand>(TPage*, CommandRecord)>;
void RegisterCommandMaker(uint8_t id, CommandMaker maker);
// Back to the scenario's own commands only.
void ClearCommandMakers();

}  // namespace orva
