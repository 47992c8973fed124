// The base of every control on a form: name and element index, container, geometry,
// the common properties (caption, enabled, visible, colours) and the event handlers.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "toolkit/canvas.h"
#include "toolkit/keys.h"

namespace tintmill::toolkit {

class Form;
class Group;
class Toolkit;

enum class ControlKind {
  CommandButton,
  Label,
  Frame,
  OptionButton,
  HScrollBar,
  PictureBox,
  TextBox,
  FileList,
  DirList,
  DriveList,
};

enum class Align { Left, Centre, Right };

// Style bits of a control's layout.
namespace style {
inline constexpr unsigned kCentred = 1u << 0;       // labels: centred text
inline constexpr unsigned kBorder = 1u << 1;        // text and picture boxes: single border
inline constexpr unsigned kMultiLine = 1u << 2;     // text boxes
inline constexpr unsigned kVScroll = 1u << 3;       // multi-line text boxes: vertical scroll bar
inline constexpr unsigned kCancelButton = 1u << 4;  // the button that answers Esc
inline constexpr unsigned kDisabled = 1u << 5;
inline constexpr unsigned kHidden = 1u << 6;
inline constexpr unsigned kSelected = 1u << 7;      // option buttons: selected at creation
inline constexpr unsigned kRightAligned = 1u << 8;  // labels
}  // namespace style

// One row of a window's layout table. Positions and sizes are in text cells inside the
// container (the form's client area, or the inside of a frame's border).
struct ControlLayout {
  ControlKind kind = ControlKind::Label;
  std::string_view name{};
  int index = -1;                // element of a control array; -1 for a single control
  std::string_view container{};  // the group (a frame) holding it; empty for the form
  std::string_view text{};       // caption, or the text of a text box
  int top = 0, left = 0, height = 1, width = 1;
  int fore = -1, back = -1;  // text colours 0..15; -1 takes the form's
  unsigned style = 0;
  // Scroll bars.
  int min = 0, max = 0, smallChange = 1, largeChange = 1, value = 0;
};

// A property value read or written by name: an integer (booleans are -1 and 0) or a string.
using PropertyValue = std::variant<int, std::string>;

// A property value as a number (a string throws std::invalid_argument) or as a string.
int PropertyInt(const PropertyValue& value, std::string_view property);
std::string PropertyString(const PropertyValue& value);

// Booleans as the program reads them as integers.
constexpr int BoolValue(bool b) { return b ? -1 : 0; }

class Control {
 public:
  Control(Form& form, const ControlLayout& layout);
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  ControlKind Kind() const { return kind_; }
  const std::string& Name() const { return name_; }
  int Index() const { return index_; }  // -1 for a control that is not in an array
  Form& Parent() const { return form_; }
  Toolkit& Kit() const;
  Group* Container() const { return container_; }  // the group holding it, nullptr for the form

  // Geometry inside the container, and on the screen.
  int Top() const { return top_; }
  int Left() const { return left_; }
  int Height() const { return height_; }
  int Width() const { return width_; }
  void Move(int top, int left, int height, int width);
  Rect ScreenRect() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool Visible() const { return visible_; }  // its own visible property
  void SetVisible(bool visible);
  // Whether the user can see it: visible itself, in a visible container, on a visible form.
  bool Showing() const;
  // Whether it answers the mouse and keyboard: showing, and enabled with its containers.
  bool Usable() const;
  bool EnabledWithContainers() const;

  int ForeColour() const;
  void SetForeColour(int colour);
  int BackColour() const;
  void SetBackColour(int colour);

  const std::string& Caption() const { return caption_; }
  virtual void SetCaption(std::string_view caption);

  // Properties by name: "caption", "text", "enabled", "visible", "value", "forecolor"
  // ("forecolour"), "currenty" (print row), "drive", "path", "pattern", "filename",
  // "listindex", "min", "max", "smallchange", "largechange". Names are case-insensitive.
  // Reading an unknown property or one the kind lacks throws std::invalid_argument.
  virtual PropertyValue Get(std::string_view property) const;
  virtual void Set(std::string_view property, const PropertyValue& value);

  // Event handlers; empty ones are not called.
  std::function<void()> OnClick;
  std::function<void()> OnDblClick;
  std::function<void()> OnChange;
  std::function<void(int& key)> OnKeyPress;  // set key to 0 to discard it

  bool HasFocus() const;
  // Whether the focus is shown on it: it has the focus on the window that takes the keys.
  bool ShowsFocus() const;

  // --- For the toolkit and the control kinds ------------------------------------------------
  virtual bool TakesFocus() const { return false; }
  virtual void Paint(Canvas& canvas) const = 0;
  // Mouse positions are cells relative to the control's top-left on the screen.
  virtual void MouseDown(int row, int column, bool doubleClick);
  virtual void MouseDrag(int row, int column);
  virtual void MouseUp(int row, int column);
  // Called again and again while the left button stays down on the control; now is the
  // machine's clock in seconds.
  virtual void MouseHeld(int row, int column, double now);
  // Wheel steps (positive towards the user): first to the control under the pointer
  // (underPointer), then, when it takes none, to the focused control; true when used.
  virtual bool MouseWheel(int /*steps*/, bool /*underPointer*/) { return false; }
  // A key sent to the focused control after its key-press event; true when used.
  virtual bool KeyDown(const Key& key);
  // Called when the control gains or loses the keyboard focus.
  virtual void FocusChanged() {}
  // Called after Move changed the size.
  virtual void Resized() {}
  // A part that opens over the other controls (a drop-down): where it lies on the screen,
  // or an empty rectangle while it is closed. There it takes the mouse before any other
  // control of the form.
  virtual Rect OverlayRect() const { return {}; }
  // Draws that part over the form's other controls, not clipped to the client area.
  virtual void PaintOverlay(Canvas&) const {}
  // Closes whatever the control has open (Esc, or a press anywhere else); true when
  // something was open.
  virtual bool Dismiss() { return false; }
  // The screen cell of the text cursor while the control has the focus; none by default.
  virtual std::optional<CellPosition> CursorCell() const { return std::nullopt; }

 protected:
  void RaiseClick();
  void RaiseDblClick();
  void RaiseChange();
  void Invalidate() const;
  static void Raise(const std::function<void()>& handler);
  [[noreturn]] void NoSuchProperty(std::string_view property) const;
  std::uint8_t TextAttr() const;  // foreground on background, grey when disabled

 private:
  friend class Form;
  Form& form_;
  ControlKind kind_;
  std::string name_;
  int index_;
  Group* container_ = nullptr;
  int top_, left_, height_, width_;
  int fore_, back_;  // -1: the form's
  bool enabled_, visible_;
  std::string caption_;
};

// Lower-case ASCII, for property names.
std::string LowerCase(std::string_view text);

}  // namespace tintmill::toolkit
