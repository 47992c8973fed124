/*
 * Builds the control object that a layout row's kind asks for, passing the same form and layout to
 * whichever class is chosen.
 */
#include "toolkit/make_control.h"

#include <stdexcept>

#include "toolkit/button.h"
#include "toolkit/filelists.h"
#include "toolkit/frame.h"
#include "toolkit/label.h"
#include "toolkit/option.h"
#include "toolkit/picture.h"
#include "toolkit/scrollbar.h"
#include "toolkit/textbox.h"

namespace tintmill::toolkit {

// The caller owns the new control.
std::unique_ptr<Control> MakeControl(Form& form, const ControlLayout& layout) {
  switch (layout.kind) {
    case ControlKind::CommandButton: return std::make_unique<CommandButton>(form, layout);
    case ControlKind::Label: return std::make_unique<Label>(form, layout);
    case ControlKind::Frame: return std::make_unique<Frame>(form, layout);
    case ControlKind::OptionButton: return std::make_unique<OptionButton>(form, layout);
    case ControlKind::HScrollBar: return std::make_unique<HScrollBar>(form, layout);
    case ControlKind::PictureBox: return std::make_unique<PictureBox>(form, layout);
    case ControlKind::TextBox: return std::make_unique<TextBox>(form, layout);
    case ControlKind::FileList: return std::make_unique<FileListBox>(form, layout);
    case ControlKind::DirList: return std::make_unique<DirListBox>(form, layout);
    case ControlKind::DriveList: return std::make_unique<DriveListBox>(form, layout);
  }
  // The switch has no default, which lets a compiler warn about a ControlKind without a case. A
  // value outside the cases, such as one cast from a number, ends here as an exception instead of
  // a null pointer.
  throw std::logic_error("unknown control kind");
}

}  // namespace tintmill::toolkit
