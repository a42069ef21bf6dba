#pragma once
// A message with one "OK" button. Manage gives 0 while it is open and 1 on
// exactly one tick once OK is chosen (the button, Enter, Space or Esc).
#include <memory>
#include <string>

#include "ui/dialog.h"

class TDialogOK : public TDialog {
 public:
  int Gap = 50;  // between the caption and the menu when the height is computed
  int ClickAnywhereCloses = 0;

  static std::unique_ptr<TDialogOK> Create(const std::string& caption, std::shared_ptr<TImage> background, int nw,
                                           int nh, int nx);
  virtual int MenuCreate();
  virtual int OKClick();
  int CalcSize() override;
  int MenuPosition() override;
  int Manage() override;
};
