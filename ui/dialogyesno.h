#pragma once
// A question with a "Yes" and a "No" button. Manage gives 0 while it is open,
// then on exactly one tick 1 for Yes (the button, Y, Enter or Space) or -1
// for No (the button, N or Esc).
#include <functional>
#include <memory>
#include <string>

#include "ui/dialog.h"

class TDialogYesNo : public TDialog {
 public:
  int Gap = 50;
  int ButtonGap = 50;  // between the two buttons
  std::function<int()> YesFunc;  // called when Yes is chosen; the result is not used
  std::function<int()> NoFunc;

  static std::unique_ptr<TDialogYesNo> Create(const std::string& caption, std::shared_ptr<TImage> background,
                                              int nw, int nh, int nx, int withMenu, int buttonGap);
  virtual int MenuCreate(int buttonGap);
  virtual int YesClick();
  virtual int NoClick();
  // The "Yes" button's click sound.
  virtual int ClickSound();
  int CalcSize() override;
  int MenuPosition() override;
  int Manage() override;
};
