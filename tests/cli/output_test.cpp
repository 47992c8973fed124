// OUT "-", lumps without the signature, and the warning for a fog the palette cannot give.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <sstream>

#include "cli/export.h"
#include "cli/fog_check.h"
#include "cli/options.h"
#include "cli/output_name.h"
#include "cli/progress_line.h"
#include "cli/standard_output.h"
#include "files/wad_export.h"
#include "support/run_cli.h"
#include "support/sample_files.h"
#include "support/temp_dir.h"

namespace tintmill::cli {
namespace {

using test::TempDir;
using testing::Outcome;
using testing::RunCli;

std::uint32_t Int32At(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// One rule for what an output is: the name's last extension, in any letter case, even
// for a name that is only the extension.
TEST(OutputName, TheExtensionDecidesWhateverTheRestOfTheName) {
  for (const auto& [name, extension] : std::vector<std::pair<const char*, const char*>>{
           {"mod.pk3", ".pk3"}, {".pk3", ".pk3"}, {"dir/.PK3", ".pk3"}, {"a.b.Wad", ".wad"}, {".png", ".png"},
           {"mod", ""}, {"mod.", "."}, {".", ""}, {"..", ""}, {"x.pk3/", ""}})
    EXPECT_EQ(OutputExtension(name), extension) << name;
  EXPECT_TRUE(IsPk3Name(".pk3") && IsPk3Name("a/mod.Zip") && !IsPk3Name("mod.wad") && !IsPk3Name("zip"));
  EXPECT_TRUE(IsModName("a.b.WAD") && IsModName("mod.zip") && !IsModName("mod.lmp"));
  EXPECT_EQ(ParseCommandLine({"render", ".png"}).action, Action::Render);
  EXPECT_EQ(ParseCommandLine({"palette", ".gpl"}).paletteFormat, PaletteFileFormat::Gimp);
}

// The progress line: nothing for work under a second, nothing when not shown (a pipe, or
// --quiet), redrawn in place at most ten times a second, and taken away at the end.
TEST(ProgressLine, OnlyForLongWorkAndOnlyWhereShown) {
  using namespace std::chrono_literals;
  std::chrono::steady_clock::time_point now{};
  const auto clock = [&now] { return now; };
  for (const bool shown : {false, true}) {
    std::ostringstream out;
    {
      ProgressLine progress(out, shown, clock);
      now += 900ms;
      progress.Step("building colour maps", 1, 4);
      EXPECT_EQ(out.str(), "");  // under a second: nothing
      now += 200ms;
      progress.Step("building colour maps", 2, 4);
      now += 50ms;
      progress.Step("building colour maps", 3, 4);  // too soon after the last
      now += 50ms;
      progress.Step("drawing the sheet", 10, 90);  // a new stage is drawn at once
    }
    EXPECT_EQ(out.str(), shown ? "\rtintmill-cli: building colour maps 2/4\x1b[K"
                                 "\rtintmill-cli: drawing the sheet 10/90\x1b[K\r\x1b[K"
                               : "");
    now = {};
  }
}

TEST(StandardOutput, AcceptedAsOutForEveryCommand) {
  EXPECT_EQ(ParseCommandLine({"export", "-"}).action, Action::Export);
  EXPECT_EQ(ParseCommandLine({"render", "-"}).action, Action::Render);
  const CommandLine palette = ParseCommandLine({"palette", "-", "--format", "GPL"});
  ASSERT_EQ(palette.action, Action::Palette) << palette.text;
  EXPECT_EQ(palette.paletteFormat, PaletteFileFormat::Gimp);
  EXPECT_EQ(ParseCommandLine({"palette", "p.act"}).paletteFormat, PaletteFileFormat::Act);
  for (const std::vector<std::string>& args : {std::vector<std::string>{"palette", "-"},
                                               {"palette", "p.pal", "--format", "pal"},
                                               {"palette", "-", "--format", "png"}}) {
    const CommandLine refused = ParseCommandLine(args);
    EXPECT_EQ(refused.action, Action::UsageError);
    EXPECT_NE(refused.text.find("--format"), std::string::npos) << refused.text;
  }
}

TEST(StandardOutput, RefusedOnlyWhenItIsATerminal) {
  EXPECT_TRUE(RefuseTerminal("-", true));
  EXPECT_FALSE(RefuseTerminal("-", false));
  EXPECT_FALSE(RefuseTerminal("out.wad", true));
  EXPECT_FALSE(RefuseTerminal("./-", true));  // a file named "-"
}

TEST(StandardOutput, WriteToAClosedPipeSaysWhy) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[0]);
  const std::vector<std::uint8_t> bytes(100, 7);
  signal(SIGPIPE, SIG_IGN);
  const Result written = WriteToDescriptor(ends[1], bytes);
  signal(SIGPIPE, SIG_DFL);
  close(ends[1]);
  EXPECT_FALSE(written.ok());
  EXPECT_EQ(written.error(), "Broken pipe");
}

class Output : public ::testing::Test {
 protected:
  void SetUp() override { test::WriteBytes(dir / "tintmill.dat", testing::DataFileBytes(3)); }
  TempDir dir;
};

// A name that is only ".pk3" is a PK3, and so is a .zip (the same archive, under the name
// woof opens): never a PWAD in a file that says it is an archive.
TEST_F(Output, AnOutNamedPk3OrZipIsAPk3) {
  for (const char* name : {".pk3", "mod.zip", "MOD.ZIP"}) {
    const Outcome run = RunCli(dir, {"export", name});
    ASSERT_EQ(run.status, 0) << name << ": " << run.err;
    const auto bytes = test::ReadBytes(dir / name);
    ASSERT_GE(bytes.size(), 4u) << name;
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), std::string("PK\x03\x04", 4)) << name;
  }
}

TEST_F(Output, EveryCommandWritesToStandardOutputWhatItWritesToAFile) {
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"export", "file.wad", "--damage", "black-only"},
        {"render", "file.png", "--range", "blue"},
        {"palette", "file.gpl", "--palette", "3"}}) {
    const Outcome toFile = RunCli(dir, command);
    ASSERT_EQ(toFile.status, 0) << toFile.err;
    std::vector<std::string> piped = command;
    piped[1] = "-";
    if (command[0] == "palette") piped.insert(piped.end(), {"--format", "gpl"});
    const Outcome toOut = RunCli(dir, piped);
    ASSERT_EQ(toOut.status, 0) << toOut.err;
    const auto file = test::ReadBytes(dir / command[1]);
    EXPECT_EQ(toOut.out, std::string(file.begin(), file.end())) << command[0];
    EXPECT_FALSE(std::filesystem::exists(dir / "-"));
  }
}

TEST_F(Output, NoSignatureWritesTheStandardLumpSizes) {
  ASSERT_EQ(RunCli(dir, {"export", "signed.wad"}).status, 0);
  const Outcome run = RunCli(dir, {"export", "plain.wad", "--no-signature"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto signedWad = test::ReadBytes(dir / "signed.wad");
  const auto plain = test::ReadBytes(dir / "plain.wad");
  ASSERT_EQ(plain.size(), 19500u);
  EXPECT_EQ(Int32At(plain, 8), 12u + 10752 + 8704);  // the directory
  EXPECT_EQ(Int32At(plain, 19468), 12u);
  EXPECT_EQ(Int32At(plain, 19472), 10752u);
  EXPECT_EQ(Int32At(plain, 19484), 12u + 10752);
  EXPECT_EQ(Int32At(plain, 19488), 8704u);
  const std::size_t trailer = LumpTrailer().size();
  // The same tables as the signed export, only without the text after each.
  EXPECT_TRUE(std::equal(plain.begin() + 12, plain.begin() + 12 + 10752, signedWad.begin() + 12));
  EXPECT_TRUE(std::equal(plain.begin() + 12 + 10752, plain.begin() + 19468, signedWad.begin() + 12 + 10752 + trailer));
  EXPECT_EQ(std::string(plain.end() - 8, plain.end()), "COLORMAP");
}

// On DOOM's own palette, as shipped.
RealisedFog FogOnDoomPalette(Channels distance) {
  ExportOptions options;
  options.Distance = distance;
  auto ws = std::make_unique<Workspace>();
  EXPECT_TRUE(BuildTables(options, TINTMILL_SOURCE_DATA_DIR, *ws).ok());
  return MeasureFog(*ws);
}

TEST(FogCheck, BlueGreyFogComesOutGreyOnDoomsPalette) {
  const RealisedFog fog = FogOnDoomPalette({80, 96, 128});
  EXPECT_NEAR(fog.Red, 101, 1);
  EXPECT_NEAR(fog.Green, 101, 1);
  EXPECT_NEAR(fog.Blue, 101, 1);
  EXPECT_GT(fog.DeltaE, 2 * kFogWarningDeltaE * 0.9);
}

TEST(FogCheck, BlackAndGreysStayFarBelowTheThreshold) {
  for (const Channels grey : {Channels{0, 0, 0}, Channels{64, 64, 64}, Channels{128, 128, 128}, Channels{192, 192, 192},
                              Channels{255, 255, 255}})
    EXPECT_LT(FogOnDoomPalette(grey).DeltaE, kFogWarningDeltaE / 4) << grey.Red;
}

TEST_F(Output, FogWarningNamesBothColoursAndQuietSilencesIt) {
  const std::string data = TINTMILL_SOURCE_DATA_DIR;
  const Outcome warned = RunCli(dir, {"export", "fog.wad", "--data", data, "--distance", "#506080"});
  EXPECT_EQ(warned.status, 0);
  EXPECT_EQ(warned.err,
            "tintmill-cli: warning: the distance colour 80,96,128 (#506080) fades into about 101,101,101 (#656565): "
            "the base palette holds no colour nearer\n");
  const Outcome rendered = RunCli(dir, {"render", "fog.png", "--data", data, "--distance", "80,96,128"});
  EXPECT_EQ(rendered.err, warned.err);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"export", "fog.wad", "--data", data, "--distance", "80,96,128", "--quiet"},
        {"render", "fog.png", "--quiet", "--data", data, "--distance", "80,96,128"},
        {"export", "grey.wad", "--data", data, "--distance", "128,128,128"},
        // Fullbright entries keep their colours in every map: the fog is what the others fade into.
        {"export", "bright.wad", "--data", data, "--fullbright", "0-255"},
        {"export", "bright.wad", "--data", data, "--fullbright", "160-255"}}) {
    const Outcome run = RunCli(dir, args);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "") << args[1] << " " << args.back();
  }
}

}  // namespace
}  // namespace tintmill::cli
