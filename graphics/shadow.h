#pragma once
// A drop-shadow setting: offset and opacity, shared by text, dialog boxes and
// pictures. Whoever draws the shadow adds the offset.
#include <memory>

class TShadow {
 public:
  float X = 1.0f;
  float Y = 1.0f;
  float Alpha = 0.5f;

  static std::shared_ptr<TShadow> Create(float x, float y, float alpha);
  int Init(float x, float y, float alpha);
  // Hands the offset and opacity to the shadowed text drawing.
  int ApplyToText() const;
  int Copy(const TShadow& other);
  // Black at the shadow's alpha, ready to draw the shadow.
  int Apply() const;
  // White at alpha 1.
  int Restore() const;
};
