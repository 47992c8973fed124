// Every text of the windows as the user sees it: a session is driven to each window,
// message and graphics screen, and the texts are looked for in the rendered rows (a cell
// drawn in its own background colour counts as blank). Each of these screens is also
// compared whole with its golden file in golden/ (see support/golden.h). With
// TINTMILL_SCREENSHOTS naming a folder, each is also written there as a PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "files/program_title.h"
#include "platform/headless/png_writer.h"
#include "session.h"
#include "support/bmp_bytes.h"
#include "support/golden.h"

// The forms and cases below are written as rows of layout tables.
// clang-format off

namespace tintmill::test {
namespace {

// A text that a control shows over one or more rows: its rows, blanks cut off both ends,
// joined by single blanks.
struct ControlText {
  std::string form, control;
  // Which element of a control array is meant. Every row below passes -1, the same value ThenClick
  // uses by default for a control without an index.
  int index;
  std::string text;
};

// Tour and Look need each other: the fixture takes a Look as its parameter, and a Look holds
// functions that take a Tour. The forward declaration breaks that circle.
class Tour;
struct Look;
// GoogleTest finds this by argument-dependent lookup and prints a look by its name. Without it a
// failing case would be reported as a dump of the struct's bytes.
void PrintTo(const Look& look, std::ostream* os);

// One row of kLooks and so one test. The designated initialisers there must follow the order of
// these fields, and a field left out keeps its default, which Check passes over.
struct Look {
  // Names the golden file and the PNG as it stands, and the test with '-' turned into '_'. It must
  // therefore be unique in the table and hold only letters, digits and hyphens.
  std::string name{};
  std::function<void(Tour&)> reach{};  // queues what the user does to get there
  std::vector<std::string> shown{};    // each within one row of the screen
  // Looked for in the whole screen joined row by row with newlines, so a text broken over two rows
  // would not be noticed.
  std::vector<std::string> absent{};
  std::optional<std::pair<std::string, std::string>> message{};  // title and text of the box on top
  // Compared for equality, unlike `shown`, which is content to find its text anywhere in a row.
  std::vector<ControlText> controls{};
  bool whileBuilding = false;  // looked at during a long build, at one of its progress points
  std::function<void(Tour&)> leave{};  // queues what ends the screen before the window closes
};

void PrintTo(const Look& look, std::ostream* os) { *os << look.name; }

std::string Trimmed(const std::string& text) {
  // For "  ab " the first character is at 2 and the last at 3, so two characters are kept. A blank
  // text has no first character and must return early, because substr would throw on npos.
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The fixture that plays one Look. The using-declarations make these Session members public, since
// the lambdas in kLooks and LeaveByEsc are not members and reach them through a Tour&.
class Tour : public Session, public ::testing::WithParamInterface<Look> {
 public:
  using Session::backend;
  using Session::Click;
  using Session::FormNamed;
  using Session::Key;
  using Session::Answer;
  using Session::errors;
  using Session::Then;
  using Session::WhileBusy;
  using Session::CloseNotes;
  using Session::ChooseFile;

  // HOME as it was: a look may change it. Meanwhile it names a folder that holds no
  // session's folder, so that the chooser's drive list shows c: wherever the tests run.
  Tour() {
    // Copied into a string before setenv, which may invalidate the pointer that getenv returned.
    // With HOME unset, home_ stays without a value.
    if (const char* home = std::getenv("HOME")) home_ = home;
    setenv("HOME", "/nonexistent-tintmill-home", 1);
  }
  // Puts HOME back for the tests that follow in the same process. This body runs before the
  // Session part is destroyed.
  ~Tour() override {
    if (home_) {
      setenv("HOME", home_->c_str(), 1);
    } else {
      unsetenv("HOME");
    }
  }
  // The row as it looks: a character in its own background colour cannot be seen.
  std::string VisibleRow(int row) {
    kit.Refresh();
    std::string text;
    for (int c = 0; c < platform::kTextColumns; ++c) {
      const platform::TextCell& cell = machine.Video().Cell(row, c);
      // The low four bits of the attribute are the character's colour and the high four its
      // background: 0x77 gives a blank, 0x1F gives the character. One char is added per cell, so
      // an index into the row is also a screen column.
      text += (cell.attr & 0x0F) == (cell.attr >> 4) ? ' ' : static_cast<char>(cell.ch);
    }
    return text;
  }
  std::vector<std::string> VisibleScreen() {
    std::vector<std::string> rows;
    for (int r = 0; r < platform::kTextRows; ++r) rows.push_back(VisibleRow(r));
    return rows;
  }
  // Undoes the word wrap of a label or message: rows holding "A complete" and "Rebuild is
  // required." give "A complete Rebuild is required." Each row is trimmed at both ends, but blanks
  // inside it are kept.
  std::string RectText(const toolkit::Rect& r) {
    std::string text;
    for (int row = r.top; row < r.top + r.height; ++row) {
      const std::string part = Trimmed(VisibleRow(row).substr(r.left, r.width));
      // An empty row would otherwise add a second blank between its neighbours.
      if (part.empty()) continue;
      text += (text.empty() ? "" : " ") + part;
    }
    return text;
  }
  // Queues the click instead of making it, because the form may not be open until earlier steps
  // have run. The names are copied into the lambda, which outlives this call.
  void ThenClick(std::string form, std::string control, int index = -1) {
    Then([=, this] { Click(form, control, index); });
  }
  void ThenMenu(char title, char item) {
    Then([=, this] { Menu(title, item); });
  }
  void ThenAnswer(bool ok) {
    Then([=, this] { Answer(ok); });
  }
  // Clicks the right arrow of the range bar, which moves it from 0 to 1, a range that has not been
  // built yet. The rectangle is read inside the step, when the panel is on screen.
  void ThenMoveRange() {
    Then([this] {
      const toolkit::Rect r = FormNamed("Colour2").Get("RangeSB").ScreenRect();
      backend.ClickCell(r.top, r.Right());
    });
  }
  // At the build's progress point `point`, the screen is kept for the look.
  void LookWhileBuilding(int point) {
    // The counter lives in the lambda, hence `mutable`, and goes up only while the Progress form
    // shows. With point 5 the first four calls just count, the fifth checks, and later ones pass
    // by, so Check runs once. A build with fewer points leaves `checked` false and the test fails.
    WhileBusy([this, point, seen = 0]() mutable {
      if (Showing("Progress") && ++seen == point) Check();
    });
  }

  // Compares the screen of this moment with the current Look. Nearly every mismatch is a non-fatal
  // expectation with the screen attached, so one run reports all that differ and still goes on to
  // the golden file and the PNG.
  void Check() {
    const Look& look = GetParam();
    // Records that the look took place, whatever its outcome. ShowsEveryText tests it at the end,
    // so a script that never gets to its screen cannot pass.
    checked = true;
    const std::vector<std::string> rows = VisibleScreen();
    std::string screen;
    for (const std::string& r : rows) screen += r + "\n";
    for (const std::string& text : look.shown) {
      // Searched row by row, so a text cannot match across the end of one row and the start of the
      // next.
      const bool found = std::any_of(rows.begin(), rows.end(),
                                     [&](const std::string& r) { return r.find(text) != std::string::npos; });
      EXPECT_TRUE(found) << "\"" << text << "\" not shown\n" << screen;
    }
    for (const std::string& text : look.absent) {
      EXPECT_EQ(screen.find(text), std::string::npos) << "\"" << text << "\" shown\n" << screen;
    }
    if (look.message) {
      toolkit::Form* box = MessageBox();
      if (box == nullptr) {
        ADD_FAILURE() << "no message box\n" << screen;
      } else {
        EXPECT_EQ(box->Caption(), look.message->first);
        // A box without a title is skipped here: the search would be for two blanks, which almost
        // any screen contains.
        if (!look.message->first.empty()) {
          EXPECT_NE(screen.find(" " + look.message->first + " "), std::string::npos) << screen;
        }
        EXPECT_EQ(RectText(box->Get("Message").ScreenRect()), look.message->second) << screen;
      }
    }
    for (const ControlText& c : look.controls) {
      EXPECT_EQ(RectText(FormNamed(c.form).Get(c.control, c.index).ScreenRect()), c.text)
          << c.form << "." << c.control << "\n" << screen;
    }
    // The golden comparison and the PNG read the machine itself and not the rows collected above.
    kit.Refresh();
    EXPECT_TRUE(MatchesGolden(machine, GoldenFile(look.name)));
    if (const char* folder = std::getenv("TINTMILL_SCREENSHOTS")) {
      platform::WritePng(machine, std::string(folder) + "/tour-" + look.name + ".png");
    }
  }

  // Set by Check and read once the session is over.
  bool checked = false;

 private:
  // Without a value when HOME was not set at all, which differs from HOME being set to an empty
  // text.
  std::optional<std::string> home_;
};

// The calls up to Run only queue steps, and their order is the order of play: reach the screen,
// check it, leave it, close the window. A `reach` may also prepare files, which it does at once,
// before the session runs.
TEST_P(Tour, ShowsEveryText) {
  const Look& look = GetParam();
  look.reach(*this);
  // A look during a build is checked from LookWhileBuilding. A check queued here would come after
  // the build, when the progress window has gone.
  if (!look.whileBuilding) Then([this] { Check(); });
  if (look.leave) look.leave(*this);
  // Queued last so that the session ends and Run returns.
  Then([this] { backend.Close(); });
  Run();
  EXPECT_TRUE(checked);
}

// A window title stands in its frame with a blank on either side. Searching with both blanks keeps
// a longer title or a plain text from matching by chance.
std::string Caption(std::string_view text) { return " " + std::string(text) + " "; }

// A graphics screen is left with Esc.
void LeaveByEsc(Tour& t) {
  t.Then([&t] { t.Key(keys::kEsc); });
}

// A BMP of 8 bits per pixel, or of `bits`.
std::vector<std::uint8_t> Bmp(int bits = 8) { return BmpFile(bits); }

// Matched byte for byte, spelling included, against the panel as it first opens. The \x07 between
// the brackets marks the selected damage option, here Normal. Like the lists below, it must stay
// above kLooks, which copies it during static initialisation.
const std::vector<std::string> kPanelTexts = {
    Caption(ProgramTitle),
    "File  Help",
    "Distance Fade",
    "Distance Colour to fade into",
    "<Reset>",
    "Damage Fade",
    "(\x07) Normal - Fades completely to red.",
    "( ) Keep Details - Doesn't lose brightness detail.",
    "( ) Black Only - Only Black (eg border) goes red.",
    "( ) None - No colour cues when you take damage.",
    "<Preview>",
    "Invulnrability Colour Range",
    "Current Colour Range",
    "\xD6\xDB\xE4   \xC4\xC4\x10   \xD6\xDB\xE4",
    "Build Range",
    "Reverse the Range",
    "\xDAMiscelaneous \xC4",
    "\xD6\xE4 Radiation Suit Colour",
    "\xD6\xE4 Item Pick-up Colour",
    "View Palette Tables",
    "Current Base Palette: DOOM default palette",
};

const std::vector<std::string> kSelectorTexts = {"Pick from Palette", "Done", "Cancel", " \xD6\xE4 "};

// Takes the whole text of each colour label. Since controls are compared for equality, a bare
// "Red:" is not satisfied by "Red: 0". The two scale labels are the same for every colour;
// RectText reads them downwards, so they end with the 0 or 255 of their lowest row.
std::vector<ControlText> SelectorLabels(const std::string& red, const std::string& green, const std::string& blue) {
  return {{"RGBSelect", "RedLabel", -1, red},
          {"RGBSelect", "GreenLabel", -1, green},
          {"RGBSelect", "BlueLabel", -1, blue},
          {"RGBSelect", "Label1", -1, "\xDA\xC4 \xB3 \xB3 \xC3\xC4 \xB3 \xB3 \xC3\xC4 \xB3 0"},
          {"RGBSelect", "LeftBarsLabel", -1, "\xC4\xBF \xB3 \xB3 \xC4\xB4 \xB3 \xB3 \xC4\xB4 \xB3 255"}};
}

// Shared by the import and export choosers. Import adds its file types, which the export look
// requires to be absent.
const std::vector<std::string> kChooserTexts = {"Filename", "FileList", "Directory List", "Drive List",
                                                "OK", "Cancel"};

// Takes `a` by value, so the caller's list is left as it was.
std::vector<std::string> With(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Each row becomes a test of its own and needs a golden file of the same name. The session opens
// with the notes window on top, so every `reach` except that of "notes" closes it before going
// further.
const Look kLooks[] = {
    {.name = "notes",
     .reach = [](Tour&) {},
     .shown = {Caption(ProgramTitle), Caption("Read This NOW!"), "The Gravel Owls Tintmill for DOOM (ver 1.1)",
               "OK"}},
    {.name = "panel",
     .reach = [](Tour& t) { t.CloseNotes(); },
     .shown = kPanelTexts,
     .absent = {"(Range not Built)", "Note:", "cheating"},
     .controls = {{"Colour2", "RangeLable", -1, "Select In-built Range"}}},
    {.name = "file-menu",
     .reach = [](Tour& t) {
       t.CloseNotes();
       // Only the title's key is pressed, so the menu stays open for the look; ThenMenu would also
       // choose an item.
       t.Then([&t] { t.Key(keys::Alt('F')); });
     },
     .shown = {"Import Base Palette", "Reset Base Palette", "Export to WAD", "Exit"}},
    {.name = "help-menu",
     .reach = [](Tour& t) {
       t.CloseNotes();
       t.Then([&t] { t.Key(keys::Alt('H')); });
     },
     .shown = {"About ", "General Help"}},
    {.name = "about",
     .reach = [](Tour& t) {
       t.CloseNotes();
       t.ThenMenu('H', 'A');
     },
     .shown = {Caption("About the program"), "The Gravel Owls Tintmill for DOOM (ver 1.1)", "OK"}},
    {.name = "help",
     .reach = [](Tour& t) {
       t.CloseNotes();
       t.ThenMenu('H', 'H');
     },
     .shown = {Caption("How to use the program"), "OK"}},
    {.name = "reset-question",
     .reach = [](Tour& t) {
       t.CloseNotes();
       t.ThenMenu('F', 'R');
     },
     .message = {{"Just Checking",
                  "Are you sure you wish to reset the Base Palette to the default DOOM palette? A complete "
                  "Rebuild is required."}}},
    {.name = "export-chooser",
     .reach = [](Tour& t) {
       t.CloseNotes();
       t.ThenMenu('F', 'E');
     },
     .shown = With({Caption("Save Settings to WAD")}, kChooserTexts),
     .absent = {"File Type", "Windoze BMP", "PCX"}},
    {.name = "export-reminder",
     .reach = [](Tour& t) {
       t.CloseNotes();
       t.ChooseFile('E', "");
     },
     .message = {{"Just Prodding Your Memory",
                  "If you find the WAD useful, you are suppost to send me a postcard. ;)"}}},
    {.name = "export-failed",
     .reach = [](Tour& t) {
       t.CloseNotes();
       // Opening a file in a folder that does not exist fails, and the system's own wording for
       // that ends the expected message.
       t.ChooseFile('E', "/nonexistent-tintmill-folder/a.wad");
     },
     .message = {{"Error", "Could not write /nonexistent-tintmill-folder/a.wad: No such file or directory"}}},
    {.name = "replace-question",
     .reach = [](Tour& t) {
       // Written immediately, so the file is there before the export step runs and the question
       // has to be asked.
       WriteBytes("mypal.wad", {1, 2, 3});
       t.CloseNotes();
       t.ChooseFile('E', "mypal.wad");
     },
     .message = {{"Just Checking", "mypal.wad already exists. Replace it?"}}},
    {.name = "import-chooser",
     .reach = [](Tour& t) {
       t.CloseNotes();
       t.ThenMenu('F', 'I');
     },
     .shown = With({Caption("Import Palette from Bitmap"), "File Type", "Windoze BMP", "PCX"}, kChooserTexts)},
    {.name = "rebuild-imminent",
     .reach = [](Tour& t) {
       t.CloseNotes();
       // No such file is written here: the question comes up before the file is read.
       t.ChooseFile('I', "some.bmp");
     },
     .message = {{"Rebuild Imminent",
                  "Are you sure you want to change the Base Palette - This will require a complete rebuild "
                  "which will take some time (depending on your CPU)"}}},
    {.name = "not-a-bmp",
     .reach = [](Tour& t) {
       t.CloseNotes();
       t.ChooseFile('I', "tintmill.txt");
       // Agrees to the rebuild. Only then is the file read and found not to be a BMP.
       t.ThenAnswer(true);
     },
     .message = {{"Error", "Not a BMP file"}}},
    {.name = "not-8-bit",
     .reach = [](Tour& t) {
       // A BMP of another depth gets past the "Not a BMP file" check and is refused for its bits
       // per pixel.
       WriteBytes("deep.bmp", Bmp(24));
       t.CloseNotes();
       t.ChooseFile('I', "deep.bmp");
       t.ThenAnswer(true);
     },
     .message = {{"Error", "BMP not 8bit, can only read 8bit BMPs"}}},
    {.name = "imported",
     .reach = [](Tour& t) {
       WriteBytes("grey.bmp", Bmp());
       t.CloseNotes();
       t.ThenMenu('F', 'I');
       t.Then([&t] {
         // Picks the file from the list with the mouse instead of typing its name. The position
         // can be worked out only once the chooser is open, so it belongs inside the step.
         const toolkit::Rect list = t.FormNamed("Loadsave").Get("FileList").ScreenRect();
         t.backend.ClickCell(list.top + 1, list.left + 2);  // the one BMP
         t.Click("Loadsave", "OK");
       });
       t.ThenAnswer(true);
     },
     .shown = {"Current Base Palette: grey.bmp"},
     .absent = {"DOOM default palette"}},
    {.name = "damage-note",
     .reach = [](Tour& t) {
       t.CloseNotes();
       t.ThenClick("Colour2", "DamageOp", 1);
     },
     .message = {{"Note", "Do not use this for multiplayer games."}}},
    {.name = "cheating-note",
     .reach = [](Tour& t) {
       t.CloseNotes();
       t.ThenClick("Colour2", "DamageOp", 3);
       // Closes the box that option 3 brings up, leaving the panel and its cheating note free to
       // be read.
       t.ThenAnswer(true);
     },
     .shown = {"(\x07) None - No colour cues when you take damage."},
     .controls = {{"Colour2", "CheatLabel", -1, "Note: Can be considered cheating."}}},
    {.name = "range-not-built",
     .reach = [](Tour& t) {
       t.CloseNotes();
       t.ThenMoveRange();
     },
     .shown = {"(Range not Built)", "<Build Range>"}},
    {.name = "selector-distance",
     .reach = [](Tour& t) {
       t.CloseNotes();
       t.ThenClick("Colour2", "DistanceCol");
     },
     .shown = With({Caption("RGB Colour Selector - Colour in Distance")}, kSelectorTexts),
     .controls = SelectorLabels("Red:", "Green:", "Blue:")},
    {.name = "selector-rad-suit",
     .reach = [](Tour& t) {
       t.CloseNotes();
       t.ThenClick("Colour2", "RadSuit");
     },
     .shown = With({Caption("RGB Colour Selector - Rad Suit")}, kSelectorTexts),
     .controls = SelectorLabels("Red: 0", "Green: 255", "Blue: 0")},
    {.name = "selector-pick-up",
     .reach = [](Tour& t) {
       t.CloseNotes();
       t.ThenClick("Colour2", "PickUpCol");
     },
     .shown = With({Caption("RGB Colour Selector - Item Pick-up")}, kSelectorTexts),
     .controls = SelectorLabels("Red: 215", "Green: 187", "Blue: 69")},
    {.name = "selector-light-end",
     .reach = [](Tour& t) {
       t.CloseNotes();
       t.ThenClick("Colour2", "LightLabel");
     },
     .shown = With({Caption("RGB Colour Selector - Lighter End of Range")}, kSelectorTexts),
     .controls = SelectorLabels("Red:", "Green:", "Blue:")},
    {.name = "selector-dark-end",
     .reach = [](Tour& t) {
       t.CloseNotes();
       t.ThenClick("Colour2", "DarkLabel");
     },
     .shown = With({Caption("RGB Colour Selector - Darker End of Range")}, kSelectorTexts),
     .controls = SelectorLabels("Red: 255", "Green: 255", "Blue: 255")},
    {.name = "progress-fade",
     .reach = [](Tour& t) {
       t.CloseNotes();
       t.ThenClick("Colour2", "Distance");
       t.Then([&t] {
         // Set up before Done is clicked, so that the counting is in place when the build starts.
         t.LookWhileBuilding(5);
         const toolkit::Rect bar = t.FormNamed("RGBSelect").Get("ScrollBars", 0).ScreenRect();
         // Moves the first colour bar by a click near its right end, inside the arrow, so that
         // Done has a changed colour to build for.
         t.backend.ClickCell(bar.top, bar.Right() - 2);
         t.Click("RGBSelect", "Done");
       });
     },
     .shown = {Caption("Calculating Distance Fade Table"), "Cancel"},
     .whileBuilding = true},
    {.name = "progress-range",
     .reach = [](Tour& t) {
       t.CloseNotes();
       // Build Range is disabled while the panel is as it opens; moving to a range not yet built
       // comes first so that the click below has an effect.
       t.ThenMoveRange();
       t.Then([&t] {
         t.LookWhileBuilding(3);
         t.Click("Colour2", "BuildRange");
       });
     },
     .shown = {Caption("Calculating Invulnrable Range"), "Cancel"},
     .whileBuilding = true},
    {.name = "internal-error",
     .reach = [](Tour& t) {
       t.CloseNotes();
       t.Then([&t] { t.errors.CodeError("Done_Click"); });
     },
     .message = {{"Homicidal Error", CodeErrorDialog::Text("Done_Click")}},
     .leave = [](Tour& t) { t.ThenAnswer(true); }},
    {.name = "picker",
     .reach = [](Tour& t) {
       t.CloseNotes();
       // This look and the other graphics screens below list no texts, so the golden file carries
       // the whole comparison.
       t.ThenClick("Colour2", "PickUpCol");
       t.ThenClick("RGBSelect", "Pick");
     },
     .leave = LeaveByEsc},
    {.name = "preview-pick-up-and-rad-suit",
     .reach = [](Tour& t) {
       t.CloseNotes();
       t.ThenClick("Colour2", "PreviewMisc");
     },
     .leave = LeaveByEsc},
    {.name = "preview-damage",
     .reach = [](Tour& t) {
       t.CloseNotes();
       t.ThenClick("Colour2", "PreviewDamage");
     },
     .leave = LeaveByEsc},
    {.name = "preview-invulnerability",
     .reach = [](Tour& t) {
       t.CloseNotes();
       t.ThenClick("Colour2", "PreviewInv");
     },
     .leave = LeaveByEsc},
    {.name = "palette-tables",
     .reach = [](Tour& t) {
       t.CloseNotes();
       t.ThenClick("Colour2", "ViewTables");
     },
     .leave = LeaveByEsc},
    {.name = "drive-not-ready",
     .reach = [](Tour& t) {
       setenv("HOME", "/nonexistent-tintmill-home", 1);  // the drive list reads it when it is made
       t.CloseNotes();
       t.ThenMenu('F', 'E');
       t.Then([&t] {
         // Both clicks are placed from the closed list's rectangle. The entry clicked second is
         // the drive for HOME, whose folder does not exist, hence the message.
         const toolkit::Rect r = t.FormNamed("Loadsave").Get("DriveList").ScreenRect();
         t.backend.ClickCell(r.top, r.left + 1);      // opens the drop-down
         t.backend.ClickCell(r.top + 2, r.left + 1);  // h:
       });
     },
     .message = {{"", "Drive not ready"}}},
};

INSTANTIATE_TEST_SUITE_P(Windows, Tour, ::testing::ValuesIn(kLooks),
                         [](const ::testing::TestParamInfo<Look>& info) {
                           std::string name = info.param.name;
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so "file-menu" runs as "file_menu" while its golden file keeps
                           // the hyphen.
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

TEST(Farewell, ExitLeavesTheLineOnTheTextScreen) {
  // In a session of its own: the program has ended when the screen is read.
  struct Exit : Session {
    // Session is itself a GoogleTest fixture with a pure virtual TestBody, which must be defined
    // before an object can be made by hand. The work is in Go, called directly below.
    void TestBody() override {}
    void Go() {
      CloseNotes();
      Then([this] { ExitByMenu(); });
      Run();
      // The line has 26 characters, and 54 blanks fill the row to 80 columns.
      EXPECT_EQ(machine.Video().RowText(0), "Thanks for using Tintmill." + std::string(54, ' '));
      // The same 26 characters and a newline make the last 27 of the output; whatever was written
      // before them is not compared.
      EXPECT_EQ(out.str().substr(out.str().size() - 27), "Thanks for using Tintmill.\n");
      EXPECT_TRUE(MatchesGolden(machine, GoldenFile("farewell")));
    }
  } session;
  session.Go();
}

}  // namespace
}  // namespace tintmill::test
// clang-format on
