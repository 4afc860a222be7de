#pragma once
// The text commands (TextIns, TextClr, CallHist, ClrHist, ClrRead, FormatHist) and the history's
// system variables (@HistoryCount, @HistoryMaxCount).

#include <cstdint>
#include <optional>
#include <string>

namespace orva {

class SystemVariableRows;
class TOrvaBaseList;
class TPage;

void RegisterTextCommands(TOrvaBaseList& scene);
void RegisterHistoryRows(SystemVariableRows& rows, TOrvaBaseList& scene);
// The glyph stream of the text-insert command at index; nothing when the command is another one.
std::optional<std::string> TextInsGlyphs(const TPage& page, int32_t index);

}  // namespace orva
