/*
 * Holds one set of handlers per system-variable row; SetRow replaces a row and throws for an index
 * outside 0 to kSystemVariableRows - 1. Each query goes through Find, which gives null for an
 * out-of-range row, then calls the matching handler when it is set. Otherwise Underlying gives
 * null, Type falls back to SystemVariableRow(row).type, Count gives 0 or 1, and Read and Write do
 * nothing.
 */
#include "script/builtins/system_variable_rows.h"

#include "core/error.h"

namespace orva {

void SystemVariableRows::SetRow(int row, Row handlers) {
  if (row < 0 || row >= kSystemVariableRows) throw EOrvaError("内部エラー");
  rows_[static_cast<size_t>(row)] = std::move(handlers);
}

const SystemVariableRows::Row* SystemVariableRows::Find(int row) const {
  if (row < 0 || row >= kSystemVariableRows) return nullptr;
  return &rows_[static_cast<size_t>(row)];
}

TCustomParam* SystemVariableRows::Underlying(int row) {
  const Row* r = Find(row);
  return r != nullptr && r->underlying ? r->underlying() : nullptr;
}

uint8_t SystemVariableRows::Type(int row) {
  const Row* r = Find(row);
  if (r != nullptr && r->type) return r->type();
  return SystemVariableRow(row).type;
}

int32_t SystemVariableRows::Count(int row) {
  const Row* r = Find(row);
  if (r != nullptr && r->count) return r->count();
  // Rows that list things (parameters, MIDI ports) list nothing until someone supplies them.
  return row == SV_PARAMSTR || row == SV_MIDIPORTS ? 0 : 1;
}

void SystemVariableRows::Read(int row, int32_t index, SystemValue& out) {
  const Row* r = Find(row);
  // Without a read handler, out keeps whatever the caller put in it.
  if (r != nullptr && r->read) r->read(index, out);
}

void SystemVariableRows::Write(int row, int32_t index, const SystemValue& value) {
  const Row* r = Find(row);
  if (r != nullptr && r->write) r->write(index, value);
}

}  // namespace orva
