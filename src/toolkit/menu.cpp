/*
 * Holds a menu entry's caption and state, asks for a repaint when they change, and derives the
 * plain text and access letter from the marked caption.
 */
#include "toolkit/menu.h"

#include <cctype>

#include "toolkit/form.h"
#include "toolkit/toolkit.h"

namespace tintmill::toolkit {

MenuItem::MenuItem(Form& form, const MenuLayout& layout, MenuItem* parent)
    : form_(form),
      name_(layout.name),
      caption_(layout.caption),
      parent_(parent),
      enabled_(layout.enabled),
      visible_(layout.visible) {}

void MenuItem::SetCaption(std::string_view caption) {
  caption_ = caption;
  form_.Kit().Invalidate();
}

void MenuItem::SetEnabled(bool enabled) {
  enabled_ = enabled;
  form_.Kit().Invalidate();
}

void MenuItem::SetVisible(bool visible) {
  visible_ = visible;
  form_.Kit().Invalidate();
}

std::string MenuItem::PlainCaption() const {
  std::string plain;
  for (std::size_t i = 0; i < caption_.size(); ++i) {
    // "E&xit" becomes "Exit" and "A&&B" becomes "A&B"; a lone "&" at the end stays.
    if (caption_[i] == '&' && i + 1 < caption_.size()) ++i;
    plain += caption_[i];
  }
  return plain;
}

int MenuItem::AccessPosition() const {
  int shown = 0;
  // Counts positions in the plain caption, so "A&&B&c" gives 3. This must skip marks just as
  // PlainCaption does, since AccessLetter indexes that string with it.
  for (std::size_t i = 0; i < caption_.size(); ++i, ++shown) {
    if (caption_[i] == '&' && i + 1 < caption_.size()) {
      ++i;
      if (caption_[i] != '&') return shown;
    }
  }
  return -1;
}

char MenuItem::AccessLetter() const {
  const int at = AccessPosition();
  if (at < 0) return 0;
  return static_cast<char>(std::toupper(static_cast<unsigned char>(PlainCaption()[at])));
}

void MenuItem::Choose() {
  // Calling an empty std::function would throw.
  if (OnClick) OnClick();
}

}  // namespace tintmill::toolkit
