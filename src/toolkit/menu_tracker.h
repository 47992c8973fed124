// An open drop-down menu, run as a view of its own: while a title is open it takes every
// key and mouse event before the forms do, and it draws itself above them.
#pragma once

#include "toolkit/canvas.h"
#include "toolkit/keys.h"
#include "toolkit/menu.h"

namespace tintmill::toolkit {

class Form;
class Toolkit;

class MenuTracker {
 public:
  explicit MenuTracker(Toolkit& kit) : kit_(kit) {}
  MenuTracker(const MenuTracker&) = delete;
  MenuTracker& operator=(const MenuTracker&) = delete;

  bool IsOpen() const { return title_ != nullptr; }
  const MenuItem* Title() const { return title_; }
  int Highlight() const { return hot_; }  // the highlighted item among the shown ones; -1

  // Opens the menu of a title, or closes it (nullptr). A title without items is chosen at
  // once; otherwise its click event is raised as it opens.
  void Open(MenuItem* title);
  // Closes the menu when its title is on that form.
  void FormHidden(const Form& form);

  // While closed: F10 opens the first title of the form (or of its owners), Alt and a
  // title's access letter opens that title. True when the key was used.
  bool OfferKey(Form& form, const Key& key);

  // While open. Positions are screen cells.
  void MouseDown(int row, int column);
  void MouseUp(int row, int column);
  void MouseMove(int row, int column, bool leftDown);
  void KeyDown(const Key& key);
  void Paint(Canvas& canvas) const;

 private:
  Rect DropDownRect() const;
  // The shown item on a row of the drop-down when it can be chosen, else -1.
  int ChoosableAt(int row) const;
  void MoveHighlight(int step);
  void Choose(MenuItem* item);

  Toolkit& kit_;
  MenuItem* title_ = nullptr;
  int hot_ = -1;
};

}  // namespace tintmill::toolkit
