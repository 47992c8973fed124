/*
 * Checks how ParseCommandLine turns a list of arguments into an action with its options, or into a
 * usage error. Refusals are a table of cases run through one parameterised test, which holds every
 * message to the same form. The remaining tests cover what is accepted: numbers, names and colours
 * in their several spellings, unset options, help and version. Where option values are read, the
 * action is asserted first, so a refused line shows its message instead of a string of wrong
 * values. Each test parses its own arguments and shares no state with the others.
 */
#include "cli/options.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tintmill::cli {
namespace {

using Args = std::vector<std::string>;

struct UsageCase {
  // Starts at the command, without the program's name; an empty list is the program run with no
  // arguments.
  Args args;
  std::string named;  // what the one-line message must name
};

// GoogleTest finds this by argument-dependent lookup and uses it to show a case's parameter, so it
// has to stay in the namespace of UsageCase. Without it the parameter would be shown as raw bytes.
// An empty argument appears only as an extra space.
void PrintTo(const UsageCase& c, std::ostream* out) {
  for (const std::string& arg : c.args) *out << arg << " ";
}

// Needs no members: GetParam() supplies the case, and the suite's name ties the test below to its
// table.
class UsageErrors : public ::testing::TestWithParam<UsageCase> {};

// Four things must hold for every refusal: the action, the named fragment, no line break even at
// the end, and the closing hint.
TEST_P(UsageErrors, GiveOneLineNamingTheProblem) {
  const CommandLine command = ParseCommandLine(GetParam().args);
  EXPECT_EQ(command.action, Action::UsageError);
  EXPECT_NE(command.text.find(GetParam().named), std::string::npos) << command.text;
  EXPECT_EQ(command.text.find('\n'), std::string::npos) << command.text;
  const std::string hint = " (see tintmill-cli --help)";
  // The size must exceed the hint's, so a message made of the hint alone fails.
  EXPECT_TRUE(command.text.size() > hint.size() && command.text.ends_with(hint)) << command.text;
}

// Each case becomes a test numbered by its place from 0, so one inserted in the middle renumbers
// those after it. A few inputs stand twice with different fragments: --range 12 must name the
// option and also list the choices, such as 4 pale-red.
INSTANTIATE_TEST_SUITE_P(
    Cases, UsageErrors,
    ::testing::Values(
        UsageCase{{}, "command is required: export, render, palette, tranmap or remap"},
        UsageCase{{"bogus", "a.wad"},
                  "unknown command 'bogus'; the commands are export, render, palette, tranmap or remap"},
        UsageCase{{"--versio"},
                  "unknown option '--versio'; the commands are export, render, palette, tranmap or remap"},
        UsageCase{{"-x", "export", "a.wad"}, "unknown option '-x'"},
        UsageCase{{"--damage=1", "export", "a.wad"}, "--damage comes after the command and its OUT"},
        UsageCase{{"--percent", "50", "tranmap", "t.lmp"}, "(tintmill-cli tranmap OUT --percent ...)"},
        UsageCase{{"render", "sheet.jpg"}, "sheet.jpg: a sheet is written as PNG"},
        UsageCase{{"render", "sheet"}, "sheet: a sheet"},
        UsageCase{{"export", "a.wad", "--damage", "keep_details"}, "1 keep-details"},
        UsageCase{{"export", "a.wad", "--range", "12"}, "4 pale-red"},
        UsageCase{{"export", "a.wad", "--distance", "#50608"}, "#RRGGBB"},
        UsageCase{{"export", "a.wad", "--distance", "#50608g"}, "--distance"},
        UsageCase{{"export", "a.wad", "--distance", "#5060800"}, "--distance"},
        UsageCase{{"export", "a.wad", "--distance", "506080"}, "--distance"}, UsageCase{{"export"}, "OUT"},
        UsageCase{{"export", "a.wad", "b.wad"}, "b.wad"}, UsageCase{{"export", "a.wad", "--bogus"}, "--bogus"},
        UsageCase{{"export", "a.wad", "--damage", "4"}, "--damage"},
        UsageCase{{"export", "a.wad", "--damage", "-1"}, "--damage"},
        UsageCase{{"export", "a.wad", "--damage", "1.5"}, "--damage"},
        UsageCase{{"export", "a.wad", "--damage", "0x1"}, "--damage"},
        UsageCase{{"export", "a.wad", "--damage"}, "--damage"},
        UsageCase{{"export", "a.wad", "--damage", "1", "--damage", "2"}, "--damage"},
        UsageCase{{"export", "a.wad", "--range", "12"}, "--range"},
        UsageCase{{"export", "a.wad", "--range", "99999999999999"}, "--range"},
        UsageCase{{"export", "a.wad", "--distance", "256,0,0"}, "--distance"},
        UsageCase{{"export", "a.wad", "--light", "1,2"}, "--light"},
        UsageCase{{"export", "a.wad", "--dark", "1,2,3,4"}, "--dark"},
        UsageCase{{"export", "a.wad", "--pickup", "1,,3"}, "--pickup"},
        UsageCase{{"export", "a.wad", "--radsuit", " 1,2,3"}, "--radsuit"},
        UsageCase{{"export", "a.wad", "--radsuit", "a,b,c"}, "--radsuit"},
        // An empty path would silently mean the current folder, or nothing.
        UsageCase{{"export", ""}, "OUT"}, UsageCase{{"render", ""}, "OUT"}, UsageCase{{"palette", ""}, "OUT"},
        UsageCase{{"export", "a.wad", "--data", ""}, "--data"},
        UsageCase{{"export", "a.wad", "--base-bmp", ""}, "--base-bmp"},
        UsageCase{{"render", "a.png", "--base-wad", ""}, "--base-wad"},
        UsageCase{{"export", "a.wad", "--lumps", ""}, "--lumps"},
        // A number has at most as many digits as its option allows, leading zeros too.
        UsageCase{{"export", "a.wad", "--tranmap", "0050"}, "--tranmap"},
        UsageCase{{"export", "a.wad", "--fullbright", "0001"}, "--fullbright"},
        UsageCase{{"export", "a.wad", "--distance", "0000001,0,0"}, "--distance"},
        UsageCase{{"palette", "a.pal", "--palette", "0000013"}, "--palette"}));

// These sit at or within the digit limits that the table above steps over: 000013 has six digits
// and passes where 0000013 is refused, and likewise 007 passes where 0001 does not.
TEST(ParseCommandLine, TakesNumbersWithLeadingZerosWithinTheirDigits) {
  const CommandLine command = ParseCommandLine({"palette", "a.pal", "--palette", "000013", "--distance", "000001,0,255",
                                                "--damage", "0000000003", "--fullbright", "007"});
  ASSERT_EQ(command.action, Action::Palette) << command.text;
  EXPECT_EQ(command.palette, 13);
  EXPECT_EQ(command.options.Distance, (Channels{1, 0, 255}));
  EXPECT_EQ(command.options.Damage, 3);
  EXPECT_TRUE(command.options.Fullbright[7]);
}

// Mixes the forms an option can take: a separate value, a value joined by = for --radsuit, and
// --reverse with none, after which --pickup must still be read as an option. The colours all
// differ, so a value stored under the wrong option shows.
TEST(ParseCommandLine, ReadsEveryExportOption) {
  const CommandLine command =
      ParseCommandLine({"export",    "out.wad",   "--data",   "d",          "--base-bmp",
                        "p.bmp",     "--damage",  "2",        "--distance", "1,2,3",
                        "--range",   "11",        "--light",  "0,0,255",    "--dark",
                        "255,255,0", "--reverse", "--pickup", "7,8,9",      "--radsuit=10,11,12",
                        "--lumps",   "lumps"});
  ASSERT_EQ(command.action, Action::Export) << command.text;
  const ExportOptions& o = command.options;
  EXPECT_EQ(o.Out, "out.wad");
  EXPECT_EQ(o.DataDir, "d");
  // The option's name supplies the format and its value the path; both are kept together as one
  // base source.
  EXPECT_EQ(o.Base, (BaseSource{BaseFormat::Bmp, "p.bmp"}));
  EXPECT_EQ(o.Damage, 2);
  EXPECT_EQ(o.Distance, (Channels{1, 2, 3}));
  EXPECT_EQ(o.Range, 11);
  EXPECT_EQ(o.Light, (Channels{0, 0, 255}));
  EXPECT_EQ(o.Dark, (Channels{255, 255, 0}));
  EXPECT_TRUE(o.Reverse);
  EXPECT_EQ(o.PickUp, (Channels{7, 8, 9}));
  EXPECT_EQ(o.RadSuit, (Channels{10, 11, 12}));
  EXPECT_EQ(o.LumpsDir, "lumps");
}

// Names are matched in any letter case, and a number works in place of a name. The leading zero in
// 011 does not make it octal: the result is 11, not 9.
TEST(ParseCommandLine, TakesStylesAndRangesByNumberOrName) {
  struct Case {
    const char* option;
    const char* text;
    int value;
  };
  for (const Case& c : {Case{"--damage", "normal", 0}, Case{"--damage", "Keep-Details", 1},
                        Case{"--damage", "black-only", 2}, Case{"--damage", "NONE", 3}, Case{"--damage", "3", 3},
                        Case{"--range", "negative", 0}, Case{"--range", "pale-red", 4},
                        Case{"--range", "white-yellow", 9}, Case{"--range", "red", 11}, Case{"--range", "011", 11}}) {
    const CommandLine command = ParseCommandLine({"render", "a.png", c.option, c.text});
    ASSERT_EQ(command.action, Action::Render) << c.option << " " << c.text << ": " << command.text;
    // The option's name decides which field is compared, since one table serves both options.
    EXPECT_EQ(std::string(c.option) == "--damage" ? command.options.Damage : command.options.Range, c.value) << c.text;
  }
}

// Hex digits are taken in pairs and in either case: #50607F is 0x50, 0x60, 0x7F, that is 80, 96,
// 127.
TEST(ParseCommandLine, TakesColoursAsChannelsOrHex) {
  const CommandLine command =
      ParseCommandLine({"export", "a.wad", "--distance", "#50607F", "--light", "#ffffff", "--dark", "0,0,0"});
  ASSERT_EQ(command.action, Action::Export) << command.text;
  EXPECT_EQ(command.options.Distance, (Channels{80, 96, 127}));
  EXPECT_EQ(command.options.Light, (Channels{255, 255, 255}));
  EXPECT_EQ(command.options.Dark, (Channels{0, 0, 0}));
}

// The counterpart of the refused sheet.jpg and sheet: the extension is compared without regard to
// case.
TEST(ParseCommandLine, RenderTakesAPngNameInAnyCase) {
  EXPECT_EQ(ParseCommandLine({"render", "SHEET.PNG"}).action, Action::Render);
}

// The spaces in the expected text count. Numbers are aligned to the right, so 4 has three spaces
// before it and 11 has two.
TEST(ParseCommandLine, HelpListsEveryNameAndSaysOrderDoesNotMatter) {
  const std::string help = ParseCommandLine({"--help"}).text;
  for (const char* line : {"   4  pale-red      pale red to dark red\n", "   1  keep-details  ", "  11  red  ",
                           "Options may come in any order: the result is the same."})
    EXPECT_NE(help.find(line), std::string::npos) << line;
  // No option's help may carry a note beginning "(after", which would contradict the line saying
  // that order does not matter.
  EXPECT_EQ(help.find("(after"), std::string::npos);
}

// An option that was not given must be distinguishable from one given a value. The fields are
// joined in one expression, so a failure says that something was set but not which.
TEST(ParseCommandLine, LeavesUnsetOptionsUnset) {
  const CommandLine command = ParseCommandLine({"export", "out.wad"});
  ASSERT_EQ(command.action, Action::Export);
  const ExportOptions& o = command.options;
  EXPECT_FALSE(o.DataDir || o.Base || o.Damage || o.Distance || o.Range || o.Light || o.Dark || o.PickUp || o.RadSuit ||
               o.LumpsDir || o.Reverse);
}

TEST(ParseCommandLine, HelpAndVersion) {
  // The last case has a command but no OUT, which alone would be a usage error; the request for
  // help takes precedence.
  for (const Args& args : {Args{"--help"}, Args{"-h"}, Args{"export", "--help"}}) {
    const CommandLine help = ParseCommandLine(args);
    EXPECT_EQ(help.action, Action::Help);
    EXPECT_NE(help.text.find("--radsuit"), std::string::npos);
  }
  const CommandLine version = ParseCommandLine({"--version"});
  EXPECT_EQ(version.action, Action::Version);
  // Compared whole, line break included, so a change of version number has to be made here too.
  EXPECT_EQ(version.text, "tintmill-cli 1.1\n");
}

}  // namespace
}  // namespace tintmill::cli
