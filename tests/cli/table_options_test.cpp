// The tranmap command's options and export's --tranmap and --colormap.
#include <gtest/gtest.h>

#include "cli/option_table.h"
#include "cli/options.h"
#include "cli/values.h"

namespace tintmill::cli {
namespace {

using Args = std::vector<std::string>;

// The parsed map is compared whole, so a wrong name, fade, tint or strength fails its case. Fade
// and tint come in both orders, and the tint may be left out.
TEST(TableOptions, ColourMapSpecs) {
  struct Case {
    const char* text;
    NamedColourMap map;
  };
  // Two hex digits make a channel: #102040 is 0x10, 0x20, 0x40, so {16, 32, 64}; lower-case
  // digits, as in #ff4000, are read too. DIM keeps a tint of strength 0, which is not the
  // std::nullopt of FOG-2: a tint that was given stays in the result.
  const Case cases[] = {
      {"WATERMAP=fade:#102040,tint:#2040A0@35", {"WATERMAP", {{16, 32, 64}, MapTint{{32, 64, 160}, 35}}}},
      {"LAVA_1=tint:#ff4000@100,fade:#200000", {"LAVA_1", {{32, 0, 0}, MapTint{{255, 64, 0}, 100}}}},
      {"FOG-2=fade:#808080", {"FOG-2", {{128, 128, 128}, std::nullopt}}},
      {"DIM=tint:#000000@0", {"DIM", {{0, 0, 0}, MapTint{{0, 0, 0}, 0}}}},
  };
  for (const Case& c : cases) {
    const auto parsed = ParseColourMapOption(c.text);
    ASSERT_TRUE(parsed.ok()) << c.text << ": " << parsed.error();
    EXPECT_EQ(*parsed, c.map) << c.text;
  }
}

TEST(TableOptions, EveryBadSpecSaysWhatIsWrong) {
  struct Case {
    const char* text;
    const char* named;
  };
  // The quoted part shows how a spec is split. Commas part the items first, so fade:16,32,64 is
  // reported as 'fade:16', and a comma at the end leaves an empty item, reported as ''. Item names
  // are case sensitive, and a repeated fade or tint is refused instead of the last one winning.
  // NINELETTR is one character over the limit of 8; 101 and -5 fall on either side of 0..100.
  const Case cases[] = {
      {"WATERMAP", "expected NAME=SPEC"},
      {"=fade:#000000", "NAME must be 1 to 8"},
      {"NINELETTR=fade:#000000", "NAME must be 1 to 8"},
      {"WATER MAP=fade:#000000", "NAME must be 1 to 8"},
      {"watermap=fade:#000000", "lump names are upper case: WATERMAP"},
      {"C_START=fade:#000000", "C_START is a lump the export writes itself"},
      {"TRANMAP=fade:#000000", "TRANMAP is a lump the export writes itself"},
      {"W=", "SPEC after '=' is empty"},
      {"W=fade", "'fade': expected fade:#RRGGBB"},
      {"W=fade:#1020", "'fade:#1020': expected fade:#RRGGBB"},
      {"W=fade:16,32,64", "'fade:16': expected fade:#RRGGBB"},
      {"W=fade:#102040,", "'': unknown item"},
      {"W=fade:#102040,fade:#000000", "fade is given twice"},
      {"W=tint:#2040A0", "a tint needs its strength"},
      {"W=tint:#2040A0@", "strength is a percentage 0..100"},
      {"W=tint:#2040A0@101", "strength is a percentage 0..100"},
      {"W=tint:#2040A0@-5", "strength is a percentage 0..100"},
      {"W=tint:2040A0@5", "expected tint:#RRGGBB@PERCENT"},
      {"W=tint:#2040A0@5,tint:#000000@1", "tint is given twice"},
      {"W=Fade:#102040", "'Fade:#102040': unknown item"},
  };
  for (const Case& c : cases) {
    const auto parsed = ParseColourMapOption(c.text);
    ASSERT_FALSE(parsed.ok()) << c.text;
    EXPECT_NE(parsed.error().find(c.named), std::string::npos) << c.text << ": " << parsed.error();
    // With position 0, rfind can match only at the very start, so this is a starts-with test: the
    // message must open with the option and the value as typed.
    EXPECT_EQ(parsed.error().rfind(std::string("--colormap '") + c.text + "': ", 0), 0u) << parsed.error();
  }
}

TEST(TableOptions, TranMapCommand) {
  CommandLine command = ParseCommandLine({"tranmap", "t.lmp"});
  // This assert guards the lines below: they dereference TranMap, which can be empty.
  ASSERT_EQ(command.action, Action::TranMap) << command.text;
  EXPECT_EQ(command.options.TranMap->Kind, Blend::Boom);
  EXPECT_EQ(command.options.TranMap->Percent, 66);
  EXPECT_FALSE(command.options.TranMap->Linear);
  EXPECT_EQ(command.options.TranMapLump, "TRANMAP");

  // The extension is matched without regard to case: T.WAD counts as a .wad, which --lump-name
  // needs. --linear likewise needs a blend that takes it, here additive.
  command = ParseCommandLine({"tranmap", "T.WAD", "--blend", "additive", "--percent", "100", "--linear", "--lump-name",
                              "TINTTAB", "--distance", "#102030"});
  ASSERT_EQ(command.action, Action::TranMap) << command.text;
  EXPECT_EQ(command.options.TranMap->Kind, Blend::Additive);
  EXPECT_EQ(command.options.TranMap->Percent, 100);
  EXPECT_TRUE(command.options.TranMap->Linear);
  EXPECT_EQ(command.options.TranMapLump, "TINTTAB");
  EXPECT_EQ(command.options.Distance, (Channels{16, 32, 48}));
}

TEST(TableOptions, ExportTables) {
  const CommandLine command = ParseCommandLine({"export", "a.wad", "--colormap", "B=fade:#000000", "--tranmap", "0",
                                                "--blend", "alpha", "--colormap", "A=fade:#FFFFFF"});
  ASSERT_EQ(command.action, Action::Export) << command.text;
  ASSERT_EQ(command.options.ColourMaps.size(), 2u);
  EXPECT_EQ(command.options.ColourMaps[0].Name, "B");  // in the order given
  EXPECT_EQ(command.options.ColourMaps[1].Settings.Fade, (MapColour{255, 255, 255}));
  EXPECT_EQ(command.options.TranMap->Kind, Blend::Alpha);
  // 0 is a real percentage and does not mean "no table"; that is the empty TranMap checked on the
  // next line.
  EXPECT_EQ(command.options.TranMap->Percent, 0);
  EXPECT_FALSE(ParseCommandLine({"export", "a.wad"}).options.TranMap);
  // Each --colormap takes one value: OUT may follow it.
  const CommandLine outLast = ParseCommandLine({"export", "--colormap", "B=fade:#000000", "a.pk3"});
  ASSERT_EQ(outLast.action, Action::Export) << outLast.text;
  EXPECT_EQ(outLast.options.Out, "a.pk3");
  EXPECT_EQ(outLast.options.ColourMaps.size(), 1u);
  // render draws the same tables; palette has none of them.
  const CommandLine render = ParseCommandLine({"render", "s.png", "--tranmap", "50", "--colormap", "W=fade:#000000"});
  ASSERT_EQ(render.action, Action::Render) << render.text;
  EXPECT_EQ(render.options.TranMap->Percent, 50);
  EXPECT_EQ(render.options.ColourMaps.size(), 1u);
  EXPECT_EQ(ParseCommandLine({"palette", "p.gpl", "--tranmap", "50"}).action, Action::UsageError);
}

TEST(TableOptions, UsageErrors) {
  struct Case {
    Args args;
    const char* named;
  };
  // Several cases are wrong only in combination. Without --tranmap an export has no table for
  // --blend or --linear to shape; with it, --linear still needs --blend alpha or additive. The
  // second map named A is refused although its fade differs: the name alone decides.
  const Case cases[] = {
      {{"tranmap", "t.png"}, "t.png: a table is written as .lmp (raw) or .wad"},
      {{"tranmap", "t"}, "a table is written as .lmp"},
      {{"tranmap", "t.lmp", "--lump-name", "TINTTAB"}, "--lump-name names the lump in a .wad"},
      {{"tranmap", "t.wad", "--lump-name", "tinttab"}, "--lump-name 'tinttab'"},
      {{"tranmap", "t.wad", "--lump-name", "TOOLONGNAME"}, "--lump-name 'TOOLONGNAME'"},
      {{"tranmap", "t.lmp", "--linear"}, "--linear applies to --blend alpha or additive"},
      {{"tranmap", "t.lmp", "--blend", "mix"}, "boom, alpha or additive"},
      {{"tranmap", "t.lmp", "--percent", "101"}, "percentage 0..100"},
      {{"tranmap", "t.lmp", "--percent", "-1"}, "--percent"},
      {{"tranmap", "t.lmp", "--tranmap", "50"}, "--tranmap"},
      {{"export", "a.wad", "--blend", "alpha"}, "--blend shapes the TRANMAP of --tranmap P"},
      {{"export", "a.wad", "--linear"}, "--linear shapes the TRANMAP"},
      {{"export", "a.wad", "--tranmap", "50", "--linear"}, "--linear applies to --blend alpha"},
      {{"export", "a.wad", "--tranmap", "x"}, "percentage 0..100"},
      {{"export", "a.wad", "--colormap", "A=fade:#000000", "--colormap", "A=fade:#FFFFFF"}, "A is given twice"},
      {{"export", "a.wad", "--colormap", "A"}, "--colormap 'A': expected NAME=SPEC"},
      {{"export", "a.wad", "--colormap"}, "--colormap"},
      // No table takes the name of a lump the export writes, or of a namespace marker.
      {{"tranmap", "t.wad", "--lump-name", "PLAYPAL"}, "PLAYPAL is a lump the export writes itself"},
      {{"tranmap", "t.wad", "--lump-name", "COLORMAP"}, "COLORMAP is a lump the export writes itself"},
      {{"tranmap", "t.wad", "--lump-name", "C_END"}, "C_END is a lump the export writes itself"},
      {{"tranmap", "t.wad", "--lump-name", "S_START"}, "S_START is a namespace marker"},
      {{"tranmap", "t.wad", "--lump-name", "FF_END"}, "FF_END is a namespace marker"},
      {{"export", "a.wad", "--colormap", "F_END=fade:#000000"}, "F_END is a namespace marker"},
      {{"export", "a.wad", "--colormap", "CC_START=fade:#000000"}, "CC_START is a namespace marker"},
      {{"render", "a.png", "--colormap", "P_START=fade:#000000"}, "P_START is a namespace marker"},
  };
  for (const Case& c : cases) {
    const CommandLine command = ParseCommandLine(c.args);
    EXPECT_EQ(command.action, Action::UsageError) << c.args.back();
    EXPECT_NE(command.text.find(c.named), std::string::npos) << command.text;
  }
}

// Names that only look like markers are free, and the table's own name is its default.
TEST(TableOptions, NamesBesideTheReservedOnesAreFree) {
  // TRANMAP is refused as a --colormap name, but as the table's own lump name it must pass, or the
  // default could not be spelt out.
  EXPECT_EQ(ParseCommandLine({"tranmap", "t.wad", "--lump-name", "TRANMAP"}).action, Action::TranMap);
  // The markers refused above have one or two letters before _START or _END. ABC_END has three,
  // START lacks the underscore, _START0 has nothing before it and a character too many, and S_STAR
  // stops short.
  for (const char* name : {"ABC_END", "START", "_START0", "S_STAR", "TINTTAB"}) {
    const CommandLine command =
        ParseCommandLine({"export", "a.wad", "--colormap", std::string(name) + "=fade:#000000"});
    EXPECT_EQ(command.action, Action::Export) << name << ": " << command.text;
  }
}

// The maps a command takes are bounded, far beyond what a mod ships: more is refused before
// any work, naming the option.
TEST(TableOptions, ColourMapsAreCapped) {
  // Builds an export with count maps named M0, M1 and so on. The names must differ, because a
  // repeated one is a usage error of its own; the last one needed, M1024, still fits in 8
  // characters.
  auto withMaps = [](std::size_t count) {
    Args args = {"export", "a.wad"};
    for (std::size_t i = 0; i < count; ++i)
      args.insert(args.end(), {"--colormap", "M" + std::to_string(i) + "=fade:#000000"});
    return ParseCommandLine(args);
  };
  EXPECT_EQ(withMaps(kMaxColourMaps).action, Action::Export);
  const CommandLine refused = withMaps(kMaxColourMaps + 1);
  ASSERT_EQ(refused.action, Action::UsageError);
  // The whole text is compared here, so the count, the limit and the closing usage hint all have
  // to match.
  EXPECT_EQ(refused.text,
            "--colormap is given 1025 times; a command takes at most 1024 extra colour maps" + std::string(kUsageHint));
}

// A value quoted in a usage error cannot break the line or reach the terminal.
TEST(TableOptions, UsageErrorsQuoteValuesEscaped) {
  struct Case {
    Args args;
    const char* shown;
  };
  // The doubled backslashes are literal ones in the expected text: a carriage return is shown as
  // the four characters \x0d, a line feed as the two characters \n. In the input, the hex escape
  // \x1b ends at '[', which is no hex digit, so the value holds one escape byte and then [2J.
  const Case cases[] = {
      {{"export", "a.wad", "--colormap", "W\r\n=fade:#000000"}, "--colormap 'W\\x0d\\n=fade:#000000'"},
      {{"export", "a.wad", "--colormap", "W=fade:#00\x1b[2J"}, "'fade:#00\\x1b[2J': expected fade:#RRGGBB"},
      {{"tranmap", "t.wad", "--lump-name", "A\nB"}, "--lump-name 'A\\nB'"},
  };
  for (const Case& c : cases) {
    const CommandLine command = ParseCommandLine(c.args);
    ASSERT_EQ(command.action, Action::UsageError);
    EXPECT_NE(command.text.find(c.shown), std::string::npos) << command.text;
    // Covers the whole message, not just the quoted value: no byte below 0x20 may be left. The
    // cast keeps bytes from 0x80 up from counting as negative, and so as control characters, where
    // char is signed.
    for (char ch : command.text) EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20) << command.text;
  }
}

}  // namespace
}  // namespace tintmill::cli
