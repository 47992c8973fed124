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
#include <string_view>
#include <vector>

#include "cli/options.h"
#include "formats/result.h"

namespace tintmill::cli {

inline constexpr int kSettingsVersion = 1;

// The bytes of the settings file `file`. A failure (missing, not a file, unreadable, over
// 1 MiB) names the file and says why, as the other readers do: the work fails.
Expected<std::vector<std::uint8_t>> ReadSettingsFile(const std::filesystem::path& file);

// args (a command line after the program name) with the settings of `content` (read from
// `file`) added where the command line gives no option of its own, and --settings taken out.
// optionNames: the options the command has ("--damage", ...). A failure is a usage error's
// text, naming the file and the key.
Expected<std::vector<std::string>> WithSettings(const std::vector<std::string>& args, const std::filesystem::path& file,
                                                const std::vector<std::uint8_t>& content,
                                                const std::vector<std::string>& optionNames);

// The settings the command used, resolved as the tables were built from them (the range's
// ends after --range, --light, --dark and --reverse), as a settings file's text. A path that
// is not UTF-8 (JSON text is; a Linux name may be any bytes) fails, naming its option.
Expected<std::string> SettingsText(const CommandLine& command);

}  // namespace tintmill::cli
