/*
 * Checks the toolkit's message box by queuing keys or clicks before each call, because MsgBox is
 * modal and takes its answer from input that is already waiting. With an empty queue the headless
 * backend throws InputStarved instead of blocking; some cases use that to leave a box painted on
 * the screen and then read it with Where(). Positions found that way aim the clicks for the next,
 * identical box.
 */
#include "fixture.h"

namespace tintmill::toolkit {
namespace {

namespace k = platform::keys;

class MsgBoxTest : public ToolkitTest {
 protected:
  // Finds the row and column of a text on the screen; -1 when it is not there.
  std::pair<int, int> Where(const std::string& text) {
    for (int r = 0; r < platform::kTextRows; ++r) {
      const auto at = Row(r).find(text);
      if (at != std::string::npos) return {r, static_cast<int>(at)};
    }
    return {-1, -1};
  }
};

TEST_F(MsgBoxTest, AnswersOneForOkTwoForCancelSixForYesAndSevenForNo) {
  struct Case {
    MsgButtons buttons;
    std::string key;
    int answer;
  };
  const Case cases[] = {{MsgButtons::Ok, k::kEnter, kMsgOk},
                        {MsgButtons::Ok, k::kEsc, kMsgOk},
                        {MsgButtons::OkCancel, k::kEnter, kMsgOk},
                        {MsgButtons::OkCancel, k::kEsc, kMsgCancel},
                        {MsgButtons::OkCancel, k::kTab, kMsgCancel},
                        // No has the focus first: Enter answers it as Esc does.
                        {MsgButtons::YesNo, k::kEnter, kMsgNo},
                        {MsgButtons::YesNo, k::kEsc, kMsgNo},
                        {MsgButtons::YesNo, k::kTab, kMsgYes}};
  for (const Case& c : cases) {
    backend.Key(c.key);
    // Tab only moves the focus to the other button, so Space is needed to press it.
    if (c.key == k::kTab) backend.Key(k::kSpace);
    EXPECT_EQ(kit.MsgBox("Sure?", c.buttons, "Just Checking"), c.answer);
  }
}

TEST_F(MsgBoxTest, ShowsTitleAndWrappedTextAndTakesMouseClicks) {
  const std::string text = "Are you sure you wish to reset the Base Palette to the default DOOM palette? A complete "
                           "Rebuild is required.";
  try {
    kit.MsgBox(text, MsgButtons::OkCancel, "Just Checking");
    FAIL();
  } catch (const platform::InputStarved& e) {
    EXPECT_NE(std::string(e.what()).find("Just Checking"), std::string::npos) << e.what();
  }
  // What it showed while it waited.
  EXPECT_GE(Where(" Just Checking ").first, 0);
  // The line breaks after 54 characters, because adding the next word would make it 62.
  EXPECT_GE(Where("Are you sure you wish to reset the Base Palette to the").first, 0);
  EXPECT_GE(Where("default DOOM palette? A complete Rebuild is required.").first, 0);
  const auto [row, column] = Where(" Cancel ");
  ASSERT_GE(row, 0);
  // The column found is that of the blank before the label, so adding 2 hits the a of Cancel.
  backend.ClickCell(row, column + 2);
  EXPECT_EQ(kit.MsgBox(text, MsgButtons::OkCancel, "Just Checking"), kMsgCancel);
  const auto ok = Where(" OK ");
  backend.ClickCell(ok.first, ok.second + 1);
  EXPECT_EQ(kit.MsgBox(text, MsgButtons::OkCancel, "Just Checking"), kMsgOk);
  // No click may be left over, or it would go to the next box.
  EXPECT_EQ(backend.Pending(), 0u);
  for (const auto& [button, answer] : {std::pair{" Yes ", kMsgYes}, std::pair{" No ", kMsgNo}}) {
    try {
      kit.MsgBox(text, MsgButtons::YesNo, "Just Checking");
      FAIL();
    } catch (const platform::InputStarved&) {
    }
    const auto at = Where(button);
    ASSERT_GE(at.first, 0) << button;
    backend.ClickCell(at.first, at.second + 1);
    EXPECT_EQ(kit.MsgBox(text, MsgButtons::YesNo, "Just Checking"), answer) << button;
  }
}

// A message too long for the screen loses its middle, marked, never its end: the reason
// after a path deeper than the screen can show stays readable.
TEST_F(MsgBoxTest, ATooLongMessageKeepsItsStartAndItsReason) {
  std::string path;
  // The numbers 0 to 399 take 10 + 180 + 900 = 1090 digits, and with 400 times the 7 characters of
  // /folder the path is 3890 characters long, more than the 2000 cells of a 25 by 80 screen.
  for (int i = 0; i < 400; ++i) path += "/folder" + std::to_string(i);
  const std::string text = "Could not write " + path + "/out.wad: File name too long";
  try {
    kit.MsgBox(text, MsgButtons::Ok, "Error");
    FAIL();
  } catch (const platform::InputStarved&) {
  }
  EXPECT_GE(Where("Could not write").first, 0);
  const int reason = Where("File name too long").first;
  EXPECT_GE(reason, 0) << "the reason must show";
  const int cut = Where("\xAF").first;
  ASSERT_GE(cut, 0) << "the cut must be marked";
  EXPECT_LT(Where("Could not write").first, cut);
  EXPECT_LT(cut, reason);
  // The last folder together with the file name shows that the cut falls inside the path and not
  // right before the reason.
  EXPECT_GE(Where("folder399/out.wad:").first, 0);
}

TEST_F(MsgBoxTest, LeavesTheScreenAsItWas) {
  Dialog("Under").Show();
  // Paints the form before the rows are copied; otherwise the copy could hold a screen without it
  // and the comparison would fail.
  kit.Refresh();
  std::vector<std::string> before;
  for (int r = 0; r < platform::kTextRows; ++r) before.push_back(machine.Video().RowText(r));
  backend.Key(k::kEnter);
  kit.MsgBox("Drive not ready");
  for (int r = 0; r < platform::kTextRows; ++r) EXPECT_EQ(Row(r), before[r]) << "row " << r;
}

}  // namespace
}  // namespace tintmill::toolkit
