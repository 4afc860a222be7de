/*
 * Builds serialized page records for tests from compact Cmd descriptions, and serves them through
 * a host that keeps everything in memory. ExpressionRecord turns one expression text into its
 * saved record. BuildPage maps each field string to a StoredField by its one-letter prefix and
 * passes the finished PageRecord to WritePageRecord. MemoryHost answers file and availability
 * queries from its pages map and appends each save request to its log.
 */
#include "scenario/scenario_support.h"

#include "core/byte_writer.h"
#include "core/error.h"
#include "scenario/command_table.h"
#include "scenario/page_record.h"
#include "script/build_parser.h"

namespace orva::test {

// An empty text is written as a single zero int32 and is not compiled, so blank fields never run
// the parser.
std::string ExpressionRecord(const std::string& text) {
  ByteWriter writer;
  if (text.empty()) {
    writer.I32(0);
    return writer.Take();
  }
  // Compile and SaveTo throw on bad text or unknown functions, and nothing here catches those
  // errors, so they reach the test.
  TBuildOrvaParser compiler;
  compiler.Compile(text);
  compiler.SaveTo(writer);
  return writer.Take();
}

namespace {

// Splits at every '|' and keeps empty pieces, so "a||b" gives three items and "a|" gives "a" and
// "". An empty text gives one empty item, because the loop runs once with start equal to size.
std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> items;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t bar = text.find('|', start);
    items.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return items;
}

}  // namespace

std::string BuildPage(const std::vector<Cmd>& commands, int32_t version, uint8_t result_type) {
  PageRecord page;
  page.version = version;
  page.result_type = result_type;
  for (const Cmd& cmd : commands) {
    CommandRecord record;
    record.type_byte = cmd.type;
    record.indent = cmd.indent;
    record.continue_flag = cmd.continues ? 1 : 0;
    record.disabled = cmd.disabled ? 1 : 0;
    record.line = static_cast<int32_t>(page.commands.size()) + 1;
    for (const std::string& field : cmd.fields) {
      StoredField stored;
      // A field is a prefix letter, a separator and a value, and substr(2) drops the first two
      // characters: "n:5" yields "5". A field shorter than two characters makes substr throw
      // out_of_range.
      const std::string value = field.substr(2);
      switch (field[0]) {
        case 'e':
          // -1 means the expression has no property id. Only 'p' items carry real ids.
          stored.expressions.push_back({-1, ExpressionRecord(value)});
          break;
        case 's':
          stored.bytes = value;
          break;
        case 'n':
          stored.number = std::stoi(value);
          break;
        case 'l':
          for (const std::string& item : SplitList(value)) stored.expressions.push_back({-1, ExpressionRecord(item)});
          // A list field's number is its item count, so "l:a|b|c" stores 3.
          stored.number = static_cast<int32_t>(stored.expressions.size());
          break;
        case 'p':
          // The resize keeps bytes already set by earlier 'p' fields, so property sets from
          // several commands accumulate in one table.
          page.set_count = kCommandTypeCount;
          page.sets.resize(static_cast<size_t>(kCommandTypeCount) * kPropertySetBytes, '\0');
          for (const std::string& item : SplitList(value)) {
            const size_t equals = item.find('=');
            const int id = std::stoi(item.substr(0, equals));
            // Sets bit id%8 of byte id/8 in the block for this command type. For example, id 10
            // sets bit 2 of byte 1.
            page.sets[static_cast<size_t>(cmd.type) * kPropertySetBytes + static_cast<size_t>(id / 8)] |=
                static_cast<char>(1 << (id % 8));
            stored.expressions.push_back({id, ExpressionRecord(item.substr(equals + 1))});
          }
          break;
        default:
          throw EOrvaError("bad test field " + field);
      }
      record.fields.push_back(std::move(stored));
    }
    page.commands.push_back(std::move(record));
  }
  return WritePageRecord(page);
}

std::string MemoryHost::ReadPageFile(const std::string& name) {
  auto it = pages.find(name);
  if (it == pages.end()) ThrowFileMissing(name);
  return it->second;
}

bool MemoryHost::EnsureAvailable(const std::string& name) {
  // A name listed in unavailable is refused even when pages holds it. Otherwise a name is
  // available only if pages holds it.
  for (const auto& missing : unavailable) {
    if (missing == name) return false;
  }
  return pages.count(name) != 0;
}

void MemoryHost::RequestSave(int32_t slot, const std::string& page, const std::string& caption, int32_t value) {
  // Slot 2, page "p1", caption "c" and value 7 give the line "save 2 p1 c 7".
  log.push_back("save " + std::to_string(slot) + " " + page + " " + caption + " " + std::to_string(value));
}

}  // namespace orva::test
