/*
 * Shows a running build's progress and carries the user's cancel back to it through the window's
 * visibility. The output calls reach the window through Form(), which builds it on first use, so
 * no separate set-up has to come first. A build prints, lets DoEvents handle a click on Cancel,
 * and then asks Visible whether to go on.
 */
#include "windows/progress.h"

namespace tintmill {

namespace {
using toolkit::ControlKind;
using toolkit::ControlLayout;

// The window's layout.
// clang-format off
constexpr toolkit::FormLayout kForm{.caption = "Progress Info", .top = 8, .left = 21, .height = 10, .width = 46,
                                    .fore = 0, .back = 7};
constexpr ControlLayout kControls[] = {
    {.kind = ControlKind::PictureBox, .name = "Picture", .top = 0, .left = 1, .height = 5, .width = 42,
     .fore = 0, .back = 7, .style = toolkit::style::kBorder},
    {.kind = ControlKind::CommandButton, .name = "Cancel", .text = "Cancel", .top = 5, .left = 31, .height = 3,
     .width = 12},
};
// clang-format on
constexpr toolkit::ControlRef kFocusOrder[] = {{"Picture"}, {"Cancel"}};

void Build(toolkit::Form& form) {
  form.Setup(kForm);
  form.Add(kControls);
  form.SetFocusOrder(kFocusOrder);
  // Cancel_Click: hiding the window is the whole cancel signal.
  form.Button("Cancel").OnClick = [&form] { form.Hide(); };
}
}  // namespace

toolkit::Form& ProgressForm::Form() { return kit_.Load(kProgressForm, Build); }

void ProgressForm::Hide() { Form().Hide(); }
void ProgressForm::Show() { Form().Show(); }
void ProgressForm::ClearPicture() { Form().Picture("Picture").Cls(); }
void ProgressForm::SetCaption(std::string_view caption) { Form().SetCaption(caption); }
void ProgressForm::Print(std::string_view text, bool endLine) { Form().Picture("Picture").Print(text, endLine); }
void ProgressForm::SetPrintRow(int row) { Form().Picture("Picture").SetPrintRow(row); }

void ProgressForm::DoEvents() {
  // The local object keeps the restriction in force until this function returns, so it must be
  // created before the events are processed.
  toolkit::Toolkit::ExclusiveInput only(kit_, Form());
  kit_.DoEvents();
}

// Uses Find instead of Form(), so that asking never creates the window; one not created yet counts
// as hidden.
bool ProgressForm::Visible() const {
  const toolkit::Form* form = kit_.Find(kProgressForm);
  return form != nullptr && form->Visible();
}

}  // namespace tintmill
