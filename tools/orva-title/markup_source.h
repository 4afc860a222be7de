#pragma once
// Message text in page sources: a text-insert command's field written as
//   Text: markup "<A HREF=\"x\">mark-up</A> text"
// is compiled into the glyph stream the page stores, so test titles keep their messages readable.

#include <string>
#include <string_view>

namespace orva::title_tool {

// The listing with every markup field replaced by its glyph stream in the listing's hex form.
std::string CompileMarkupFields(std::string_view listing);

}  // namespace orva::title_tool
