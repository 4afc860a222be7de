// Seeds for fuzz_history_record: entries in the current form with a pending one, and entries in the
// older form, at the record's two layouts.
#include <fstream>
#include <string>

#include "components/orva_history.h"
#include "core/byte_writer.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string folder = argv[1];
  orva::TQnWord text;
  text.SetText({"one<BR>two<BR>three"});
  orva::ByteWriter glyphs;
  text.WriteGlyphs(glyphs);
  const std::string stream = glyphs.Data();
  const auto source = [&stream](const std::string&, int32_t) -> std::optional<std::string> { return stream; };

  orva::TOrvaNewHistory current;
  current.SetCommandText(source);
  current.SetCapacity(5);
  for (int32_t command = 0; command < 3; ++command) {
    current.BeginEntry("mes", "start.osb", "x=1", 0, -1, command, {20, 1, 1, 200, 44, 4}, 100, 50);
    current.EndEntry("mes");
  }
  current.BeginEntry("mes", "next.osb", "", 4, 8, 7, {20, 1, 1, 200, 44, 4}, 100, 50);
  orva::TOrvaNewHistory legacy;
  legacy.SetCommandText(source);
  for (const char* page : {"a.osb", "a.osb", "b.osb"}) {
    legacy.BeginEntry("mes", page, "", 3, -1, 1, {16, 0, 0, 0, 0, 0}, 120, 40);
    legacy.EndEntry("mes");
  }
  int n = 0;
  for (const orva::TOrvaNewHistory* history : {&current, &legacy}) {
    orva::ByteWriter w;
    w.U8(30);  // version 130
    history->WriteTo(w);
    std::ofstream(folder + "/history-" + std::to_string(n++), std::ios::binary) << w.Data();
  }
  // The older layout: a leading name, nothing from the capacity on.
  orva::ByteWriter old;
  old.U8(12);  // version 112
  old.String("name");
  old.I32(1);
  old.String("a.osb");
  for (int32_t v : {2, 0, 100, 40}) old.I32(v);
  old.String("");
  for (int32_t v : {0, 0, 0, 0}) old.I32(v);
  old.String("");
  std::ofstream(folder + "/history-old", std::ios::binary) << old.Data();
  return 0;
}
