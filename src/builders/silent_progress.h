// A progress window that shows nothing and is never cancelled: for builds without a
// screen (the batch exporter, benchmarks).
#pragma once

#include "builders/build_ui.h"

namespace tintmill {

class SilentProgress : public ProgressWindow {
 public:
  void Hide() override { visible_ = false; }
  void Show() override { visible_ = true; }
  void ClearPicture() override {}
  void SetCaption(std::string_view) override {}
  void Print(std::string_view, bool) override {}
  void SetPrintRow(int) override {}
  void DoEvents() override {}
  bool Visible() const override { return visible_; }

 private:
  bool visible_ = false;
};

}  // namespace tintmill
