#pragma once
// A small title for the save-entry target and its seeds: a start page that waits (so that a saved
// game can stand inside a command with progress), another page to continue in, status variables.

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "authoring/expression_listing.h"
#include "scenario/command_table.h"
#include "scenario/page_record.h"
#include "scenario/project_file.h"

namespace orva::fuzz {

inline CommandRecord SaveTitleCommand(uint8_t type, std::vector<StoredField> fields) {
  CommandRecord c;
  c.type_byte = type;
  c.continue_flag = 1;
  c.fields = std::move(fields);
  return c;
}

inline StoredField SaveTitleExpression(const std::string& text) {
  StoredField f;
  f.expressions.push_back({-1, ExpressionTextToRecord(text)});
  return f;
}

// Writes the title once per process and returns its folder.
inline const std::string& SaveTitleFolder() {
  static const std::string folder = [] {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("orva-save-title-" + std::to_string(std::random_device{}())))
            .string();
    std::filesystem::create_directories(path);
    ProjectFile project;
    project.start_page = "start.osb";
    project.status_variables.push_back({1, "score", int32_t{7}});
    project.status_variables.push_back({4, "name", std::string("first")});
    std::ofstream(path + "/orva.opb", std::ios::binary) << project.Write();
    PageRecord start;
    StoredField name;
    name.bytes = "g";
    StoredField type;
    type.number = 1;
    StoredField scope;
    start.commands.push_back(SaveTitleCommand(command_id::kVarNew, {name, type, SaveTitleExpression("5"), scope}));
    start.commands.push_back(SaveTitleCommand(
        command_id::kWait, {SaveTitleExpression(""), SaveTitleExpression("1000"), SaveTitleExpression("")}));
    start.commands.back().continue_flag = 0;
    std::ofstream(path + "/start.osb", std::ios::binary) << WritePageRecord(start);
    PageRecord other;
    other.commands = start.commands;
    std::ofstream(path + "/other.osb", std::ios::binary) << WritePageRecord(other);
    return path;
  }();
  return folder;
}

}  // namespace orva::fuzz
