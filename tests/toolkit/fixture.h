// A headless machine in text mode with a toolkit on it, and helpers to read the screen.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless_backend.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "toolkit/toolkit.h"

namespace tintmill::toolkit {

class ToolkitTest : public ::testing::Test {
 protected:
  ToolkitTest() : machine(backend), kit(machine) { machine.SetTextMode(80); }

  // Runs the event pump until the scripted input is used up.
  void Drain() {
    while (backend.Pending() > 0) kit.DoEvents();
    kit.Refresh();
  }
  std::string Row(int row) {
    kit.Refresh();
    return machine.Video().RowText(row);
  }
  // The text of cells [column, column + width) of a row.
  std::string Text(int row, int column, int width) { return Row(row).substr(column, width); }
  std::uint8_t AttrAt(int row, int column) {
    kit.Refresh();
    return machine.Video().Cell(row, column).attr;
  }
  // A small dialog: single border at (5, 10), 12 rows x 40 columns.
  Form& Dialog(std::string name, const Toolkit::FormBuilder& build = {}) {
    return kit.Load(name, [&](Form& f) {
      f.Setup({.caption = "Test", .top = 5, .left = 10, .height = 12, .width = 40});
      if (build) build(f);
    });
  }

  platform::HeadlessBackend backend;
  platform::Machine machine;
  Toolkit kit;
};

}  // namespace tintmill::toolkit
