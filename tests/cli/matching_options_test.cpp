// The options that choose how tables are fitted: --match, --fullbright, --exclude.
#include <gtest/gtest.h>

#include "cli/values.h"
#include "cli/options.h"

namespace tintmill::cli {
namespace {

using Args = std::vector<std::string>;

// Tries each bad value with all three commands. The message must contain the given fragment, which
// for --exclude 0-255 also states the reason: that range would leave nothing to match with.
TEST(MatchingOptions, BadValuesAreUsageErrorsNamingTheOption) {
  const std::pair<Args, const char*> cases[] = {
      {{"--match", "lab"}, "--match"},
      {{"--match", "RGB"}, "--match"},
      {{"--match", ""}, "--match"},
      {{"--fullbright", ""}, "--fullbright"},
      {{"--fullbright", "256"}, "--fullbright"},
      {{"--fullbright", "10-5"}, "--fullbright"},
      {{"--fullbright", "1,,2"}, "--fullbright"},
      {{"--fullbright", "1,"}, "--fullbright"},
      {{"--fullbright", "-3"}, "--fullbright"},
      {{"--fullbright", "3-"}, "--fullbright"},
      {{"--fullbright", "1-2-3"}, "--fullbright"},
      {{"--fullbright", " 7"}, "--fullbright"},
      {{"--fullbright", "0x10"}, "--fullbright"},
      {{"--exclude", "a"}, "--exclude"},
      {{"--exclude", "0-300"}, "--exclude"},
      {{"--exclude", "0-255"}, "--exclude: leaves no entry"},
      {{"--fade-style", "keep_hue"}, "--fade-style"},
      {{"--fade-style", ""}, "--fade-style"},
  };
  for (const auto& [options, named] : cases) {
    for (const char* command : {"export", "render", "palette"}) {
      // OUT gets an extension that suits the command, so that the bad option is the only thing
      // left to refuse; render, for one, takes no sheet name but a PNG.
      Args args{command, std::string(command) == "render"    ? "a.png"
                         : std::string(command) == "palette" ? "a.pal"
                                                             : "a.wad"};
      // The options go after the command and its OUT, since the parser refuses them ahead of the
      // command with a different message.
      args.insert(args.end(), options.begin(), options.end());
      const CommandLine parsed = ParseCommandLine(args);
      EXPECT_EQ(parsed.action, Action::UsageError) << command << " " << options[0] << " '" << options[1] << "'";
      EXPECT_NE(parsed.text.find(named), std::string::npos) << parsed.text;
    }
  }
}

// Gives the same options to each command, mixing separate values with the joined --exclude=0,255
// form.
TEST(MatchingOptions, AreReadForEveryCommand) {
  for (const Args& args : {Args{"export", "a.wad"}, Args{"render", "a.png"}, Args{"palette", "a.gpl"}}) {
    Args full = args;
    for (const char* more :
         {"--match", "ciede2000", "--fullbright", "176-191,208", "--exclude=0,255", "--fade-style", "keep-hue"})
      full.push_back(more);
    const CommandLine command = ParseCommandLine(full);
    ASSERT_NE(command.action, Action::UsageError) << command.text;
    EXPECT_EQ(command.options.Match, Metric::Ciede2000);
    // 176-191 includes both ends, which makes 16 entries, and 208 is the seventeenth.
    EXPECT_EQ(command.options.Fullbright.count(), 17u);
    EXPECT_TRUE(command.options.Fullbright[176] && command.options.Fullbright[191] && command.options.Fullbright[208]);
    EXPECT_FALSE(command.options.Fullbright[192]);
    EXPECT_EQ(command.options.Exclude.count(), 2u);
    EXPECT_TRUE(command.options.Exclude[0] && command.options.Exclude[255]);
    EXPECT_EQ(command.options.Fade, FadeStyle::KeepHue);
  }
  // Without the options nothing is fullbright or excluded, and the metric and fade style have
  // their defaults.
  const CommandLine plain = ParseCommandLine({"export", "a.wad"});
  EXPECT_EQ(plain.options.Match, Metric::Rgb);
  EXPECT_TRUE(plain.options.Fullbright.none() && plain.options.Exclude.none());
  EXPECT_EQ(plain.options.Fade, FadeStyle::Doom);
}

// Order, repeats and overlaps in the input vanish: 5,3,4 prints as 3-5, and 10-12,11,12-14 as
// 10-14. A run of two stays as 7,8, and a range of one entry prints as a single number.
TEST(EntryList, ParsesAndPrintsTheShortestList) {
  const std::pair<const char*, const char*> cases[] = {
      {"176-191,208", "176-191,208"},
      {"5,3,4", "3-5"},
      {"7,8", "7,8"},
      {"0", "0"},
      {"255-255", "255"},
      {"0-255", "0-255"},
      {"10-12,11,12-14", "10-14"},
      {"1,3,5", "1,3,5"},
  };
  for (const auto& [text, printed] : cases) {
    const auto entries = ParseEntryList(text);
    ASSERT_TRUE(entries) << text;
    EXPECT_EQ(EntryListText(*entries), printed) << text;
    // The printed list must parse back to the same set, so the shortening may lose or add no
    // entry.
    EXPECT_EQ(ParseEntryList(EntryListText(*entries)), entries) << text;
  }
}

}  // namespace
}  // namespace tintmill::cli
