/*
 * Checks for a mouse, then builds the windowed program and runs it to its end. The toolkit, the
 * windows and the Program live as locals of RunInteractive, so they exist just as long as the
 * event loop needs them.
 */
#include "windows/windowed_startup.h"

#include "files/program_title.h"
#include "files/startup.h"
#include "toolkit/toolkit.h"
#include "windows/code_error.h"
#include "windows/colour.h"
#include "windows/info.h"
#include "windows/progress.h"

namespace tintmill {

void RunWindowed(Program& program) {
  toolkit::Toolkit& kit = program.kit;
  kit.SetCloseHandler([&program] { ExitProgram(program); });

  toolkit::Form& colour = LoadColour(program);
  colour.SetCaption(ProgramTitle);
  colour.Show();
  program.machine.Video().RemapAttributePalette();
  ShowTextFile(program, "Read This NOW!", kIntroFileName);

  // The program can already be ending once the notes have been shown; the event loop is then not
  // entered.
  if (!kit.Quitting()) kit.Run();
}

int RunInteractive(platform::Machine& machine, Workspace& workspace, Console& console, const ProgramEnd& endAtOnce) {
  const bool mousePresent = machine.Mouse().Reset().present;
  try {
    RequireMouse(mousePresent, console);
  } catch (const ConsoleStop&) {
    return 1;
  }

  // Each object below refers to earlier ones, so this order also makes the toolkit the last to be
  // destroyed.
  toolkit::Toolkit kit(machine);
  ProgressForm progress(kit);
  CodeErrorDialog errors(kit, endAtOnce);
  Program program(machine, kit, workspace, progress, errors, console.out);
  RunWindowed(program);
  return 0;
}

}  // namespace tintmill
