/*
 * Drives one file chooser that serves both importing a bitmap's palette and exporting to a WAD. A
 * Prepare function sets caption, file types and pattern, empties the name and swaps the shade
 * glyph, then hands the form back for its caller to show. The lists fill the FileName box, and OK
 * or a double-click ends in Accept, which turns the text into a path, restores the glyph and hides
 * the form. The result stays in that box, empty after Cancel. The caption doubles as the mode:
 * Accept compares it to decide whether to ask about a rebuild.
 */
#include "windows/loadsave.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <system_error>

#include "display/display.h"
#include "toolkit/drives.h"
#include "windows/program.h"

namespace tintmill {

namespace {
using toolkit::ControlKind;
using toolkit::ControlLayout;
namespace style = toolkit::style;

// The window's layout. Every caller sets the caption first; this one is never seen.
// clang-format off
constexpr toolkit::FormLayout kForm{.caption = "Loadsave", .top = 0, .left = 25, .height = 21, .width = 49,
                                    .fore = 0, .back = 7};
constexpr ControlLayout kControls[] = {
    {.kind = ControlKind::Label, .name = "Label5", .text = "Filename", .top = 0, .left = 2, .height = 1,
     .width = 43, .fore = 2, .back = 7},
    {.kind = ControlKind::TextBox, .name = "FileName", .text = "", .top = 1, .left = 2, .height = 3, .width = 43,
     .fore = 0, .style = style::kBorder},
    {.kind = ControlKind::Label, .name = "Label1", .text = "FileList", .top = 4, .left = 2, .height = 1,
     .width = 20, .fore = 2, .back = 7},
    // The list's text is its pattern.
    {.kind = ControlKind::FileList, .name = "FileList", .text = "*.*", .top = 5, .left = 2, .height = 10,
     .width = 20, .fore = 1, .back = 7},
    {.kind = ControlKind::Label, .name = "Label2", .text = "Directory List", .top = 4, .left = 24, .height = 1,
     .width = 21, .fore = 2, .back = 7},
    {.kind = ControlKind::DirList, .name = "DirList", .top = 5, .left = 24, .height = 7, .width = 21, .fore = 1,
     .back = 7},
    {.kind = ControlKind::Label, .name = "Label3", .text = "Drive List", .top = 13, .left = 24, .height = 1,
     .width = 21, .fore = 2, .back = 7},
    {.kind = ControlKind::DriveList, .name = "DriveList", .top = 14, .left = 24, .height = 1, .width = 21,
     .fore = 1, .back = 7},
    {.kind = ControlKind::Label, .name = "FileTypeLabel", .text = "File Type", .top = 16, .left = 2, .height = 1,
     .width = 19, .fore = 2, .back = 7},
    {.kind = ControlKind::OptionButton, .name = "FileType", .index = 0, .text = "Windoze BMP", .top = 17,
     .left = 2, .height = 1, .width = 15, .fore = 1, .back = 7, .style = style::kSelected},
    // Nothing enables it: PCX files cannot be chosen.
    {.kind = ControlKind::OptionButton, .name = "FileType", .index = 1, .text = "PCX", .top = 18, .left = 2,
     .height = 1, .width = 19, .fore = 1, .back = 7, .style = style::kDisabled},
    {.kind = ControlKind::CommandButton, .name = "OK", .text = "OK", .top = 16, .left = 24, .height = 3,
     .width = 8},
    {.kind = ControlKind::CommandButton, .name = "Cancel", .text = "Cancel", .top = 16, .left = 33, .height = 3,
     .width = 12, .style = style::kCancelButton},
};
// clang-format on
constexpr toolkit::ControlRef kFocusOrder[] = {{"FileList"}, {"DirList"},  {"DriveList"}, {"OK"},
                                               {"Cancel"},   {"FileType"}, {"FileName"}};

constexpr char kRebuildQuestion[] =
    "Are you sure you want to change the Base Palette - This will require a complete rebuild which will "
    "take some time (depending on your CPU)";

// Has to differ from kImportCaption, or Accept would ask the rebuild question on export.
constexpr char kExportCaption[] = "Save Settings to WAD";

toolkit::TextBox& FileName(toolkit::Form& form) { return form.TextBox("FileName"); }

// The file-type pair and its label: shown for importing, hidden for exporting.
void ShowFileTypes(toolkit::Form& form, bool visible) {
  form.Option("FileType", 0).SetVisible(visible);
  form.Option("FileType", 1).SetVisible(visible);
  form.Label("FileTypeLabel").SetVisible(visible);
}

// The file list follows the directory list.
void DirList_Change(toolkit::Form& form) { form.FileList("FileList").SetPath(form.DirList("DirList").Path()); }

// FileList_Click: the selected file in the shown folder.
void PickFile(toolkit::Form& form) {
  const std::string name = form.FileList("FileList").FileName();
  // With no file selected the box keeps its text; otherwise folder and name replace whatever was
  // typed.
  if (name.empty()) return;
  FileName(form).SetText(toolkit::JoinPath(form.DirList("DirList").Path(), name));
}

void Accept(Program& program, toolkit::Form& form) {
  toolkit::TextBox& box = FileName(form);
  const std::string& typed = box.Text();
  // Drops leading spaces. For a box of spaces alone, find_first_not_of gives npos; min cuts that
  // to the length, so substr yields an empty string instead of throwing. Two spaces before a.bmp
  // give start 2 and the text a.bmp.
  box.SetText(typed.substr(std::min(typed.find_first_not_of(' '), typed.size())));
  // The question comes before the glyph is restored and the form hidden, so a refusal leaves both
  // as they were and the user can choose again.
  if (!box.Text().empty() && form.Caption() == kImportCaption) {
    const int answer = program.kit.MsgBox(kRebuildQuestion, toolkit::MsgButtons::OkCancel, "Rebuild Imminent");
    if (answer != toolkit::kMsgOk) return;  // the dialog stays open with the name
  }
  RestoreShadeGlyph(program.machine, program.workspace);
  if (!box.Text().empty()) box.SetText(ChosenPath(box.Text(), form.DirList("DirList").Path()));
  form.Hide();
}

// An emptied box makes Accept skip both the question and the path, leaving just the glyph to
// restore and the form to hide.
void Cancel_Click(Program& program, toolkit::Form& form) {
  FileName(form).SetText("");
  Accept(program, form);
}

void FileType_Click(Program& program, toolkit::Form& form, int index) {
  toolkit::FileListBox& list = form.FileList("FileList");
  switch (index) {
    case 0: list.SetPattern("*.bmp"); break;
    case 1: list.SetPattern("*.pcx"); break;
    default: program.errors.CodeError("FileType_Click"); break;
  }
  list.Refresh();
}

// Whether a drive's folder can be searched: a drive that is not ready cannot.
bool DriveReady(const std::string& root) {
  // Opening the iterator is the test. The error_code form reports a failure instead of throwing,
  // and an empty folder still counts as ready.
  std::error_code ec;
  std::filesystem::directory_iterator probe(root, ec);
  return !ec;
}

void DriveList_Change(Program& program, toolkit::Form& form) {
  const std::string drive = form.DriveList("DriveList").DriveText().substr(0, 3);
  toolkit::DirListBox& dirs = form.DirList("DirList");
  const std::optional<std::string> root = toolkit::ResolvePath(drive, dirs.Path());
  if (!root) return;  // not a drive letter: nothing to do
  // The probe runs first, so SetPath is not tried on a drive whose folder cannot be opened.
  if (DriveReady(*root) && dirs.SetPath(drive)) {
    form.FileList("FileList").SetPath(dirs.Path());
    return;
  }
  // The lists stay on the drive they showed.
  program.kit.DoEvents();
  ShowPointer(program.machine);
  program.kit.DoEvents();
  program.kit.MsgBox("Drive not ready", toolkit::MsgButtons::Ok);
}

void Build(Program& program, toolkit::Form& form) {
  form.Setup(kForm);
  form.Add(kControls);
  form.SetFocusOrder(kFocusOrder);
  form.DriveList("DriveList").OnChange = [&program, &form] { DriveList_Change(program, form); };
  form.DirList("DirList").OnChange = [&form] { DirList_Change(form); };
  form.DirList("DirList").OnClick = [&form] { DirList_Change(form); };
  form.FileList("FileList").OnClick = [&form] { PickFile(form); };
  form.FileList("FileList").OnDblClick = [&program, &form] {
    // Picks again so that Accept gets the double-clicked file even if the box was edited after an
    // earlier click.
    PickFile(form);
    Accept(program, form);
  };
  form.OnClick("FileType", [&program, &form](int index) { FileType_Click(program, form, index); });
  form.Button("OK").OnClick = [&program, &form] { Accept(program, form); };
  form.Button("Cancel").OnClick = [&program, &form] { Cancel_Click(program, form); };
}
}  // namespace

toolkit::Form& LoadLoadsave(Program& program) {
  return program.kit.Load(kLoadsaveForm, [&program](toolkit::Form& form) { Build(program, form); });
}

toolkit::Form& PrepareImportChooser(Program& program) {
  toolkit::Form& form = LoadLoadsave(program);
  form.Hide();
  form.SetCaption(kImportCaption);
  ShowFileTypes(form, true);
  // Selecting 1 and then 0 makes the selection change even when 0 was chosen already, so
  // FileType_Click sets *.bmp again; an earlier export leaves *.WAD in the list.
  form.Option("FileType", 1).SetSelected(true);
  form.Option("FileType", 0).SetSelected(true);
  FileName(form).SetText("");
  SwapShadeGlyph(program.machine, program.workspace);
  return form;
}

toolkit::Form& PrepareExportChooser(Program& program) {
  toolkit::Form& form = LoadLoadsave(program);
  form.Hide();
  form.SetCaption(kExportCaption);
  ShowFileTypes(form, false);
  FileName(form).SetText("");
  // Set directly, since neither file type stands for WAD files.
  form.FileList("FileList").SetPattern("*.WAD");
  // Swapped here and restored in Accept, so a prepared form has to be closed by way of OK, Cancel
  // or a double-click for the two calls to pair.
  SwapShadeGlyph(program.machine, program.workspace);
  return form;
}

std::string ChosenPath(std::string_view text, const std::string& folder) {
  if (text.empty() || text.front() == '/') return std::string(text);
  // A drive letter and a colon, as the drive list shows them: the rest is taken from that
  // drive's folder, with backslashes as separators.
  if (text.size() >= 2 && text[1] == ':') {
    // The unsigned char cast keeps tolower defined for bytes above 127. The comparison below
    // expects the drive letters in lower case.
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    for (const toolkit::Drive& d : toolkit::Drives()) {
      if (d.letter != letter) continue;
      std::string rest(text.substr(2));
      std::replace(rest.begin(), rest.end(), '\\', '/');
      // Leading slashes are dropped so that the rest counts from the drive's root: D:\art\x.bmp
      // leaves /art/x.bmp, then art/x.bmp. D:x.bmp gives x.bmp at the same root, and a bare D:
      // joins an empty name.
      const std::size_t start = rest.find_first_not_of('/');
      return toolkit::JoinPath(d.root,
                               start == std::string::npos ? std::string_view{} : std::string_view(rest).substr(start));
    }
  }
  // Reached by plain names and also by a letter that no drive has; such text is then taken as a
  // name within folder, its backslashes unchanged.
  return toolkit::JoinPath(folder, text);
}

}  // namespace tintmill
