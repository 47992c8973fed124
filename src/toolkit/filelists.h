// File, directory and drive lists.
#pragma once

#include <string>
#include <vector>

#include "toolkit/drives.h"
#include "toolkit/listbox.h"

namespace tintmill::toolkit {

// The files of one folder that match a pattern. Click selects a file, double-click too and
// then raises the double-click event.
class FileListBox : public ListBase {
 public:
  FileListBox(Form& form, const ControlLayout& layout);

  const std::string& Path() const { return path_; }
  // Shows another folder (see ResolvePath); false, with nothing changed, when it is not a
  // folder. A folder that cannot be read shows no files.
  bool SetPath(std::string_view path);
  const std::string& Pattern() const { return pattern_; }
  // Sets the pattern and re-reads the list.
  void SetPattern(std::string_view pattern);
  // Re-reads the folder; the selected name stays selected while it is still there.
  void Refresh();
  // The selected file's name without its folder; empty when none is selected.
  std::string FileName() const;
  // Selects the entry of that name (letter case ignored), or none.
  void SetFileName(std::string_view name);

  PropertyValue Get(std::string_view property) const override;
  void Set(std::string_view property, const PropertyValue& value) override;

 protected:
  void Open(int index) override;

 private:
  void Read(const std::string& keep);
  std::string path_;
  std::string pattern_;
};

// The folders reachable from the current one: ".." (where there is a parent) and the
// sub-folders. The first row shows the current folder. Enter or a double-click on an entry
// opens it: the path changes and the change event is raised.
class DirListBox : public ListBase {
 public:
  DirListBox(Form& form, const ControlLayout& layout);

  const std::string& Path() const { return path_; }
  // Changes the folder (see ResolvePath) and raises the change event when it differs;
  // false, with nothing changed, when the path is not a folder.
  bool SetPath(std::string_view path);
  void Refresh();

  PropertyValue Get(std::string_view property) const override;
  void Set(std::string_view property, const PropertyValue& value) override;

 protected:
  int HeaderRows() const override { return 1; }
  void PaintHeader(Canvas& canvas, const Rect& row) const override;
  void Open(int index) override;

 private:
  std::string path_;
};

// A one-row drop-down of the drives. Choosing another drive raises the change event.
class DriveListBox : public Control {
 public:
  DriveListBox(Form& form, const ControlLayout& layout);

  // The chosen drive's text: its letter, a colon, a blank and its folder ("c: /").
  std::string DriveText() const;
  char DriveLetter() const { return drives_.at(index_).letter; }
  // Chooses a drive by the letter at the start of the text; raises the change event when
  // the drive changes. False when no drive has that letter.
  bool SetDrive(std::string_view text);
  const std::vector<Drive>& DriveChoices() const { return drives_; }
  bool Dropped() const { return dropped_; }

  PropertyValue Get(std::string_view property) const override;
  void Set(std::string_view property, const PropertyValue& value) override;

  bool TakesFocus() const override { return true; }
  void Paint(Canvas& canvas) const override;
  // The open drop-down, below the box, drawn over the other controls.
  Rect OverlayRect() const override;
  void PaintOverlay(Canvas& canvas) const override;
  bool Dismiss() override;
  void MouseDown(int row, int column, bool doubleClick) override;
  void MouseUp(int row, int column) override;
  bool KeyDown(const Key& key) override;
  void FocusChanged() override;

 private:
  void Choose(int index);
  std::vector<Drive> drives_;
  int index_ = 0;
  bool dropped_ = false;
  int hot_ = 0;  // the highlighted entry of the drop-down
};

}  // namespace tintmill::toolkit
