#pragma once
// Greedy word wrap at blanks, measured with the current image font or with a
// bitmap font. It lives with the widgets because it measures through them.
#include <string>
#include <vector>

class TBitmapFont;

// Every non-empty line wrapped so that no line is wider than width pixels
// (widths x scale); empty lines stay; a word wider than width stands alone.
std::vector<std::string> ccWordWrapArray(const std::vector<std::string>& lines, float width,
                                         const TBitmapFont* bitmapFont, float scale);
