#include "toolkit/frame.h"

#include "toolkit/form.h"

namespace tintmill::toolkit {

Frame::Frame(Form& form, const ControlLayout& layout) : Control(form, layout) {}

void Frame::Paint(Canvas& canvas) const {
  const Rect r = ScreenRect();
  const std::uint8_t attr = TextAttr();
  canvas.Fill(r, ' ', attr);
  canvas.Box(r, attr);
  const std::string& text = Caption();
  const int room = r.width - 2;
  if (room > 0 && !text.empty()) {
    canvas.Text(r.top, r.left + 1, std::string_view(text).substr(0, room), attr);
  }
}

int Frame::InnerTop() const { return ScreenRect().top + 1; }
int Frame::InnerLeft() const { return ScreenRect().left + 1; }

}  // namespace tintmill::toolkit
