#pragma once
// The layout editor's "can this layout be dealt" question. The card table
// knows no game mode, so the program entry installs the answer (Matching's
// deal generator) and the editor asks through here. Until something is
// installed every layout is accepted.
#include <functional>

class TCardList;

// Gets the edited layout (not to be changed) and answers whether a deal exists.
using TLayoutDealTest = std::function<bool(const TCardList& layout)>;

// Installs the test; an empty function goes back to accepting every layout.
void SetLayoutDealTest(TLayoutDealTest test);
bool LayoutCanBeDealt(const TCardList& layout);
