// Menus: titles on a form's menu bar, each with a drop-down of items. A caption's "&" marks
// the access letter ("&&" is a literal "&"); an empty caption or "-" is a separator, which
// cannot be chosen.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tintmill::toolkit {

class Form;

struct MenuLayout {
  std::string_view name{};
  std::string_view caption{};
  std::string_view parent{};  // the title it drops down from; empty for a title on the bar
  bool enabled = true;
  bool visible = true;
};

class MenuItem {
 public:
  MenuItem(Form& form, const MenuLayout& layout, MenuItem* parent);

  const std::string& Name() const { return name_; }
  Form& Parent() const { return form_; }
  MenuItem* Title() const { return parent_; }  // nullptr for a title
  const std::vector<MenuItem*>& Items() const { return items_; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string_view caption);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  bool IsSeparator() const { return caption_.empty() || caption_ == "-"; }
  // Whether the user can choose it: enabled, visible, not a separator.
  bool Choosable() const { return enabled_ && visible_ && !IsSeparator(); }

  // The caption without its "&" marks, and the position of the access letter in it (-1).
  std::string PlainCaption() const;
  int AccessPosition() const;
  char AccessLetter() const;  // upper case; 0 when there is none

  std::function<void()> OnClick;
  void Choose();  // raises the click event

 private:
  friend class Form;
  Form& form_;
  std::string name_;
  std::string caption_;
  MenuItem* parent_;
  std::vector<MenuItem*> items_;
  bool enabled_, visible_;
};

}  // namespace tintmill::toolkit
