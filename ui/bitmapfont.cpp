/*
 * Turns a page picture and its text descriptor into per-glyph tables, then measures and draws
 * UTF-8 text from them. Create loads the page before the descriptor, because each glyph rectangle
 * is clipped against the page as it is read. Measuring and drawing both go code point by code
 * point through SlotOf, so they agree on which glyph stands for a character. The tables hold
 * unscaled descriptor units, and ScaleFactor is applied only when a width, height or position is
 * worked out. Draw also keeps a second mode in which the handle moves along the text instead of x.
 */
#include "ui/bitmapfont.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "common/ccimages.h"
#include "common/errors.h"
#include "common/stringhelpers.h"
#include "common/textshadow.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"
#include "platform/io/stream.h"

// Shared by every font, so changing it moves vertically centred text throughout. Six glyphs 20
// high measure 120 / 5 = 24 while it is set and 120 / 6 = 20 when it is clear.
int TBitmapFont::UseBuggedStringHeight = 1;

namespace {

constexpr int32_t kDirectSlots = 256;
// 256 direct slots plus room for 150 overflow glyphs. It must equal the starting ArraySize in the
// header, because ReadDescriptor tests ArraySize and not the vectors' own sizes before it writes.
constexpr int32_t kInitialSlots = 406;
constexpr int32_t kGrowBy = 100;
// NumChars is 16 bits wide: a descriptor never stores more glyphs than it counts.
constexpr int32_t kMaxGlyphs = 65535;

// Descriptor lines: cut at LF or a zero byte, every CR dropped, a byte a character.
std::vector<std::string> DescriptorLines(const std::vector<uint8_t>& bytes) {
  std::vector<std::string> lines;
  std::string line;
  // Tells a last line without a terminator from the nothing that follows a final LF, so a closing
  // LF adds no empty line.
  bool pending = false;
  for (uint8_t b : bytes) {
    if (b == '\n' || b == 0) {
      lines.push_back(std::move(line));
      // A moved-from string has an unspecified value, so it is cleared before it is filled again.
      line.clear();
      pending = false;
    } else if (b != '\r') {
      line.push_back(static_cast<char>(b));
      pending = true;
    }
  }
  if (pending) lines.push_back(std::move(line));
  return lines;
}

// The `count` characters after the key's first occurrence, never past the
// line's end; "" when the key is absent.
std::string Slice(const std::string& line, const std::string& key, size_t count) {
  const size_t at = line.find(key);
  if (at == std::string::npos) return "";
  const size_t from = at + key.size();
  if (from >= line.size()) return "";
  return line.substr(from, count);
}

// Leading blanks, an optional sign, digits and (for decimals) a fraction;
// reading stops at the first character that is not part of the number.
double SliceNumber(const std::string& slice, bool decimals) {
  // Slices have a fixed width and may run into the next key: "x=7 y=30" cut to four characters
  // gives "7 y=", which reads as 7. With decimals, "0.75" becomes 0 + 7 * 0.1 + 5 * 0.01. A slice
  // without digits gives 0.
  size_t i = 0;
  while (i < slice.size() && (slice[i] == ' ' || slice[i] == '\t')) ++i;
  double sign = 1;
  if (i < slice.size() && (slice[i] == '-' || slice[i] == '+')) sign = slice[i++] == '-' ? -1 : 1;
  double value = 0;
  while (i < slice.size() && slice[i] >= '0' && slice[i] <= '9') value = value * 10 + (slice[i++] - '0');
  if (decimals && i < slice.size() && slice[i] == '.') {
    double place = 0.1;
    for (++i; i < slice.size() && slice[i] >= '0' && slice[i] <= '9'; ++i, place /= 10) value += (slice[i] - '0') * place;
  }
  return sign * value;
}

// A missing key gives 0, the same as a written zero. ReadDescriptor relies on this to pass over
// lines without an id.
double Value(const std::string& line, const std::string& key, size_t count) {
  return SliceNumber(Slice(line, key, count), false);
}

// Searching backwards from position 0 can match only at the start, so the rest of the line is not
// scanned.
bool StartsWith(const std::string& line, const char* prefix) { return line.rfind(prefix, 0) == 0; }

template <class F>
void ForEachCode(const std::string& text, F f) {
  // NextCodePoint moves pos past what it read; the loop ends only because of that.
  size_t pos = 0;
  while (pos < text.size()) f(plat::NextCodePoint(text, pos));
}

}  // namespace

TBitmapFont::TBitmapFont()
    : ID(kInitialSlots),
      width(kInitialSlots),
      height(kInitialSlots),
      xAdvance(kInitialSlots),
      xOffset(kInitialSlots),
      yOffset(kInitialSlots),
      xPos(kInitialSlots),
      yPos(kInitialSlots) {}

std::unique_ptr<TBitmapFont> TBitmapFont::Create(const std::string& path, int32_t imageFlags, int32_t /*unused*/,
                                                 int32_t yOffsetAdjust, const std::string& imageExtension) {
  auto font = std::make_unique<TBitmapFont>();
  // Glyph rectangles are placed by their top left corners.
  plat::AutoMidHandle(false);
  font->Image = ccLoadBitmap(path + imageExtension, imageFlags);
  auto stream = ccLoadFile("littleendian::" + path + ".fnt");
  // Must come after Image is set: ClipToPage takes the page size from it and skips the page limits
  // when there is none.
  if (stream) font->ReadDescriptor(stream->ReadAll(), yOffsetAdjust);
  return font;
}

void TBitmapFont::ReadDescriptor(const std::vector<uint8_t>& bytes, int32_t yOffsetAdjust) {
  const std::vector<std::string> lines = DescriptorLines(bytes);
  size_t i = 0;
  // Past the end this gives empty lines, so a short descriptor reads as zeros instead of running
  // off the vector.
  auto next = [&]() -> std::string { return i < lines.size() ? lines[i++] : std::string(); };

  ScaleFactor = 1.0;
  const std::string first = next();
  std::string head = first.substr(0, 6);
  for (char& c : head) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The scale line is optional. Without it, the line just consumed is taken to be the info line,
  // and the next one is the common line; with it, the info line is still to come and is skipped
  // below.
  if (head == "SCALEF") {
    std::string s = Slice(first, "scaleF=", 4);
    if (s.empty()) s = Slice(first, "ScaleF=", 4);
    const double scale = SliceNumber(s, true);
    // A missing or non-positive scale would make every glyph vanish.
    if (scale > 0) ScaleFactor = scale;
  }

  if (i >= lines.size()) return;
  std::string common = next();
  if (StartsWith(common, "info")) common = next();
  TextureW = Value(common, "scaleW=", 4);
  TextureH = Value(common, "scaleH=", 4);
  LineHeight = std::max(0.0, Value(common, "lineHeight=", 3));

  if (i < lines.size() && StartsWith(lines[i], "page")) ++i;
  if (i < lines.size() && StartsWith(lines[i], "chars")) ++i;

  for (bool firstGlyph = true; i < lines.size(); firstGlyph = false) {
    const std::string& line = lines[i++];
    // The kerning section ends the glyph list; its pairs are not used.
    if (!firstGlyph && StartsWith(line, "kerning")) break;
    const int32_t code = static_cast<int32_t>(Value(line, "id=", 5));
    // Slot 0 is never filled, which keeps it the empty glyph that SlotOf returns for unknown
    // codes.
    if (code <= 0) continue;
    if (NumChars >= kMaxGlyphs) break;
    int32_t slot = code;
    if (code >= kDirectSlots) {
      // Overflow slots are handed out in reading order: the third code above 255 gets slot 258.
      // The 151st gets 406, which no longer fits and grows the tables to 506. A repeated high code
      // takes a second slot, while a repeated low code overwrites its own.
      slot = kDirectSlots + NumExtraChars;
      while (slot >= ArraySize) ExpandArrays();
      ++NumExtraChars;
    }
    ID[slot] = code;
    xPos[slot] = Value(line, "x=", 4);
    yPos[slot] = Value(line, "y=", 4);
    width[slot] = Value(line, "width=", 3);
    height[slot] = Value(line, "height=", 3);
    xOffset[slot] = Value(line, "xoffset=", 3);
    // The adjustment is in descriptor units, so Draw scales it together with the glyph's own
    // offset.
    yOffset[slot] = Value(line, "yoffset=", 3) + yOffsetAdjust;
    xAdvance[slot] = Value(line, "xadvance=", 3);
    ClipToPage(slot);
    ++NumChars;
  }
}

void TBitmapFont::ClipToPage(int32_t slot) {
  // A rectangle outside the page would sample beyond the picture.
  if (width[slot] < 0) width[slot] = 0;
  // Only the rectangle is changed here. xAdvance stays as read, so a clipped glyph still takes its
  // full room in the text.
  if (height[slot] < 0) height[slot] = 0;
  if (!Image) return;
  const double pw = Image->Width(), ph = Image->Height();
  auto clip = [](double& pos, double& size, double page) {
    // A negative start is dealt with first, so the far edge is tested with the corrected values.
    // On a page 256 wide, start -3 with size 10 becomes 0 and 7, and start 250 with size 10 keeps
    // size 6.
    if (pos < 0) {
      size += pos;
      pos = 0;
    }
    if (pos > page) pos = page;
    if (pos + size > page) size = page - pos;
    if (size < 0) size = 0;
  };
  clip(xPos[slot], width[slot], pw);
  clip(yPos[slot], height[slot], ph);
}

// Grows all tables together, since one slot number indexes every one of them. New entries are
// zero, which makes them empty glyphs.
void TBitmapFont::ExpandArrays() {
  ArraySize += kGrowBy;
  ID.resize(ArraySize);
  for (auto* table : {&width, &height, &xAdvance, &xOffset, &yOffset, &xPos, &yPos})
    if (table->size() < ID.size()) table->resize(ID.size());
}

// Linear search over the filled overflow slots; the first match wins when a code was listed twice.
// 0 can mean "not found" because overflow slots begin at 256.
int32_t TBitmapFont::FindCode(uint32_t code) const {
  for (int32_t slot = kDirectSlots; slot < kDirectSlots + NumExtraChars; ++slot)
    if (static_cast<uint32_t>(ID[slot]) == code) return slot;
  return 0;
}

// Looks at the first code point only. A character below 256 gives 0 here even when the font has
// it; SlotOf covers both ranges.
int32_t TBitmapFont::FindChar(const std::string& character) const {
  if (character.empty()) return 0;
  size_t pos = 0;
  return FindCode(plat::NextCodePoint(character, pos));
}

int32_t TBitmapFont::SlotOf(uint32_t code) const {
  return code < static_cast<uint32_t>(kDirectSlots) ? static_cast<int32_t>(code) : FindCode(code);
}

// The gap counts between glyphs, not after the last: advances of 10 and 10 with a gap of 2 give 24
// - 2 = 22 before scaling. Characters the font lacks add just the gap.
double TBitmapFont::StringWidth(const std::string& text) const {
  double sum = 0;
  ForEachCode(text, [&](uint32_t code) { sum += xAdvance[SlotOf(code)] + CharGap; });
  if (sum > 0) sum -= CharGap;
  return sum * ScaleFactor;
}

double TBitmapFont::StringHeight(const std::string& text) const {
  double sum = 0;
  int n = 0;
  ForEachCode(text, [&](uint32_t code) {
    const double h = height[SlotOf(code)];
    // Glyphs without a picture height, such as missing ones, are left out of the mean.
    if (h > 0) {
      sum += h;
      ++n;
    }
  });
  const int divisor = UseBuggedStringHeight ? n - 1 : n;
  if (divisor <= 0) {
    // Too few glyphs to take a mean over: the font's own line height, or the
    // one glyph's height when the descriptor gives none.
    const double line = LineHeight > 0 ? LineHeight : (n == 1 ? sum : 0);
    return line * ScaleFactor;
  }
  return sum / divisor * ScaleFactor;
}

std::string TBitmapFont::TruncateString(const std::string& text, int32_t maxWidth) const {
  // StringWidth already includes ScaleFactor, so the limit gets it too: maxWidth is in unscaled
  // font units.
  const double limit = maxWidth * ScaleFactor;
  size_t pos = 0, kept = 0;
  while (pos < text.size()) {
    // Cuts fall only after whole code points, so the result never ends inside a UTF-8 sequence
    // that the text held complete.
    plat::NextCodePoint(text, pos);
    if (StringWidth(text.substr(0, pos)) > limit) break;
    kept = pos;
  }
  return text.substr(0, kept);
}

void TBitmapFont::Draw(const std::string& text, double x, double y, int centreX, int rightAlign, int32_t roundX,
                       int32_t roundY, int32_t shadow, int32_t centreY) {
  if (text.empty()) return;
  int r = 255, g = 255, b = 255;
  if (shadow) {
    // The caller's colour is kept for the end of the call. Alpha is not saved: it is set to
    // ccTextAlpha afterwards.
    plat::GetColor(r, g, b);
    plat::SetColor(0, 0, 0);
    plat::SetAlpha(ccShadowTextAlpha * ccTextAlpha);
    x += ccShadowTextDepthX;
    y += ccShadowTextDepthY;
  }
  float fsx, fsy;
  plat::GetScale(fsx, fsy);
  double sx = fsx, sy = fsy;
  const bool handleMode = ChangeHandle != 0;
  if (centreX) {
    const double w = StringWidth(text) / 2;
    if (handleMode)
      HandleX += w;
    else
      x -= w * sx;
  }
  if (rightAlign) {
    if (handleMode)
      HandleX += StringWidth(text) * sx;
    else
      x -= StringWidth(text) * sx;
  }
  if (centreY) {
    // Measures TestString and not the text, so strings with different letters are all shifted by
    // the same amount.
    const double h = StringHeight(TestString) / 2;
    if (handleMode)
      HandleY += h;
    else
      y -= h * sy;
  }
  // From here sx and sy step the pen in screen units. The centring above had to use the platform
  // scale alone, because StringWidth and StringHeight already contain ScaleFactor.
  sx *= ScaleFactor;
  sy *= ScaleFactor;

  // Every character is drawn, however long the text.
  ForEachCode(text, [&](uint32_t code) {
    const int32_t slot = SlotOf(code);
    double bx = handleMode ? x : x + xOffset[slot] * sx;
    double by = handleMode ? y : y + yOffset[slot] * sy;
    double w = width[slot] * ScaleFactor, h = height[slot] * ScaleFactor;
    // Rounding applies only at a total scale of exactly 1. The pen x itself stays unrounded, so
    // rounding errors do not add up along the text.
    if (roundX && sx == 1.0) {
      bx = ccRound(static_cast<float>(bx));
      w = ccRound(static_cast<float>(w));
    }
    if (roundY && sy == 1.0) {
      by = ccRound(static_cast<float>(by));
      h = ccRound(static_cast<float>(h));
    }
    if (Image && width[slot] > 0 && height[slot] > 0) {
      double hx = 0, hy = 0;
      if (handleMode) {
        // A larger handle acts like a smaller x, so the glyph offsets are subtracted here where
        // the other mode adds them.
        hx = HandleX - xOffset[slot] * ScaleFactor;
        hy = HandleY - yOffset[slot] * ScaleFactor;
      }
      plat::DrawSubImageRect(*Image, static_cast<float>(bx), static_cast<float>(by), static_cast<float>(w),
                             static_cast<float>(h), static_cast<float>(xPos[slot]), static_cast<float>(yPos[slot]),
                             static_cast<float>(width[slot]), static_cast<float>(height[slot]),
                             static_cast<float>(hx), static_cast<float>(hy));
    }
    // Runs for glyphs without a picture as well, so a space still moves the pen.
    const double advance = xAdvance[slot] + CharGap;
    if (handleMode)
      HandleX -= advance * ScaleFactor;
    else
      x += advance * sx;
  });

  if (shadow) {
    plat::SetColor(r, g, b);
    plat::SetAlpha(ccTextAlpha);
  }
}

void TBitmapFont::DrawAligned(const std::string& text, double x, double y, int32_t alignment, int32_t roundX,
                              int32_t roundY, int32_t shadow) {
  switch (alignment) {
    case 0:
      Draw(text, x, y, 0, 0, roundX, roundY, shadow, 0);
      break;
    case 1:
      Draw(text, x, y, 1, 0, roundX, roundY, shadow, 0);
      break;
    case 2:
      Draw(text, x, y, 0, 1, roundX, roundY, shadow, 0);
      break;
    case 3:
      Draw(text, x, y, 1, 0, roundX, roundY, shadow, 1);
      break;
    default:
      break;
  }
}

void TBitmapFont::DrawAlignedWithShadow(const std::string& text, double x, double y, int32_t alignment,
                                        int32_t roundX, int32_t roundY) {
  // The shadow goes first so that the text covers it.
  DrawAligned(text, x, y, alignment, roundX, roundY, 1);
  DrawAligned(text, x, y, alignment, roundX, roundY, 0);
}

void TBitmapFont::DrawStringArray(const std::vector<std::string>& lines, double x, double y, int centreX,
                                  int rightAlign, int32_t roundX, int32_t roundY, int32_t shadow, int32_t lineHeight,
                                  int32_t centreBlock) {
  // The measured height loses its fraction: 24.8 gives steps of 24.
  if (lineHeight == 0) lineHeight = static_cast<int32_t>(StringHeight(TestString));
  // Three lines of 20 move the block up by 30. Draw is then called without its own vertical
  // centring, so y stays the top of each line.
  if (centreBlock) y -= ccRound(static_cast<float>(lineHeight) * static_cast<float>(lines.size()) / 2.0f);
  for (const std::string& line : lines) {
    if (shadow) Draw(line, x, y, centreX, rightAlign, roundX, roundY, 1, 0);
    Draw(line, x, y, centreX, rightAlign, roundX, roundY, 0, 0);
    y += lineHeight;
  }
}

int32_t TBitmapFont::CalcVRAM() const {
  if (!Image) return 0;
  return ccPow2Size(Image->Width()) * 4 * ccPow2Size(Image->Height());
}

// Drops this font's share of the page. The glyph tables stay, so measuring still works and Draw
// simply shows nothing.
void TBitmapFont::Kill() { Image.reset(); }

void TBitmapFont::Precache() {
  if (Image) ccCreateFrames(*Image);
}

// Leaves handle mode and clears the offset that Draw builds up in HandleX and HandleY while in it.
void TBitmapFont::ResetHandle() {
  ChangeHandle = 0;
  HandleX = HandleY = 0;
  if (Image) Image->SetHandle(0, 0);
}
