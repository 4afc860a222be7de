#pragma once
// The regions of a map file (the clickable areas of a map image), and which pixels they hold.
// A pixel belongs to a region when its centre lies inside the shape. Rectangles and ellipses
// include their right and bottom edges: the rectangle (0, 0, 9, 9) holds the pixels 0 .. 9 on both
// axes, and the ellipse (l, t, r, b) is the one inscribed in the box l .. r + 1, t .. b + 1.
// Polygons are filled by the winding rule: a self-crossing polygon holds its doubly wound parts.
// Coordinates are relative to the component's top-left corner.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/rect.h"

namespace orva {

struct MapPoint {
  int32_t x = 0, y = 0;
};

struct MapRegion {
  enum class Shape : uint8_t { kRectangle, kEllipse, kPolygon };
  std::string name;
  Shape shape = Shape::kRectangle;
  // Rectangles and ellipses: left, top, right, bottom, inclusive.
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  std::vector<MapPoint> points;

  bool Contains(int32_t x, int32_t y) const;
  // The pixels x_from <= x < x_to of row y that the region holds, as runs [first, last] in
  // ascending order: exactly the x for which Contains(x, y) holds. A polygon's runs come from its
  // edges' crossings with the row, not pixel by pixel.
  struct Run {
    int64_t first, last;
  };
  void RowRuns(int32_t y, int32_t x_from, int32_t x_to, std::vector<Run>& runs) const;
  // The pixels the region may hold, right and bottom exclusive; empty for an empty region.
  TRect Box() const;
};

// Reads a map file: a count, then per region its name, a shape byte (0 rectangle, 1 ellipse,
// anything else a polygon) and its coordinates. Raises EOrvaError for a damaged file; counts are
// checked against the bytes left before anything is allocated.
std::vector<MapRegion> ReadMapRegions(std::span<const uint8_t> bytes);

}  // namespace orva
