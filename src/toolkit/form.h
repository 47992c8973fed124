// Forms: windows holding named controls (some in arrays addressed by element index) and
// menus. A form is created on first use through Toolkit::Load, which raises its load event
// once; afterwards it is only shown and hidden.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/button.h"
#include "toolkit/canvas.h"
#include "toolkit/control.h"
#include "toolkit/filelists.h"
#include "toolkit/frame.h"
#include "toolkit/label.h"
#include "toolkit/menu.h"
#include "toolkit/option.h"
#include "toolkit/picture.h"
#include "toolkit/scrollbar.h"
#include "toolkit/textbox.h"

namespace tintmill::toolkit {

class Toolkit;

enum class BorderStyle { None, Single };

struct FormLayout {
  std::string_view caption{};
  int top = 0, left = 0, height = 25, width = 80;  // the whole window, border included
  int fore = 0, back = 7;
  BorderStyle border = BorderStyle::Single;
  bool maximized = false;  // fills the screen whatever the position and size say
};

// A control by name and element index (-1: a single control, or in a focus order the
// whole option array, which takes the focus on its selected element).
struct ControlRef {
  std::string_view name{};
  int index = -1;
};

class Form {
 public:
  Form(Toolkit& kit, std::string name);
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::string& Name() const { return name_; }
  Toolkit& Kit() const { return kit_; }

  // --- Building (from a window's layout table) ---------------------------------------------
  void Setup(const FormLayout& layout);
  Control& Add(const ControlLayout& layout);
  // A control of a class of its own, made by make once the layout row is checked.
  using ControlMaker = std::function<std::unique_ptr<Control>(Form&, const ControlLayout&)>;
  Control& Add(const ControlLayout& layout, const ControlMaker& make);
  void Add(std::span<const ControlLayout> layouts);
  MenuItem& AddMenu(const MenuLayout& layout);
  void AddMenus(std::span<const MenuLayout> layouts);
  // Tab and Shift+Tab follow this order; without one, the order in which controls were added.
  void SetFocusOrder(std::span<const ControlRef> order);
  void SetFocusOrder(std::initializer_list<ControlRef> order);

  // --- Controls by name ----------------------------------------------------------------------
  // A name that is not on the form, or of another kind, throws std::out_of_range naming it.
  Control& Get(std::string_view name, int index = -1) const;
  Control* Find(std::string_view name, int index = -1) const;
  toolkit::CommandButton& Button(std::string_view name, int index = -1) const;
  toolkit::Label& Label(std::string_view name, int index = -1) const;
  toolkit::Frame& Frame(std::string_view name, int index = -1) const;
  toolkit::OptionButton& Option(std::string_view name, int index) const;
  toolkit::HScrollBar& ScrollBar(std::string_view name, int index = -1) const;
  toolkit::PictureBox& Picture(std::string_view name, int index = -1) const;
  toolkit::TextBox& TextBox(std::string_view name, int index = -1) const;
  toolkit::FileListBox& FileList(std::string_view name) const;
  toolkit::DirListBox& DirList(std::string_view name) const;
  toolkit::DriveListBox& DriveList(std::string_view name) const;
  MenuItem& Menu(std::string_view name) const;
  // A control of any class by name, for kinds without a getter above; kind names the
  // class in the error ("drive list").
  template <class T>
  T& As(std::string_view name, int index, const char* kind) const {
    T* c = dynamic_cast<T*>(&Get(name, index));
    if (c == nullptr) WrongKind(name, index, kind);
    return *c;
  }
  // The elements of a control array, in element order.
  std::vector<Control*> Elements(std::string_view name) const;
  // Sets one handler on every element of an array (or on a single control); it is given
  // the element index.
  void OnClick(std::string_view name, std::function<void(int index)> handler);
  void OnChange(std::string_view name, std::function<void(int index)> handler);

  const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }
  // The controls that lie on the form itself, not in a group, in the order they were added.
  const std::vector<Control*>& OwnControls() const { return own_; }
  const std::vector<MenuItem*>& MenuTitles() const { return titles_; }

  // --- Properties ------------------------------------------------------------------------------
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string_view caption);
  int ForeColour() const { return fore_; }
  void SetForeColour(int colour);
  int BackColour() const { return back_; }
  void SetBackColour(int colour);
  BorderStyle Border() const { return border_; }
  bool Maximized() const { return maximized_; }
  void Move(int top, int left, int height, int width);
  // The whole window on the screen, and its client area (inside the border, below the
  // menu bar).
  Rect WindowRect() const;
  Rect ClientRect() const;
  bool HasMenuBar() const { return !titles_.empty(); }
  int MenuBarRow() const;

  // A form shown above its owner whenever the owner is brought to the front.
  void SetOwner(Form* owner) { owner_ = owner; }
  Form* Owner() const { return owner_; }

  // --- Showing -----------------------------------------------------------------------------------
  // Makes the form visible and brings it to the front, then returns.
  void Show();
  // Shows it, then processes events until it is hidden, then returns.
  void ShowModal();
  // Makes it invisible, which ends a modal show.
  void Hide();
  bool Visible() const { return visible_; }
  bool InModalShow() const { return modalDepth_ > 0; }

  // --- Focus -------------------------------------------------------------------------------------
  Control* Focused() const { return focused_; }
  void SetFocus(Control* control);
  // Moves the focus to the next (or previous) control of the focus order that can take it.
  void FocusNext(bool backwards);
  std::vector<Control*> FocusOrder() const;
  CommandButton* CancelButton() const;

  std::function<void()> OnLoad;

  // --- For the toolkit ---------------------------------------------------------------------------
  void Paint(Canvas& canvas, bool active) const;
  Control* ControlAt(int row, int column) const;  // the top-most usable control there
  MenuItem* TitleAt(int row, int column) const;
  int TitleColumn(const MenuItem* title) const;  // screen column of a title's caption
  void ControlHidden(Control* control);          // moves the focus off a hidden control

 private:
  [[noreturn]] void WrongKind(std::string_view name, int index, const char* kind) const;
  void PaintBorder(Canvas& canvas, const Rect& r, bool active) const;
  void PaintMenuBar(Canvas& canvas, const Rect& r) const;

  Toolkit& kit_;
  std::string name_;
  std::string caption_;
  int top_ = 0, left_ = 0, height_ = 25, width_ = 80;
  int fore_ = 0, back_ = 7;
  BorderStyle border_ = BorderStyle::Single;
  bool maximized_ = false;
  bool visible_ = false;
  int modalDepth_ = 0;
  Form* owner_ = nullptr;
  std::vector<std::unique_ptr<Control>> controls_;  // every control, groups' members too
  std::vector<Control*> own_;
  std::vector<std::unique_ptr<MenuItem>> menus_;
  std::vector<MenuItem*> titles_;
  std::vector<ControlRef> focusOrder_;
  std::vector<std::string> focusNames_;  // owns the names of focusOrder_
  Control* focused_ = nullptr;
};

}  // namespace tintmill::toolkit
