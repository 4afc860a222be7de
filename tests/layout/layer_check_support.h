#pragma once
// The layering check: the layer table (src/layers.txt) against the #include lines of the sources
// and against the link lists the build made from it.

#include <map>
#include <set>
#include <string>
#include <vector>

namespace orva::test {

struct LayerRow {
  std::string folder;   // "core", "platform/sdl", "tools/common", "tests"
  std::string library;  // "-" for programs and test code
  bool is_private = false;
  std::vector<std::string> uses;     // folders, or "*"
  std::vector<std::string> headers;  // names of headers rows
};

struct LayerTable {
  std::vector<LayerRow> rows;
  std::map<std::string, std::string> link_targets;           // headers name -> target, "-" for none
  std::map<std::string, std::vector<std::string>> includes;  // headers name -> headers and prefixes
};

// Raises std::runtime_error for a malformed row, naming its line.
LayerTable ParseLayerTable(const std::string& text);

struct SourceFile {
  std::string path;  // from the top of the repository: "src/scenario/project.cpp"
  std::string text;
};

// One line per problem: "FILE:LINE: ..." for includes, "LIBRARY: ..." for link lists and the
// table itself. Quoted includes are looked up next to the including file, then under src/, tools/
// and tests/ among the given paths.
std::vector<std::string> CheckLayerTable(const LayerTable& table);
std::vector<std::string> CheckIncludes(const LayerTable& table, const std::vector<SourceFile>& files);
// link_lists: one "LIBRARY: ITEM ITEM ..." line per library, as the build writes layer_links.txt.
std::vector<std::string> CheckLinkLists(const LayerTable& table, const std::string& link_lists);

}  // namespace orva::test
