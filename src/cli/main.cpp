// tintmill-cli: builds PLAYPAL and COLORMAP as the program does and writes them into a PWAD,
// draws them into a PNG sheet, or writes one palette for image editors.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/export.h"
#include "cli/options.h"
#include "cli/palette_command.h"
#include "cli/progress_line.h"
#include "cli/remap_command.h"
#include "cli/render_command.h"
#include "cli/settings_file.h"
#include "cli/standard_output.h"
#include "cli/tranmap_command.h"
#include "files/interruption.h"
#include "files/message_text.h"
#include "files/safe_write.h"
#include "files/shipped_dirs.h"

namespace {

constexpr char kOutOfMemory[] = "tintmill-cli: out of memory\n";

// Memory can also run out before main, while the libraries set themselves up, or while an
// exception is being made; std::terminate then ends the process as main would.
[[noreturn]] void OnTerminate() {
  bool outOfMemory = true;  // no exception at all: making one failed
  if (const std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::bad_alloc&) {
    } catch (...) {
      outOfMemory = false;
    }
  }
  if (!outOfMemory) std::abort();
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, kOutOfMemory, sizeof kOutOfMemory - 1);
  ::_exit(tintmill::cli::kExitFailed);
}

struct TerminateHandler {
  TerminateHandler() { std::set_terminate(OnTerminate); }
};
// Before every other static object, the libraries' included.
__attribute__((init_priority(101))) const TerminateHandler kTerminateHandler;

int Run(int argc, char** argv) {
  using namespace tintmill::cli;
  const std::vector<std::string> args(argv + 1, argv + argc);
  const CommandLine command = ParseCommandLine(args, ReadSettingsFile);
  const std::optional<std::filesystem::path> settingsInput = command.settingsFile;
  switch (command.action) {
    case Action::Help:
    case Action::Version: std::fputs(command.text.c_str(), stdout); return kExitOk;
    case Action::UsageError: std::fprintf(stderr, "tintmill-cli: %s\n", command.text.c_str()); return kExitUsage;
    case Action::Failed: std::fprintf(stderr, "tintmill-cli: %s\n", command.text.c_str()); return kExitFailed;
    case Action::Export:
    case Action::Render:
    case Action::Palette:
    case Action::TranMap:
    case Action::Remap: break;
  }
  // The current folder first, then the shipped data: installed beside this program or where
  // this build installs it, else the source tree's.
  std::vector<std::filesystem::path> dataDirs = {"."};
  for (const std::filesystem::path& dir : tintmill::ShippedDataDirs()) dataDirs.push_back(dir);
  if (const auto refused = RefuseTerminal(command.options.Out, isatty(STDOUT_FILENO) == 1)) {
    std::fprintf(stderr, "tintmill-cli: %s%s\n", refused->c_str(), kUsageHint);
    return kExitUsage;
  }
  // An output that would replace what the command reads is a usage error, found before any work.
  auto outputs = command.action == Action::Export ? OutputsOf(command.options)
                                                  : std::vector<NamedOutput>{{"OUT", command.options.Out}};
  if (command.saveSettings) outputs.push_back({"--save-settings", *command.saveSettings});
  auto refusal = RefusedOutputs(command.options, dataDirs, outputs, settingsInput);
  if (!refusal && command.action == Action::Remap) refusal = RemapRefusal(command.options);
  if (refusal) {
    std::fprintf(stderr, "tintmill-cli: %s%s\n", refusal->c_str(), kUsageHint);
    return kExitUsage;
  }
  // The saved settings are one more file of the command's all-or-nothing set.
  std::string settingsText;
  std::vector<tintmill::PlannedFile> alongside;
  if (command.saveSettings) {
    auto text = SettingsText(command);
    if (!text.ok()) {
      std::fprintf(stderr, "tintmill-cli: %s; nothing was written%s\n", text.error().c_str(), kUsageHint);
      return kExitUsage;
    }
    settingsText = std::move(*text);
    if (*command.saveSettings != "-")
      alongside.push_back(
          {*command.saveSettings, std::vector<std::uint8_t>(settingsText.begin(), settingsText.end()), {}});
  }
  // Long work shows how far it has gone, on a terminal only.
  ProgressLine progress(std::cerr, isatty(STDERR_FILENO) == 1 && !command.options.Quiet);
  const ExportResult result =
      command.action == Action::Render ? RunRender(command.options, dataDirs, alongside, &progress)
      : command.action == Action::Palette
          ? RunPaletteExport(command.options, command.palette, dataDirs, command.paletteFormat, alongside)
      : command.action == Action::TranMap ? RunTranMap(command.options, dataDirs, alongside)
      : command.action == Action::Remap   ? RunRemap(command.options, dataDirs, alongside)
                                          : RunExport(command.options, dataDirs, alongside, &progress);
  progress.Clear();
  if (!result.ok()) {
    std::fprintf(stderr, "tintmill-cli: %s\n", result.error().c_str());
    return kExitFailed;
  }
  if (command.saveSettings && *command.saveSettings == "-") {
    // "-" writes the settings to standard output (OUT is then a file: "-" twice is refused).
    if (std::fputs(settingsText.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
      std::fputs("tintmill-cli: --save-settings -: could not write to standard output\n", stderr);
      return kExitFailed;
    }
  }
  if (!command.options.Quiet) {
    if (!result->note.empty()) std::fprintf(stderr, "tintmill-cli: note: %s\n", result->note.c_str());
    if (!result->warning.empty()) std::fprintf(stderr, "tintmill-cli: warning: %s\n", result->warning.c_str());
    for (const std::string& warning : result->leftWarnings)
      std::fprintf(stderr, "tintmill-cli: warning: %s\n", warning.c_str());
    if (!result->summary.empty()) std::fprintf(stderr, "tintmill-cli: %s\n", result->summary.c_str());
  }
  return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  // Ctrl+C, a kill or a hang-up: a write under way is finished or rolled back first.
  tintmill::CatchTerminationSignals();
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  // Memory ran out: nothing was written, as every write is all or nothing.
  std::fputs(kOutOfMemory, stderr);
  return tintmill::cli::kExitFailed;
}
