// Fakes of the windows the builders call: they record every call, and the progress
// window can take Cancel at a chosen DoEvents call.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "builders/build_ui.h"
#include "support/error_fakes.h"

namespace tintmill::testing {

// Records calls as short lines: "Hide", "Show", "Clear", "Caption <text>",
// "Print <text>|" ("|" marks a line end), "Row <n>", "DoEvents".
class FakeProgress : public ProgressWindow {
 public:
  // cancelAt: the DoEvents call (counted from 1) at which the user presses Cancel.
  explicit FakeProgress(int cancelAt = 0) : cancelAt_(cancelAt) {}

  void Hide() override {
    Log("Hide");
    visible_ = false;
  }
  void Show() override {
    Log("Show");
    visible_ = true;
  }
  void ClearPicture() override {
    Log("Clear");
    rows_.assign(3, std::string());
    row_ = 0;
    column_ = 0;
  }
  void SetCaption(std::string_view caption) override { Log("Caption " + std::string(caption)); }
  void Print(std::string_view text, bool endLine) override {
    Log("Print " + std::string(text) + (endLine ? "|" : ""));
    std::string& row = rows_.at(row_);
    row.resize(column_, ' ');
    row.replace(column_, text.size(), text);
    column_ += text.size();
    if (endLine) {
      ++row_;
      column_ = 0;
    }
  }
  void SetPrintRow(int row) override {
    Log("Row " + std::to_string(row));
    row_ = row;
  }
  void DoEvents() override {
    Log("DoEvents");
    if (++doEvents_ == cancelAt_) visible_ = false;
  }
  bool Visible() const override { return visible_; }

  const std::vector<std::string>& calls() const { return calls_; }
  const std::vector<std::string>& rows() const { return rows_; }  // the picture's text
  int doEvents() const { return doEvents_; }

 private:
  void Log(std::string call) { calls_.push_back(std::move(call)); }
  int cancelAt_;
  int doEvents_ = 0;
  bool visible_ = false;
  std::vector<std::string> calls_;
  std::vector<std::string> rows_ = std::vector<std::string>(3);
  std::size_t row_ = 0;
  std::size_t column_ = 0;
};

class FakeRangeListener : public RangeStateListener {
 public:
  void RangeStateChanged(bool built) override { states.push_back(built); }
  std::vector<bool> states;
};

}  // namespace tintmill::testing
