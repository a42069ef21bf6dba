#pragma once
// Word wrap of an array of lines to a pixel width. Callers split a text into
// lines first; only the blank separates words (a line feed left inside an
// element is part of its word). Words are never split: one wider than the
// width stands alone on its line. Two blanks count as one separator; a
// longer run of blanks ends the line's words there. Without a bitmap font
// the measure is taken in the current image font, so the caller selects the
// font before it wraps.
#include <string>
#include <vector>

#include "common/bitmaptext.h"

// A candidate line fits when its width x scale is not greater than width.
std::vector<std::string> ccWordWrapArray(const std::vector<std::string>& lines, int width,
                                         const TBitmapText* bitmapFont, float scale);
// The same, with output lines from lineNumber on fitted to secondWidth (a
// lineNumber of 1 or less never switches).
std::vector<std::string> ccWordWrapArraySpecial(const std::vector<std::string>& lines, int width, int secondWidth,
                                                int lineNumber, const TBitmapText* bitmapFont, float scale);
