/*
 * Keeps the current input source, never null, so UiInput dereferences it unchecked.
 */
#include "ui/uiinput.h"

namespace {
TUiInput quietInput;
TUiInput* currentInput = &quietInput;
}  // namespace

TUiInput& UiInput() { return *currentInput; }

void SetUiInput(TUiInput* input) { currentInput = input ? input : &quietInput; }
