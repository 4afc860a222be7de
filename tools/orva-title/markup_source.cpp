/*
 * Rewrites a page listing before it is assembled. A line whose first non-space text is "Text:
 * markup " has its quoted string turned into TQnWord's glyph stream. That line is then replaced,
 * with its indentation kept, by "Text: ", the stream's byte count and the stream in lowercase hex.
 * Every other line passes through unchanged, and each emitted line ends with a newline.
 */
#include "markup_source.h"

#include <vector>

#include "authoring/page_listing.h"
#include "core/byte_writer.h"
#include "core/error.h"
#include "text/qn_word.h"

namespace orva::title_tool {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// Lines are split on '\n' with '\r' dropped, so CRLF text gives the same lines; a trailing newline
// adds a last empty line.
std::string GlyphStreamOf(const std::string& markup) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : markup) {
    if (c == '\n') {
      lines.push_back(std::move(line));
      line.clear();
    } else if (c != '\r') {
      line.push_back(c);
    }
  }
  lines.push_back(std::move(line));
  TQnWord word;
  word.SetText(lines);
  ByteWriter writer;
  word.WriteGlyphs(writer);
  return writer.Take();
}

}  // namespace

std::string CompileMarkupFields(std::string_view listing) {
  std::string out;
  out.reserve(listing.size());
  int line_number = 0;
  while (!listing.empty()) {
    const size_t end = listing.find('\n');
    std::string_view line = listing.substr(0, end);
    listing.remove_prefix(end == std::string_view::npos ? listing.size() : end + 1);
    ++line_number;
    const size_t field = line.find("Text: markup ");
    if (field == std::string_view::npos || line.find_first_not_of(' ') != field) {
      out.append(line);
      out += '\n';
      continue;
    }
    try {
      // 13 skips "Text: markup ". Errors from unquoting or from glyph writing are caught below and
      // rethrown with the 1-based line number.
      const std::string stream = GlyphStreamOf(UnquoteListingString(line.substr(field + 13)));
      out.append(line.substr(0, field));
      // For example, a stream of the bytes 1f a0 becomes "Text: 2 1fa0".
      out += "Text: " + std::to_string(stream.size()) + " ";
      for (unsigned char c : stream) {
        out += kHexDigits[c >> 4];
        out += kHexDigits[c & 15];
      }
      out += '\n';
    } catch (const EOrvaError& e) {
      throw EOrvaError("line " + std::to_string(line_number) + ": " + e.what());
    }
  }
  return out;
}

}  // namespace orva::title_tool
