#pragma once
// Asks the player for one line of text: a dialog with a caption, an entry box
// holding a text entry field, an "OK" button and optionally "Cancel". Manage
// gives 0 while it is open, then on exactly one tick 1 (accepted; the text is
// in TextInput->Text) or -1 (cancelled). Before accepting it can upper-case
// the first letter, refuse a blank text, run the owner's check and show the
// check's message in an error dialog on top, and hand the accepted text to a
// further callback, dialog or screen.
#include <functional>
#include <memory>
#include <string>

#include "ui/dialog.h"
#include "ui/dialogok.h"

class TTextInput;

// A screen run on top of the dialog after OK: the dialog calls its Logic
// every tick until it returns 1, and draws it over itself. The screens of the
// program core reach the dialog through this.
class TChainedScreen {
 public:
  virtual ~TChainedScreen() = default;
  virtual int Logic() = 0;
  virtual int Draw() = 0;
  virtual int Kill() = 0;
};

class TDialogTextInput : public TDialog {
 public:
  std::shared_ptr<TLabel> Text;  // the entry line's starting text, font, colour and place
  int CharWidth = 0;
  int Gap = 30;
  std::shared_ptr<TColor> BoxColor;
  int DrawBox = 1;
  int BoxBorderH = 10;
  int BoxBorderV = 5;
  int TextBorder = 10;
  std::unique_ptr<TTextInput> TextInput;
  int TextYOffset = 0;
  int AllowNull = 0;  // 1: a blank text is accepted
  // The owner's check: -1 refuses the text and fills the message.
  std::function<int(const std::string& text, std::string& message)> ErrorCheckFunc;
  // Makes and starts the dialog that shows a refusal's message.
  std::function<std::unique_ptr<TDialogOK>(const std::string& message)> ErrorDialogFunc;
  std::unique_ptr<TDialogOK> DialogOK;  // the error dialog while it is shown
  int TextOX = 0, TextOY = 0;
  // Called once the text passed the checks; above 0 lets the dialog close.
  std::function<int(TDialogTextInput& dialog)> OKClickedFunc;
  std::unique_ptr<TChainedScreen> OKClickedScreen;
  std::unique_ptr<TDialog> OKClickedDialog;
  int DrawDisabled = 0;
  int UppercaseFirstChar = 1;
  int DimWhenShowingDialogs = 0;

  TDialogTextInput();
  ~TDialogTextInput() override;

  static std::unique_ptr<TDialogTextInput> Create(const std::string& caption, const std::string& text,
                                                  int maxLength, std::shared_ptr<TImage> background, int nw, int nx,
                                                  int ny, int maxPixelWidth);
  virtual int SetupText(std::shared_ptr<TImageFont> font, std::shared_ptr<TColor> colour,
                        std::shared_ptr<TShadow> shadow, int fixedWidth, std::shared_ptr<TBitmapFont> bitmapFont);
  virtual int MenuCreate(int withCancel, int buttonGap);
  virtual int ProcessOKClickedFunc();
  // 1 when the text may be accepted.
  virtual int OKClickTest();
  virtual int OKClick();
  virtual int CancelClick();
  // The "OK" button's click sound.
  virtual int ClickSound();

  int Start() override;
  int CalcSize() override;
  int SetLabelsXY() override;
  int MenuPosition() override;
  int Manage() override;
  int Draw() override;
  int Kill() override;
};
