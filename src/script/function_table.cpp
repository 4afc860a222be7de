/*
 * Defines the table of built-in functions and the registry that runs their handlers. Each
 * kFunctions row pairs a FunctionId with the name scripts use, two counts and a PT_ type. A
 * compile-time check keeps row i at id i with a unique name, which lets FunctionById index
 * directly while FunctionIdByName scans. A second table gives the value type of each property id.
 * FunctionDispatch stores one handler per id: AddHandler refuses a second registration, SetHandler
 * overwrites, and Call does nothing for an id without a handler.
 */
#include "script/function_table.h"

#include <string>

#include "core/error.h"
#include "script/value_type.h"

namespace orva {
namespace {

// Rows must stay in FunctionId order. A row left out leaves a value-initialized row with id 0 at
// the end of the array, which fails the check below, and an extra row does not compile.
constexpr std::array<FunctionInfo, kFunctionCount> kFunctions = {{
    {FunctionId::kIntToStr, "IntToStr", 1, 2, PT_STR},
    {FunctionId::kIntToHex, "IntToHex", 2, 2, PT_STR},
    {FunctionId::kGetProp, "GetProp", 2, 2, PT_STR},
    {FunctionId::kSetProp, "SetProp", 3, 3, PT_STR},
    {FunctionId::kGetArraySize, "GetArraySize", 1, 2, PT_INT},
    {FunctionId::kLength, "Length", 1, 1, PT_INT},
    {FunctionId::kJLength, "JLength", 1, 1, PT_INT},
    {FunctionId::kCopy, "Copy", 2, 3, PT_STR},
    {FunctionId::kJCopy, "JCopy", 2, 3, PT_STR},
    {FunctionId::kDelete, "Delete", 2, 3, PT_STR},
    {FunctionId::kJDelete, "JDelete", 2, 3, PT_STR},
    {FunctionId::kInsert, "Insert", 3, 3, PT_STR},
    {FunctionId::kJInsert, "JInsert", 3, 3, PT_STR},
    {FunctionId::kCompareStr, "CompareStr", 2, 2, PT_INT},
    {FunctionId::kCompareText, "CompareText", 2, 2, PT_INT},
    {FunctionId::kPos, "Pos", 2, 2, PT_INT},
    {FunctionId::kJPos, "JPos", 2, 2, PT_INT},
    {FunctionId::kTrim, "Trim", 1, 1, PT_STR},
    {FunctionId::kJTrim, "JTrim", 1, 1, PT_STR},
    {FunctionId::kExists, "Exists", 1, 1, PT_BOOL},
    {FunctionId::kNot, "Not", 1, 1, PT_BOOL},
    {FunctionId::kSetArray, "SetArray", 2, -1, PT_INT},
    {FunctionId::kFillMem, "FillMem", 2, 2, PT_INT},
    {FunctionId::kCopyMem, "CopyMem", 2, 2, PT_INT},
    {FunctionId::kGetCheck, "GetCheck", 2, 2, PT_BOOL},
    {FunctionId::kSetCheck, "SetCheck", 3, 3, PT_INT},
    {FunctionId::kRandom, "Random", 1, 1, PT_INT},
    {FunctionId::kGetSaveCaption, "GetSaveCaption", 1, 1, PT_STR},
    {FunctionId::kArrayToString, "ArrayToString", 1, 2, PT_STR},
    {FunctionId::kStringToArray, "StringToArray", 2, 3, PT_INT},
    {FunctionId::kIndexOfStr, "IndexOfStr", 2, 4, PT_INT},
    {FunctionId::kSortStr, "SortStr", 1, 1, PT_INT},
    {FunctionId::kListCompo, "ListCompo", 1, 3, PT_INT},
    {FunctionId::kToClientX, "ToClientX", 2, 2, PT_INT},
    {FunctionId::kToClientY, "ToClientY", 2, 2, PT_INT},
    {FunctionId::kToScreenX, "ToScreenX", 2, 2, PT_INT},
    {FunctionId::kToScreenY, "ToScreenY", 2, 2, PT_INT},
    {FunctionId::kInt, "Int", 1, 1, PT_INT},
    {FunctionId::kFloat, "Float", 1, 1, PT_FLOAT},
    {FunctionId::kSin, "Sin", 1, 1, PT_FLOAT},
    {FunctionId::kCos, "Cos", 1, 1, PT_FLOAT},
    {FunctionId::kTan, "Tan", 1, 1, PT_FLOAT},
    {FunctionId::kArcSin, "ArcSin", 1, 1, PT_FLOAT},
    {FunctionId::kArcCos, "ArcCos", 1, 1, PT_FLOAT},
    {FunctionId::kArcTan, "ArcTan", 1, 1, PT_FLOAT},
    {FunctionId::kArcTan2, "ArcTan2", 2, 2, PT_FLOAT},
    {FunctionId::kHypot, "Hypot", 2, 2, PT_FLOAT},
    {FunctionId::kIndexOfMenu, "IndexOfMenu", 2, 2, PT_INT},
    {FunctionId::kAbs, "Abs", 1, 1, PT_INT},
    {FunctionId::kFabs, "Fabs", 1, 1, PT_FLOAT},
    {FunctionId::kVarExists, "VarExists", 1, 1, PT_BOOL},
    {FunctionId::kEncodeDate, "EncodeDate", 3, 3, PT_FLOAT},
    {FunctionId::kEncodeTime, "EncodeTime", 3, 3, PT_FLOAT},
    {FunctionId::kDecodeDate, "DecodeDate", 4, 4, PT_INT},
    {FunctionId::kDecodeTime, "DecodeTime", 4, 4, PT_INT},
    {FunctionId::kGetYear, "GetYear", 1, 1, PT_INT},
    {FunctionId::kGetMonth, "GetMonth", 1, 1, PT_INT},
    {FunctionId::kGetDay, "GetDay", 1, 1, PT_INT},
    {FunctionId::kGetHour, "GetHour", 1, 1, PT_INT},
    {FunctionId::kGetMin, "GetMin", 1, 1, PT_INT},
    {FunctionId::kGetSec, "GetSec", 1, 1, PT_INT},
    {FunctionId::kGetWeek, "GetWeek", 1, 1, PT_INT},
    {FunctionId::kGetWeekStr, "GetWeekStr", 1, 1, PT_STR},
    {FunctionId::kGetWeekJStr, "GetWeekJStr", 1, 1, PT_STR},
    {FunctionId::kFixStr, "FixStr", 1, 1, PT_STR},
    {FunctionId::kGetDisplayMode, "GetDisplayMode", 5, 5, PT_BOOL},
    {FunctionId::kAddArray, "AddArray", 2, 2, PT_INT},
    {FunctionId::kInsertArray, "InsertArray", 3, 3, PT_INT},
    {FunctionId::kDeleteArray, "DeleteArray", 3, 3, PT_INT},
    {FunctionId::kInPrimary, "InPrimary", 1, 1, PT_BOOL},
    {FunctionId::kCopyArray, "CopyArray", 2, 2, PT_BOOL},
    {FunctionId::kFileExists, "FileExists", 1, 1, PT_BOOL},
    {FunctionId::kLoadTextFile, "LoadTextFile", 2, 2, PT_BOOL},
    {FunctionId::kLowerCase, "LowerCase", 1, 1, PT_STR},
    {FunctionId::kUpperCase, "UpperCase", 1, 1, PT_STR},
    {FunctionId::kExtractFilePath, "ExtractFilePath", 1, 1, PT_STR},
    {FunctionId::kExtractFileName, "ExtractFileName", 1, 1, PT_STR},
    {FunctionId::kExtractFileExt, "ExtractFileExt", 1, 1, PT_STR},
    {FunctionId::kIsPathDelimiter, "IsPathDelimiter", 2, 2, PT_BOOL},
    {FunctionId::kAddBackSlash, "AddBackSlash", 1, 1, PT_STR},
    {FunctionId::kChangeFileExt, "ChangeFileExt", 2, 2, PT_STR},
    {FunctionId::kIsDelimiter, "IsDelimiter", 3, 3, PT_BOOL},
    {FunctionId::kStringOfChar, "StringOfChar", 2, 2, PT_STR},
    {FunctionId::kStringReplace, "StringReplace", 3, 5, PT_STR},
    {FunctionId::kAssignTemp, "AssignTemp", 1, 1, PT_BOOL},
    {FunctionId::kHanToZen, "HanToZen", 1, 1, PT_STR},
    {FunctionId::kZenToHan, "ZenToHan", 1, 1, PT_STR},
    {FunctionId::kDBCreateTable, "DBCreateTable", 2, 2, PT_BOOL},
    {FunctionId::kDBSetActive, "DBSetActive", 1, 1, PT_BOOL},
    {FunctionId::kDBAddField, "DBAddField", 2, 3, PT_BOOL},
    {FunctionId::kDBSetRecNo, "DBSetRecNo", 1, 1, PT_BOOL},
    {FunctionId::kDBInsert, "DBInsert", 0, -1, PT_BOOL},
    {FunctionId::kDBDelete, "DBDelete", 0, 0, PT_BOOL},
    {FunctionId::kDBGetInt, "DBGetInt", 1, 1, PT_INT},
    {FunctionId::kDBSetInt, "DBSetInt", 2, 2, PT_BOOL},
    {FunctionId::kDBGetFloat, "DBGetFloat", 1, 1, PT_FLOAT},
    {FunctionId::kDBSetFloat, "DBSetFloat", 2, 2, PT_BOOL},
    {FunctionId::kDBGetBool, "DBGetBool", 1, 1, PT_BOOL},
    {FunctionId::kDBSetBool, "DBSetBool", 2, 2, PT_BOOL},
    {FunctionId::kDBGetStr, "DBGetStr", 1, 1, PT_STR},
    {FunctionId::kDBSetStr, "DBSetStr", 2, 2, PT_BOOL},
    {FunctionId::kDBRecordCount, "DBRecordCount", 0, 1, PT_INT},
    {FunctionId::kDBFindFirst, "DBFindFirst", 0, 0, PT_BOOL},
    {FunctionId::kDBFindLast, "DBFindLast", 0, 0, PT_BOOL},
    {FunctionId::kDBFindNext, "DBFindNext", 0, 0, PT_BOOL},
    {FunctionId::kDBFindPrior, "DBFindPrior", 0, 0, PT_BOOL},
    {FunctionId::kDBLocate, "DBLocate", 2, 4, PT_BOOL},
    {FunctionId::kDBLoadTsvFile, "DBLoadTsvFile", 1, 1, PT_BOOL},
    {FunctionId::kDBDirectGetInt, "DBDirectGetInt", 7, 7, PT_INT},
    {FunctionId::kDBDirectSetInt, "DBDirectSetInt", 7, 7, PT_BOOL},
    {FunctionId::kDBDirectGetFloat, "DBDirectGetFloat", 7, 7, PT_FLOAT},
    {FunctionId::kDBDirectSetFloat, "DBDirectSetFloat", 7, 7, PT_BOOL},
    {FunctionId::kDBDirectGetBool, "DBDirectGetBool", 7, 7, PT_BOOL},
    {FunctionId::kDBDirectSetBool, "DBDirectSetBool", 7, 7, PT_BOOL},
    {FunctionId::kDBDirectGetStr, "DBDirectGetStr", 7, 7, PT_STR},
    {FunctionId::kDBDirectSetStr, "DBDirectSetStr", 7, 7, PT_BOOL},
    {FunctionId::kDBCopyTable, "DBCopyTable", 1, 5, PT_BOOL},
    {FunctionId::kDBDeleteTable, "DBDeleteTable", 0, 1, PT_BOOL},
    {FunctionId::kDBInsertTable, "DBInsertTable", 1, 5, PT_BOOL},
    {FunctionId::kDBCopy, "DBCopy", 1, 1, PT_BOOL},
    {FunctionId::kDBClearTable, "DBClearTable", 0, 0, PT_BOOL},
    {FunctionId::kDBSort, "DBSort", 2, 2, PT_BOOL},
    {FunctionId::kDBGetActive, "DBGetActive", 0, 0, PT_STR},
    {FunctionId::kDBGetRecNo, "DBGetRecNo", 0, 1, PT_INT},
    {FunctionId::kDBClearRecord, "DBClearRecord", 0, 1, PT_BOOL},
    {FunctionId::kSetWallPaper, "SetWallPaper", 2, 2, PT_BOOL},
    {FunctionId::kMin, "Min", 2, 2, PT_INT},
    {FunctionId::kMax, "Max", 2, 2, PT_INT},
    {FunctionId::kFmin, "Fmin", 2, 2, PT_FLOAT},
    {FunctionId::kFmax, "Fmax", 2, 2, PT_FLOAT},
    {FunctionId::kGetVarType, "GetVarType", 1, 1, PT_INT},
    {FunctionId::kGetEnabled, "GetEnabled", 2, 2, PT_BOOL},
    {FunctionId::kSetEnabled, "SetEnabled", 3, 3, PT_INT},
    {FunctionId::kAddDelimiter, "AddDelimiter", 2, 2, PT_STR},
    {FunctionId::kListSaveCaption, "ListSaveCaption", 0, 2, PT_INT},
    {FunctionId::kOpenUrl, "OpenUrl", 1, 1, PT_BOOL},
    {FunctionId::kCalc, "Calc", 1, 1, PT_STR},
    {FunctionId::kSaveScreen, "SaveScreen", 1, 5, PT_BOOL},
    {FunctionId::kStrToIntDef, "StrToIntDef", 2, 2, PT_INT},
    {FunctionId::kStrToFloatDef, "StrToFloatDef", 2, 2, PT_FLOAT},
    {FunctionId::kGetVisible, "GetVisible", 2, 2, PT_BOOL},
    {FunctionId::kSetVisible, "SetVisible", 3, 3, PT_BOOL},
}};

// Every row sits at its own id and no two rows share a name: a row out of place or a copied
// row stops the build.
constexpr bool RowsMatchTheirIds() {
  // This loop runs only at compile time, so its quadratic name comparison costs nothing at run
  // time.
  for (size_t i = 0; i < kFunctions.size(); ++i) {
    // Row i must carry id i. For example, kIntToStr must be 0 because its row comes first.
    if (static_cast<size_t>(kFunctions[i].id) != i) return false;
    for (size_t j = 0; j < i; ++j)
      if (kFunctions[j].name == kFunctions[i].name) return false;
  }
  return true;
}
static_assert(RowsMatchTheirIds(), "a function table row does not match its FunctionId");

// Value types of the properties by id, as GetProp returns them.
constexpr std::array<uint8_t, 162> kPropertyTypes = {
    PT_STR,   PT_STR,  PT_STR,  PT_INT,  PT_INT,  PT_INT,    // 5
    PT_INT,   PT_INT,  PT_INT,  PT_INT,  PT_INT,  PT_INT,    // 11
    PT_INT,   PT_INT,  PT_INT,  PT_STR,  PT_INT,  PT_INT,    // 17
    PT_INT,   PT_INT,  PT_INT,  PT_INT,  PT_INT,  PT_INT,    // 23
    PT_INT,   PT_BOOL, PT_INT,  PT_BOOL, PT_INT,  PT_BOOL,   // 29
    PT_INT,   PT_INT,  PT_STR,  PT_STR,  PT_STR,  PT_STR,    // 35
    PT_STR,   PT_STR,  PT_STR,  PT_STR,  PT_STR,  PT_STR,    // 41
    PT_INT,   PT_STR,  PT_INT,  PT_INT,  PT_STR,  PT_BOOL,   // 47
    PT_INT,   PT_INT,  PT_STR,  PT_INT,  PT_INT,  PT_INT,    // 53
    PT_STR,   PT_STR,  PT_STR,  PT_STR,  PT_STR,  PT_STR,    // 59
    PT_STR,   PT_STR,  PT_STR,  PT_INT,  PT_INT,  PT_INT,    // 65
    PT_INT,   PT_INT,  PT_INT,  PT_STR,  PT_STR,  PT_BOOL,   // 71
    PT_STR,   PT_BOOL, PT_STR,  PT_STR,  PT_STR,  PT_STR,    // 77
    PT_INT,   PT_INT,  PT_INT,  PT_BOOL, PT_INT,  PT_STR,    // 83
    PT_STR,   PT_INT,  PT_BOOL, PT_BOOL, PT_BOOL, PT_INT,    // 89
    PT_INT,   PT_INT,  PT_INT,  PT_INT,  PT_INT,  PT_FLOAT,  // 95
    PT_FLOAT, PT_INT,  PT_BOOL, PT_STR,  PT_BOOL, PT_STR,    // 101
    PT_FLOAT, PT_STR,  PT_STR,  PT_STR,  PT_STR,  PT_INT,    // 107
    PT_INT,   PT_INT,  PT_INT,  PT_BOOL, PT_BOOL, PT_STR,    // 113
    PT_INT,   PT_INT,  PT_INT,  PT_INT,  PT_INT,  PT_INT,    // 119
    PT_INT,   PT_STR,  PT_STR,  PT_INT,  PT_INT,  PT_INT,    // 125
    PT_INT,   PT_INT,  PT_INT,  PT_STR,  PT_INT,  PT_INT,    // 131
    PT_INT,   PT_STR,  PT_BOOL, PT_STR,  PT_STR,  PT_BOOL,   // 137
    PT_BOOL,  PT_BOOL, PT_INT,  PT_INT,  PT_INT,  PT_INT,    // 143
    PT_STR,   PT_STR,  PT_STR,  PT_BOOL, PT_STR,  PT_STR,    // 149
    PT_BOOL,  PT_STR,  PT_BOOL, PT_INT,  PT_INT,  PT_INT,    // 155
    PT_INT,   PT_INT,  PT_BOOL, PT_INT,  PT_INT,  PT_INT,    // 161
};

}  // namespace

const FunctionInfo* FunctionById(int id) {
  // Any id outside 0 to kFunctionCount - 1 gives nullptr, so a negative or too-large id never
  // indexes past the table.
  if (id < 0 || id >= kFunctionCount) return nullptr;
  return &kFunctions[static_cast<size_t>(id)];
}

// Linear scan with an exact, case-sensitive comparison: "IntToStr" gives 0, but "inttostr" gives
// nullopt. Names are unique, so the first match is the only one.
std::optional<int> FunctionIdByName(std::string_view name) {
  for (int id = 0; id < kFunctionCount; ++id)
    if (kFunctions[static_cast<size_t>(id)].name == name) return id;
  return std::nullopt;
}

// Ids run from 0 to 161. Each comment in the table gives the id of its row's last entry, so id 95,
// the last entry of the row marked 95, is PT_FLOAT. An id out of range gives nullopt rather than a
// type.
std::optional<uint8_t> PropertyValueType(int id) {
  if (id < 0 || id >= static_cast<int>(kPropertyTypes.size())) return std::nullopt;
  return kPropertyTypes[static_cast<size_t>(id)];
}

// Replaces any handler already set for the id. No range check is made here.
void FunctionDispatch::SetHandler(FunctionId id, FunctionHandler handler) {
  handlers_[static_cast<size_t>(id)] = std::move(handler);
}

// Registering an id a second time throws EOrvaError naming the function, for example "built-in
// function Length registered twice", and the first handler stays in place.
void FunctionDispatch::AddHandler(FunctionId id, FunctionHandler handler) {
  if (HasHandler(static_cast<int>(id)))
    throw EOrvaError("built-in function " + std::string(kFunctions[static_cast<size_t>(id)].name) +
                     " registered twice");
  SetHandler(id, std::move(handler));
}

bool FunctionDispatch::HasHandler(int id) const {
  // False for an id out of range as well as for an empty handler, so Call can be given any int.
  return id >= 0 && id < kFunctionCount && static_cast<bool>(handlers_[static_cast<size_t>(id)]);
}

void FunctionDispatch::Call(int id, FunctionCall& call) const {
  // An id with no handler returns without touching call. Otherwise the handler receives call by
  // reference and works through it.
  if (!HasHandler(id)) return;
  handlers_[static_cast<size_t>(id)](call);
}

}  // namespace orva
