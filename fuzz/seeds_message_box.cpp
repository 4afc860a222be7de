// Seeds for fuzz_message_box: a box showing compiled text with a link, events and two pages part
// way through its display, and one showing mark-up set through PR_TEXT, at several versions.
#include <fstream>
#include <string>

#include "components/orva_mes.h"
#include "components/scene.h"
#include "core/byte_writer.h"
#include "scenario/event_queue.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string folder = argv[1];
  orva::TTimerList events;
  orva::TOrvaBaseList scene(events);
  scene.SetSize(64, 48);
  orva::TQnWord text;
  // The two strings are the two pages. The second starts with a negative wait, and the first holds
  // the link and both events.
  text.SetText({"Hi <A HREF=\"go\">link</A><EVENT VALUE=\"a\"><EVENT END VALUE=\"b\">",
                "<WAIT VALUE=-50>x<BR CLEAR>"
                "<FONT SIZE=8 BORDER=1>two</FONT><VAR NAME=\"1+1\"><RUBY VALUE=\"r\">rb</RUBY>"});
  orva::ByteWriter glyphs;
  text.WriteGlyphs(glyphs);

  auto* compiled = scene.Create<orva::TOrvaMes>();
  compiled->SetParent(&scene.FrontBase());
  compiled->SetBounds(2, 2, 60, 40);
  compiled->SetFontHeight(12);
  compiled->SetOnLink("link.osb");
  compiled->SetOnNotify("note.osb");
  compiled->SetCaptureLink(true);
  // The read marks are requested for the same page and line, start.osb and 3, as the source added
  // next.
  compiled->RequestReadMarks("start.osb", 3);
  compiled->MessageData().Sources.push_back(
      orva::MesSource{"start.osb", 3, glyphs.Data(), {{0, 12}, {14, -1}}, "1+1=2"});
  // Rebuild is called after the source is pushed, so it sees that source.
  compiled->Rebuild(true);
  auto* plain = scene.Create<orva::TOrvaMes>();
  plain->SetParent(&scene.FrontBase());
  plain->SetBounds(0, 0, 40, 20);
  plain->SetText("<B>bold</B> and <I>it</I><BR>next");
  // Three 16-step input turns, each followed by an update, leave both boxes part way through their
  // display.
  for (int turn = 0; turn < 3; ++turn) {
    scene.InputStep(16);
    scene.Update();
  }
  int n = 0;
  // There are 2 boxes × 4 versions, so files box-0 to box-3 hold compiled and box-4 to box-7 hold
  // plain. Each starts with the version minus 100.
  for (const orva::TOrvaMes* box : {compiled, plain}) {
    for (const int version : {103, 113, 120, 130}) {
      orva::ByteWriter w;
      w.U8(static_cast<uint8_t>(version - 100));
      box->WriteTo(w);
      std::ofstream(folder + "/box-" + std::to_string(n++), std::ios::binary) << w.Data();
    }
  }
  return 0;
}
