/*
 * Runs the exporter in process, on a data file in a temporary folder, and checks the files it
 * leaves behind. For correct output the yardstick is a second path: ExpectedPwad fills a Workspace
 * through library calls, rebuilds it and serialises it, and the result must equal the exported
 * file byte for byte. Both paths must apply the settings in the same order, since later ones
 * overwrite parts of earlier ones. Failures are a table of small preparations that spoil one input
 * or option each, run through one shared body that looks for leftovers.
 */
#include "cli/export.h"

#include <gtest/gtest.h>

#include "builders/damage.h"
#include "builders/panel_defaults.h"
#include "builders/ranges.h"
#include "builders/rebuild.h"
#include "builders/silent_progress.h"
#include "export_folder.h"
#include "files/bmp.h"
#include "files/data_file.h"
#include "files/wad_export.h"
#include "formats/pwad.h"
#include "support/error_fakes.h"
#include "support/export_bytes.h"
#include "support/sample_files.h"
#include "support/temp_dir.h"

namespace tintmill::cli {
namespace {

using test::NoErrors;
using test::TempDir;

// The program's state after its windows have loaded, built step by step through the
// library, then the options as the settings panel would set them, then Rebuild.
std::vector<std::uint8_t> ExpectedPwad(const std::filesystem::path& dataFile, const BasePalette* bmp,
                                       void (*settings)(Workspace&, ErrorReporter&)) {
  auto ws = std::make_unique<Workspace>();
  EXPECT_TRUE(ReadDataFile(dataFile, *ws).ok());
  NoErrors errors;
  SetChannels(ws->DistanceColour, kDefaultDistanceColour);
  // The defaults go in first and the settings callback runs after them, so a test states only what
  // it changes. Applying the built-in range later would overwrite a light end the callback had
  // set.
  CalcDamage(*ws, kDefaultDamageMode, errors);
  ApplyBuiltInRange(*ws, kDefaultRange, errors);
  SetChannels(ws->RadSuitColour, kDefaultRadSuitColour);
  SetChannels(ws->PickUpColour, kDefaultPickUpColour);
  ws->RangeBuilt = true;
  if (settings) settings(*ws, errors);
  // Without a BMP the base palette comes from the folder the data file is in, not from the data
  // file's own path.
  BasePalette palette = bmp ? *bmp : ReadDefaultPalette(dataFile.parent_path()).value();
  SilentProgress progress;
  BuildUi ui{progress, errors, nullptr};
  // Rebuild has to come after all settings, because the tables are computed from the workspace as
  // it stands at this call.
  Rebuild(*ws, palette, ui);
  return test::ExportBytes(*ws);
}

using Export = ExportFolder;

// Options() sets just the output and the data folder, so each other option keeps its default. The
// empty list passed to RunExport holds the fallback data folders, which are not needed when
// DataDir is set.
TEST_F(Export, DefaultsMatchTheLibrary) {
  const ExportResult result = RunExport(Options(), {});
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(test::ReadBytes(dir / "out.wad"), ExpectedPwad(dir / "data" / "tintmill.dat", nullptr, nullptr));
}

// Gives each setting a value of its own, so that two colours swapped between options would change
// the bytes.
TEST_F(Export, EveryOptionMatchesTheLibrary) {
  test::WriteBytes(dir / "base.bmp", testing::BmpBytes(9));
  ExportOptions options = Options();
  options.Base = BaseSource{BaseFormat::Bmp, dir / "base.bmp"};
  options.Damage = 1;
  options.Distance = Channels{10, 20, 30};
  options.Range = 4;
  options.Light = Channels{250, 240, 230};  // replaces the range's light end
  options.Reverse = true;                   // then the ends swap
  options.PickUp = Channels{1, 2, 3};
  options.RadSuit = Channels{4, 5, 6};
  const ExportResult result = RunExport(options, {});
  ASSERT_TRUE(result.ok()) << result.error();

  BasePalette bmp{};
  ASSERT_EQ(ReadBmpPalette(dir / "base.bmp", bmp), BmpOutcome::Read);
  // ExpectedPwad takes a plain function pointer, and a lambda converts to one only if it captures
  // nothing. The values are therefore written out again here instead of being read from options,
  // and must be kept equal to those above.
  const auto expected = ExpectedPwad(dir / "data" / "tintmill.dat", &bmp, [](Workspace& ws, ErrorReporter& errors) {
    ws.DamageMode = 1;
    SetChannels(ws.DistanceColour, 10, 20, 30);
    // The order matters: range 4 sets both ends, the light end is replaced, then the ends swap, so
    // 250, 240, 230 finishes as the dark end. With the swap first it would stay the light one.
    ApplyBuiltInRange(ws, 4, errors);
    SetChannels(ws.LightEnd, 250, 240, 230);
    ReverseRange(ws);
    SetChannels(ws.PickUpColour, 1, 2, 3);
    SetChannels(ws.RadSuitColour, 4, 5, 6);
  });
  EXPECT_EQ(test::ReadBytes(dir / "out.wad"), expected);
}

TEST_F(Export, TheLumpsFolderIsMadeWithItsParents) {
  // Beside OUT and beside a mod the tables go into; a refused mod takes the folders away again.
  const std::vector<std::uint8_t> pwad = BuildPwad(std::vector<Lump>{{"THINGS", std::vector<std::uint8_t>(10, 1)}}, "");
  std::vector<std::uint8_t> iwad = pwad;
  iwad[0] = 'I';
  test::WriteBytes(dir / "mod.wad", pwad);
  test::WriteBytes(dir / "iwad.wad", iwad);
  const struct {
    const char* into;
    bool made;
  } cases[] = {{nullptr, true}, {"mod.wad", true}, {"iwad.wad", false}};
  for (const auto& c : cases) {
    // Each case must start without the folder, or one made by the case before would pass for this
    // one's.
    std::filesystem::remove_all(dir / "new");
    ExportOptions options = Options();
    if (c.into) options.Into = dir / c.into;
    options.LumpsDir = dir / "new" / "lumps";
    const ExportResult result = RunExport(options, {});
    ASSERT_EQ(result.ok(), c.made) << (c.into ? c.into : "OUT");
    for (const char* name : {"PLAYPAL.lmp", "COLORMAP.lmp"})
      EXPECT_EQ(std::filesystem::is_regular_file(dir / "new" / "lumps" / name), c.made) << name;
    // After the refused IWAD the parent has to be gone as well, not just the lumps folder inside
    // it.
    EXPECT_EQ(std::filesystem::exists(dir / "new"), c.made);
  }
}

TEST_F(Export, LumpsAreTheRawTables) {
  std::filesystem::create_directory(dir / "lumps");
  ExportOptions options = Options();
  options.LumpsDir = dir / "lumps";
  ASSERT_TRUE(RunExport(options, {}).ok());
  const auto pwad = test::ReadBytes(dir / "out.wad");
  const auto playpal = test::ReadBytes(dir / "lumps" / "PLAYPAL.lmp");
  const auto colormap = test::ReadBytes(dir / "lumps" / "COLORMAP.lmp");
  ASSERT_EQ(playpal.size(), 10752u);
  ASSERT_EQ(colormap.size(), 8704u);
  const std::size_t trailer = LumpTrailer().size();
  EXPECT_TRUE(std::equal(playpal.begin(), playpal.end(), pwad.begin() + 12));
  // The file starts with a 12-byte header and PLAYPAL's 10752 bytes, so the trailer begins at 12 +
  // 10752 = 10764 and COLORMAP follows it. The lump files hold the tables without the trailer.
  EXPECT_TRUE(std::equal(colormap.begin(), colormap.end(), pwad.begin() + 10764 + trailer));
}

TEST_F(Export, DataFolderIsChosenInOrder) {
  ExportOptions options = Options();
  // The list names the temporary folder itself, so the answer shows that DataDir is preferred to
  // it.
  EXPECT_EQ(ChooseDataDir(options, {dir.path()}), dir / "data");  // --data wins
  options.DataDir.reset();
  std::filesystem::create_directory(dir / "upper");
  test::WriteBytes(dir / "upper" / "TINTMILL.DAT", testing::DataFileBytes(6));
  // The first folder in the list that has the data file is taken: "none" does not exist and is
  // passed over, and "upper" comes before "data". Its file name is in capitals, so the match
  // ignores case.
  EXPECT_EQ(ChooseDataDir(options, {dir / "none", dir / "upper", dir / "data"}), dir / "upper");
  EXPECT_EQ(ChooseDataDir(options, {dir / "none"}), std::nullopt);
  EXPECT_FALSE(RunExport(options, {dir / "none"}).ok());
}

// One way to make an export fail. prepare is a plain function pointer, so it gets the folder and
// options as arguments. message need only occur somewhere in the error, which can also contain a
// temporary path.
struct FailureCase {
  const char* name;
  void (*prepare)(const TempDir& dir, ExportOptions& options);
  const char* message;
};

// Export already brings a gtest fixture, so only the parameter interface is added to it.
class ExportFailures : public Export, public ::testing::WithParamInterface<FailureCase> {};

// Whatever fails, no output appears and an existing one keeps its bytes.
TEST_P(ExportFailures, WriteNothing) {
  std::filesystem::create_directory(dir / "lumps");
  test::WriteBytes(dir / "old.wad", {1, 2, 3});
  ExportOptions options = Options("old.wad");
  options.LumpsDir = dir / "lumps";
  // prepare runs last, so a case can replace the output or the lumps folder set above.
  GetParam().prepare(dir, options);
  const ExportResult result = RunExport(options, {});
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.error().find(GetParam().message), std::string::npos) << result.error();
  EXPECT_EQ(test::ReadBytes(dir / "old.wad"), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_FALSE(std::filesystem::exists(dir / "lumps" / "PLAYPAL.lmp"));
  EXPECT_FALSE(std::filesystem::exists(dir / "lumps" / "COLORMAP.lmp"));
  // Looks at the top level of the folder for names no case accounts for, such as a temporary file
  // or a "new" folder that was not taken away.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "data" || name == "lumps" || name == "old.wad" || name == "p.bmp") << "stray " << name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExportFailures,
    ::testing::Values(
        FailureCase{"NotBmp",
                    [](const TempDir& dir, ExportOptions& o) {
                      test::WriteBytes(dir / "p.bmp", testing::BmpBytes(1, 8, "PK"));
                      o.Base = BaseSource{BaseFormat::Bmp, dir / "p.bmp"};
                    },
                    "Not a BMP file"},
        FailureCase{"Bmp24",
                    [](const TempDir& dir, ExportOptions& o) {
                      test::WriteBytes(dir / "p.bmp", testing::BmpBytes(1, 24));
                      o.Base = BaseSource{BaseFormat::Bmp, dir / "p.bmp"};
                    },
                    "BMP not 8bit, can only read 8bit BMPs"},
        FailureCase{"ShortBmp",
                    [](const TempDir& dir, ExportOptions& o) {
                      auto bytes = testing::BmpBytes(1);
                      // The colours of a full 8-bit palette alone take 256 * 4 = 1024 bytes, so
                      // 500 cannot hold them.
                      bytes.resize(500);
                      test::WriteBytes(dir / "p.bmp", bytes);
                      o.Base = BaseSource{BaseFormat::Bmp, dir / "p.bmp"};
                    },
                    "Not a BMP file"},
        FailureCase{"MissingBmp",
                    [](const TempDir& dir, ExportOptions& o) {
                      o.Base = BaseSource{BaseFormat::Bmp, dir / "none.bmp"};
                    },
                    "none.bmp: No such file or directory"},
        FailureCase{"CorruptData",
                    [](const TempDir& dir, ExportOptions&) {
                      auto bytes = testing::DataFileBytes(2);
                      // The file keeps its length and one byte is overwritten, while the next case
                      // is far too short. Both must give the same message.
                      bytes[19456] = 17;
                      test::WriteBytes(dir / "data" / "tintmill.dat", bytes);
                    },
                    "Data file corrupt"},
        FailureCase{"ShortData",
                    [](const TempDir& dir, ExportOptions&) {
                      test::WriteBytes(dir / "data" / "tintmill.dat", std::vector<std::uint8_t>(100, 16));
                    },
                    "Data file corrupt"},
        FailureCase{"NoData", [](const TempDir& dir, ExportOptions& o) { o.DataDir = dir / "lumps"; }, "tintmill.dat"},
        FailureCase{"OutFolderMissing",
                    [](const TempDir& dir, ExportOptions& o) {
                      // Missing parents are made for the lumps folder but not for the output file,
                      // so this path fails.
                      o.Out = dir / "no" / "x.wad";
                      o.LumpsDir = dir / "new" / "lumps";  // made, then taken away again
                    },
                    "x.wad"},
        FailureCase{"OutIsFolder", [](const TempDir& dir, ExportOptions& o) { o.Out = dir / "data"; }, "data"},
        FailureCase{"LumpsFolderIsAFile", [](const TempDir& dir, ExportOptions& o) { o.LumpsDir = dir / "data" / "tintmill.dat" / "lumps"; },
                    "tintmill.dat/lumps: Not a directory"},
        FailureCase{"OutIsALump", [](const TempDir& dir, ExportOptions& o) { o.Out = dir / "lumps" / "PLAYPAL.lmp"; },
                    "PLAYPAL.lmp"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tintmill::cli
