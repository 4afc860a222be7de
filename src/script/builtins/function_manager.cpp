/*
 * Builds the player's built-in function dispatch. The constructor makes one BuiltinContext, turns
 * each row of the seven row tables into a handler that runs the row's body with that context, and
 * installs the dispatch in the store. The destructor removes it again if the store still points at
 * it.
 */
#include "script/builtins/function_manager.h"

#include "script/param_collection.h"

namespace orva {

int32_t GeneralRandom::Below(int32_t n) {
  // The 32 random bits scaled to the range, as the classic generators do.
  const uint32_t bits = static_cast<uint32_t>(engine_());
  // Multiplying by n and keeping the high 32 bits maps the full 32-bit range onto [0, n) for
  // positive n, e.g. bits = 2147483648 and n = 10 give 21474836480 >> 32 = 5.
  return static_cast<int32_t>((static_cast<int64_t>(bits) * n) >> 32);
}

SystemFunctionManager::SystemFunctionManager(TParamCollection& store, BuiltinServices services, uint32_t seed)
    : context_(std::make_unique<BuiltinContext>(store, std::move(services), seed)) {
  BuiltinContext* context = context_.get();
  for (auto rows : {StringFunctionRows(), NumberFunctionRows(), ArrayFunctionRows(), DateFunctionRows(),
                    PlayerFunctionRows(), RecordTableFunctionRows(), ComponentFunctionRows()}) {
    for (const BuiltinRow& row : rows) {
      const BuiltinBody body = row.body;
      dispatch_.AddHandler(row.id, [context, body](FunctionCall& call) { body(*context, call); });
    }
  }
  store.SetFunctions(&dispatch_);
}

SystemFunctionManager::~SystemFunctionManager() {
  // Only this manager's own installation is undone, so a store that was given another dispatch
  // meanwhile keeps it.
  if (context_->store.Functions() == &dispatch_) context_->store.SetFunctions(nullptr);
}

}  // namespace orva
