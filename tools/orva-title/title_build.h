#pragma once
// orva-title build: a runnable title folder from its source form.

#include <filesystem>

namespace orva::title_tool {

// Whether the title's files go loose into the folder or into its game.dat.
enum class Packing { kLoose, kPacked };

// Builds output from source as a whole: the new folder is made beside output and takes its place
// in one step, so output is either the old folder or the complete new one. Raises EOrvaError when
// output lies inside source (or source inside output) and on any failure, leaving output as it was.
void Build(const std::filesystem::path& source, const std::filesystem::path& output, Packing packing);

}  // namespace orva::title_tool
