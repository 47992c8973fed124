/*
 * Three controls that show the file system: the files of a folder, its sub-folders, and the
 * drives. The first two hold a path and refill their rows whenever it is set; a path that names no
 * folder leaves them unchanged. The drive list keeps its drives from construction, with one row
 * chosen and another merely highlighted while the list is open. Nothing here links the controls to
 * each other: the directory and drive lists raise a change event, and a handler can pass the new
 * folder or drive on to the next list.
 */
#include "toolkit/filelists.h"

#include <algorithm>
#include <cctype>

#include "toolkit/cut_text.h"
#include "toolkit/form.h"
#include "toolkit/toolkit.h"

namespace tintmill::toolkit {

namespace {
bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}
}  // namespace

// --- File list -------------------------------------------------------------------------------

FileListBox::FileListBox(Form& form, const ControlLayout& layout)
    : ListBase(form, layout), path_(CurrentFolder()), pattern_(layout.text.empty() ? "*.*" : layout.text) {
  Read({});
}

// Refills the rows and selects keep again if it is still among them; an empty or vanished name
// leaves nothing selected.
void FileListBox::Read(const std::string& keep) {
  std::vector<std::string> files = ListFiles(path_, pattern_);
  int selected = -1;
  if (!keep.empty()) {
    // An exact comparison is enough, as the names passed in come from this list's own rows.
    const auto it = std::find(files.begin(), files.end(), keep);
    if (it != files.end()) selected = static_cast<int>(it - files.begin());
  }
  SetItems(std::move(files), selected);
}

bool FileListBox::SetPath(std::string_view path) {
  const auto resolved = ResolveFolder(path, path_);
  if (!resolved) return false;
  path_ = *resolved;
  // The old selection belonged to another folder, so it is dropped even if a file of that name
  // exists here.
  Read({});
  return true;
}

void FileListBox::SetPattern(std::string_view pattern) {
  pattern_ = pattern;
  // FileName() is evaluated before the rows are replaced and returns its own string, so a selected
  // file that also fits the new pattern stays selected.
  Read(FileName());
}

void FileListBox::Refresh() { Read(FileName()); }

std::string FileListBox::FileName() const { return ListIndex() >= 0 ? List(ListIndex()) : std::string(); }

void FileListBox::SetFileName(std::string_view name) {
  for (int i = 0; i < ListCount(); ++i) {
    if (SameNoCase(List(i), name)) return SetListIndex(i);
  }
  // A name that is not in the list clears the selection.
  SetListIndex(-1);
}

// Opening a file is left to the program, which hears of it as a double click.
void FileListBox::Open(int) { RaiseDblClick(); }

PropertyValue FileListBox::Get(std::string_view property) const {
  const std::string p = LowerCase(property);
  if (p == "path") return path_;
  if (p == "pattern") return pattern_;
  if (p == "filename") return FileName();
  if (p == "listindex") return ListIndex();
  if (p == "listcount") return ListCount();
  return Control::Get(property);
}

void FileListBox::Set(std::string_view property, const PropertyValue& value) {
  const std::string p = LowerCase(property);
  if (p == "path") {
    // The result is dropped, so a bad path set by name is ignored without an exception.
    SetPath(PropertyString(value));
    return;
  }
  if (p == "pattern") return SetPattern(PropertyString(value));
  if (p == "filename") return SetFileName(PropertyString(value));
  if (p == "listindex") return SetListIndex(PropertyInt(value, property));
  Control::Set(property, value);
}

// --- Directory list ----------------------------------------------------------------------------

DirListBox::DirListBox(Form& form, const ControlLayout& layout) : ListBase(form, layout), path_(CurrentFolder()) {
  Refresh();
}

void DirListBox::Refresh() {
  std::vector<std::string> items;
  // The parent entry comes first, ahead of the sorted folders; the root has none.
  if (path_ != "/") items.emplace_back("..");
  for (std::string& name : ListFolders(path_)) items.push_back(std::move(name));
  SetItems(std::move(items), -1);
}

bool DirListBox::SetPath(std::string_view path) {
  const auto resolved = ResolveFolder(path, path_);
  if (!resolved) return false;
  // Compared before path_ is overwritten. Setting the same folder again rereads it but raises no
  // event.
  const bool changed = *resolved != path_;
  path_ = *resolved;
  Refresh();
  // Raised last, so a handler already sees the new path and rows.
  if (changed) RaiseChange();
  return true;
}

void DirListBox::Open(int index) {
  if (index < 0 || index >= ListCount()) return;
  const std::string& item = List(index);
  // Both helpers build a new string, so the path does not depend on item once SetPath replaces the
  // rows.
  SetPath(item == ".." ? ParentFolder(path_) : JoinPath(path_, item));
}

void DirListBox::PaintHeader(Canvas& canvas, const Rect& row) const {
  // The end of a long path is the folder shown: its start is cut away.
  canvas.Text(row.top, row.left, CutStart(path_, row.width), Attr(BackColour(), ForeColour()));
}

PropertyValue DirListBox::Get(std::string_view property) const {
  const std::string p = LowerCase(property);
  if (p == "path") return path_;
  if (p == "listindex") return ListIndex();
  if (p == "listcount") return ListCount();
  return Control::Get(property);
}

void DirListBox::Set(std::string_view property, const PropertyValue& value) {
  const std::string p = LowerCase(property);
  if (p == "path") {
    SetPath(PropertyString(value));
    return;
  }
  if (p == "listindex") return SetListIndex(PropertyInt(value, property));
  Control::Set(property, value);
}

// --- Drive list ------------------------------------------------------------------------------------

DriveListBox::DriveListBox(Form& form, const ControlLayout& layout) : Control(form, layout), drives_(Drives()) {
  const Drive current = DriveOf(CurrentFolder());
  for (int i = 0; i < static_cast<int>(drives_.size()); ++i) {
    // This index_ is the chosen drive's row; the base class has a private field of the same name
    // for the control array element.
    if (drives_[i].letter == current.letter) index_ = i;
  }
}

std::string DriveListBox::DriveText() const { return drives_.at(index_).Text(); }

bool DriveListBox::SetDrive(std::string_view text) {
  if (text.empty()) return false;
  // Only the first character counts, so "C", "c:" and the full text "c: /" all choose the same
  // drive.
  const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  for (int i = 0; i < static_cast<int>(drives_.size()); ++i) {
    if (drives_[i].letter == letter) {
      Choose(i);
      return true;
    }
  }
  return false;
}

void DriveListBox::Choose(int index) {
  // Callers may step past either end: index_ - 1 on the first row is clamped to 0 and so changes
  // nothing. The upper bound is valid because Drives() returns at least c:.
  index = std::clamp(index, 0, static_cast<int>(drives_.size()) - 1);
  // The list closes even when the drive stays the same, and before the event, so a handler finds
  // it closed.
  dropped_ = false;
  Invalidate();
  if (index == index_) return;
  index_ = index;
  RaiseChange();
}

bool DriveListBox::Dismiss() {
  if (!dropped_) return false;
  dropped_ = false;
  Invalidate();
  return true;
}

PropertyValue DriveListBox::Get(std::string_view property) const {
  const std::string p = LowerCase(property);
  if (p == "drive") return DriveText();
  if (p == "listindex") return index_;
  if (p == "listcount") return static_cast<int>(drives_.size());
  return Control::Get(property);
}

void DriveListBox::Set(std::string_view property, const PropertyValue& value) {
  const std::string p = LowerCase(property);
  if (p == "drive") {
    SetDrive(PropertyString(value));
    return;
  }
  if (p == "listindex") return Choose(PropertyInt(value, property));
  Control::Set(property, value);
}

Rect DriveListBox::OverlayRect() const {
  if (!dropped_) return {};
  const Rect r = ScreenRect();
  // Starts just below the closed row: with the control on row 4 and two drives, the list covers
  // rows 5 and 6.
  return Rect{r.top + 1, r.left, static_cast<int>(drives_.size()), r.width};
}

void DriveListBox::Paint(Canvas& canvas) const {
  const Rect r = ScreenRect();
  const auto& slots = Kit().Colours();
  const std::uint8_t attr = ShowsFocus() ? Attr(slots.Colour(kSlotHighlightText), slots.Colour(kSlotHighlightBack))
                                         : TextAttr();
  canvas.Fill(Rect{r.top, r.left, 1, r.width}, ' ', attr);
  // One cell less than the width, which leaves the last column for the arrow.
  canvas.Text(r.top, r.left, CutEnd(DriveText(), r.width - 1), attr);
  canvas.Put(r.top, r.Right(), glyph::kArrowDown, Attr(slots.Colour(kSlotScrollFore), slots.Colour(kSlotScrollBack)));
}

void DriveListBox::PaintOverlay(Canvas& canvas) const {
  if (!dropped_) return;
  const Rect d = OverlayRect();
  const auto& slots = Kit().Colours();
  for (int i = 0; i < d.height; ++i) {
    // The highlight follows hot_, not the chosen drive, which stays as it was until a row is
    // confirmed.
    const std::uint8_t a = i == hot_ ? Attr(slots.Colour(kSlotHighlightText), slots.Colour(kSlotHighlightBack))
                                     : Attr(slots.Colour(kSlotMenuText), slots.Colour(kSlotMenuBack));
    canvas.Fill(Rect{d.top + i, d.left, 1, d.width}, ' ', a);
    canvas.Text(d.top + i, d.left, CutEnd(drives_[i].Text(), d.width), a);
  }
}

void DriveListBox::MouseDown(int row, int, bool) {
  // Row 0 is the closed line and toggles the list, with the highlight starting on the chosen
  // drive. Rows from 1 up are the open list, where a press only highlights; the choice is made on
  // release.
  if (row == 0) {
    dropped_ = !dropped_;
    hot_ = index_;
    Invalidate();
  } else if (dropped_ && row >= 1 && row <= static_cast<int>(drives_.size())) {
    hot_ = row - 1;
    Invalidate();
  }
}

void DriveListBox::MouseUp(int row, int column) {
  // A release outside the rows or columns of the list chooses nothing and leaves it open. Row 2 is
  // the second drive, index 1.
  if (dropped_ && row >= 1 && row <= static_cast<int>(drives_.size()) && column >= 0 && column < Width()) {
    Choose(row - 1);
  }
}

bool DriveListBox::KeyDown(const Key& key) {
  const int n = static_cast<int>(drives_.size());
  // While the list is open the arrows move only the highlight, stopping at both ends; no change
  // event comes until Enter or the space bar confirms. Other keys are reported as unused and leave
  // it open.
  if (dropped_) {
    if (key.IsScan(keys::kUp)) hot_ = std::max(0, hot_ - 1);
    else if (key.IsScan(keys::kDown)) hot_ = std::min(n - 1, hot_ + 1);
    else if (key.Is(keys::kEnter) || key.Is(keys::kSpace)) Choose(hot_);
    else return false;
    Invalidate();
    return true;
  }
  // With the list closed an arrow changes the drive at once, with its event. Choose returns
  // nothing, hence the comma to answer true, also at either end.
  if (key.IsScan(keys::kUp)) return Choose(index_ - 1), true;
  if (key.IsScan(keys::kDown)) return Choose(index_ + 1), true;
  if (key.Is(keys::kEnter) || key.Is(keys::kSpace)) {
    dropped_ = true;
    hot_ = index_;
    Invalidate();
    return true;
  }
  if (!key.Extended() && std::isalpha(key.ch)) {
    SetDrive(std::string(1, static_cast<char>(key.ch)));
    // A letter counts as used even when no drive has it.
    return true;
  }
  return false;
}

void DriveListBox::FocusChanged() {
  // Called for gaining and losing the focus alike, so it asks which; this relies on the form
  // having moved the focus before the call.
  if (!HasFocus()) Dismiss();
  Invalidate();
}

}  // namespace tintmill::toolkit
