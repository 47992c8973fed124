// The list part shared by the file and directory lists: items, the selected entry, a
// first shown entry, a vertical scroll bar when the items do not fit.
#pragma once

#include <string>
#include <vector>

#include "toolkit/control.h"

namespace tintmill::toolkit {

class ListBase : public Control {
 public:
  ListBase(Form& form, const ControlLayout& layout);

  int ListCount() const { return static_cast<int>(items_.size()); }
  const std::string& List(int i) const { return items_.at(i); }
  int ListIndex() const { return index_; }  // -1 when nothing is selected
  // Selects an entry (-1: none), scrolls it into view and raises the click event when the
  // entry changes.
  void SetListIndex(int index);
  int TopIndex() const { return top_; }

  bool TakesFocus() const override { return true; }
  void Paint(Canvas& canvas) const override;
  void MouseDown(int row, int column, bool doubleClick) override;
  void MouseDrag(int row, int column) override;
  void MouseUp(int row, int column) override;
  bool MouseWheel(int steps, bool underPointer) override;
  bool KeyDown(const Key& key) override;

 protected:
  // Rows of the list before the items (a directory list shows its path there).
  virtual int HeaderRows() const { return 0; }
  virtual void PaintHeader(Canvas&, const Rect&) const {}
  virtual std::string ItemText(int i) const { return items_[i]; }
  // Enter on an entry, or a double-click on it.
  virtual void Open(int) {}
  void SetItems(std::vector<std::string> items, int selected);
  int VisibleRows() const;
  bool ShowsScrollBar() const;
  void ScrollTo(int top);

 private:
  void Scroll(int row);
  std::vector<std::string> items_;
  int index_ = -1;
  int top_ = 0;
  bool draggingThumb_ = false;
};

}  // namespace tintmill::toolkit
