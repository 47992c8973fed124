// Each setting changed in the windows as a user changes it (or none), then a rebuild and an
// export: the file equals the one `tintmill-cli export` writes for the same settings.
#include <gtest/gtest.h>

#include "cli/export.h"
#include "cli/options.h"
#include "session.h"

namespace tintmill::test {
namespace {

// Declared early because Change holds functions that take an ExportMatch, while ExportMatch takes
// Change as its parameter type.
class ExportMatch;

// One row of the table. steps and cliOptions must state the same settings, or the two files differ
// for a reason that lies in the row itself.
struct Change {
  std::string name;
  std::function<void(ExportMatch&)> steps;  // queued after the notes are closed
  std::vector<std::string> cliOptions;
  std::function<void(const Workspace&)> after{};  // looks at the workspace the session left
};

// GoogleTest finds this by its name and prints the row with it; otherwise it would dump the bytes
// of the struct.
void PrintTo(const Change& change, std::ostream* os) { *os << change.name; }

class ExportMatch : public Session, public ::testing::WithParamInterface<Change> {
 public:
  // Opens the selector from a swatch or its label and sets the three bars with the keys.
  void Edit(std::string control, int red, int green, int blue) {
    // Opening the selector is a step of its own: the next one looks the form up by name and needs
    // the click to have been handled.
    Then([this, control] { Click("Colour2", control); });
    Then([this, red, green, blue] {
      toolkit::Form& selector = FormNamed("RGBSelect");
      const int values[] = {red, green, blue};
      for (int i = 0; i < 3; ++i) {
        const toolkit::Rect bar = selector.Get("ScrollBars", i).ScreenRect();
        backend.ClickCell(bar.top, bar.left);  // the left arrow: the bar takes the focus
        Key(keys::Home());
        // Home puts the bar at 0, PageDown adds 10 and Right adds 1: 128 takes 12 PageDown and 8
        // Right.
        for (int n = 0; n < values[i] / 10; ++n) Key(keys::PageDown());
        for (int n = 0; n < values[i] % 10; ++n) Key(keys::Right());
      }
    });
    Then([this, red, green, blue] {
      toolkit::Form& selector = FormNamed("RGBSelect");
      EXPECT_EQ(selector.ScrollBar("ScrollBars", 0).Value(), red);
      EXPECT_EQ(selector.ScrollBar("ScrollBars", 1).Value(), green);
      EXPECT_EQ(selector.ScrollBar("ScrollBars", 2).Value(), blue);
      Click("RGBSelect", "Done");
    });
  }
  void Damage(int option) {
    Then([this, option] { Click("Colour2", "DamageOp", option); });
    Then([this] { Answer(true); });  // the multiplayer note
  }
  void Range(int steps) {
    Then([this, steps] {
      const toolkit::Rect r = FormNamed("Colour2").Get("RangeSB").ScreenRect();
      // Each click on the right end moves the bar by one, so 7 clicks match --range 7.
      for (int i = 0; i < steps; ++i) backend.ClickCell(r.top, r.Right());
    });
  }
  void Reverse() {
    Then([this] { Click("Colour2", "Reverse"); });
  }
};

TEST_P(ExportMatch, EqualsTheBatchExport) {
  // CloseNotes() and the steps only line up what is to happen; Run() then plays it all up to the
  // exit. The workspace and gui.wad are therefore looked at after Run().
  const Change& change = GetParam();
  CloseNotes();
  change.steps(*this);
  // The rebuild: File, Reset Base Palette, OK.
  Then([this] { Menu('F', 'R'); });
  Then([this] { Answer(true); });
  ChooseFile('E', "gui.wad");
  Then([this] { Answer(true); });  // the reminder
  ThenExit();
  Run();
  if (change.after) change.after(ws);

  std::vector<std::string> args{"export", "cli.wad", "--data", "."};
  args.insert(args.end(), change.cliOptions.begin(), change.cliOptions.end());
  const cli::CommandLine command = cli::ParseCommandLine(args);
  ASSERT_EQ(command.action, cli::Action::Export) << command.text;
  const cli::ExportResult exported = cli::RunExport(command.options, {"."});
  ASSERT_TRUE(exported.ok()) << exported.error();
  const std::vector<std::uint8_t> gui = ReadBytes("gui.wad");
  // Two empty results would compare equal, so emptiness is ruled out first.
  ASSERT_FALSE(gui.empty());
  // Compared inside EXPECT_TRUE so that a difference does not print the bytes of both files.
  EXPECT_TRUE(gui == ReadBytes("cli.wad")) << "the two files differ";
}

// The distance, pick-up and suit colours are opened through one control in their own row and
// through another in the last row, such as DistanceCol and Distance, so both ways in are tried.
const Change kChanges[] = {
    {"defaults", [](ExportMatch&) {}, {}},
    {"distance", [](ExportMatch& t) { t.Edit("DistanceCol", 120, 40, 200); }, {"--distance", "120,40,200"}},
    {"damage_1", [](ExportMatch& t) { t.Damage(1); }, {"--damage", "1"}},
    {"damage_3", [](ExportMatch& t) { t.Damage(3); }, {"--damage", "3"}},
    {"range_7", [](ExportMatch& t) { t.Range(7); }, {"--range", "7"}},
    {"reverse", [](ExportMatch& t) { t.Reverse(); }, {"--reverse"}},
    {"damage_2_range_5_reversed",
     [](ExportMatch& t) {
       t.Damage(2);
       t.Range(5);
       t.Reverse();
     },
     {"--damage", "2", "--range", "5", "--reverse"},
     [](const Workspace& ws) {
       EXPECT_EQ(ws.DamageMode, 2);
       EXPECT_EQ(ws.LightEnd.Red, 11);  // range 5, reversed
     }},
    {"light_end", [](ExportMatch& t) { t.Edit("LightLabel", 10, 200, 33); }, {"--light", "10,200,33"}},
    {"dark_end", [](ExportMatch& t) { t.Edit("DarkLabel", 91, 0, 255); }, {"--dark", "91,0,255"}},
    {"pick_up", [](ExportMatch& t) { t.Edit("ItemPickUp", 1, 2, 3); }, {"--pickup", "1,2,3"}},
    {"rad_suit", [](ExportMatch& t) { t.Edit("RadSuitCol", 250, 128, 7); }, {"--radsuit", "250,128,7"}},
    {"all",
     [](ExportMatch& t) {
       t.Damage(2);
       t.Range(4);
       t.Edit("LightLabel", 240, 230, 20);
       t.Edit("DarkLabel", 30, 0, 60);
       // Reverse comes after both ends are set, in the same order as in the option list.
       t.Reverse();
       t.Edit("Distance", 64, 64, 96);
       t.Edit("PickUpCol", 0, 90, 255);
       t.Edit("RadSuit", 200, 0, 200);
     },
     {"--damage", "2", "--range", "4", "--light", "240,230,20", "--dark", "30,0,60", "--reverse", "--distance",
      "64,64,96", "--pickup", "0,90,255", "--radsuit", "200,0,200"}},
};

// The names become part of the test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(EachSetting, ExportMatch, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& info) { return info.param.name; });

}  // namespace
}  // namespace tintmill::test
