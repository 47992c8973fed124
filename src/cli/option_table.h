// Every option of tintmill-cli, one row each: its name, the commands that take it, the kind
// of value it takes, its help, how it sets the command line's settings, its settings-file
// key and how it is saved. The rows drive the parser, the help, the settings files (read and
// written) and the tests that hold the manual page to them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/options.h"
#include "formats/result.h"
#include "workspace/workspace.h"

namespace tintmill::cli {

// The commands, as bits of a row's set.
enum CommandBit : unsigned { kExportBit = 1, kRenderBit = 2, kPaletteBit = 4, kTranMapBit = 8, kRemapBit = 16 };
inline constexpr unsigned kEveryCommand = kExportBit | kRenderBit | kPaletteBit | kTranMapBit | kRemapBit;

// The bit of a command (Export, Render, Palette, TranMap or Remap); 0 for any other action.
unsigned CommandBitOf(Action action);

// What an option takes, which decides how its text is checked.
enum class ValueKind {
  Flag,           // nothing: given or not
  Path,           // a file or folder name, never empty
  Colour,         // R,G,B or #RRGGBB
  DamageStyle,    // 0..3 or its name
  Range,          // 0..11 or its name
  Metric,         // rgb, redmean, cie76, ciede2000, oklab
  FadeStyle,      // doom, keep-hue
  EntryList,      // 176-191,208
  Percent,        // 0..100
  PaletteNumber,  // 0..13
  Blend,          // boom, alpha, additive
  PaletteFormat,  // pal, gpl, act
  LumpName,       // checked as it is applied: its message quotes the whole value
  ColourMap,      // NAME=SPEC, repeatable; checked as it is applied
};

// How a settings file holds the value; None: the option has no settings-file key.
enum class KeyType { None, Text, Number, NumberOrText, Flag, TextList };

// An option's value as given, on the command line or in a settings file: its text (each
// text of a repeatable option), or for a flag whether it is set.
struct GivenValue {
  std::vector<std::string> texts;
  bool flag = false;
};

// What a settings file holds for an option.
using SavedValue = std::variant<bool, int, std::string, std::vector<std::string>>;

// What saving reads: the command line, and the workspace its settings resolve to (the
// range's ends after --range, --light, --dark and --reverse).
struct SavedState {
  const CommandLine& command;
  const Workspace& ws;
};

struct OptionRow {
  std::string_view name;  // "--damage"
  unsigned commands;      // CommandBits of the commands that take it
  ValueKind kind;
  std::string_view typeName;  // what the help shows for its value, "COLOUR"; empty for a flag
  std::string_view help;
  KeyType key;  // its settings-file key is its name without the dashes
  // Sets the value, already checked by ValueProblem, into `command`; a failure is the
  // usage error's text.
  Result (*apply)(const GivenValue& value, CommandLine& command);
  // What a settings file saves for it; nullptr: nothing of its own (--range and --reverse
  // are saved as the ends they give).
  std::optional<SavedValue> (*save)(const SavedState& state);
  // An option given on the command line that replaces this one's value from a settings
  // file: "--range" for the ends, "--base-" (any base palette) for a base palette.
  std::string_view replacedBy = {};
};

std::span<const OptionRow> OptionRows();

// The row of option `name` ("--damage") that `command` (a CommandBit) takes, or nullptr.
const OptionRow* RowNamed(std::string_view name, unsigned command);

// A row's settings-file key: "damage" for --damage.
inline std::string_view KeyOf(const OptionRow& row) { return row.name.substr(2); }

// Nothing when `text` is a value of `kind`; else what is wrong, quoting the text as written.
std::optional<std::string> ValueProblem(ValueKind kind, const std::string& text);

// The most --colormap maps a command takes: far beyond the few that mods ship, and a bound
// on the work (each map a full fit of 34 x 256 colours).
inline constexpr std::size_t kMaxColourMaps = 1024;

}  // namespace tintmill::cli
