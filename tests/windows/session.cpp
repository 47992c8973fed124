/*
 * Runs the whole windowed program on a headless machine while a queue of test steps plays the
 * user. Run starts the program; each time it waits or polls with no input left, the backend's idle
 * callback takes steps off the queue until one of them queues keys or clicks. The helpers turn
 * form and control names into screen cells at the moment they are called, so they belong inside
 * steps, when the form exists. DataFolder gives each session its own copies of the data files by
 * changing the current directory, which holds for the whole process.
 */
#include "session.h"

namespace tintmill::test {

DataFolder::DataFolder()
    : here_(folder_ / "a-scripted-session-of-the-program"), previous_(std::filesystem::current_path()) {
  std::filesystem::create_directory(here_);
  for (const char* name : {"tintmill.dat", "tintmill.txt", "tintmill.doc", "tintmill.pic"}) {
    std::filesystem::copy_file(std::filesystem::path(TINTMILL_SOURCE_DATA_DIR) / name, here_ / name);
  }
  std::filesystem::current_path(here_);
}

// The folder itself goes with folder_, once the current directory has left it.
DataFolder::~DataFolder() {
  // The overload with an error code is used because a destructor must not throw.
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
}

// Members are built in the order of their declaration: the folder first, so that the data files
// are in place before anything else, then each object before those that hold a reference to it.
Session::Session()
    : machine(backend),
      kit(machine),
      progress(kit),
      errors(kit, [] { throw ProgramEnded(); }),
      program(machine, kit, ws, progress, errors, out) {
  using Pumping = platform::HeadlessBackend::Pumping;
  backend.OnIdle = [this](platform::Machine& m, Pumping how) {
    // A waiting pump runs script steps only, a busy one runs the whileBusy_ look only, and a poll
    // runs both. Steps must not run in a busy pump, or the script would move on in the middle of a
    // build.
    if (how != Pumping::Busy) NextStepIfIdle(m);
    if (how != Pumping::Wait && whileBusy_) whileBusy_();  // a poll and a screen's rest do not wait for the user either
  };
}

void Session::NextStepIfIdle(const platform::Machine& m) {
  while (backend.Idle(m) && !steps_.empty()) {
    // The step leaves the queue before it runs, because it may add steps or pump events and so
    // enter this function again.
    Step step = std::move(steps_.front());
    steps_.pop_front();
    step();
  }
}

void Session::CloseNotes() {
  Then([this] {
    ASSERT_TRUE(Showing("Info"));
    Click("Info", "OK");
  });
}

void Session::ChooseFile(char item, const std::string& name) {
  Then([this, item] { Menu('F', item); });
  // This is a separate step because the chooser appears only after the program has handled the
  // menu keys.
  Then([this, name] {
    ASSERT_TRUE(Showing("Loadsave"));
    Click("Loadsave", "FileName");
    Type(name);
    Click("Loadsave", "OK");
  });
}

void Session::Run() {
  Console console{out, [] {}, "."};
  InitWorkspace(ws, console);
  try {
    RunWindowed(program);
  } catch (const platform::InputStarved& starved) {
    // Starved means that the program still waits for input but the script has nothing more to
    // give. FAIL returns from Run, so the check for leftover steps is made only after a normal
    // end.
    FAIL() << starved.what() << " with " << StepsLeft() << " steps of the script left\n" << Screen();
  }
  EXPECT_EQ(StepsLeft(), 0u) << "the program ended before the script did";
}

toolkit::Form& Session::FormNamed(std::string_view name) const {
  toolkit::Form* form = kit.Find(name);
  if (form == nullptr) throw std::logic_error("no form " + std::string(name));
  return *form;
}

bool Session::Showing(std::string_view name) const {
  const toolkit::Form* form = kit.Find(name);
  return form != nullptr && form->Visible();
}

std::string Session::Row(int row) {
  kit.Refresh();
  return machine.Video().RowText(row);
}

std::string Session::Screen() {
  kit.Refresh();
  std::string all;
  for (int r = 0; r < platform::kTextRows; ++r) all += machine.Video().RowText(r) + "\n";
  return all;
}

void Session::Click(std::string_view form, std::string_view control, int index) {
  const toolkit::Rect r = FormNamed(form).Get(control, index).ScreenRect();
  // The middle row is used, and the second column if the control is wider than two cells: a
  // control three rows high is clicked in its row 1, a one-row control in its row 0.
  backend.ClickCell(r.top + r.height / 2, r.left + (r.width > 2 ? 1 : 0));
}

void Session::Menu(char title, char item) {
  backend.Key(keys::Alt(title));
  backend.Key(std::string(1, item));
}

toolkit::Form* Session::MessageBox() const {
  const auto& stack = kit.Stack();
  // rfind with position 0 tests for a prefix. Only the topmost form is looked at, so a message box
  // under another form does not count.
  if (stack.empty() || stack.back()->Name().rfind("MsgBox", 0) != 0) return nullptr;
  return stack.back();
}

std::string Session::MessageText() const {
  const toolkit::Form* box = MessageBox();
  if (box == nullptr) return "(no message box)";
  std::string text = box->Label("Message").Caption();
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  return text;
}

void Session::Answer(bool ok) {
  toolkit::Form* box = MessageBox();
  if (box == nullptr) {
    ADD_FAILURE() << "no message box to answer\n" << Screen();
    return;
  }
  // The buttons present decide how ok is read: false presses No in a box that has a Yes button,
  // and Cancel in any other.
  const bool yesNo = box->Find("Yes") != nullptr;
  const toolkit::Rect r = box->Get(yesNo ? (ok ? "Yes" : "No") : (ok ? "OK" : "Cancel")).ScreenRect();
  backend.ClickCell(r.top + 1, r.left + r.width / 2);
}

}  // namespace tintmill::test
