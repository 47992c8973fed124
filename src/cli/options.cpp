/*
 * Turns the program's arguments into one CommandLine, or into the text to show instead. The option
 * table is registered with CLI11 once for each subcommand, and parsing leaves raw text in slots
 * numbered like the rows. The options given are gathered into Merged, the settings file adds those
 * left open, and Settle applies the rows and checks the rules that join them. Nothing reaches the
 * result's options before the merge is complete, so the order of the arguments does not matter.
 * Usage mistakes return through UsageError, which starts from a fresh CommandLine.
 */
#include "cli/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iterator>

#include "cli/export_into.h"
#include "cli/option_table.h"
#include "cli/output_name.h"
#include "cli/remap_command.h"
#include "cli/settings_file.h"
#include "files/message_text.h"

namespace tintmill::cli {
namespace {

// The text CLI11 leaves for one row: the value, each value, or the flag.
struct RawValue {
  // Each row fills the one member that suits its kind and leaves the others at their defaults.
  // CLI11 writes into them through references taken in Describe.
  std::string text;
  std::vector<std::string> texts;
  bool flag = false;
};

// Every subcommand's OUT: its name in the help and what it says.
struct OutArgument {
  const char* typeName;
  const char* help;
};

// Anything not listed is treated as export, so a new command needs a case of its own here to get
// the right help.
OutArgument OutOf(unsigned command) {
  switch (command) {
    case kRenderBit: return {"OUT.png", "the PNG file to write; - writes it to standard output"};
    case kPaletteBit:
      return {"OUT.pal|gpl|act",
              "the palette file to write: .pal (JASC-PAL), .gpl (GIMP palette) or .act (Adobe colour table); - "
              "writes it to standard output in the format --format names"};
    case kTranMapBit:
      return {"OUT.lmp|wad", "the table to write: .lmp the raw 65536 bytes, .wad a PWAD holding the lump"};
    case kRemapBit: return {"OUT.wad|pk3", "the remapped WAD or PK3 to write, of IN's kind"};
    default:
      return {"OUT.wad", "the PWAD file to write (a name ending in .pk3: a PK3, a zip of PLAYPAL.lmp, COLORMAP.lmp, "
                         "colormaps/NAME.lmp and TRANMAP.lmp); - writes a PWAD to standard output"};
  }
}

// CLI11 takes an empty string from a validator as success and any other text as the error. The
// kind is captured by value because the validator outlives this call, and the empty description
// adds nothing to the option's help.
CLI::Validator ValueValidator(ValueKind kind) {
  return CLI::Validator(
      [kind](std::string& value) {
        const auto problem = ValueProblem(kind, value);
        return problem ? *problem : std::string();
      },
      "");
}

// The command's OUT and every row it takes, in the rows' order.
void Describe(CLI::App& command, unsigned bit, std::string& out, std::vector<RawValue>& raw,
              std::string* in = nullptr) {
  // CLI11 fills positionals in the order they are added, so IN has to be registered before OUT for
  // remap to read them as IN OUT.
  if (in != nullptr)
    command.add_option("IN", *in, "the WAD (IWAD or PWAD) or PK3 whose graphics are remapped")
        ->required()
        ->check(ValueValidator(ValueKind::Path))
        ->type_name("IN.wad|pk3");
  const OutArgument argument = OutOf(bit);
  // All the subcommands bind the same out string and the same raw slots. That works because
  // exactly one subcommand is accepted in a run.
  CLI::Option* outOption = command.add_option("OUT", out, argument.help);
  if (bit != kExportBit) outOption->required();  // export may take --into MOD in its place
  outOption->check(ValueValidator(ValueKind::Path))->type_name(argument.typeName);
  const auto rows = OptionRows();
  // The index is the link between a row and its raw slot; ParseCommandLine walks the rows by the
  // same index to collect the values.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const OptionRow& row = rows[i];
    // Besides hiding options of other commands, this keeps the two --no-signature rows apart: no
    // command takes both, and CLI11 throws when a name is added twice to one command.
    if ((row.commands & bit) == 0) continue;
    const std::string name(row.name), help(row.help), typeName(row.typeName);
    switch (row.kind) {
      case ValueKind::Flag: command.add_flag(name, raw[i].flag, help); break;
      case ValueKind::ColourMap:
        // With TakeAll each use of the option adds one text, so two --colormap options leave two
        // texts in the order given. The default policy would treat the second as an error or keep
        // a single value.
        command.add_option(name, raw[i].texts, help)
            ->type_name(typeName)
            ->expected(1)
            ->allow_extra_args(false)  // one value each time: a positional OUT may follow
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        break;
      // No validator is attached, since ApplyLumpName checks the name. A validator that accepts
      // everything would only hide that.
      case ValueKind::LumpName: command.add_option(name, raw[i].text, help)->type_name(typeName); break;
      // The validator runs during parsing, so a bad value surfaces as a CLI::Error in
      // ParseCommandLine, before any settings file is read.
      default: command.add_option(name, raw[i].text, help)->check(ValueValidator(row.kind))->type_name(typeName);
    }
  }
}

// "a and b", "a, b and c" (or another last joint).
std::string Listed(const std::vector<std::string>& names, const char* last = " and ") {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // For three names the second gets a comma (1 + 1 is not 3) and the third gets the last joint
    // (2 + 1 = 3). A single name stands alone, and no names give an empty text.
    if (i > 0) text += i + 1 == names.size() ? last : ", ";
    text += names[i];
  }
  return text;
}

// A name ending in `extension` (".png"), in any letter case.
bool HasExtension(const std::filesystem::path& path, std::string_view extension) {
  return OutputExtension(path) == extension;
}

// The help's closing text: how options combine, the colour forms, and every name.
std::string Footer() {
  // The name tables at the end are made from the arrays that ValueProblem checks against, so the
  // help lists the names that are accepted.
  return "Options may come in any order: the result is the same. A built-in range is applied first, --light and\n"
         "--dark then replace its ends, and --reverse swaps the ends last.\n"
         "COLOUR is R,G,B (each channel 0..255, e.g. 80,96,128) or #RRGGBB (e.g. '#506080').\n"
         "Give at most one --base-* option; without one, the base palette is palette 0 of tintmill.dat.\n"
         "\n"
         "Damage styles (--damage):\n" +
         NameTable(kDamageStyleNames, std::size(kDamageStyleNames)) +
         "\n"
         "Built-in invulnerability ranges (--range), light end to dark end:\n" +
         NameTable(kRangeNames, std::size(kRangeNames));
}

// The subcommands' names: "export, render, palette, tranmap or remap".
std::string CommandNames(const CLI::App& app) {
  std::vector<std::string> names;
  // The empty filter matters: get_subcommands({}) returns every registered subcommand, while the
  // form without an argument returns those parsed so far, which is none at this point.
  for (const CLI::App* command : app.get_subcommands({})) names.push_back(command->get_name());
  return Listed(names, " or ");
}

bool HasCommand(const CLI::App& app, const std::string& name) {
  for (const CLI::App* command : app.get_subcommands({}))
    if (command->get_name() == name) return true;
  return false;
}

// What an option before the command is: tintmill-cli's own (--help, --version), one that
// belongs after a command, or none at all.
std::optional<std::string> MisplacedOption(const CLI::App& app, const std::vector<std::string>& args) {
  // Needs a first argument, which the caller has checked to begin with a dash. --blend=alpha is
  // cut to --blend; without an equals sign find gives npos and the whole argument is kept.
  const std::string name = args[0].substr(0, args[0].find('='));
  // The program's own options are left for CLI11 to handle, so nothing is returned for them.
  if (app.get_option_no_throw(name) != nullptr) return std::nullopt;
  // The example names the command given later on the line, else the first that takes it.
  std::vector<const CLI::App*> commands = app.get_subcommands({});
  // For --blend alpha tranmap x.lmp this moves tranmap to the front. Otherwise the example would
  // name export, the first command that takes --blend. The partition is stable, so the remaining
  // commands keep their order.
  std::stable_partition(commands.begin(), commands.end(), [&args](const CLI::App* command) {
    return std::find(args.begin(), args.end(), command->get_name()) != args.end();
  });
  for (const CLI::App* command : commands) {
    if (command->get_option_no_throw(name) != nullptr)
      return Escaped(name) + " comes after the command and its OUT (tintmill-cli " + command->get_name() +
             (command->get_name() == "remap" ? " IN OUT " : " OUT ") + Escaped(name) + " ...); the commands are " +
             CommandNames(app);
  }
  return "unknown option '" + Escaped(name) + "'; the commands are " + CommandNames(app) +
         ", each followed by its OUT and options";
}

// A usage error ends by saying where to look.
CommandLine UsageError(std::string text) {
  // Starts from an empty CommandLine, so settings already applied before the mistake was found do
  // not reach the caller.
  CommandLine result;
  result.action = Action::UsageError;
  result.text = std::move(text) + kUsageHint;
  return result;
}

// CLI11's message, one line: the values it quotes (arguments, or our validators' words on
// them) shown escaped, so that no argument can forge a line of its own.
std::string OneLine(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  // Trailing line ends are cut off before this step, so that escaping does not turn the message's
  // own final line break into visible characters.
  return Escaped(text);
}

// An option's value in the merged settings, and whether a settings file gave it.
struct Setting {
  // Points into the constant option table, so copies of a Setting may be moved and sorted freely.
  // The pointer also serves as the sort key.
  const OptionRow* row;
  GivenValue value;
  bool fromFile = false;
};

// The settings of one command: the command line's options and the file's that it leaves open.
class Merged {
 public:
  // The path is used only to word messages, and stays empty when no settings file was given; About
  // then has no setting from a file and does not use it.
  explicit Merged(std::filesystem::path file) : file_(std::move(file)) {}
  std::vector<Setting> settings;  // in the rows' order

  // The pointer leads into the settings vector, so it must not be kept across a push_back or a
  // sort.
  const Setting* Find(std::string_view name) const {
    for (const Setting& s : settings)
      if (s.row->name == name) return &s;
    return nullptr;
  }
  bool Has(std::string_view name) const { return Find(name) != nullptr; }
  // False both for an option given on the command line and for one not given at all; ask Has to
  // tell the two apart.
  bool FromFile(std::string_view name) const {
    const Setting* s = Find(name);
    return s != nullptr && s->fromFile;
  }
  // A usage error about option `name`: when its value came from the settings file, the
  // message names the file and the key.
  std::string About(std::string_view name, const std::string& text) const {
    // For --linear from a file s.json the text is preceded by s.json: key "linear":, the key being
    // the name without its two dashes. For an option typed by the user the text stands as it is.
    if (!FromFile(name)) return text;
    return EscapedPath(file_) + ": key \"" + std::string(name.substr(2)) + "\": " + text;
  }

 private:
  std::filesystem::path file_;
};

// The file's settings that the command takes and the command line leaves open, checked.
Result AddFileSettings(const std::vector<FileSetting>& file, const std::filesystem::path& path, unsigned bit,
                       const CLI::App& command, Merged& merged) {
  // --base- is not an option but stands for all base palette rows, so it is answered by looking at
  // each. Any other name goes to CLI11's count, which throws for a name the command does not have;
  // a row's replacedBy must therefore be an option of every command that takes the row.
  const auto given = [&](std::string_view name) {
    if (name == "--base-") {
      for (const OptionRow& row : OptionRows())
        if (row.replacedBy == "--base-" && command.count(std::string(row.name)) > 0) return true;
      return false;
    }
    return command.count(std::string(name)) > 0;
  };
  for (const FileSetting& setting : file) {
    const OptionRow* row = RowNamed("--" + setting.key, bit);
    if (row == nullptr || row->key == KeyType::None) continue;  // left for the commands that take it
    // The command line wins in two ways: by giving the same option, or one that replaces it. With
    // base-bmp in the file and --base-png typed, the file's palette is dropped here and
    // BaseConflict sees a single one.
    if (given(row->name) || (!row->replacedBy.empty() && given(row->replacedBy))) continue;
    // File values have not been through CLI11's validators, so the same check runs here. The apply
    // functions dereference their parsers' results and depend on it.
    for (const std::string& text : setting.value.texts) {
      if (const auto problem = ValueProblem(row->kind, text))
        return Failure{EscapedPath(path) + ": key \"" + setting.key +
                       "\": " + Escaped(std::string(row->name) + ": " + *problem)};
    }
    merged.settings.push_back({row, setting.value, true});
  }
  // The file's settings were appended after the typed ones. Sorting by row pointer, valid since
  // all rows lie in one array, brings back the table's order, so the rows are applied, and the
  // first failure chosen, the same way wherever a value came from.
  std::stable_sort(merged.settings.begin(), merged.settings.end(),
                   [](const Setting& a, const Setting& b) { return a.row < b.row; });
  return {};
}

// One line naming the base palettes given when there is more than one.
std::optional<std::string> BaseConflict(const Merged& merged) {
  std::vector<std::string> given;
  std::string_view last;
  for (const Setting& s : merged.settings) {
    if (s.row->replacedBy != "--base-") continue;
    given.emplace_back(s.row->name);
    // Picks the option the message is pinned to, with preference for one from the settings file,
    // so that the file gets named. With base-bmp and base-gpl both in the file, the message lists
    // both and points at the key base-gpl.
    if (s.fromFile || last.empty() || !merged.FromFile(last)) last = s.row->name;
  }
  if (given.size() < 2) return std::nullopt;
  return merged.About(last, Listed(given) + " cannot be used together: give one base palette");
}

// The usage rules, checked once on the merged settings; `result` then holds the whole command.
std::optional<std::string> Settle(const Merged& merged, unsigned bit, CommandLine& result) {
  // Must come before the rows are applied: every base option writes the same field, so afterwards
  // the conflict could no longer be seen.
  if (const auto conflict = BaseConflict(merged)) return conflict;
  // The first failure is held back while the remaining rows are applied, so the rules just below,
  // which look at the whole set of options, get to speak first.
  std::optional<std::string> applyFailure;
  for (const Setting& s : merged.settings) {
    const Result applied = s.row->apply(s.value, result);
    if (!applied.ok() && !applyFailure) applyFailure = merged.About(s.row->name, applied.error());
  }
  ExportOptions& options = result.options;
  if (options.Exclude.all()) return merged.About("--exclude", "--exclude: leaves no entry of the palette to choose");
  // The tranmap command builds the table even when no option shapes it, so the settings are made
  // here with their defaults.
  if (bit == kTranMapBit && !options.TranMap) options.TranMap.emplace();
  // A table without --tranmap can only have been made by --blend or --linear, as no other row of
  // these two commands creates one. That is why --linear can be named when --blend is absent.
  if ((bit == kExportBit || bit == kRenderBit) && !merged.Has("--tranmap") && options.TranMap) {
    const char* shaping = merged.Has("--blend") ? "--blend" : "--linear";
    return merged.About(shaping, std::string(shaping) + " shapes the TRANMAP of --tranmap P; give --tranmap too");
  }
  // Tested after all rows are applied, so it sees the final blend whichever of --linear and
  // --blend came first.
  if (options.TranMap && options.TranMap->Linear && options.TranMap->Kind == Blend::Boom)
    return merged.About("--linear",
                        "--linear applies to --blend alpha or additive; the boom table is the engines' own");
  if (applyFailure) return applyFailure;

  const bool toStandardOutput = options.Out == "-";
  if (bit == kTranMapBit) {
    const bool wad = HasExtension(options.Out, ".wad");
    if (!toStandardOutput && !wad && !HasExtension(options.Out, ".lmp"))
      return EscapedPath(options.Out) + ": a table is written as .lmp (raw) or .wad (a PWAD)";
    // Only a .wad has a place for the name. A typed --lump-name is refused, but one from a
    // settings file is set back to the default: its save function writes the name in every case,
    // so its presence in a file does not show that anyone asked for it.
    if (!wad && merged.Has("--lump-name")) {
      // A settings file's lump name is for a .wad; the table alone has none.
      if (!merged.FromFile("--lump-name"))
        return "--lump-name names the lump in a .wad; a .lmp or - holds the table alone";
      options.TranMapLump = "TRANMAP";
    }
  }
  if (bit == kRenderBit && !toStandardOutput && !HasExtension(options.Out, ".png"))
    return EscapedPath(options.Out) + ": a sheet is written as PNG, so its name must end in .png";
  if (bit == kPaletteBit) {
    // A format from a settings file counts only for OUT -. With OUT a.gpl and format pal in the
    // file this is false, which agrees with toStandardOutput and raises no error; a typed --format
    // pal makes it true, and the mismatch below is reported.
    const bool formatGiven = merged.Has("--format") && (toStandardOutput || !merged.FromFile("--format"));
    if (toStandardOutput != formatGiven)
      return toStandardOutput ? "OUT - needs --format pal, gpl or act"
                              : "--format is only for OUT -: a file's extension names its format";
    // Overwrites what the --format row may have stored from a settings file, so the extension
    // decides for a named file.
    if (!toStandardOutput) result.paletteFormat = PaletteFormatOf(options.Out);
    if (!result.paletteFormat) return EscapedPath(options.Out) + ": a palette file must end in .pal, .gpl or .act";
  }
  if (bit == kRemapBit) {
    // IN is checked before it is compared with OUT, because the next message tells the user to
    // match IN's extension.
    if (!IsModName(options.In))
      return "IN " + EscapedPath(options.In) + ": a mod to remap is a .wad or .pk3 (.zip) file";
    if (!SameKindOfMod(options.In, options.Out))
      return "OUT " + EscapedPath(options.Out) + ": OUT must be a " + OutputExtension(options.In) + " file like IN";
    if (options.From && !FromSource(*options.From))
      return "--from " + EscapedPath(*options.From) +
             ": a palette is read as its extension says: .wad, .lmp, .pal, .gpl, .act, .bmp or .png";
  }
  if (bit == kExportBit) {
    // OUT, or --into MOD in its place.
    if (options.Into) {
      // An empty Out means that it was not given: the path validator refuses an empty argument, so
      // the two cases cannot be confused.
      if (!options.Out.empty()) return "--into MOD takes the place of OUT: give one of them";
      if (!IsModName(*options.Into))
        return "--into " + EscapedPath(*options.Into) + ": a mod is a .wad or .pk3 (.zip) file";
    } else if (options.Out.empty()) {
      return "OUT is required (or --into MOD)";
    }
  }
  return std::nullopt;
}

}  // namespace

// With a null read function the name given to --settings is still recorded in the result, but the
// file is not opened and adds nothing.
CommandLine ParseCommandLine(const std::vector<std::string>& args, SettingsReader read) {
  CLI::App app("Builds DOOM's PLAYPAL and COLORMAP lumps and writes them into a PWAD, a PNG sheet or a palette file.",
               "tintmill-cli");
  app.footer(Footer());
  app.set_version_flag("--version", std::string("tintmill-cli ") + TINTMILL_VERSION);
  CLI::App& exportCommand = *app.add_subcommand("export", "build the lumps and write OUT");
  CLI::App& renderCommand = *app.add_subcommand(
      "render", "build the lumps and draw them into the PNG sheet OUT: the 14 palettes of PLAYPAL, the 34 colour maps "
                "of COLORMAP drawn in the base palette, and the settings that made them");
  CLI::App& paletteCommand =
      *app.add_subcommand("palette",
                          "build the lumps and write one palette of PLAYPAL as OUT, in the format its extension names "
                          "(.pal, .gpl or .act, in any letter case)");
  CLI::App& tranMapCommand = *app.add_subcommand(
      "tranmap", "build the lumps and write the translucency table of the base palette as OUT: for each background "
                 "and foreground colour (entry background x 256 + foreground, as the engines read it) the entry "
                 "that shows the foreground drawn over the background");
  CLI::App& remapCommand = *app.add_subcommand(
      "remap", "rewrite the WAD or PK3 IN as OUT with every picture and flat remapped from the palette it was drawn "
               "for (--from) to the base palette, each pixel to the entry nearest its old colour, and the tables "
               "built from the base palette in it; every other byte is copied");
  std::string out, in;
  // Sized once, one slot for each row. CLI11 keeps references into this vector and into out and
  // in, so it must not grow after the first Describe and must live until parsing is done.
  std::vector<RawValue> raw(OptionRows().size());
  Describe(exportCommand, kExportBit, out, raw);
  Describe(renderCommand, kRenderBit, out, raw);
  Describe(paletteCommand, kPaletteBit, out, raw);
  Describe(tranMapCommand, kTranMapBit, out, raw);
  Describe(remapCommand, kRemapBit, out, raw, &in);
  app.require_subcommand(1, 1);

  // This check and the two after it run ahead of CLI11 to give messages that list the commands. An
  // empty first argument matches neither of those two and is left to CLI11.
  if (args.empty()) return UsageError("a command is required: " + CommandNames(app));
  if (!args[0].empty() && args[0][0] != '-' && !HasCommand(app, args[0]))
    return UsageError("unknown command '" + Escaped(args[0]) + "'; the commands are " + CommandNames(app));
  if (!args[0].empty() && args[0][0] == '-') {
    if (const auto misplaced = MisplacedOption(app, args)) return UsageError(*misplaced);
  }

  CommandLine result;
  std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them last first
  // The help and version requests are exceptions derived from CLI::Error, so their handlers must
  // stand before the general one, or asking for help would be reported as a mistake.
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    result.action = Action::Help;
    result.text = app.help("", CLI::AppFormatMode::All);
    return result;
  } catch (const CLI::CallForAllHelp&) {
    result.action = Action::Help;
    result.text = app.help("", CLI::AppFormatMode::All);
    return result;
  } catch (const CLI::CallForVersion& version) {
    result.action = Action::Version;
    result.text = std::string(version.what()) + "\n";
    return result;
  } catch (const CLI::Error& error) {
    const std::string text = OneLine(error.what());
    return UsageError(text.empty() ? "invalid command line" : text);
  }
  // Parsing has succeeded with exactly one subcommand, so if none of the four named here was
  // parsed it was export.
  const unsigned bit = renderCommand.parsed()    ? kRenderBit
                       : paletteCommand.parsed() ? kPaletteBit
                       : tranMapCommand.parsed() ? kTranMapBit
                       : remapCommand.parsed()   ? kRemapBit
                                                 : kExportBit;
  const CLI::App& command = bit == kRenderBit    ? renderCommand
                            : bit == kPaletteBit ? paletteCommand
                            : bit == kTranMapBit ? tranMapCommand
                            : bit == kRemapBit   ? remapCommand
                                                 : exportCommand;
  // The command line's options, then a settings file's.
  const auto rows = OptionRows();
  const OptionRow* settingsRow = RowNamed("--settings", bit);
  // The distance of the row from the start of the table is the index of its raw slot. The row
  // exists for every command, since --settings is taken by all of them.
  const std::optional<std::filesystem::path> settingsFile =
      command.count("--settings") > 0 ? std::optional<std::filesystem::path>(raw[settingsRow - rows.data()].text)
                                      : std::nullopt;
  Merged merged(settingsFile.value_or(std::filesystem::path()));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const OptionRow& row = rows[i];
    // The bit is tested first because count throws for an option the command does not have. An
    // option that was not given is skipped, which leaves its key open to the settings file.
    if ((row.commands & bit) == 0 || command.count(std::string(row.name)) == 0) continue;
    GivenValue value;
    value.flag = raw[i].flag;
    if (row.kind == ValueKind::ColourMap) value.texts = raw[i].texts;
    else if (row.kind != ValueKind::Flag) value.texts = {raw[i].text};
    merged.settings.push_back({&row, std::move(value), false});
  }
  if (settingsFile && read != nullptr) {
    const auto content = read(*settingsFile);
    if (!content.ok()) {
      // A file that cannot be read is a failure of the run, not of the command's wording, so it
      // gets its own action and no usage hint. Faults in what the file says are usage errors, as
      // below.
      result.action = Action::Failed;
      result.text = content.error();
      return result;
    }
    const auto file = ReadSettings(*settingsFile, *content);
    if (!file.ok()) return UsageError(file.error());
    const Result added = AddFileSettings(*file, *settingsFile, bit, command, merged);
    if (!added.ok()) return UsageError(added.error());
  }
  // Set before Settle, whose rules on extensions and on OUT against --into read them.
  result.options.Out = out;
  result.options.In = in;
  if (const auto problem = Settle(merged, bit, result)) return UsageError(*problem);
  // The action is set last, so a result carries a command's action only once every rule has
  // passed.
  result.action = bit == kRenderBit    ? Action::Render
                  : bit == kPaletteBit ? Action::Palette
                  : bit == kTranMapBit ? Action::TranMap
                  : bit == kRemapBit   ? Action::Remap
                                       : Action::Export;
  return result;
}

}  // namespace tintmill::cli
