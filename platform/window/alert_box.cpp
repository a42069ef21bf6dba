#include "platform/window/alert_box.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <memory>

#include "platform/window/builtin_font.h"
#include "platform/window/event_translate.h"
#include "platform/window/window_internal.h"

namespace plat::detail {
namespace {

constexpr int kColumns = 44;  // characters a line holds
constexpr int kMostLines = 30;  // of the text; more end in "..."
constexpr int kMargin = 20;
constexpr int kLineHeight = kBuiltinHeight + 4;
constexpr int kHeadingGap = 10, kButtonGap = 18;
constexpr int kButtonW = 96, kButtonH = 32;

constexpr uint32_t kBackground = 0xFFF0F0F0u;
constexpr uint32_t kInk = 0xFF202020u;
constexpr uint32_t kButtonFace = 0xFFDCDCDCu;
constexpr uint32_t kButtonEdge = 0xFF2F66A8u;  // the default button's frame

// The code points of UTF-8 text; a byte that starts no character counts as
// one unknown character.
std::vector<int> CodePoints(const std::string& text) { return DecodeUtf8(text, 0xFFFD); }

void AppendUtf8(std::string& out, char32_t point) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (point >> 18));
    out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

std::string Utf8(const std::u32string& points) {
  std::string out;
  for (char32_t p : points) AppendUtf8(out, p);
  return out;
}

class TCanvas {
 public:
  explicit TCanvas(TAlertBoxPicture& picture) : p_(picture) {}

  void Fill(const TAlertBoxRect& r, uint32_t colour) {
    for (int y = std::max(r.Y, 0); y < std::min(r.Y + r.H, p_.H); ++y)
      for (int x = std::max(r.X, 0); x < std::min(r.X + r.W, p_.W); ++x)
        p_.Pixels[static_cast<size_t>(y) * static_cast<size_t>(p_.W) + static_cast<size_t>(x)] = colour;
  }

  // One line of text from (x, y), its top; bold draws each glyph twice.
  void Text(const std::string& line, int x, int y, uint32_t colour, bool bold = false) {
    for (char32_t point : CodePoints(line)) {
      const int index = point >= 32 && point <= 126 ? static_cast<int>(point) - 32 : '?' - 32;
      const uint8_t* rows = kBuiltinGlyphs[index];
      for (int gy = 0; gy < 7 * kBuiltinScale; ++gy)
        for (int gx = 0; gx < 5 * kBuiltinScale; ++gx)
          if (rows[gy / kBuiltinScale] & (0x10 >> (gx / kBuiltinScale))) {
            Fill({x + gx, y + gy, bold ? 2 : 1, 1}, colour);
          }
      x += kBuiltinAdvance;
    }
  }

 private:
  TAlertBoxPicture& p_;
};

int Width(const std::string& line) { return static_cast<int>(CodePoints(line).size()) * kBuiltinAdvance; }

}  // namespace

std::vector<std::string> WrapAlertText(const std::string& text, int columns) {
  columns = std::max(columns, 1);
  std::vector<std::string> lines;
  std::u32string line, word;
  // A word goes on the line when it fits, else on the next; one longer than
  // a whole line is cut at the line's end.
  auto endLine = [&] {
    while (!line.empty() && line.back() == U' ') line.pop_back();
    lines.push_back(Utf8(line));
    line.clear();
  };
  auto placeWord = [&] {
    if (word.empty()) return;
    if (!line.empty() && line.size() + 1 + word.size() > static_cast<size_t>(columns)) endLine();
    if (!line.empty()) line += U' ';
    for (char32_t p : word) {
      if (line.size() >= static_cast<size_t>(columns)) endLine();
      line += p;
    }
    word.clear();
  };
  for (char32_t p : CodePoints(text)) {
    if (p == U'\r') continue;
    if (p == U'\n') {
      placeWord();
      endLine();
    } else if (p == U' ' || p == U'\t') {
      placeWord();
    } else {
      word += p;
    }
  }
  placeWord();
  if (!line.empty() || lines.empty()) endLine();
  return lines;
}

TAlertBoxPicture DrawAlertBox(const std::string& title, const std::string& text) {
  TAlertBoxPicture box;
  const std::vector<std::string> heading = WrapAlertText(title, kColumns);
  box.Lines = WrapAlertText(text, kColumns);
  if (box.Lines.size() > static_cast<size_t>(kMostLines)) {
    box.Lines.resize(kMostLines);
    box.Lines.back() = "...";
  }
  int widest = kButtonW;
  for (const auto& l : heading) widest = std::max(widest, Width(l) + 1);
  for (const auto& l : box.Lines) widest = std::max(widest, Width(l));
  box.W = std::max(widest + 2 * kMargin, 320);
  const int textTop = kMargin + static_cast<int>(heading.size()) * kLineHeight + kHeadingGap;
  const int buttonTop = textTop + static_cast<int>(box.Lines.size()) * kLineHeight + kButtonGap;
  box.H = buttonTop + kButtonH + kMargin;
  box.Pixels.assign(static_cast<size_t>(box.W) * static_cast<size_t>(box.H), kBackground);
  box.Button = {(box.W - kButtonW) / 2, buttonTop, kButtonW, kButtonH};

  TCanvas canvas(box);
  for (size_t i = 0; i < heading.size(); ++i)
    canvas.Text(heading[i], kMargin, kMargin + static_cast<int>(i) * kLineHeight, kInk, true);
  for (size_t i = 0; i < box.Lines.size(); ++i)
    canvas.Text(box.Lines[i], kMargin, textTop + static_cast<int>(i) * kLineHeight, kInk);
  const TAlertBoxRect& b = box.Button;
  canvas.Fill(b, kButtonEdge);
  canvas.Fill({b.X + 2, b.Y + 2, b.W - 4, b.H - 4}, kButtonFace);
  canvas.Text("OK", b.X + (b.W - Width("OK")) / 2, b.Y + (b.H - 7 * kBuiltinScale) / 2, kInk);
  return box;
}

TAlertBoxEnd ShowAlertBox(const std::string& title, const std::string& text) {
  TAlertBoxPicture box = DrawAlertBox(title, text);
  std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)> window(
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, box.W, box.H, 0),
      SDL_DestroyWindow);
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> picture(
      SDL_CreateRGBSurfaceWithFormatFrom(box.Pixels.data(), box.W, box.H, 32, box.W * 4, SDL_PIXELFORMAT_ARGB8888),
      SDL_FreeSurface);
  if (!window || !picture) return TAlertBoxEnd::NotShown;
  // The window's surface is made anew after a change of its size.
  auto show = [&] {
    SDL_Surface* surface = SDL_GetWindowSurface(window.get());
    return surface && SDL_BlitSurface(picture.get(), nullptr, surface, nullptr) == 0 &&
           SDL_UpdateWindowSurface(window.get()) == 0;
  };
  if (!show()) return TAlertBoxEnd::NotShown;
  SDL_RaiseWindow(window.get());
  // A key ends the box when let go after it went down here: one held when
  // the box came up (the Return that started the game) does not.
  SDL_Keycode keyDown = SDLK_UNKNOWN;
  bool buttonDown = false;
  SDL_Event e;
  while (SDL_WaitEvent(&e)) {
    switch (e.type) {
      // A quit request (SIGTERM, SIGINT), or SDL's Wayland driver telling of
      // its broken connection. The game sends its SIGTERM as its own
      // connection breaks, which may come before SDL has read of the box's:
      // what waits on it is read first.
      case SDL_QUIT:
        SDL_PumpEvents();
        return WaylandConnectionLost(window.get()) ? TAlertBoxEnd::WindowSystemLost : TAlertBoxEnd::Dismissed;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) return TAlertBoxEnd::Dismissed;
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_SHOWN)
          show();
        break;
      case SDL_KEYDOWN:
        if (!e.key.repeat) keyDown = e.key.keysym.sym;
        break;
      case SDL_KEYUP:
        switch (e.key.keysym.sym) {
          case SDLK_RETURN:
          case SDLK_KP_ENTER:
          case SDLK_ESCAPE:
          case SDLK_SPACE:
            if (e.key.keysym.sym == keyDown) return TAlertBoxEnd::Dismissed;
            break;
          default: break;
        }
        keyDown = SDLK_UNKNOWN;
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) buttonDown = box.Button.Holds(e.button.x, e.button.y);
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && buttonDown && box.Button.Holds(e.button.x, e.button.y))
          return TAlertBoxEnd::Dismissed;
        buttonDown = false;
        break;
      default: break;
    }
  }
  // The wait failed: the box cannot go on.
  return WaylandConnectionLost(window.get()) ? TAlertBoxEnd::WindowSystemLost : TAlertBoxEnd::Dismissed;
}

}  // namespace plat::detail
