#pragma once
// The title's sources in the file manager: the folder, then its "game.dat", or the archives of the
// executable the player was started on.

#include <string>

#include "shell/title_folder.h"

namespace orva {

class TVrFileManager;

// Adds the sources in the order the original adds them. Raises EOrvaError for a damaged archive.
void AddTitleSources(TVrFileManager& files, const TitleLocation& title);

// The title's id (places.h) from its project file. Raises EOrvaError when the title has none.
std::string ReadTitleId(const TitleLocation& title);

}  // namespace orva
