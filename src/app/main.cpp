// Tintmill's program entry: the folder it starts in (the user's, or with --here the current
// one), the console phase of the start-up there, then the mouse test, the windowed start-up
// and the event loop.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "files/console.h"
#include "files/message_text.h"
#include "files/program_arguments.h"
#include "files/shipped_dirs.h"
#include "files/startup.h"
#include "files/terminal_key.h"
#include "files/user_folder.h"
#include "platform/backend_choice.h"
#include "platform/headless/headless_backend.h"
#include "platform/machine.h"
#include "windows/code_error.h"
#include "windows/windowed_startup.h"
#include "workspace/workspace.h"

namespace {

namespace fs = std::filesystem;

// Sets up the user's folder and makes it the current one; false after saying why not.
bool StartInUserFolder() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') {
    const passwd* user = getpwuid(getuid());
    home = user != nullptr ? user->pw_dir : nullptr;
  }
  const fs::path folder = tintmill::UserDataFolder(std::getenv("XDG_DATA_HOME"), home);
  if (folder.empty()) {
    std::cerr << "tintmill: no home folder to keep your files in; start it with --here in a folder holding them\n";
    return false;
  }
  const std::vector<fs::path> shippedDirs = tintmill::ShippedDataDirs();
  const fs::path shipped = tintmill::ShippedFolder(shippedDirs);
  if (shipped.empty()) {
    std::cerr << "tintmill: the shipped files were not found in";
    for (const fs::path& dir : shippedDirs) std::cerr << " " << tintmill::EscapedPath(dir);
    std::cerr << "; only the files already in " << tintmill::EscapedPath(folder) << " can be used\n";
  }
  const auto copied = tintmill::SetUpUserFolder(folder, shipped);
  if (!copied.ok()) {
    std::cerr << "tintmill: " << copied.error() << "\n";
    return false;
  }
  if (!copied->empty()) {
    std::cerr << "tintmill: copied";
    for (const std::string& name : *copied) std::cerr << " " << name;
    std::cerr << " into " << tintmill::EscapedPath(folder) << "; your exports are written there too\n";
  }
  std::error_code error;
  fs::current_path(folder, error);
  if (error) {
    std::cerr << "tintmill: " << tintmill::EscapedPath(folder) << ": " << error.message() << "\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tintmill;
  const ProgramArguments arguments = ParseProgramArguments(std::vector<std::string>(argv + 1, argv + argc));
  switch (arguments.action) {
    case ProgramArguments::Action::Help:
    case ProgramArguments::Action::Version: std::cout << arguments.text; return 0;
    case ProgramArguments::Action::UsageError: std::cerr << "tintmill: " << arguments.text << "\n"; return 2;
    case ProgramArguments::Action::Run: break;
  }
  if (!arguments.here && !StartInUserFolder()) return 1;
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
