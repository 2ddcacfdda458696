// Rect: an axis-aligned rectangle given by its lower-left corner and its size, in whatever
// space the owner names (a RectTransform's local space, or screen pixels).
#pragma once

#include <algorithm>

#include "platform/Math.h"

namespace sf {

struct Rect {
    float x = 0, y = 0;           // lower-left corner
    float width = 0, height = 0;  // >= 0

    static Rect MinMax(const Vector2& min, const Vector2& max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }
    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Half-open, so that two rectangles sharing an edge never both contain a point.
    bool Contains(const Vector2& p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    // The overlap; empty (zero size) when there is none.
    Rect Intersect(const Rect& o) const {
        const Vector2 lo = glm::max(Min(), o.Min());
        const Vector2 hi = glm::max(lo, glm::min(Max(), o.Max()));
        return MinMax(lo, hi);
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace sf
