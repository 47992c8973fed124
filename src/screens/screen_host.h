// What the graphics screens need of the windows, which they may not include: the windows
// layer implements this, tests give a fake.
#pragma once

#include <string_view>

#include "builders/build_ui.h"

namespace tintmill {

class ScreenHost {
 public:
  virtual ~ScreenHost() = default;

  // The COLOUR main window.
  virtual void HideMainWindow() = 0;
  virtual void ShowMainWindow() = 0;
  // The RGB colour selector and its ScrollBars (element 0 red, 1 green, 2 blue). Setting a
  // different value raises the selector's change handling, as a user's move would.
  virtual void HideSelector() = 0;
  virtual void ShowSelector() = 0;
  virtual void SetSelectorValue(int element, int value) = 0;
  virtual int SelectorValue(int element) = 0;
  // The settings panel's PalLabel.
  virtual void SetPalLabelCaption(std::string_view caption) = 0;
  // The toolkit's modal message box; answers 1 for OK, 2 for Cancel.
  virtual int MessageBox(std::string_view text, bool okCancel, std::string_view title) = 0;
  // The internal-error dialog; returns when the user chooses to go on.
  virtual void CodeError(std::string_view location) = 0;
  // The progress window and error dialog a rebuild reports through.
  virtual BuildUi Builds() = 0;
};

}  // namespace tintmill
