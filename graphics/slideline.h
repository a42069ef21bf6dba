#pragma once
// A line of text (or any object tied to it) that moves in straight segments:
// each phase of its timer carries it from the phase's start point to its end
// point. A list of them shares one colour; the high-score table is built of
// one line per entry.
#include <array>
#include <list>
#include <memory>
#include <string>

#include "common/color.h"
#include "graphics/animation.h"

class TSlideLine : public TAnimation {
 public:
  std::array<float, MAX_PHASES> StartX{};
  std::array<float, MAX_PHASES> StartY{};
  std::array<float, MAX_PHASES> EndX{};
  std::array<float, MAX_PHASES> EndY{};
  float DX = 0;  // EndX - StartX of the current phase
  float DY = 0;
  std::string text;
  std::shared_ptr<TColor> Color = std::make_shared<TColor>();
  std::shared_ptr<void> AttachedObject;

  // Phase 0: the text, its start and end point and its length.
  int InitLine(const std::string& lineText, int startX, int startY, int endX, int endY, int ms);
  // Appends a phase; -1 (and nothing changes) when all phases are in use.
  int AddPhaseSpecial(int startX, int startY, int endX, int endY, int ms);
  int CalcDistance();
  // The position: along the current phase while running, else the end of the last phase.
  float GetX();
  float GetY();
  // The text at the position in the line's colour; leaves white at alpha 1.
  int Draw();
  int AttachObject(std::shared_ptr<void> object);
  int Manage() override;
};

class TSlideLineList {
 public:
  std::list<std::shared_ptr<TSlideLine>> Items;
  std::shared_ptr<TColor> Color = std::make_shared<TColor>();  // shared by every line

  std::shared_ptr<TSlideLine> Add(const std::string& lineText, int startX, int startY, int endX, int endY, int ms);
  int Start();
  int Manage();
  int Draw();
};
