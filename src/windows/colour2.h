// The settings panel COLOUR2: every colour setting of the workspace in four framed groups,
// the previews, the table viewer and the line naming the current base palette. It lies
// inside the main window's client area, directly below the menu bar.
#pragma once

#include "toolkit/form.h"
#include "windows/program.h"

namespace tintmill {

// The panel, created on first use; its load step sets the default colour settings.
toolkit::Form& LoadColour2(Program& program);

// BuildWarning is shown and BuildRange enabled exactly while the range is not built.
void ShowRangeState(toolkit::Form& panel, bool built);

}  // namespace tintmill
