// Settings files: every option read from one, the command line winning, and the file a
// command writes rebuilding the same output byte for byte.
#include "cli/settings_file.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "cli/export.h"
#include "cli/option_table.h"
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

// Gives each test its own folder with a data file in it. RunCli changes into that folder before it
// starts the program, so a bare name in a test's arguments and the same name under `dir` are one
// file.
class SettingsFile : public ::testing::Test {
 protected:
  // The seed fixes the data file's bytes, so a failing comparison can be repeated. EveryOption
  // puts a file of another seed in a folder of its own, to give --data different tables to find.
  void SetUp() override { test::WriteBytes(dir / "tintmill.dat", testing::DataFileBytes(3)); }
  void WriteText(const std::string& name, const std::string& text) {
    // The text goes out byte for byte with no newline added, so a test can write an empty file,
    // broken JSON or an exact size.
    test::WriteBytes(dir / name, std::vector<std::uint8_t>(text.begin(), text.end()));
  }
  std::vector<std::uint8_t> Bytes(const std::string& name) { return test::ReadBytes(dir / name); }
  TempDir dir;
};

// Each run is made twice: once from its full arguments, saving settings, and once from the command
// name, OUT and the saved file alone. An option lost or altered in the file shows as different
// output bytes or as a different second settings file.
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
  // ASSERT_EQ returns from the whole test, so a run that fails ends the loop too; SCOPED_TRACE
  // puts the command's name in the failure message.
  for (const auto& [args, out] : runs) {
    SCOPED_TRACE(args[0]);
    Args saving = args;
    saving.insert(saving.end(), {"--save-settings", "saved.json"});
    const Outcome first = RunCli(dir, saving);
    ASSERT_EQ(first.status, 0) << first.err;
    const auto expected = Bytes(out);
    // With the first output deleted, a replay that writes nothing cannot pass by leaving the old
    // file to be compared.
    std::filesystem::remove(dir / out);
    // Saving again during the replay checks a full round trip: settings that were read must be
    // written back as the same bytes, not just as equal values.
    const Outcome replay = RunCli(dir, {args[0], out, "--settings", "saved.json", "--save-settings", "again.json"});
    ASSERT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(Bytes(out), expected);
    EXPECT_EQ(Bytes("again.json"), Bytes("saved.json"));  // what was read is what is written
  }
}

// A saved settings file's values, read as --settings reads them: each key's text.
std::map<std::string, std::string> Saved(const std::string& text) {
  // The name is only a label here: the bytes parsed are the ones given, and tests also pass in the
  // contents of s.json and m.json.
  const auto settings = ReadSettings("saved.json", std::vector<std::uint8_t>(text.begin(), text.end()));
  // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and cannot
  // stand in a function that returns a map. On a parse error the test is marked failed and the
  // caller gets an empty map.
  EXPECT_TRUE(settings.ok()) << settings.error();
  std::map<std::string, std::string> values;
  // A setting without texts is taken as a flag and becomes "true" or "false". One with several
  // texts, such as a list, is cut to its first, so this map cannot be used to check the rest of a
  // list.
  if (settings.ok())
    for (const FileSetting& setting : *settings)
      values[setting.key] = setting.value.texts.empty() ? (setting.value.flag ? "true" : "false")
                                                        : setting.value.texts[0];
  return values;
}

std::map<std::string, std::string> Saved(const std::vector<std::uint8_t>& bytes) {
  return Saved(std::string(bytes.begin(), bytes.end()));
}

// A base palette file of each format, all giving the same colours.
void WriteBasePalettes(const TempDir& dir) {
  // One palette feeds the text formats, the raw files, the WAD lump and the PNG, so these differ
  // only in their container.
  const Palette palette = testing::DistinctPalette();
  const auto raw = testing::PaletteBytes(palette);
  // The JASC header states its number of colours, 256, so it must match the lines appended below;
  // the GIMP header here carries no count.
  std::string jasc = "JASC-PAL\n0100\n256\n", gimp = "GIMP Palette\n";
  for (const Rgb& c : palette) {
    const std::string line = std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]) + "\n";
    jasc += line;
    gimp += line;
  }
  // The BMP has seeded random colours of its own, not those of `palette`. That does no harm to a
  // replay test, which compares a run with its own replay and not one format with another.
  test::WriteBytes(dir / "b.bmp", testing::BmpBytes(7));
  test::WriteBytes(dir / "b.pal", testing::TextBytes(jasc));
  test::WriteBytes(dir / "b.gpl", testing::TextBytes(gimp));
  test::WriteBytes(dir / "b.act", raw);
  test::WriteBytes(dir / "b.lmp", raw);
  test::WriteBytes(dir / "b.wad", testing::MakeWad("IWAD", {{"PLAYPAL", raw}}));
  // An indexed PNG as far as a palette reader looks: signature, IHDR, PLTE, IEND.
  auto crc = [](const std::vector<std::uint8_t>& bytes) {
    // The CRC-32 that PNG uses: start from all ones, take bits from the low end, invert at the
    // end. The inner step avoids a branch: when the low bit is 1, 0u - 1u is 0xFFFFFFFF and the
    // polynomial is XORed in; when it is 0, the mask is 0 and c is only shifted.
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::uint8_t byte : bytes) {
      c ^= byte;
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
  };
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto chunk = [&](const std::string& type, const std::vector<std::uint8_t>& data) {
    // PNG lengths are four bytes, high byte first, and count the data alone, without type or
    // checksum. The 13 bytes of IHDR give 0, 0, 0, 13.
    for (int i = 3; i >= 0; --i) png.push_back(static_cast<std::uint8_t>(data.size() >> (8 * i)));
    // The checksum covers the chunk's type and data but not its length, so those two are joined
    // first and the length is already written.
    std::vector<std::uint8_t> body(type.begin(), type.end());
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    const std::uint32_t check = crc(body);
    for (int i = 3; i >= 0; --i) png.push_back(static_cast<std::uint8_t>(check >> (8 * i)));
  };
  // Width 1 and height 1 as four-byte numbers, then bit depth 8, colour type 3 (indexed), and
  // zeros for compression, filter and interlace. PNG wants IHDR first and IEND last, so the order
  // of these three calls matters.
  chunk("IHDR", {0, 0, 0, 1, 0, 0, 0, 1, 8, 3, 0, 0, 0});
  chunk("PLTE", raw);
  chunk("IEND", {});
  test::WriteBytes(dir / "b.png", png);
}

// A value of every option a settings file holds, each unlike the default, so that what is
// saved differs from what the command saves without it.
const std::map<std::string, Args>& SampleValues() {
  // Looked up by the option's name as the option table spells it. An option with a settings key
  // that has no entry here stops EveryOption with "no sample value", so a new option needs a line
  // in this table. The --linear entry brings a --blend along, so its run is not a test of --linear
  // alone.
  static const std::map<std::string, Args> samples = {
      {"--data", {"--data", "d"}},
      {"--base-bmp", {"--base-bmp", "b.bmp"}},
      {"--base-png", {"--base-png", "b.png"}},
      {"--base-pal", {"--base-pal", "b.pal"}},
      {"--base-gpl", {"--base-gpl", "b.gpl"}},
      {"--base-act", {"--base-act", "b.act"}},
      {"--base-lump", {"--base-lump", "b.lmp"}},
      {"--base-wad", {"--base-wad", "b.wad"}},
      {"--damage", {"--damage", "black-only"}},
      {"--distance", {"--distance", "#102030"}},
      {"--range", {"--range", "green"}},
      {"--light", {"--light", "1,2,3"}},
      {"--dark", {"--dark", "250,240,230"}},
      {"--reverse", {"--reverse"}},
      {"--pickup", {"--pickup", "#FF0000"}},
      {"--radsuit", {"--radsuit", "9,9,9"}},
      {"--match", {"--match", "redmean"}},
      {"--fade-style", {"--fade-style", "keep-hue"}},
      {"--fullbright", {"--fullbright", "176-191,208"}},
      {"--exclude", {"--exclude", "0-3"}},
      {"--quiet", {"--quiet"}},
      {"--lumps", {"--lumps", "L"}},
      {"--no-signature", {"--no-signature"}},
      {"--tranmap", {"--tranmap", "40"}},
      {"--percent", {"--percent", "25"}},
      {"--blend", {"--blend", "alpha"}},
      {"--linear", {"--linear", "--blend", "additive"}},
      {"--lump-name", {"--lump-name", "TINTTAB"}},
      {"--colormap", {"--colormap", "FOGMAP=fade:#505060,tint:#102030@20", "--colormap", "DARKMAP=fade:#000000"}},
      {"--palette", {"--palette", "9"}},
      {"--format", {"--format", "gpl"}},
      {"--from", {"--from", "b.gpl"}},
      {"--keep", {"--keep", "0-7"}},
  };
  return samples;
}

// Every option of every command, saved and read back, gives the same settings and the same
// bytes; and what it saves is its own (the file differs from the command's without it).
class EveryOption : public SettingsFile, public ::testing::WithParamInterface<std::pair<unsigned, Args>> {};

// Runs once for each command in the instantiation below. For each option of the command it saves a
// file, replays it, and compares output and settings, then checks that the settings differ from
// those of the bare command.
TEST_P(EveryOption, ReplaysFromTheFileItSaved) {
  // `bit` picks the command's rows out of the option table, and `command` is the shortest argument
  // list that runs it.
  const auto& [bit, command] = GetParam();
  WriteBasePalettes(dir);
  // The files and folders that the sample values name must exist before the first run: the base
  // palettes, `d` with its own data file, and `L` as an empty folder for lumps.
  std::filesystem::create_directory(dir / "d");
  test::WriteBytes(dir / "d" / "tintmill.dat", testing::DataFileBytes(5));
  std::filesystem::create_directory(dir / "L");
  // OUT is the command's last argument (remap reads IN before it).
  const std::size_t out = command.size() - 1;
  // plain.json is the baseline: what the command saves with no option of its own. It is written
  // once and only compared with afterwards.
  Args plain = command;
  plain.insert(plain.end(), {"--save-settings", "plain.json"});
  ASSERT_EQ(RunCli(dir, plain).status, 0);
  for (const OptionRow& row : OptionRows()) {
    // A row is skipped when the command does not take the option, or when the option has no
    // settings-file key and so nothing to replay.
    if ((row.commands & bit) == 0 || row.key == KeyType::None) continue;
    const std::string name(row.name);
    SCOPED_TRACE(name);
    const auto sample = SampleValues().find(name);
    ASSERT_NE(sample, SampleValues().end()) << "no sample value for " << name;
    Args args = command;
    // The --format sample is run with standard output as OUT, where there is no file extension to
    // tell the format. The `-` then has to be handled at each later use of args[out].
    if (name == "--format") args[out] = "-";
    args.insert(args.end(), sample->second.begin(), sample->second.end());
    // For export and render, blending options go with a translucency map; a settings file holding
    // only "blend" is refused in BadFilesAreUsageErrorsNamingTheKey. The added --tranmap makes the
    // run valid.
    if ((bit == kExportBit || bit == kRenderBit) && (name == "--blend" || name == "--linear"))
      args.insert(args.end(), {"--tranmap", "40"});
    Args saving = args;
    saving.insert(saving.end(), {"--save-settings", "s.json"});
    const Outcome first = RunCli(dir, saving);
    ASSERT_EQ(first.status, 0) << first.err;
    const auto expected = args[out] == "-" ? testing::TextBytes(first.out) : Bytes(args[out]);
    // Makes the replay produce the file itself. When OUT is `-` there is no such file, and
    // std::filesystem::remove just returns false.
    std::filesystem::remove(dir / args[out]);
    // Keeps the arguments up to and including OUT and drops all options, so they can come only
    // from s.json. For remap, out is 2 and three arguments stay: the command, IN and OUT.
    Args replaying(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(out) + 1);
    replaying.insert(replaying.end(), {"--settings", "s.json", "--save-settings", "t.json"});
    const Outcome replay = RunCli(dir, replaying);
    ASSERT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(args[out] == "-" ? testing::TextBytes(replay.out) : Bytes(args[out]), expected);
    EXPECT_EQ(Bytes("t.json"), Bytes("s.json"));
    // Guards the sample itself: if the option were not saved, or its value equalled the default,
    // the replay would match without having tested anything.
    EXPECT_NE(Bytes("s.json"), Bytes("plain.json"));
  }
}

// The last argument names each instance after its command, as in ReplaysFromTheFileItSaved/export.
// Those names must be unique, so two entries for one command would need another naming rule. The
// remap entry reads the b.wad that WriteBasePalettes makes.
INSTANTIATE_TEST_SUITE_P(Commands, EveryOption,
                         ::testing::Values(std::pair<unsigned, Args>{kExportBit, {"export", "a.wad"}},
                                           std::pair<unsigned, Args>{kRenderBit, {"render", "a.png"}},
                                           std::pair<unsigned, Args>{kPaletteBit, {"palette", "a.pal"}},
                                           std::pair<unsigned, Args>{kTranMapBit, {"tranmap", "a.wad"}},
                                           std::pair<unsigned, Args>{kRemapBit, {"remap", "b.wad", "a.wad"}}),
                         [](const auto& info) { return info.param.second[0]; });

// Every option but those naming the command's own files has a settings-file key, and the
// README's table of keys lists each key and no other.
TEST(SettingsKeys, EveryOptionHasOneAndTheReadmeListsThem) {
  // Sets on both sides make the comparison blind to order and repeats, so the README may arrange
  // its table freely.
  std::set<std::string> keys;
  for (const OptionRow& row : OptionRows()) {
    if (row.key != KeyType::None) keys.emplace(KeyOf(row));
    else EXPECT_TRUE(row.name == "--settings" || row.name == "--save-settings" || row.name == "--into") << row.name;
  }
  const auto bytes = test::ReadBytes(std::filesystem::path(TINTMILL_SOURCE_DATA_DIR) / ".." / "README.md");
  const std::string readme(bytes.begin(), bytes.end());
  // The newlines on both sides make this match a whole heading line of exactly that level and
  // text, so renaming the README's section fails the test here.
  const std::size_t section = readme.find("\n## Settings files\n");
  ASSERT_NE(section, std::string::npos);
  // The search for the next heading starts one character on, or it would find this section's own.
  // If this is the last section, find gives npos, the count becomes huge, and substr stops at the
  // end of the text.
  std::istringstream lines(readme.substr(section, readme.find("\n## ", section + 1) - section));
  std::set<std::string> listed;
  for (std::string line; std::getline(lines, line);) {
    // Takes only table rows whose first cell opens with a backquote, which leaves out prose, the
    // header row and the dashes under it.
    if (!line.starts_with("| `")) continue;
    // The search starts at 1 to pass the row's leading bar and stop at the one that closes the
    // first cell; backquoted words in later cells are not keys.
    const std::string cell = line.substr(0, line.find('|', 1));  // the keys, each in backquotes
    // Walks the backquotes in pairs. For a cell such as "| `light`, `dark` " it lists light, moves
    // `open` to that key's closing quote, and the loop step then finds the quote before dark.
    // Without that move the closing quote would be taken as an opening one and ", " would be
    // listed.
    for (std::size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', open + 1)) {
      const std::size_t close = cell.find('`', open + 1);
      listed.insert(cell.substr(open + 1, close - open - 1));
      open = close;
    }
  }
  EXPECT_EQ(listed, keys);
}

// A saved file replays whatever the command's OUT, and the rules of what goes with what
// are checked on the options of the file and the command line together.
TEST_F(SettingsFile, ASavedFileReplaysForAnyOut) {
  struct Case {
    Args saving;  // run with --save-settings s.json; none: the replay names its own settings file
    Args replay;  // run with --settings s.json
    Args direct;  // the same, without a settings file
  };
  // Holds a tranmap and no blend. The last case adds --blend on the command line, which is
  // accepted only if the options of both places are checked as one set.
  WriteText("t.json", R"({"tintmill-settings": 1, "tranmap": 50})");
  // The cases change OUT between saving and replaying. A lump name saved from a WAD run must not
  // matter for a plain .lmp, and a format saved for standard output must not override the .pal
  // extension: each direct run leaves that option out and must give the same bytes.
  const Case cases[] = {
      {{"tranmap", "a.lmp"}, {"tranmap", "b.lmp"}, {"tranmap", "c.lmp"}},
      {{"tranmap", "a.wad", "--lump-name", "TINTTAB"}, {"tranmap", "b.lmp"}, {"tranmap", "c.lmp"}},
      {{"tranmap", "-"}, {"tranmap", "-"}, {"tranmap", "-"}},
      {{"palette", "-", "--format", "gpl"}, {"palette", "-"}, {"palette", "-", "--format", "gpl"}},
      {{"palette", "-", "--format", "act"}, {"palette", "b.pal"}, {"palette", "c.pal"}},
      {{},
       {"export", "b.wad", "--blend", "alpha", "--settings", "t.json"},
       {"export", "c.wad", "--tranmap", "50", "--blend", "alpha"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.replay[0] + " " + c.replay[1]);
    Args saving = c.saving, replay = c.replay;
    // An empty `saving` means that the case's replay already names its settings file, so nothing
    // is saved and no second --settings is added.
    if (!saving.empty()) {
      saving.insert(saving.end(), {"--save-settings", "s.json"});
      ASSERT_EQ(RunCli(dir, saving).status, 0);
      replay.insert(replay.end(), {"--settings", "s.json"});
    }
    const Outcome replayed = RunCli(dir, replay);
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    const Outcome direct = RunCli(dir, c.direct);
    ASSERT_EQ(direct.status, 0) << direct.err;
    // The replayed and direct runs write to files of different names, so this also shows that the
    // bytes do not depend on the name of OUT.
    if (c.replay[1] == "-") EXPECT_EQ(replayed.out, direct.out);
    else EXPECT_EQ(Bytes(c.replay[1]), Bytes(c.direct[1]));
  }
}

// The saved settings are one file of the command's set: when they cannot be written, no
// output is made or changed, and standard output gets nothing.
TEST_F(SettingsFile, ASettingsFileThatCannotBeSavedLeavesEveryOutputAsItWas) {
  // Its content need not be a WAD: the test only wants to see these three bytes again afterwards.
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
    // No folder `missing` is made, so the settings file cannot be created there, whichever user
    // runs the test.
    saving.insert(saving.end(), {"--save-settings", "missing/s.json"});
    const Outcome run = RunCli(dir, saving);
    // Exit status 1 stands for work that failed, as against 2 for a usage error; the arguments
    // themselves are in order here.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tintmill-cli: missing/s.json: No such file or directory\n");
    EXPECT_EQ(run.out, "");
  }
  // Looked at after all the runs, so none of them may have touched the old file or left a new one.
  // PLAYPAL.lmp is what the first run's --lumps would have put in this folder.
  EXPECT_EQ(Bytes("old.wad"), testing::TextBytes("old"));
  for (const char* made : {"PLAYPAL.lmp", "new.pk3", "new.png", "new.lmp", "new.pal"})
    EXPECT_FALSE(std::filesystem::exists(dir / made)) << made;
}

// JSON text is UTF-8 and a Linux name any bytes: a name the file cannot hold is a usage
// error before any work (it once ended the command with an abort, after the outputs).
TEST_F(SettingsFile, ANameThatIsNotUtf8IsRefusedBeforeAnyWork) {
  // The byte 0xFF occurs nowhere in valid UTF-8, but Linux accepts it in a file name. The message
  // checked below shows it as the four characters \xff.
  std::filesystem::create_directory(dir / "L\xff");
  const Outcome run = RunCli(dir, {"export", "o.wad", "--lumps", "L\xff", "--save-settings", "s.json"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "tintmill-cli: --lumps L\\xff: a name that is not UTF-8 text cannot be saved in a settings "
                     "file; nothing was written (see tintmill-cli --help)\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "o.wad"));
  EXPECT_FALSE(std::filesystem::exists(dir / "s.json"));
  // The lumps folder counts as output too: the refusal has to come before the first lump is
  // written.
  EXPECT_TRUE(std::filesystem::is_empty(dir / "L\xff"));
}

// Rewriting the settings file read is allowed: it gets what it held and the command's own options.
TEST_F(SettingsFile, TheFileReadMayBeSavedOver) {
  // The file must be read in full before it is replaced. If it were emptied first, its "damage"
  // would be missing from the result checked below.
  WriteText("s.json", R"({"tintmill-settings": 1, "damage": "none"})");
  const Outcome run =
      RunCli(dir, {"export", "o.wad", "--settings", "s.json", "--match", "oklab", "--save-settings", "s.json"});
  ASSERT_EQ(run.status, 0) << run.err;
  auto saved = Saved(Bytes("s.json"));
  EXPECT_EQ(saved["damage"], "none");
  EXPECT_EQ(saved["match"], "oklab");
}

TEST_F(SettingsFile, TheCommandLineWins) {
  // Each key here is either overridden or kept: damage, both range ends and the base palette give
  // way to the command line, while distance and match stay. missing.bmp does not exist, so a run
  // that still tried to open it would fail.
  WriteText("s.json", R"({"tintmill-settings": 1, "damage": "none", "distance": "#102030", "light": "#FFFFFF",
                          "dark": "#000000", "match": "ciede2000", "base-bmp": "missing.bmp"})");
  // The command line's own damage, range (which replaces the file's ends) and base palette.
  test::WriteBytes(dir / "base.pal", testing::TextBytes("JASC-PAL\n0100\n1\n1 2 3\n"));
  const Outcome run = RunCli(dir, {"palette", "merged.pal", "--settings", "s.json", "--damage", "2", "--range", "green",
                                   "--base-pal", "base.pal", "--palette", "3", "--save-settings", "m.json"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The same settings given entirely as options, with the range by number instead of by name.
  // Equal files show that the merge kept the right value from each side.
  ASSERT_EQ(RunCli(dir, {"palette", "direct2.pal", "--damage", "2", "--distance", "#102030", "--range", "5", "--match",
                         "ciede2000", "--base-pal", "base.pal", "--palette", "3"})
                .status,
            0);
  EXPECT_EQ(Bytes("merged.pal"), Bytes("direct2.pal"));
  auto saved = Saved(test::ReadBytes(dir / "m.json"));
  // Given as the number 2 and saved by name: the file holds one spelling of a value, whichever was
  // typed.
  EXPECT_EQ(saved["damage"], "black-only");
  EXPECT_EQ(saved["match"], "ciede2000");
  EXPECT_EQ(saved["base-pal"], "base.pal");
  // Tested with contains because operator[] would add the missing key to the map. The file's base
  // palette must leave the saved settings when the command line gives another.
  EXPECT_FALSE(saved.contains("base-bmp"));
}

TEST_F(SettingsFile, BadFilesAreUsageErrorsNamingTheKey) {
  // Each pair is a file's text and a part of the message it must cause. The large numbers sit
  // around 64-bit limits: 18446744073709551617 is 2^64 + 1, which would wrap round to the accepted
  // version 1, and -9223372036854775809 is one below the smallest signed value. 1E2 equals 100 but
  // is not written as an integer, so it is refused too.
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
      // A key given twice is refused, as an option given twice is.
      {R"({"tintmill-settings": 1, "damage": 1, "match": "rgb", "damage": 2})", "key \"damage\" is given twice"},
      {R"({"tintmill-settings": 2, "tintmill-settings": 1})", "key \"tintmill-settings\" is given twice"},
      // A value is quoted as the file writes it.
      {R"({"tintmill-settings": 1, "tranmap": 18446744073709551615})",
       "key \"tranmap\": --tranmap: expected a percentage 0..100, got '18446744073709551615'"},
      {R"({"tintmill-settings": 1, "damage": -9223372036854775809})",
       "key \"damage\": expected an integer or a string, got -9223372036854775809"},
      {R"({"tintmill-settings": 18446744073709551617})", "reads version 1, got 18446744073709551617"},
      {R"({"tintmill-settings": 1, "tranmap": 1E2})", "key \"tranmap\": expected an integer, got 1E2"},
      {R"({"tintmill-settings": 1, "colormap": ["A=fade:#000000", "A=fade:#101010"]})", "--colormap A is given twice"},
      {R"({"tintmill-settings": 1, "colormap": ["S_START=fade:#000000"]})", "S_START is a namespace marker"},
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
    // One newline in all: the message is a single line, even when it quotes something from the
    // file.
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
  // One byte more than 1 MiB, all spaces. Parsed, it would be invalid JSON and exit with 2, so
  // status 1 shows that the size is checked before the text is parsed.
  WriteText("big.json", std::string((1 << 20) + 1, ' '));
  const Outcome big = RunCli(dir, {"export", "o.wad", "--settings", "big.json"});
  EXPECT_EQ(big.status, 1);
  EXPECT_NE(big.err.find("big.json: too large for a settings file"), std::string::npos) << big.err;
}

// A wrong value is named by its kind, or shown cut short: never written out whole, which
// for a value nested deeper than the stack would crash.
TEST_F(SettingsFile, AWrongValueIsShownShort) {
  // 400,000 bytes of valid JSON, below the size refused in the test above, so it is the nesting
  // and not the length that gets tested.
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  // The pairs hold std::string and not const char*, because the texts are joined from temporaries
  // that end with this statement. In the last case the opening quote and 39 letters make 40
  // characters before the dots.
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
    // Bounds the whole message, so a value cannot slip in uncut somewhere after the part that was
    // matched. The substr calls keep the test's own failure output short as well.
    EXPECT_LT(run.err.size(), 200u) << run.err.substr(0, 300);
  }
}

TEST_F(SettingsFile, SavedToStandardOutputWhenOutIsAFile) {
  const Outcome run = RunCli(dir, {"export", "a.wad", "--match", "oklab", "--save-settings", "-"});
  ASSERT_EQ(run.status, 0) << run.err;
  // All of standard output is parsed as settings, so any other text printed there would fail the
  // test.
  EXPECT_EQ(Saved(run.out)["match"], "oklab");
  EXPECT_EQ(RunCli(dir, {"tranmap", "-", "--save-settings", "-"}).status, 2);  // both on standard output
}

TEST_F(SettingsFile, KeysOfOtherCommandsAreLeftForThem) {
  // lumps, percent and palette belong to other commands, and the folder `nowhere` is not made;
  // render has to succeed without acting on them.
  WriteText("s.json", R"({"tintmill-settings": 1, "lumps": "nowhere", "percent": 10, "palette": 4, "damage": 2})");
  const Outcome run = RunCli(dir, {"render", "a.png", "--settings", "s.json"});
  EXPECT_EQ(run.status, 0) << run.err;
}

// The sheet's settings text and the saved file give the same values.
TEST_F(SettingsFile, SavedFileSaysWhatTheSheetSays) {
  // Works inside the test process, without RunCli, since it compares two texts made from one
  // parsed command: the settings file and the lines for the sheet.
  CommandLine command =
      ParseCommandLine({"render", "a.png", "--range", "pale-red", "--reverse", "--damage", "1", "--distance",
                        "10,20,30", "--match", "ciede2000", "--fade-style", "keep-hue", "--exclude", "3,4,5"});
  ASSERT_EQ(command.action, Action::Render) << command.text;
  auto saved = Saved(SettingsText(command).value());
  auto ws = std::make_unique<Workspace>();
  test::NoErrors errors;
  // Has to come before SettingsLines, which describes the workspace as well as the options.
  ApplyOptions(command.options, *ws, errors);
  const auto lines = SettingsLines(command.options, *ws);
  auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
  // Turns the file's "#RRGGBB" into the sheet's decimal form: "#0A141E" is read as 0A, 14 and 1E
  // in base 16 and gives "10,20,30".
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
  EXPECT_TRUE(has("Colour match: " + saved["match"]));
  EXPECT_TRUE(has("Fade style: " + saved["fade-style"]));
  EXPECT_TRUE(has("Excluded entries: " + saved["exclude"]));
  // The command line listed 3,4,5; neighbouring entries are saved as one range.
  EXPECT_EQ(saved["exclude"], "3-5");
}

}  // namespace
}  // namespace tintmill::cli
