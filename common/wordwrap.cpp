/*
 * Breaks lines of text into output lines that fit a pixel width, filling each greedily word by
 * word. Both public functions go through Wrap, which halves pairs of blanks, takes words off the
 * front and measures each candidate line before accepting it.
 */
#include "common/wordwrap.h"

#include "common/canvas.h"
#include "platform/gfx/draw.h"

namespace {

// Every pair of blanks becomes one blank, in one left-to-right pass.
std::string HalveBlankPairs(const std::string& line) {
  std::string out;
  out.reserve(line.size());
  for (size_t i = 0; i < line.size(); ++i) {
    out += line[i];
    if (line[i] == ' ' && i + 1 < line.size() && line[i + 1] == ' ') ++i;
  }
  return out;
}

// Splits s at its first blank: the text before it, and the rest after it
// (empty when there is no blank).
std::string TakeWord(std::string& s) {
  const size_t blank = s.find(' ');
  if (blank == std::string::npos) {
    // The move leaves s in an unspecified state, so the clear is what tells the caller's loop that
    // nothing remains.
    std::string word = std::move(s);
    s.clear();
    return word;
  }
  std::string word = s.substr(0, blank);
  s.erase(0, blank + 1);
  return word;
}

std::vector<std::string> Wrap(const std::vector<std::string>& lines, int width, int secondWidth, int lineNumber,
                              const TBitmapText* font, float scale) {
  std::vector<std::string> out;
  double inForce = width;
  auto append = [&](std::string line) {
    out.push_back(std::move(line));
    // Output lines are counted across all inputs, empty ones included. With lineNumber 3, the
    // width changes once two lines are stored, so the third is the first fitted to secondWidth.
    if (lineNumber > 1 && out.size() == static_cast<size_t>(lineNumber - 1)) inForce = secondWidth;
  };
  auto measure = [&](const std::string& s) {
    const double w = font ? font->StringWidth(s) : static_cast<double>(plat::TextWidth(s));
    return w * static_cast<double>(scale);
  };
  for (const std::string& input : lines) {
    if (input.empty()) {
      append(std::string());
      continue;
    }
    std::string rest = HalveBlankPairs(input);
    std::string current = TakeWord(rest);
    while (!rest.empty()) {
      std::string word = TakeWord(rest);
      // Three blanks halve to two, so "a   b" leaves " b" after the first word and the next word
      // comes out empty.
      if (word.empty()) break;  // a run of blanks: the rest of the line is dropped
      std::string candidate = current + " " + word;
      if (measure(candidate) <= inForce) {
        current = std::move(candidate);
      } else {
        append(std::move(current));
        // The word starts the new line unmeasured, which is how one wider than the limit gets a
        // line of its own.
        current = std::move(word);
      }
    }
    append(std::move(current));
  }
  return out;
}

}  // namespace

std::vector<std::string> ccWordWrapArray(const std::vector<std::string>& lines, int width,
                                         const TBitmapText* bitmapFont, float scale) {
  return Wrap(lines, width, width, 0, bitmapFont, scale);
}

std::vector<std::string> ccWordWrapArraySpecial(const std::vector<std::string>& lines, int width, int secondWidth,
                                                int lineNumber, const TBitmapText* bitmapFont, float scale) {
  return Wrap(lines, width, secondWidth, lineNumber, bitmapFont, scale);
}
