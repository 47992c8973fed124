// Outputs that must not be written: the files the command itself reads, or two outputs
// that are one file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/base_source.h"

namespace tintmill::cli {

// An output and the option that names it ("OUT", "--lumps").
struct NamedOutput {
  std::string option;
  std::filesystem::path path;
};

// One line naming the option when an output would replace the data file `dataFile`,
// another of the program's files beside it, the base-palette input or the settings file
// read (which only --save-settings may rewrite, with the settings it read and more), or
// when two outputs are one file; else nothing.
std::optional<std::string> RefusedOutput(const std::vector<NamedOutput>& outputs, const std::filesystem::path& dataFile,
                                         const std::optional<BaseSource>& base,
                                         const std::optional<std::filesystem::path>& settingsInput = std::nullopt);

}  // namespace tintmill::cli
