/*
 * Plays a seeded random user against the windowed program and turns whatever goes wrong into a
 * SessionOutcome. RunRandomSession builds the machine on RandomUser's backend, attaches the user
 * and starts the program; control then comes back through OnIdle. There the state is checked, an
 * event that suits the current screen is queued, and delivered_ grows until it reaches the
 * requested count, after which ChooseWayOut takes over. Failures travel as exceptions from the
 * pump up to RunRandomSession, which adds the recent events and the screen. All choices draw on
 * one generator, so an extra draw anywhere changes the rest of a replayed seed.
 */
#include "random_session.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "files/console.h"
#include "files/data_file.h"
#include "files/startup.h"
#include "platform/keys.h"
#include "support/error_fakes.h"
#include "windows/code_error.h"
#include "windows/progress.h"
#include "windows/windowed_startup.h"

namespace tintmill::test {
namespace {

namespace keys = platform::keys;
using platform::kTextColumns;
using platform::kTextRows;

// Stops the session: an invariant broke, or there was no way out.
struct SessionFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The internal-error dialog's Cancel: never chosen, so reaching it is a fault of the session.
struct ProgramEnded : std::runtime_error {
  ProgramEnded() : std::runtime_error("the internal-error dialog ended the program") {}
};

// A text shorter than the prefix gives a shorter substr and compares unequal; it does not throw.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool IsMessageBox(const toolkit::Form& form) { return StartsWith(form.Name(), "MsgBox"); }

// Bounds the leaving phase, so a window that will not close ends as a failure and not as an
// endless loop.
constexpr int kMostStepsToLeave = 300;

// A key as the event log shows it: the character, or "ext" and the scan code.
std::string KeyName(const std::string& key) {
  // Has to come first: a two-byte key starts with NUL, which the tests below would report as "byte
  // 0".
  if (key.size() == 2 && key[0] == '\0') return "ext " + std::to_string(static_cast<unsigned char>(key[1]));
  const auto c = static_cast<unsigned char>(key[0]);
  if (c == '\r') return "Enter";
  if (c == 27) return "Esc";
  if (c == '\t') return "Tab";
  if (c == ' ') return "Space";
  if (c >= 33 && c < 127) return std::string("'") + key + "'";
  return "byte " + std::to_string(c);
}

}  // namespace

// Settings and data file are copied, so the caller's may change or go. The idle handler holds this
// object's address, which is why the class cannot be copied.
RandomUser::RandomUser(const SessionSettings& settings, const std::vector<std::uint8_t>& dataFile)
    : settings_(settings), dataFile_(dataFile), random_(settings.seed) {
  input_.OnIdle = [this](platform::Machine& machine, platform::HeadlessBackend::Pumping how) { OnIdle(machine, how); };
}

// The machine is built on this object's backend, so it can only be handed over afterwards. The
// pointers are not owned, and must be set before the first pump because Log and BrokenInvariant
// follow them unchecked.
void RandomUser::Attach(platform::Machine& machine, toolkit::Toolkit& kit, Workspace& ws) {
  machine_ = &machine;
  kit_ = &kit;
  ws_ = &ws;
}

// Both ends are included, and lowest must not exceed highest.
int RandomUser::Uniform(int lowest, int highest) {
  return std::uniform_int_distribution<int>(lowest, highest)(random_);
}

bool RandomUser::Chance(double p) { return std::bernoulli_distribution(p)(random_); }

// Runs before delivered_ is raised, so the first event is numbered 0. Each call adds one to a
// window's tally, leaving steps included.
void RandomUser::Log(std::string what) {
  std::string where = "graphics screen";
  if (machine_->Video().Mode() == platform::VideoMode::Text) {
    const toolkit::Form* active = kit_->ActiveForm();
    where = active == nullptr ? "(none)" : IsMessageBox(*active) ? "box \"" + active->Caption() + "\"" : active->Name();
    if (kit_->MenuOpen()) where += " menu";
    // Error boxes share one caption, so the start of the message keeps their tallies apart. substr
    // copes with messages under 30 characters.
    if (active != nullptr && IsMessageBox(*active) && active->Caption() == "Error") {
      where += " " + active->Label("Message").Caption().substr(0, 30);
    }
  }
  ++visited_[where];
  if (settings_.trace) std::fprintf(stderr, "%d [%s] %s\n", delivered_, where.c_str(), what.c_str());
  // The text is moved away here, so the trace line above has to print first.
  recent_.push_back(std::to_string(delivered_) + ": " + std::move(what));
  // Keeps the latest 25 events, enough for a failure report without growing over a long session.
  if (recent_.size() > 25) recent_.pop_front();
}

std::string RandomUser::Visited() const {
  std::string all;
  for (const auto& [where, count] : visited_) all += (all.empty() ? "" : ", ") + where + " " + std::to_string(count);
  return all;
}

std::string RandomUser::RecentEvents() const {
  std::string all;
  for (const std::string& line : recent_) all += "  " + line + "\n";
  return all;
}

// --- Input --------------------------------------------------------------------------------------

// A poll or a screen's rest meddles after its event is chosen, a pump before.
void RandomUser::OnIdle(platform::Machine& machine, platform::HeadlessBackend::Pumping how) {
  using Pumping = platform::HeadlessBackend::Pumping;
  // Screens that poll or rest get graphics events whatever the video mode, and the shorter check,
  // since the picture may be half drawn at such a moment.
  if (how == Pumping::Poll || how == Pumping::Rest) {
    if (input_.Idle(machine)) {
      Check(false);
      if (Leaving()) {
        ChooseWayOut();
      } else {
        ChooseGraphicsEvent();
      }
      // Leaving steps count too, so the total ends above the requested number. A check that throws
      // leaves its event uncounted.
      ++delivered_;
    }
    if (settings_.meddle) settings_.meddle(delivered_, *ws_, machine);
    return;
  }
  // Meddling comes before the check, so damage done here can be caught in the same pump.
  if (settings_.meddle) settings_.meddle(delivered_, *ws_, machine);
  if (!input_.Idle(machine)) return;
  if (how == Pumping::Wait) {
    // Only a program that waits for the user gets the full check, with its windows, swatches and
    // pointer.
    Check(true);
    if (Leaving()) {
      ChooseWayOut();
    } else if (machine.Video().Mode() == platform::VideoMode::Graphics) {
      ChooseGraphicsEvent();
    } else {
      ChooseTextModeEvent();
    }
    // The remaining kind of pump is a busy program: about one idle pump in ten brings an event,
    // and none does once the session is leaving.
    ++delivered_;
  } else if (!Leaving() && Chance(0.1)) {
    Check(false);
    ChooseBusyEvent();
    ++delivered_;
  }
}

// Counts the visible items above Exit, since hidden ones take up no row. With the menu bar on row
// 0 and three visible items before it, Exit is on row 0 + 2 + 3 = 5. Another open menu has no
// ExitMenu item and gives -1.
int RandomUser::ExitRow() const {
  const toolkit::MenuItem* title = kit_->OpenTitle();
  if (title == nullptr) return -1;
  int row = 0;
  for (const toolkit::MenuItem* item : title->Items()) {
    if (!item->Visible()) continue;
    if (item->Name() == "ExitMenu") return title->Parent().MenuBarRow() + 2 + row;
    ++row;
  }
  return -1;
}

bool RandomUser::ExitHighlighted() const {
  const int row = ExitRow();
  if (row < 0) return false;
  // Undoes ExitRow's offset, as the highlight is counted from 0 among the visible items: row 5
  // under a bar on row 0 compares with 3. A row of 0 or more also means OpenTitle is not null.
  return kit_->MenuHighlight() == row - kit_->OpenTitle()->Parent().MenuBarRow() - 2;
}

// Shares in a hundred: 30 plain keys, 30 extended, 25 printable characters, 8 Alt letters, 4
// function keys and 3 arbitrary bytes. A forbidden key is drawn again from the start, so these
// shares shift slightly where keys are barred.
std::string RandomUser::RandomKey(bool graphics) {
  static const std::string kPlain[] = {keys::kEnter, keys::kEsc, keys::kTab, keys::kSpace, keys::kBackspace};
  static const std::string kExtended[] = {keys::Up(),     keys::Down(),   keys::Left(),    keys::Right(),
                                          keys::Home(),   keys::End(),    keys::PageUp(),  keys::PageDown(),
                                          keys::Insert(), keys::Delete(), keys::ShiftTab()};
  const bool menuOpen = !graphics && kit_->MenuOpen();
  for (;;) {
    std::string key;
    const int r = Uniform(0, 99);
    if (r < 30) {
      key = kPlain[Uniform(0, 4)];
    } else if (r < 60) {
      key = kExtended[Uniform(0, 10)];
    } else if (r < 85) {
      key = std::string(1, static_cast<char>(Uniform(32, 126)));
    } else if (r < 93) {
      key = keys::Alt(static_cast<char>('A' + Uniform(0, 25)));
    } else if (r < 97) {
      key = keys::F(Uniform(1, 12));
    } else {
      // Starts at 1 because a leading NUL marks an extended key.
      key = std::string(1, static_cast<char>(Uniform(1, 255)));  // any other byte
    }
    // File, Exit is never chosen: not by its letter, nor by Enter or Space on it.
    if (menuOpen && (key == "x" || key == "X")) continue;
    if (menuOpen && ExitHighlighted() && (key == keys::kEnter || key == keys::kSpace)) continue;
    // Barred whether or not a menu is open, unlike the plain letter.
    if (key == keys::Alt('X')) continue;
    if (graphics && key == keys::kEsc) continue;  // Esc has its own, smaller, share there
    return key;
  }
}

void RandomUser::ClickSomewhere(bool onControl, bool doubleClick) {
  int row = Uniform(0, kTextRows - 1);
  int column = Uniform(0, kTextColumns - 1);
  const toolkit::Form* form = kit_->ActiveForm();
  // Without an active form or a usable control the random cell chosen above stands.
  if (onControl && form != nullptr) {
    std::vector<const toolkit::Control*> usable;
    for (const auto& control : form->Controls()) {
      if (control->Usable()) usable.push_back(control.get());
    }
    if (!usable.empty()) {
      const toolkit::Control& target = *usable[Uniform(0, static_cast<int>(usable.size()) - 1)];
      const toolkit::Rect r = target.ScreenRect();
      // The max keeps Uniform's range valid for a control of no height, and the clamp keeps the
      // click on the screen when a control reaches past its edge.
      row = std::clamp(r.top + Uniform(0, std::max(0, r.height - 1)), 0, kTextRows - 1);
      column = std::clamp(r.left + Uniform(0, std::max(0, r.width - 1)), 0, kTextColumns - 1);
    }
  }
  // The whole row is avoided, whatever the column; from the last row the click wraps to row 0.
  // With the File menu closed ExitRow is -1 and matches no row.
  if (row == ExitRow()) row = (row + 1) % kTextRows;  // never on File, Exit
  if (doubleClick) {
    input_.DoubleClickCell(row, column);
    Log("double click " + std::to_string(row) + "," + std::to_string(column));
  } else {
    const int button = Chance(0.05) ? 2 : 1;
    input_.ClickCell(row, column, button);
    Log((button == 1 ? "click " : "right click ") + std::to_string(row) + "," + std::to_string(column));
  }
}

// What a user in the file chooser does on purpose: type a name and press OK.
void RandomUser::NameAFile(const toolkit::Form& chooser) {
  static constexpr char kNameCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._-";
  const toolkit::Rect box = chooser.Get("FileName").ScreenRect();
  input_.ClickCell(box.top + box.height / 2, box.left + 1);
  std::string name;
  // sizeof counts the closing NUL: 65 characters make 66, so the last valid index is 66 - 2 = 64.
  for (int n = Uniform(1, 12); n > 0; --n) name += kNameCharacters[Uniform(0, sizeof kNameCharacters - 2)];
  // Half the names get no extension, a quarter ".WAD" and a quarter ".bmp".
  if (Chance(0.5)) name += Chance(0.5) ? ".WAD" : ".bmp";
  input_.Type(name);
  if (Chance(0.2)) {
    input_.Key(keys::kEnter);
  } else {
    const toolkit::Rect ok = chooser.Get("OK").ScreenRect();
    input_.ClickCell(ok.top + ok.height / 2, ok.left + ok.width / 2);
  }
  // Click, typing and confirmation are queued together but logged and counted as one event.
  Log("names the file " + name);
}

// Press, slide along the row, release: what moves a scroll bar's thumb. Never from the menu
// bar, so no drag can open a menu and let go on File, Exit.
void RandomUser::Drag() {
  const toolkit::Form* form = kit_->ActiveForm();
  int row = Uniform(0, kTextRows - 1);
  // One row down is enough to leave the menu bar, and the row then stays fixed for the whole drag.
  if (form != nullptr && form->HasMenuBar() && row == form->MenuBarRow()) ++row;
  int column = Uniform(0, kTextColumns - 1);
  std::string log = "drag on row " + std::to_string(row) + ": " + std::to_string(column);
  input_.MouseMoveToCell(row, column);
  input_.MouseDown(1);
  for (int n = Uniform(1, 4); n > 0; --n) {
    column = Uniform(0, kTextColumns - 1);
    input_.MouseMoveToCell(row, column);
    if (Chance(0.3)) input_.AdvanceClock(0.1);  // held: the scroll bar repeats
    log += " " + std::to_string(column);
  }
  input_.MouseUp(1);
  Log(log);
}

void RandomUser::ChooseTextModeEvent() {
  const toolkit::Form* top = kit_->Stack().empty() ? nullptr : kit_->Stack().back();
  // The internal-error dialog is answered OK, never Cancel: the session goes on (and fails
  // at its end for having reached it).
  if (top != nullptr && IsMessageBox(*top) && top->Caption() == "Homicidal Error") {
    const toolkit::Rect r = top->Get("OK").ScreenRect();
    input_.ClickCell(r.top + r.height / 2, r.left + r.width / 2);
    Log("OK on the internal-error dialog");
    return;
  }
  const int r = Uniform(0, 99);
  // An open menu is dealt with apart, so drags, double clicks and clock steps are chosen only
  // while it is closed.
  if (kit_->MenuOpen()) {
    if (r < 70) {
      const std::string key = RandomKey(false);
      input_.Key(key);
      Log("key " + KeyName(key));
    } else {
      ClickSomewhere(false, false);
    }
    return;
  }
  // The chooser's 8 in a hundred come out of the clicks on controls below, which drop there from
  // 35 to 27; the later shares stay as they are.
  if (top != nullptr && top->Name() == kLoadsaveForm && r < 8) {
    NameAFile(*top);
  } else if (r < 35) {
    ClickSomewhere(true, false);
  } else if (r < 43) {
    ClickSomewhere(false, false);
  } else if (r < 46) {
    ClickSomewhere(true, true);
  } else if (r < 51) {
    Drag();
  } else if (r < 57) {
    const char letter = Chance(0.6) ? 'F' : 'H';
    input_.Key(keys::Alt(letter));
    Log(std::string("Alt+") + letter);
  } else if (r < 58) {
    input_.AdvanceClock(Uniform(1, 100) / 100.0);
    Log("clock");
  } else {
    // The remaining 42 in a hundred are random keys.
    const std::string key = RandomKey(false);
    input_.Key(key);
    Log("key " + KeyName(key));
  }
}

void RandomUser::ChooseGraphicsEvent() {
  const int r = Uniform(0, 99);
  if (r < 25) {
    input_.Key(keys::kEnter);
    Log("key Enter");
  } else if (r < 41) {
    input_.Key(keys::kSpace);
    Log("key Space");
  } else if (r < 46) {
    // This is Esc's whole share on a graphics screen, 5 in a hundred, because RandomKey(true)
    // refuses it.
    input_.Key(keys::kEsc);
    Log("key Esc");
  } else if (r < 66) {
    const std::string key = RandomKey(true);
    input_.Key(key);
    Log("key " + KeyName(key));
  } else if (r < 84) {
    // Steps run from 0.01 to 0.60, so timed changes are met at many different points.
    input_.AdvanceClock(Uniform(1, 60) / 100.0);
    Log("clock");
  } else if (r < 94) {
    const int x = Uniform(0, platform::kScreenWidth - 1), y = Uniform(0, platform::kScreenHeight - 1);
    input_.ClickPixel(x, y, Chance(0.1) ? 2 : 1);
    Log("click pixel " + std::to_string(x) + "," + std::to_string(y));
  } else {
    const int x = Uniform(0, platform::kScreenWidth - 1), y = Uniform(0, platform::kScreenHeight - 1);
    input_.MouseMoveToPixel(x, y);
    Log("move to pixel " + std::to_string(x) + "," + std::to_string(y));
  }
}

// During a long build: now and then Cancel on the progress window, a key or a click.
void RandomUser::ChooseBusyEvent() {
  const toolkit::Form* progress = kit_->Find(kProgressForm);
  // With OnIdle's one in ten, a visible progress window has Cancel pressed on about 0.1 * 0.3 = 3
  // in a hundred idle busy pumps.
  if (progress != nullptr && progress->Visible() && Chance(0.3)) {
    if (const toolkit::Control* cancel = progress->Find("Cancel")) {
      const toolkit::Rect r = cancel->ScreenRect();
      input_.ClickCell(r.top + r.height / 2, r.left + r.width / 2);
      Log("Cancel on the progress window");
      return;
    }
  }
  if (Chance(0.5)) {
    const std::string key = RandomKey(false);
    input_.Key(key);
    Log("busy: key " + KeyName(key));
  } else {
    ClickSomewhere(false, false);
  }
}

// Takes one step per call and looks at the state afresh each time, working from the innermost
// layer outwards: graphics screen, open menu, message box or dialog, then the main window.
void RandomUser::ChooseWayOut() {
  // Steps 1 to 300 are taken; the 301st throws.
  if (++leavingSteps_ > kMostStepsToLeave) {
    throw SessionFailure("no way out: " + std::to_string(kMostStepsToLeave) +
                         " steps of leaving did not end the program");
  }
  auto press = [&](const toolkit::Form& form, std::string_view button) {
    const toolkit::Rect r = form.Get(button).ScreenRect();
    input_.ClickCell(r.top + r.height / 2, r.left + r.width / 2);
    Log("leaving: " + std::string(button) + " on " + form.Name());
  };
  if (machine_->Video().Mode() == platform::VideoMode::Graphics) {
    input_.Key(keys::kEsc);
    Log("leaving: Esc");
    return;
  }
  // An open menu has to close first, or it would get the input meant for the window beneath.
  if (kit_->MenuOpen()) {
    input_.Key(keys::kEsc);
    Log("leaving: Esc on the menu");
    return;
  }
  const toolkit::Form* top = kit_->ActiveForm();
  if (top == nullptr) throw SessionFailure("no way out: no window takes input");
  // A box without OK is a question and is answered No. This test must precede the next, which
  // presses OK on any box left.
  if (IsMessageBox(*top) && top->Find("OK") == nullptr) return press(*top, "No");
  if (IsMessageBox(*top) || top->Name() == kInfoForm) return press(*top, "OK");
  if (top->Name() == kSelectorForm || top->Name() == kLoadsaveForm) return press(*top, "Cancel");
  // The main window and its settings panel: File, Exit.
  input_.Key(keys::Alt('F'));
  // The one place that sends this letter to an open File menu; RandomKey holds it back there.
  input_.Key("x");
  Log("leaving: File, Exit");
}

// --- Invariants ---------------------------------------------------------------------------------

void RandomUser::Check(bool idle) {
  const std::string broken = BrokenInvariant(idle);
  if (!broken.empty()) throw SessionFailure(broken);
}

// Cheap state checks come first and apply at every check; those on the screen need a waiting
// program in text mode. The first broken rule is the one reported, so order decides which message
// appears.
std::string RandomUser::BrokenInvariant(bool idle) const {
  const Workspace& ws = *ws_;
  for (int c = 0; c < kColours; ++c) {
    const PalEntry& base = ws.BasePal[c];
    const Rgb& p0 = ws.PalTable[0][c];
    if (base.Red != p0[0] || base.Green != p0[1] || base.Blue != p0[2]) {
      return "BasePal colour " + std::to_string(c) + " differs from palette 0 of PalTable";
    }
  }
  // Only the first and the last map are compared with the file; the maps between them are not
  // checked.
  for (int map : {0, kColourMaps - 1}) {
    // Compares with the copy taken at construction, so changes to the file on disk during a
    // session do not matter. The data must reach to the end of the last map.
    const std::uint8_t* stored = dataFile_.data() + kPaletteBlockSize + map * kColours;
    if (!std::equal(ws.ColourMaps[map].begin(), ws.ColourMaps[map].end(), stored)) {
      return "colour map " + std::to_string(map) + " differs from the data file's";
    }
  }
  // The order matters: setting i must carry attribute 9 + i, so DarkEnd, at index 3, has 12.
  const ColourRec* settings[] = {&ws.RadSuitColour, &ws.PickUpColour, &ws.LightEnd, &ws.DarkEnd, &ws.DistanceColour};
  for (int i = 0; i < 5; ++i) {
    if (settings[i]->Attr != 9 + i) return "a setting's swatch attribute changed";
  }
  if (!idle || machine_->Video().Mode() != platform::VideoMode::Text) return {};

  // The swatches: entries 9 to 13 hold the five settings, but the selector's own setting
  // follows its scroll bars while it is open.
  const toolkit::Form* selector = kit_->Find(kSelectorForm);
  const bool selectorOpen = selector != nullptr && selector->Visible();
  for (const ColourRec* rec : settings) {
    platform::DacEntry want{DacValue(rec->Red), DacValue(rec->Green), DacValue(rec->Blue)};
    // The setting being edited is recognised by its attribute. Its swatch is held to the scroll
    // bars, 0 to 2 for red, green and blue, while the other four still follow their stored
    // colours.
    if (selectorOpen && rec->Attr == ws.EditColour.Attr) {
      want = {DacValue(selector->ScrollBar("ScrollBars", 0).Value()),
              DacValue(selector->ScrollBar("ScrollBars", 1).Value()),
              DacValue(selector->ScrollBar("ScrollBars", 2).Value())};
    }
    const platform::DacEntry& got = machine_->Video().Dac(rec->Attr);
    if (!(got == want)) {
      std::ostringstream why;
      why << "DAC entry " << rec->Attr << " holds " << int(got.red) << "," << int(got.green) << "," << int(got.blue)
          << ", its setting says " << int(want.red) << "," << int(want.green) << "," << int(want.blue)
          << (selectorOpen ? " (selector open)" : "");
      return why.str();
    }
  }

  // Bottom and Right count as the last row and column a window covers, so a window ending exactly
  // at kTextRows - 1 still passes.
  for (const toolkit::Form* form : kit_->Stack()) {
    const toolkit::Rect r = form->WindowRect();
    if (r.height <= 0 || r.width <= 0 || r.top < 0 || r.left < 0 || r.Bottom() >= kTextRows ||
        r.Right() >= kTextColumns) {
      return "window " + form->Name() + " lies off the screen";
    }
  }

  // Waiting for the user: some window must take input and offer something to use.
  const toolkit::Form* active = kit_->ActiveForm();
  if (active == nullptr) return "the program waits with no window taking input";
  // A menu bar alone is enough to go on with, even when no control is usable.
  bool usable = active->HasMenuBar();
  for (const auto& control : active->Controls()) usable = usable || control->Usable();
  if (!usable) return "the program waits on " + active->Name() + ", which has nothing to use";
  if (!machine_->Mouse().PointerVisible()) return "the program waits on " + active->Name() + " with the pointer hidden";
  return {};
}

// --- The session ------------------------------------------------------------------------------

SessionOutcome RunRandomSession(const SessionSettings& settings, const std::vector<std::uint8_t>& dataFile) {
  SessionOutcome outcome;
  // Made before the machine, which is built on its backend, and so destroyed after it.
  auto user = std::make_unique<RandomUser>(settings, dataFile);
  platform::Machine machine(user->Input());
  toolkit::Toolkit kit(machine);
  ProgressForm progress(kit);
  // Cancel throws, which brings control back to the handlers below and not to a real program exit.
  CodeErrorDialog dialog(kit, [] { throw ProgramEnded(); });
  RecordedErrors errors(&dialog);  // notes every internal error, then shows the real dialog
  auto ws = std::make_unique<Workspace>();
  std::ostringstream out;
  Program program(machine, kit, *ws, progress, errors, out);
  // Must come before RunWindowed, whose pumps use these pointers.
  user->Attach(machine, kit, *ws);

  auto screen = [&] {
    std::string all;
    for (int r = 0; r < kTextRows; ++r) all += "  |" + machine.Video().RowText(r) + "|\n";
    return machine.Video().Mode() == platform::VideoMode::Text ? all : std::string("  (graphics mode)\n");
  };
  // The machine and the user live outside the try block, so the last screen and events can still
  // be read after an exception has unwound the program.
  auto fail = [&](const std::string& what) {
    outcome.failure = what + "\nafter event " + std::to_string(user->Delivered()) + "; the last events:\n" +
                      user->RecentEvents() + "the screen:\n" + screen();
  };
  // The session's own exceptions derive from std::runtime_error, so their handlers must stand
  // before the general one or their messages would be reported as the program's.
  try {
    Console console{out, [] {}, "."};
    InitWorkspace(*ws, console);
    RunWindowed(program);
    // A normal return is a success only when the session was already leaving and the farewell line
    // reached the output.
    if (!user->Leaving()) fail("the program ended before the session did");
    else if (out.str().find("Thanks for using Tintmill.") == std::string::npos) fail("no farewell line at Exit");
  } catch (const SessionFailure& failure) {
    fail(failure.what());
  } catch (const ProgramEnded& ended) {
    fail(ended.what());
  } catch (const platform::InputStarved& starved) {
    fail(std::string("the program waited for input where the session could give none: ") + starved.what());
  } catch (const std::exception& e) {
    fail(std::string("an exception left the program: ") + e.what());
  }
  outcome.events = user->Delivered();
  outcome.visited = user->Visited();
  outcome.codeErrors = errors.locations;
  // An internal error answered with OK lets the session run on, so it is turned into a failure
  // here. An earlier failure keeps its own text.
  if (outcome.failure.empty() && !outcome.codeErrors.empty()) {
    outcome.failure = "the internal-error dialog was reached in " + outcome.codeErrors.front();
  }
  outcome.ok = outcome.failure.empty();
  return outcome;
}

}  // namespace tintmill::test
