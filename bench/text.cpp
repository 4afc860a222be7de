// The glyph cache beside FreeType on IPAGothic at 24 pixels, over a 249-character Japanese passage:
// a miss against FreeType's own load and render with the same load flags, a bordered draw from the
// cache against the same FreeType time, a plain hit and draw per glyph, and a 400-glyph page laid
// out and prepared.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <time.h>

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "bench_util.h"
#include "core/encoding.h"
#include "core/sjis.h"
#include "platform/font_matcher.h"
#include "render/dibx.h"
#include "text/code_points.h"
#include "text/font_pixel_manager.h"
#include "text/qn_word.h"

namespace {

constexpr int32_t kHeight = 24;

// Thread CPU time: the machines these run on are shared, and wall time there measures the others.
double CpuSeconds(const std::function<void()>& work) {
  timespec start{}, end{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
  work();
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
  // Subtracting seconds and nanoseconds separately stays correct across a second boundary: a start
  // of 1.9 s and an end of 2.1 s give 1 + (-0.8e9 × 1e-9) = 0.2 s.
  return double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) * 1e-9;
}

// Ours and the peer alternately; the medians of each.
std::pair<double, double> SideBySide(int repetitions, const std::function<void()>& ours,
                                     const std::function<void()>& peer) {
  // Runs alternate ours then peer within each repetition, so a slowdown during the run lands on
  // both series rather than on one.
  std::vector<double> a, b;
  for (int r = 0; r < repetitions; ++r) {
    a.push_back(CpuSeconds(ours));
    b.push_back(CpuSeconds(peer));
  }
  return {orva::bench::Median(a), orva::bench::Median(b)};
}

std::vector<uint16_t> PassageCodes(const std::string& sjis, size_t characters) {
  std::vector<uint16_t> codes;
  // Stops at `characters` codes or at the end of the bytes, whichever comes first. A two-byte
  // character is packed with its lead byte high, so lead 0x82 and trail 0xA0 give 0x82A0. A
  // one-byte character keeps its byte value.
  for (size_t i = 0; i < sjis.size() && codes.size() < characters;) {
    const size_t n = orva::sjis::CharLengthAt(sjis, i);
    codes.push_back(n == 2
                        ? static_cast<uint16_t>(static_cast<uint8_t>(sjis[i]) << 8 | static_cast<uint8_t>(sjis[i + 1]))
                        : static_cast<uint8_t>(sjis[i]));
    i += n;
  }
  return codes;
}

}  // namespace

int main(int argc, char** argv) {
  const bool quick = orva::bench::QuickRun(argc, argv);
  // A quick run takes 3 repetitions per median instead of 25.
  const int repetitions = quick ? 3 : 25;
  const std::string passage = orva::Utf8ToCp932(
      "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめした所でニャーニャー泣いて"
      "いた事だけは記憶している。吾輩はここで始めて人間というものを見た。しかもあとで聞くとそれは書生という人間中で一番"
      "獰悪な種族であったそうだ。この書生というのは時々我々を捕えて煮て食うという話である。しかしその当時は何という考も"
      "なかったから別段恐しいとも思わなかった。ただ彼の掌に載せられてスーと持ち上げられた時何だかフワフワした感じがあっ"
      "たばかりである。掌の上で少し落ちついて書生の顔を見たのがいわゆる人間というものの見始であろう。この時妙なものだと"
      "思った感じが今でも残っている。");
  const std::vector<uint16_t> codes = PassageCodes(passage, 249);
  std::vector<uint16_t> unique;
  // Passing through std::set drops duplicates and sorts, so `unique` holds each distinct code once
  // in ascending order.
  for (uint16_t c : std::set<uint16_t>(codes.begin(), codes.end())) unique.push_back(c);
  const std::string font = orva::Utf8ToCp932("ＭＳ ゴシック");

  auto cache = orva::TFontPixelManager::create(orva::platform::CreateFontconfigMatcher());
  cache->SetLog(nullptr);
  // The face is looked up by the CP932 name a scenario would use, and the benchmark stops when no
  // installed file answers to it.
  const auto choice = cache->Names().Resolve(font, false, false);
  if (!choice) {
    std::fprintf(stderr, "bench_text: no stand-in for MS Gothic is installed\n");
    return 1;
  }
  std::printf("face %s (%s), %zu characters, %zu distinct\n", choice->file.family.c_str(), choice->file.path.c_str(),
              codes.size(), unique.size());

  // FreeType alone, sized as the cache sizes a 24-pixel cell.
  FT_Library library;
  FT_Face face;
  FT_Init_FreeType(&library);
  FT_New_Face(library, choice->file.path.c_str(), choice->file.index, &face);
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  FT_Size_RequestRec request{};
  request.type = FT_SIZE_REQUEST_TYPE_SCALES;
  // With a scales request, width and height are 16.16 factors from font units to 26.6 pixels,
  // hence the shift by 16 + 6 = 22. The Windows ascent plus descent becomes exactly kHeight
  // pixels: if they summed to 2048 units, the factor is 24 × 2^22 / 2048 = 49152, and 2048 units
  // map to 24 pixels.
  request.width = request.height =
      static_cast<FT_Long>((int64_t{kHeight} << 22) / (int64_t{os2->usWinAscent} + os2->usWinDescent));
  FT_Request_Size(face, &request);
  std::vector<char32_t> points;
  for (uint16_t c : unique) points.push_back(orva::CodeToUnicode(c));
  // These are the load flags the cache uses for gray glyphs, so both sides rasterize the same way.
  const int32_t flags = orva::FreeTypeFace::LoadFlags(orva::GlyphRendering::kGray);
  const auto freetype_render = [&] {
    for (char32_t p : points) {
      FT_Load_Char(face, p, flags);
      FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
    }
  };

  // Misses: every distinct character rasterized anew.
  std::vector<double> miss_runs, peer_runs;
  for (int r = 0; r < repetitions; ++r) {
    // Emptying the cache before each repetition makes every GetGlyph below a miss.
    cache->Flush();
    miss_runs.push_back(CpuSeconds([&] {
      for (uint16_t c : unique) cache->GetGlyph(c, font, 0, kHeight);
    }));
    peer_runs.push_back(CpuSeconds(freetype_render));
  }
  const double miss = orva::bench::Median(miss_runs), peer = orva::bench::Median(peer_runs);

  // Hits drawn into a page-sized surface pair: plain, and with a border of 2.
  orva::TDIBX color, coverage;
  color.SetSize(640, 480, 32);
  coverage.SetSize(640, 480, 8);
  // One pass over the distinct codes fills the cache, so draw_all measures only hits and drawing.
  for (uint16_t c : unique) cache->GetGlyph(c, font, 0, kHeight);
  const auto draw_all = [&](int32_t border) {
    int32_t x = 0, y = 0;
    for (uint16_t c : codes) {
      const orva::TFontPixel* g = cache->GetGlyph(c, font, 0, kHeight);
      orva::TFontPixelManager::DrawGlyph(*g, color, coverage, 0, 0x808080, 0xFFFFFF, false, false, 0, border,
                                         orva::TRect{x, y, x + kHeight + 2 * border, y + kHeight + 2 * border});
      x += kHeight + 2 * border;
      // Each cell is kHeight + 2·border wide. With border 2 the step is 28, so the last cell in a
      // row starts at 588 and a row holds 22 glyphs. With border 0 the step is 24 and a row holds
      // 26. The 249 glyphs stay well inside 480 rows of pixels either way.
      if (x > 600) x = 0, y += kHeight + 2 * border;
    }
  };
  // FreeType renders each distinct character once, so its per-glyph time divides by the distinct
  // count, while the draws divide by every character drawn.
  const double per_glyph_freetype = peer / static_cast<double>(unique.size());
  // FreeType is timed again, alternated with the bordered draws, so the comparison uses a peer
  // measured under the same conditions.
  const auto [bordered_all, peer_again] = SideBySide(
      repetitions, [&] { draw_all(2); }, freetype_render);
  const double bordered = bordered_all / static_cast<double>(codes.size());
  const double per_glyph_freetype_again = peer_again / static_cast<double>(unique.size());
  std::vector<double> plain_runs;
  for (int r = 0; r < repetitions; ++r) plain_runs.push_back(CpuSeconds([&] { draw_all(0); }));
  const double plain = orva::bench::Median(plain_runs) / static_cast<double>(codes.size());

  // A 400-glyph page: mark-up built, laid out and its characters rendered from a warm cache.
  std::string page_text;
  // One passage holds fewer than 400 characters, so it is doubled before taking the first 400.
  for (int i = 0; i < 2; ++i) page_text += passage;
  const std::vector<uint16_t> page_codes = PassageCodes(page_text, 400);
  std::string page_sjis;
  for (uint16_t c : page_codes) {
    // The codes are turned back into CP932 bytes. Values above 0xFF were packed from two bytes, so
    // the lead byte goes first.
    if (c > 0xFF) page_sjis.push_back(static_cast<char>(c >> 8));
    page_sjis.push_back(static_cast<char>(c & 0xFF));
  }
  std::vector<double> page_runs;
  for (int r = 0; r < repetitions; ++r) {
    page_runs.push_back(CpuSeconds([&] {
      // A fresh word each repetition means layout starts from nothing, and pointing Glyphs at the
      // cache makes RenderPage draw from the warm entries.
      orva::TQnWord word;
      word.Glyphs = cache.get();
      word.FontSize = kHeight;
      word.Width = 640;
      word.PageHeight = 480;
      word.SetText({page_sjis});
      std::vector<std::unique_ptr<orva::TWdPage>> pages;
      word.Layout(pages, 0, -1);
      for (auto& page : pages) word.RenderPage(*page, true, 32);
    }));
  }
  const double page = orva::bench::Median(page_runs);

  // Whole messages built and laid out: 1 MiB against twice 512 KiB (linear time), and 1 MiB under one
  // long link and ruby against 1 MiB of plain text (nothing per glyph walks a shared string).
  const auto message = [&](size_t bytes, size_t shared) {
    std::string text;
    if (shared > 0) {
      // The A and RUBY tags are never closed, so every passage after them sits under a
      // `shared`-byte link and a `shared`-byte ruby value.
      text = "<A HREF=\"" + std::string(shared, 'L') + "\"><RUBY VALUE=\"" + std::string(shared, 'R') + "\">";
    }
    while (text.size() + passage.size() < bytes) text += passage + "<BR>";
    return text;
  };
  const auto lay_out = [&](const std::string& text) {
    orva::TQnWord word;
    word.FontSize = kHeight;
    word.Width = 640;
    word.PageHeight = 480;
    word.SetText({text});
    std::vector<std::unique_ptr<orva::TWdPage>> pages;
    word.Layout(pages, 0, -1);
  };
  // Quick runs shrink the message from 1 MiB to 64 KiB.
  const size_t mib = quick ? 64 * 1024 : 1024 * 1024;
  // The shared message spends a quarter of its size on each attribute, so only about half of it is
  // passage text.
  const std::string whole = message(mib, 0), half = message(mib / 2, 0), shared = message(mib, mib / 4);
  const int message_repetitions = quick ? 3 : 5;
  // If layout is linear in message size, the whole message and the two halves take about the same
  // time.
  const auto [whole_time, halves_time] = SideBySide(
      message_repetitions, [&] { lay_out(whole); },
      [&] {
        lay_out(half);
        lay_out(half);
      });
  const auto [shared_time, plain_time] = SideBySide(
      message_repetitions, [&] { lay_out(shared); }, [&] { lay_out(whole); });

  // Miss time divides by the distinct count, since each repetition requests every distinct
  // character once.
  std::printf("miss %.2f us per glyph, FreeType load + render %.2f us\n", miss / unique.size() * 1e6,
              per_glyph_freetype * 1e6);
  std::printf("hit + draw %.3f us per glyph, bordered (bw=2) %.2f us per glyph\n", plain * 1e6, bordered * 1e6);
  std::printf("400-glyph page laid out and prepared: %.1f us\n", page * 1e6);
  std::printf(
      "%zu-byte message built and laid out: %.1f ms (twice half of it %.1f ms; under a long link and ruby %.1f ms)\n",
      whole.size(), whole_time * 1e3, halves_time * 1e3, shared_time * 1e3);
  orva::bench::PrintRatio("text.miss_vs_freetype", miss, peer, 1.1);
  orva::bench::PrintRatio("text.bordered_hit_vs_freetype", bordered, per_glyph_freetype_again, 1.9);
  orva::bench::PrintRatio("text.hit_draw_vs_goal_0.3us", plain, 0.3e-6, 1.0);
  // The page is held against what 400 separate FreeType load-and-render calls would cost.
  orva::bench::PrintRatio("text.page_400_vs_freetype_render_400", page, per_glyph_freetype * 400, 1.0);
  orva::bench::PrintRatio("text.message_1mib_vs_2x_512kib", whole_time, halves_time, 1.3);
  orva::bench::PrintRatio("text.message_1mib_long_link_ruby_vs_plain", shared_time, plain_time, 2.0);
  // The face is released before the library that owns it.
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return 0;
}
