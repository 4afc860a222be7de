#pragma once
// SystemFunctionManager: the player's built-in functions. It fills the store's dispatch with
// every function body it implements and keeps the state they share (random generator, record
// tables, save captions) for as long as the player runs.

#include <cstdint>
#include <memory>

#include "script/builtins/builtin_context.h"
#include "script/function_table.h"

namespace orva {

class SystemFunctionManager {
 public:
  // Installs itself as the store's functions; the store must outlive the manager.
  SystemFunctionManager(TParamCollection& store, BuiltinServices services, uint32_t seed);
  ~SystemFunctionManager();
  SystemFunctionManager(const SystemFunctionManager&) = delete;
  SystemFunctionManager& operator=(const SystemFunctionManager&) = delete;

  FunctionDispatch& Dispatch() { return dispatch_; }
  TDBManager& Tables() { return context_->tables; }
  SaveCaptionList& SaveCaptions() { return context_->captions; }

 private:
  std::unique_ptr<BuiltinContext> context_;
  FunctionDispatch dispatch_;
};

}  // namespace orva
