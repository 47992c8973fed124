// The interactive program after the console phase: the mouse test, the windowed start-up
// and the toolkit's event loop, until Exit, the internal-error dialog's Cancel or a stop.
#pragma once

#include <functional>

#include "files/console.h"
#include "platform/machine.h"
#include "windows/program.h"
#include "workspace/workspace.h"

namespace tintmill {

// The windowed start-up (caption, the main window shown, the attribute remap, the notes in
// the text viewer), then the event loop until the program ends. Closing the window acts as
// File, Exit.
void RunWindowed(Program& program);

// How the internal-error dialog's Cancel ends the program; the program entry leaves at once.
using ProgramEnd = std::function<void()>;

// The mouse test (the driver's function 0; without a mouse the console stop's line is
// printed and 1 returned), then RunWindowed on a toolkit of its own. Returns the exit status.
int RunInteractive(platform::Machine& machine, Workspace& workspace, Console& console, const ProgramEnd& endAtOnce);

}  // namespace tintmill
