/*
 * Holds one constexpr table of all 61 command types, each row giving id, name, display name,
 * stored field layout and, for the scenario's own commands, a factory. It also holds a runtime
 * array of makers that higher layers fill in. A static_assert checks at build time that row i
 * carries id i and that names are unique, so lookups can index by id directly. CreateCommand tries
 * the row's own factory first, then a registered maker, then a plain TCommand, and
 * RegisterCommandMaker refuses rows that already have either.
 */
#include "scenario/command_table.h"

#include <array>
#include <string>

#include "core/error.h"
#include "scenario/flow_commands.h"
#include "scenario/run_commands.h"

namespace orva {
namespace {

// Adapts each concrete command constructor to the CommandFactory signature; every instantiation is
// an ordinary function returning a TCommand pointer, so its address can sit in the constexpr
// table.
template <typename Command>
std::unique_ptr<TCommand> Make(TPage* page, CommandRecord record) {
  return std::make_unique<Command>(page, std::move(record));
}

// Rows whose command object a higher layer registers.
constexpr CommandFactory kRegistered = nullptr;

using K = FieldKind;

// A zero-length array is not allowed in C++, so this one-element array only gives kNoFields a
// pointer; its row is never read because the span's length is 0.
constexpr FieldLayout kNone[] = {{"", K::kByte, 0}};
// Used by the rows whose record holds nothing after the common part (Else, ClrHist, Terminate,
// DoEvent, ClrRead), so the page reader and writer loop over no fields for them.
constexpr std::span<const FieldLayout> kNoFields(kNone, 0);

// Each array lists fields in stored order; the page reader and writer walk it front to back, so
// reordering an array changes the file format.
constexpr FieldLayout kCondition[] = {{"Condition", K::kExpression, 0}};
constexpr FieldLayout kName[] = {{"Name", K::kString, 0}};
constexpr FieldLayout kText[] = {{"Text", K::kString, 0}};
constexpr FieldLayout kJump[] = {{"Page", K::kString, 0}, {"Target", K::kInt32, 0}, {"Condition", K::kExpression, 0}};
constexpr FieldLayout kCall[] = {{"Page", K::kString, 0},
                                 {"Target", K::kInt32, 0},
                                 {"ResultVar", K::kString, 0},
                                 {"Condition", K::kExpression, 0},
                                 {"Args", K::kExpressionList, 0}};
// A min_version above 0 means older pages lack the field: a page below version 107 stores only
// Condition and Time here, and NoEvents is neither read nor written for it.
constexpr FieldLayout kWait[] = {
    {"Condition", K::kExpression, 0}, {"Time", K::kExpression, 0}, {"NoEvents", K::kExpression, 107}};
constexpr FieldLayout kProperties[] = {{"Properties", K::kPropertyBlock, 0}};
// Ten fields, with Mask from version 101 and NoEvents from 107, so a version-101 page stores nine
// and a version-100 page eight.
constexpr FieldLayout kFlip[] = {{"Transition", K::kExpression, 0}, {"Time", K::kExpression, 0},
                                 {"Reverse", K::kExpression, 0},    {"SelectMode", K::kExpression, 0},
                                 {"Names", K::kExpressionList, 0},  {"DeleteOld", K::kExpression, 0},
                                 {"Param1", K::kExpression, 0},     {"Param2", K::kExpression, 0},
                                 {"Mask", K::kExpression, 101},     {"NoEvents", K::kExpression, 107}};
constexpr FieldLayout kExpressionOnly[] = {{"Expression", K::kExpression, 0}};
constexpr FieldLayout kVarNew[] = {
    {"Name", K::kString, 0}, {"Type", K::kByte, 0}, {"Init", K::kExpression, 0}, {"Scope", K::kByte, 0}};
constexpr FieldLayout kGetProp[] = {
    {"Component", K::kExpression, 0}, {"Property", K::kExpression, 0}, {"Variable", K::kString, 0}};
constexpr FieldLayout kSetProp[] = {
    {"Component", K::kExpression, 0}, {"Property", K::kExpression, 0}, {"Value", K::kExpression, 0}};
constexpr FieldLayout kComponent[] = {{"Component", K::kExpression, 0}};
// Text is a glyph stream, kept as a byte count and raw bytes, unlike the expression fields around
// it.
constexpr FieldLayout kTextIns[] = {{"Text", K::kGlyphStream, 0},
                                    {"Target", K::kExpression, 0},
                                    {"Read", K::kExpression, 0},
                                    {"Wait", K::kExpression, 0},
                                    {"NoEvents", K::kExpression, 107}};
constexpr FieldLayout kMovieStop[] = {{"Target", K::kExpression, 0},
                                      {"Time", K::kExpression, 0},
                                      {"Wait", K::kExpression, 0},
                                      {"NoEvents", K::kExpression, 107}};
constexpr FieldLayout kTarget[] = {{"Target", K::kExpression, 0}};
constexpr FieldLayout kCallHist[] = {{"Target", K::kExpression, 0},
                                     {"Start", K::kExpression, 0},
                                     {"Count", K::kExpression, 0},
                                     {"Flag", K::kExpression, 0}};
constexpr FieldLayout kWhile[] = {{"Condition", K::kExpression, 0}, {"End", K::kInt32, 0}};
constexpr FieldLayout kWhileLoop[] = {{"Expression", K::kExpression, 0}, {"Target", K::kInt32, 0}};
// Shared by the Break and Continue rows, just as kPCReset serves PCReset and Reset and kCondition
// serves If, Elseif and Exit.
constexpr FieldLayout kBreak[] = {{"Condition", K::kExpression, 0}, {"Target", K::kInt32, 0}};
// Value exists only from version 105; an older GameSave record holds Slot, Page and Caption.
constexpr FieldLayout kGameSave[] = {
    {"Slot", K::kExpression, 0}, {"Page", K::kString, 0}, {"Value", K::kInt32, 105}, {"Caption", K::kExpression, 0}};
constexpr FieldLayout kGameLoad[] = {{"Slot", K::kExpression, 0}};
constexpr FieldLayout kPCReset[] = {{"Page", K::kString, 0}, {"Target", K::kInt32, 0}, {"All", K::kFlag, 0}};
constexpr FieldLayout kPropMotion[] = {{"Name", K::kExpression, 0},     {"Target", K::kExpression, 0},
                                       {"Property", K::kExpression, 0}, {"EndValue", K::kExpression, 0},
                                       {"Duration", K::kExpression, 0}, {"Curve", K::kExpression, 0},
                                       {"Paused", K::kExpression, 108}};
constexpr FieldLayout kFormatHist[] = {{"Source", K::kExpression, 0}};
constexpr FieldLayout kCabinet[] = {
    {"Properties", K::kPropertyBlock, 0}, {"Invert", K::kExpression, 0}, {"Names", K::kExpressionList, 0}};

// Row i must describe command id i. The array has exactly kCommandTypeCount slots, so a missing
// row would leave a value-initialised row with id 0 at the end, which RowsMatchTheirIds rejects.
// Rows with kRegistered get a command object only through a registered maker.
constexpr std::array<CommandLayout, kCommandTypeCount> kCommands = {{
    {command_id::kIf, "If", "IF", kCondition, Make<TComIf>},
    {command_id::kElseif, "Elseif", "ELSE IF", kCondition, Make<TComElseif>},
    {command_id::kElse, "Else", "ELSE", kNoFields, Make<TComElse>},
    {command_id::kLabel, "Label", "ラベル", kName, Make<TComLabel>},
    {command_id::kJump, "Jump", "ジャンプ", kJump, Make<TComJump>},
    {command_id::kCall, "Call", "コール", kCall, Make<TComCall>},
    {command_id::kExit, "Exit", "リターン", kCondition, Make<TComExit>},
    {command_id::kWait, "Wait", "ウエイト", kWait, Make<TComWait>},
    {command_id::kBoxNew, "BoxNew", "矩形サーフェス作成", kProperties, kRegistered},
    {command_id::kImgNew, "ImgNew", "画像サーフェス作成", kProperties, kRegistered},
    {command_id::kMesNew, "MesNew", "メッセージボックス作成", kProperties, kRegistered},
    {command_id::kTimer, "Timer", "タイマー", kProperties, kRegistered},
    {command_id::kMovie, "Movie", "ムービー再生", kProperties, kRegistered},
    {command_id::kFlip, "Flip", "フリップ", kFlip, kRegistered},
    {command_id::kCalc, "Calc", "計算", kExpressionOnly, Make<TComCalc>},
    {command_id::kVarNew, "VarNew", "変数作成", kVarNew, Make<TComVarNew>},
    {command_id::kVarDel, "VarDel", "変数削除", kName, Make<TComVarDel>},
    {command_id::kGetProp, "GetProp", "プロパティ取得", kGetProp, kRegistered},
    {command_id::kSetProp, "SetProp", "プロパティ設定", kSetProp, kRegistered},
    {command_id::kObjDel, "ObjDel", "コンポーネント削除", kComponent, kRegistered},
    {command_id::kTextIns, "TextIns", "テキスト挿入", kTextIns, kRegistered},
    {command_id::kMovieStop, "MovieStop", "メディア停止", kMovieStop, kRegistered},
    {command_id::kClrHist, "ClrHist", "履歴クリア", kNoFields, kRegistered},
    {command_id::kCinema, "Cinema", "シネマサーフェス作成", kProperties, kRegistered},
    {command_id::kCaption, "Caption", "キャプション作成", kProperties, kRegistered},
    {command_id::kMenu, "Menu", "メニュー作成", kProperties, kRegistered},
    {command_id::kMenuClose, "MenuClose", "メニュークローズ", kTarget, kRegistered},
    {command_id::kComment, "Comment", "コメント", kText, Make<TComComment>},
    {command_id::kTextClr, "TextClr", "テキストクリア", kTarget, kRegistered},
    {command_id::kCallHist, "CallHist", "履歴呼出", kCallHist, kRegistered},
    {command_id::kButton, "Button", "ボタン作成", kProperties, kRegistered},
    {command_id::kWhile, "While", "ループ", kWhile, Make<TComWhile>},
    {command_id::kWhileInit, "WhileInit", "ループ初期化", kExpressionOnly, Make<TComWhileInit>},
    {command_id::kWhileLoop, "WhileLoop", "ループ再初期化", kWhileLoop, Make<TComWhileLoop>},
    {command_id::kBreak, "Break", "ループ脱出", kBreak, Make<TComBreak>},
    {command_id::kContinue, "Continue", "ループ先頭へ", kBreak, Make<TComContinue>},
    {command_id::kParticleNew, "ParticleNew", "パーティクルサーフェス作成", kProperties, kRegistered},
    {command_id::kFireNew, "FireNew", "炎サーフェス作成", kProperties, kRegistered},
    {command_id::kGameSave, "GameSave", "ゲームセーブ", kGameSave, Make<TComGameSave>},
    {command_id::kGameLoad, "GameLoad", "ゲームロード", kGameLoad, Make<TComGameLoad>},
    {command_id::kPCReset, "PCReset", "PCリセット", kPCReset, Make<TComPCReset>},
    {command_id::kReset, "Reset", "リセット", kPCReset, Make<TComReset>},
    {command_id::kSound, "Sound", "サウンド再生", kProperties, kRegistered},
    {command_id::kEditNew, "EditNew", "エディット作成", kProperties, kRegistered},
    {command_id::kMemoNew, "MemoNew", "メモ作成", kProperties, kRegistered},
    {command_id::kTerminate, "Terminate", "終了", kNoFields, Make<TComTerminate>},
    {command_id::kDoEvent, "DoEvent", "DoEvent", kNoFields, Make<TComDoEvent>},
    {command_id::kClrRead, "ClrRead", "既読クリア", kNoFields, kRegistered},
    {command_id::kMapImgNew, "MapImgNew", "選択画像作成", kProperties, kRegistered},
    {command_id::kWaveNew, "WaveNew", "ウエーブサーフェス作成", kProperties, kRegistered},
    {command_id::kTileNew, "TileNew", "タイルサーフェス作成", kProperties, kRegistered},
    {command_id::kSliderNew, "SliderNew", "スライダー作成", kProperties, kRegistered},
    {command_id::kScrollbarNew, "ScrollbarNew", "スクロールバー作成", kProperties, kRegistered},
    {command_id::kGaugeNew, "GaugeNew", "ゲージ作成", kProperties, kRegistered},
    {command_id::kCGCaption, "CGCaption", "画像キャプション作成", kProperties, kRegistered},
    {command_id::kMediaPlay, "MediaPlay", "メディア再生", kTarget, kRegistered},
    {command_id::kPrevMenuNew, "PrevMenuNew", "プレビューメニュー作成", kProperties, kRegistered},
    {command_id::kPropMotion, "PropMotion", "プロパティモーション", kPropMotion, kRegistered},
    {command_id::kFormatHist, "FormatHist", "履歴書式登録", kFormatHist, kRegistered},
    {command_id::kSaveCabinet, "SaveCabinet", "キャビネット保存", kCabinet, kRegistered},
    {command_id::kLoadCabinet, "LoadCabinet", "キャビネット復帰", kCabinet, kRegistered},
}};

// Every row sits at its own id and no two rows share a name: a row out of place stops the build.
constexpr bool RowsMatchTheirIds() {
  for (size_t i = 0; i < kCommands.size(); ++i) {
    // Example: if the Flip row sat at index 14, kCommands[14].id would be 13 and the build would
    // stop.
    if (kCommands[i].id != i) return false;
    // Each row is compared with every earlier row, so every pair of names is checked once.
    for (size_t j = 0; j < i; ++j)
      if (kCommands[j].name == kCommands[i].name) return false;
  }
  return true;
}
static_assert(RowsMatchTheirIds(), "a command table row does not match its command id");

// A function-local static is constructed on its first call, so it exists whenever the first
// registration arrives; its slots start as empty std::functions, which is what CreateCommand and
// RegisterCommandMaker test.
std::array<CommandMaker, kCommandTypeCount>& RegisteredMakers() {
  static std::array<CommandMaker, kCommandTypeCount> makers;
  return makers;
}

}  // namespace

// Indexing by id is valid because of the static_assert; any id from 61 to 255 gives nullptr.
const CommandLayout* FindCommandLayout(uint8_t id) {
  if (id >= kCommands.size()) return nullptr;
  return &kCommands[id];
}

// Compares with name, not display_name, exactly and case-sensitively; names are unique, so the
// first hit is the only one.
const CommandLayout* FindCommandLayoutByName(std::string_view name) {
  for (const CommandLayout& layout : kCommands) {
    if (layout.name == name) return &layout;
  }
  return nullptr;
}

// Three refusals, each an EOrvaError: an id past the table or an empty maker, a row with its own
// factory, and a slot already filled. Example: registering Flip (13) a second time throws, and
// registering If (0) throws at once because its row has Make<TComIf>.
void RegisterCommandMaker(uint8_t id, CommandMaker maker) {
  if (id >= kCommands.size() || !maker) throw EOrvaError("no command " + std::to_string(id) + " to register");
  const CommandLayout& layout = kCommands[id];
  if (layout.create != nullptr)
    throw EOrvaError("command " + std::string(layout.name) + " is run by the scenario itself");
  CommandMaker& slot = RegisteredMakers()[id];
  if (slot) throw EOrvaError("command " + std::string(layout.name) + " registered twice");
  // The slot is filled only after every check passes, so a refused call leaves the array
  // unchanged.
  slot = std::move(maker);
}

// After this, each kRegistered row can be registered again, and until then CreateCommand gives
// plain TCommand objects for those rows.
void ClearCommandMakers() { RegisteredMakers().fill(CommandMaker{}); }

// The record is moved into whichever maker is chosen. Example: a Calc record (14) uses
// Make<TComCalc>; a Sound record (42) uses its registered maker if there is one, otherwise a bare
// TCommand.
std::unique_ptr<TCommand> CreateCommand(TPage* page, CommandRecord record) {
  const uint8_t id = record.TypeId();
  if (id >= kCommands.size()) throw EOrvaError("不正なコマンド");
  if (const CommandFactory own = kCommands[id].create) return own(page, std::move(record));
  if (const CommandMaker& registered = RegisteredMakers()[id]) return registered(page, std::move(record));
  return std::make_unique<TCommand>(page, std::move(record));
}

}  // namespace orva
