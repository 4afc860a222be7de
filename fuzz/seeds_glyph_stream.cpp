// Seeds for fuzz_glyph_stream: the mark-up samples compiled in the current version, and older
// versions written field by field.
#include <fstream>

#include "core/byte_writer.h"
#include "seeds_text.h"
#include "text/qn_word.h"

namespace {

// One decoration and a character, an event and a variable at the given version (header "QnWordNNN",
// none for version 0).
std::string Older(int version) {
  orva::ByteWriter w;
  if (version > 0) w.Chars("QnWord" + std::to_string(version));
  w.I32(1);
  w.I32(1), w.I32(-1), w.I32(-1), w.I32(0), w.U8(0), w.U8(0);
  if (version > 99)
    w.I32(1);
  else
    w.U8(1);
  w.String("");
  w.String("");
  if (version >= 100) w.I32(-1), w.I32(-1);
  w.I32(4);
  w.U8(1), w.String(""), w.I32(0), w.U16(0x82A0), w.I32(0);
  w.U8(6), w.String(
               "\x01"
               "end");
  w.U8(3), w.U8(1);
  w.U8(7), w.I32(0);
  if (version > 100) w.I32(0), w.String("");
  if (version < 102) {
    // A compiled expression of one operation: "____0" := 3.
    w.I32(1), w.U8(1), w.String("____0"), w.I32(1), w.U8(1), w.I32(3);
  } else {
    w.String("1+2");
  }
  return w.Take();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string folder = argv[1];
  int n = 0;
  for (const std::string& sample : orva::fuzzing::MarkupSamples()) {
    orva::TQnWord word;
    word.SetText({sample});
    orva::ByteWriter w;
    word.WriteGlyphs(w);
    std::ofstream(folder + "/stream-" + std::to_string(n++), std::ios::binary) << w.Data();
  }
  for (int version : {0, 99, 100, 101, 102})
    std::ofstream(folder + "/stream-v" + std::to_string(version), std::ios::binary) << Older(version);
  return 0;
}
