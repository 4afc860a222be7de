// The scene's drawing beside its limits: 200 visible boxes over a 1280 x 720 scene, one moving per
// frame, drawn by dirty rectangles, against redrawing the same rectangles with the surface
// operations alone; and the same frame with 2,000 idle components against 200 (idle components
// should cost a visit, not a redraw). A full redraw is reported too.
//   bench_scene [--quick]

#include "components/scene.h"

#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "bench_util.h"
#include "components/orva_box.h"
#include "render/dibx.h"
#include "scenario/event_queue.h"

namespace {

using orva::TRect;

constexpr int32_t kWidth = 1280, kHeight = 720;
constexpr int kVisible = 200;

struct BoxPlace {
  TRect rect;
  uint32_t color;
};

// A scene of visible boxes (and idle ones in a strip the moving boxes never reach), with the
// same boxes as plain rectangles for the peer.
struct Setup {
  Setup(int idle) : scene(events) {
    scene.SetSize(kWidth, kHeight);
    scene.FrontBase().SetColor(0x202020);
    std::mt19937 random(7);
    for (int i = 0; i < kVisible + idle; ++i) {
      auto* box = scene.Create<orva::TOrvaBox>();
      box->SetParent(&scene.FrontBase());
      const bool visible_part = i < kVisible;
      const int32_t w = 20 + static_cast<int32_t>(random() % 60), h = 20 + static_cast<int32_t>(random() % 60);
      const int32_t x = static_cast<int32_t>(random() % (kWidth - 200));
      const int32_t y = visible_part ? static_cast<int32_t>(random() % (kHeight - 200)) : kHeight - 100;
      const int32_t color = static_cast<int32_t>(random() & 0xFFFFFF);
      box->SetBounds(x, y, w, h);
      box->SetColor(color);
      box->SetPriority(i);
      boxes.push_back(box);
      places.push_back(
          {orva::Bounds(x, y, w, h), static_cast<uint32_t>(scene.FrontBase().Surface().ColorToPixel(color))});
    }
    Frame();  // the first, full drawing
  }

  // Box (frame mod 200) moves by one pixel and the dirty rectangles are drawn.
  void MoveAndDraw() {
    Move();
    dirty = scene.FrontBase().Dirty().Rects();
    scene.Draw();
    scene.ClearDirty();
  }

  void Move() {
    orva::TOrvaBox* box = boxes[static_cast<size_t>(frame % kVisible)];
    const int32_t step = (frame / kVisible) % 2 == 0 ? 1 : -1;
    box->SetLeft(box->GetLeft() + step);
    places[static_cast<size_t>(frame % kVisible)].rect.Left += step;
    places[static_cast<size_t>(frame % kVisible)].rect.Right += step;
    ++frame;
  }

  // The whole frame turn: the move, input, update, drawing.
  void Frame() {
    orva::TOrvaBox* box = boxes[static_cast<size_t>(frame % kVisible)];
    const int32_t step = (frame / kVisible) % 2 == 0 ? 1 : -1;
    box->SetLeft(box->GetLeft() + step);
    places[static_cast<size_t>(frame % kVisible)].rect.Left += step;
    places[static_cast<size_t>(frame % kVisible)].rect.Right += step;
    ++frame;
    scene.InputStep(16);
    scene.Update();
    dirty = scene.FrontBase().Dirty().Rects();
    scene.Draw();
    scene.ClearDirty();
  }

  // The peer: the same move and the same rectangles redrawn with fills alone.
  void Redraw(const std::vector<TRect>& rects) {
    const size_t moved = static_cast<size_t>(frame % kVisible);
    const int32_t step = (frame / kVisible) % 2 == 0 ? 1 : -1;
    places[moved].rect.Left += step;
    places[moved].rect.Right += step;
    ++frame;
    orva::TDIBX& surface = scene.FrontBase().Surface();
    const uint32_t background = static_cast<uint32_t>(surface.ColorToPixel(0x202020));
    for (const TRect& r : rects) {
      surface.SetClipRect(r);
      surface.FillRect(TRect{0, 0, kWidth, kHeight}, background);
      for (const BoxPlace& place : places) {
        if (!orva::Intersect(place.rect, r).IsEmpty()) surface.FillRect(place.rect, place.color);
      }
    }
    surface.ResetClip();
  }

  orva::TTimerList events;
  orva::TOrvaBaseList scene;
  std::vector<orva::TOrvaBox*> boxes;
  std::vector<BoxPlace> places;
  std::vector<TRect> dirty;
  int frame = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const bool quick = orva::bench::QuickRun(argc, argv);
  const int frames = quick ? 200 : 2000;
  const int repetitions = quick ? 5 : 11;

  Setup small(0);
  // The rectangles of the frames to come, recorded on a twin scene.
  Setup twin(0);
  std::vector<std::vector<TRect>> recorded;
  for (int f = 0; f < frames; ++f) {
    twin.MoveAndDraw();
    recorded.push_back(twin.dirty);
  }
  // Each repetition moves the boxes the same way: the rectangles repeat every 400 frames.
  auto [ours, peer] = orva::bench::SideBySide(
      repetitions,
      [&] {
        small.frame = 0;
        for (int f = 0; f < frames; ++f) small.MoveAndDraw();
      },
      [&] {
        twin.frame = 0;
        for (const auto& rects : recorded) twin.Redraw(rects);
      });
  std::printf("dirty drawing, 200 boxes, one moving: ours %.2f us, fills alone %.2f us\n", ours / frames * 1e6,
              peer / frames * 1e6);

  Setup crowded(2000 - kVisible);
  Setup plain(0);
  auto [many, few] = orva::bench::SideBySide(
      repetitions,
      [&] {
        for (int f = 0; f < frames; ++f) crowded.Frame();
      },
      [&] {
        for (int f = 0; f < frames; ++f) plain.Frame();
      });
  std::printf("scene frame with 2000 components %.2f us, with 200 %.2f us\n", many / frames * 1e6, few / frames * 1e6);

  const double full = orva::bench::Median([&] {
    std::vector<double> times;
    for (int r = 0; r < repetitions; ++r) {
      times.push_back(orva::bench::Seconds([&] {
        plain.scene.FrontBase().WantsFullRedraw();
        plain.scene.Draw();
        plain.scene.ClearDirty();
      }));
    }
    return times;
  }());
  std::printf("full redraw of 1280 x 720 with 200 boxes: %.1f us\n", full * 1e6);

  orva::bench::PrintRatio("scene.dirty_frame_vs_fills", ours, peer, 1.2);
  orva::bench::PrintRatio("scene.idle_2000_vs_200", many, few, 2.0);
  return 0;
}
