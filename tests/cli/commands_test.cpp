// The render and palette commands, and the base palette options of every command.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <memory>

#include "formats/act_palette.h"
#include "formats/gimp_palette.h"
#include "formats/jasc_palette.h"
#include "cli/options.h"
#include "cli/palette_command.h"
#include "cli/render_command.h"
#include "cli/sheet.h"
#include "export_folder.h"
#include "support/png_fixtures.h"
#include "support/palette_files.h"
#include "support/run_cli.h"
#include "support/sample_files.h"
#include "support/temp_dir.h"

namespace tintmill::cli {
namespace {

using Args = std::vector<std::string>;
using testing::Outcome;
using testing::RunCli;

// One command line and what it should parse to. No base means that no --base option was given, and
// palette 0 is also what results when --palette is left out.
struct ParseCase {
  Args args;
  Action action;
  std::optional<BaseFormat> base;
  int palette;
};

TEST(CommandsParse, RenderAndPaletteTakeTheBuildOptions) {
  // The endings .PAL and .Gpl show that case does not matter, and 13 is the highest palette number
  // accepted.
  const std::vector<ParseCase> cases = {
      {{"render", "s.png"}, Action::Render, std::nullopt, 0},
      {{"render", "s.png", "--base-png", "b", "--damage", "2"}, Action::Render, BaseFormat::Png, 0},
      {{"palette", "p.PAL", "--base-pal", "b"}, Action::Palette, BaseFormat::Pal, 0},
      {{"palette", "p.Gpl", "--base-gpl", "b", "--palette", "13"}, Action::Palette, BaseFormat::Gpl, 13},
      {{"palette", "p.act", "--base-act", "b", "--palette", "0"}, Action::Palette, BaseFormat::Act, 0},
      {{"export", "o.wad", "--base-lump", "b"}, Action::Export, BaseFormat::Lump, 0},
      {{"export", "o.wad", "--base-wad", "b"}, Action::Export, BaseFormat::Wad, 0},
      {{"render", "s.png", "--base-bmp", "b"}, Action::Render, BaseFormat::Bmp, 0},
  };
  for (const ParseCase& c : cases) {
    const CommandLine command = ParseCommandLine(c.args);
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    ASSERT_EQ(command.action, c.action) << command.text;
    EXPECT_EQ(command.options.Out, c.args[1]);
    EXPECT_EQ(command.palette, c.palette);
    ASSERT_EQ(command.options.Base.has_value(), c.base.has_value());
    if (c.base) {
      // Each case that gives a base uses the path b, so the path can be written out here.
      EXPECT_EQ(*command.options.Base, (BaseSource{*c.base, "b"}));
    }
  }
  // Checked on its own, as the table above has no column for the damage style.
  EXPECT_EQ(ParseCommandLine({"render", "s.png", "--damage", "3"}).options.Damage, 3);
}

TEST(CommandsParse, UsageErrorsNameTheProblemInOneLine) {
  // Options that clash are listed in a fixed order, not in the order given: wad, gpl, act on the
  // command line is reported as gpl, act, wad. The name pal without a dot has no ending and is
  // refused, and 14 and -1 lie just outside the palette range.
  const std::vector<std::pair<Args, std::string>> cases = {
      {{"export", "o.wad", "--base-bmp", "a", "--base-png", "b"}, "--base-bmp and --base-png cannot be used together"},
      {{"render", "s.png", "--base-wad", "a", "--base-gpl", "b", "--base-act", "c"},
       "--base-gpl, --base-act and --base-wad cannot be used together"},
      {{"palette", "p.pal", "--base-lump", "a", "--base-pal", "b"},
       "--base-pal and --base-lump cannot be used together"},
      {{"palette", "p.txt"}, "p.txt: a palette file must end in .pal, .gpl or .act"},
      {{"palette", "pal"}, "pal: a palette file must end in .pal, .gpl or .act"},
      {{"palette", "p.pal", "--palette", "14"}, "--palette"},
      {{"palette", "p.pal", "--palette", "-1"}, "--palette"},
      {{"palette"}, "OUT"},
      {{"render"}, "OUT"},
      {{"render", "s.png", "--lumps", "d"}, "--lumps"},
      {{"export", "o.wad", "--palette", "1"}, "--palette"},
  };
  for (const auto& [args, named] : cases) {
    const CommandLine command = ParseCommandLine(args);
    EXPECT_EQ(command.action, Action::UsageError) << args[0];
    // Only part of the message is compared, so its other words may change.
    EXPECT_NE(command.text.find(named), std::string::npos) << command.text;
    // The program adds its own name and the line end, so the text itself must hold no line break.
    EXPECT_EQ(command.text.find('\n'), std::string::npos) << command.text;
  }
}

TEST(CommandsParse, HelpDescribesTheCommandsAndTheirChoices) {
  const std::string help = ParseCommandLine({"--help"}).text;
  // Besides the option names, the help has to state the rules on short palettes, on too many
  // colours and on giving a single base.
  for (const char* text :
       {"render", "palette", "--palette", "--base-png", "--base-pal", "--base-gpl", "--base-act", "--base-lump",
        "--base-wad", "the rest are black", "more: refused", "at most one --base-*"}) {
    EXPECT_NE(help.find(text), std::string::npos) << text;
  }
}

// Runs the commands in a folder of their own, and uses the folder's Tables as the reference for
// what a command should have built.
class Commands : public ExportFolder {
 protected:
  // Hides the inherited function of the same name and adds a fixed damage style and distance
  // colour, which the settings lines of the sheet are checked against.
  ExportOptions Options(const std::string& out) const {
    ExportOptions options = ExportFolder::Options(out);
    options.Damage = 2;
    options.Distance = Channels{10, 20, 30};
    return options;
  }
  const Palette base = testing::DistinctPalette();
};

TEST_F(Commands, EveryBaseFormatBuildsWhatTheSameColoursInABmpBuild) {
  std::vector<std::uint8_t> bmp = testing::BmpBytes(1);
  for (int c = 0; c < kColours; ++c) {
    // The colours of this BMP start at byte 54, after headers of 14 and 40 bytes, with four bytes
    // each in the order blue, green, red, unused. Colour 1 therefore has its blue at byte 58 and
    // its red at byte 60.
    bmp[54 + 4 * c] = base[c][2];
    bmp[55 + 4 * c] = base[c][1];
    bmp[56 + 4 * c] = base[c][0];
  }
  test::WriteBytes(dir / "b.bmp", bmp);
  ExportOptions options = Options("unused");
  options.Base = BaseSource{BaseFormat::Bmp, dir / "b.bmp"};
  // The tables from the BMP are the yardstick; the other six formats must lead to the same
  // palettes and maps.
  const auto expected = Tables(options);

  const std::vector<std::uint8_t> lump = testing::PaletteBytes(base);
  const std::vector<std::pair<BaseFormat, std::vector<std::uint8_t>>> files = {
      {BaseFormat::Png, testing::MakePng(base, 256)},
      {BaseFormat::Pal, testing::TextBytes(JascPaletteText(base))},
      {BaseFormat::Gpl, testing::TextBytes(GimpPaletteText(base, "b"))},
      {BaseFormat::Act, ActBytes(base)},
      {BaseFormat::Lump, lump},
      {BaseFormat::Wad, testing::MakeWad("IWAD", {{"PLAYPAL", lump}})},
  };
  for (const auto& [format, bytes] : files) {
    SCOPED_TRACE(BaseOptionName(format));
    // The file has no ending and is written over for each format, so only the option can tell how
    // to read it.
    test::WriteBytes(dir / "base", bytes);
    options.Base = BaseSource{format, dir / "base"};
    const auto built = Tables(options);
    EXPECT_EQ(built->PalTable, expected->PalTable);
    EXPECT_EQ(built->ColourMaps, expected->ColourMaps);
  }
}

TEST_F(Commands, PaletteWritesTheChosenBuiltPaletteInItsFormat) {
  // The ending of the name chooses the format in any mix of case.
  for (const char* name : {"p.pal", "p.GPL", "p.Act"}) {
    SCOPED_TRACE(name);
    ExportOptions options = Options(name);
    const ExportResult result = RunPaletteExport(options, 5, {});
    ASSERT_TRUE(result.ok()) << result.error();
    // A note would tell of a base palette with too few colours, which is not the case here.
    EXPECT_EQ(result->note, "");
    const auto ws = Tables(options);
    const BaseFormat format = std::string(name) == "p.pal"   ? BaseFormat::Pal
                              : std::string(name) == "p.GPL" ? BaseFormat::Gpl
                                                             : BaseFormat::Act;
    // The file is read back through the reader for its format, so a writer and reader that
    // disagree fail here.
    const PaletteRead read = ReadBaseSource({format, dir / name});
    ASSERT_TRUE(read.ok()) << read.error();
    for (int c = 0; c < kColours; ++c) {
      const Rgb got = {static_cast<std::uint8_t>(read->entries[c].Red),
                       static_cast<std::uint8_t>(read->entries[c].Green),
                       static_cast<std::uint8_t>(read->entries[c].Blue)};
      // Stops at the first wrong colour instead of listing up to 256 of them.
      ASSERT_EQ(got, ws->PalTable[5][c]) << "colour " << c;
    }
  }
  const auto gimpBytes = test::ReadBytes(dir / "p.GPL");
  const std::string gimp(gimpBytes.begin(), gimpBytes.end());
  // The palette's number and its title go into the name field, which the comparison of colours
  // cannot see.
  EXPECT_NE(gimp.find("Name: Tintmill PLAYPAL 5 (Damage 5)\n"), std::string::npos);
}

// The sheet as libpng decodes it.
std::vector<std::uint8_t> DecodedRgb(const std::filesystem::path& path, int& width, int& height) {
  // The simplified libpng interface requires the structure to be zeroed and its version set before
  // the first call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // On failure the result is empty and width and height keep the caller's values, which makes the
  // comparisons in the test fail.
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  // Asks for three bytes per pixel whatever the file stores. It must be set before the buffer is
  // made, because the size on the next line depends on it.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means rows packed without gaps, the layout that the result is compared in.
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return pixels;
}

TEST_F(Commands, RenderWritesTheSheetOfTheBuiltTables) {
  ExportOptions options = Options("sheet.png");
  const ExportResult result = RunRender(options, {});
  ASSERT_TRUE(result.ok()) << result.error();
  const auto ws = Tables(options);
  // The expected sheet is drawn in memory by the same function, so this test covers the tables,
  // the settings lines and the PNG file, but not whether the drawing itself is right.
  const Raster expected = RenderSheet(*ws, SettingsLines(options, *ws));
  int width = 0, height = 0;
  const auto pixels = DecodedRgb(dir / "sheet.png", width, height);
  EXPECT_EQ(width, expected.width);
  EXPECT_EQ(height, expected.height);
  // Comparing to a truth value keeps a mismatch from printing the pixels of both sheets.
  EXPECT_TRUE(pixels == expected.rgb);

  const auto lines = SettingsLines(options, *ws);
  EXPECT_EQ(lines[0], "Base palette: default (palette 0 of tintmill.dat)");
  EXPECT_EQ(lines[1], "Damage style: 2 Black Only");
  EXPECT_EQ(lines[2], "Distance colour: 10,20,30");
}

// A sheet taller than a PNG may have is refused before any map is built, naming --colormap
// and how many fit; nothing is written.
TEST_F(Commands, RenderRefusesASheetTooTallForPngUpFront) {
  ExportOptions options = Options("tall.png");
  // 2700 is over the 2601 that the message below gives as the most that fit.
  options.ColourMaps.assign(2700, NamedColourMap{"FOGMAP", {{128, 128, 128}, std::nullopt}});
  const ExportResult result = RunRender(options, {});
  ASSERT_FALSE(result.ok());
  EXPECT_NE(result.error().find("--colormap"), std::string::npos) << result.error();
  // The 2601 follows from the height of the sheet's parts, so a change to the layout moves this
  // number.
  EXPECT_NE(result.error().find("more than a PNG may have (1000000): render at most 2601"), std::string::npos)
      << result.error();
  EXPECT_FALSE(std::filesystem::exists(dir / "tall.png"));
}

TEST_F(Commands, FailuresWriteNothingAndKeepAnOldFile) {
  test::WriteBytes(dir / "old.png", {1, 2, 3});
  test::WriteBytes(dir / "old.gpl", {4, 5, 6});
  // The second line has two numbers where a colour needs three, so reading the base palette fails
  // before there is anything to write.
  test::WriteBytes(dir / "bad.gpl", testing::TextBytes("GIMP Palette\n1 2\n"));
  for (const char* name : {"old.png", "old.gpl", "new.png", "new.gpl"}) {
    SCOPED_TRACE(name);
    ExportOptions options = Options(name);
    options.Base = BaseSource{BaseFormat::Gpl, dir / "bad.gpl"};
    const bool sheet = std::string(name).ends_with(".png");
    const ExportResult result = sheet ? RunRender(options, {}) : RunPaletteExport(options, 0, {});
    EXPECT_FALSE(result.ok());
    // The message names the base file and the line in it, not the output file.
    EXPECT_EQ(result.error(), (dir / "bad.gpl").string() +
                                  ": line 2: expected R G B, each 0 to 255, then an optional name, found '1 2'");
  }
  EXPECT_EQ(test::ReadBytes(dir / "old.png"), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(test::ReadBytes(dir / "old.gpl"), (std::vector<std::uint8_t>{4, 5, 6}));
  EXPECT_FALSE(std::filesystem::exists(dir / "new.png"));
  EXPECT_FALSE(std::filesystem::exists(dir / "new.gpl"));

  // Here the base is fine and the output folder is missing, so the message names the output path.
  ExportOptions unwritable = Options("missing/sheet.png");
  EXPECT_EQ(RunRender(unwritable, {}).error(), (dir / "missing/sheet.png").string() + ": No such file or directory");
}

TEST_F(Commands, AShortBasePaletteIsNoted) {
  // Two colours are enough for a palette file: the command succeeds and reports the black rest as
  // a note, not as an error.
  test::WriteBytes(dir / "few.gpl", testing::TextBytes("GIMP Palette\n1 2 3\n4 5 6\n"));
  ExportOptions options = Options("p.act");
  options.Base = BaseSource{BaseFormat::Gpl, dir / "few.gpl"};
  const ExportResult result = RunPaletteExport(options, 0, {});
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(result->note,
            (dir / "few.gpl").string() + ": holds 2 colours; colours 2 to 255 of the base palette are black");
  const auto act = test::ReadBytes(dir / "p.act");
  // Palette 0 is the base palette itself, so its first nine bytes are the two colours of the file
  // and then the first black one.
  EXPECT_EQ(std::vector<std::uint8_t>(act.begin(), act.begin() + 9),
            (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 0, 0, 0}));
}

// Runs the real program and pins what a script would rely on: 0 for success, 1 for a command that
// failed, 2 for a wrong command line, and the exact text on standard error.
TEST_F(Commands, ProgramExitStatusesAndMessages) {
  test::WriteBytes(dir / "tintmill.dat", testing::DataFileBytes(5));
  test::WriteBytes(dir / "few.pal", testing::TextBytes("JASC-PAL\r\n0100\r\n1\r\n9 9 9\r\n"));
  test::WriteBytes(dir / "bad.act", std::vector<std::uint8_t>(100, 0));

  // Neither base file exists, yet the status is 2 and the message is about the options, so the
  // command line is judged before a file is opened.
  const Outcome both = RunCli(dir, {"render", "s.png", "--base-act", "a.act", "--base-wad", "doom.wad"});
  EXPECT_EQ(both.status, 2);
  EXPECT_EQ(both.err, "tintmill-cli: --base-act and --base-wad cannot be used together: give one base palette (see "
                      "tintmill-cli --help)\n");

  // Paths appear as they were typed, relative to the folder that the program runs in.
  const Outcome bad = RunCli(dir, {"palette", "p.gpl", "--base-act", "bad.act"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.err,
            "tintmill-cli: bad.act: is 100 bytes; an Adobe colour table is 768 bytes, or 772 with its colour count\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "p.gpl"));

  // A note goes to standard error as well, but the status stays 0 and the sheet is written.
  const Outcome noted = RunCli(dir, {"render", "s.png", "--base-pal", "few.pal"});
  EXPECT_EQ(noted.status, 0);
  EXPECT_EQ(noted.err,
            "tintmill-cli: note: few.pal: holds 1 colours; colours 1 to 255 of the base palette are black\n");
  EXPECT_TRUE(std::filesystem::exists(dir / "s.png"));
}

}  // namespace
}  // namespace tintmill::cli
