/*
 * Builds encoded one-frame pictures for tests and runs a small scene whose image cache reads from
 * the fixture's in-memory files map. PictureScene's cache gets two callbacks: a loader that
 * returns the stored bytes, or nothing for an unknown name, and a logger that appends each line to
 * log. Tests advance time with Turn, which runs one input step, an update, a draw and a dirty
 * clear in that order. EventsOf counts the queued events of one kind.
 */
#include "image_test_support.h"

#include "images/mosa_frames.h"
#include "images/picture_pixels.h"

namespace orva::testing {

std::string PictureOfRows(const std::vector<std::vector<uint32_t>>& rows,
                          const std::vector<std::vector<uint8_t>>& alpha) {
  TMosaFrameList list;
  TMosaFrame* frame = list.AddFrame();
  const auto height = static_cast<int32_t>(rows.size());
  // Width comes from the first row, so an empty list gives a 0 by 0 picture, and every row and
  // alpha row needs at least that many values.
  const auto width = static_cast<int32_t>(rows.empty() ? 0 : rows[0].size());
  frame->Picture.SetSize(width, height, 24);
  // The alpha channel is switched on only when an alpha table is given; it is then indexed like
  // rows.
  if (!alpha.empty()) frame->Picture.SetAlphaChannel(true);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      SetPixelValue(frame->Picture, x, y, rows[static_cast<size_t>(y)][static_cast<size_t>(x)]);
      if (!alpha.empty()) frame->Picture.Alpha()->Row(y)[x] = alpha[static_cast<size_t>(y)][static_cast<size_t>(x)];
    }
  }
  return list.SaveToBytes(MosaCompression::Default, 80);
}

PictureScene::PictureScene()
    : cache({[this](const std::string& name) -> std::optional<std::string> {
               auto it = files.find(name);
               if (it == files.end()) return std::nullopt;
               return it->second;
             },
             [this](const std::string& line) { log.push_back(line); }, 0}) {
  scene.SetSize(64, 48);
  scene.SetImageCache(&cache);
}

void PictureScene::Turn(uint32_t ms) {
  scene.InputStep(ms);
  scene.Update();
  scene.Draw();
  scene.ClearDirty();
}

int PictureScene::EventsOf(uint8_t kind) const {
  int count = 0;
  for (int i = 0; i < events.Count(); ++i) count += events[i].kind == kind;
  return count;
}

}  // namespace orva::testing
