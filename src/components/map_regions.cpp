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
