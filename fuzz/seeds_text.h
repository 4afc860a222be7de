// Mark-up samples shared by the text seed programs: every tag and the layout cases.
#pragma once

#include <string>
#include <vector>

#include "core/encoding.h"

namespace orva::fuzzing {

// Returns the samples in this order, each converted from UTF-8 to CP932. Callers number their
// files by this index.
inline std::vector<std::string> MarkupSamples() {
  // The samples range over Japanese text with punctuation, attributes on font and ruby, links with
  // an escape, indents and breaks, events and waits, and variables with an image. The last one has
  // a comment, script, style, a PRE block with CRLF and a tab, and escaped angle brackets.
  const char* samples[] = {
      "あいうえお。かきくけこ「さしすせそ」",
      "<FONT SIZE=24 COLOR=#FF0000 BCOLOR=#00FF00 SCOLOR=#0000FF NAME=Arial BORDER=2 SHADOW=1>ab</FONT>c",
      "<B>b</B><I>i</I><U>u</U><S>s</S><NOBR>no break</NOBR><RUBY VALUE=\"かな\">漢字</RUBY>",
      "<A HREF=\"link\\n\">link</A><DIV ALIGN=CENTER>centre</DIV><DIV ALIGN=RIGHT>right</DIV>",
      "a<INDENT>indented text<UNDENT><BR>b<BR CLEAR>c<CLEAR>d",
      "<EVENT VALUE=one><EVENT VALUE=two END><WAIT VALUE=-500>wait</WAIT>",
      "<VAR NAME=\"1+2\"><VAR NAME=snap><IMG SRC=pic.png ALIGN=TOP>",
      "<!-- comment --><SCRIPT>x</SCRIPT><STYLE>y</STYLE><PRE>\r\na\tb\r\nc</PRE>\\<\\>",
  };
  std::vector<std::string> out;
  for (const char* s : samples) out.push_back(Utf8ToCp932(s));
  return out;
}

}  // namespace orva::fuzzing
