#pragma once
// A title folder that holds no project of its own but the title's executable: the program
// carries the title's archive (appended, or as a resource), and the folder is played as that
// program is, run without arguments from it.

#include "shell/title_folder.h"

namespace orva {

// The title unchanged when it names a program or its folder has a project file ("orva.opb" loose
// or in "game.dat"); otherwise, when the folder holds exactly one program carrying an archive,
// that program. Several such programs raise EOrvaError naming them, so that the user can name one.
TitleLocation ChooseTitleProgram(const TitleLocation& title);

}  // namespace orva
