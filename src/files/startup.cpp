/*
 * Runs the console checks of the start-up, where a failed requirement prints its line and leaves
 * by ConsoleStop. InitWorkspace sets the swatch attributes and then loads the data file; the two
 * text files are asked for first, so a missing one stops the program before any data is read.
 * RequireMouse is separate and touches no workspace.
 */
#include "files/startup.h"

#include <string>

#include "files/data_file.h"
#include "files/find_file.h"

namespace tintmill {
namespace {

// Being noreturn, it lets RequireFile end without a return after the call.
[[noreturn]] void Stop(Console& console, const std::string& line) {
  console.WriteLine(line);
  throw ConsoleStop(line);
}

}  // namespace

std::filesystem::path RequireFile(std::string_view name, Console& console) {
  if (auto found = FindFile(console.directory, name)) return *found;
  Stop(console, "The file " + std::string(name) + " is missing, it is required for this program to run.");
}

void LoadDataFile(Workspace& workspace, Console& console) {
  RequireFile(kIntroFileName, console);
  RequireFile(kHelpFileName, console);
  console.Write("Loading data.");
  const std::filesystem::path path = RequireFile(kDataFileName, console);
  const Result read = ReadDataFile(path, workspace, [&console](DataBlock) { console.Write("."); });
  if (!read.ok()) Stop(console, read.error());

  // Unlike the three files above, this one may be absent: the start-up goes on and only the flag
  // differs.
  if (FindFile(console.directory, kPictureFileName)) {
    workspace.PreviewsAvailable = true;
  } else {
    console.WriteLine("The file TINTMILL.PIC is missing, previews will be disabled.");
    console.WriteLine("Press a key.");
    console.WaitKey();
    workspace.PreviewsAvailable = false;
  }
}

void RequireMouse(bool mousePresent, Console& console) {
  if (!mousePresent) Stop(console, "This program requires a mouse. Dont you hate that");
}

void InitWorkspace(Workspace& workspace, Console& console) {
  SetSwatchAttributes(workspace);
  LoadDataFile(workspace, console);
}

}  // namespace tintmill
