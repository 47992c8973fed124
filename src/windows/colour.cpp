// The main window: its layout table, then its load step and menu commands.
#include "windows/colour.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "builders/rebuild.h"
#include "display/display.h"
#include "files/bmp.h"
#include "files/data_file.h"
#include "files/find_file.h"
#include "files/kept_files.h"
#include "files/message_text.h"
#include "files/program_title.h"
#include "files/startup.h"
#include "files/wad_export.h"
#include "windows/colour2.h"
#include "windows/info.h"
#include "windows/loadsave.h"

namespace tintmill {

namespace {

// Maximized, so it fills the screen: the caption on the top border, the menu bar below it
// and a client area of 22 x 78. The normal-state position and size are never used.
// clang-format off
constexpr toolkit::FormLayout kForm{.caption = "Colour", .top = 3, .left = 15, .height = 17,
                                    .width = 63, .fore = 0, .back = 7,
                                    .border = toolkit::BorderStyle::Single, .maximized = true};

// In the order of their control numbers. An item without a caption is a separator.
constexpr toolkit::MenuLayout kMenus[] = {
    {.name = "FileMenuBar", .caption = "&File"},
    {.name = "ImportMenu", .caption = "&Import Base Palette", .parent = "FileMenuBar"},
    {.name = "ResetMenu", .caption = "&Reset Base Palette", .parent = "FileMenuBar"},
    {.name = "dummy2", .caption = "", .parent = "FileMenuBar"},
    {.name = "SaveMenu", .caption = "&Export to WAD", .parent = "FileMenuBar"},
    {.name = "dummy", .caption = "", .parent = "FileMenuBar"},
    {.name = "ExitMenu", .caption = "E&xit", .parent = "FileMenuBar"},
    {.name = "HelpMenuBar", .caption = "&Help"},
    {.name = "AboutMenu", .caption = "&About ", .parent = "HelpMenuBar"},
    {.name = "HelpMenu", .caption = "General &Help", .parent = "HelpMenuBar"},
};
// clang-format on

constexpr char kFarewell[] = "Thanks for using Tintmill.";

}  // namespace

std::span<const toolkit::MenuLayout> MainMenus() { return kMenus; }

namespace {

void Error(Program& program, const std::string& text) { program.kit.MsgBox(text, toolkit::MsgButtons::Ok, "Error"); }

toolkit::TextBox& FileName(toolkit::Form& chooser) { return chooser.TextBox("FileName"); }

// The same file named from the current folder when it lies there or below: a folder deeper
// than the longest path the system opens still takes the export by a short name.
std::filesystem::path FromHere(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path here = std::filesystem::current_path(ec);
  if (ec) return path;
  const std::filesystem::path relative = std::filesystem::path(path).lexically_relative(here);
  if (relative.empty() || *relative.begin() == "..") return path;
  return relative;
}

// The program's own file (the data file in use, or another of its four files in this
// folder, by any name or link) that writing `path` would replace, or nothing.
std::optional<std::filesystem::path> ProgramFileAt(const std::filesystem::path& path) {
  const auto dataFile = FindFile(".", kDataFileName);
  return KeptFileReplaced(FilesToKeep(dataFile ? *dataFile : std::filesystem::path(kDataFileName)), path);
}

// Whether a file, folder or link (even a dangling one) already has that name.
bool NameTaken(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found && !ec;
}

// An existing file is replaced only when the user says so: a mod's WAD could be lost.
bool MayReplace(Program& program, const std::string& path) {
  const std::string question =
      EscapedPath(std::filesystem::path(path).filename()) + " already exists. Replace it?";
  return program.kit.MsgBox(question, toolkit::MsgButtons::YesNo, "Just Checking") == toolkit::kMsgYes;
}

void Colour_Load(Program& program, toolkit::Form& colour) {
  ApplyTextScheme(program.machine, program.kit, program.workspace);
  toolkit::Form& panel = LoadColour2(program);
  // The panel's content is as large as the client area; it lies there, below the menu bar.
  const toolkit::Rect client = colour.ClientRect();
  panel.Move(client.top, client.left, client.height, client.width);
  panel.SetOwner(&colour);
  panel.Show();
}

void Build(Program& program, toolkit::Form& colour) {
  colour.Setup(kForm);
  colour.AddMenus(MainMenus());
  colour.OnClick("ImportMenu", [&program](int) { ImportBmpPalette(program); });
  colour.OnClick("ResetMenu", [&program](int) { ResetBasePalette(program); });
  colour.OnClick("SaveMenu", [&program](int) { ExportToWad(program); });
  colour.OnClick("ExitMenu", [&program](int) { ExitProgram(program); });
  colour.OnClick("AboutMenu", [&program](int) { ShowAbout(program); });
  colour.OnClick("HelpMenu", [&program](int) { ShowGeneralHelp(program); });
  colour.OnLoad = [&program, &colour] { Colour_Load(program, colour); };
}

}  // namespace

toolkit::Form& LoadColour(Program& program) {
  return program.kit.Load(kColourForm, [&program](toolkit::Form& colour) { Build(program, colour); });
}

void ImportBmpPalette(Program& program) {
  BasePalette entries{};
  toolkit::Form& chooser = PrepareImportChooser(program);
  chooser.ShowModal();
  if (program.kit.Quitting()) return;  // the window was closed meanwhile

  const std::string path = FileName(chooser).Text();
  if (path.empty()) return;
  FileName(chooser).SetText("");
  if (const BmpOutcome read = ReadBmpPalette(path, entries); read != BmpOutcome::Read) {
    Error(program, std::string(BmpProblem(read)));
    return;
  }
  // A name is shown with its control characters written out, so it stays on its one row.
  program.SetPalLabelCaption("Current Base Palette: " + Escaped(chooser.FileList("FileList").FileName()));
  BuildUi builds = program.Builds();
  Rebuild(program.workspace, entries, builds);
}

void ResetBasePalette(Program& program) {
  const int answer =
      program.kit.MsgBox("Are you sure you wish to reset the Base Palette to the default DOOM palette? A complete "
                         "Rebuild is required.",
                         toolkit::MsgButtons::OkCancel, "Just Checking");
  if (answer != toolkit::kMsgOk) return;
  const auto palette = ReadDefaultPalette();
  if (!palette.ok()) {
    // The data file has gone or shrunk since start-up: say so and change nothing.
    Error(program, "The default palette cannot be read: " + palette.error());
    return;
  }
  program.SetPalLabelCaption("Current Base Palette: DOOM default palette");
  BuildUi builds = program.Builds();
  Rebuild(program.workspace, *palette, builds);
}

void ExportToWad(Program& program) {
  toolkit::Form& chooser = PrepareExportChooser(program);
  chooser.ShowModal();
  if (program.kit.Quitting()) return;  // the window was closed meanwhile

  const std::string path = FileName(chooser).Text();
  if (!path.empty()) {
    const std::filesystem::path target = FromHere(path);
    if (const auto kept = ProgramFileAt(target)) {
      // Name the program's file too when the chosen name only leads to it.
      const std::string own = kept->filename() == std::filesystem::path(path).filename()
                                  ? std::string()
                                  : " (" + EscapedPath(kept->filename()) + ")";
      Error(program, "The file " + Escaped(path) + own + " is one this program reads, so it was not replaced.");
    } else if (NameTaken(target) && !MayReplace(program, path)) {
      // No: nothing is written.
    } else if (const Result written = WritePwad(target, program.workspace); !written.ok()) {
      // A failed write leaves any existing file as it was; the user is told why.
      Error(program, "Could not write " + Escaped(path) + ": " + written.error());
    }
  }
  FileName(chooser).SetText("");
  program.kit.MsgBox("If you find the WAD useful, you are suppost to send me a postcard. ;)", toolkit::MsgButtons::Ok,
                     "Just Prodding Your Memory");
}

void ShowAbout(Program& program) { ShowTextFile(program, "About the program", kIntroFileName); }

void ShowGeneralHelp(Program& program) { ShowTextFile(program, "How to use the program", kHelpFileName); }

void ExitProgram(Program& program) {
  for (std::string_view name : {kColourForm, kColour2Form, kProgressForm, kSelectorForm, kLoadsaveForm}) {
    if (toolkit::Form* form = program.FindForm(name)) form->Hide();
  }
  platform::Machine& machine = program.machine;
  machine.SetTextMode(platform::kTextColumns);
  machine.Video().PutText(0, 0, kFarewell, 0x07);
  machine.Video().SetCursor(1, 0, true);
  program.out << kFarewell << '\n';
  program.out.flush();
  program.kit.Quit();
}

}  // namespace tintmill
