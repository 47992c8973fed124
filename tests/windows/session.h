// A scripted session of the whole windowed program on the headless machine: the program
// runs in a fresh folder holding copies of the shipped data files, and the test's steps
// run whenever the program waits for input with nothing queued, so each step can look at
// the screen, the forms and the workspace and then queue what the user does next.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "files/console.h"
#include "files/startup.h"
#include "platform/headless/headless_backend.h"
#include "platform/keys.h"
#include "support/temp_dir.h"
#include "toolkit/toolkit.h"
#include "windows/code_error.h"
#include "windows/program.h"
#include "windows/progress.h"
#include "windows/windowed_startup.h"
#include "workspace/workspace.h"

namespace tintmill::test {

namespace keys = platform::keys;

// Thrown by the internal-error dialog's Cancel in a session: the program ends at once.
struct ProgramEnded : std::runtime_error {
  ProgramEnded() : std::runtime_error("the program ended at once") {}
};

// A fresh folder with copies of the data files, made the current directory for the test.
// It lies in a temporary folder under a fixed name long enough that the file chooser's
// directory list, which shows a long path's last characters, never shows the random part:
// the screens are the same in every run.
class DataFolder {
 public:
  DataFolder();
  ~DataFolder();
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;
  const std::filesystem::path& path() const { return here_; }

 private:
  TempDir folder_;
  std::filesystem::path here_;
  std::filesystem::path previous_;
};

class Session : public ::testing::Test {
 protected:
  Session();

  // The console phase, then the windowed start-up and the event loop until the program ends.
  void Run();

  // --- The script: whenever the program waits for input (or a graphics screen polls) and
  // nothing is queued, the next step runs; a step that only looks queues nothing, and the
  // next one follows at once.
  using Step = std::function<void()>;
  void Then(Step step) { steps_.push_back(std::move(step)); }
  std::size_t StepsLeft() const { return steps_.size(); }
  // Runs at every event pump that does not wait: the progress points of a long build.
  void WhileBusy(Step look) { whileBusy_ = std::move(look); }
  // Steps that many scripts share.
  void CloseNotes();  // the notes shown at start-up, closed with OK
  // File, then Export to WAD (E) or Import (I), the name typed into the chooser, then OK.
  void ChooseFile(char item, const std::string& name);
  void ThenExit() {
    Then([this] { ExitByMenu(); });
  }

  // --- Looking ------------------------------------------------------------------------------
  toolkit::Form& FormNamed(std::string_view name) const;
  bool Showing(std::string_view form) const;
  std::string Row(int row);  // the screen as the user sees it now
  std::string Screen();      // all 25 rows, one a line
  bool ScreenHas(std::string_view text) { return Screen().find(text) != std::string::npos; }

  // --- Doing (queued, delivered in order) -----------------------------------------------------
  void Click(std::string_view form, std::string_view control, int index = -1);
  void Menu(char title, char item);  // Alt + title letter, then the item's letter
  void Type(std::string_view text) { backend.Type(text); }
  void Key(const std::string& key) { backend.Key(key); }
  // Answers the message box on top: OK or Cancel (Yes or No).
  void Answer(bool ok);
  // The message box on top (a form whose name begins "MsgBox"), or nullptr.
  toolkit::Form* MessageBox() const;
  std::string MessageText() const;  // its text, rows joined by blanks
  void ExitByMenu() { Menu('F', 'X'); }

  DataFolder folder;
  platform::HeadlessBackend backend;
  platform::Machine machine;
  toolkit::Toolkit kit;
  ProgressForm progress;
  CodeErrorDialog errors;
  Workspace ws;
  std::ostringstream out;
  Program program;

 private:
  void NextStepIfIdle(const platform::Machine& machine);
  std::deque<Step> steps_;
  Step whileBusy_;
};

}  // namespace tintmill::test
