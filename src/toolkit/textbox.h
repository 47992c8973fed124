// Text boxes: one line (scrolling sideways), or multi-line with a vertical scroll bar.
// In a multi-line box a carriage return (or a line feed, or both together) ends a line.
// Typed keys first go to the key-press event, whose handler may set the code to 0.
#pragma once

#include <string>
#include <vector>

#include "toolkit/control.h"

namespace tintmill::toolkit {

class TextBox : public Control {
 public:
  TextBox(Form& form, const ControlLayout& layout);

  const std::string& Text() const { return text_; }
  // Replaces the text; the insertion point goes to its start. Raises the change event when
  // the text differs.
  void SetText(std::string_view text);
  bool MultiLine() const { return multiLine_; }
  bool HasBorder() const { return border_; }
  bool HasScrollBar() const { return scrollBar_; }

  // The insertion point, a byte position in the text.
  int SelStart() const { return cursor_; }
  void SetSelStart(int position);
  // The first line shown (multi-line) and the first column shown.
  int TopLine() const { return topLine_; }
  int LineCount() const;
  // Line i of the text, without its line end.
  std::string Line(int i) const;

  PropertyValue Get(std::string_view property) const override;
  void Set(std::string_view property, const PropertyValue& value) override;

  bool TakesFocus() const override { return true; }
  void Paint(Canvas& canvas) const override;
  void MouseDown(int row, int column, bool doubleClick) override;
  void MouseDrag(int row, int column) override;
  void MouseUp(int row, int column) override;
  bool MouseWheel(int steps, bool underPointer) override;
  bool KeyDown(const Key& key) override;
  void FocusChanged() override;
  void Resized() override { Relayout(); }
  // Where the hardware cursor goes while the box has the focus.
  std::optional<CellPosition> CursorCell() const override;

 private:
  struct LineSpan {
    int start, length;
  };
  void Relayout();
  Rect TextArea() const;
  int LineOf(int position) const;
  void Insert(std::string_view s);
  void Erase(int from, int count);
  void MoveTo(int position);
  void MoveVertically(int lines);
  void ScrollTo(int topLine);
  void KeepCursorShown();
  void ScrollBarClick(int row);

  std::string text_;
  bool multiLine_, border_, scrollBar_;
  std::vector<LineSpan> lines_;
  int cursor_ = 0;
  int topLine_ = 0, leftColumn_ = 0;
  int wantColumn_ = -1;  // the column kept while moving up and down
  bool draggingThumb_ = false;
};

}  // namespace tintmill::toolkit
