/*
 * Reads a settings file into typed option values and writes a command's settings back as such a
 * file. On reading, ReadSettingsFile fetches the bytes, ObjectReader collects the top-level keys
 * as FileValues, and ReadSettings checks each against the type its option declares. On writing,
 * SettingsText resolves the options in a fresh Workspace and asks each row of the option table for
 * its value. Both directions go through OptionRows and KeyOf, so the option table alone decides
 * which keys exist.
 */
#include "cli/settings_file.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "builders/panel_defaults.h"
#include "cli/export.h"
#include "cli/input_file.h"
#include "files/message_text.h"

namespace tintmill::cli {
namespace {

using Json = nlohmann::json;

constexpr char kVersionKey[] = "tintmill-settings";

// A value of the settings object, as far as a key can use it.
struct FileValue {
  // Integer and Other are kept apart so that 1.0, or a number too big for 64 bits, which the
  // parser delivers as a float, is refused where an integer is wanted.
  enum Kind { Null, Flag, Integer, Other, Text, Array, Object };
  explicit FileValue(Kind k = Null) : kind(k) {}
  Kind kind;
  std::string text;                // Integer, Other (a number that is no integer): as written; Text: the string
  bool flag = false;               // Flag
  std::vector<std::string> items;  // Array: its strings
  bool onlyStrings = true;         // Array: every item a string
};

// Reads the top-level object's keys and values without building the document: a value
// nested deeper than an array of strings is known only by its kind, so no depth of nesting
// costs more than its bytes, and a repeated key is found as it comes.
class ObjectReader : public nlohmann::json_sax<Json> {
 public:
  // The map sorts the keys, which gives ReadSettings its order, and its nodes do not move on
  // insertion, so `current_` stays valid while further keys are added.
  std::map<std::string, FileValue> values;
  std::string repeated;  // the first key given twice
  bool notObject = false;

  bool null() override { return Scalar(FileValue(FileValue::Null)); }
  bool boolean(bool value) override {
    FileValue v(FileValue::Flag);
    v.flag = value;
    return Scalar(std::move(v));
  }
  bool number_integer(number_integer_t value) override { return Number(FileValue::Integer, std::to_string(value)); }
  bool number_unsigned(number_unsigned_t value) override { return Number(FileValue::Integer, std::to_string(value)); }
  bool number_float(number_float_t, const string_t& written) override { return Number(FileValue::Other, written); }
  bool string(string_t& value) override {
    // Depth 2 with an Array as the current value means a direct item of a top-level key's array.
    // Strings deeper down, or inside a nested object, fall through to Scalar, which drops them.
    if (depth_ == 2 && current_->kind == FileValue::Array) {
      current_->items.push_back(value);
      return true;
    }
    FileValue v(FileValue::Text);
    v.text = value;
    return Scalar(std::move(v));
  }
  bool binary(binary_t&) override { return Scalar(FileValue(FileValue::Other)); }
  bool start_object(std::size_t) override { return Open(FileValue::Object); }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(FileValue::Array); }
  bool end_array() override { return Close(); }
  bool key(string_t& name) override {
    // Keys of nested objects are ignored, so only a repeat at the top level counts as one.
    if (depth_ != 1) return true;
    const auto [at, added] = values.try_emplace(name);
    if (!added) {
      repeated = name;
      // Returning false makes the parser stop, and sax_parse then returns false just as for a
      // syntax error; `repeated` is what tells the two apart.
      return false;
    }
    current_ = &at->second;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  bool Number(FileValue::Kind kind, std::string written) {
    FileValue v(kind);
    v.text = std::move(written);
    return Scalar(std::move(v));
  }
  // A value that is not an array or object: the key's, or an item of its array.
  bool Scalar(FileValue value) {
    // Depth 0 means the whole document is a bare value such as 5, not an object.
    if (depth_ == 0) {
      notObject = true;
      return false;
    }
    if (depth_ == 1) *current_ = std::move(value);
    // Strings in an array are taken before they get here, so a scalar arriving at this depth is of
    // another type and spoils the list.
    if (depth_ == 2 && current_->kind == FileValue::Array) current_->onlyStrings = false;
    return true;
  }
  bool Open(FileValue::Kind kind) {
    if (depth_ == 0 && kind != FileValue::Object) {
      notObject = true;
      return false;
    }
    // The key's value is set before the depth grows, so that items read next find `current_`
    // already marked as an Array. For {"a": ["x"]} the depth goes 1, 2 and back to 1, and "x" is
    // met at 2.
    if (depth_ == 1) *current_ = FileValue(kind);
    if (depth_ == 2 && current_->kind == FileValue::Array) current_->onlyStrings = false;
    ++depth_;
    return true;
  }
  bool Close() {
    --depth_;
    return true;
  }
  // Counts the objects and arrays now open: 1 is directly inside the top-level object. `current_`
  // is set by the first key there, before a value can need it.
  int depth_ = 0;
  FileValue* current_ = nullptr;
};

const char* TypeText(KeyType type) {
  switch (type) {
    case KeyType::Text: return "a string";
    case KeyType::Number: return "an integer";
    case KeyType::NumberOrText: return "an integer or a string";
    case KeyType::Flag: return "true or false";
    case KeyType::TextList: return "a list of strings";
    case KeyType::None: break;
  }
  return "a value";
}

// An empty array passes as a TextList, because `onlyStrings` starts out true and only an item of
// another type clears it.
bool HasType(const FileValue& value, KeyType type) {
  switch (type) {
    case KeyType::Text: return value.kind == FileValue::Text;
    case KeyType::Number: return value.kind == FileValue::Integer;
    case KeyType::NumberOrText: return value.kind == FileValue::Integer || value.kind == FileValue::Text;
    case KeyType::Flag: return value.kind == FileValue::Flag;
    case KeyType::TextList: return value.kind == FileValue::Array && value.onlyStrings;
    case KeyType::None: break;
  }
  return false;
}

// A value as a message shows it: a number as written, true, false or null, a string quoted
// and cut to 40 bytes, an array or object by its kind alone.
std::string ValueText(const FileValue& value) {
  std::string text;
  switch (value.kind) {
    case FileValue::Null: text = "null"; break;
    case FileValue::Flag: text = value.flag ? "true" : "false"; break;
    case FileValue::Integer:
    case FileValue::Other: text = value.text; break;
    // Dumping as JSON adds the quotes and escapes. The replace handler matters because the default
    // one throws on text that is not valid UTF-8.
    case FileValue::Text: text = Json(value.text).dump(-1, ' ', false, Json::error_handler_t::replace); break;
    case FileValue::Array: return "an array";
    case FileValue::Object: return "an object";
  }
  constexpr std::size_t kShown = 40;
  if (text.size() > kShown) text = text.substr(0, kShown) + "...";
  return Escaped(text);
}

// The settings-file type of `key`: the one its options share, or None when no option has it.
KeyType TypeOfKey(const std::string& key) {
  // Options can share a key; the first row with a type answers for them all.
  for (const OptionRow& row : OptionRows())
    if (row.key != KeyType::None && KeyOf(row) == key) return row.key;
  return KeyType::None;
}

std::string Where(const std::filesystem::path& file) { return EscapedPath(file) + ": "; }

// Drops the messages, since SettingsText wants only the resulting Workspace.
struct NoErrors : ErrorReporter {
  void CodeError(std::string_view) override {}
};

Json JsonOf(const SavedValue& value) {
  // Parentheses are deliberate: with braces, nlohmann's list constructor could wrap the value in a
  // one-item array.
  return std::visit([](const auto& v) { return Json(v); }, value);
}

}  // namespace

Expected<std::vector<std::uint8_t>> ReadSettingsFile(const std::filesystem::path& file) {
  FileSource bytes(file);
  if (!bytes.opened()) return Failure{Where(file) + OpenProblem(bytes)};
  constexpr std::uint64_t kMaxSize = 1 << 20;
  // The size is tested before reading, so an oversized file is never loaded; one of exactly
  // 1048576 bytes is still accepted.
  if (bytes.Size() > kMaxSize) return Failure{Where(file) + "too large for a settings file (over 1 MiB)"};
  auto content = bytes.Read(0, bytes.Size());
  if (!content) return Failure{Where(file) + (bytes.error().empty() ? "could not be read" : bytes.error())};
  return std::move(*content);
}

Expected<std::vector<FileSetting>> ReadSettings(const std::filesystem::path& file,
                                                const std::vector<std::uint8_t>& content) {
  ObjectReader reader;
  const bool parsed = Json::sax_parse(content.begin(), content.end(), &reader);
  // These two tests come before the one on `parsed`, because the reader stops the parse in both
  // cases and the user would otherwise be told only that the JSON is not valid.
  if (!reader.repeated.empty())
    return Failure{Where(file) + "key \"" + Escaped(reader.repeated) + "\" is given twice; give each key once"};
  if (reader.notObject) return Failure{Where(file) + "a settings file holds one JSON object"};
  if (!parsed) return Failure{Where(file) + "not valid JSON"};
  const auto version = reader.values.find(kVersionKey);
  if (version == reader.values.end())
    return Failure{Where(file) + "key \"" + kVersionKey + "\" is missing: it gives the settings file's version, " +
                   std::to_string(kSettingsVersion)};
  // The version must be the integer itself: the string "1" and the number 1.0 are both refused.
  if (version->second.kind != FileValue::Integer || version->second.text != std::to_string(kSettingsVersion))
    return Failure{Where(file) + "key \"" + kVersionKey + "\": this tintmill-cli reads version " +
                   std::to_string(kSettingsVersion) + ", got " + ValueText(version->second)};
  std::vector<FileSetting> settings;
  for (const auto& [name, value] : reader.values) {
    if (name == kVersionKey) continue;
    const KeyType type = TypeOfKey(name);
    if (type == KeyType::None) return Failure{Where(file) + "unknown key \"" + Escaped(name) + "\""};
    // The name is shown unescaped here because it has just matched an option's key.
    if (!HasType(value, type))
      return Failure{Where(file) + "key \"" + name + "\": expected " + TypeText(type) + ", got " + ValueText(value)};
    FileSetting setting{name, {}};
    // A flag fills `flag`; everything else goes into `texts`, a number as its digits, so 40
    // becomes the one text "40".
    if (type == KeyType::Flag) setting.value.flag = value.flag;
    else if (type == KeyType::TextList) setting.value.texts = value.items;
    else setting.value.texts = {value.text};
    settings.push_back(std::move(setting));
  }
  return settings;
}

Expected<std::string> SettingsText(const CommandLine& command) {
  auto ws = std::make_unique<Workspace>();
  NoErrors errors;
  // Defaults go in first so that the options overwrite them; the other way round would lose the
  // user's choices.
  ApplyPanelDefaults(*ws, errors);
  ApplyOptions(command.options, *ws, errors);
  const SavedState state{command, *ws};
  const unsigned bit = CommandBitOf(command.action);

  Json json = Json::object();
  json[kVersionKey] = kSettingsVersion;
  for (const OptionRow& row : OptionRows()) {
    // Rows are skipped when the option belongs to another command or has no way to be saved.
    if ((row.commands & bit) == 0 || row.save == nullptr) continue;
    const auto value = row.save(state);
    // An option with no value to save leaves its key out rather than writing null, which no option
    // type accepts on reading.
    if (!value) continue;
    const std::string key(KeyOf(row));
    // JSON text is UTF-8; a Linux name may be any bytes.
    if (row.kind == ValueKind::Path && !IsUtf8(std::get<std::string>(*value)))
      return Failure{std::string(row.name) + " " + EscapedPath(std::get<std::string>(*value)) +
                     ": a name that is not UTF-8 text cannot be saved in a settings file"};
    json[key] = JsonOf(*value);
  }
  // With its default error handling, dump throws on a string that is not UTF-8, which is why paths
  // are tested above.
  return json.dump(2) + "\n";
}

}  // namespace tintmill::cli
