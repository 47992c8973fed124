// The window toolkit: the forms, the event loop, message boxes, the event pump, the colour
// slots, the mouse and the keyboard. It draws only into the emulated text mode.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"
#include "toolkit/canvas.h"
#include "toolkit/colours.h"
#include "toolkit/form.h"
#include "toolkit/menu_tracker.h"

namespace tintmill::toolkit {

enum class MsgButtons { Ok, OkCancel, YesNo };
inline constexpr int kMsgOk = 1;
inline constexpr int kMsgCancel = 2;
inline constexpr int kMsgYes = 6;
inline constexpr int kMsgNo = 7;

class Toolkit {
 public:
  explicit Toolkit(platform::Machine& machine);
  ~Toolkit();
  Toolkit(const Toolkit&) = delete;
  Toolkit& operator=(const Toolkit&) = delete;

  platform::Machine& Machine() const { return machine_; }

  // --- Forms ----------------------------------------------------------------------------------
  using FormBuilder = std::function<void(Form&)>;
  // The form of that name; on first use it is created, build fills it from its layout and
  // sets its handlers, and then its load event is raised (once).
  Form& Load(std::string_view name, const FormBuilder& build);
  Form* Find(std::string_view name) const;
  // The form that takes the keyboard: the top-most visible one that takes input.
  Form* ActiveForm() const;
  // Visible forms from the bottom to the top.
  const std::vector<Form*>& Stack() const { return stack_; }

  // --- Running ---------------------------------------------------------------------------------
  // The event pump: lets input arrive (machine.Pump(false)), processes what arrived, returns.
  void DoEvents();
  // The event loop: waits for input and processes it until Quit is called.
  void Run();
  void Quit() { quit_ = true; }
  bool Quitting() const { return quit_; }
  // The application's close request (the window's close button) is handed to this; the
  // program runs its Exit command there.
  void SetCloseHandler(std::function<void()> handler) { onClose_ = std::move(handler); }

  // While an exclusive form is set, only it takes input (and modal forms shown after it);
  // clicks elsewhere are dropped and close requests wait. Scopes nest.
  class ExclusiveInput {
   public:
    ExclusiveInput(Toolkit& kit, Form& form);
    ~ExclusiveInput();
    ExclusiveInput(const ExclusiveInput&) = delete;
    ExclusiveInput& operator=(const ExclusiveInput&) = delete;

   private:
    Toolkit& kit_;
  };

  // --- Message box -------------------------------------------------------------------------------
  // Modal; the text is wrapped. Answers kMsgOk (1) or kMsgCancel (2); Esc answers Cancel,
  // or OK when OK is the only button. A Yes and No box answers kMsgYes (6) or kMsgNo (7); No
  // has the focus when it opens, so Enter answers No as Esc does.
  int MsgBox(std::string_view text, MsgButtons buttons = MsgButtons::Ok, std::string_view title = {});

  // --- Colour slots ----------------------------------------------------------------------------
  void SetToolkitColour(int slot, int value);
  const ColourSlots& Colours() const { return colours_; }

  // --- Screen --------------------------------------------------------------------------------------
  // Something changed: the screen is repainted before input is next processed or awaited.
  void Invalidate() { dirty_ = true; }
  // Repaints now if something changed (nothing while the display is in graphics mode).
  void Refresh();
  // Repaints everything now, whatever the machine's screen holds.
  void Repaint();

  // --- For forms and controls --------------------------------------------------------------------
  void BringToFront(Form& form);
  void FormShown(Form& form);
  void FormHidden(Form& form);
  void RunModal(Form& form);
  bool MenuOpen() const { return menu_.IsOpen(); }
  const MenuItem* OpenTitle() const { return menu_.Title(); }
  int MenuHighlight() const { return menu_.Highlight(); }
  Control* Captured() const { return captured_; }
  // Opens the menu of a title (for the keyboard and for tests), or closes it (nullptr).
  void OpenMenu(MenuItem* title) { menu_.Open(title); }

 private:
  friend class ExclusiveInput;
  struct InputLayer {
    Form* form;
    bool exclusive;
  };

  // input.cpp
  // Handles one waiting event (a mouse button change, a key or a close request); false
  // when none was waiting. Mouse moves are followed on the way.
  bool ProcessOne();
  void CollectMouse();
  void TrackMouse();
  void Press(int row, int column, bool doubleClick);
  void Release(int row, int column);
  void Wheel(int row, int column, int steps);
  bool ExclusiveActive() const;
  void HandleMouseEvent(const platform::MouseEvent& event);
  void HandleKey(const Key& key);
  void HandleClose();
  bool Accepts(const Form& form) const;
  Form* FormAt(int row, int column) const;
  void Activate(Form& form);
  void DismissElsewhere(int row, int column);
  // paint.cpp
  void PaintDesktop(Canvas& canvas) const;
  bool DrawnActive(const Form& form) const;
  void PlaceCursor();

  void WaitAndProcess(const std::string& waiter);
  // msgbox.cpp
  Form& CreateTransient(std::string name);
  void DestroyTransient(Form& form);

  platform::Machine& machine_;
  ColourSlots colours_;
  std::vector<std::unique_ptr<Form>> forms_;
  std::vector<std::unique_ptr<Form>> transients_;  // open message boxes
  std::vector<Form*> stack_;                       // visible forms, bottom to top
  std::vector<InputLayer> layers_;                 // modal shows and exclusive scopes, innermost last
  std::deque<platform::MouseEvent> mouseEvents_;
  int lastButtons_ = 0;
  int lastMouseRow_ = -1, lastMouseColumn_ = -1;
  Control* captured_ = nullptr;  // the control the left button went down on
  MenuTracker menu_{*this};      // the open drop-down menu, if any
  std::function<void()> onClose_;
  Canvas canvas_;
  bool dirty_ = true;
  std::uint64_t paintedRevision_ = 0;
  bool pointerShown_ = false;
  bool quit_ = false;
};

}  // namespace tintmill::toolkit
