/*
 * Reads and writes the line-per-setting text form of a ProjectFile. ParseProjectSource takes the
 * text one line at a time and chooses a setting by its first word. The Take helpers each consume a
 * value from the front of a string_view and leave the remainder trimmed, so any text left after a
 * setting is an error. Quoted texts go through the page-listing quoting functions and are held as
 * Shift-JIS bytes. WriteProjectSource emits every setting, then the status variables, then the
 * disk entries, in the syntax the parser reads.
 */
#include "authoring/project_source.h"

#include <charconv>
#include <cstdio>
#include <sstream>

#include "authoring/page_listing.h"
#include "core/encoding.h"
#include "core/error.h"

namespace orva {
namespace {

// Spaces and tabs are cut at both ends, but a carriage return only at the end, so CRLF lines parse
// like LF lines.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Splits off the first word.
std::string_view TakeWord(std::string_view& rest) {
  rest = Trim(rest);
  // A word ends at the first space or tab; with neither, the whole remainder is the word and rest
  // becomes empty.
  const size_t end = rest.find_first_of(" \t");
  const std::string_view word = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : Trim(rest.substr(end));
  return word;
}

int32_t TakeInt(std::string_view& rest) {
  const std::string_view word = TakeWord(rest);
  int32_t value = 0;
  // from_chars reads base 10 only, so "+5" and "0x10" are refused, and a value outside int32_t
  // sets result_out_of_range.
  auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The word must be used up completely: for "12abc" the parse stops at 'a' and the word is
  // refused.
  if (word.empty() || ec != std::errc() || ptr != word.data() + word.size()) {
    throw EOrvaError("a whole number was expected, not \"" + std::string(word) + "\"");
  }
  return value;
}

std::string TakeText(std::string_view& rest) {
  std::string_view after;
  // UnquoteListingString throws on malformed text; what follows the closing quote is trimmed so
  // the caller's leftover check sees only real extra text.
  std::string text = UnquoteListingString(rest, &after);
  rest = Trim(after);
  return text;
}

// A variable name: quoted, or one word in UTF-8.
std::string TakeName(std::string_view& rest) {
  rest = Trim(rest);
  // A name that starts with a quote is read as a listing string; otherwise it is one bare word,
  // converted from UTF-8 to CP932.
  if (!rest.empty() && rest.front() == '"') return TakeText(rest);
  return Utf8ToCp932(TakeWord(rest));
}

std::string RealText(long double value) {
  char text[64];
  // Prints up to 21 significant digits; %Lg drops trailing zeros and switches to exponent form for
  // very large or very small values.
  std::snprintf(text, sizeof(text), "%.21Lg", value);
  return text;
}

}  // namespace

ProjectFile ParseProjectSource(std::string_view text) {
  ProjectFile p;
  // The prompt defaults are set before parsing, so a source without disk-prompt or quit-prompt
  // keeps them; like every other text they are stored as CP932.
  p.disk_prompt = Utf8ToCp932("ディスク%dを入れてから[OK]をクリックしてください");
  p.quit_prompt = Utf8ToCp932("終了します");
  int number = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view rest = Trim(text.substr(0, end));
    // The last line needs no trailing newline: with none found, the remaining text is the line and
    // the loop ends.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Blank and comment lines are counted too, so reported line numbers match the source as an
    // editor shows it.
    ++number;
    // A '#' starts a comment only as the first character after trimming.
    if (rest.empty() || rest.front() == '#') continue;
    try {
      const std::string key(TakeWord(rest));
      if (key == "version")
        p.version = TakeInt(rest);
      else if (key == "title")
        p.title = TakeText(rest);
      else if (key == "screen")
        p.screen_width = TakeInt(rest), p.screen_height = TakeInt(rest);
      else if (key == "full-screen")
        p.full_screen_width = TakeInt(rest), p.full_screen_height = TakeInt(rest);
      else if (key == "start")
        p.start_page = TakeText(rest);
      else if (key == "exit")
        p.exit_page = TakeText(rest);
      else if (key == "reserved")
        p.reserved = TakeText(rest);
      else if (key == "image-key")
        p.image_key = TakeInt(rest);
      else if (key == "write-status")
        p.write_status = TakeInt(rest) != 0;
      else if (key == "frame-sleep")
        p.frame_sleep = TakeInt(rest) != 0;
      else if (key == "streamed")
        p.streamed_extensions = TakeText(rest);
      else if (key == "disk-prompt")
        p.disk_prompt = TakeText(rest);
      else if (key == "quit-prompt")
        p.quit_prompt = TakeText(rest);
      else if (key == "disk") {
        // The folder is read into a variable first because the order in which function arguments
        // are evaluated is unspecified; inline, the number could be taken before the folder.
        std::string folder = TakeText(rest);
        p.folder_disks.Add(std::move(folder), TakeInt(rest));
      } else if (key == "status") {
        StatusVariableEntry e;
        // The type word comes first, then the name, then a value whose form depends on the type.
        const std::string type(TakeWord(rest));
        e.name = TakeName(rest);
        if (type == "int")
          e.type = 1, e.value = TakeInt(rest);
        else if (type == "real") {
          e.type = 2;
          const std::string word(TakeWord(rest));
          char* stop = nullptr;
          // The word must be consumed to its end, so "1.5x" is refused, as is a missing value.
          e.value = std::strtold(word.c_str(), &stop);
          if (word.empty() || *stop != '\0') throw EOrvaError("a real number was expected, not \"" + word + "\"");
        } else if (type == "flag")
          e.type = 3, e.value = static_cast<uint8_t>(TakeInt(rest));
        else if (type == "str")
          e.type = 4, e.value = TakeText(rest);
        else {
          // Any other type word must be a numeric code: 0 or 5 to 255. Codes 1 to 4 must be
          // written by name, so "status 1 x" is refused. No value is read, and it keeps its
          // default.
          std::string_view code = type;
          const int32_t value = TakeInt(code);
          if (value < 0 || value > 255 || (value >= 1 && value <= 4)) throw EOrvaError("unknown status type " + type);
          e.type = static_cast<uint8_t>(value);
        }
        p.status_variables.push_back(std::move(e));
      } else {
        throw EOrvaError("unknown setting \"" + key + "\"");
      }
      // Every setting must consume its whole line, so "version 110 x" fails here.
      if (!rest.empty()) throw EOrvaError("unexpected \"" + std::string(rest) + "\"");
    } catch (const EOrvaError& e) {
      // The line number is added here once; the inner messages carry none.
      throw EOrvaError("line " + std::to_string(number) + ": " + e.what());
    }
  }
  return p;
}

std::string WriteProjectSource(const ProjectFile& p) {
  std::ostringstream out;
  // Every setting is written, defaults included, so the output fixes each value rather than
  // relying on the parser's defaults.
  out << "version " << p.version << "\n";
  out << "title " << QuoteListingString(p.title) << "\n";
  out << "screen " << p.screen_width << " " << p.screen_height << "\n";
  out << "full-screen " << p.full_screen_width << " " << p.full_screen_height << "\n";
  out << "start " << QuoteListingString(p.start_page) << "\n";
  out << "exit " << QuoteListingString(p.exit_page) << "\n";
  out << "reserved " << QuoteListingString(p.reserved) << "\n";
  out << "image-key " << p.image_key << "\n";
  out << "write-status " << (p.write_status ? 1 : 0) << "\n";
  out << "frame-sleep " << (p.frame_sleep ? 1 : 0) << "\n";
  out << "streamed " << QuoteListingString(p.streamed_extensions) << "\n";
  out << "disk-prompt " << QuoteListingString(p.disk_prompt) << "\n";
  out << "quit-prompt " << QuoteListingString(p.quit_prompt) << "\n";
  for (const auto& e : p.status_variables) {
    const std::string name = QuoteListingString(e.name);
    // The line is chosen by which alternative the value holds. A value holding none of the four
    // writes only the type code and name, which the parser reads in its numeric-code branch.
    if (const auto* i = std::get_if<int32_t>(&e.value))
      out << "status int " << name << " " << *i << "\n";
    else if (const auto* x = std::get_if<long double>(&e.value))
      out << "status real " << name << " " << RealText(*x) << "\n";
    else if (const auto* b = std::get_if<uint8_t>(&e.value))
      out << "status flag " << name << " " << int{*b} << "\n";
    else if (const auto* s = std::get_if<std::string>(&e.value))
      out << "status str " << name << " " << QuoteListingString(*s) << "\n";
    else
      out << "status " << int{e.type} << " " << name << "\n";
  }
  // Disk entries come last, in the order Entries() gives them.
  for (const auto& d : p.folder_disks.Entries())
    out << "disk " << QuoteListingString(d.folder) << " " << d.disk << "\n";
  return out.str();
}

}  // namespace orva
