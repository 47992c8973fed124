// Tintmill's program entry: the console phase of the start-up in the current directory.
#include <iostream>

#include "files/console.h"
#include "files/startup.h"
#include "files/terminal_key.h"
#include "workspace/workspace.h"

namespace tintmill {
namespace {

// The console phase: the title is a constant (ProgramTitle), so it begins with the
// workspace and its data file. Returns false after a stop, whose line has been printed.
bool RunConsolePhase(Workspace& workspace) {
  Console console{std::cout, WaitTerminalKey, "."};
  try {
    InitWorkspace(workspace, console);
  } catch (const ConsoleStop&) {
    return false;
  }
  return true;
}

}  // namespace
}  // namespace tintmill

int main() {
  tintmill::Workspace& workspace = tintmill::TheWorkspace();
  if (!tintmill::RunConsolePhase(workspace)) return 1;

  // Still to join here, in this order: the mouse test (the mouse driver's function 0,
  // its result handed to RequireMouse, which stops without a mouse), then the windowed
  // start-up of the main window and the toolkit's event loop.

  std::cout << '\n';  // end the progress line before handing the terminal back
  return 0;
}
