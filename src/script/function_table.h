#pragma once
// The built-in functions expressions call by number: names, argument limits and result types
// (the numbering is stored in compiled expressions), and the dispatch point the player fills
// with the function bodies.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace orva {

class TCustomParam;
class TParamCollection;

// The built-in functions by id. Compiled expressions store these numbers, so a value never
// changes; the function table has one row per enumerator, in this order, checked when compiled.
enum class FunctionId : uint8_t {
  kIntToStr = 0,
  kIntToHex = 1,
  kGetProp = 2,
  kSetProp = 3,
  kGetArraySize = 4,
  kLength = 5,
  kJLength = 6,
  kCopy = 7,
  kJCopy = 8,
  kDelete = 9,
  kJDelete = 10,
  kInsert = 11,
  kJInsert = 12,
  kCompareStr = 13,
  kCompareText = 14,
  kPos = 15,
  kJPos = 16,
  kTrim = 17,
  kJTrim = 18,
  kExists = 19,
  kNot = 20,
  kSetArray = 21,
  kFillMem = 22,
  kCopyMem = 23,
  kGetCheck = 24,
  kSetCheck = 25,
  kRandom = 26,
  kGetSaveCaption = 27,
  kArrayToString = 28,
  kStringToArray = 29,
  kIndexOfStr = 30,
  kSortStr = 31,
  kListCompo = 32,
  kToClientX = 33,
  kToClientY = 34,
  kToScreenX = 35,
  kToScreenY = 36,
  kInt = 37,
  kFloat = 38,
  kSin = 39,
  kCos = 40,
  kTan = 41,
  kArcSin = 42,
  kArcCos = 43,
  kArcTan = 44,
  kArcTan2 = 45,
  kHypot = 46,
  kIndexOfMenu = 47,
  kAbs = 48,
  kFabs = 49,
  kVarExists = 50,
  kEncodeDate = 51,
  kEncodeTime = 52,
  kDecodeDate = 53,
  kDecodeTime = 54,
  kGetYear = 55,
  kGetMonth = 56,
  kGetDay = 57,
  kGetHour = 58,
  kGetMin = 59,
  kGetSec = 60,
  kGetWeek = 61,
  kGetWeekStr = 62,
  kGetWeekJStr = 63,
  kFixStr = 64,
  kGetDisplayMode = 65,
  kAddArray = 66,
  kInsertArray = 67,
  kDeleteArray = 68,
  kInPrimary = 69,
  kCopyArray = 70,
  kFileExists = 71,
  kLoadTextFile = 72,
  kLowerCase = 73,
  kUpperCase = 74,
  kExtractFilePath = 75,
  kExtractFileName = 76,
  kExtractFileExt = 77,
  kIsPathDelimiter = 78,
  kAddBackSlash = 79,
  kChangeFileExt = 80,
  kIsDelimiter = 81,
  kStringOfChar = 82,
  kStringReplace = 83,
  kAssignTemp = 84,
  kHanToZen = 85,
  kZenToHan = 86,
  kDBCreateTable = 87,
  kDBSetActive = 88,
  kDBAddField = 89,
  kDBSetRecNo = 90,
  kDBInsert = 91,
  kDBDelete = 92,
  kDBGetInt = 93,
  kDBSetInt = 94,
  kDBGetFloat = 95,
  kDBSetFloat = 96,
  kDBGetBool = 97,
  kDBSetBool = 98,
  kDBGetStr = 99,
  kDBSetStr = 100,
  kDBRecordCount = 101,
  kDBFindFirst = 102,
  kDBFindLast = 103,
  kDBFindNext = 104,
  kDBFindPrior = 105,
  kDBLocate = 106,
  kDBLoadTsvFile = 107,
  kDBDirectGetInt = 108,
  kDBDirectSetInt = 109,
  kDBDirectGetFloat = 110,
  kDBDirectSetFloat = 111,
  kDBDirectGetBool = 112,
  kDBDirectSetBool = 113,
  kDBDirectGetStr = 114,
  kDBDirectSetStr = 115,
  kDBCopyTable = 116,
  kDBDeleteTable = 117,
  kDBInsertTable = 118,
  kDBCopy = 119,
  kDBClearTable = 120,
  kDBSort = 121,
  kDBGetActive = 122,
  kDBGetRecNo = 123,
  kDBClearRecord = 124,
  kSetWallPaper = 125,
  kMin = 126,
  kMax = 127,
  kFmin = 128,
  kFmax = 129,
  kGetVarType = 130,
  kGetEnabled = 131,
  kSetEnabled = 132,
  kAddDelimiter = 133,
  kListSaveCaption = 134,
  kOpenUrl = 135,
  kCalc = 136,
  kSaveScreen = 137,
  kStrToIntDef = 138,
  kStrToFloatDef = 139,
  kGetVisible = 140,
  kSetVisible = 141,
};

inline constexpr int kFunctionCount = static_cast<int>(FunctionId::kSetVisible) + 1;

struct FunctionInfo {
  FunctionId id;
  std::string_view name;
  int min_args;  // -1: no limit
  int max_args;  // -1: no limit
  uint8_t result_type;
};

// Nothing for an id outside the table.
const FunctionInfo* FunctionById(int id);
// Looked up case-sensitively.
std::optional<int> FunctionIdByName(std::string_view name);

// The value type of property id (0 .. 161); nothing outside.
std::optional<uint8_t> PropertyValueType(int id);

// One call: the destination variable (a temporary of the result type, or whatever variable the
// operation names) and the arguments as the operation holds them (literals, or references bound
// to their variables for the duration of the call).
struct FunctionCall {
  TParamCollection& store;
  TCustomParam& dest;
  std::span<const std::unique_ptr<TCustomParam>> args;
};

using FunctionHandler = std::function<void(FunctionCall&)>;

// One handler per function id. An id without a handler, or outside the table, does nothing.
class FunctionDispatch {
 public:
  // Replaces the function's handler.
  void SetHandler(FunctionId id, FunctionHandler handler);
  // Adds the first handler of a function; a second one for the same function raises EOrvaError
  // naming it, so two rows claiming one function fail at start-up.
  void AddHandler(FunctionId id, FunctionHandler handler);
  bool HasHandler(int id) const;
  void Call(int id, FunctionCall& call) const;

 private:
  std::array<FunctionHandler, kFunctionCount> handlers_;
};

}  // namespace orva
