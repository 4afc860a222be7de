/*
 * Parses a layers.txt text into a LayerTable of headers rows and folder rows, then checks the
 * table, source includes and link lists against it, returning problem lines rather than failing on
 * the first one. A source path is mapped to a table folder with "src/" dropped, and RowOf picks
 * the deepest row holding that folder. MayUse decides folder-to-folder access from the row's own
 * uses and those of its parent rows in the same library. CheckIncludes reads each #include line,
 * while CheckLinkLists compares "library: links" lines with what the table's uses and headers
 * imply.
 */
#include "layout/layer_check_support.h"

#include <algorithm>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace orva::test {
namespace {

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// With position 0, rfind can only match at the very start, which makes this a prefix test.
bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// Whether folder lies in (or is) parent, by whole path components.
bool IsInside(const std::string& folder, const std::string& parent) {
  // Appending "/" stops "src/ab" from counting as inside "src/a".
  return folder == parent || StartsWith(folder, parent + "/");
}

std::string Directory(const std::string& path) {
  const size_t slash = path.rfind('/');
  // A path without a slash has an empty directory.
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The table's name for the folder of a repository path: "src/" is left out.
std::string TableFolder(const std::string& path) {
  const std::string dir = Directory(path);
  // For example "src/images/a.cpp" gives "images", while "tests/images/a.cpp" stays
  // "tests/images".
  return StartsWith(dir, "src/") ? dir.substr(4) : dir;
}

// The row of the deepest table folder that holds folder; nullptr when none does.
const LayerRow* RowOf(const LayerTable& table, const std::string& folder) {
  const LayerRow* best = nullptr;
  for (const LayerRow& row : table.rows)
    if (IsInside(folder, row.folder) && (best == nullptr || row.folder.size() > best->folder.size())) best = &row;
  return best;
}

// A row with the rows of its parent folders in the same library (or, for programs and test code,
// of the same "-"): what it may use and include is theirs and its own.
std::vector<const LayerRow*> RowWithParents(const LayerTable& table, const LayerRow& row) {
  std::vector<const LayerRow*> rows;
  for (const LayerRow& other : table.rows)
    if (other.library == row.library && IsInside(row.folder, other.folder)) rows.push_back(&other);
  return rows;
}

bool IsSrcLibrary(const LayerRow& row) { return row.library != "-" && !StartsWith(row.folder, "tools/"); }

bool MayUse(const LayerTable& table, const LayerRow& from, const LayerRow& to) {
  // The order matters. The same named library is always allowed, and a "-" row may use only its
  // own folder. After that a private target is refused before any uses are consulted.
  if (from.library != "-" && from.library == to.library) return true;
  if (from.library == "-" && from.folder == to.folder) return true;
  if (to.is_private) return false;
  for (const LayerRow* row : RowWithParents(table, from)) {
    for (const std::string& used : row->uses) {
      // "*" grants every library row outside tools/.
      if (used == "*" && IsSrcLibrary(to)) return true;
      // A used name is resolved like a folder, so it may name a subfolder and still reach the row
      // above it.
      const LayerRow* used_row = RowOf(table, used);
      if (used_row == nullptr) continue;
      if (used_row->folder == to.folder) return true;
      if (used_row->library != "-" && used_row->library == to.library) return true;
    }
  }
  return false;
}

// The C and C++ standard headers that carry an extension; every header without one is taken as
// the C++ library's.
bool IsStandardHeader(const std::string& header) {
  static const std::set<std::string> kCHeaders = {
      "assert.h", "ctype.h",  "errno.h",  "float.h",  "inttypes.h", "limits.h", "locale.h", "math.h", "setjmp.h",
      "signal.h", "stdarg.h", "stddef.h", "stdint.h", "stdio.h",    "stdlib.h", "string.h", "time.h", "wchar.h"};
  // Any header without a dot passes, as does any listed C header. Other dotted names go on to the
  // headers-row lookup.
  return header.find('.') == std::string::npos || kCHeaders.count(header) != 0;
}

// The headers row a third-party include belongs to; empty when none.
std::string HeadersNameOf(const LayerTable& table, const std::string& header) {
  for (const auto& [name, includes] : table.includes) {
    for (const std::string& include : includes) {
      // An entry ending in "/" matches by prefix, so "gtest/" takes "gtest/gtest.h". Other entries
      // must match exactly.
      if (include.back() == '/' ? StartsWith(header, include) : header == include) return name;
    }
  }
  return {};
}

}  // namespace

LayerTable ParseLayerTable(const std::string& text) {
  LayerTable table;
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // Text from "#" on is a comment. When there is no "#", find returns npos and the whole line is
    // kept.
    line = line.substr(0, line.find('#'));
    const std::vector<std::string> words = Words(line);
    if (words.empty()) continue;
    const std::string where = "layers.txt:" + std::to_string(number);
    if (words[0] == "headers") {
      if (words.size() < 4) throw std::runtime_error(where + ": a headers row needs a name, a target and headers");
      table.link_targets[words[1]] = words[2];
      // A repeated headers name replaces the earlier target and list.
      table.includes[words[1]].assign(words.begin() + 3, words.end());
    } else if (words[0] == "folder") {
      if (words.size() < 4 || (words[3] != "public" && words[3] != "private"))
        throw std::runtime_error(where + ": a folder row needs a folder, a library and public or private");
      LayerRow row{words[1], words[2], words[3] == "private", {}, {}};
      std::vector<std::string>* section = nullptr;
      // Words after the fourth fill whichever section was last opened. For example "folder images
      // img public uses core headers zlib" gives uses {core} and headers {zlib}.
      for (size_t i = 4; i < words.size(); ++i) {
        if (words[i] == "uses") {
          section = &row.uses;
        } else if (words[i] == "headers") {
          section = &row.headers;
        } else if (section == nullptr) {
          throw std::runtime_error(where + ": \"" + words[i] + "\" before uses or headers");
        } else {
          section->push_back(words[i]);
        }
      }
      table.rows.push_back(std::move(row));
    } else {
      throw std::runtime_error(where + ": a row begins with headers or folder");
    }
  }
  return table;
}

std::vector<std::string> CheckLayerTable(const LayerTable& table) {
  std::vector<std::string> problems;
  for (size_t i = 0; i < table.rows.size(); ++i) {
    const LayerRow& row = table.rows[i];
    for (const std::string& used : row.uses) {
      if (used == "*") continue;
      // Only rows before this one count, so a used folder must appear earlier in the file. A row
      // cannot use itself.
      const bool above = std::any_of(table.rows.begin(), table.rows.begin() + static_cast<long>(i),
                                     [&](const LayerRow& r) { return r.folder == used; });
      if (!above) problems.push_back(row.folder + ": uses " + used + ", which has no row above it");
    }
    for (const std::string& name : row.headers)
      if (table.link_targets.count(name) == 0) problems.push_back(row.folder + ": no headers row " + name);
  }
  return problems;
}

std::vector<std::string> CheckIncludes(const LayerTable& table, const std::vector<SourceFile>& files) {
  std::set<std::string> paths;
  for (const SourceFile& file : files) paths.insert(file.path);
  // Captures the opening bracket and the name. The closing character is not required to match the
  // opening one.
  const std::regex include_line(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");

  std::vector<std::string> problems;
  for (const SourceFile& file : files) {
    // A file whose folder has no row is reported once, and its includes are skipped.
    const LayerRow* from = RowOf(table, TableFolder(file.path));
    if (from == nullptr) {
      problems.push_back(file.path + ": its folder has no row in layers.txt");
      continue;
    }
    std::istringstream in(file.text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::smatch match;
      if (!std::regex_search(line, match, include_line)) continue;
      const std::string header = match[2];
      const std::string where = file.path + ":" + std::to_string(number) + ": ";
      if (match[1] == "<") {
        // A non-standard angle include must belong to a headers row named by the including row or
        // one of its parent rows.
        if (IsStandardHeader(header)) continue;
        const std::string name = HeadersNameOf(table, header);
        if (name.empty()) {
          problems.push_back(where + "<" + header + "> belongs to no headers row of layers.txt");
          continue;
        }
        bool allowed = false;
        for (const LayerRow* row : RowWithParents(table, *from))
          allowed = allowed || std::count(row->headers.begin(), row->headers.end(), name) != 0;
        if (!allowed) problems.push_back(where + "<" + header + "> (" + name + ") is not for " + from->folder);
        continue;
      }
      // A quoted name is looked up first next to the including file, then under src/, tools/ and
      // tests/ in that order.
      const std::string local = Directory(file.path) + "/" + header;
      if (paths.count(local) != 0) continue;  // next to the including file
      std::string found;
      for (const char* root : {"src/", "tools/", "tests/"})
        if (found.empty() && paths.count(root + header) != 0) found = root + header;
      if (found.empty()) {
        problems.push_back(where + "\"" + header + "\" is not a file of the tree");
        continue;
      }
      const LayerRow* to = RowOf(table, TableFolder(found));
      // A target folder with no row is reported in the same way as one that may not be used.
      if (to == nullptr || !MayUse(table, *from, *to))
        problems.push_back(where + from->folder + " may not include \"" + header + "\"" +
                           (to != nullptr && to->is_private ? " (private to " + to->library + ")" : ""));
    }
  }
  return problems;
}

std::vector<std::string> CheckLinkLists(const LayerTable& table, const std::string& link_lists) {
  std::map<std::string, std::set<std::string>> actual;
  std::istringstream in(link_lists);
  std::string line;
  while (std::getline(in, line)) {
    const size_t colon = line.find(':');
    // Lines without a colon are ignored, repeated library names merge, and orva_options is never
    // counted.
    if (colon == std::string::npos) continue;
    std::set<std::string>& links = actual[line.substr(0, colon)];
    for (const std::string& word : Words(line.substr(colon + 1)))
      if (word != "orva_options") links.insert(word);
  }

  std::vector<std::string> problems;
  for (const auto& [library, links] : actual) {
    std::set<std::string> expected;
    bool has_row = false;
    // The expected links are every other named library that the library's rows use, plus the
    // non-"-" link targets of their headers rows.
    for (const LayerRow& row : table.rows) {
      if (row.library != library) continue;
      has_row = true;
      for (const std::string& used : row.uses) {
        for (const LayerRow& other : table.rows) {
          const bool named = used == "*" ? IsSrcLibrary(other) : other.folder == used;
          if (named && other.library != "-" && other.library != library) expected.insert(other.library);
        }
      }
      for (const std::string& name : row.headers) {
        const auto target = table.link_targets.find(name);
        if (target != table.link_targets.end() && target->second != "-") expected.insert(target->second);
      }
    }
    // A library without rows is reported once, and its links are not compared.
    if (!has_row) {
      problems.push_back(library + ": no row in layers.txt");
      continue;
    }
    // Both directions are reported: links with no basis in the table, and links the table gives
    // that are missing.
    for (const std::string& link : links)
      if (expected.count(link) == 0)
        problems.push_back(library + ": links " + link + ", which layers.txt does not give it");
    for (const std::string& link : expected)
      if (links.count(link) == 0)
        problems.push_back(library + ": does not link " + link + ", which layers.txt gives it");
  }
  return problems;
}

}  // namespace orva::test
