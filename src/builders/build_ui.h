// What the builders need of the windows: the progress window, the internal-error dialog
// and the display of the range state. Declared here so that the builders never include
// the toolkit; the real ones live in windows/, tests and the batch exporter give their own.
#pragma once

#include <string_view>

namespace tintmill {

// The progress window of the two long builds: a caption, a picture box "Picture" that
// text is printed into line by line, and a Cancel button that hides the window.
class ProgressWindow {
 public:
  virtual ~ProgressWindow() = default;
  virtual void Hide() = 0;
  virtual void Show() = 0;
  virtual void ClearPicture() = 0;  // blank the picture box, print row back to 0
  virtual void SetCaption(std::string_view caption) = 0;
  virtual void Print(std::string_view text, bool endLine) = 0;
  virtual void SetPrintRow(int row) = 0;  // text rows counted from 0 at the top
  virtual void DoEvents() = 0;            // let the toolkit process pending events
  virtual bool Visible() const = 0;       // false once Cancel has hidden the window
};

// The internal-error dialog. Returns when the user chooses to go on.
class ErrorReporter {
 public:
  virtual ~ErrorReporter() = default;
  virtual void CodeError(std::string_view location) = 0;
};

// Told whenever RangeBuilt changes, so that the settings panel follows at once.
class RangeStateListener {
 public:
  virtual ~RangeStateListener() = default;
  virtual void RangeStateChanged(bool built) = 0;
};

// Everything a build may call back into.
struct BuildUi {
  ProgressWindow& progress;
  ErrorReporter& errors;
  RangeStateListener* range = nullptr;  // none in the batch exporter
};

}  // namespace tintmill
