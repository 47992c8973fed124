// Message boxes: a modal form made for the one question and thrown away afterwards.
#include <algorithm>

#include "toolkit/cut_text.h"
#include "toolkit/label.h"
#include "toolkit/toolkit.h"

namespace tintmill::toolkit {

namespace {
constexpr int kMaxTextWidth = 60;
constexpr int kButtonWidth = 10;
constexpr int kButtonGap = 2;
}  // namespace

// The list owns the form through a pointer, so the returned reference stays good when later
// transients make the vector grow. It ends with DestroyTransient.
Form& Toolkit::CreateTransient(std::string name) {
  return *transients_.emplace_back(std::make_unique<Form>(*this, std::move(name)));
}

void Toolkit::DestroyTransient(Form& form) {
  form.Hide();
  // captured_ may point to a control of this form, so it is cleared before the erase destroys the
  // form and its controls.
  if (captured_ != nullptr && &captured_->Parent() == &form) captured_ = nullptr;
  transients_.erase(std::remove_if(transients_.begin(), transients_.end(),
                                   [&](const std::unique_ptr<Form>& f) { return f.get() == &form; }),
                    transients_.end());
}

int Toolkit::MsgBox(std::string_view text, MsgButtons buttons, std::string_view title) {
  const int maxRows = platform::kTextRows - 8;
  std::vector<std::string> rows = WrapText(text, kMaxTextWidth);
  if (static_cast<int>(rows.size()) > maxRows) {
    // Too long for the screen: the middle goes, marked where it was cut, so that both the
    // start and the end (where a message gives its reason) show.
    const int head = (maxRows - 1) / 2 + 1, tail = maxRows - head;
    // With 17 rows allowed, head is 9 and tail is 8: of 30 rows, rows 9 to 21 go and 17 remain.
    // The mark is added before the widths are measured, so the longer row is counted in full.
    rows.erase(rows.begin() + head, rows.end() - tail);
    rows[head - 1] += glyph::kCutEnd;
  }
  int textWidth = 0;
  for (const std::string& r : rows) textWidth = std::max(textWidth, static_cast<int>(r.size()));
  // The buttons from left to right and their answers; the last one answers Esc.
  struct ButtonSpec {
    std::string_view name;
    int answer;
  };
  std::vector<ButtonSpec> specs;
  switch (buttons) {
    case MsgButtons::Ok: specs = {{"OK", kMsgOk}}; break;
    case MsgButtons::OkCancel: specs = {{"OK", kMsgOk}, {"Cancel", kMsgCancel}}; break;
    case MsgButtons::YesNo: specs = {{"Yes", kMsgYes}, {"No", kMsgNo}}; break;
  }
  const int count = static_cast<int>(specs.size());
  const int buttonsWidth = count * kButtonWidth + (count - 1) * kButtonGap;
  // The 4 leaves two blank columns on each side of the message, and width adds 2 more for the
  // frame. A 30-column text over two buttons (22) with a short title gives 34, then 36.
  const int inner = std::max({textWidth, buttonsWidth, static_cast<int>(title.size()) + 2}) + 4;
  const int width = std::min(inner + 2, platform::kTextColumns);
  const int height = static_cast<int>(rows.size()) + 7;

  std::string joined;
  for (std::size_t i = 0; i < rows.size(); ++i) joined += (i > 0 ? "\n" : "") + rows[i];
  std::string name = "MsgBox \"" + std::string(title) + "\": " + std::string(text.substr(0, 40));
  Form& box = CreateTransient(std::move(name));
  box.Setup({.caption = title,
             .top = (platform::kTextRows - height) / 2,
             .left = (platform::kTextColumns - width) / 2,
             .height = height,
             .width = width});
  const int clientWidth = width - 2;
  box.Add({.kind = ControlKind::Label,
           .name = "Message",
           .text = joined,
           .top = 1,
           .left = 2,
           .height = static_cast<int>(rows.size()),
           .width = clientWidth - 4,
           .style = rows.size() == 1 ? style::kCentred : 0u});
  // The message starts at row 1, so this leaves one blank row between it and the buttons.
  const int buttonRow = static_cast<int>(rows.size()) + 2;
  const int first = (clientWidth - buttonsWidth) / 2;
  // Stands unless a button is clicked: Cancel, No, or OK in a box with one button. Closing the box
  // in another way therefore counts as the last button.
  int answer = specs.back().answer;
  for (int i = 0; i < count; ++i) {
    box.Add({.kind = ControlKind::CommandButton,
             .name = specs[i].name,
             .text = specs[i].name,
             .top = buttonRow,
             .left = first + i * (kButtonWidth + kButtonGap),
             .height = 3,
             .width = kButtonWidth,
             .style = i == count - 1 ? style::kCancelButton : 0u});
    // The button's own answer is copied into its handler, while the shared result is held by
    // reference and written when the button is clicked.
    box.Button(specs[i].name).OnClick = [&answer, &box, a = specs[i].answer] {
      answer = a;
      box.Hide();
    };
  }
  // No, the answer that changes nothing, has the focus first.
  if (buttons == MsgButtons::YesNo) box.SetFocusOrder({{"No"}, {"Yes"}});
  // Destroys the box on every way out, also when ShowModal throws. Declared after answer, it is
  // destroyed first, so the handlers are gone before the variable they refer to.
  struct Destroy {
    Toolkit& kit;
    Form& form;
    ~Destroy() { kit.DestroyTransient(form); }
  } destroy{*this, box};
  box.ShowModal();
  return answer;
}

}  // namespace tintmill::toolkit
