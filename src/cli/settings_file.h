// Settings files: every option of a command in one JSON object, read with --settings FILE
// (options on the command line win) and written with --save-settings FILE.
//
//   { "tintmill-settings": 1, "damage": "normal", "distance": "#102040", "match": "ciede2000", ... }
//
// Each key is an option's name without its dashes, holding what the option would take:
// a string (paths, names, colours, entry lists), an integer (numbers), true or false (a
// flag), or a list of strings (--colormap). Keys of options a command does not have are
// left for the commands that have them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/option_table.h"
#include "cli/options.h"
#include "formats/result.h"

namespace tintmill::cli {

inline constexpr int kSettingsVersion = 1;

// The bytes of the settings file `file`. A failure (missing, not a file, unreadable, over
// 1 MiB) names the file and says why, as the other readers do: the work fails.
Expected<std::vector<std::uint8_t>> ReadSettingsFile(const std::filesystem::path& file);

// One key of a settings file and its value as its option takes it: a number as the file
// writes it, a string, a flag, or a list.
struct FileSetting {
  std::string key;
  GivenValue value;
};

// The settings of `content`, read from `file`: one JSON object of this version, whose every
// key is an option's, given once, holding a value of its option's type; in the order of
// their keys. A failure is a usage error's text, naming the file and the key.
Expected<std::vector<FileSetting>> ReadSettings(const std::filesystem::path& file,
                                                const std::vector<std::uint8_t>& content);

// The settings the command used, resolved as the tables were built from them (the range's
// ends after --range, --light, --dark and --reverse), as a settings file's text. A path that
// is not UTF-8 (JSON text is; a Linux name may be any bytes) fails, naming its option.
Expected<std::string> SettingsText(const CommandLine& command);

}  // namespace tintmill::cli
