#include "components/map_regions.h"

#include <algorithm>

#include "core/byte_reader.h"
#include "core/error.h"

namespace orva {

bool MapRegion::Contains(int32_t x, int32_t y) const {
  switch (shape) {
    case Shape::kRectangle:
      return x >= left && x <= right && y >= top && y <= bottom;
    case Shape::kEllipse: {
      if (right < left || bottom < top) return false;
      // Twice every coordinate keeps the centres of pixels and of the box on whole numbers.
      const long double cx = static_cast<long double>(left) + right + 1,
                        cy = static_cast<long double>(top) + bottom + 1;
      const long double rx = static_cast<long double>(right) + 1 - left,
                        ry = static_cast<long double>(bottom) + 1 - top;
      const long double dx = (2.0L * x + 1 - cx) / rx, dy = (2.0L * y + 1 - cy) / ry;
      return dx * dx + dy * dy <= 1.0L;
    }
    case Shape::kPolygon: {
      // The winding number of the pixel's centre, in doubled coordinates.
      const int64_t px = 2 * int64_t{x} + 1, py = 2 * int64_t{y} + 1;
      int winding = 0;
      const size_t n = points.size();
      for (size_t i = 0; i < n; ++i) {
        const int64_t x0 = 2 * int64_t{points[i].x}, y0 = 2 * int64_t{points[i].y};
        const int64_t x1 = 2 * int64_t{points[(i + 1) % n].x}, y1 = 2 * int64_t{points[(i + 1) % n].y};
        // Which side of the edge the centre lies on (exact in 128 bits).
        const __int128 side = static_cast<__int128>(x1 - x0) * (py - y0) - static_cast<__int128>(px - x0) * (y1 - y0);
        if (y0 <= py) {
          if (y1 > py && side > 0) ++winding;
        } else if (y1 <= py && side < 0) {
          --winding;
        }
      }
      return winding != 0;
    }
  }
  return false;
}

namespace {

// floor(a / b) for b > 0.
__int128 FloorDiv(__int128 a, __int128 b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

void MapRegion::RowRuns(int32_t y, int32_t x_from, int32_t x_to, std::vector<Run>& runs) const {
  runs.clear();
  const TRect box = Box();
  if (y < box.Top || y >= box.Bottom) return;
  const int64_t from = std::max(x_from, box.Left), to = std::min(x_to, box.Right);
  if (from >= to) return;
  const auto add = [&runs](int64_t first, int64_t last) {
    if (!runs.empty() && runs.back().last + 1 == first) {
      runs.back().last = last;
    } else {
      runs.push_back({first, last});
    }
  };
  if (shape == Shape::kRectangle) {
    add(from, to - 1);
    return;
  }
  if (shape == Shape::kEllipse) {
    for (int64_t x = from; x < to; ++x) {
      if (Contains(static_cast<int32_t>(x), y)) add(x, x);
    }
    return;
  }
  // An edge counts for a pixel when the pixel's centre lies strictly left of where the edge
  // crosses the row (upwards +1, downwards -1). Each crossing becomes the last pixel it counts
  // for, and a pixel's winding is the sum over the crossings at or right of it.
  const int64_t py = 2 * int64_t{y} + 1;
  std::vector<std::pair<int64_t, int>> limits;
  const size_t n = points.size();
  for (size_t i = 0; i < n; ++i) {
    const int64_t x0 = 2 * int64_t{points[i].x}, y0 = 2 * int64_t{points[i].y};
    const int64_t x1 = 2 * int64_t{points[(i + 1) % n].x}, y1 = 2 * int64_t{points[(i + 1) % n].y};
    int direction = 0;
    if (y0 <= py && y1 > py) direction = 1;
    if (y0 > py && y1 <= py) direction = -1;
    if (direction == 0) continue;
    // The centre px counts when (px - x0) * (y1 - y0) < (x1 - x0) * (py - y0); with a positive
    // denominator that is t * den < num for t = px - x0, so t <= floor((num - 1) / den).
    __int128 num = static_cast<__int128>(x1 - x0) * (py - y0);
    __int128 den = y1 - y0;
    if (den < 0) {
      num = -num;
      den = -den;
    }
    const __int128 t_max = FloorDiv(num - 1, den);
    // px = 2x + 1 <= t_max + x0.
    const __int128 x_max = FloorDiv(t_max + x0 - 1, 2);
    limits.emplace_back(static_cast<int64_t>(std::clamp<__int128>(x_max, INT64_MIN / 4, INT64_MAX / 4)), direction);
  }
  std::sort(limits.begin(), limits.end());
  int64_t winding = 0;
  for (const auto& limit : limits) winding += limit.second;
  // Left of every limit all crossings count; past each limit its crossing no longer does.
  int64_t start = from;
  for (const auto& [limit, direction] : limits) {
    const int64_t end = std::min(limit, to - 1);
    if (winding != 0 && end >= start) add(start, end);
    start = std::max(start, limit + 1);
    winding -= direction;
  }
}

TRect MapRegion::Box() const {
  const auto clamp = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  if (shape != Shape::kPolygon) {
    if (right < left || bottom < top) return TRect{};
    return TRect{left, top, clamp(int64_t{right} + 1), clamp(int64_t{bottom} + 1)};
  }
  if (points.empty()) return TRect{};
  int32_t min_x = INT32_MAX, min_y = INT32_MAX, max_x = INT32_MIN, max_y = INT32_MIN;
  for (const MapPoint& p : points) {
    min_x = std::min(min_x, p.x);
    min_y = std::min(min_y, p.y);
    max_x = std::max(max_x, p.x);
    max_y = std::max(max_y, p.y);
  }
  return TRect{min_x, min_y, clamp(int64_t{max_x} + 1), clamp(int64_t{max_y} + 1)};
}

std::vector<MapRegion> ReadMapRegions(std::span<const uint8_t> bytes) {
  ByteReader reader(bytes);
  // The smallest region: an empty name, the shape byte and a polygon of no points.
  const int32_t count = reader.Count(4 + 1 + 4);
  std::vector<MapRegion> regions;
  regions.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    MapRegion region;
    region.name = reader.String();
    const uint8_t shape = reader.U8();
    if (shape == 0 || shape == 1) {
      region.shape = shape == 0 ? MapRegion::Shape::kRectangle : MapRegion::Shape::kEllipse;
      region.left = reader.I32();
      region.top = reader.I32();
      region.right = reader.I32();
      region.bottom = reader.I32();
    } else {
      region.shape = MapRegion::Shape::kPolygon;
      const int32_t points = reader.Count(8);
      region.points.resize(static_cast<size_t>(points));
      for (MapPoint& p : region.points) {
        p.x = reader.I32();
        p.y = reader.I32();
      }
    }
    regions.push_back(std::move(region));
  }
  return regions;
}

}  // namespace orva
