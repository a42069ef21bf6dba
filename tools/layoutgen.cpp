// Makes the standard levels of the Matching and Tri Peaks games: where every
// card lies and how far it is turned, as ".layout" files, plus a contact sheet
// of all of them for review.
//
// Usage: tarnwick_layoutgen DATA_DIR CONTACT_SHEET
//
// Matching levels are built from families of shapes (pyramids, rings, hearts,
// spirals, flowers ...). A shape is a list of cards in layers: the cards of a
// layer lie side by side, and every higher layer lies on the ones below, so
// the file lists the cards layer by layer, bottom first. Each family can make
// many sizes; a level takes the size whose card count comes nearest to the
// count the level calls for. Tri Peaks levels are rows of cards on a grid of
// half-card steps, each row overlapping the row above it.
//
// Everything is computed from fixed numbers: the same files come out of every
// run, byte for byte.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <cairo.h>

#include "tools/datakit/image_io.h"

namespace {

// The card size chosen once for the game (see artgen.cpp); a card's position is
// its centre.
constexpr double kCardW = 72;
constexpr double kCardH = 100;
// The play area in file coordinates: every card, turned, lies within
// x 0-749 and y 0-414 (the editor's area; the games add an offset).
constexpr double kAreaW = 750;
constexpr double kAreaH = 415;
constexpr double kPi = 3.14159265358979323846;

struct Card {
    double x = 0, y = 0;  // centre; in designs relative to the area's centre
    double angle = 0;     // degrees, clockwise on screen
    int layer = 0;
};
using Design = std::vector<Card>;

// Half the width and height of a card's box once turned by angle degrees.
void Extents(double angle, double& ex, double& ey) {
    const double a = angle * kPi / 180.0;
    const double c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
    ex = kCardW / 2 * c + kCardH / 2 * s;
    ey = kCardW / 2 * s + kCardH / 2 * c;
}

// Two cards either keep clear of each other by a visible gap or overlap
// visibly; nothing in between. The game's cover test is exact to the pixel:
// cards whose corners touch by a pixel or two cover each other there, though
// to the eye they lie side by side. Both figures are measured between the
// turned card rectangles along the direction that parts them soonest.
constexpr double kMinGap = 2;    // table showing between cards that keep clear
constexpr double kMinDepth = 8;  // how far cards that overlap reach into each other

// How deep two turned card rectangles reach into each other, along the axis
// (of the four edge directions) where that is least: the separating-axis
// test. Positive when they share area; when they do not, minus the gap
// between them along the axis that shows it widest. The axis points from a
// to b.
struct Contact {
    double depth = 0;
    double ux = 1, uy = 0;
};
Contact Penetration(const Card& a, const Card& b) {
    auto axes = [](const Card& c, double out[2][2]) {
        const double r = c.angle * kPi / 180.0;
        out[0][0] = std::cos(r), out[0][1] = std::sin(r);
        out[1][0] = -std::sin(r), out[1][1] = std::cos(r);
    };
    double ua[2][2], ub[2][2];
    axes(a, ua);
    axes(b, ub);
    const double half[2] = {kCardW / 2, kCardH / 2};
    const double dx = b.x - a.x, dy = b.y - a.y;
    Contact least;
    least.depth = 1e9;
    for (const auto* u : {ua, ub}) {
        for (int k = 0; k < 2; ++k) {
            const double ax = u[k][0], ay = u[k][1];
            const double along = dx * ax + dy * ay;
            double ra = 0, rb = 0;
            for (int m = 0; m < 2; ++m) {
                ra += half[m] * std::fabs(ua[m][0] * ax + ua[m][1] * ay);
                rb += half[m] * std::fabs(ub[m][0] * ax + ub[m][1] * ay);
            }
            const double depth = ra + rb - std::fabs(along);
            if (depth < least.depth) least = {depth, along < 0 ? -ax : ax, along < 0 ? -ay : ay};
        }
    }
    return least;
}

// Two turned card rectangles share area. On a settled level (see Settle) this
// is the game's own pixel test: no pair lies near the edge of it.
bool RectsOverlap(const Card& a, const Card& b) { return Penetration(a, b).depth > 0; }

// Two cards that neither keep a visible gap nor overlap visibly.
bool Ambiguous(const Card& a, const Card& b) {
    const double depth = Penetration(a, b).depth;
    return depth > -kMinGap + 1e-6 && depth < kMinDepth - 1e-6;
}

double NormAngle(double a) {
    a = std::fmod(a, 360.0);
    if (a < 0) a += 360.0;
    return a;
}

void Put(Design& d, double x, double y, double angle, int layer) { d.push_back({x, y, angle, layer}); }
// A card and its mirror image across the vertical axis (one card on the axis).
void PutPair(Design& d, double x, double y, double angle, int layer) {
    Put(d, x, y, angle, layer);
    if (std::fabs(x) > 0.5) Put(d, -x, y, -angle, layer);
}

// ---- Points along curves, spaced evenly by length ----
struct Sample {
    double x, y, dir;  // position and the direction of travel in degrees
};
using Curve = std::function<void(double u, double& x, double& y)>;  // u in [0, 1]

// k points along a closed curve, the first at fraction `phase` of a step past
// u = 0. A curve that starts on its mirror axis gives a mirror-symmetric set.
std::vector<Sample> AlongClosed(const Curve& f, int k, double phase) {
    constexpr int kSteps = 1200;
    std::vector<double> xs(kSteps + 1), ys(kSteps + 1), len(kSteps + 1, 0.0);
    for (int i = 0; i <= kSteps; ++i) f(double(i) / kSteps, xs[i], ys[i]);
    for (int i = 1; i <= kSteps; ++i) len[i] = len[i - 1] + std::hypot(xs[i] - xs[i - 1], ys[i] - ys[i - 1]);
    std::vector<Sample> out;
    for (int m = 0; m < k; ++m) {
        const double s = std::fmod((m + phase) / k, 1.0) * len[kSteps];
        const auto it = std::lower_bound(len.begin(), len.end(), s);
        const int i = std::clamp(static_cast<int>(it - len.begin()), 1, kSteps);
        const double t = (s - len[i - 1]) / std::max(1e-9, len[i] - len[i - 1]);
        const int a = std::max(0, i - 4), b = std::min(kSteps, i + 3);
        out.push_back({xs[i - 1] + t * (xs[i] - xs[i - 1]), ys[i - 1] + t * (ys[i] - ys[i - 1]),
                       std::atan2(ys[b] - ys[a], xs[b] - xs[a]) * 180.0 / kPi});
    }
    return out;
}

// Keeps turns readable: whole degrees, in steps of 5.
double Snap(double a) { return std::round(a / 5.0) * 5.0; }

// ---- Matching families ----
// Each returns every size it can make; the level picks one.

// A stepped pyramid seen from above: grids that shrink by one row and one
// column per layer, each layer centred on the gaps of the one below.
std::vector<Design> Pyramids() {
    std::vector<Design> out;
    for (int rows = 2; rows <= 4; ++rows)
        for (int cols = 4; cols <= 9; ++cols)
            for (int depth = 2; depth <= std::min(rows, cols); ++depth) {
                Design d;
                for (int l = 0; l < depth; ++l) {
                    const int c = cols - l, r = rows - l;
                    for (int j = 0; j < r; ++j)
                        for (int i = 0; i < c; ++i) Put(d, (i - (c - 1) / 2.0) * 80, (j - (r - 1) / 2.0) * 104, 0, l);
                }
                out.push_back(d);
            }
    return out;
}

// Nested copies of one closed outline, largest at the bottom, with a small
// heart of cards on top. `orient`: 0 upright, 1 width along the outline,
// 2 long side along the outline. The outer `doubled` outlines get a second
// layer of cards lying over the gaps of the first, like roof tiles.
std::vector<Design> Nested(const Curve& f, double sx, double sy, int orient, std::vector<double> scales, int kMin,
                           int kMax, bool turnCentre) {
    std::vector<Design> out;
    const int rings = static_cast<int>(scales.size());
    for (int k0 = kMin; k0 <= kMax; ++k0)
        for (int drop = 2; drop <= 6; drop += 2)
            for (int doubled = 0; doubled <= 2; ++doubled)
                for (int centre = 0; centre <= 2; ++centre) {
                    Design d;
                    int k = k0, layer = 0;
                    for (int r = 0; r < rings && k >= 3; ++r) {
                        const double s = scales[r];
                        auto g = [&](double u, double& x, double& y) {
                            f(u, x, y);
                            x *= sx * s, y *= sy * s;
                        };
                        for (int twice = 0; twice <= (r < doubled ? 1 : 0); ++twice) {
                            for (const Sample& p : AlongClosed(g, k, (r + twice) % 2 ? 0.5 : 0.0)) {
                                double a = orient == 0 ? 0 : orient == 1 ? p.dir : p.dir + 90;
                                if (orient == 1 && std::fabs(NormAngle(a + 90) - 180) < 90) a += 180;
                                Put(d, p.x, p.y, Snap(a), layer);
                            }
                            ++layer;
                        }
                        k -= drop + (r == 0 ? 0 : 2);
                    }
                    if (centre == 1) Put(d, 0, 0, 0, layer);
                    if (centre == 2) {
                        if (turnCentre) {
                            Put(d, 0, 0, 0, layer);
                            Put(d, 0, 0, 90, layer + 1);
                        } else {
                            Put(d, -38, 0, 0, layer);
                            Put(d, 38, 0, 0, layer);
                        }
                    }
                    out.push_back(d);
                }
    return out;
}

void Ellipse(double u, double& x, double& y) {
    x = std::sin(2 * kPi * u);
    y = -std::cos(2 * kPi * u);
}
void Heart(double u, double& x, double& y) {
    const double t = 2 * kPi * u;
    x = std::pow(std::sin(t), 3);
    y = -(13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t)) / 16.0 + 0.15;
}
void Rhombus(double u, double& x, double& y) {
    const double t = 4 * u;  // corners at the top, right, bottom, left
    const int side = std::min(3, static_cast<int>(t));
    const double f = t - side;
    const double cx[5] = {0, 1, 0, -1, 0}, cy[5] = {-1, 0, 1, 0, -1};
    x = cx[side] + f * (cx[side + 1] - cx[side]);
    y = cy[side] + f * (cy[side + 1] - cy[side]);
}
void Clover(double u, double& x, double& y) {
    const double t = 2 * kPi * u;
    const double r = 0.72 + 0.28 * std::cos(4 * t);
    x = r * std::sin(t);
    y = -r * std::cos(t);
}
void Squircle(double u, double& x, double& y) {
    const double t = 2 * kPi * u;
    const double s = std::sin(t), c = std::cos(t);
    x = (s < 0 ? -1 : 1) * std::pow(std::fabs(s), 0.35);
    y = -(c < 0 ? -1 : 1) * std::pow(std::fabs(c), 0.35);
}
void Lens(double u, double& x, double& y) {  // an eye: two arcs meeting at the sides
    const double t = 2 * kPi * u;
    x = std::sin(t);
    y = -std::cos(t) * std::pow(std::fabs(std::cos(t)), 0.6) * 0.9;
}
// Spiral arms turning out of the centre, each card lying along its arm and a
// little over the one before it.
std::vector<Design> Spirals() {
    std::vector<Design> out;
    for (int arms = 2; arms <= 4; ++arms)
        for (int k = 6; k <= 22; ++k) {
            if (arms == 2 && k > 16) continue;
            Design d;
            const double turns = 0.9 + k * 0.045;
            auto arm = [&](double u, double& x, double& y) {
                const double th = u * turns * 2 * kPi;
                const double r = 0.18 + 0.82 * u;
                x = r * std::cos(th) * 330;
                y = r * std::sin(th) * 160;
            };
            // Evenly spaced by length along one arm (open curve: map [0,1)).
            std::vector<Sample> pts = AlongClosed(
                [&](double u, double& x, double& y) {
                    const double v = u < 0.5 ? u * 2 : 2 - u * 2;  // out and back, so spacing is even
                    arm(v, x, y);
                },
                2 * k, 0.25);
            std::vector<Sample> one(pts.begin(), pts.begin() + k);
            std::reverse(one.begin(), one.end());  // the outer end first: inner cards lie on top
            for (int m = 0; m < k; ++m)
                for (int a = 0; a < arms; ++a) {
                    const double r = 2 * kPi * a / arms;
                    // Turning a point of a stretched spiral: turn the unstretched one.
                    const double ux = one[m].x / 330, uy = one[m].y / 160;
                    const double tx = ux * std::cos(r) - uy * std::sin(r), ty = ux * std::sin(r) + uy * std::cos(r);
                    const double dir = one[m].dir * kPi / 180;
                    const double dx = std::cos(dir) / 330, dy = std::sin(dir) / 160;
                    const double rdx = dx * std::cos(r) - dy * std::sin(r), rdy = dx * std::sin(r) + dy * std::cos(r);
                    Put(d, tx * 330, ty * 160, Snap(std::atan2(rdy * 160, rdx * 330) * 180 / kPi), m);
                }
            out.push_back(d);
        }
    return out;
}

// Flowers: petals pointing out from a centre in two rings, the inner ring on
// top, a card or two across the middle.
void Flower(Design& d, double cx, double cy, double r, int petals, int inner, int centre) {
    for (int i = 0; i < petals; ++i) {
        const double a = 360.0 * i / petals;
        const double t = a * kPi / 180;
        Put(d, cx + r * std::sin(t), cy - r * std::cos(t), Snap(a), 0);
    }
    for (int i = 0; i < inner; ++i) {
        const double a = 360.0 * (i + 0.5) / inner;
        const double t = a * kPi / 180;
        Put(d, cx + r * 0.5 * std::sin(t), cy - r * 0.5 * std::cos(t), Snap(a), 1);
    }
    if (centre >= 1) Put(d, cx, cy, 0, 2);
    if (centre >= 2) Put(d, cx, cy, 90, 3);
}
std::vector<Design> Flowers() {
    std::vector<Design> out;
    for (int petals = 6; petals <= 12; ++petals)
        for (int inner = 0; inner <= petals - 2; inner += 2)
            for (int centre = 0; centre <= 2; ++centre) {
                Design one;
                Flower(one, 0, 0, 125, petals, inner, centre);
                out.push_back(one);
                Design two;
                Flower(two, -180, 0, 110, petals, inner, centre);
                Flower(two, 180, 0, 110, petals, inner, centre);
                out.push_back(two);
                if (petals <= 10) {
                    Design three;
                    Flower(three, -250, 10, 82, petals, inner, centre);
                    Flower(three, 0, -10, 95, petals, inner, centre);
                    Flower(three, 250, 10, 82, petals, inner, centre);
                    out.push_back(three);
                }
            }
    return out;
}

// Stars: rays of cards from a centre, the inner cards of each ray on top,
// with smaller stars at the sides for the larger sizes.
void Star(Design& d, double cx, double cy, double scale, int rays, int perRay, bool hub) {
    for (int m = perRay - 1; m >= 0; --m)
        for (int i = 0; i < rays; ++i) {
            const double a = 360.0 * i / rays;
            const double t = a * kPi / 180;
            const double r = (70 + 55 * m) * scale;
            Put(d, cx + r * std::sin(t), cy - r * std::cos(t) * 0.92, Snap(a), perRay - 1 - m);
        }
    if (hub) {
        Put(d, cx, cy, 0, perRay);
        Put(d, cx, cy, 45, perRay + 1);
    }
}
std::vector<Design> Stars() {
    std::vector<Design> out;
    for (int rays : {5, 6, 8})
        for (int per = 1; per <= 3; ++per)
            for (int side = 0; side <= 2; ++side)
                for (int hub = 0; hub <= 1; ++hub) {
                    Design d;
                    Star(d, 0, 0, per == 3 ? 0.9 : 1.0, rays, per, hub);
                    if (side > 0) {
                        Star(d, -270, 40, 0.6, rays, side, false);
                        Star(d, 270, 40, 0.6, rays, side, false);
                    }
                    out.push_back(d);
                }
    return out;
}

// A butterfly: two wings of cards fanned out from the body, upper wings
// larger, the body a column of cards on top.
std::vector<Design> Butterflies() {
    std::vector<Design> out;
    for (int upper = 3; upper <= 7; ++upper)
        for (int lower = 2; lower <= 5; ++lower)
            for (int rows = 1; rows <= 3; ++rows)
                for (int body = 2; body <= 3; ++body) {
                    Design d;
                    for (int r = 0; r < rows; ++r) {
                        const double rad = 300 - r * 85;
                        const int nu = std::max(2, upper - r), nl = std::max(1, lower - r);
                        for (int i = 0; i < nu; ++i) {
                            const double phi = 30 + (nu == 1 ? 0 : 55.0 * i / (nu - 1));
                            const double t = phi * kPi / 180;
                            PutPair(d, rad * std::sin(t), -rad * std::cos(t) * 0.62 + 10, Snap(phi), r);
                        }
                        for (int i = 0; i < nl; ++i) {
                            const double phi = 112 + (nl == 1 ? 0 : 40.0 * i / (nl - 1));
                            const double t = phi * kPi / 180;
                            PutPair(d, rad * 0.72 * std::sin(t), -rad * 0.72 * std::cos(t) * 0.62 + 10, Snap(phi), r);
                        }
                    }
                    for (int b = 0; b < body; ++b) Put(d, 0, (b - (body - 1) / 2.0) * 70, 0, rows + b);
                    if (d.size() % 2) Put(d, 0, -150, 0, rows + body);  // a head
                    out.push_back(d);
                }
    return out;
}

// A rainbow: arcs of cards pointing out from a centre below, inner arcs on
// top, standing on a row of cards.
std::vector<Design> Arches() {
    std::vector<Design> out;
    for (int arcs = 2; arcs <= 4; ++arcs)
        for (int k0 = 9; k0 <= 17; ++k0)
            for (int base = 0; base <= 2; ++base) {
                Design d;
                for (int b = 0; b < base; ++b) {
                    const int n = 10 - 2 * b;
                    for (int i = 0; i < n; ++i) Put(d, (i - (n - 1) / 2.0) * 76, 150 - 0 * b, 0, 0);
                    break;
                }
                const int layer0 = base > 0 ? 1 : 0;
                for (int a = 0; a < arcs; ++a) {
                    const int k = k0 - 2 * a;
                    const double rx = 320 - a * 78, ry = 250 - a * 62;
                    for (int i = 0; i < k; ++i) {
                        const double phi = -80 + 160.0 * i / (k - 1);
                        const double t = phi * kPi / 180;
                        Put(d, rx * std::sin(t), 120 - ry * std::cos(t), Snap(phi), layer0 + a);
                    }
                }
                if (base == 2) {
                    Put(d, -38, 110, 0, layer0 + arcs);
                    Put(d, 38, 110, 0, layer0 + arcs);
                }
                out.push_back(d);
            }
    return out;
}

// Hands of cards fanned about a point below them; the middle fan on top.
std::vector<Design> Fans() {
    std::vector<Design> out;
    for (int fans = 2; fans <= 5; ++fans)
        for (int k = 5; k <= 16; ++k) {
            Design d;
            const double spread = std::min(150.0, 40.0 + 9.0 * k);
            for (int f = 0; f < fans; ++f) {
                const double cx = (f - (fans - 1) / 2.0) * (fans <= 3 ? 250 : 170);
                const int dist = static_cast<int>(std::fabs(f - (fans - 1) / 2.0) + 0.6);
                const double cy = 150 - dist * 25;
                for (int i = 0; i < k; ++i) {
                    const double a = -spread / 2 + spread * i / (k - 1);
                    const double t = a * kPi / 180;
                    Put(d, cx + 120 * std::sin(t), cy - 120 * std::cos(t), Snap(a), 10 - dist);
                }
            }
            out.push_back(d);
        }
    return out;
}

// Towers: columns of cards stacked downward, tall at the ends and in the
// middle, joined by a wall along the top.
std::vector<Design> Towers() {
    std::vector<Design> out;
    for (int cols = 5; cols <= 9; cols += 2)
        for (int tall = 3; tall <= 8; ++tall)
            for (int wall = 0; wall <= 1; ++wall) {
                Design d;
                for (int c = 0; c < cols; ++c) {
                    const int fromEdge = std::min(c, cols - 1 - c);
                    const int mid = cols / 2;
                    int h = tall - (fromEdge % 2) * 2 - (c == mid ? -1 : 0);
                    h = std::max(2, h);
                    const double x = (c - (cols - 1) / 2.0) * 84;
                    for (int j = 0; j < h; ++j) Put(d, x, 160 - (h - 1 - j) * 36 - (tall - h) * 0, 0, j);
                }
                if (wall)
                    for (int c = 0; c + 1 < cols; ++c)
                        Put(d, (c + 0.5 - (cols - 1) / 2.0) * 84, 150, 0, 20);
                out.push_back(d);
            }
    return out;
}

// Waves: rows of cards riding on sine curves, each card tilted with the slope,
// each lower row lying over the one above.
std::vector<Design> Waves() {
    std::vector<Design> out;
    for (int rows = 2; rows <= 6; ++rows)
        for (int k = 7; k <= 11; ++k)
            for (int alt = 0; alt <= 1; ++alt) {
                Design d;
                for (int r = 0; r < rows; ++r) {
                    const int n = alt && r % 2 ? k - 1 : k;
                    const double y0 = (r - (rows - 1) / 2.0) * 78;
                    for (int i = 0; i < n; ++i) {
                        const double x = (i - (n - 1) / 2.0) * 78;
                        const double ph = x / 330 * 2 * kPi;
                        const double y = y0 + 30 * std::cos(ph);
                        const double slope = -30 * std::sin(ph) * 2 * kPi / 330;
                        Put(d, x, y, Snap(std::atan(slope) * 180 / kPi * 0.9), r);
                    }
                }
                out.push_back(d);
            }
    return out;
}

// A bow tie: two triangles of upright cards pointing at a knot in the middle,
// with a smaller pair of triangles lying on them.
std::vector<Design> BowTies() {
    std::vector<Design> out;
    for (int cols = 3; cols <= 5; ++cols)
        for (int tall = 3; tall <= 4; ++tall)
            for (int second = 0; second <= 2; ++second)
                for (int knot = 0; knot <= 1; ++knot) {
                    Design d;
                    auto wing = [&](int nc, int nt, double step, int layer) {
                        for (int c = 0; c < nc; ++c) {
                            const int h = std::max(1, nt - (nc - 1 - c) * (nt - 1) / std::max(1, nc - 1));
                            const double x = 70 + (nc - 1 - c) * 0 + c * step;
                            const double hs = nt >= 4 ? 104 : 110;
                            for (int j = 0; j < h; ++j) PutPair(d, x, (j - (h - 1) / 2.0) * hs, 0, layer);
                        }
                    };
                    wing(cols, tall, 270.0 / std::max(1, cols - 1) < 80 ? 80 : 270.0 / (cols - 1), 0);
                    if (second) wing(cols - 1, tall - 1, 80, 1);
                    if (second == 2) wing(std::max(1, cols - 3), std::max(1, tall - 2), 80, 2);
                    if (knot) {
                        Put(d, 0, -52, 0, 5);
                        Put(d, 0, 52, 0, 5);
                    }
                    out.push_back(d);
                }
    return out;
}

// ---- Fitting a design into the play area ----
bool InsideArea(const Card& c) {
    double ex, ey;
    Extents(c.angle, ex, ey);
    return c.x - ex >= 0 && c.x + ex <= kAreaW && c.y - ey >= 0 && c.y + ey <= kAreaH;
}

std::vector<Card> Rounded(const std::vector<Card>& cards) {
    std::vector<Card> out = cards;
    for (Card& c : out) c.x = std::round(c.x), c.y = std::round(c.y);
    return out;
}

bool AnyAmbiguous(const std::vector<Card>& cards) {
    for (std::size_t i = 0; i < cards.size(); ++i)
        for (std::size_t j = i + 1; j < cards.size(); ++j)
            if (Ambiguous(cards[i], cards[j])) return true;
    return false;
}

// How a settling resolves a pair of cards that neither keep a visible gap nor
// overlap visibly.
enum class Resolve {
    // As the shape was drawn: cards that reach into each other by more than
    // half a pixel are drawn together, the others parted. Which card covers
    // which (and so the free cards and how the level deals) stays as it was
    // drawn, unless a move reaches a third card.
    AsDrawn,
    // As they look: whichever move is shorter, so a corner that barely
    // touches another card ends up clear of it.
    AsSeen,
};

// Nudges the cards of a design until every two either keep a visible gap or
// overlap visibly: each pair in between is pushed apart or drawn together
// along the direction of least overlap, each card taking half of the move.
// All pairs of a pass move at once, so a mirror-image design stays one.
// Cards stay inside the area. On success the cards hold whole-pixel positions
// that keep the rule; false when they do not settle.
bool Settle(std::vector<Card>& cards, Resolve resolve) {
    constexpr double kSlack = 1.5;  // aimed beyond the limits, so that rounding cannot undo a move
    const std::size_t n = cards.size();
    std::vector<double> mx(n), my(n);
    for (int pass = 0; pass < 300; ++pass) {
        std::vector<Card> whole = Rounded(cards);
        if (!AnyAmbiguous(whole) && std::all_of(whole.begin(), whole.end(), InsideArea)) {
            cards = std::move(whole);
            return true;
        }
        std::fill(mx.begin(), mx.end(), 0.0);
        std::fill(my.begin(), my.end(), 0.0);
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 1; j < n; ++j) {
                const Contact c = Penetration(cards[i], cards[j]);
                if (c.depth <= -kMinGap - kSlack || c.depth >= kMinDepth + kSlack) continue;
                const bool part =
                    resolve == Resolve::AsDrawn ? c.depth <= 0.5 : c.depth + kMinGap < kMinDepth - c.depth;
                const double move = (c.depth - (part ? -kMinGap - kSlack : kMinDepth + kSlack)) / 2;  // > 0: apart
                mx[i] -= c.ux * move, my[i] -= c.uy * move;
                mx[j] += c.ux * move, my[j] += c.uy * move;
            }
        for (std::size_t i = 0; i < n; ++i) {
            double ex, ey;
            Extents(cards[i].angle, ex, ey);
            cards[i].x = std::clamp(cards[i].x + mx[i], ex + 0.5, kAreaW - ex - 0.5);
            cards[i].y = std::clamp(cards[i].y + my[i], ey + 0.5, kAreaH - ey - 0.5);
        }
    }
    return false;
}

struct Fitted {
    std::vector<Card> exact;  // file order, positions before settling
    std::vector<Card> cards;  // settled as drawn (empty when that fails): whole pixels, file order
    double scale = 1;
};

// Shrinks the design about its middle (positions only, never the cards) until
// every turned card lies inside the area with a pixel to spare, centres it,
// puts the cards in layer order and settles them as drawn.
Fitted Fit(Design d) {
    std::stable_sort(d.begin(), d.end(), [](const Card& a, const Card& b) { return a.layer < b.layer; });
    auto box = [&](double s, double& x0, double& y0, double& x1, double& y1) {
        x0 = y0 = 1e9, x1 = y1 = -1e9;
        for (const Card& c : d) {
            double ex, ey;
            Extents(c.angle, ex, ey);
            x0 = std::min(x0, c.x * s - ex), x1 = std::max(x1, c.x * s + ex);
            y0 = std::min(y0, c.y * s - ey), y1 = std::max(y1, c.y * s + ey);
        }
    };
    auto fits = [&](double s) {
        double x0, y0, x1, y1;
        box(s, x0, y0, x1, y1);
        return x1 - x0 <= kAreaW - 4 && y1 - y0 <= kAreaH - 4;
    };
    double s = 1;
    if (!fits(1)) {
        double lo = 0, hi = 1;
        for (int i = 0; i < 40; ++i) (fits((lo + hi) / 2) ? lo : hi) = (lo + hi) / 2;
        s = lo;
    }
    double x0, y0, x1, y1;
    box(s, x0, y0, x1, y1);
    const double ox = kAreaW / 2 - (x0 + x1) / 2, oy = kAreaH / 2 - (y0 + y1) / 2;
    Fitted f;
    f.scale = s;
    for (const Card& c : d) {
        Card out = c;
        out.x = c.x * s + ox;
        out.y = c.y * s + oy;
        out.angle = NormAngle(std::round(c.angle));
        f.exact.push_back(out);
    }
    f.cards = f.exact;
    if (!Settle(f.cards, Resolve::AsDrawn)) f.cards.clear();
    return f;
}

// Cards no later card overlaps (by rectangle, which is never less than the
// real shape's overlap: a card free here is free in the game).
std::vector<bool> Covered(const std::vector<Card>& cards) {
    std::vector<bool> covered(cards.size(), false);
    for (std::size_t i = 0; i < cards.size(); ++i)
        for (std::size_t j = i + 1; j < cards.size() && !covered[i]; ++j)
            if (RectsOverlap(cards[i], cards[j])) covered[i] = true;
    return covered;
}
int FreeCount(const std::vector<Card>& cards) {
    const auto cov = Covered(cards);
    return static_cast<int>(std::count(cov.begin(), cov.end(), false));
}

// ---- Can a Matching level be dealt? ----
// The game deals a level bottom up, a pair at a time, each card on a place
// whose covered cards are all dealt, or now and then into the stock; when it
// finds no place for a card it starts again. A level whose last places form a
// single stack starts again nearly every time. This plays the same dealing
// with a fixed little random source, `seeds` times over, and tells how many
// runs succeed; only levels that succeed often are kept.
struct Lcg {
    std::uint32_t s;
    int Next(int lo, int hi) {
        s = s * 1664525u + 1013904223u;
        return lo + static_cast<int>((s >> 8) % static_cast<std::uint32_t>(hi - lo + 1));
    }
};
int Dealt(const std::vector<Card>& cards, std::uint32_t seeds) {
    const int n = static_cast<int>(cards.size()), total = 52 * ((n + 51) / 52);
    std::vector<std::vector<int>> below(cards.size());
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < i; ++j)
            if (RectsOverlap(cards[i], cards[j])) below[i].push_back(j);
    int dealtOk = 0;
    for (std::uint32_t seed = 1; seed <= seeds; ++seed) {
        Lcg rng{seed * 2654435761u};
        std::vector<char> filled(cards.size(), 0), open(cards.size(), 0);
        int placed = 0, dealt = 0;
        bool failed = false;
        auto place = [&](int avoid) {  // -1 the stock, -2 no place found
            if (total - dealt > n - placed && rng.Next(0, 3) == 3) return -1;
            for (int t = 0; t <= 100; ++t) {
                const int i = rng.Next(0, n - 1);
                if (filled[i] || i == avoid) continue;
                if (std::all_of(below[i].begin(), below[i].end(), [&](int j) { return open[j] != 0; })) return i;
            }
            return -2;
        };
        while (placed < n && !failed) {
            const int a = place(-1);
            if (a == -2) failed = true;
            if (failed) break;
            if (a >= 0) filled[a] = 1, ++placed;
            ++dealt;
            const int b = place(a);
            if (b == -2) failed = true;
            if (failed) break;
            if (b >= 0) filled[b] = 1, ++placed;
            ++dealt;
            if (a >= 0) open[a] = 1;
            if (b >= 0) open[b] = 1;
        }
        dealtOk += !failed;
    }
    return dealtOk;
}

// The chosen shape settled as it looks (see Resolve), when that still leaves
// two cards free and deals often, or at least as often as the shape settled
// as drawn; else settled as drawn.
std::vector<Card> AsSeen(const Fitted& f) {
    std::vector<Card> seen = f.exact;
    if (!Settle(seen, Resolve::AsSeen) || FreeCount(seen) < 2) return f.cards;
    constexpr std::uint32_t kRuns = 100;
    return Dealt(seen, kRuns) >= std::min(Dealt(f.cards, kRuns), 30) ? seen : f.cards;
}

// ---- Matching levels ----
int MatchingTarget(int level) {  // 1-based
    if (level <= 72) return 24 + 2 * static_cast<int>(std::lround((level - 1) * 14.0 / 71.0));
    static const int big[8] = {54, 56, 58, 62, 64, 68, 72, 76};
    return big[level - 73];
}

std::vector<std::vector<Design>> MatchingFamilies() {
    // The later families of this list also make the largest levels.
    std::vector<std::vector<Design>> f;
    f.push_back(Nested(Ellipse, 310, 150, 1, {1.0, 0.64, 0.3}, 10, 22, false));  // rings
    f.push_back(Nested(Heart, 190, 190, 1, {1.0, 0.66, 0.34}, 10, 30, false));   // hearts
    f.push_back(Nested(Rhombus, 320, 155, 0, {1.0, 0.62, 0.28}, 12, 26, true));  // diamonds
    f.push_back(Nested(Clover, 260, 200, 2, {1.0, 0.66, 0.34}, 10, 30, true));   // clovers
    f.push_back(Nested(Lens, 320, 150, 1, {1.0, 0.62, 0.28}, 10, 24, true));     // eyes
    f.push_back(Waves());
    f.push_back(BowTies());
    f.push_back(Stars());
    f.push_back(Arches());
    f.push_back(Butterflies());
    f.push_back(Fans());
    f.push_back(Flowers());
    f.push_back(Towers());
    f.push_back(Nested(Squircle, 330, 155, 0, {1.0, 0.64, 0.3}, 12, 26, false));  // frames
    f.push_back(Pyramids());
    f.push_back(Spirals());
    return f;
}

std::vector<std::vector<Card>> MatchingLevels() {
    auto families = MatchingFamilies();
    const int count = static_cast<int>(families.size());
    std::vector<std::vector<bool>> used(families.size());
    for (std::size_t i = 0; i < families.size(); ++i) used[i].assign(families[i].size(), false);
    // The unused size of a family nearest the target count (within a few
    // cards) that fits, leaves two cards free and deals; -1 when none does.
    // A shape squeezed to fit costs a little more.
    auto pick = [&](int fam, int target, Fitted& bestFit) {
        std::vector<std::size_t> order(families[fam].size());
        for (std::size_t v = 0; v < order.size(); ++v) order[v] = v;
        auto gap = [&](std::size_t v) { return std::abs(static_cast<int>(families[fam][v].size()) - target); };
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return gap(a) < gap(b); });
        int best = -1;
        double bestCost = 1e9;
        for (std::size_t v : order) {
            const int n = static_cast<int>(families[fam][v].size());
            if (used[fam][v] || n % 2 || n < 2) continue;
            if (gap(v) > bestCost || gap(v) > 6) break;
            Fitted f = Fit(families[fam][v]);
            const double cost = gap(v) + (f.scale < 0.8 ? (0.8 - f.scale) * 40 : 0);
            if (cost >= bestCost - 1e-9 || f.cards.empty() || FreeCount(f.cards) < 2 || Dealt(f.cards, 10) < 3) continue;
            bestCost = cost, best = static_cast<int>(v), bestFit = f;
        }
        return best;
    };
    std::vector<std::vector<Card>> levels;
    for (int level = 1; level <= 80; ++level) {
        const int target = MatchingTarget(level);
        // The level's own family, or the next one that has a size that suits.
        int fam = 0, best = -1;
        Fitted fit;
        for (int step = 0; step < count && best < 0; ++step) {
            fam = (level - 1 + step) % count;
            best = pick(fam, target, fit);
        }
        if (best < 0) {
            std::fprintf(stderr, "layoutgen: no shape for matching level %d (%d cards)\n", level, target);
            return {};
        }
        used[fam][static_cast<std::size_t>(best)] = true;
        levels.push_back(AsSeen(fit));
    }
    return levels;
}

// ---- Tri Peaks levels ----
// A level is rows of cards from the top of the table down; a card stands on a
// grid of half-card columns 0-18 (ten cards fill a row), so a card overlaps
// the cards of the row above in its own column and the two beside it.
using Rows = std::vector<std::vector<int>>;

std::vector<int> Span(int from, int to) {  // every other column from..to
    std::vector<int> r;
    for (int c = from; c <= to; c += 2) r.push_back(c);
    return r;
}
// Peaks with their tips in the given columns, `height` rows tall.
Rows Peaks(std::vector<int> tips, int height) {
    Rows rows;
    for (int j = 0; j < height; ++j) {
        std::vector<int> row;
        for (int c = 0; c <= 18; ++c)
            for (int t : tips)
                if (std::abs(c - t) <= j && (c - t - j) % 2 == 0) {
                    row.push_back(c);
                    break;
                }
        rows.push_back(row);
    }
    return rows;
}
Rows operator+(Rows a, const Rows& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
Rows Row(std::vector<int> r) { return Rows{std::move(r)}; }
std::vector<Rows> TripeaksShapes() {
    std::vector<Rows> s;
    // 1-8: the mountains
    s.push_back(Peaks({3, 9, 15}, 4));                            // three peaks, 28
    s.push_back(Peaks({4, 14}, 5));                               // two peaks, 30
    s.push_back(Peaks({9}, 7));                                   // one great peak, 28
    s.push_back(Peaks({3, 7, 11, 15}, 3) + Row(Span(0, 18)));     // four peaks, 31
    s.push_back(Peaks({1, 5, 9, 13, 17}, 3));                     // five peaks, 24
    s.push_back(Peaks({5, 13}, 4) + Row(Span(1, 17)));            // twin hills, 29
    s.push_back(Peaks({2, 9, 16}, 3) + Row(Span(0, 18)));         // three sharp peaks, 28
    s.push_back(Peaks({6, 12}, 4) + Row(Span(1, 17)));            // near peaks, 29
    // 9-16: towers, diamonds, crowns
    s.push_back(Rows{{1, 9, 17}, {1, 9, 17}, {1, 9, 17}, {0, 2, 8, 10, 16, 18}, Span(1, 17)});  // three towers, 24
    s.push_back(Rows{{9}, {8, 10}, {7, 9, 11}, {6, 8, 10, 12}, {5, 7, 9, 11, 13}, {6, 8, 10, 12}, {7, 9, 11},
                     {8, 10}});                                   // diamond, 24
    s.push_back(Rows{{1, 9, 17}, {0, 2, 5, 8, 10, 13, 16, 18}, Span(1, 17), Span(0, 18)});  // crown, 30
    s.push_back(Rows{{3, 15}, {2, 4, 14, 16}, {1, 3, 5, 13, 15, 17}, {2, 4, 6, 12, 14, 16}, {3, 5, 13, 15},
                     {4, 14}});                                   // twin diamonds, 24
    s.push_back(Rows{Span(4, 14), Span(3, 15), Span(2, 16), Span(1, 17)});  // ridge, 30
    s.push_back(Rows{Span(0, 18), {1, 3, 5, 13, 15, 17}, {2, 4, 14, 16}, {3, 15}});  // valley, 22
    s.push_back(Rows{{0, 18}, {1, 17}, {0, 2, 16, 18}, {1, 3, 9, 15, 17}, {0, 2, 4, 8, 10, 14, 16, 18},
                     {1, 3, 5, 7, 11, 13, 15, 17}});              // gate, 28
    s.push_back(Rows{{5, 9, 13}, {5, 9, 13}, {4, 6, 8, 10, 12, 14}, {3, 5, 7, 11, 13, 15}, Span(2, 16)});  // castle, 26
    // 17-24: more mountains and shapes
    s.push_back(Peaks({2, 8, 10, 16}, 3) + Row(Span(1, 17)));     // four peaks paired, 29
    s.push_back(Rows{{9}, {8, 10}, {7, 9, 11}, {6, 8, 10, 12}, Span(1, 17), Span(0, 18)});  // arrowhead, 29
    s.push_back(Rows{{0, 6, 12, 18}, {1, 5, 7, 11, 13, 17}, {0, 2, 4, 6, 8, 10, 12, 14, 16, 18}, Span(3, 15)});  // zigzag, 27
    s.push_back(Rows{{3, 9, 15}, {3, 9, 15}, {2, 4, 8, 10, 14, 16}, Span(1, 17), Span(0, 18)});  // three spires, 31
    s.push_back(Rows{{4, 14}, {3, 5, 9, 13, 15}, {2, 4, 6, 8, 10, 12, 14, 16}, Span(3, 15), Span(4, 14)});  // two horns, 28
    s.push_back(Rows{{1, 17}, {2, 16}, {3, 9, 15}, {2, 4, 8, 10, 14, 16}, Span(1, 17)});  // horns and peak, 22
    s.push_back(Rows{{9}, {9}, {8, 10}, {7, 9, 11}, {4, 6, 8, 10, 12, 14}, Span(1, 17), Span(0, 18)});  // spire, 33 -> see below
    s.push_back(Rows{Span(2, 16), {1, 3, 15, 17}, {0, 2, 4, 14, 16, 18}, {1, 3, 5, 13, 15, 17}});  // wings, 24
    // 25-28: five-peak and wide shapes
    s.push_back(Peaks({0, 6, 12, 18}, 3) + Row(Span(1, 17)));     // sawtooth, 29
    s.push_back(Rows{{3, 15}, {2, 4, 9, 14, 16}, {1, 3, 5, 8, 10, 13, 15, 17}, Span(0, 18)});  // two peaks and a knoll, 25
    s.push_back(Rows{{9}, {4, 8, 10, 14}, {3, 5, 7, 9, 11, 13, 15}, Span(2, 16), Span(3, 15)});  // pagoda, 27
    s.push_back(Rows{{0, 18}, {1, 9, 17}, {2, 8, 10, 16}, {3, 7, 9, 11, 15}, Span(4, 14)});  // bowl, 21
    // 29-32: two decks
    s.push_back(Peaks({3, 9, 15}, 4) + Row(Span(1, 17)) + Row(Span(0, 18)) + Row(Span(1, 17)));  // great three peaks, 56
    s.push_back(Peaks({1, 5, 9, 13, 17}, 4) + Row(Span(0, 18)) + Row(Span(1, 17)) + Row(Span(0, 18)));  // range, 62
    s.push_back(Rows{Span(5, 13), Span(4, 14), Span(3, 15), Span(2, 16), Span(1, 17), Span(0, 18), Span(1, 17),
                     Span(2, 16), Span(3, 15)});                  // big diamond, 67
    s.push_back(Rows{{1, 5, 9, 13, 17}, {1, 5, 9, 13, 17}, Span(0, 18), Span(1, 17), Span(0, 18), Span(1, 17),
                     Span(0, 18), Span(1, 17)});                  // fortress, 67
    return s;
}

std::vector<std::vector<Card>> TripeaksLevels() {
    std::vector<std::vector<Card>> levels;
    for (const Rows& rows : TripeaksShapes()) {
        const int n = static_cast<int>(rows.size());
        const double step = n <= 1 ? 0 : std::min(56.0, std::floor((kAreaH - 2 - kCardH) / (n - 1)));
        int lo = 18, hi = 0;
        for (const auto& r : rows)
            for (int c : r) lo = std::min(lo, c), hi = std::max(hi, c);
        const double x0 = kAreaW / 2 - (lo + hi) / 2.0 * 37;
        const double y0 = kAreaH / 2 - (n - 1) * step / 2;
        std::vector<Card> cards;
        for (int j = 0; j < n; ++j)
            for (int c : rows[j]) cards.push_back({std::round(x0 + c * 37), std::round(y0 + j * step), 0, j});
        levels.push_back(cards);
    }
    return levels;
}

// ---- Output ----
std::string LayoutText(const std::vector<Card>& cards) {
    std::string out = "Tarnwick Card Layout\r\n";
    for (const Card& c : cards) {
        char line[96];
        std::snprintf(line, sizeof line, "%d,%d,%#.9g\r\n", static_cast<int>(c.x), static_cast<int>(c.y),
                      static_cast<double>(static_cast<float>(c.angle)));
        out += line;
    }
    return out;
}

bool WriteFile(const std::string& path, const std::string& data) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(data.data(), static_cast<std::streamsize>(data.size()));
    file.close();
    return static_cast<bool>(file);
}

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// Every level as a thumbnail on the table's green: free cards light, covered
// cards darker, each labelled with its number and card count.
bool ContactSheet(const std::string& path, const std::vector<std::vector<Card>>& matching,
                  const std::vector<std::vector<Card>>& tripeaks) {
    constexpr double kScale = 0.32;
    constexpr int kPerRow = 8, kPad = 8, kLabel = 16;
    const int tw = static_cast<int>(kAreaW * kScale), th = static_cast<int>(kAreaH * kScale);
    const int mRows = (static_cast<int>(matching.size()) + kPerRow - 1) / kPerRow;
    const int tRows = (static_cast<int>(tripeaks.size()) + kPerRow - 1) / kPerRow;
    const int w = kPerRow * (tw + kPad) + kPad, h = (mRows + tRows) * (th + kLabel + kPad) + kPad + 20;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.07, 0.20, 0.11);
    cairo_paint(cr);
    auto draw = [&](const std::vector<Card>& cards, int index, int row0, const char* prefix) {
        const int col = index % kPerRow, row = row0 + index / kPerRow;
        const double ox = kPad + col * (tw + kPad), oy = kPad + row * (th + kLabel + kPad) + (row0 ? 20 : 0);
        cairo_set_source_rgb(cr, 0.10, 0.40, 0.20);
        cairo_rectangle(cr, ox, oy + kLabel, tw, th);
        cairo_fill(cr);
        char label[48];
        std::snprintf(label, sizeof label, "%s %03d  (%zu)", prefix, index + 1, cards.size());
        cairo_set_source_rgb(cr, 0.92, 0.92, 0.85);
        cairo_select_font_face(cr, "sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 11);
        cairo_move_to(cr, ox + 2, oy + 12);
        cairo_show_text(cr, label);
        const auto covered = Covered(cards);
        for (std::size_t i = 0; i < cards.size(); ++i) {
            const Card& c = cards[i];
            cairo_save(cr);
            cairo_translate(cr, ox + c.x * kScale, oy + kLabel + c.y * kScale);
            cairo_rotate(cr, c.angle * kPi / 180);
            RoundRect(cr, -kCardW / 2 * kScale, -kCardH / 2 * kScale, kCardW * kScale, kCardH * kScale, 2);
            if (covered[i])
                cairo_set_source_rgb(cr, 0.55, 0.52, 0.45);
            else
                cairo_set_source_rgb(cr, 0.99, 0.97, 0.90);
            cairo_fill_preserve(cr);
            cairo_set_source_rgb(cr, 0.15, 0.15, 0.12);
            cairo_set_line_width(cr, 0.8);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
    };
    for (std::size_t i = 0; i < matching.size(); ++i) draw(matching[i], static_cast<int>(i), 0, "Matching");
    for (std::size_t i = 0; i < tripeaks.size(); ++i) draw(tripeaks[i], static_cast<int>(i), mRows, "Tri Peaks");
    cairo_surface_flush(surface);
    datakit::RgbaImage img;
    img.width = w, img.height = h;
    img.pixels.resize(static_cast<std::size_t>(w) * h * 4);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(data + y * stride)[x];
            std::uint8_t* d = &img.pixels[(static_cast<std::size_t>(y) * w + x) * 4];
            d[0] = (p >> 16) & 0xff, d[1] = (p >> 8) & 0xff, d[2] = p & 0xff, d[3] = 255;
        }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return datakit::WritePng(path, img);
}

// The rules every shipped level keeps; a broken shape stops the build.
bool Check(const char* game, int level, const std::vector<Card>& cards, bool matching) {
    const int n = static_cast<int>(cards.size());
    auto fail = [&](const char* why) {
        std::fprintf(stderr, "layoutgen: %s level %d (%d cards): %s\n", game, level, n, why);
        return false;
    };
    for (const Card& c : cards)
        if (!InsideArea(c)) return fail("a card lies outside the play area");
    for (std::size_t i = 0; i < cards.size(); ++i)
        for (std::size_t j = i + 1; j < cards.size(); ++j)
            if (Ambiguous(cards[i], cards[j])) return fail("two cards neither clear of each other nor visibly overlapping");
    if (FreeCount(cards) < 2) return fail("fewer than two free cards");
    if (matching && (n % 2 || n == 0)) return fail("an odd number of cards");
    if (!matching) {
        if (n == 0 || n % 52 == 0 || n % 52 == 51) return fail("a card count no deal can win");
        if (n <= 52 && 52 - n < 20) return fail("a stock of fewer than 20 cards");
        std::vector<int> perRow(1000, 0);
        for (const Card& c : cards)
            if (++perRow[static_cast<std::size_t>(c.y)] > 10) return fail("more than ten cards in a row");
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATA_DIR CONTACT_SHEET\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    const auto matching = MatchingLevels();
    const auto tripeaks = TripeaksLevels();
    if (matching.size() != 80 || tripeaks.size() != 32) return 1;
    bool ok = true;
    std::error_code ec;
    std::filesystem::create_directories(dir + "/layouts/matching", ec);
    std::filesystem::create_directories(dir + "/layouts/tripeaks", ec);
    auto write = [&](const char* game, const char* folder, const std::vector<std::vector<Card>>& levels,
                     bool isMatching) {
        for (std::size_t i = 0; i < levels.size(); ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "%03zu.layout", i + 1);
            ok = Check(game, static_cast<int>(i + 1), levels[i], isMatching) && ok;
            if (!WriteFile(dir + "/layouts/" + folder + "/" + name, LayoutText(levels[i]))) {
                std::fprintf(stderr, "layoutgen: cannot write %s/%s\n", folder, name);
                ok = false;
            }
        }
    };
    write("matching", "matching", matching, true);
    write("tri peaks", "tripeaks", tripeaks, false);
    if (!ContactSheet(argv[2], matching, tripeaks)) {
        std::fprintf(stderr, "layoutgen: cannot write %s\n", argv[2]);
        ok = false;
    }
    return ok ? 0 : 1;
}
