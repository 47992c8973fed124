#include "cli/options.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tintmill::cli {
namespace {

using Args = std::vector<std::string>;

struct UsageCase {
  Args args;
  std::string named;  // what the one-line message must name
};

void PrintTo(const UsageCase& c, std::ostream* out) {
  for (const std::string& arg : c.args) *out << arg << " ";
}

class UsageErrors : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageErrors, GiveOneLineNamingTheProblem) {
  const CommandLine command = ParseCommandLine(GetParam().args);
  EXPECT_EQ(command.action, Action::UsageError);
  EXPECT_NE(command.text.find(GetParam().named), std::string::npos) << command.text;
  EXPECT_EQ(command.text.find('\n'), std::string::npos) << command.text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UsageErrors,
    ::testing::Values(UsageCase{{}, "subcommand"}, UsageCase{{"export"}, "OUT"},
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
                      UsageCase{{"export", ""}, "OUT"}, UsageCase{{"render", ""}, "OUT"},
                      UsageCase{{"palette", ""}, "OUT"}, UsageCase{{"export", "a.wad", "--data", ""}, "--data"},
                      UsageCase{{"export", "a.wad", "--base-bmp", ""}, "--base-bmp"},
                      UsageCase{{"render", "a.png", "--base-wad", ""}, "--base-wad"},
                      UsageCase{{"export", "a.wad", "--lumps", ""}, "--lumps"}));

TEST(ParseCommandLine, ReadsEveryExportOption) {
  const CommandLine command = ParseCommandLine(
      {"export", "out.wad", "--data", "d", "--base-bmp", "p.bmp", "--damage", "2", "--distance", "1,2,3", "--range",
       "11", "--light", "0,0,255", "--dark", "255,255,0", "--reverse", "--pickup", "7,8,9", "--radsuit=10,11,12",
       "--lumps", "lumps"});
  ASSERT_EQ(command.action, Action::Export) << command.text;
  const ExportOptions& o = command.options;
  EXPECT_EQ(o.Out, "out.wad");
  EXPECT_EQ(o.DataDir, "d");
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

TEST(ParseCommandLine, LeavesUnsetOptionsUnset) {
  const CommandLine command = ParseCommandLine({"export", "out.wad"});
  ASSERT_EQ(command.action, Action::Export);
  const ExportOptions& o = command.options;
  EXPECT_FALSE(o.DataDir || o.Base || o.Damage || o.Distance || o.Range || o.Light || o.Dark || o.PickUp ||
               o.RadSuit || o.LumpsDir || o.Reverse);
}

TEST(ParseCommandLine, HelpAndVersion) {
  for (const Args& args : {Args{"--help"}, Args{"-h"}, Args{"export", "--help"}}) {
    const CommandLine help = ParseCommandLine(args);
    EXPECT_EQ(help.action, Action::Help);
    EXPECT_NE(help.text.find("--radsuit"), std::string::npos);
  }
  const CommandLine version = ParseCommandLine({"--version"});
  EXPECT_EQ(version.action, Action::Version);
  EXPECT_EQ(version.text, "tintmill-cli 1.1\n");
}

}  // namespace
}  // namespace tintmill::cli
