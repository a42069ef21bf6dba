// Draws every picture of the game's data set with cairo: cards, backs and
// overlays, menu buttons, headers, panels, pointer, particles, backgrounds and
// the splash logo, plus a contact sheet of the main pieces for review.
//
// Usage: tarnwick_artgen DATA_DIR PAK_SOURCE_DIR CONTACT_SHEET FONT_REGULAR FONT_BOLD
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "tools/datakit/image_io.h"

namespace {

// One card size for the whole game: seven Klondike columns 90 px apart and
// ten Tri Peaks cards in a row both fit the 800 x 600 table.
constexpr int kCardW = 72;
constexpr int kCardH = 100;
constexpr double kCardRadius = 6.0;

std::string gDataDir, gPakDir;
cairo_font_face_t* gFontBold = nullptr;
cairo_font_face_t* gFontRegular = nullptr;
bool gFailed = false;

struct Sheet {
  std::string label;
  datakit::RgbaImage image;
};
std::vector<Sheet> gSheet;

// Small deterministic generator for textures (same bytes every build).
struct Lcg {
  std::uint32_t s;
  explicit Lcg(std::uint32_t seed) : s(seed) {}
  double Next() {
    s = s * 1664525u + 1013904223u;
    return double(s >> 8) / double(1u << 24);
  }
};

struct Rgb {
  double r, g, b;
};
constexpr Rgb kRed{0.78, 0.08, 0.12};
constexpr Rgb kInk{0.09, 0.10, 0.12};
constexpr Rgb kGold{0.93, 0.78, 0.36};
constexpr Rgb kGoldDark{0.55, 0.40, 0.12};
constexpr Rgb kCream{0.99, 0.98, 0.94};

class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cr_ = cairo_create(surface_);
  }
  ~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }
  int w() const { return w_; }
  int h() const { return h_; }

  datakit::RgbaImage Pixels() const {
    cairo_surface_flush(surface_);
    datakit::RgbaImage img;
    img.width = w_;
    img.height = h_;
    img.pixels.resize(static_cast<std::size_t>(w_) * h_ * 4);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < h_; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
      for (int x = 0; x < w_; ++x) {
        const std::uint32_t p = row[x];
        const unsigned a = p >> 24;
        unsigned r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
        if (a != 0 && a != 255) {  // undo cairo's premultiplication
          r = std::min(255u, (r * 255 + a / 2) / a);
          g = std::min(255u, (g * 255 + a / 2) / a);
          b = std::min(255u, (b * 255 + a / 2) / a);
        }
        std::uint8_t* d = &img.pixels[(static_cast<std::size_t>(y) * w_ + x) * 4];
        d[0] = static_cast<std::uint8_t>(a ? r : 0);
        d[1] = static_cast<std::uint8_t>(a ? g : 0);
        d[2] = static_cast<std::uint8_t>(a ? b : 0);
        d[3] = static_cast<std::uint8_t>(a);
      }
    }
    datakit::AvoidMaskColours(img);
    return img;
  }

 private:
  int w_, h_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

void SavePng(const Canvas& c, const std::string& relPath, const std::string& sheetLabel = "") {
  auto img = c.Pixels();
  if (!datakit::WritePng(relPath, img)) {
    std::fprintf(stderr, "artgen: cannot write %s\n", relPath.c_str());
    gFailed = true;
  }
  if (!sheetLabel.empty()) gSheet.push_back({sheetLabel, std::move(img)});
}
void SaveJpeg(const Canvas& c, const std::string& path) {
  if (!datakit::WriteJpeg(path, c.Pixels(), 90)) {
    std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
    gFailed = true;
  }
}
std::string Graphics(const std::string& name) { return gDataDir + "/data/graphics/" + name + ".png"; }
std::string Menus(const std::string& name) { return gDataDir + "/data/menus/" + name + ".png"; }

void SetColor(cairo_t* cr, Rgb c, double a = 1.0) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

// Fills the current path with the current source, then outlines the same
// path with a line of the given width and colour.
void FillAndStroke(cairo_t* cr, double lineWidth, Rgb line, double lineAlpha = 1.0) {
  cairo_fill_preserve(cr);
  SetColor(cr, line, lineAlpha);
  cairo_set_line_width(cr, lineWidth);
  cairo_stroke(cr);
}

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// Text centred on (cx, cy) by its ink box.
void TextCentred(cairo_t* cr, const std::string& text, double cx, double cy, double size, bool bold = true) {
  cairo_set_font_face(cr, bold ? gFontBold : gFontRegular);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  cairo_move_to(cr, cx - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing);
  cairo_text_path(cr, text.c_str());
}

// ---- Suits, drawn as shapes in a unit box centred on (0, 0) ----
enum class Suit { Hearts, Diamonds, Spades, Clubs };
const char* SuitName(Suit s) {
  switch (s) {
    case Suit::Hearts: return "hearts";
    case Suit::Diamonds: return "diamonds";
    case Suit::Spades: return "spades";
    case Suit::Clubs: return "clubs";
  }
  return "";
}
bool IsRed(Suit s) { return s == Suit::Hearts || s == Suit::Diamonds; }

void HeartPath(cairo_t* cr) {
  cairo_move_to(cr, 0, 0.45);
  cairo_curve_to(cr, -0.15, 0.28, -0.5, 0.05, -0.5, -0.18);
  cairo_curve_to(cr, -0.5, -0.42, -0.2, -0.55, 0, -0.28);
  cairo_curve_to(cr, 0.2, -0.55, 0.5, -0.42, 0.5, -0.18);
  cairo_curve_to(cr, 0.5, 0.05, 0.15, 0.28, 0, 0.45);
  cairo_close_path(cr);
}
void SuitPath(cairo_t* cr, Suit s) {
  switch (s) {
    case Suit::Hearts: HeartPath(cr); break;
    case Suit::Diamonds:
      cairo_move_to(cr, 0, -0.5);
      cairo_curve_to(cr, 0.12, -0.3, 0.25, -0.15, 0.38, 0);
      cairo_curve_to(cr, 0.25, 0.15, 0.12, 0.3, 0, 0.5);
      cairo_curve_to(cr, -0.12, 0.3, -0.25, 0.15, -0.38, 0);
      cairo_curve_to(cr, -0.25, -0.15, -0.12, -0.3, 0, -0.5);
      cairo_close_path(cr);
      break;
    case Suit::Spades:
      cairo_save(cr);
      cairo_translate(cr, 0, -0.08);
      cairo_scale(cr, 1, -1);
      HeartPath(cr);
      cairo_restore(cr);
      cairo_move_to(cr, -0.04, 0.1);
      cairo_curve_to(cr, -0.05, 0.3, -0.12, 0.42, -0.22, 0.5);
      cairo_line_to(cr, 0.22, 0.5);
      cairo_curve_to(cr, 0.12, 0.42, 0.05, 0.3, 0.04, 0.1);
      cairo_close_path(cr);
      break;
    case Suit::Clubs:
      cairo_new_sub_path(cr);
      cairo_arc(cr, 0, -0.24, 0.22, 0, 2 * M_PI);
      cairo_new_sub_path(cr);
      cairo_arc(cr, -0.24, 0.1, 0.22, 0, 2 * M_PI);
      cairo_new_sub_path(cr);
      cairo_arc(cr, 0.24, 0.1, 0.22, 0, 2 * M_PI);
      // Traced in the same turning sense as the arcs, so the winding
      // rule fills the overlap instead of cutting a hole in it.
      cairo_move_to(cr, 0.06, -0.12);
      cairo_curve_to(cr, 0.05, 0.3, 0.12, 0.42, 0.22, 0.5);
      cairo_line_to(cr, -0.22, 0.5);
      cairo_curve_to(cr, -0.12, 0.42, -0.05, 0.3, -0.06, -0.12);
      cairo_close_path(cr);
      break;
  }
}
void DrawSuit(cairo_t* cr, Suit s, double cx, double cy, double size, bool flip = false, Rgb* colour = nullptr) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  if (flip) cairo_rotate(cr, M_PI);
  cairo_scale(cr, size, size);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  SuitPath(cr, s);
  cairo_restore(cr);
  SetColor(cr, colour ? *colour : (IsRed(s) ? kRed : kInk));
  cairo_fill(cr);
}

// ---- Cards ----
void CardBlank(cairo_t* cr) {
  RoundRect(cr, 0.5, 0.5, kCardW - 1, kCardH - 1, kCardRadius);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, kCardH);
  cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 1.0, 0.985);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.95, 0.94, 0.90);
  cairo_set_source(cr, g);
  cairo_pattern_destroy(g);
  FillAndStroke(cr, 1.0, Rgb{0.45, 0.45, 0.42});
}

const char* RankText(int n) {
  static const char* t[] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
  return t[n];
}

void CornerIndex(cairo_t* cr, Suit s, int n, bool flip) {
  cairo_save(cr);
  if (flip) {
    cairo_translate(cr, kCardW, kCardH);
    cairo_rotate(cr, M_PI);
  }
  SetColor(cr, IsRed(s) ? kRed : kInk);
  cairo_set_font_face(cr, gFontBold);
  const double size = n == 10 ? 15.0 : 17.0;
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, RankText(n), &e);
  const double cx = 10.5;
  cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, 4 - e.y_bearing);
  if (n == 10) {  // a narrower "10" keeps it inside the index column
    cairo_save(cr);
    cairo_translate(cr, cx, 0);
    cairo_scale(cr, 0.8, 1);
    cairo_translate(cr, -cx, 0);
    cairo_text_path(cr, RankText(n));
    cairo_restore(cr);
  } else {
    cairo_text_path(cr, RankText(n));
  }
  cairo_fill(cr);
  DrawSuit(cr, s, cx, 29, 11);
  cairo_restore(cr);
}

// Pip centres in a 3-column grid over the card's middle (x: 0 left, 1 centre,
// 2 right; y: 0 top .. 1 bottom).
struct Pip {
  int col;
  double row;
};
std::vector<Pip> PipsFor(int n) {
  switch (n) {
    case 2: return {{1, 0}, {1, 1}};
    case 3: return {{1, 0}, {1, 0.5}, {1, 1}};
    case 4: return {{0, 0}, {2, 0}, {0, 1}, {2, 1}};
    case 5: return {{0, 0}, {2, 0}, {1, 0.5}, {0, 1}, {2, 1}};
    case 6: return {{0, 0}, {2, 0}, {0, 0.5}, {2, 0.5}, {0, 1}, {2, 1}};
    case 7: return {{0, 0}, {2, 0}, {1, 0.25}, {0, 0.5}, {2, 0.5}, {0, 1}, {2, 1}};
    case 8: return {{0, 0}, {2, 0}, {1, 0.25}, {0, 0.5}, {2, 0.5}, {1, 0.75}, {0, 1}, {2, 1}};
    case 9: return {{0, 0}, {2, 0}, {0, 1.0 / 3}, {2, 1.0 / 3}, {1, 0.5}, {0, 2.0 / 3}, {2, 2.0 / 3}, {0, 1}, {2, 1}};
    case 10:
      return {{0, 0},       {2, 0},       {1, 1.0 / 6}, {0, 1.0 / 3}, {2, 1.0 / 3},
              {0, 2.0 / 3}, {2, 2.0 / 3}, {1, 5.0 / 6}, {0, 1},       {2, 1}};
    default: return {};
  }
}

void CourtFace(cairo_t* cr, Suit s, int n) {
  const double x0 = 19, y0 = 12, w = kCardW - 38 + 12, h = kCardH - 24;
  const double fx = x0 - 1, fw = w - 10;
  const Rgb tint = IsRed(s) ? Rgb{0.98, 0.90, 0.86} : Rgb{0.88, 0.91, 0.97};
  const Rgb band = IsRed(s) ? kRed : Rgb{0.16, 0.25, 0.50};
  RoundRect(cr, fx, y0, fw, h, 3);
  SetColor(cr, tint);
  FillAndStroke(cr, 1.2, kGoldDark);
  const double cx = fx + fw / 2, cy = y0 + h / 2;
  // Mirrored halves, as on a real court card.
  for (int half = 0; half < 2; ++half) {
    cairo_save(cr);
    if (half == 1) {
      cairo_translate(cr, cx, cy);
      cairo_rotate(cr, M_PI);
      cairo_translate(cr, -cx, -cy);
    }
    cairo_rectangle(cr, fx + 1, y0 + 1, fw - 2, h / 2 - 1);
    cairo_clip(cr);
    // Headgear: crown (K), tiara (Q), cap with feather (J).
    const double top = y0 + 7;
    SetColor(cr, kGold);
    if (n == 13) {
      cairo_move_to(cr, cx - 10, top + 10);
      cairo_line_to(cr, cx - 10, top + 2);
      cairo_line_to(cr, cx - 5, top + 6);
      cairo_line_to(cr, cx, top);
      cairo_line_to(cr, cx + 5, top + 6);
      cairo_line_to(cr, cx + 10, top + 2);
      cairo_line_to(cr, cx + 10, top + 10);
      cairo_close_path(cr);
    } else if (n == 12) {
      cairo_move_to(cr, cx - 9, top + 10);
      cairo_curve_to(cr, cx - 8, top + 3, cx + 8, top + 3, cx + 9, top + 10);
      cairo_close_path(cr);
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx, top + 3, 2.2, 0, 2 * M_PI);
    } else {
      cairo_move_to(cr, cx - 9, top + 10);
      cairo_curve_to(cr, cx - 9, top + 4, cx + 9, top + 4, cx + 9, top + 10);
      cairo_close_path(cr);
      cairo_move_to(cr, cx + 4, top + 6);
      cairo_curve_to(cr, cx + 9, top - 2, cx + 14, top - 2, cx + 15, top + 1);
      cairo_curve_to(cr, cx + 11, top + 1, cx + 8, top + 4, cx + 6, top + 7);
      cairo_close_path(cr);
    }
    FillAndStroke(cr, 0.8, kGoldDark);
    // Face.
    cairo_arc(cr, cx, top + 15, 5.5, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.99, 0.89, 0.78);
    FillAndStroke(cr, 0.7, Rgb{0.45, 0.30, 0.22});
    // Robe with a collar in the suit colour.
    cairo_move_to(cr, cx - 13, cy);
    cairo_curve_to(cr, cx - 13, top + 24, cx - 6, top + 21, cx, top + 21);
    cairo_curve_to(cr, cx + 6, top + 21, cx + 13, top + 24, cx + 13, cy);
    cairo_close_path(cr);
    SetColor(cr, band);
    cairo_fill(cr);
    cairo_move_to(cr, cx - 6, top + 21);
    cairo_line_to(cr, cx, top + 27);
    cairo_line_to(cr, cx + 6, top + 21);
    cairo_close_path(cr);
    SetColor(cr, kGold);
    cairo_fill(cr);
    DrawSuit(cr, s, fx + 6, y0 + 7, 7);
    cairo_restore(cr);
  }
  cairo_move_to(cr, fx + 2, cy);
  cairo_line_to(cr, fx + fw - 2, cy);
  SetColor(cr, kGoldDark, 0.7);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
}

void CardFace(Suit s, int n) {
  Canvas c(kCardW, kCardH);
  cairo_t* cr = c.cr();
  CardBlank(cr);
  CornerIndex(cr, s, n, false);
  CornerIndex(cr, s, n, true);
  if (n == 1) {
    DrawSuit(cr, s, kCardW / 2.0, kCardH / 2.0, 34);
  } else if (n <= 10) {
    const double xs[3] = {25, 36, 47};
    const double top = 19, bottom = 81;
    for (const Pip& p : PipsFor(n)) {
      const double y = top + p.row * (bottom - top);
      DrawSuit(cr, s, xs[p.col], y, 12, p.row > 0.5);
    }
  } else {
    CourtFace(cr, s, n);
  }
  const std::string name = std::string(SuitName(s)) + std::to_string(n);
  SavePng(c, Graphics(name), name);
}

void CardBack(int index) {
  static const Rgb colours[6] = {{0.12, 0.27, 0.58}, {0.62, 0.10, 0.14}, {0.10, 0.42, 0.26},
                                 {0.36, 0.18, 0.52}, {0.06, 0.42, 0.46}, {0.45, 0.28, 0.12}};
  const Rgb base = colours[index - 1];
  Canvas c(kCardW, kCardH);
  cairo_t* cr = c.cr();
  RoundRect(cr, 0.5, 0.5, kCardW - 1, kCardH - 1, kCardRadius);
  SetColor(cr, kCream);
  FillAndStroke(cr, 1, Rgb{0.45, 0.45, 0.42});
  // A light margin, as on a printed back: every felt has a back of its own
  // colour (the red felt and the red back, the green and the green), and
  // face-down cards on it, or overlapping each other in the peaks, are told
  // apart by this rim. It stays narrow enough that a stock pile fanned 5
  // pixels a card still shows a sliver of each card's coloured back.
  const double ix = 3.5, iy = 3.5, iw = kCardW - 7, ih = kCardH - 7;
  RoundRect(cr, ix, iy, iw, ih, 4);
  cairo_pattern_t* g = cairo_pattern_create_radial(kCardW / 2.0, kCardH / 2.0, 5, kCardW / 2.0, kCardH / 2.0, 60);
  cairo_pattern_add_color_stop_rgb(g, 0, std::min(1.0, base.r * 1.35 + 0.05), std::min(1.0, base.g * 1.35 + 0.05),
                                   std::min(1.0, base.b * 1.35 + 0.05));
  cairo_pattern_add_color_stop_rgb(g, 1, base.r * 0.7, base.g * 0.7, base.b * 0.7);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  cairo_save(cr);
  cairo_clip(cr);
  cairo_set_line_width(cr, 1.0);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.28);
  switch (index) {
    case 1:  // diagonal lattice
    case 4:
      for (int k = -120; k < 120; k += 8) {
        cairo_move_to(cr, k, 0);
        cairo_line_to(cr, k + 110, 110);
        cairo_move_to(cr, k + 110, 0);
        cairo_line_to(cr, k, 110);
      }
      cairo_stroke(cr);
      break;
    case 2:  // concentric rings
    case 5:
      for (int r = 4; r < 70; r += 6) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, kCardW / 2.0, kCardH / 2.0, r, 0, 2 * M_PI);
      }
      cairo_stroke(cr);
      break;
    default:  // scattered small diamonds
      for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 8; ++x) {
          const double px = ix + 4 + x * 9 + (y % 2) * 4.5, py = iy + 4 + y * 8;
          cairo_move_to(cr, px, py - 3);
          cairo_line_to(cr, px + 3, py);
          cairo_line_to(cr, px, py + 3);
          cairo_line_to(cr, px - 3, py);
          cairo_close_path(cr);
        }
      cairo_fill(cr);
      break;
  }
  cairo_restore(cr);
  // A central medallion with a gold suit ornament.
  cairo_arc(cr, kCardW / 2.0, kCardH / 2.0, 15, 0, 2 * M_PI);
  SetColor(cr, {base.r * 0.6, base.g * 0.6, base.b * 0.6});
  FillAndStroke(cr, 1.6, kGold);
  Rgb gold = kGold;
  DrawSuit(cr, static_cast<Suit>((index - 1) % 4), kCardW / 2.0, kCardH / 2.0, 17, false, &gold);
  RoundRect(cr, ix, iy, iw, ih, 4);
  SetColor(cr, kGold, 0.9);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  const std::string name = "cardback" + std::to_string(index);
  SavePng(c, Graphics(name), name);
}

// Card-shaped overlays, drawn centred over a card.
void Overlay(const std::string& name, int pad, const std::function<void(cairo_t*, double, double)>& draw) {
  Canvas c(kCardW + 2 * pad, kCardH + 2 * pad);
  cairo_t* cr = c.cr();
  cairo_translate(cr, pad, pad);
  draw(cr, kCardW, kCardH);
  SavePng(c, Graphics(name), name);
}

void EmptyPlace(cairo_t* cr, double w, double h) {
  RoundRect(cr, 1.5, 1.5, w - 3, h - 3, kCardRadius);
  cairo_set_source_rgba(cr, 0.0, 0.12, 0.04, 0.28);
  FillAndStroke(cr, 2, Rgb{0.92, 0.96, 0.88}, 0.55);
}

void Glow(cairo_t* cr, double w, double h, Rgb colour, int rings) {
  for (int i = rings; i >= 1; --i) {
    RoundRect(cr, -i + 0.5, -i + 0.5, w + 2 * i - 1, h + 2 * i - 1, kCardRadius + i);
    SetColor(cr, colour, 0.5 * (1.0 - double(i) / (rings + 1)));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  RoundRect(cr, 1, 1, w - 2, h - 2, kCardRadius);
  SetColor(cr, colour, 0.95);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
}

void Overlays() {
  Overlay("cardempty", 0, [](cairo_t* cr, double w, double h) { EmptyPlace(cr, w, h); });
  Overlay("cardfoundationempty", 0, [](cairo_t* cr, double w, double h) {
    EmptyPlace(cr, w, h);
    cairo_set_source_rgba(cr, 0.92, 0.96, 0.88, 0.45);
    TextCentred(cr, "A", w / 2, h / 2, 40);
    cairo_fill(cr);
  });
  Overlay("cardstockempty", 0, [](cairo_t* cr, double w, double h) {
    EmptyPlace(cr, w, h);
    cairo_set_source_rgba(cr, 0.92, 0.96, 0.88, 0.6);
    cairo_set_line_width(cr, 4);
    cairo_arc(cr, w / 2, h / 2, 16, -M_PI * 0.35, M_PI * 1.35);
    cairo_stroke(cr);
    const double ax = w / 2 + 16 * std::cos(-M_PI * 0.35), ay = h / 2 + 16 * std::sin(-M_PI * 0.35);
    cairo_move_to(cr, ax + 7, ay - 2);
    cairo_line_to(cr, ax - 3, ay - 8);
    cairo_line_to(cr, ax - 2, ay + 5);
    cairo_close_path(cr);
    cairo_fill(cr);
  });
  Overlay("carddenied", 0, [](cairo_t* cr, double w, double h) {
    RoundRect(cr, 0.5, 0.5, w - 1, h - 1, kCardRadius);
    cairo_set_source_rgba(cr, 0.85, 0.05, 0.05, 0.35);
    FillAndStroke(cr, 2.5, Rgb{0.9, 0.1, 0.1}, 0.9);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 7);
    cairo_move_to(cr, w / 2 - 14, h / 2 - 14);
    cairo_line_to(cr, w / 2 + 14, h / 2 + 14);
    cairo_move_to(cr, w / 2 + 14, h / 2 - 14);
    cairo_line_to(cr, w / 2 - 14, h / 2 + 14);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_stroke(cr);
  });
  Overlay("cardflip", 0, [](cairo_t* cr, double w, double h) {
    RoundRect(cr, 0.5, 0.5, w - 1, h - 1, kCardRadius);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, h);
    cairo_pattern_add_color_stop_rgba(g, 0.0, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(g, 0.45, 1, 1, 0.9, 0.75);
    cairo_pattern_add_color_stop_rgba(g, 0.55, 1, 1, 0.9, 0.75);
    cairo_pattern_add_color_stop_rgba(g, 1.0, 1, 1, 1, 0.0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  });
  Overlay("cardhint1", 6, [](cairo_t* cr, double w, double h) { Glow(cr, w, h, {1.0, 0.86, 0.2}, 6); });
  Overlay("cardhint2", 6, [](cairo_t* cr, double w, double h) { Glow(cr, w, h, {0.35, 0.9, 1.0}, 6); });
  Overlay("cardmarked", 0, [](cairo_t* cr, double w, double h) {
    RoundRect(cr, 0.5, 0.5, w - 1, h - 1, kCardRadius);
    cairo_set_source_rgba(cr, 0.2, 0.5, 1.0, 0.25);
    FillAndStroke(cr, 3, Rgb{0.25, 0.55, 1.0}, 0.95);
  });
  Overlay("cardmo", 0, [](cairo_t* cr, double w, double h) {
    RoundRect(cr, 0.5, 0.5, w - 1, h - 1, kCardRadius);
    cairo_set_source_rgba(cr, 1, 1, 0.85, 0.18);
    FillAndStroke(cr, 2, Rgb{1, 0.95, 0.6}, 0.85);
  });
  // Level thumbnails draw every card at about a quarter of its size.
  {
    Canvas c(17, 24);
    cairo_t* cr = c.cr();
    RoundRect(cr, 0.5, 0.5, 16, 23, 2);
    SetColor(cr, kCream);
    FillAndStroke(cr, 1, Rgb{0.3, 0.3, 0.3});
    RoundRect(cr, 2, 2, 13, 20, 1.5);
    SetColor(cr, {0.12, 0.27, 0.58});
    cairo_fill(cr);
    SavePng(c, Graphics("cardsmall"), "cardsmall");
  }
}

// ---- Buttons and panels ----
enum class Look { Normal, Over, Down, Disabled };

void ButtonBody(cairo_t* cr, double w, double h, Look look, Rgb base) {
  const double r = std::min(h / 2, 14.0);
  const double dy = look == Look::Down ? 1.5 : 0;
  Rgb top = base, bottom{base.r * 0.55, base.g * 0.55, base.b * 0.55}, rim = kGold;
  if (look == Look::Over) {
    top = {std::min(1.0, base.r * 1.3 + 0.08), std::min(1.0, base.g * 1.3 + 0.08), std::min(1.0, base.b * 1.3 + 0.08)};
    rim = {1.0, 0.9, 0.55};
  } else if (look == Look::Down) {
    top = {base.r * 0.6, base.g * 0.6, base.b * 0.6};
    bottom = {base.r * 0.8, base.g * 0.8, base.b * 0.8};
  } else if (look == Look::Disabled) {
    top = {0.45, 0.47, 0.45};
    bottom = {0.30, 0.31, 0.30};
    rim = {0.62, 0.62, 0.58};
  }
  RoundRect(cr, 2, 2 + dy, w - 4, h - 5, r);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, g);
  cairo_pattern_destroy(g);
  FillAndStroke(cr, 2, rim);
  // Gloss on the upper half.
  RoundRect(cr, 6, 4 + dy, w - 12, (h - 8) * 0.45, r * 0.8);
  cairo_set_source_rgba(cr, 1, 1, 1, look == Look::Disabled ? 0.06 : 0.14);
  cairo_fill(cr);
}

void ButtonLabel(cairo_t* cr, const std::string& text, double cx, double cy, double size, Look look) {
  const double dy = look == Look::Down ? 1.5 : 0;
  cairo_set_source_rgba(cr, 0.02, 0.05, 0.02, 0.55);
  TextCentred(cr, text, cx + 1, cy + dy + 1.5, size);
  cairo_fill(cr);
  if (look == Look::Disabled)
    cairo_set_source_rgb(cr, 0.75, 0.75, 0.72);
  else if (look == Look::Over)
    cairo_set_source_rgb(cr, 1.0, 0.97, 0.8);
  else
    SetColor(cr, kCream);
  TextCentred(cr, text, cx, cy + dy, size);
  cairo_fill(cr);
}

constexpr Rgb kButtonGreen{0.12, 0.42, 0.22};
constexpr Rgb kButtonWood{0.50, 0.28, 0.10};

void TextButton(const std::string& file, const std::string& label, int w, int h, double size, Rgb base,
                bool variants = false) {
  const Look looks[4] = {Look::Normal, Look::Over, Look::Down, Look::Disabled};
  const char* suffix[4] = {"", "mo", "_down", "_disabled"};
  for (int i = 0; i < (variants ? 4 : 2); ++i) {
    Canvas c(w, h);
    ButtonBody(c.cr(), w, h, looks[i], base);
    ButtonLabel(c.cr(), label, w / 2.0, h / 2.0 - 1, size, looks[i]);
    SavePng(c, Menus(file + suffix[i]), i < 2 ? file + suffix[i] : "");
  }
}

// Arrow icon button (level pages, list scrolling).
void ArrowButton(const std::string& file, double angle, int size, bool variants) {
  const Look looks[4] = {Look::Normal, Look::Over, Look::Down, Look::Disabled};
  const char* suffix[4] = {"", "mo", "_down", "_disabled"};
  for (int i = 0; i < (variants ? 4 : 2); ++i) {
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    ButtonBody(cr, size, size, looks[i], kButtonGreen);
    cairo_save(cr);
    cairo_translate(cr, size / 2.0, size / 2.0 - 1 + (looks[i] == Look::Down ? 1.5 : 0));
    cairo_rotate(cr, angle);
    cairo_move_to(cr, size * 0.2, 0);
    cairo_line_to(cr, -size * 0.14, -size * 0.2);
    cairo_line_to(cr, -size * 0.14, size * 0.2);
    cairo_close_path(cr);
    cairo_restore(cr);
    if (looks[i] == Look::Disabled)
      cairo_set_source_rgb(cr, 0.75, 0.75, 0.72);
    else
      SetColor(cr, looks[i] == Look::Over ? Rgb{1, 0.95, 0.7} : kCream);
    cairo_fill(cr);
    SavePng(c, Menus(file + suffix[i]), i < 2 ? file + suffix[i] : "");
  }
}

// Check and radio buttons: a box (or dot) beside a caption, on or off.
void ToggleButton(const std::string& file, const std::string& label, bool radio, int w) {
  const int h = 40;
  for (int on = 0; on < 2; ++on)
    for (int over = 0; over < 2; ++over) {
      Canvas c(w, h);
      cairo_t* cr = c.cr();
      RoundRect(cr, 1, 1, w - 2, h - 2, 10);
      cairo_set_source_rgba(cr, 0.02, 0.12, 0.05, over ? 0.75 : 0.55);
      FillAndStroke(cr, 1.5, over ? Rgb{1, 0.9, 0.55} : kGold, 0.9);
      const double bx = 22, by = h / 2.0;
      if (radio) {
        cairo_arc(cr, bx, by, 10, 0, 2 * M_PI);
      } else {
        RoundRect(cr, bx - 10, by - 10, 20, 20, 4);
      }
      SetColor(cr, kCream);
      FillAndStroke(cr, 1.5, kGoldDark);
      if (on) {
        if (radio) {
          cairo_arc(cr, bx, by, 5.5, 0, 2 * M_PI);
          SetColor(cr, kButtonGreen);
          cairo_fill(cr);
        } else {
          cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
          cairo_set_line_width(cr, 3.5);
          cairo_move_to(cr, bx - 6, by);
          cairo_line_to(cr, bx - 1.5, by + 5);
          cairo_line_to(cr, bx + 7, by - 7);
          SetColor(cr, kButtonGreen);
          cairo_stroke(cr);
        }
      }
      cairo_set_source_rgba(cr, 0.02, 0.05, 0.02, 0.6);
      TextCentred(cr, label, (w + 38) / 2.0 + 1, h / 2.0, 20);
      cairo_fill(cr);
      SetColor(cr, over ? Rgb{1, 0.97, 0.8} : kCream);
      TextCentred(cr, label, (w + 38) / 2.0, h / 2.0 - 1, 20);
      cairo_fill(cr);
      const std::string name = file + (on ? "on" : "") + (over ? "mo" : "");
      SavePng(c, Menus(name), name);
    }
}

// Height of the buttons that share a row in dialogs and choosers.
constexpr int kRowButtonHeight = 38;

void MenuButtons() {
  // Title screen column.
  for (auto [file, label] : std::vector<std::pair<std::string, std::string>>{
           {"play", "Play"}, {"help", "Help"}, {"options", "Options"}, {"highscore", "High Scores"}, {"exit", "Exit"}})
    TextButton(file, label, 220, 50, 24, kButtonGreen);
  // Its top edge is placed at y 560: 32 high, it ends 8 pixels above the
  // screen's bottom edge.
  TextButton("changeplayer", "Change Player", 180, 32, 17, kButtonWood);
  // Mode choice.
  for (auto [file, label] : std::vector<std::pair<std::string, std::string>>{{"klondike", "Klondike"},
                                                                             {"matching", "Matching"},
                                                                             {"tripeaks", "Tri Peaks"},
                                                                             {"custom", "Layout Editor"},
                                                                             {"back", "Back"}})
    TextButton(file, label, 220, 50, 24, file == "back" ? kButtonWood : kButtonGreen);
  // Level choice and small bottom-row buttons. "load" also stands in the file
  // chooser's row beside "cancel" and "delete", so the whole family shares
  // the dialog buttons' height.
  // A row (TMenu::MakeRow) spaces its buttons by the width of the next one,
  // so the buttons that share a row share one width: wide enough for "Layout
  // Editor" in the same label size as the others.
  constexpr int kRowButtonWidth = 150;
  TextButton("playsmall", "Play", kRowButtonWidth, kRowButtonHeight, 19, kButtonGreen);
  TextButton("load", "Load", kRowButtonWidth, kRowButtonHeight, 19, kButtonGreen);
  TextButton("backsmall", "Back", kRowButtonWidth, kRowButtonHeight, 19, kButtonWood);
  TextButton("customsmall", "Layout Editor", kRowButtonWidth, kRowButtonHeight, 19, kButtonGreen);
  TextButton("oksmall", "OK", 130, kRowButtonHeight, 19, kButtonGreen);
  TextButton("clear", "Clear", 130, kRowButtonHeight, 19, kButtonWood);
  ToggleButton("standardlevel", "Standard Levels", true, 220);
  ToggleButton("customlevel", "Custom Levels", true, 220);
  ArrowButton("arrowleft", M_PI, 44, false);
  ArrowButton("arrowright", 0, 44, false);
  // Options.
  ToggleButton("fullscreen", "Full Screen", false, 220);
  ToggleButton("showtimer", "Show Timer", false, 220);
  ToggleButton("check", "", false, 44);
  // Game tabs of the help and high-score screens.
  TextButton("klondikebutton", "Klondike", 160, 44, 20, kButtonGreen);
  TextButton("matchingbutton", "Matching", 160, 44, 20, kButtonGreen);
  TextButton("tripeaksbutton", "Tri Peaks", 160, 44, 20, kButtonGreen);
  // In-game buttons. Klondike stacks the three from y 510 with 6-pixel gaps,
  // so each is at most 26 pixels high to end on the 600-pixel screen.
  for (auto [file, label] :
       std::vector<std::pair<std::string, std::string>>{{"undo", "Undo"}, {"hint", "Hint"}, {"menu", "Menu"}})
    TextButton(file, label, 72, 24, 15, kButtonWood);
  TextButton("autocomplete", "Finish", 110, 36, 18, kButtonGreen);
  for (auto [file, label] : std::vector<std::pair<std::string, std::string>>{
           {"savecustom", "Save"}, {"loadcustom", "Load"}, {"reset", "Clear"}, {"backtomenu2", "Menu"}})
    TextButton(file, label, 110, 32, 17, kButtonWood);
  // End-of-level and pause menus.
  for (auto [file, label] : std::vector<std::pair<std::string, std::string>>{{"nextpuzzle", "Next Game"},
                                                                             {"restartpuzzle", "Restart"},
                                                                             {"backtomenu", "Main Menu"},
                                                                             {"resume", "Resume"},
                                                                             {"shufflepuzzle", "Reshuffle"},
                                                                             {"savegame", "Save Game"},
                                                                             {"loadgame", "Load Game"}})
    TextButton(file, label, 200, 44, 21, kButtonGreen);
  // Dialogs, player manager and file chooser.
  for (auto [file, label] : std::vector<std::pair<std::string, std::string>>{{"ok", "OK"},
                                                                             {"yes", "Yes"},
                                                                             {"no", "No"},
                                                                             {"cancel", "Cancel"},
                                                                             {"create", "Create"},
                                                                             {"delete", "Delete"}})
    TextButton(file, label, 100, kRowButtonHeight, 18,
               file == "cancel" || file == "no" || file == "delete" ? kButtonWood : kButtonGreen);
  ArrowButton("up", -M_PI / 2, 36, true);
  ArrowButton("down", M_PI / 2, 36, true);
  // Picture tutorial.
  ArrowButton("tutprev", M_PI, 40, false);
  ArrowButton("tutnext", 0, 40, false);
  TextButton("tutclose", "Close", 100, 38, 18, kButtonWood);
}

// Text centred in a w x h picture over a soft dark shadow.
void ShadowedText(cairo_t* cr, const std::string& text, int w, int h, double size, Rgb colour) {
  cairo_set_source_rgba(cr, 0.01, 0.05, 0.02, 0.6);
  TextCentred(cr, text, w / 2.0 + 2, h / 2.0 + 2, size);
  cairo_fill(cr);
  SetColor(cr, colour);
  TextCentred(cr, text, w / 2.0, h / 2.0, size);
  cairo_fill(cr);
}

// A w x h picture whose panel takes the rows from top down, panelH high
// (the whole picture when panelH is 0); the rest is clear.
void Panel(const std::string& name, int w, int h, double alpha, bool border = true, const std::string& title = "",
           int top = 0, int panelH = 0, bool innerLine = true) {
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  if (panelH > 0) {
    cairo_translate(cr, 0, top);
    h = panelH;
  }
  RoundRect(cr, 2, 2, w - 4, h - 4, 16);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgba(g, 0, 0.06, 0.22, 0.11, alpha);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.02, 0.10, 0.05, alpha);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  if (border) {
    SetColor(cr, kGold, 0.95);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    if (innerLine) {
      RoundRect(cr, 8, 8, w - 16, h - 16, 11);
      SetColor(cr, kGold, 0.35);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    }
  } else {
    cairo_new_path(cr);
  }
  if (!title.empty()) ShadowedText(cr, title, w, h, h * 0.42, kGold);
  SavePng(c, Graphics(name));
}

// Golden title text on a transparent ground.
void TitleText(const std::string& path, const std::string& text, int w, int h, double size) {
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  for (int i = 3; i >= 1; --i) {
    cairo_set_source_rgba(cr, 0.01, 0.06, 0.02, 0.18);
    TextCentred(cr, text, w / 2.0 + i, h / 2.0 + i, size);
    cairo_fill(cr);
  }
  TextCentred(cr, text, w / 2.0, h / 2.0, size);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, h * 0.2, 0, h * 0.8);
  cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.93, 0.62);
  cairo_pattern_add_color_stop_rgb(g, 0.5, 0.95, 0.76, 0.28);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.78, 0.55, 0.16);
  cairo_set_source(cr, g);
  cairo_pattern_destroy(g);
  FillAndStroke(cr, 1.5, Rgb{0.35, 0.22, 0.05});
  SavePng(c, path);
}

void PlainText(const std::string& name, const std::string& text, int w, int h, double size, Rgb colour) {
  Canvas c(w, h);
  ShadowedText(c.cr(), text, w, h, size, colour);
  SavePng(c, Graphics(name));
}

// The level chooser's cell (the chooser fits its thumbnails into it).
constexpr int kLevelCellW = 160, kLevelCellH = 134;

void Panels() {
  // Dialogs and menus are opaque: whatever lies under them (another dialog,
  // the end-of-level buttons) must not show through their text.
  Panel("input", 420, 190, 1.0);
  Panel("inputlong", 560, 200, 1.0);
  Panel("entername", 440, 210, 1.0);
  // Tall enough for eight list rows of the 20-pixel font between the
  // caption and the buttons, with the file chooser's arrows above and below.
  // (The button row is 38 pixels high; a taller panel would take a ninth row.)
  Panel("manager", 460, 446, 1.0);
  // The pause menu's title plate: drawn centred 50 pixels above its first
  // button, so it stays under 88 pixels high to end above the column.
  Panel("menu", 260, 76, 1.0, true, "Paused");
  // Drawn centred on the screen over the finished message, whose first line
  // starts at y 385: the panel holds the three buttons (y 226-373) and ends
  // above the message, which it would otherwise all but hide.
  Panel("endlevelback", 320, 168, 1.0);
  // The help and high-score panel, drawn centred on (400, 284): its card
  // spans y 170 to 532, between the game tabs (y 115-159, a little more
  // when one grows under the pointer) and the buttons (from y 541).
  Panel("blackback", 600, 496, 1.0, true, "", 134, 362);
  // The options panel, drawn centred on the same point (400, 284): its card
  // spans y 114 to 354 and x 130 to 670, around the music and sound rows
  // (labels from y 140, slider dots from y 138, bars to x 630) and the two
  // check boxes (y 240-330), 24 pixels clear above and below them.
  Panel("optionsback", 544, 344, 1.0, true, "", 0, 244);
  // The mode choice's hover box, centred on (400, 465): its two lines of
  // the 20-pixel font start at y 443 and 468, at least 10 pixels inside it.
  Panel("textback", 520, 84, 0.80);
  // The table notices: the picture is centred on the notice's point, whose
  // two lines start 36 and 11 pixels above it. Its card takes rows 4 to 72
  // (44 above the point to 24 below), around the two lines' letters with
  // room to spare, and a notice at the table's foot (y 556) ends at y 580,
  // inside the wooden frame. No inner line: the letters need the room.
  // Nearly opaque: "No moves left!" stands over the bottom row of cards, and
  // the white letters must read over a white card face as over the felt.
  Panel("helptextback", 660, 96, 0.95, true, "", 4, 68, false);
  Panel("helptextback2", 660, 96, 0.95, true, "", 4, 68, false);
  // Level chooser cells: rows of cells are 143 pixels apart and columns 200,
  // so a cell of 160 x 134 leaves a gap between them, and the outer columns
  // (centred 100 pixels in from the screen's sides) stay inside the frame.
  {
    Canvas c(kLevelCellW, kLevelCellH);
    cairo_t* cr = c.cr();
    RoundRect(cr, 2, 2, kLevelCellW - 4, kLevelCellH - 4, 10);
    cairo_set_source_rgba(cr, 0.02, 0.12, 0.05, 0.6);
    FillAndStroke(cr, 1.5, kGold, 0.6);
    SavePng(c, Graphics("levelback"));
  }
  {
    Canvas c(kLevelCellW, kLevelCellH);
    cairo_t* cr = c.cr();
    RoundRect(cr, 2, 2, kLevelCellW - 4, kLevelCellH - 4, 10);
    cairo_set_source_rgba(cr, 0.10, 0.30, 0.12, 0.75);
    FillAndStroke(cr, 3, Rgb{1, 0.88, 0.45});
    SavePng(c, Graphics("levelhighlight"));
  }
  {  // completion mark
    Canvas c(32, 32);
    cairo_t* cr = c.cr();
    cairo_arc(cr, 16, 16, 14, 0, 2 * M_PI);
    SetColor(cr, {0.15, 0.6, 0.25});
    FillAndStroke(cr, 2, kCream);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 3.5);
    cairo_move_to(cr, 9, 16);
    cairo_line_to(cr, 14, 21);
    cairo_line_to(cr, 23, 10);
    cairo_stroke(cr);
    SavePng(c, Graphics("check"));
  }
  PlainText("scoreplus", "+50", 90, 44, 32, {1.0, 0.86, 0.3});
  PlainText("scoreminus1", "-60", 90, 44, 32, {1.0, 0.45, 0.4});
  PlainText("scoreminus2", "-20", 90, 44, 32, {1.0, 0.45, 0.4});
  PlainText("music", "Music", 150, 40, 26, kCream);
  PlainText("sound", "Sound", 150, 40, 26, kCream);
  TitleText(Graphics("paused"), "Paused", 320, 90, 60);
  TitleText(Graphics("generating"), "Dealing...", 360, 80, 48);
  TitleText(Graphics("loading"), "Loading...", 260, 60, 38);
  TitleText(Graphics("playoptionsheader"), "Choose a Game", 480, 80, 48);
  TitleText(Graphics("selectlevel"), "Select a Level", 480, 70, 44);
  TitleText(Graphics("optionsheader"), "Options", 480, 80, 52);
  TitleText(Graphics("helpheader"), "How to Play", 480, 80, 52);
  TitleText(Graphics("highscoresheader"), "High Scores", 480, 80, 52);
}

// ---- Backgrounds ----
void Felt(Canvas& c, Rgb base, std::uint32_t seed, bool frame) {
  const int w = c.w(), h = c.h();
  cairo_t* cr = c.cr();
  cairo_pattern_t* g = cairo_pattern_create_radial(w / 2.0, h * 0.45, 50, w / 2.0, h / 2.0, w * 0.72);
  cairo_pattern_add_color_stop_rgb(g, 0, std::min(1.0, base.r * 1.35), std::min(1.0, base.g * 1.35),
                                   std::min(1.0, base.b * 1.35));
  cairo_pattern_add_color_stop_rgb(g, 1, base.r * 0.45, base.g * 0.45, base.b * 0.45);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  cairo_surface_flush(c.surface());
  // Fine fibre noise, a few levels either way.
  unsigned char* data = cairo_image_surface_get_data(c.surface());
  const int stride = cairo_image_surface_get_stride(c.surface());
  Lcg rnd(seed);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x) {
      const int n = static_cast<int>(rnd.Next() * 13) - 6;
      const std::uint32_t p = row[x];
      auto ch = [&](int shift) {
        return static_cast<std::uint32_t>(std::clamp(static_cast<int>((p >> shift) & 0xff) + n, 1, 254));
      };
      row[x] = 0xff000000u | (ch(16) << 16) | (ch(8) << 8) | ch(0);
    }
  }
  cairo_surface_mark_dirty(c.surface());
  if (frame) {  // a wooden rail around the table
    // The rail at the table's foot is a narrow lip: the Klondike score and
    // Menu button (down to y 593) and the editor's button row (down to y 596
    // when pressed) stand on the felt above it, clear of the rail's edge.
    constexpr double kRail = 16, kFootRail = 2;
    const double innerW = w - 2 * kRail, innerH = h - kRail - kFootRail;
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_rectangle(cr, kRail, kRail, innerW, innerH);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_pattern_t* wood = cairo_pattern_create_linear(0, 0, w, h);
    cairo_pattern_add_color_stop_rgb(wood, 0, 0.42, 0.24, 0.10);
    cairo_pattern_add_color_stop_rgb(wood, 0.5, 0.56, 0.33, 0.14);
    cairo_pattern_add_color_stop_rgb(wood, 1, 0.36, 0.20, 0.08);
    cairo_set_source(cr, wood);
    cairo_fill(cr);
    cairo_pattern_destroy(wood);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_rectangle(cr, kRail + 0.5, kRail + 0.5, innerW - 1, innerH - 1);
    SetColor(cr, kGold, 0.55);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
}

// The level choosers write their game's name at (10, 10) in white, a line
// of 20-pixel text, where the rail of their background and its gold edge
// would cross it: they lay this dark plate over the rail's corner first, a
// widening of the rail that holds the whole line, its edge following the
// plate round. The plate is a picture of its own, drawn with its top-left
// corner on the screen's: the mode choice shares the background and writes
// nothing there.
void NamePlate() {
  constexpr double kRail = 16, kPlateW = 116, kPlateH = 44, kRadius = 8;
  // A pixel to spare beyond the plate on the right and below, for its edge.
  Canvas c(static_cast<int>(kPlateW) + 2, static_cast<int>(kPlateH) + 2);
  cairo_t* cr = c.cr();
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, kPlateW, 0);
  cairo_arc(cr, kPlateW - kRadius, kPlateH - kRadius, kRadius, 0, M_PI / 2);
  cairo_line_to(cr, 0, kPlateH);
  cairo_close_path(cr);
  // The rail's wood, darker, with the shading the rail has over the whole table.
  cairo_pattern_t* wood = cairo_pattern_create_linear(0, 0, 800, 600);
  cairo_pattern_add_color_stop_rgb(wood, 0, 0.42 * 0.62, 0.24 * 0.62, 0.10 * 0.62);
  cairo_pattern_add_color_stop_rgb(wood, 0.5, 0.56 * 0.62, 0.33 * 0.62, 0.14 * 0.62);
  cairo_set_source(cr, wood);
  cairo_fill(cr);
  cairo_pattern_destroy(wood);
  // The gold edge: down the plate's side from the rail, round its corner and
  // back along its foot to the rail's inner edge.
  cairo_move_to(cr, kPlateW - 0.5, kRail + 0.5);
  cairo_arc(cr, kPlateW - kRadius - 0.5, kPlateH - kRadius - 0.5, kRadius, 0, M_PI / 2);
  cairo_line_to(cr, kRail + 0.5, kPlateH - 0.5);
  SetColor(cr, kGold, 0.55);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  SavePng(c, Graphics("nameplate"));
}

// A few large cards fanned in a corner, seen on the title screen.
void FannedCards(cairo_t* cr, double cx, double cy, double scale, double baseAngle) {
  static const Suit suits[4] = {Suit::Spades, Suit::Hearts, Suit::Clubs, Suit::Diamonds};
  for (int i = 0; i < 4; ++i) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, baseAngle + (i - 1.5) * 0.22);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -kCardW / 2.0, -kCardH);
    RoundRect(cr, 3, 4, kCardW, kCardH, kCardRadius);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_fill(cr);
    CardBlank(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    DrawSuit(cr, suits[i], kCardW / 2.0, kCardH / 2.0, 30);
    Rgb col = IsRed(suits[i]) ? kRed : kInk;
    SetColor(cr, col);
    TextCentred(cr, "A", 10.5, 12, 15);
    cairo_fill(cr);
    cairo_restore(cr);
  }
}

void Backgrounds() {
  struct Bg {
    const char* name;
    Rgb base;
  };
  const Bg tables[] = {{"gamescreen1", {0.10, 0.42, 0.20}},
                       {"gamescreen2", {0.08, 0.30, 0.46}},
                       {"gamescreen3", {0.46, 0.10, 0.14}},
                       {"gamescreen4", {0.06, 0.40, 0.40}},
                       {"gamescreen5", {0.30, 0.20, 0.40}}};
  std::uint32_t seed = 7;
  for (const auto& t : tables) {
    Canvas c(800, 600);
    Felt(c, t.base, seed++, true);
    SaveJpeg(c, gPakDir + "/" + t.name + ".jpg");
  }
  {
    Canvas c(800, 600);
    Felt(c, {0.10, 0.40, 0.20}, 21, false);
    cairo_t* cr = c.cr();
    // The fans stand clear of the bottom corners: the version line is
    // drawn at the right one (x 700-790, y 576-596).
    FannedCards(cr, 110, 548, 1.6, 0.35);
    FannedCards(cr, 690, 548, 1.6, -0.35);
    SaveJpeg(c, gPakDir + "/titlescreen.jpg");
  }
  {
    Canvas c(800, 600);
    Felt(c, {0.09, 0.36, 0.19}, 22, true);
    SaveJpeg(c, gPakDir + "/playscreen.jpg");
  }
  NamePlate();
}

// ---- Logo, pointer, particles, slider, loading bar, help pictures ----
void Logo() {
  // Drawn centred on (400, 100), so the picture covers y 0 to 200 of the
  // title screen. The name stays above y 77, where the player chooser's
  // panel begins: with the chooser open it is seen whole, not cut in two.
  Canvas c(520, 200);
  cairo_t* cr = c.cr();
  // Four suit medallions under the name.
  for (int i = 0; i < 4; ++i) {
    const Suit s = static_cast<Suit>(i);
    const double x = 130 + i * 87;
    cairo_arc(cr, x, 130, 15, 0, 2 * M_PI);
    SetColor(cr, kCream, 0.95);
    FillAndStroke(cr, 1.5, kGoldDark);
    DrawSuit(cr, s, x, 130, 18);
  }
  for (int i = 4; i >= 1; --i) {
    cairo_set_source_rgba(cr, 0.01, 0.06, 0.02, 0.16);
    TextCentred(cr, "Tarnwick", 260 + i, 42 + i, 84);
    cairo_fill(cr);
  }
  TextCentred(cr, "Tarnwick", 260, 42, 84);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 8, 0, 76);
  cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.94, 0.65);
  cairo_pattern_add_color_stop_rgb(g, 0.55, 0.95, 0.75, 0.26);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.72, 0.50, 0.14);
  cairo_set_source(cr, g);
  cairo_pattern_destroy(g);
  FillAndStroke(cr, 2, Rgb{0.32, 0.20, 0.04});
  SavePng(c, Graphics("logo"));
}

void SplashLogo() {
  Canvas c(440, 240);
  cairo_t* cr = c.cr();
  // A quill over an inkwell-blue disc.
  cairo_arc(cr, 220, 90, 70, 0, 2 * M_PI);
  cairo_pattern_t* g = cairo_pattern_create_radial(200, 70, 10, 220, 90, 75);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.30, 0.45, 0.80);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.08, 0.14, 0.35);
  cairo_set_source(cr, g);
  cairo_pattern_destroy(g);
  FillAndStroke(cr, 4, kGold);
  cairo_move_to(cr, 185, 150);
  cairo_curve_to(cr, 200, 100, 240, 50, 275, 28);
  cairo_curve_to(cr, 262, 70, 240, 110, 192, 146);
  cairo_close_path(cr);
  SetColor(cr, kCream);
  FillAndStroke(cr, 1.2, Rgb{0.6, 0.6, 0.55});
  cairo_move_to(cr, 186, 152);
  cairo_line_to(cr, 262, 48);
  cairo_set_source_rgb(cr, 0.55, 0.5, 0.4);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 0.95, 0.95, 0.92);
  TextCentred(cr, "Quillmere Games", 220, 205, 40);
  cairo_fill(cr);
  SavePng(c, gDataDir + "/data/graphics/quillmerelogo.png");
}

void Pointer() {
  Canvas c(32, 32);
  cairo_t* cr = c.cr();
  cairo_move_to(cr, 2, 2);
  cairo_line_to(cr, 2, 24);
  cairo_line_to(cr, 8, 19);
  cairo_line_to(cr, 12, 28);
  cairo_line_to(cr, 16, 26);
  cairo_line_to(cr, 12, 18);
  cairo_line_to(cr, 20, 18);
  cairo_close_path(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 28);
  cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 0.95);
  cairo_pattern_add_color_stop_rgb(g, 1, 1.0, 0.86, 0.5);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  cairo_set_source_rgb(cr, 0.12, 0.08, 0.03);
  cairo_set_line_width(cr, 1.5);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  SavePng(c, Graphics("pointer"));
}

void SoftDisc(cairo_t* cr, double cx, double cy, double r, double inner, double a) {
  cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, a);
  cairo_pattern_add_color_stop_rgba(g, inner, 1, 1, 1, a * 0.6);
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
  cairo_set_source(cr, g);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void Star(cairo_t* cr, double cx, double cy, double r, int points, double innerRatio) {
  for (int i = 0; i < points * 2; ++i) {
    const double a = -M_PI / 2 + i * M_PI / points;
    const double rr = (i % 2) ? r * innerRatio : r;
    if (i == 0)
      cairo_move_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    else
      cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
  }
  cairo_close_path(cr);
}

void Particles() {
  // Nine 128 x 128 frames, white, tinted by the effects that use them.
  Canvas c(9 * 128, 128);
  cairo_t* cr = c.cr();
  auto cx = [](int f) { return f * 128 + 64.0; };
  SoftDisc(cr, cx(0), 64, 60, 0.3, 1.0);  // 0 soft glow
  SoftDisc(cr, cx(1), 64, 30, 0.3, 0.8);  // 1 star with a glow
  Star(cr, cx(1), 64, 60, 4, 0.18);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
  cairo_fill(cr);
  cairo_arc(cr, cx(2), 64, 48, 0, 2 * M_PI);  // 2 halo ring
  cairo_set_line_width(cr, 14);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
  cairo_stroke(cr);
  SoftDisc(cr, cx(2), 64, 62, 0.6, 0.35);
  SoftDisc(cr, cx(3), 64, 16, 0.5, 1.0);   // 3 small spark
  SoftDisc(cr, cx(4), 64, 40, 0.15, 1.0);  // 4 bright dot
  cairo_arc(cr, cx(4), 64, 8, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 1, 1, 1, 1);
  cairo_fill(cr);
  Star(cr, cx(5), 64, 56, 5, 0.45);  // 5 five-point star
  cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
  cairo_fill(cr);
  cairo_save(cr);  // 6 streak
  cairo_translate(cr, cx(6), 64);
  cairo_scale(cr, 1.0, 0.12);
  SoftDisc(cr, 0, 0, 60, 0.3, 1.0);
  cairo_restore(cr);
  cairo_move_to(cr, cx(7), 10);  // 7 diamond
  cairo_line_to(cr, cx(7) + 34, 64);
  cairo_line_to(cr, cx(7), 118);
  cairo_line_to(cr, cx(7) - 34, 64);
  cairo_close_path(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
  cairo_fill(cr);
  Lcg rnd(99);  // 8 smoke puff
  for (int i = 0; i < 7; ++i)
    SoftDisc(cr, cx(8) + (rnd.Next() - 0.5) * 50, 64 + (rnd.Next() - 0.5) * 50, 30 + rnd.Next() * 10, 0.4, 0.3);
  SavePng(c, Graphics("particles"));

  Canvas p1(32, 32);
  SoftDisc(p1.cr(), 16, 16, 15, 0.25, 1.0);
  Star(p1.cr(), 16, 16, 15, 4, 0.2);
  cairo_set_source_rgba(p1.cr(), 1, 1, 0.9, 0.9);
  cairo_fill(p1.cr());
  SavePng(p1, gPakDir + "/particle1.png");
  Canvas p2(32, 32);
  SoftDisc(p2.cr(), 16, 16, 15, 0.35, 1.0);
  SavePng(p2, gPakDir + "/particle2.png");
}

void SliderAndBar() {
  {
    Canvas c(300, 24);
    cairo_t* cr = c.cr();
    RoundRect(cr, 16, 7, 268, 10, 5);
    cairo_set_source_rgba(cr, 0.02, 0.08, 0.03, 0.85);
    FillAndStroke(cr, 1.5, kGold, 0.9);
    SavePng(c, Graphics("slider"));
  }
  {
    Canvas c(24, 24);
    cairo_t* cr = c.cr();
    cairo_arc(cr, 12, 12, 10, 0, 2 * M_PI);
    cairo_pattern_t* g = cairo_pattern_create_radial(9, 8, 1, 12, 12, 11);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 0.96, 0.75);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.75, 0.55, 0.15);
    cairo_set_source(cr, g);
    cairo_pattern_destroy(g);
    FillAndStroke(cr, 1.2, Rgb{0.35, 0.22, 0.05});
    SavePng(c, Graphics("marker"));
  }
  for (int full = 0; full < 2; ++full) {
    Canvas c(400, 26);
    cairo_t* cr = c.cr();
    RoundRect(cr, 1, 1, 398, 24, 12);
    if (full) {
      cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 26);
      cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.92, 0.6);
      cairo_pattern_add_color_stop_rgb(g, 1, 0.80, 0.56, 0.16);
      cairo_set_source(cr, g);
      cairo_fill_preserve(cr);
      cairo_pattern_destroy(g);
    } else {
      cairo_set_source_rgba(cr, 0.05, 0.18, 0.08, 0.9);
      cairo_fill_preserve(cr);
    }
    SetColor(cr, kGold);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    SavePng(c, Graphics(full ? "loadingbar" : "loadingbarempty"));
  }
}

// Miniature tables that illustrate each game on its help page.
void MiniCard(cairo_t* cr, double cx, double cy, double angle, bool faceUp, Suit s, int n) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  cairo_scale(cr, 0.42, 0.42);
  cairo_translate(cr, -kCardW / 2.0, -kCardH / 2.0);
  if (faceUp) {
    CardBlank(cr);
    DrawSuit(cr, s, kCardW / 2.0, kCardH / 2.0 + 8, 30);
    SetColor(cr, IsRed(s) ? kRed : kInk);
    TextCentred(cr, RankText(n), kCardW / 2.0, 22, 28);
    cairo_fill(cr);
  } else {
    RoundRect(cr, 0.5, 0.5, kCardW - 1, kCardH - 1, kCardRadius);
    SetColor(cr, kCream);
    cairo_fill(cr);
    RoundRect(cr, 6, 6, kCardW - 12, kCardH - 12, 4);
    SetColor(cr, {0.12, 0.27, 0.58});
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// The help pages' pictures are drawn on a 340 x 220 sheet and kept at a
// scale that fits the panel's left side beside the rules text.
class HelpCanvas : public Canvas {
 public:
  // Drawn centred 175 pixels from the left, inside the help panel's frame
  // (which starts at x 100).
  static constexpr int kW = 124, kH = 80;
  HelpCanvas() : Canvas(kW, kH) { cairo_scale(cr(), kW / 340.0, kH / 220.0); }
};

void HelpImages() {
  const int w = 340, h = 220;
  {
    HelpCanvas c;
    cairo_t* cr = c.cr();
    RoundRect(cr, 1, 1, w - 2, h - 2, 12);
    SetColor(cr, {0.08, 0.34, 0.17});
    cairo_fill(cr);
    for (int f = 0; f < 4; ++f) MiniCard(cr, 180 + f * 40, 35, 0, f < 2, f == 0 ? Suit::Hearts : Suit::Spades, 1);
    MiniCard(cr, 30, 35, 0, false, Suit::Clubs, 1);
    MiniCard(cr, 70, 35, 0, true, Suit::Diamonds, 9);
    for (int col = 0; col < 7; ++col)
      for (int r = 0; r <= col; ++r)
        MiniCard(cr, 30 + col * 46, 95 + r * 12, 0, r == col, static_cast<Suit>((col + r) % 4), (col * 3 + r) % 13 + 1);
    SavePng(c, Graphics("helpimage"));
  }
  {
    HelpCanvas c;
    cairo_t* cr = c.cr();
    RoundRect(cr, 1, 1, w - 2, h - 2, 12);
    SetColor(cr, {0.08, 0.34, 0.17});
    cairo_fill(cr);
    Lcg rnd(5);
    for (int i = 0; i < 16; ++i) {
      const double x = 50 + rnd.Next() * 240, y = 40 + rnd.Next() * 130, a = (rnd.Next() - 0.5) * 1.2;
      MiniCard(cr, x, y, a, i >= 10, static_cast<Suit>(i % 4), i % 13 + 1);
    }
    SavePng(c, Graphics("helpimage2"));
  }
  {
    HelpCanvas c;
    cairo_t* cr = c.cr();
    RoundRect(cr, 1, 1, w - 2, h - 2, 12);
    SetColor(cr, {0.08, 0.34, 0.17});
    cairo_fill(cr);
    const double step = 31;
    for (int peak = 0; peak < 3; ++peak) MiniCard(cr, 77 + peak * 3 * step, 35, 0, false, Suit::Hearts, 1);
    for (int peak = 0; peak < 3; ++peak)
      for (int i = 0; i < 2; ++i) MiniCard(cr, 61 + peak * 3 * step + i * step, 60, 0, false, Suit::Hearts, 1);
    for (int i = 0; i < 9; ++i) MiniCard(cr, 46 + i * step, 85, 0, false, Suit::Hearts, 1);
    for (int i = 0; i < 10; ++i) MiniCard(cr, 30 + i * step, 110, 0, true, static_cast<Suit>(i % 4), (i * 4) % 13 + 1);
    MiniCard(cr, 130, 180, 0, false, Suit::Hearts, 1);
    MiniCard(cr, 200, 180, 0, true, Suit::Spades, 7);
    SavePng(c, Graphics("helpimage3"));
  }
}

// All cards, backs, overlays and buttons on one sheet for review.
void ContactSheet(const std::string& path) {
  const int pad = 10;
  // Lay out rows greedily: pieces keep their size, rows wrap at 1400 px.
  const int sheetW = 1400;
  int x = pad, y = pad, rowH = 0;
  struct Place {
    int x, y;
  };
  std::vector<Place> places;
  for (const auto& s : gSheet) {
    if (x + s.image.width + pad > sheetW) {
      x = pad;
      y += rowH + pad;
      rowH = 0;
    }
    places.push_back({x, y});
    x += s.image.width + pad;
    rowH = std::max(rowH, s.image.height);
  }
  const int sheetH = y + rowH + pad;
  Canvas c(sheetW, sheetH);
  Felt(c, {0.10, 0.42, 0.20}, 3, false);
  cairo_t* cr = c.cr();
  for (std::size_t i = 0; i < gSheet.size(); ++i) {
    const auto& img = gSheet[i].image;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.width, img.height);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int yy = 0; yy < img.height; ++yy)
      for (int xx = 0; xx < img.width; ++xx) {
        const std::uint8_t* p = &img.pixels[(static_cast<std::size_t>(yy) * img.width + xx) * 4];
        const unsigned a = p[3];
        const unsigned r = p[0] * a / 255, g = p[1] * a / 255, b = p[2] * a / 255;
        reinterpret_cast<std::uint32_t*>(data + yy * stride)[xx] = (a << 24) | (r << 16) | (g << 8) | b;
      }
    cairo_surface_mark_dirty(s);
    cairo_set_source_surface(cr, s, places[i].x, places[i].y);
    cairo_paint(cr);
    cairo_surface_destroy(s);
  }
  auto img = c.Pixels();
  if (!datakit::WritePng(path, img)) gFailed = true;
}

cairo_font_face_t* LoadFace(FT_Library lib, const char* path, FT_Face& face) {
  if (FT_New_Face(lib, path, 0, &face) != 0) {
    std::fprintf(stderr, "artgen: cannot open font %s\n", path);
    return nullptr;
  }
  return cairo_ft_font_face_create_for_ft_face(face, 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s DATA_DIR PAK_SOURCE_DIR CONTACT_SHEET FONT_REGULAR FONT_BOLD\n", argv[0]);
    return 2;
  }
  gDataDir = argv[1];
  gPakDir = argv[2];
  namespace fs = std::filesystem;
  fs::create_directories(gDataDir + "/data/graphics");
  fs::create_directories(gDataDir + "/data/menus");
  fs::create_directories(gPakDir);
  FT_Library lib;
  if (FT_Init_FreeType(&lib) != 0) return 1;
  FT_Face regular = nullptr, bold = nullptr;
  gFontRegular = LoadFace(lib, argv[4], regular);
  gFontBold = LoadFace(lib, argv[5], bold);
  if (!gFontRegular || !gFontBold) return 1;

  for (Suit s : {Suit::Hearts, Suit::Diamonds, Suit::Spades, Suit::Clubs})
    for (int n = 1; n <= 13; ++n) CardFace(s, n);
  for (int i = 1; i <= 6; ++i) CardBack(i);
  Overlays();
  MenuButtons();
  Panels();
  Backgrounds();
  Logo();
  SplashLogo();
  Pointer();
  Particles();
  SliderAndBar();
  HelpImages();
  ContactSheet(argv[3]);

  cairo_font_face_destroy(gFontRegular);
  cairo_font_face_destroy(gFontBold);
  cairo_debug_reset_static_data();
  FT_Done_Face(regular);
  FT_Done_Face(bold);
  FT_Done_FreeType(lib);
  return gFailed ? 1 : 0;
}
