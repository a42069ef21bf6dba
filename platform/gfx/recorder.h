#pragma once
// A drawing back end that records the calls instead of drawing them, for
// tests of game code without a display. While a recorder is set every drawing
// call of draw.h appends one record with the state it was made in; OpenGL is
// never touched.
#include <cstddef>
#include <string>
#include <vector>

class TImage;
class TImageFont;

namespace plat {

enum class TDrawOp { Cls, Plot, Rect, Line, Oval, Image, ImageRect, SubImageRect, Text, Grab, Present };

struct TDrawRecord {
  TDrawOp Op = TDrawOp::Cls;
  float X = 0, Y = 0;          // position (first point of a line)
  float W = 0, H = 0;          // size; for a line the second point
  float SX = 0, SY = 0, SW = 0, SH = 0;  // source rectangle of SubImageRect
  float HX = 0, HY = 0;        // handle of SubImageRect
  bool LastPixel = true;       // lines
  bool Sync = false;           // Present: waits for the display's refresh
  const TImage* Image = nullptr;
  int Frame = 0;
  std::string Text;
  const TImageFont* Font = nullptr;  // the font in force (nullptr = default)
  // The drawing state at the call.
  int R = 255, G = 255, B = 255;
  float Alpha = 1;
  int Blend = 2;
  float ScaleX = 1, ScaleY = 1, Rotation = 0;
  float OriginX = 0, OriginY = 0;
};

class TDrawRecorder {
 public:
  std::vector<TDrawRecord> Records;
  void Clear() { Records.clear(); }
  size_t Count(TDrawOp op) const {
    size_t n = 0;
    for (const auto& r : Records) n += r.Op == op;
    return n;
  }
};

// nullptr puts real drawing back. The recorder must outlive its use.
void SetDrawRecorder(TDrawRecorder* recorder);
TDrawRecorder* GetDrawRecorder();

}  // namespace plat
