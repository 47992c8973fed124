/*
 * Draws the group's box with the caption over its top edge, and puts the members' origin one cell
 * inside the border.
 */
#include "toolkit/frame.h"

#include "toolkit/form.h"

namespace tintmill::toolkit {

Frame::Frame(Form& form, const ControlLayout& layout) : Group(form, layout) {}

void Frame::Paint(Canvas& canvas) const {
  const Rect r = ScreenRect();
  const std::uint8_t attr = TextAttr();
  canvas.Fill(r, ' ', attr);
  canvas.Box(r, attr);
  const std::string& text = Caption();
  // The corners stay free: a frame 10 wide shows at most 8 characters.
  const int room = r.width - 2;
  if (room > 0 && !text.empty()) {
    canvas.Text(r.top, r.left + 1, std::string_view(text).substr(0, room), attr);
  }
}

CellPosition Frame::Origin() const {
  const Rect r = ScreenRect();
  return {r.top + 1, r.left + 1};
}

}  // namespace tintmill::toolkit
