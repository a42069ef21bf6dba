/*
 * Splits each line into words and refills output lines until the next word would not fit. Each
 * input line is wrapped separately, so existing line breaks survive.
 */
#include "ui/wordwrap.h"

#include "platform/gfx/draw.h"
#include "ui/bitmapfont.h"

std::vector<std::string> ccWordWrapArray(const std::vector<std::string>& lines, float width,
                                         const TBitmapFont* bitmapFont, float scale) {
  auto measure = [&](const std::string& s) -> double {
    return (bitmapFont ? bitmapFont->StringWidth(s) : plat::TextWidth(s)) * static_cast<double>(scale);
  };
  std::vector<std::string> out;
  for (const std::string& line : lines) {
    if (line.empty()) {
      out.push_back(line);
      continue;
    }
    std::string current;
    bool started = false;
    size_t pos = 0;
    while (pos <= line.size()) {
      size_t end = line.find(' ', pos);
      if (end == std::string::npos) end = line.size();
      std::string word = line.substr(pos, end - pos);
      pos = end + 1;
      if (word.empty()) continue;  // runs of blanks separate words like one blank
      if (!started) {
        current = std::move(word);
        started = true;
      } else if (measure(current + " " + word) > width) {
        // The test measured the whole candidate line with its blank, and one exactly as wide as
        // the limit still fits.
        out.push_back(std::move(current));
        current = std::move(word);
      } else {
        current += " " + word;
      }
    }
    // This writes out the last, unfinished line; an input of blanks only gives one empty line
    // here.
    out.push_back(std::move(current));
  }
  return out;
}
