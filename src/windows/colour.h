// The main window COLOUR: the program's frame for the whole run, with the File and Help
// menus and the commands behind them.
#pragma once

#include <span>

#include "toolkit/form.h"
#include "toolkit/menu.h"
#include "windows/program.h"

namespace tintmill {

// The main window, created on first use (its load step installs the colour scheme and
// shows the settings panel).
toolkit::Form& LoadColour(Program& program);

// The main window's File and Help menus, in the order of their control numbers.
std::span<const toolkit::MenuLayout> MainMenus();

// The menu commands.
void ImportBmpPalette(Program& program);
void ResetBasePalette(Program& program);
void ExportToWad(Program& program);
void ShowAbout(Program& program);
void ShowGeneralHelp(Program& program);
// Hides every window, restores the text mode, says goodbye and ends the event loop.
void ExitProgram(Program& program);

}  // namespace tintmill
