// Settings files: every option read from one, the command line winning, and the file a
// command writes rebuilding the same output byte for byte.
#include "cli/settings_file.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/export.h"
#include "cli/render_command.h"
#include "support/error_fakes.h"
#include "support/palette_files.h"
#include "support/run_cli.h"
#include "support/sample_files.h"
#include "support/temp_dir.h"

namespace tintmill::cli {
namespace {

using Args = std::vector<std::string>;
using test::TempDir;
using testing::Outcome;
using testing::RunCli;

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override { test::WriteBytes(dir / "tintmill.dat", testing::DataFileBytes(3)); }
  void WriteText(const std::string& name, const std::string& text) {
    test::WriteBytes(dir / name, std::vector<std::uint8_t>(text.begin(), text.end()));
  }
  std::vector<std::uint8_t> Bytes(const std::string& name) { return test::ReadBytes(dir / name); }
  TempDir dir;
};

TEST_F(SettingsFile, ASavedFileRebuildsTheSameOutputForEveryCommand) {
  const std::pair<Args, const char*> runs[] = {
      {{"export",
        "a.wad",
        "--range",
        "amber",
        "--reverse",
        "--damage",
        "keep-details",
        "--distance",
        "#203040",
        "--match",
        "oklab",
        "--fade-style",
        "keep-hue",
        "--fullbright",
        "176-191,208",
        "--exclude",
        "0",
        "--colormap",
        "FOGMAP=fade:#505060,tint:#102030@20",
        "--colormap",
        "DARKMAP=fade:#000000",
        "--tranmap",
        "40",
        "--blend",
        "alpha",
        "--linear",
        "--no-signature"},
       "a.wad"},
      {{"render", "a.png", "--light", "1,2,3", "--pickup", "#FF0000", "--radsuit", "9,9,9", "--match", "cie76",
        "--colormap", "WATERMAP=tint:#2040A0@35", "--tranmap", "50"},
       "a.png"},
      {{"palette", "a.gpl", "--palette", "9", "--pickup", "1,2,3"}, "a.gpl"},
      {{"tranmap", "a.wad", "--percent", "25", "--blend", "additive", "--lump-name", "TINTTAB", "--exclude", "5-9",
        "--no-signature"},
       "a.wad"},
  };
  for (const auto& [args, out] : runs) {
    SCOPED_TRACE(args[0]);
    Args saving = args;
    saving.insert(saving.end(), {"--save-settings", "saved.json"});
    const Outcome first = RunCli(dir, saving);
    ASSERT_EQ(first.status, 0) << first.err;
    const auto expected = Bytes(out);
    std::filesystem::remove(dir / out);
    const Outcome replay = RunCli(dir, {args[0], out, "--settings", "saved.json", "--save-settings", "again.json"});
    ASSERT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(Bytes(out), expected);
    EXPECT_EQ(Bytes("again.json"), Bytes("saved.json"));  // what was read is what is written
  }
}

// The saved settings are one file of the command's set: when they cannot be written, no
// output is made or changed, and standard output gets nothing.
TEST_F(SettingsFile, ASettingsFileThatCannotBeSavedLeavesEveryOutputAsItWas) {
  WriteText("old.wad", "old");
  const Args runs[] = {
      {"export", "old.wad", "--lumps", "."},
      {"export", "new.pk3"},
      {"export", "-"},
      {"render", "new.png"},
      {"tranmap", "new.lmp"},
      {"palette", "new.pal"},
  };
  for (const Args& args : runs) {
    SCOPED_TRACE(args[1]);
    Args saving = args;
    saving.insert(saving.end(), {"--save-settings", "missing/s.json"});
    const Outcome run = RunCli(dir, saving);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tintmill-cli: missing/s.json: No such file or directory\n");
    EXPECT_EQ(run.out, "");
  }
  EXPECT_EQ(Bytes("old.wad"), testing::TextBytes("old"));
  for (const char* made : {"PLAYPAL.lmp", "new.pk3", "new.png", "new.lmp", "new.pal"})
    EXPECT_FALSE(std::filesystem::exists(dir / made)) << made;
}

// JSON text is UTF-8 and a Linux name any bytes: a name the file cannot hold is a usage
// error before any work (it once ended the command with an abort, after the outputs).
TEST_F(SettingsFile, ANameThatIsNotUtf8IsRefusedBeforeAnyWork) {
  std::filesystem::create_directory(dir / "L\xff");
  const Outcome run = RunCli(dir, {"export", "o.wad", "--lumps", "L\xff", "--save-settings", "s.json"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "tintmill-cli: --lumps L\\xff: a name that is not UTF-8 text cannot be saved in a settings "
                     "file; nothing was written (see tintmill-cli --help)\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "o.wad"));
  EXPECT_FALSE(std::filesystem::exists(dir / "s.json"));
  EXPECT_TRUE(std::filesystem::is_empty(dir / "L\xff"));
}

// Rewriting the settings file read is allowed: it gets what it held and the command's own options.
TEST_F(SettingsFile, TheFileReadMayBeSavedOver) {
  WriteText("s.json", R"({"tintmill-settings": 1, "damage": "none"})");
  const Outcome run =
      RunCli(dir, {"export", "o.wad", "--settings", "s.json", "--match", "oklab", "--save-settings", "s.json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto saved = nlohmann::json::parse(Bytes("s.json"));
  EXPECT_EQ(saved["damage"], "none");
  EXPECT_EQ(saved["match"], "oklab");
}

TEST_F(SettingsFile, TheCommandLineWins) {
  WriteText("s.json", R"({"tintmill-settings": 1, "damage": "none", "distance": "#102030", "light": "#FFFFFF",
                          "dark": "#000000", "match": "ciede2000", "base-bmp": "missing.bmp"})");
  // The command line's own damage, range (which replaces the file's ends) and base palette.
  test::WriteBytes(dir / "base.pal", testing::TextBytes("JASC-PAL\n0100\n1\n1 2 3\n"));
  const Outcome run = RunCli(dir, {"palette", "merged.pal", "--settings", "s.json", "--damage", "2", "--range", "green",
                                   "--base-pal", "base.pal", "--palette", "3", "--save-settings", "m.json"});
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(RunCli(dir, {"palette", "direct2.pal", "--damage", "2", "--distance", "#102030", "--range", "5", "--match",
                         "ciede2000", "--base-pal", "base.pal", "--palette", "3"})
                .status,
            0);
  EXPECT_EQ(Bytes("merged.pal"), Bytes("direct2.pal"));
  const auto saved = nlohmann::json::parse(test::ReadBytes(dir / "m.json"));
  EXPECT_EQ(saved["damage"], "black-only");
  EXPECT_EQ(saved["match"], "ciede2000");
  EXPECT_EQ(saved["base-pal"], "base.pal");
  EXPECT_FALSE(saved.contains("base-bmp"));
}

TEST_F(SettingsFile, BadFilesAreUsageErrorsNamingTheKey) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"tintmill-settings": 1, "damge": 1})", "unknown key \"damge\""},
      {R"({"tintmill-settings": 1, "distance": 5})", "key \"distance\": expected a string"},
      {R"({"tintmill-settings": 1, "reverse": "yes"})", "key \"reverse\": expected true or false"},
      {R"({"tintmill-settings": 1, "colormap": "A=fade:#000000"})", "key \"colormap\": expected a list of strings"},
      {R"({"tintmill-settings": 1, "damage": 7})", "key \"damage\": --damage"},
      {R"({"tintmill-settings": 1, "distance": "256,0,0"})", "key \"distance\""},
      {R"({"tintmill-settings": 1, "fullbright": "10-5"})", "key \"fullbright\""},
      {R"({"tintmill-settings": 1, "match": "lab"})", "key \"match\""},
      {R"({"tintmill-settings": 1, "tranmap": 101})", "key \"tranmap\""},
      {R"({"tintmill-settings": 1, "blend": "alpha"})", "key \"blend\""},
      {R"({"tintmill-settings": 1, "settings": "other.json"})", "unknown key \"settings\""},
      {R"({"tintmill-settings": 2})", "reads version 1, got 2"},
      {R"({"tintmill-settings": "1"})", "reads version 1"},
      {R"({"damage": 1})", "\"tintmill-settings\" is missing"},
      {R"([1, 2])", "one JSON object"},
      {R"({"tintmill-settings": 1, )", "not valid JSON"},
      {"", "not valid JSON"},
  };
  for (const auto& [text, named] : cases) {
    WriteText("bad.json", text);
    const Outcome run = RunCli(dir, {"export", "o.wad", "--settings", "bad.json"});
    EXPECT_EQ(run.status, 2) << text;
    EXPECT_NE(run.err.find("bad.json: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(named), std::string::npos) << text << " -> " << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "o.wad"));
  }
}

// A settings file that cannot be read fails the work, as a missing base palette does.
TEST_F(SettingsFile, AnUnreadableFileFailsTheWork) {
  const std::pair<const char*, const char*> cases[] = {
      {"none.json", "none.json: No such file or directory"},
      {".", ".: Is a directory"},
  };
  for (const auto& [name, said] : cases) {
    const Outcome run = RunCli(dir, {"export", "o.wad", "--settings", name});
    EXPECT_EQ(run.status, 1) << name;
    EXPECT_EQ(run.err, std::string("tintmill-cli: ") + said + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "o.wad"));
  }
  WriteText("big.json", std::string((1 << 20) + 1, ' '));
  const Outcome big = RunCli(dir, {"export", "o.wad", "--settings", "big.json"});
  EXPECT_EQ(big.status, 1);
  EXPECT_NE(big.err.find("big.json: too large for a settings file"), std::string::npos) << big.err;
}

// A wrong value is named by its kind, or shown cut short: never written out whole, which
// for a value nested deeper than the stack would crash.
TEST_F(SettingsFile, AWrongValueIsShownShort) {
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  const std::pair<std::string, std::string> cases[] = {
      {R"({"tintmill-settings": 1, "damage": )" + deep + "}",
       "key \"damage\": expected an integer or a string, got an array"},
      {R"({"tintmill-settings": )" + deep + "}", "reads version 1, got an array"},
      {R"({"tintmill-settings": 1, "quiet": {"a": 1}})", "expected true or false, got an object"},
      {R"({"tintmill-settings": 1, "tranmap": ")" + std::string(5000, 'x') + "\"}",
       "expected an integer, got \"" + std::string(39, 'x') + "..."},
  };
  for (const auto& [text, named] : cases) {
    WriteText("bad.json", text);
    const Outcome run = RunCli(dir, {"export", "o.wad", "--settings", "bad.json"});
    EXPECT_EQ(run.status, 2) << named;
    EXPECT_NE(run.err.find(named), std::string::npos) << run.err.substr(0, 300);
    EXPECT_LT(run.err.size(), 200u) << run.err.substr(0, 300);
  }
}

TEST_F(SettingsFile, SavedToStandardOutputWhenOutIsAFile) {
  const Outcome run = RunCli(dir, {"export", "a.wad", "--match", "oklab", "--save-settings", "-"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(nlohmann::json::parse(run.out)["match"], "oklab");
  EXPECT_EQ(RunCli(dir, {"tranmap", "-", "--save-settings", "-"}).status, 2);  // both on standard output
}

TEST_F(SettingsFile, KeysOfOtherCommandsAreLeftForThem) {
  WriteText("s.json", R"({"tintmill-settings": 1, "lumps": "nowhere", "percent": 10, "palette": 4, "damage": 2})");
  const Outcome run = RunCli(dir, {"render", "a.png", "--settings", "s.json"});
  EXPECT_EQ(run.status, 0) << run.err;
}

// The sheet's settings text and the saved file give the same values.
TEST_F(SettingsFile, SavedFileSaysWhatTheSheetSays) {
  CommandLine command =
      ParseCommandLine({"render", "a.png", "--range", "pale-red", "--reverse", "--damage", "1", "--distance",
                        "10,20,30", "--match", "ciede2000", "--fade-style", "keep-hue", "--exclude", "3,4,5"});
  ASSERT_EQ(command.action, Action::Render) << command.text;
  const auto saved = nlohmann::json::parse(SettingsText(command).value());
  auto ws = std::make_unique<Workspace>();
  test::NoErrors errors;
  ApplyOptions(command.options, *ws, errors);
  const auto lines = SettingsLines(command.options, *ws);
  auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
  auto rgb = [](const std::string& hex) {
    return std::to_string(std::stoi(hex.substr(1, 2), nullptr, 16)) + "," +
           std::to_string(std::stoi(hex.substr(3, 2), nullptr, 16)) + "," +
           std::to_string(std::stoi(hex.substr(5, 2), nullptr, 16));
  };
  EXPECT_EQ(saved["damage"], "keep-details");
  EXPECT_TRUE(has("Damage style: 1 Keep Details"));
  EXPECT_TRUE(has("Distance colour: " + rgb(saved["distance"])));
  EXPECT_TRUE(has("Invulnerability light end: " + rgb(saved["light"])));
  EXPECT_TRUE(has("Invulnerability dark end: " + rgb(saved["dark"])));
  EXPECT_TRUE(has("Colour match: " + saved["match"].get<std::string>()));
  EXPECT_TRUE(has("Fade style: " + saved["fade-style"].get<std::string>()));
  EXPECT_TRUE(has("Excluded entries: " + saved["exclude"].get<std::string>()));
  EXPECT_EQ(saved["exclude"], "3-5");
}

}  // namespace
}  // namespace tintmill::cli
