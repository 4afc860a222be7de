#pragma once
// Pictures and map files of a title written as text, so that test and demo titles need no opaque
// binaries: NAME.picture becomes the layered image NAME.mos, NAME.regions the map file NAME.map.

#include <string>
#include <string_view>

namespace orva::title_tool {

// A picture listing, one statement a line ('#' starts a comment):
//   size W H [alpha]      first: every frame is a W x H 32-bit picture, with an alpha channel when
//                         "alpha" is given (then every pixel starts transparent, else black)
//   frame [DELAY]         starts a frame shown for DELAY milliseconds (default 100)
//   fill X Y W H COLOR    fills a rectangle of the current frame; COLOR is RRGGBB, or RRGGBBAA in a
//                         picture with alpha (RRGGBB is then opaque)
// Returns the layered image's bytes; raises EOrvaError naming the line of a mistake.
std::string BuildPicture(std::string_view listing);

// A map listing, one region a line, in the file's order ('#' starts a comment):
//   rect NAME L T R B     a rectangle holding its right and bottom edges
//   ellipse NAME L T R B  the ellipse inscribed in that rectangle
//   polygon NAME X Y X Y …
// NAME is UTF-8 without spaces. Returns the map file's bytes; raises EOrvaError naming the line of a mistake.
std::string BuildMap(std::string_view listing);

}  // namespace orva::title_tool
