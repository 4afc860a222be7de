// Picture components drawn by the scene beside pixman compositing the same pictures: 200 sprites
// over a 1280 x 720 background picture, the whole screen redrawn every frame. A third of the
// sprites carry an alpha channel (drawn through their mask; pixman: OVER with an a8 mask), a third
// a transparent colour (pixman: OVER of a picture whose alpha is 0 or 255) and a third are drawn at
// opacity 160 (pixman: OVER with a solid mask); every seventh is zoomed to 150 % (pixman: nearest
// scaling) and a few of the translucent ones add themselves to the screen (pixman: ADD with a
// solid mask). Also reported: the same sprites turned by an eighth of a turn (pixman: an affine
// nearest transform), the same 200 pictures as picture buttons in their normal state, and 10,000
// Acquire/Release pairs of keys the cache holds.
//   bench_sprites [--quick]

#include <pixman.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "bench_util.h"
#include "components/orva_button.h"
#include "components/orva_images.h"
#include "components/scene.h"
#include "images/mosa_collection.h"
#include "images/mosa_frames.h"
#include "render/dibx.h"
#include "scenario/event_queue.h"

namespace {

constexpr int32_t kWidth = 1280, kHeight = 720;
constexpr int kSprites = 200;
constexpr int kPictures = 12;
constexpr uint32_t kKey = 0xFF00FF;

enum class Kind { kMasked, kKeyed, kTranslucent };

// One picture as the cache reads it (a layered image) and as pixman composites it.
struct Picture {
  Kind kind;
  int32_t width, height;
  std::string file;
  std::vector<uint32_t> colors;  // x8r8g8b8, or a8r8g8b8 with alpha 0 / 255 for the keyed kind
  std::vector<uint8_t> alpha;    // a8 rows padded to 4 bytes (masked kind)
  int32_t alpha_stride = 0;
};

// The writer stores no transparent value (the player writes only unkeyed frames), so a keyed test
// picture gets its value put into the frame record afterwards: it follows the 40-byte header and
// the frame's name "Frame1".
void SetFrameKey(std::string& file, uint32_t value) {
  const size_t at = 7 + 4 + 40 + 4 + 6;
  for (int i = 0; i < 4; ++i) file[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
}

Picture MakePicture(Kind kind, int32_t w, int32_t h, std::mt19937& random) {
  Picture p{kind, w, h, {}, {}, {}, (w + 3) / 4 * 4};
  orva::TMosaFrameList list;
  orva::TMosaFrame* frame = list.AddFrame();
  frame->Picture.SetSize(w, h, 32);
  if (kind == Kind::kMasked) frame->Picture.SetAlphaChannel(true);
  p.colors.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  if (kind == Kind::kMasked) p.alpha.resize(static_cast<size_t>(p.alpha_stride) * static_cast<size_t>(h));
  const uint32_t base = random() & 0xFFFFFF;
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      // A round sprite: transparent corners, a soft rim and a solid middle.
      const double dx = (x + 0.5) / w - 0.5, dy = (y + 0.5) / h - 0.5;
      const double r = std::sqrt(dx * dx + dy * dy) * 2;
      const uint8_t coverage = r >= 1 ? 0 : r > 0.8 ? static_cast<uint8_t>((1 - r) / 0.2 * 255) : 255;
      uint32_t color = (base + static_cast<uint32_t>(x * 3 + y * 5) * 0x010203) & 0xFFFFFF;
      if (color == kKey) color ^= 1;
      const bool keyed_out = kind == Kind::kKeyed && coverage < 128;
      const uint32_t stored = keyed_out ? kKey : color;
      uint8_t* pixel = frame->Picture.Row(y) + x * 4;
      pixel[0] = static_cast<uint8_t>(stored);
      pixel[1] = static_cast<uint8_t>(stored >> 8);
      pixel[2] = static_cast<uint8_t>(stored >> 16);
      const size_t at = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
      p.colors[at] = kind == Kind::kKeyed ? (keyed_out ? 0 : color | 0xFF000000) : color;
      if (kind == Kind::kMasked) {
        frame->Picture.Alpha()->Row(y)[x] = coverage;
        p.alpha[static_cast<size_t>(y) * static_cast<size_t>(p.alpha_stride) + static_cast<size_t>(x)] = coverage;
      }
    }
  }
  p.file = list.SaveToBytes(orva::MosaCompression::None, 0);
  if (kind == Kind::kKeyed) SetFrameKey(p.file, kKey);
  return p;
}

// Where and how one sprite is drawn.
struct Sprite {
  int picture;
  int32_t left, top;
  bool zoomed;
  int32_t alpha;  // 255, 160, or 256 + strength
  orva::TOrvaImages* component = nullptr;
};

// pixman images over a picture's memory: plain, scaled by 150 %, or turned about its centre.
struct PeerImages {
  pixman_image_t* color = nullptr;
  pixman_image_t* mask = nullptr;
};

PeerImages MakePeer(Picture& p) {
  PeerImages images;
  images.color = pixman_image_create_bits(p.kind == Kind::kKeyed ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8, p.width, p.height,
                                          p.colors.data(), p.width * 4);
  if (p.kind == Kind::kMasked) {
    images.mask = pixman_image_create_bits(PIXMAN_a8, p.width, p.height, reinterpret_cast<uint32_t*>(p.alpha.data()),
                                           p.alpha_stride);
  }
  return images;
}

void Transform(const PeerImages& images, const pixman_transform_t& transform) {
  pixman_image_set_transform(images.color, &transform);
  pixman_image_set_filter(images.color, PIXMAN_FILTER_NEAREST, nullptr, 0);
  if (images.mask != nullptr) {
    pixman_image_set_transform(images.mask, &transform);
    pixman_image_set_filter(images.mask, PIXMAN_FILTER_NEAREST, nullptr, 0);
  }
}

void Unref(PeerImages& images) {
  if (images.color != nullptr) pixman_image_unref(images.color);
  if (images.mask != nullptr) pixman_image_unref(images.mask);
}

// What the scene shows the sprites as.
enum class As { kImages, kButtons };

struct Setup {
  explicit Setup(As as = As::kImages)
      : cache({[this](const std::string& name) -> std::optional<std::string> {
                 auto it = files.find(name);
                 if (it == files.end()) return std::nullopt;
                 return it->second;
               },
               [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }, 0}),
        scene(events) {
    std::mt19937 random(11);
    background.resize(static_cast<size_t>(kWidth) * kHeight);
    {
      orva::TMosaFrameList list;
      orva::TMosaFrame* frame = list.AddFrame();
      frame->Picture.SetSize(kWidth, kHeight, 32);
      for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
          const uint32_t v = static_cast<uint32_t>((x * 255 / kWidth) << 16 | (y * 255 / kHeight) << 8 | 0x40);
          uint8_t* pixel = frame->Picture.Row(y) + x * 4;
          pixel[0] = static_cast<uint8_t>(v);
          pixel[1] = static_cast<uint8_t>(v >> 8);
          pixel[2] = static_cast<uint8_t>(v >> 16);
          background[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)] = v;
        }
      }
      files["back.mos"] = list.SaveToBytes(orva::MosaCompression::None, 0);
    }
    for (int i = 0; i < kPictures; ++i) {
      const int32_t w = 64 + static_cast<int32_t>(random() % 65), h = 64 + static_cast<int32_t>(random() % 65);
      pictures.push_back(MakePicture(static_cast<Kind>(i % 3), w, h, random));
      files["sprite" + std::to_string(i) + ".mos"] = pictures.back().file;
    }

    scene.SetSize(kWidth, kHeight);
    scene.SetImageCache(&cache);
    auto* back = scene.Create<orva::TOrvaImages>();
    back->SetParent(&scene.FrontBase());
    back->SetSource("back.mos");
    back->SetPriority(0);
    int additive = 0;
    for (int i = 0; i < kSprites; ++i) {
      Sprite s;
      s.picture = i % kPictures;
      const Picture& p = pictures[static_cast<size_t>(s.picture)];
      s.zoomed = i % 7 == 3;
      const int32_t w = s.zoomed ? p.width * 3 / 2 : p.width, h = s.zoomed ? p.height * 3 / 2 : p.height;
      s.left = static_cast<int32_t>(random() % static_cast<uint32_t>(kWidth - w));
      s.top = static_cast<int32_t>(random() % static_cast<uint32_t>(kHeight - h));
      s.alpha = 255;
      if (p.kind == Kind::kTranslucent) s.alpha = (i % 6 == 2 && additive++ < 10) ? 256 + 192 : 160;
      orva::TOrvaImages* image = nullptr;
      const std::string source = "sprite" + std::to_string(s.picture) + ".mos";
      if (as == As::kButtons) {
        // A button with every state's picture, shown in its normal state.
        auto* button = scene.Create<orva::TOrvaButton>();
        button->SetHoverSource(source);
        button->SetPressedSource(source);
        button->SetClickedSource(source);
        image = button;
      } else {
        image = scene.Create<orva::TOrvaImages>();
      }
      image->SetParent(&scene.FrontBase());
      image->SetSource(source);
      image->SetLeft(s.left);
      image->SetTop(s.top);
      image->SetAlpha(s.alpha);
      if (s.zoomed) {
        image->SetZoomX(384);
        image->SetZoomY(384);
      }
      image->SetPriority(i + 1);
      s.component = image;
      sprites.push_back(s);
    }
    scene.Update();

    peer_target = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, nullptr, kWidth * 4);
    peer_background = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, background.data(), kWidth * 4);
    for (Picture& p : pictures) {
      plain.push_back(MakePeer(p));
      zoomed.push_back(MakePeer(p));
      turned.push_back(MakePeer(p));
      pixman_transform_t scale;
      pixman_transform_init_scale(&scale, pixman_double_to_fixed(2.0 / 3.0), pixman_double_to_fixed(2.0 / 3.0));
      Transform(zoomed.back(), scale);
    }
    pixman_color_t translucent{0, 0, 0, 160 * 257};
    pixman_color_t strength{0, 0, 0, 192 * 257};
    solid160 = pixman_image_create_solid_fill(&translucent);
    solid_add = pixman_image_create_solid_fill(&strength);
  }

  ~Setup() {
    for (auto* list : {&plain, &zoomed, &turned})
      for (PeerImages& images : *list) Unref(images);
    pixman_image_unref(solid160);
    pixman_image_unref(solid_add);
    pixman_image_unref(peer_background);
    pixman_image_unref(peer_target);
  }

  void DrawOurs() {
    scene.FrontBase().WantsFullRedraw();
    scene.Draw();
    scene.ClearDirty();
  }

  // Which sprites a breakdown line draws (all by default).
  static std::string GroupOf(const Sprite& s, const Picture& p) {
    if (s.zoomed) return "zoomed";
    if (s.alpha >= 256) return "added";
    return p.kind == Kind::kMasked ? "masked" : p.kind == Kind::kKeyed ? "keyed" : "opacity 160";
  }
  void Only(const std::string& group) {
    shown = group;
    for (Sprite& s : sprites) {
      s.component->SetVisible(group.empty() || GroupOf(s, pictures[static_cast<size_t>(s.picture)]) == group);
    }
  }

  void DrawPeer(bool turn) {
    pixman_image_composite32(PIXMAN_OP_SRC, peer_background, nullptr, peer_target, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    for (const Sprite& s : sprites) {
      if (!shown.empty() && GroupOf(s, pictures[static_cast<size_t>(s.picture)]) != shown) continue;
      const Picture& p = pictures[static_cast<size_t>(s.picture)];
      int32_t w = s.zoomed ? p.width * 3 / 2 : p.width, h = s.zoomed ? p.height * 3 / 2 : p.height;
      int32_t x = s.left, y = s.top;
      const PeerImages* images = &(s.zoomed ? zoomed : plain)[static_cast<size_t>(s.picture)];
      if (turn) {
        // The bounding box of the picture turned by 45 degrees about its centre.
        const int32_t side = static_cast<int32_t>(std::ceil((w + h) * std::sqrt(0.5)));
        x += w / 2 - side / 2;
        y += h / 2 - side / 2;
        images = &TurnedFor(s, w, h, side);
        w = h = side;
      }
      pixman_image_t* mask = images->mask;
      pixman_op_t op = PIXMAN_OP_OVER;
      if (p.kind == Kind::kTranslucent) {
        mask = s.alpha >= 256 ? solid_add : solid160;
        if (s.alpha >= 256) op = PIXMAN_OP_ADD;
      }
      pixman_image_composite32(op, images->color, mask, peer_target, 0, 0, 0, 0, x, y, w, h);
    }
  }

  // The turned images carry a sprite's own transform; sprites of one picture share it per size.
  const PeerImages& TurnedFor(const Sprite& s, int32_t w, int32_t h, int32_t side) {
    const Picture& p = pictures[static_cast<size_t>(s.picture)];
    PeerImages& images = turned[static_cast<size_t>(s.picture)];
    pixman_f_transform_t f;
    pixman_f_transform_init_translate(&f, -side / 2.0, -side / 2.0);
    const double c = std::sqrt(0.5);
    pixman_f_transform_rotate(&f, nullptr, c, -c);
    pixman_f_transform_scale(&f, nullptr, static_cast<double>(p.width) / w, static_cast<double>(p.height) / h);
    pixman_f_transform_translate(&f, nullptr, p.width / 2.0, p.height / 2.0);
    pixman_transform_t fixed;
    pixman_transform_from_pixman_f_transform(&fixed, &f);
    Transform(images, fixed);
    return images;
  }

  void Turn(int32_t angle) {
    for (Sprite& s : sprites) s.component->SetAngle(angle);
    scene.Update();
  }

  // The share of pixels whose channels lie within 8 of pixman's (a check that both drew the same).
  double Agreement() const {
    const orva::TDIBX& ours = const_cast<Setup*>(this)->scene.FrontBase().Surface();
    const uint32_t* peer = pixman_image_get_data(peer_target);
    int64_t close = 0;
    for (int32_t y = 0; y < kHeight; ++y) {
      for (int32_t x = 0; x < kWidth; ++x) {
        const uint32_t a = ours.GetPixel(x, y), b = peer[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)];
        bool near = true;
        for (int shift = 0; shift < 24; shift += 8) {
          near = near && std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) <= 8;
        }
        close += near;
      }
    }
    return static_cast<double>(close) / (int64_t{kWidth} * kHeight);
  }

  std::map<std::string, std::string> files;
  std::string shown;
  orva::TMosaCollection cache;
  orva::TTimerList events;
  orva::TOrvaBaseList scene;
  std::vector<Picture> pictures;
  std::vector<Sprite> sprites;
  std::vector<uint32_t> background;
  std::vector<PeerImages> plain, zoomed, turned;
  pixman_image_t* peer_target = nullptr;
  pixman_image_t* peer_background = nullptr;
  pixman_image_t* solid160 = nullptr;
  pixman_image_t* solid_add = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  const bool quick = orva::bench::QuickRun(argc, argv);
  const int frames = quick ? 5 : 40;
  const int repetitions = quick ? 5 : 11;
  Setup setup;

  setup.DrawOurs();
  setup.DrawPeer(false);
  std::printf("pixels within 8 of pixman's: %.1f %%\n", setup.Agreement() * 100);
  auto [ours, peer] = orva::bench::SideBySide(
      repetitions,
      [&] {
        for (int f = 0; f < frames; ++f) setup.DrawOurs();
      },
      [&] {
        for (int f = 0; f < frames; ++f) setup.DrawPeer(false);
      });
  std::printf("full frame, 200 sprites over 1280 x 720: ours %.1f us, pixman %.1f us\n", ours / frames * 1e6,
              peer / frames * 1e6);

  for (const char* group : {"masked", "keyed", "opacity 160", "zoomed", "added"}) {
    setup.Only(group);
    auto [group_ours, group_peer] = orva::bench::SideBySide(
        repetitions,
        [&] {
          for (int f = 0; f < frames; ++f) setup.DrawOurs();
        },
        [&] {
          for (int f = 0; f < frames; ++f) setup.DrawPeer(false);
        });
    std::printf("  background and the %s sprites only: ours %.1f us, pixman %.1f us\n", group,
                group_ours / frames * 1e6, group_peer / frames * 1e6);
  }
  setup.Only("");

  setup.Turn(32);
  auto [turned, turned_peer] = orva::bench::SideBySide(
      repetitions,
      [&] {
        for (int f = 0; f < frames; ++f) setup.DrawOurs();
      },
      [&] {
        for (int f = 0; f < frames; ++f) setup.DrawPeer(true);
      });
  std::printf("the same sprites turned by 1/8: ours %.1f us, pixman (affine, nearest) %.1f us, ratio %.2f\n",
              turned / frames * 1e6, turned_peer / frames * 1e6, turned / turned_peer);

  const int pairs = 10000;
  int user = 0;
  const double cached = orva::bench::Median([&] {
    std::vector<double> times;
    for (int r = 0; r < repetitions; ++r) {
      times.push_back(orva::bench::Seconds([&] {
        for (int i = 0; i < pairs; ++i) {
          orva::TMosaItem* item =
              setup.cache.Acquire(&user, "sprite" + std::to_string(i % kPictures) + ".mos", false, false);
          setup.cache.Release(item, &user);
        }
      }));
    }
    return times;
  }());
  std::printf("10000 Acquire/Release pairs of cached keys: %.1f us (%.1f ns a pair)\n", cached * 1e6,
              cached / pairs * 1e9);

  // The same 200 pictures as buttons: what a screen of buttons costs beside the same compositing.
  double buttons = 0, buttons_peer = 0;
  {
    Setup button_setup(As::kButtons);
    button_setup.DrawOurs();
    button_setup.DrawPeer(false);
    std::printf("200 buttons, pixels within 8 of pixman's: %.1f %%\n", button_setup.Agreement() * 100);
    std::tie(buttons, buttons_peer) = orva::bench::SideBySide(
        repetitions,
        [&] {
          for (int f = 0; f < frames; ++f) button_setup.DrawOurs();
        },
        [&] {
          for (int f = 0; f < frames; ++f) button_setup.DrawPeer(false);
        });
    std::printf("full frame, 200 buttons over 1280 x 720: ours %.1f us, pixman %.1f us\n", buttons / frames * 1e6,
                buttons_peer / frames * 1e6);
  }

  orva::bench::PrintRatio("sprites.full_frame_vs_pixman", ours, peer, 0.5);
  orva::bench::PrintRatio("sprites.buttons_vs_pixman", buttons, buttons_peer, 0.5);
  return 0;
}
