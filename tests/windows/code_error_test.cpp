/*
 * Drives the internal error dialog with queued keys and checks its text, its title and what each
 * answer does. The dialog gets a callback that counts in ended, so a case can tell going on from
 * ending without the test process stopping. Keys go in before CodeError(), which waits for an
 * answer.
 */
#include "windows/code_error.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_backend.h"
#include "platform/keys.h"

namespace tintmill {
namespace {

class CodeErrorTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so backend and machine exist before kit and dialog use
  // them, and ended is 0 before the callback can count.
  CodeErrorTest() : machine(backend), kit(machine), dialog(kit, [this] { ++ended; }) { machine.SetTextMode(80); }
  platform::HeadlessBackend backend;
  platform::Machine machine;
  toolkit::Toolkit kit;
  int ended = 0;
  CodeErrorDialog dialog;
};

TEST_F(CodeErrorTest, TextJoinsItsThreePiecesWithNothingBetween) {
  EXPECT_EQ(CodeErrorDialog::Text("Done_Click"),
            "Hi, TGO here, I seem to have screwed up big time, code that should should never have been reached "
            "in Done_Click has been. Do you want to pretend nothing happened and keep going (As opposed to "
            "quiting to DOS)?");
}

TEST_F(CodeErrorTest, OkGoesOnAndCancelEndsTheProgram) {
  backend.Key(platform::keys::kEnter);
  dialog.CodeError("CalcDamage");
  EXPECT_EQ(ended, 0);
  backend.Key(platform::keys::kEsc);
  dialog.CodeError("CalcDamage");
  EXPECT_EQ(ended, 1);
}

TEST_F(CodeErrorTest, ShowsAModalBoxTitledHomicidalError) {
  try {
    dialog.CodeError("FileType_Click");
    FAIL();
  } catch (const platform::InputStarved& e) {
    EXPECT_NE(std::string(e.what()).find("Homicidal Error"), std::string::npos) << e.what();
  }
  std::string screen;
  for (int r = 0; r < platform::kTextRows; ++r) screen += machine.Video().RowText(r) + "\n";
  EXPECT_NE(screen.find(" Homicidal Error "), std::string::npos);
  EXPECT_NE(screen.find("FileType_Click"), std::string::npos);
  EXPECT_EQ(ended, 0);
}

}  // namespace
}  // namespace tintmill
