#pragma once
// A text output position for lines drawn one under another (the debug
// overlay writes its lines through one).
#include <cstdint>
#include <string>

class TTextCursor {
 public:
  int32_t x = 0, y = 0;
  int32_t linegap = 20;
  int32_t Shadow = 0;  // 1: with the text drop shadow

  void Init(int32_t x, int32_t y, int32_t linegap);
  void NewLine();
  // The text at (x, y) with the current font and colour, not rounded.
  void Output(const std::string& text);
  void OutputNL(const std::string& text);
};
