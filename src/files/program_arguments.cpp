/*
 * Reads the arguments from left to right into an action, a text and the --here flag, leaving the
 * printing to the caller. The first help, version or unknown argument ends the reading, so
 * whatever follows it is not checked.
 */
#include "files/program_arguments.h"

#include "files/message_text.h"

namespace tintmill {
namespace {

constexpr char kHelp[] =
    "Usage: tintmill [--here]\n"
    "Builds DOOM's PLAYPAL and COLORMAP lumps in a DOS-era window: choose a base palette and the\n"
    "colour settings, watch the effects, and export a PWAD.\n"
    "\n"
    "Options:\n"
    "  --here       start in the current folder, which must hold tintmill.dat, tintmill.txt and\n"
    "               tintmill.doc (and tintmill.pic for the previews)\n"
    "  -h, --help   print this help and exit\n"
    "  --version    print the version and exit\n"
    "\n"
    "Without --here the program starts in its folder of the user's files, $XDG_DATA_HOME/tintmill\n"
    "(else ~/.local/share/tintmill). The first run copies the shipped files there; a file already\n"
    "there is never replaced, so an edited copy stays. Exports are written there unless another\n"
    "folder is chosen in the file chooser.\n";

}  // namespace

ProgramArguments ParseProgramArguments(const std::vector<std::string>& args) {
  ProgramArguments result;
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      result.action = ProgramArguments::Action::Help;
      result.text = kHelp;
      return result;
    }
    if (arg == "--version") {
      result.action = ProgramArguments::Action::Version;
      result.text = std::string("tintmill ") + TINTMILL_VERSION + "\n";
      return result;
    }
    // The one option that lets the loop go on: repeating it changes nothing, and `--here --help`
    // returns Help with `here` set.
    if (arg == "--here") {
      result.here = true;
      continue;
    }
    result.action = ProgramArguments::Action::UsageError;
    // Escaping keeps the message on one line whatever bytes the argument holds. An empty argument
    // ends up here too, shown as ''.
    result.text = "unknown argument '" + Escaped(arg) + "' (see tintmill --help)";
    return result;
  }
  return result;
}

}  // namespace tintmill
