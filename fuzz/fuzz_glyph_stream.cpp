// The compiled glyph stream of text-insert commands: read, written back, read again, laid out and
// rendered.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "fuzz_text_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orva::TQnWord word;
  try {
    orva::ByteReader reader(std::span<const uint8_t>(data, size));
    word.ReadGlyphs(reader);
  } catch (const orva::EOrvaError&) {
    return 0;
  }
  // What was read is written in the current version and reads back to the same bytes.
  orva::ByteWriter writer;
  word.WriteGlyphs(writer);
  const std::string written = writer.Take();
  orva::TQnWord again;
  orva::ByteReader reader(written);
  again.ReadGlyphs(reader);
  orva::ByteWriter rewriter;
  again.WriteGlyphs(rewriter);
  if (rewriter.Data() != written) std::abort();
  orva::fuzzing::LayOutAndRender(word);
  return 0;
}
