// The standard Matching and Tri Peaks levels: each file is a well-formed
// layout, its card count suits its game, every card lies inside the play area
// and at least two cards are free. Covering is worked out here on its own,
// pixel by pixel from the card art's alpha, each card turned by its angle.
// No contact is ambiguous: two cards either keep a visible gap between them
// or overlap visibly, so a card that looks free is free.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "tools/datakit/image_io.h"

namespace fs = std::filesystem;

namespace {

fs::path BuildDir() {
    const char* env = std::getenv("TARNWICK_BUILD_DIR");
    return env && *env ? fs::path(env) : fs::path(TARNWICK_DATA_FOLDER);
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The play area in file coordinates, and the solid part of a card.
constexpr int kAreaW = 750, kAreaH = 415;

struct Shape {
    int w = 0, h = 0;
    std::vector<bool> solid;  // alpha of 128 or more
    bool At(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && solid[std::size_t(y) * w + x]; }
};

Shape CardShape() {
    datakit::RgbaImage img;
    EXPECT_TRUE(datakit::ReadPng((BuildDir() / "data/graphics/cardback1.png").string(), img));
    Shape s;
    s.w = img.width, s.h = img.height;
    s.solid.resize(std::size_t(s.w) * s.h);
    for (std::size_t i = 0; i < s.solid.size(); ++i) s.solid[i] = img.pixels[i * 4 + 3] >= 128;
    return s;
}

struct Card {
    int x = 0, y = 0;
    double angle = 0;
};

// The pixels a card covers on the table: its picture centred on its position
// and turned clockwise by its angle; a pixel counts when its centre falls on a
// solid pixel of the picture.
struct Footprint {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // box [x0, x1) x [y0, y1)
    std::vector<bool> on;
    bool At(int x, int y) const {
        return x >= x0 && y >= y0 && x < x1 && y < y1 && on[std::size_t(y - y0) * (x1 - x0) + (x - x0)];
    }
};

Footprint Place(const Card& c, const Shape& s) {
    const double r = c.angle * M_PI / 180.0, cs = std::cos(r), sn = std::sin(r);
    const double hw = s.w / 2.0, hh = s.h / 2.0;
    const double ex = hw * std::fabs(cs) + hh * std::fabs(sn), ey = hw * std::fabs(sn) + hh * std::fabs(cs);
    Footprint f;
    f.x0 = int(std::floor(c.x - ex)) - 1, f.x1 = int(std::ceil(c.x + ex)) + 1;
    f.y0 = int(std::floor(c.y - ey)) - 1, f.y1 = int(std::ceil(c.y + ey)) + 1;
    f.on.assign(std::size_t(f.x1 - f.x0) * (f.y1 - f.y0), false);
    for (int y = f.y0; y < f.y1; ++y)
        for (int x = f.x0; x < f.x1; ++x) {
            const double dx = x + 0.5 - c.x, dy = y + 0.5 - c.y;
            const double lx = cs * dx + sn * dy + hw, ly = -sn * dx + cs * dy + hh;
            if (lx >= 0 && ly >= 0 && s.At(int(lx), int(ly))) f.on[std::size_t(y - f.y0) * (f.x1 - f.x0) + (x - f.x0)] = true;
        }
    return f;
}

bool Touch(const Footprint& a, const Footprint& b) {
    const int x0 = std::max(a.x0, b.x0), x1 = std::min(a.x1, b.x1);
    const int y0 = std::max(a.y0, b.y0), y1 = std::min(a.y1, b.y1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (a.At(x, y) && b.At(x, y)) return true;
    return false;
}

// How deep two turned card rectangles (w x h, centred on their positions)
// reach into each other along the direction that parts them soonest: the
// separating-axis test over the four edge directions. Positive when they share
// area; otherwise minus the widest gap between them along those directions.
double Depth(const Card& a, const Card& b, double w, double h) {
    const double ra = a.angle * M_PI / 180.0, rb = b.angle * M_PI / 180.0;
    const double axes[4][2] = {{std::cos(ra), std::sin(ra)},
                               {-std::sin(ra), std::cos(ra)},
                               {std::cos(rb), std::sin(rb)},
                               {-std::sin(rb), std::cos(rb)}};
    const double dx = b.x - a.x, dy = b.y - a.y;
    double least = 1e9;
    for (const auto& u : axes) {
        // Half the extent of each card along u.
        const double ea = w / 2 * std::fabs(axes[0][0] * u[0] + axes[0][1] * u[1]) +
                          h / 2 * std::fabs(axes[1][0] * u[0] + axes[1][1] * u[1]);
        const double eb = w / 2 * std::fabs(axes[2][0] * u[0] + axes[2][1] * u[1]) +
                          h / 2 * std::fabs(axes[3][0] * u[0] + axes[3][1] * u[1]);
        least = std::min(least, ea + eb - std::fabs(dx * u[0] + dy * u[1]));
    }
    return least;
}

// A contact the eye can read: cards that overlap reach at least 8 px into
// each other; cards that do not keep at least 2 px of table between them
// (the gap of two Tri Peaks cards side by side). Anything in between is a
// touch of a few pixels, which the pixel-exact cover test counts while the
// player sees two cards lying side by side.
constexpr double kMinDepth = 8, kMinGap = 2;
bool Readable(double depth) { return depth >= kMinDepth - 1e-6 || depth <= -kMinGap + 1e-6; }

// Parses a layout as written by the game: header, then X,Y,ANGLE lines, every
// line ending in CR LF, angles in nine significant digits.
std::vector<Card> ReadLayout(const fs::path& p) {
    const std::string raw = ReadFile(p);
    std::vector<Card> cards;
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < raw.size()) {
        const std::size_t end = raw.find("\r\n", at);
        EXPECT_NE(end, std::string::npos) << p << ": the last line ends without CR LF";
        if (end == std::string::npos) break;
        lines.push_back(raw.substr(at, end - at));
        at = end + 2;
    }
    EXPECT_FALSE(lines.empty()) << p;
    if (lines.empty()) return cards;
    EXPECT_EQ(lines[0], "Tarnwick Card Layout") << p;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        EXPECT_EQ(l.find_first_not_of("0123456789-.,e+"), std::string::npos) << p << ": " << l;
        Card c;
        char angle[40] = {};
        int used = 0;
        const bool ok = std::sscanf(l.c_str(), "%d,%d,%39[^,]%n", &c.x, &c.y, angle, &used) == 3 &&
                        std::size_t(used) == l.size();
        EXPECT_TRUE(ok) << p << ": " << l;
        if (!ok) continue;
        c.angle = std::strtod(angle, nullptr);
        char again[40];
        std::snprintf(again, sizeof again, "%#.9g", double(float(c.angle)));
        EXPECT_STREQ(angle, again) << p << ": " << l;
        cards.push_back(c);
    }
    return cards;
}

struct Level {
    std::string name;
    std::vector<Card> cards;
};

std::vector<Level> ReadLevels(const std::string& game, int count) {
    std::vector<Level> levels;
    for (int i = 1; i <= count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%03d.layout", i);
        const fs::path p = BuildDir() / "layouts" / game / name;
        EXPECT_TRUE(fs::is_regular_file(p)) << p;
        levels.push_back({game + "/" + name, ReadLayout(p)});
    }
    // Nothing more than the numbered levels lies there.
    int files = 0;
    for (const auto& e : fs::directory_iterator(BuildDir() / "layouts" / game)) files += e.is_regular_file();
    EXPECT_EQ(files, count) << game;
    return levels;
}

// Every card inside the play area, whole outline and solid pixels, and at
// least two cards no later card touches.
void CheckPlacement(const Level& level, const Shape& shape) {
    std::vector<Footprint> prints;
    for (const Card& c : level.cards) {
        const double r = c.angle * M_PI / 180.0;
        const double ex = shape.w / 2.0 * std::fabs(std::cos(r)) + shape.h / 2.0 * std::fabs(std::sin(r));
        const double ey = shape.w / 2.0 * std::fabs(std::sin(r)) + shape.h / 2.0 * std::fabs(std::cos(r));
        EXPECT_TRUE(c.x - ex >= -1e-6 && c.x + ex <= kAreaW + 1e-6 && c.y - ey >= -1e-6 && c.y + ey <= kAreaH + 1e-6)
            << level.name << ": card at " << c.x << "," << c.y << " turned " << c.angle << " leaves the area";
        prints.push_back(Place(c, shape));
        const Footprint& f = prints.back();
        for (int y = f.y0; y < f.y1; ++y)
            for (int x = f.x0; x < f.x1; ++x)
                if (f.At(x, y)) {
                    ASSERT_TRUE(x >= 0 && y >= 0 && x < kAreaW && y < kAreaH) << level.name;
                }
    }
    // Every contact readable, and the pixel test (what the game uses) agreeing
    // with the rectangles on every pair.
    int ambiguous = 0;
    for (std::size_t i = 0; i < prints.size(); ++i)
        for (std::size_t j = i + 1; j < prints.size(); ++j) {
            const Card &a = level.cards[i], &b = level.cards[j];
            const double depth = Depth(a, b, shape.w, shape.h);
            if (!Readable(depth) && ++ambiguous <= 3)
                ADD_FAILURE() << level.name << ": cards " << i + 1 << " (" << a.x << "," << a.y << " turned " << a.angle
                              << ") and " << j + 1 << " (" << b.x << "," << b.y << " turned " << b.angle
                              << ") reach " << depth << " px into each other";
            EXPECT_EQ(Touch(prints[i], prints[j]), depth > 0) << level.name << ": cards " << i + 1 << " and " << j + 1;
        }
    EXPECT_EQ(ambiguous, 0) << level.name << ": pairs of cards that barely touch or barely keep apart";
    int free = 0;
    for (std::size_t i = 0; i < prints.size(); ++i) {
        bool covered = false;
        for (std::size_t j = i + 1; j < prints.size() && !covered; ++j) covered = Touch(prints[i], prints[j]);
        free += !covered;
    }
    EXPECT_GE(free, 2) << level.name;
}

TEST(LayoutSet, OverlapFollowsTheSolidPixelsOfTurnedCards) {
    const Shape s = CardShape();
    ASSERT_EQ(s.w, 72);
    ASSERT_EQ(s.h, 100);
    struct Case {
        Card a, b;
        bool touch;
    } cases[] = {
        {{100, 100, 0}, {171, 100, 0}, true},    // one column shared
        {{100, 100, 0}, {172, 100, 0}, false},   // side by side
        {{100, 100, 0}, {100, 199, 0}, true},
        {{100, 100, 0}, {100, 200, 0}, false},
        {{100, 100, 0}, {170, 198, 0}, false},   // rounded corners miss each other
        {{100, 100, 90}, {185, 100, 0}, true},   // a turned card reaches 50 px aside
        {{100, 100, 90}, {187, 100, 0}, false},
        {{100, 100, 45}, {100, 100, 315}, true},
        {{654, 142, 225}, {545, 158, 220}, true},  // corners 3 px deep
    };
    for (const auto& c : cases)
        EXPECT_EQ(Touch(Place(c.a, s), Place(c.b, s)), c.touch)
            << c.a.x << "," << c.a.y << "@" << c.a.angle << " / " << c.b.x << "," << c.b.y << "@" << c.b.angle;
}

TEST(LayoutSet, ContactDepthIsMeasuredAlongTheDirectionThatPartsTheCardsSoonest) {
    struct Case {
        Card a, b;
        double depth;
        bool readable;
    } cases[] = {
        {{100, 100, 0}, {172, 100, 0}, 0, false},     // edges meet
        {{100, 100, 0}, {174, 100, 0}, -2, true},     // a Tri Peaks row
        {{100, 100, 0}, {164, 100, 0}, 8, true},
        {{100, 100, 0}, {166, 160, 0}, 6, false},     // a corner 6 px deep
        {{100, 100, 0}, {100, 156, 0}, 44, true},     // a Tri Peaks row on the one above
        {{100, 100, 90}, {186, 100, 0}, 0, false},    // a turned card reaches 50 px aside
        {{100, 100, 180}, {100, 100, 0}, 72, true},   // one on the other: 72 px to part them sideways
        {{100, 100, 45}, {152, 152, 45}, 72 - 104 * M_SQRT1_2, false},  // side by side, turned: 1.5 px apart
        {{100, 100, 45}, {160, 160, 45}, 72 - 120 * M_SQRT1_2, true},
        {{654, 142, 225}, {545, 158, 220}, 3.0066, false},  // corners that touch (once on level 001)
    };
    for (const auto& c : cases) {
        const double depth = Depth(c.a, c.b, 72, 100);
        EXPECT_NEAR(depth, c.depth, 1e-3) << c.a.x << "," << c.a.y << "@" << c.a.angle << " / " << c.b.x << ","
                                          << c.b.y << "@" << c.b.angle;
        EXPECT_NEAR(Depth(c.b, c.a, 72, 100), depth, 1e-6);
        EXPECT_EQ(Readable(depth), c.readable) << depth;
    }
}

TEST(LayoutSet, MatchingLevelsGrowInEvenCountsAndFitThePlayArea) {
    const Shape shape = CardShape();
    const auto levels = ReadLevels("matching", 80);
    int overDeck = 0, turned = 0, largest = 0;
    for (const Level& l : levels) {
        const int n = int(l.cards.size());
        EXPECT_EQ(n % 2, 0) << l.name;
        EXPECT_GE(n, 20) << l.name;
        EXPECT_LE(n, 80) << l.name;
        overDeck += n > 52;
        largest = std::max(largest, n);
        turned += std::any_of(l.cards.begin(), l.cards.end(), [](const Card& c) { return c.angle != 0; });
        CheckPlacement(l, shape);
    }
    EXPECT_LE(levels.front().cards.size(), 26u);
    EXPECT_GE(largest, 70);
    EXPECT_GE(overDeck, 2) << "a few levels need two decks";
    EXPECT_LE(overDeck, 12);
    EXPECT_GE(turned, 40) << "most shapes turn some of their cards";
    // The count grows: each quarter of the levels holds more cards than the last.
    auto quarter = [&](int q) {
        int sum = 0;
        for (int i = q * 20; i < q * 20 + 20; ++i) sum += int(levels[std::size_t(i)].cards.size());
        return sum;
    };
    for (int q = 1; q < 4; ++q) EXPECT_GT(quarter(q), quarter(q - 1)) << "quarter " << q;
}

TEST(LayoutSet, TripeaksLevelsLeaveAStockAndKeepTenCardsARow) {
    const Shape shape = CardShape();
    const auto levels = ReadLevels("tripeaks", 32);
    int twoDecks = 0;
    for (const Level& l : levels) {
        const int n = int(l.cards.size());
        ASSERT_GT(n, 0) << l.name;
        EXPECT_NE(n % 52, 0) << l.name << ": no stock to draw from";
        EXPECT_NE(n % 52, 51) << l.name << ": a single stock card";
        if (n <= 52) {
            EXPECT_GE(n, 18) << l.name;
            EXPECT_GE(52 - n, 20) << l.name << ": a short stock";
        } else {
            EXPECT_LE(n, 84) << l.name;
            ++twoDecks;
        }
        std::map<int, int> perRow;
        for (const Card& c : l.cards) {
            EXPECT_EQ(c.angle, 0) << l.name;
            EXPECT_LE(++perRow[c.y], 10) << l.name << ": row at y " << c.y;
        }
        // Rows come top first: every card after the first row lies on one above it.
        for (std::size_t i = 1; i < l.cards.size(); ++i) EXPECT_GE(l.cards[i].y, l.cards[i - 1].y) << l.name;
        CheckPlacement(l, shape);
    }
    EXPECT_GE(twoDecks, 2);
}

TEST(LayoutSet, EveryLevelIsItsOwnShapeAndGenerationRepeatsByteForByte) {
    const fs::path out = fs::temp_directory_path() / ("tarnwick-layouts-" + std::to_string(::getpid()));
    fs::remove_all(out);
    fs::create_directories(out);
    const std::string cmd = std::string("\"") + TARNWICK_LAYOUTGEN + "\" \"" + out.string() + "\" \"" +
                            (out / "sheet.png").string() + "\"";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::set<std::string> seen;
    int compared = 0;
    for (const char* game : {"matching", "tripeaks"}) {
        for (const auto& f : fs::directory_iterator(out / "layouts" / game)) {
            const std::string fresh = ReadFile(f.path());
            EXPECT_EQ(fresh, ReadFile(BuildDir() / "layouts" / game / f.path().filename())) << f.path();
            EXPECT_TRUE(seen.insert(fresh).second) << f.path() << " repeats another level";
            ++compared;
        }
    }
    EXPECT_EQ(compared, 112);
    EXPECT_GT(fs::file_size(out / "sheet.png"), 0u);
    fs::remove_all(out);
}

}  // namespace
