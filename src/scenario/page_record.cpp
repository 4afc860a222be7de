/*
 * Converts between page bytes and PageRecord, keeping expressions, strings and any unreadable body
 * as raw bytes, so writing back what was read reproduces the data. Reading walks each command's
 * fields as its command-table layout and the page version dictate, using SkipExpressionRecord to
 * find where each expression ends. Writing walks the same layout in the same order. Counts are
 * checked against the bytes left before anything is reserved.
 */
#include "scenario/page_record.h"

#include <algorithm>

#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/error.h"

namespace orva {
namespace {

// Smallest sizes, used only to reject counts that cannot fit: a 4-byte operation count for a
// record; an opcode byte plus two 4-byte numbers for an operation; a tag byte plus one byte for an
// operand.
constexpr size_t kSmallestExpressionRecord = 4;
constexpr size_t kSmallestOperation = 1 + 4 + 4;
constexpr size_t kSmallestOperand = 2;

// Skips once to find the end, then seeks back and copies that span, so the record is kept byte for
// byte without being parsed.
std::string ReadExpressionBytes(ByteReader& reader) {
  const size_t start = reader.Position();
  SkipExpressionRecord(reader);
  const size_t end = reader.Position();
  reader.Seek(start);
  return std::string(reader.Chars(end - start));
}

// A stored count of records; a negative count stands for none but is kept as it was.
int32_t ReadListCount(ByteReader& reader, size_t smallest_record) {
  const int32_t count = reader.I32();
  // Example: a count of 1000 with 100 bytes left needs at least 4000 bytes and throws; a count of
  // -1 passes and reads no entries.
  if (count > 0 && static_cast<uint64_t>(count) * smallest_record > reader.Remaining()) {
    throw EOrvaError("damaged page: a list of " + std::to_string(count) + " entries does not fit the data left");
  }
  return count;
}

StoredField ReadField(ByteReader& reader, const FieldLayout& layout, const PropertySet& set) {
  StoredField field;
  switch (layout.kind) {
    case FieldKind::kExpression:
      // An id of -1 marks an expression not tied to a property id.
      field.expressions.push_back({-1, ReadExpressionBytes(reader)});
      break;
    case FieldKind::kString:
      // A count of 0 or less stands for the empty string; a negative one is kept as it was.
      field.number = reader.I32();
      if (field.number > 0) field.bytes = std::string(reader.Chars(static_cast<size_t>(field.number)));
      break;
    case FieldKind::kInt32:
      field.number = reader.I32();
      break;
    case FieldKind::kByte:
    case FieldKind::kFlag:
      field.number = reader.U8();
      break;
    case FieldKind::kExpressionList:
      field.number = ReadListCount(reader, kSmallestExpressionRecord);
      for (int32_t i = 0; i < field.number; ++i) field.expressions.push_back({-1, ReadExpressionBytes(reader)});
      break;
    case FieldKind::kPropertyBlock:
      // Reads one expression per id set in this type's set, in ascending id order; an empty set
      // reads nothing.
      for (int id = 0; id < kPropertyIdCount; ++id) {
        if (HasProperty(set, id)) field.expressions.push_back({id, ReadExpressionBytes(reader)});
      }
      break;
    case FieldKind::kGlyphStream:
      field.number = reader.I32();
      if (field.number > 0) field.bytes = std::string(reader.Chars(static_cast<size_t>(field.number)));
      break;
  }
  return field;
}

void WriteField(ByteWriter& writer, const FieldLayout& layout, const StoredField& field) {
  switch (layout.kind) {
    case FieldKind::kExpression:
    case FieldKind::kPropertyBlock:
      for (const auto& e : field.expressions) writer.Chars(e.record);
      break;
    case FieldKind::kString:
      // Restores a stored negative length exactly; any other field is written from its bytes, so a
      // stored length of 0 comes back as an empty string.
      if (field.bytes.empty() && field.number < 0) {
        writer.I32(field.number);
      } else {
        writer.String(field.bytes);
      }
      break;
    case FieldKind::kInt32:
      writer.I32(field.number);
      break;
    case FieldKind::kByte:
    case FieldKind::kFlag:
      writer.U8(static_cast<uint8_t>(field.number));
      break;
    case FieldKind::kExpressionList:
      // Writes the count as stored, so a negative count is kept, with no expressions after it.
      writer.I32(field.number);
      for (const auto& e : field.expressions) writer.Chars(e.record);
      break;
    case FieldKind::kGlyphStream:
      writer.I32(field.number);
      writer.Chars(field.bytes);
      break;
  }
}

}  // namespace

// Walks the record's structure only to move past it, decoding nothing; lengths of 0 or less skip
// no bytes.
void SkipExpressionRecord(ByteReader& reader) {
  const int32_t operations = reader.Count(kSmallestOperation);
  for (int32_t i = 0; i < operations; ++i) {
    const uint8_t opcode = reader.U8();
    const int32_t dest_length = reader.I32();
    if (dest_length > 0) reader.Skip(static_cast<size_t>(dest_length));
    const int32_t operands = reader.Count(kSmallestOperand);
    if (opcode == 11) reader.U8();  // the function id
    for (int32_t k = 0; k < operands; ++k) {
      // Tags 1, 2 and 3 have fixed sizes; any other tag is followed by a 32-bit length and that
      // many bytes.
      switch (reader.U8()) {
        case 1:
          reader.Skip(4);
          break;
        case 2:
          reader.Skip(10);
          break;
        case 3:
          reader.Skip(1);
          break;
        default: {  // strings and references (any other tag) carry a string
          const int32_t length = reader.I32();
          if (length > 0) reader.Skip(static_cast<size_t>(length));
        }
      }
    }
  }
}

// Sets are stored one per type id, set_size bytes each. Example: with set_size 8, type 3 takes
// bytes 24 to 31. Bytes past kPropertySetBytes are dropped, and a shorter set leaves the rest
// zero. Negative counts and sizes count as 0, and a type at or past set_count gets an empty set.
PropertySet PageRecord::SetOf(uint8_t type_id) const {
  PropertySet set{};
  const int64_t size = std::max(set_size, 0);
  if (type_id >= std::max(set_count, 0)) return set;
  const int64_t start = int64_t{type_id} * size;
  for (int64_t i = 0; i < std::min<int64_t>(size, kPropertySetBytes); ++i) {
    set[static_cast<size_t>(i)] = static_cast<uint8_t>(sets[static_cast<size_t>(start + i)]);
  }
  return set;
}

PageRecord ReadPageRecord(std::string_view bytes) {
  PageRecord page;
  ByteReader reader(bytes);
  page.version = reader.I32();
  // An unreadable version keeps the whole body raw so WritePageRecord can emit it unchanged.
  if (!page.IsReadable()) {
    page.unread_body = std::string(reader.Chars(reader.Remaining()));
    return page;
  }
  page.result_type = reader.U8();
  page.set_count = reader.I32();
  page.set_size = reader.I32();
  // Negative values are clamped to 0 and the product is taken in 64 bits before the fit check.
  const uint64_t set_bytes =
      static_cast<uint64_t>(std::max(page.set_count, 0)) * static_cast<uint64_t>(std::max(page.set_size, 0));
  if (set_bytes > reader.Remaining()) {
    throw EOrvaError("damaged page: " + std::to_string(page.set_count) + " property sets of " +
                     std::to_string(page.set_size) + " bytes do not fit the data left");
  }
  page.sets = std::string(reader.Chars(static_cast<size_t>(set_bytes)));

  // Computed once per page, so no property block rebuilds its set.
  std::array<PropertySet, kCommandTypeCount> type_sets;
  for (int i = 0; i < kCommandTypeCount; ++i) type_sets[static_cast<size_t>(i)] = page.SetOf(static_cast<uint8_t>(i));

  // Each command's fixed part is 11 bytes: type byte, indent, disabled byte, continue byte and
  // line.
  const int32_t count = reader.Count(1 + 4 + 1 + 1 + 4);
  page.commands.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    CommandRecord command;
    command.type_byte = reader.U8();
    const CommandLayout* layout = FindCommandLayout(command.TypeId());
    // A single unknown type aborts reading the whole page.
    if (layout == nullptr) throw EOrvaError("不正なコマンド");
    command.indent = reader.I32();
    command.disabled = reader.U8();
    command.continue_flag = reader.U8();
    command.line = reader.I32();
    for (const FieldLayout& field : layout->fields) {
      if (page.version < field.min_version) continue;
      command.fields.push_back(ReadField(reader, field, type_sets[layout->id]));
    }
    page.commands.push_back(std::move(command));
  }
  return page;
}

std::string WritePageRecord(const PageRecord& page) {
  ByteWriter writer;
  writer.I32(page.version);
  if (!page.IsReadable()) {
    writer.Chars(page.unread_body);
    return writer.Take();
  }
  writer.U8(page.result_type);
  writer.I32(page.set_count);
  writer.I32(page.set_size);
  writer.Chars(page.sets);
  writer.I32(static_cast<int32_t>(page.commands.size()));
  for (const CommandRecord& command : page.commands) {
    writer.U8(command.type_byte);
    writer.I32(command.indent);
    writer.U8(command.disabled);
    writer.U8(command.continue_flag);
    writer.I32(command.line);
    // The stored index advances only over fields present in this version, matching the order in
    // which reading filled them; a record holding fewer fields writes only those it has.
    size_t stored = 0;
    for (const FieldLayout& field : command.Layout().fields) {
      if (page.version < field.min_version) continue;
      if (stored < command.fields.size()) WriteField(writer, field, command.fields[stored]);
      ++stored;
    }
  }
  return writer.Take();
}

}  // namespace orva
