// Tintmill's program entry: the console phase of the start-up in the current directory,
// then the mouse test, the windowed start-up and the event loop.
#include <iostream>

#include "files/console.h"
#include "files/startup.h"
#include "files/terminal_key.h"
#include "platform/backend_choice.h"
#include "platform/headless/headless_backend.h"
#include "platform/machine.h"
#include "windows/code_error.h"
#include "windows/windowed_startup.h"
#include "workspace/workspace.h"

int main() {
  using namespace tintmill;
  Workspace& workspace = TheWorkspace();
  Console console{std::cout, WaitTerminalKey, "."};
  try {
    InitWorkspace(workspace, console);
  } catch (const ConsoleStop&) {
    return 1;
  }
  console.EndLine();  // the progress line, unless the picture's warning ended it

  const std::unique_ptr<platform::Backend> backend = platform::CreateBackend();
  if (dynamic_cast<platform::HeadlessBackend*>(backend.get()) != nullptr) {
    // Without a window nobody could use the program: it would only wait for ever.
    std::cerr << "Tintmill needs a graphical display for its window, and none could be opened.\n"
                 "Start it from a desktop session (or set DISPLAY).\n";
    return 2;
  }
  platform::Machine machine(*backend);
  return RunInteractive(machine, workspace, console, CodeErrorDialog::EndProgram);
}
