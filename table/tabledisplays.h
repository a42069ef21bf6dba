#pragma once
// What Matching and Tri Peaks show on the table besides the cards: the notice
// band (a backdrop with white, centred lines over it), the score pop-up that
// rises from the score point, the numbers put into texts, and the lift of a
// stock card that a hint points at. Both games draw these the same way.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

class TAnimation;
class TCard;
class TCardList;
class TSprellParticleFX;

// The backdrop `backdrop` (an image of the bank, drawn centred) at (400, backY)
// and the text in FontCalibri25, white, each line centred on the screen with
// its drop shadow, 25 px apart, the last line at lastLineY. Backdrop and text
// are drawn at `alpha`; the drawing and text alphas are 1 afterwards. A text
// that is empty draws only the backdrop.
void DrawTableNotice(const std::string& text, const char* backdrop, int backY, int lastLineY, float alpha = 1.0f);

// The text with every "NNN" replaced by the decimal number.
std::string WithNumber(std::string text, int number);

// The score pop-up of a two-phase 500 + 500 ms timer: +50 ("scoreplus") rises
// from (plusX, plusY) and -60 ("scoreminus1") from the score point (615, 50),
// each 50 px per phase, fading out over the second; any other value, an absent
// or idle timer draws nothing.
void DrawScorePopupFor(TAnimation* timer, int points, int plusX, int plusY);
// Where a score pop-up centred at y is drawn: it rises no higher (and lies
// no lower) than keeps its text 6 px inside the table's wooden frame.
float PopupInsideFrame(float y);

// How the layout cards are drawn: the index of the card under the pointer
// (-1 for none), the two hint fades, the card back design, which cards show
// the selection mark, and the size of a card in flight (1 when not given).
struct TLayoutDrawing {
  int MouseOverIndex = -1;
  TAnimation* Hint1 = nullptr;
  TAnimation* Hint2 = nullptr;
  int Design = 1;
  std::function<bool(const TCard&)> Marked;
  std::function<float(const TCard&)> FlightScale;
};

// One card at its place in whole pixels: face up (with the mouse-over when
// asked) or face down with the back `design`.
void DrawTableCard(TCard& card, int mouseOver, TAnimation* hint1, TAnimation* hint2, int design);

// The layout: the cards at rest in list order, each face-up one with its
// mouse-over (by list index) and mark, then the cards in flight over them.
void DrawLayoutCards(const TCardList& cards, const TLayoutDrawing& how);

// The deal in progress: a card back at the deck (deckX, deckY), then the
// cards 0 to dealNumber at their current places; nothing else.
void DrawDealInProgress(const TCardList* cards, int dealNumber, int deckX, int deckY, TAnimation* hint1,
                        TAnimation* hint2, int design);

// How far a hinted stock card is lifted (0 to 20 px): rising over phase 1 of
// the slider timer, held in phase 2, falling in phase 3; 0 while the timer is
// absent or idle.
float HintLiftOffset(TAnimation* slider);

// A new bonus-token effect: "bonusfly.par" of the data's resources folder
// (Game->DataPrefix + "data/resources/"), looping. The file is read once
// (again only when that folder changes) and every token gets its own copy;
// a file that cannot be read is the engine's fatal report.
std::unique_ptr<TSprellParticleFX> NewBonusFlyEffect();

// A started timer with the given phase lengths in milliseconds (reverse 0,
// so each phase's ratio runs from 1 to 0).
std::unique_ptr<TAnimation> StartedPhases(std::initializer_list<int> phases);
// Marks a card for the hint overlay: number 1 the first hint picture, else the second.
void MarkHint(TCard& card, int number);
// The same rank and suit (b may be null: never the same).
bool SameCard(const TCard& a, const TCard* b);
