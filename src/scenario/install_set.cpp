/*
 * Parses and rewrites install.dat, whose header may carry an "is" tag with a three-digit version
 * that sets the value width and which trailing fields exist. Read walks the fields in file order
 * and checks the entry count against the bytes left; Write always emits the newest layout.
 * AddNameToInstallSet reads the file, adds a name unless already present ignoring case, and writes
 * it back atomically.
 */
#include "scenario/install_set.h"

#include <optional>

#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/error.h"
#include "core/sjis.h"
#include "resources/atomic_file.h"
#include "resources/local_files.h"
#include "resources/local_names.h"

namespace orva {
namespace {

// An install set of this size is far beyond any installer's.
constexpr uint64_t kMaxInstallSetBytes = 16 << 20;

// Example: versions 0 to 99 read 4 bytes per value, version 100 and later read 8; both are widened
// to int64.
int64_t ReadValue(ByteReader& r, int32_t version) { return version < 100 ? r.I32() : r.I64(); }

}  // namespace

TOrvaInstallSet TOrvaInstallSet::Read(std::string_view bytes) {
  TOrvaInstallSet s;
  ByteReader r(bytes);
  s.version = 0;
  // With no tag, version stays 0 and the data starts at the disk index; "is105" gives version 105.
  if (bytes.size() >= 2 && bytes[0] == 'i' && bytes[1] == 's') {
    r.Skip(2);
    const std::string_view digits = r.Chars(3);
    s.version = 0;
    for (char c : digits) {
      if (c < '0' || c > '9')
        throw EOrvaError("install.dat: the version \"" + std::string(digits) + "\" is not a number");
      s.version = s.version * 10 + (c - '0');
    }
  }
  s.disk_index = r.I32();
  s.title = r.String();
  for (auto& str : s.strings_a) str = r.String();
  s.byte_a = r.U8();
  s.string_b = r.String();
  s.byte_b = r.U8();
  const size_t value_size = s.version < 100 ? 4 : 8;
  const int32_t entries = r.I32();
  s.string_c = r.String();
  s.int_c = r.I32();
  s.bytes_c[0] = r.U8();
  s.bytes_c[1] = r.U8();
  for (auto& str : s.strings_c) str = r.String();
  // Checked after the fields that follow the count, at the start of the values; the 64-bit product
  // cannot overflow. Example: 1000 entries at version 107 need 32000 bytes.
  if (entries < 0 || static_cast<uint64_t>(entries) * 4 * value_size > r.Remaining()) {
    throw EOrvaError("install.dat: " + std::to_string(entries) + " entries do not fit the file");
  }
  s.entry_values.reserve(static_cast<size_t>(entries) * 4);
  // The bound is computed in 64 bits so entries times 4 cannot overflow.
  for (int64_t i = 0; i < int64_t{entries} * 4; ++i) s.entry_values.push_back(ReadValue(r, s.version));
  for (auto& v : s.tail_values) v = ReadValue(r, s.version);
  s.byte_d = r.U8();
  if (s.version >= 101) s.byte_101 = r.U8();
  if (s.version >= 102) {
    const int32_t count = r.Count(4);
    for (int32_t i = 0; i < count; ++i) {
      std::string name = r.String();
      // Empty names are dropped, so a rewritten list can be shorter than the stored count.
      if (!name.empty()) s.names.push_back(std::move(name));
    }
  }
  if (s.version >= 103) s.installed = r.U8() != 0;
  if (s.version >= 104) s.byte_104 = r.U8();
  if (s.version >= 105) s.byte_105 = r.U8();
  if (s.version >= 106) {
    const int32_t count = r.Count(4);
    for (int32_t i = 0; i < count; ++i) s.list_106.push_back(r.String());
  }
  if (s.version >= 107) s.string_107 = r.String();
  return s;
}

// A file read at an older version is written with 8-byte values and default values for the fields
// its version lacked.
std::string TOrvaInstallSet::Write() const {
  ByteWriter w;
  w.Chars("is107");
  w.I32(disk_index);
  w.String(title);
  for (const auto& str : strings_a) w.String(str);
  w.U8(byte_a);
  w.String(string_b);
  w.U8(byte_b);
  // The entry count is the size divided by 4, rounded down, and the loop below writes the same
  // multiple of four values, so count and data agree.
  w.I32(static_cast<int32_t>(entry_values.size() / 4));
  w.String(string_c);
  w.I32(int_c);
  w.U8(bytes_c[0]);
  w.U8(bytes_c[1]);
  for (const auto& str : strings_c) w.String(str);
  for (size_t i = 0; i < entry_values.size() / 4 * 4; ++i) w.I64(entry_values[i]);
  for (int64_t v : tail_values) w.I64(v);
  w.U8(byte_d);
  w.U8(byte_101);
  w.I32(static_cast<int32_t>(names.size()));
  for (const auto& name : names) w.String(name);
  w.U8(installed ? 1 : 0);
  w.U8(byte_104);
  w.U8(byte_105);
  w.I32(static_cast<int32_t>(list_106.size()));
  for (const auto& str : list_106) w.String(str);
  w.String(string_107);
  return w.Take();
}

void TOrvaInstallSet::AddName(const std::string& name) {
  for (const auto& existing : names) {
    if (sjis::SameTextIgnoringCase(existing, name)) return;
  }
  names.push_back(name);
}

bool AddNameToInstallSet(const std::string& folder, const std::string& name) {
  const std::optional<std::string> path = FindLocalFile(folder, "install.dat");
  if (!path) return false;
  // Reads at most kMaxInstallSetBytes (16 MiB).
  TOrvaInstallSet set = TOrvaInstallSet::Read(ReadLocalFile(*path, kMaxInstallSetBytes));
  set.AddName(name);
  WriteFileAtomically(*path, set.Write());
  return true;
}

}  // namespace orva
