/*
 * Tests planned outputs one by one against the program's files, the base input, the settings input
 * and the outputs before them, and returns the message for the first clash. It compares paths and
 * writes nothing itself, so "nothing was written" holds only if the caller asks before writing.
 */
#include "cli/output_check.h"

#include "files/kept_files.h"
#include "files/message_text.h"

namespace tintmill::cli {

std::optional<std::string> RefusedOutput(const std::vector<NamedOutput>& outputs, const std::filesystem::path& dataFile,
                                         const std::optional<BaseSource>& base,
                                         const std::optional<std::filesystem::path>& settingsInput) {
  std::vector<std::filesystem::path> inputs;
  if (base) inputs.push_back(base->path);
  const KeptFiles kept = FilesToKeep(dataFile, inputs);
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const NamedOutput& output = outputs[i];
    const std::string named = output.option + " " + EscapedPath(output.path);
    const auto replaced = KeptFileReplaced(kept, output.path);
    // Path equality is by spelling, so this needs the kept list to hand base->path back unchanged.
    const bool isBase = replaced && base && *replaced == base->path;
    // --into rewrites the mod it reads, which may also give the base palette (read first).
    if (replaced && !(isBase && output.option == "--into")) {
      return named + " would replace " + EscapedPath(*replaced) + ", " +
             (isBase ? "the " + std::string(BaseOptionName(base->format)) + " input" : "one of the program's files") +
             "; nothing was written";
    }
    if (settingsInput && output.option != "--save-settings" && SameFile(output.path, *settingsInput))
      return named + " would replace " + EscapedPath(*settingsInput) + ", the --settings input; nothing was written";
    // Looking only at earlier outputs tests each pair once and never an output against itself: i =
    // 2 meets 0 and 1.
    for (std::size_t j = 0; j < i; ++j) {
      if (SameOutput(output.path, outputs[j].path))
        return named + " is the same file as " + (outputs[j].option == output.option ? "" : outputs[j].option + " ") +
               EscapedPath(outputs[j].path) + "; nothing was written";
    }
  }
  return std::nullopt;
}

}  // namespace tintmill::cli
