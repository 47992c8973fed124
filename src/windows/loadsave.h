// LOADSAVE: the file chooser. The caller sets it up (caption, FileType pair and
// FileTypeLabel shown or hidden, FileList pattern or FileType selection, FileName emptied,
// SwapShadeGlyph; the two set-ups below) and shows it modally. When the show returns the
// dialog is hidden and FileName holds the chosen path after OK, or the empty string after
// Cancel; the FileList's selected file name stays readable. RestoreShadeGlyph has run
// before it hid.
//
// While its caption is exactly kImportCaption it asks "Rebuild Imminent" before accepting.
#pragma once

#include <string>
#include <string_view>

#include "toolkit/form.h"

namespace tintmill {

class Program;

inline constexpr std::string_view kImportCaption = "Import Palette from Bitmap";

// The chooser's form, created on first use.
toolkit::Form& LoadLoadsave(Program& program);

// The main window's set-ups of the chooser, each ready for its modal show: for importing,
// the file types shown with BMP selected; for exporting, the file types hidden and the list
// on *.WAD.
toolkit::Form& PrepareImportChooser(Program& program);
toolkit::Form& PrepareExportChooser(Program& program);

// The path handed back for what is in FileName once the leading blanks are gone: an absolute
// path as typed; one that begins with a drive's letter and a colon (c:\doom\my.wad)
// taken from that drive's folder, backslashes as separators; any other taken from the folder
// the directory list shows. Trailing blanks stay.
std::string ChosenPath(std::string_view text, const std::string& folder);

}  // namespace tintmill
