// Picture boxes used as text areas: clear, set the print row, print with or without a line
// end. The text is kept, so the box looks the same when it is covered and uncovered.
#pragma once

#include <string>
#include <vector>

#include "toolkit/control.h"

namespace tintmill::toolkit {

class PictureBox : public Control {
 public:
  PictureBox(Form& form, const ControlLayout& layout);

  bool HasBorder() const { return border_; }
  int TextRows() const;     // the rows inside the border
  int TextColumns() const;  // the columns inside the border

  // Blanks the text area; the print position goes to row 0, column 0.
  void Cls();
  // Writes the text at the print position and advances the column; with a line end the
  // position then moves to column 0 of the next row. Text beyond the area is dropped.
  void Print(std::string_view text, bool endLine);
  void SetPrintRow(int row) { row_ = row; }
  int PrintRow() const { return row_; }
  int PrintColumn() const { return column_; }
  // Row r of the text area as it is shown (TextColumns() characters).
  std::string RowText(int row) const;

  PropertyValue Get(std::string_view property) const override;
  void Set(std::string_view property, const PropertyValue& value) override;

  bool TakesFocus() const override { return true; }
  void Paint(Canvas& canvas) const override;
  void MouseUp(int row, int column) override;
  void Resized() override { Cls(); }

 private:
  bool border_;
  std::vector<std::string> rows_;
  int row_ = 0, column_ = 0;
};

}  // namespace tintmill::toolkit
