// Points and rectangles in screen cells: column,row pairs; a rectangle's bottom-right corner is
// exclusive.
#pragma once

#include <algorithm>

namespace talvo::tui {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
    Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    Point operator-(Point o) const { return {x - o.x, y - o.y}; }
};

struct Rect {
    Point a;
    Point b;

    Rect() = default;
    Rect(int ax, int ay, int bx, int by) : a{ax, ay}, b{bx, by} {}
    Rect(Point pa, Point pb) : a(pa), b(pb) {}

    int width() const { return b.x - a.x; }
    int height() const { return b.y - a.y; }
    bool empty() const { return a.x >= b.x || a.y >= b.y; }
    bool contains(Point p) const { return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y; }

    Rect& move(int dx, int dy) {
        a.x += dx, a.y += dy, b.x += dx, b.y += dy;
        return *this;
    }
    Rect& grow(int dx, int dy) {
        a.x -= dx, a.y -= dy, b.x += dx, b.y += dy;
        return *this;
    }
    Rect moved(int dx, int dy) const { return Rect(*this).move(dx, dy); }
    Rect grown(int dx, int dy) const { return Rect(*this).grow(dx, dy); }

    // The common part (empty when they do not overlap).
    Rect intersect(const Rect& r) const {
        return {std::max(a.x, r.a.x), std::max(a.y, r.a.y), std::min(b.x, r.b.x),
                std::min(b.y, r.b.y)};
    }
    // The smallest rectangle holding both; an empty one counts as nothing.
    Rect unite(const Rect& r) const {
        if (empty()) return r;
        if (r.empty()) return *this;
        return {std::min(a.x, r.a.x), std::min(a.y, r.a.y), std::max(b.x, r.b.x),
                std::max(b.y, r.b.y)};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace talvo::tui
