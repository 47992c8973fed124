// The outcome of reading a base palette from an outside file.
#pragma once

#include <string>

#include "workspace/workspace.h"

namespace tintmill::cli {

struct PaletteRead {
  bool ok = false;
  BasePalette entries{};  // when ok: entry i has the file's colour i and Index i
  int colours = 0;        // when ok: how many colours the file gave; the rest are black
  std::string error;      // when not ok: "FILE: what is wrong", one line
};

// Helpers for the readers: a failure with its whole message, or with the file and problem.
PaletteRead PaletteError(std::string message);
PaletteRead PaletteFailed(const std::string& file, const std::string& problem);
void SetEntry(BasePalette& entries, int index, int red, int green, int blue);

// Entries with Index i and all channels 0, ready to be filled.
BasePalette BlackPalette();

}  // namespace tintmill::cli
