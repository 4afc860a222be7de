#pragma once
// The command types of a scenario page: id, name, display name, the fields each record holds
// after the common part, and the command object that runs it. Reading, writing, listing,
// assembling and running pages are all driven by this one table, so a command's stored form is
// written down exactly once.
//
// The commands that act on the scene, the media and the text belong to the layers above the
// scenario: their rows carry no command object, and those layers register theirs at start-up.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

namespace orva {

class TCommand;
class TPage;
struct CommandRecord;

using CommandFactory = std::unique_ptr<TCommand> (*)(TPage* page, CommandRecord record);

enum class FieldKind : uint8_t {
  kExpression,      // one compiled expression record
  kString,          // string record
  kInt32,           // signed 32-bit
  kByte,            // one byte
  kFlag,            // one byte, 0 or 1
  kExpressionList,  // signed 32-bit count, then that many expression records
  kPropertyBlock,   // one expression per property id set in the page's set for this type
  kGlyphStream,     // signed 32-bit byte count, then the bytes of a compiled glyph stream
};

struct FieldLayout {
  std::string_view name;
  FieldKind kind;
  int32_t min_version;  // the field exists in pages of this version and later
};

struct CommandLayout {
  uint8_t id;
  std::string_view name;          // as in the name table ("If", "Jump", ...)
  std::string_view display_name;  // UTF-8 ("IF", "ジャンプ", ...)
  std::span<const FieldLayout> fields;
  // The scenario's own command object; nullptr where a higher layer registers it.
  CommandFactory create;
};

inline constexpr int kCommandTypeCount = 61;

// The entry of an id 0..60 (after masking the type byte with 0x7F); nullptr for any other id.
const CommandLayout* FindCommandLayout(uint8_t id);
// By name, exactly as in the table; nullptr when none.
const CommandLayout* FindCommandLayoutByName(std::string_view name);

namespace command_id {
inline constexpr uint8_t kIf = 0, kElseif = 1, kElse = 2, kLabel = 3, kJump = 4, kCall = 5, kExit = 6, kWait = 7,
                         kBoxNew = 8, kImgNew = 9, kMesNew = 10, kTimer = 11, kMovie = 12, kFlip = 13, kCalc = 14,
                         kVarNew = 15, kVarDel = 16, kGetProp = 17, kSetProp = 18, kObjDel = 19, kTextIns = 20,
                         kMovieStop = 21, kClrHist = 22, kCinema = 23, kCaption = 24, kMenu = 25, kMenuClose = 26,
                         kComment = 27, kTextClr = 28, kCallHist = 29, kButton = 30, kWhile = 31, kWhileInit = 32,
                         kWhileLoop = 33, kBreak = 34, kContinue = 35, kParticleNew = 36, kFireNew = 37, kGameSave = 38,
                         kGameLoad = 39, kPCReset = 40, kReset = 41, kSound = 42, kEditNew = 43, kMemoNew = 44,
                         kTerminate = 45, kDoEvent = 46, kClrRead = 47, kMapImgNew = 48, kWaveNew = 49, kTileNew = 50,
                         kSliderNew = 51, kScrollbarNew = 52, kGaugeNew = 53, kCGCaption = 54, kMediaPlay = 55,
                         kPrevMenuNew = 56, kPropMotion = 57, kFormatHist = 58, kSaveCabinet = 59, kLoadCabinet = 60;
}  // namespace command_id

// How a higher layer makes the command objects of a row left to it (it may hold that layer's
// state, such as the scene).
using CommandMaker = std::function<std::unique_ptr<TCommand>(TPage* page, CommandRecord record)>;

// Called at start-up, before any page is loaded. An id outside the table, an id the scenario runs
// itself, or an id that already has a maker raises EOrvaError naming the command, so two layers
// cannot both claim a command.
void RegisterCommandMaker(uint8_t id, CommandMaker maker);
// Forgets every maker (at the end of a session, and in tests).
void ClearCommandMakers();

// The command object for a record of a type in the table (the page reader refuses any other). A
// row left to a higher layer that has not registered it gets a plain command that advances and
// does nothing else.
std::unique_ptr<TCommand> CreateCommand(TPage* page, CommandRecord record);

}  // namespace orva
