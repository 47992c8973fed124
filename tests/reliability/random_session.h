// A long session of random keys, clicks, drags and clock steps against the whole windowed
// program on the headless machine, with the program's invariants checked after every event.
// The session never chooses File, Exit, the window's close request or the internal-error
// dialog's Cancel, so it runs to its end; then it leaves the program the way a user would,
// which shows that there was a way out.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "toolkit/toolkit.h"
#include "windows/program.h"
#include "workspace/workspace.h"

namespace tintmill::test {

struct SessionSettings {
  std::uint64_t seed = 1;
  int events = 30000;
  bool trace = false;  // every event on stderr as it is chosen
  // Called at every pump with the number of events so far: for tests that change the
  // program's files (or, to test the checks, its state) under it.
  std::function<void(int events, Workspace&, platform::Machine&)> meddle;
};

struct SessionOutcome {
  bool ok = false;
  int events = 0;                       // random events delivered
  std::string failure;                  // when not ok: what broke, the last events and the screen
  std::vector<std::string> codeErrors;  // internal-error dialogs reached (also a failure)
  std::string visited;                  // how many events each window (or graphics screen) took
};

// Runs the console phase and the windowed program in the current directory, which must hold
// the four data files; `dataFile` is tintmill.dat's contents for the colour-map checks.
SessionOutcome RunRandomSession(const SessionSettings& settings, const std::vector<std::uint8_t>& dataFile);

// The backend that feeds the random input and checks the invariants; exposed for tests of
// the checks themselves.
class RandomUser {
 public:
  RandomUser(const SessionSettings& settings, const std::vector<std::uint8_t>& dataFile);
  RandomUser(const RandomUser&) = delete;
  RandomUser& operator=(const RandomUser&) = delete;

  // The machine's backend: the user's input goes into its queue.
  platform::HeadlessBackend& Input() { return input_; }
  void Attach(platform::Machine& machine, toolkit::Toolkit& kit, Workspace& ws);

  int Delivered() const { return delivered_; }
  bool Leaving() const { return delivered_ >= settings_.events; }
  // The last events chosen, oldest first, one a line.
  std::string RecentEvents() const;
  // Events per window that took them, "Colour2 12000, Info 300, ...".
  std::string Visited() const;

  // Empty when every invariant holds now; otherwise the first that does not.
  std::string BrokenInvariant(bool idle) const;

 private:
  // Chooses and queues the next event(s) for the state the program is in.
  void ChooseTextModeEvent();
  void ChooseGraphicsEvent();
  void ChooseBusyEvent();
  // Queues the next step of leaving the program; false when there is none to take.
  void ChooseWayOut();

  void Log(std::string what);
  void Check(bool idle);
  int Uniform(int lowest, int highest);
  bool Chance(double p);
  std::string RandomKey(bool graphics);
  // The screen row of File, Exit while the File menu is open, else -1.
  int ExitRow() const;
  bool ExitHighlighted() const;
  void ClickSomewhere(bool onControl, bool doubleClick);
  void Drag();
  void NameAFile(const toolkit::Form& chooser);

  // Whenever the program pumps: the meddling, the checks and the next event(s).
  void OnIdle(platform::Machine& machine, platform::HeadlessBackend::Pumping how);

  platform::HeadlessBackend input_;
  SessionSettings settings_;
  std::vector<std::uint8_t> dataFile_;
  std::mt19937_64 random_;
  platform::Machine* machine_ = nullptr;
  toolkit::Toolkit* kit_ = nullptr;
  Workspace* ws_ = nullptr;
  int delivered_ = 0;
  int leavingSteps_ = 0;
  std::deque<std::string> recent_;
  std::map<std::string, int> visited_;
};

}  // namespace tintmill::test
