// The record-table functions. None raises an error: every failure is its FALSE, -1, default or
// empty result.

#include "script/builtins/builtin_args.h"
#include "script/builtins/builtin_context.h"
#include "script/param.h"

namespace orva {
namespace {

// Null when no table is active, and every caller checks for that.
TDBTable* ActiveTable(BuiltinContext& context) { return context.tables.Active(); }

// The active table when it has a current record.
TDBTable* ActiveWithCurrent(BuiltinContext& context) {
  TDBTable* t = context.tables.Active();
  // Also null when the cursor lies outside 0 .. RecordCount-1, for example -1 on an empty table,
  // so record reads and writes only ever use a real record.
  return t != nullptr && t->Current() >= 0 && t->Current() < t->RecordCount() ? t : nullptr;
}

// The named table (argument i), or the active one when the call has no such argument.
TDBTable* NamedOrActive(BuiltinContext& context, FunctionCall& c, size_t i) {
  // A name that is given but unknown yields null; it does not fall back to the active table.
  return HasArg(c, i) ? context.tables.FindTable(ArgStr(c, i)) : context.tables.Active();
}

// keys, values [, ignoreCase [, partial]] starting at argument first; absent keys select all.
RecordQuery QueryAt(FunctionCall& c, size_t first) {
  RecordQuery q;
  // Keys and values are set only when the values argument is present, so keys passed alone are
  // ignored. Each one is followed through references to the variable's whole value, so an array
  // passed by variable arrives entire. ignoreCase and partial are FALSE when absent.
  if (HasArg(c, first + 1)) {
    q.keys = &Underneath(ArgWhole(c, first));
    q.values = &Underneath(ArgWhole(c, first + 1));
  }
  q.ignore_case = HasArg(c, first + 2) && ArgBool(c, first + 2);
  q.partial = HasArg(c, first + 3) && ArgBool(c, first + 3);
  return q;
}

void DBCreateTable(BuiltinContext& context, FunctionCall& c) {
  // A table is kept with the status data or with the game: any other mark would leave it out of
  // both save blocks, and its records would be lost with the next save.
  const uint8_t status = ArgInt(c, 1) != 0 ? 1 : 0;
  // The result is whatever Create reports.
  c.dest.SetBool(context.tables.Create(ArgStr(c, 0), status));
}

void DBSetActive(BuiltinContext& context, FunctionCall& c) { c.dest.SetBool(context.tables.SetActive(ArgStr(c, 0))); }

void DBAddField(BuiltinContext& context, FunctionCall& c) {
  TDBTable* t = ActiveTable(context);
  const int32_t type = ArgInt(c, 1);
  // Only types PT_INT through PT_STR are accepted, and the optional third argument defaults to 0.
  // A negative index from AddField counts as failure.
  const bool added = t != nullptr && type >= PT_INT && type <= PT_STR &&
                     t->AddField(ArgStr(c, 0), static_cast<uint8_t>(type), HasArg(c, 2) ? ArgInt(c, 2) : 0) >= 0;
  c.dest.SetBool(added);
}

void DBSetRecNo(BuiltinContext& context, FunctionCall& c) {
  TDBTable* t = ActiveTable(context);
  // The result is SetCurrent's answer; checking the range is left to the table.
  c.dest.SetBool(t != nullptr && t->SetCurrent(ArgInt(c, 0)));
}

void DBInsert(BuiltinContext& context, FunctionCall& c) {
  TDBTable* t = ActiveTable(context);
  if (t == nullptr || !t->Append()) return c.dest.SetBool(false);
  // r is the cursor after Append, and the writes below use it as the new record.
  const int32_t r = t->Current();
  // Arguments fill fields by position, as many as both the call and the field list have, so three
  // arguments on a two-field table fill fields 0 and 1 and the third is dropped.
  const int32_t n = std::min(static_cast<int32_t>(c.args.size()), t->Fields().Count());
  for (int32_t f = 0; f < n; ++f) {
    const TCustomParam& v = Arg(c, static_cast<size_t>(f));
    // The value's own type picks the setter, and any type other than float, bool or string is
    // written as an integer.
    switch (v.VarType()) {
      case PT_FLOAT:
        t->SetFloat(r, f, v.GetFloat());
        break;
      case PT_BOOL:
        t->SetBool(r, f, v.GetBool());
        break;
      case PT_STR:
        t->SetStr(r, f, v.GetStr());
        break;
      default:
        t->SetInt(r, f, v.GetInt());
        break;
    }
  }
  c.dest.SetBool(true);
}

void DBDelete(BuiltinContext& context, FunctionCall& c) {
  TDBTable* t = ActiveWithCurrent(context);
  // Without a current record the result is FALSE and the table is not touched.
  c.dest.SetBool(t != nullptr && t->DeleteCurrent());
}

// The current record's field named by argument 0, or nothing.
struct CurrentField {
  TDBTable* table = nullptr;
  int32_t record = -1;
  int32_t field = -1;
};

CurrentField FieldOfCurrent(BuiltinContext& context, FunctionCall& c) {
  TDBTable* t = ActiveWithCurrent(context);
  if (t == nullptr) return {};
  // Find's answer for the name is passed on unchecked, so an unknown field is left to the table's
  // getters and setters to reject.
  return {t, t->Current(), t->Fields().Find(ArgStr(c, 0))};
}

void DBGetInt(BuiltinContext& context, FunctionCall& c) {
  const CurrentField at = FieldOfCurrent(context, c);
  // With no current record, or a get that returns nothing, the result is 0; the other getters fall
  // back to 0.0, FALSE and "" in the same way.
  c.dest.SetInt(at.table != nullptr ? at.table->GetInt(at.record, at.field).value_or(0) : 0);
}
void DBGetFloat(BuiltinContext& context, FunctionCall& c) {
  const CurrentField at = FieldOfCurrent(context, c);
  c.dest.SetFloat(at.table != nullptr ? at.table->GetFloat(at.record, at.field).value_or(0.0L) : 0.0L);
}
void DBGetBool(BuiltinContext& context, FunctionCall& c) {
  const CurrentField at = FieldOfCurrent(context, c);
  c.dest.SetBool(at.table != nullptr && at.table->GetBool(at.record, at.field).value_or(false));
}
void DBGetStr(BuiltinContext& context, FunctionCall& c) {
  const CurrentField at = FieldOfCurrent(context, c);
  c.dest.SetStr(at.table != nullptr ? at.table->GetStr(at.record, at.field).value_or(std::string()) : std::string());
}
void DBSetInt(BuiltinContext& context, FunctionCall& c) {
  const CurrentField at = FieldOfCurrent(context, c);
  // The result is the setter's answer, and FALSE without a current record.
  c.dest.SetBool(at.table != nullptr && at.table->SetInt(at.record, at.field, ArgInt(c, 1)));
}
void DBSetFloat(BuiltinContext& context, FunctionCall& c) {
  const CurrentField at = FieldOfCurrent(context, c);
  c.dest.SetBool(at.table != nullptr && at.table->SetFloat(at.record, at.field, ArgFloat(c, 1)));
}
void DBSetBool(BuiltinContext& context, FunctionCall& c) {
  const CurrentField at = FieldOfCurrent(context, c);
  c.dest.SetBool(at.table != nullptr && at.table->SetBool(at.record, at.field, ArgBool(c, 1)));
}
void DBSetStr(BuiltinContext& context, FunctionCall& c) {
  const CurrentField at = FieldOfCurrent(context, c);
  c.dest.SetBool(at.table != nullptr && at.table->SetStr(at.record, at.field, ArgStr(c, 1)));
}

void DBRecordCount(BuiltinContext& context, FunctionCall& c) {
  TDBTable* t = NamedOrActive(context, c, 0);
  // -1 separates a missing table from an empty one, which gives 0.
  c.dest.SetInt(t != nullptr ? t->RecordCount() : -1);
}

void DBFindFirst(BuiltinContext& context, FunctionCall& c) {
  TDBTable* t = ActiveTable(context);
  // The result is whether the table could move its cursor.
  c.dest.SetBool(t != nullptr && t->First());
}
void DBFindLast(BuiltinContext& context, FunctionCall& c) {
  TDBTable* t = ActiveTable(context);
  c.dest.SetBool(t != nullptr && t->Last());
}
void DBFindNext(BuiltinContext& context, FunctionCall& c) {
  TDBTable* t = ActiveTable(context);
  c.dest.SetBool(t != nullptr && t->Next());
}
void DBFindPrior(BuiltinContext& context, FunctionCall& c) {
  TDBTable* t = ActiveTable(context);
  c.dest.SetBool(t != nullptr && t->Prior());
}

void DBLocate(BuiltinContext& context, FunctionCall& c) {
  TDBTable* t = ActiveTable(context);
  if (t == nullptr) return c.dest.SetBool(false);
  const RecordQuery q = QueryAt(c, 0);
  // Only the first match becomes current; when nothing matches the cursor stays where it was.
  const std::vector<int32_t> found = t->Select(q.keys, q.values, q.ignore_case, q.partial);
  if (found.empty()) return c.dest.SetBool(false);
  t->SetCurrent(found.front());
  c.dest.SetBool(true);
}

void DBLoadTsvFile(BuiltinContext& context, FunctionCall& c) {
  c.dest.SetBool(false);
  TDBTable* t = ActiveTable(context);
  if (t == nullptr) return;
  // A file that is not available is skipped, and LoadTsvText receives the whole text of the file.
  if (const auto text = LoadAvailableFile(context, ArgStr(c, 0))) t->LoadTsvText(*text);
}

// Direct access: table, keys, values, ignoreCase, partial, field, default or value.
std::optional<TDBManager::FieldRef> DirectField(BuiltinContext& context, FunctionCall& c) {
  // Argument 0 names the table, arguments 1 to 4 form the query and argument 5 names the field; an
  // empty optional means there is no field to use.
  return context.tables.Direct(ArgStr(c, 0), QueryAt(c, 1), ArgStr(c, 5));
}

void DBDirectGetInt(BuiltinContext& context, FunctionCall& c) {
  const auto at = DirectField(context, c);
  // Argument 6 is the fallback both when no field is found and when the field gives nothing, so a
  // call naming an unknown table returns its seventh argument.
  c.dest.SetInt(at ? at->table->GetInt(at->record, at->field).value_or(ArgInt(c, 6)) : ArgInt(c, 6));
}
void DBDirectGetFloat(BuiltinContext& context, FunctionCall& c) {
  const auto at = DirectField(context, c);
  c.dest.SetFloat(at ? at->table->GetFloat(at->record, at->field).value_or(ArgFloat(c, 6)) : ArgFloat(c, 6));
}
void DBDirectGetBool(BuiltinContext& context, FunctionCall& c) {
  const auto at = DirectField(context, c);
  c.dest.SetBool(at ? at->table->GetBool(at->record, at->field).value_or(ArgBool(c, 6)) : ArgBool(c, 6));
}
void DBDirectGetStr(BuiltinContext& context, FunctionCall& c) {
  const auto at = DirectField(context, c);
  c.dest.SetStr(at ? at->table->GetStr(at->record, at->field).value_or(ArgStr(c, 6)) : ArgStr(c, 6));
}
void DBDirectSetInt(BuiltinContext& context, FunctionCall& c) {
  const auto at = DirectField(context, c);
  // Argument 6 is the value to write, and the result is the setter's answer.
  c.dest.SetBool(at && at->table->SetInt(at->record, at->field, ArgInt(c, 6)));
}
void DBDirectSetFloat(BuiltinContext& context, FunctionCall& c) {
  const auto at = DirectField(context, c);
  c.dest.SetBool(at && at->table->SetFloat(at->record, at->field, ArgFloat(c, 6)));
}
void DBDirectSetBool(BuiltinContext& context, FunctionCall& c) {
  const auto at = DirectField(context, c);
  c.dest.SetBool(at && at->table->SetBool(at->record, at->field, ArgBool(c, 6)));
}
void DBDirectSetStr(BuiltinContext& context, FunctionCall& c) {
  const auto at = DirectField(context, c);
  c.dest.SetBool(at && at->table->SetStr(at->record, at->field, ArgStr(c, 6)));
}

void DBCopyTable(BuiltinContext& context, FunctionCall& c) {
  TDBTable* t = ActiveTable(context);
  if (t == nullptr) return c.dest.SetBool(false);
  // The query starts at argument 1, after the name of the destination table, and the matches are
  // taken from the active table.
  const RecordQuery q = QueryAt(c, 1);
  c.dest.SetBool(context.tables.CopySelected(ArgStr(c, 0), t->Select(q.keys, q.values, q.ignore_case, q.partial)));
}

void DBDeleteTable(BuiltinContext& context, FunctionCall& c) {
  // With no argument the active table is removed; the result is FALSE in every case.
  if (HasArg(c, 0)) {
    context.tables.Delete(ArgStr(c, 0));
  } else if (TDBTable* t = ActiveTable(context)) {
    context.tables.Delete(std::string(t->Name()));
  }
  c.dest.SetBool(false);
}

void DBInsertTable(BuiltinContext& context, FunctionCall& c) {
  // Argument 0 is both the table searched and the name handed to InsertSelected. The active table
  // must exist but is not passed on.
  TDBTable* source = context.tables.FindTable(ArgStr(c, 0));
  if (ActiveTable(context) == nullptr || source == nullptr) return c.dest.SetBool(false);
  const RecordQuery q = QueryAt(c, 1);
  c.dest.SetBool(
      context.tables.InsertSelected(ArgStr(c, 0), source->Select(q.keys, q.values, q.ignore_case, q.partial)));
}

void DBCopy(BuiltinContext& context, FunctionCall& c) {
  TDBTable* t = ActiveWithCurrent(context);
  TDBTable* dest = context.tables.FindTable(ArgStr(c, 0));
  // The field lists must compare equal, so the current record's stored form can be appended to the
  // destination unchanged.
  if (t == nullptr || dest == nullptr || !(dest->Fields() == t->Fields())) return c.dest.SetBool(false);
  const std::string record(t->Record(t->Current()));
  c.dest.SetBool(dest->AppendRecord(record));
}

void DBClearTable(BuiltinContext& context, FunctionCall& c) {
  // ClearAll acts on every table, not only the active one; the result is FALSE.
  context.tables.ClearAll();
  c.dest.SetBool(false);
}

void DBSort(BuiltinContext& context, FunctionCall& c) {
  TDBTable* t = ActiveTable(context);
  if (t == nullptr) return c.dest.SetBool(false);
  // Both arguments are followed to the whole variable behind them, so arrays passed by variable
  // arrive entire.
  t->Sort(Underneath(ArgWhole(c, 0)), Underneath(ArgWhole(c, 1)));
  c.dest.SetBool(true);
}

void DBGetActive(BuiltinContext& context, FunctionCall& c) {
  TDBTable* t = ActiveTable(context);
  // Without an active table the result is an empty string.
  c.dest.SetStr(t != nullptr ? t->Name() : std::string());
}

void DBGetRecNo(BuiltinContext& context, FunctionCall& c) {
  TDBTable* t = NamedOrActive(context, c, 0);
  // -1 means no such table; otherwise the result is the cursor as the table holds it, which may
  // lie outside the records.
  c.dest.SetInt(t != nullptr ? t->Current() : -1);
}

void DBClearRecord(BuiltinContext& context, FunctionCall& c) {
  TDBTable* t = NamedOrActive(context, c, 0);
  if (t != nullptr) t->ClearRecords();
  // The result tells whether a table was found.
  c.dest.SetBool(t != nullptr);
}

// Each row ties a function id to its body.
constexpr BuiltinRow kRows[] = {
    {FunctionId::kDBCreateTable, DBCreateTable},
    {FunctionId::kDBSetActive, DBSetActive},
    {FunctionId::kDBAddField, DBAddField},
    {FunctionId::kDBSetRecNo, DBSetRecNo},
    {FunctionId::kDBInsert, DBInsert},
    {FunctionId::kDBDelete, DBDelete},
    {FunctionId::kDBGetInt, DBGetInt},
    {FunctionId::kDBSetInt, DBSetInt},
    {FunctionId::kDBGetFloat, DBGetFloat},
    {FunctionId::kDBSetFloat, DBSetFloat},
    {FunctionId::kDBGetBool, DBGetBool},
    {FunctionId::kDBSetBool, DBSetBool},
    {FunctionId::kDBGetStr, DBGetStr},
    {FunctionId::kDBSetStr, DBSetStr},
    {FunctionId::kDBRecordCount, DBRecordCount},
    {FunctionId::kDBFindFirst, DBFindFirst},
    {FunctionId::kDBFindLast, DBFindLast},
    {FunctionId::kDBFindNext, DBFindNext},
    {FunctionId::kDBFindPrior, DBFindPrior},
    {FunctionId::kDBLocate, DBLocate},
    {FunctionId::kDBLoadTsvFile, DBLoadTsvFile},
    {FunctionId::kDBDirectGetInt, DBDirectGetInt},
    {FunctionId::kDBDirectSetInt, DBDirectSetInt},
    {FunctionId::kDBDirectGetFloat, DBDirectGetFloat},
    {FunctionId::kDBDirectSetFloat, DBDirectSetFloat},
    {FunctionId::kDBDirectGetBool, DBDirectGetBool},
    {FunctionId::kDBDirectSetBool, DBDirectSetBool},
    {FunctionId::kDBDirectGetStr, DBDirectGetStr},
    {FunctionId::kDBDirectSetStr, DBDirectSetStr},
    {FunctionId::kDBCopyTable, DBCopyTable},
    {FunctionId::kDBDeleteTable, DBDeleteTable},
    {FunctionId::kDBInsertTable, DBInsertTable},
    {FunctionId::kDBCopy, DBCopy},
    {FunctionId::kDBClearTable, DBClearTable},
    {FunctionId::kDBSort, DBSort},
    {FunctionId::kDBGetActive, DBGetActive},
    {FunctionId::kDBGetRecNo, DBGetRecNo},
    {FunctionId::kDBClearRecord, DBClearRecord},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const BuiltinRow> RecordTableFunctionRows() { return kRows; }

}  // namespace orva
