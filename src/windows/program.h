// What every window of the program reaches: the emulated PC, the toolkit, the workspace,
// and the services that the builders and the graphics screens call back into. One exists
// for the whole windowed run.
#pragma once

#include <ostream>
#include <string_view>

#include "builders/build_ui.h"
#include "display/form_names.h"
#include "platform/machine.h"
#include "screens/screen_host.h"
#include "screens/screens.h"
#include "toolkit/toolkit.h"
#include "workspace/workspace.h"

namespace tintmill {

class Program final : public ScreenHost, public RangeStateListener {
 public:
  // `out` receives the farewell line too, since the window closes with the program.
  Program(platform::Machine& machine, toolkit::Toolkit& kit, Workspace& workspace, ProgressWindow& progress,
          ErrorReporter& errors, std::ostream& out);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  platform::Machine& machine;
  toolkit::Toolkit& kit;
  Workspace& workspace;
  ProgressWindow& progress;
  ErrorReporter& errors;
  std::ostream& out;

  // What a build reports through: the progress window, CodeError and the settings panel.
  BuildUi Builds() override { return BuildUi{progress, errors, this}; }
  ScreenContext Screens() { return ScreenContext{machine, kit, workspace, *this}; }

  // The form of that name, or nullptr while it has not been created.
  toolkit::Form* FindForm(std::string_view name) const { return kit.Find(name); }

  // RangeStateListener: the settings panel follows RangeBuilt at once.
  void RangeStateChanged(bool built) override;

  // ScreenHost.
  void HideMainWindow() override;
  void ShowMainWindow() override;
  void HideSelector() override;
  void ShowSelector() override;
  void SetSelectorValue(int element, int value) override;
  int SelectorValue(int element) override;
  void SetPalLabelCaption(std::string_view caption) override;
  int MessageBox(std::string_view text, bool okCancel, std::string_view title) override;
  void CodeError(std::string_view location) override { errors.CodeError(location); }
};

}  // namespace tintmill
