// The outcome of reading a base palette from an outside file's bytes.
#pragma once

#include <string>

#include "formats/result.h"
#include "workspace/workspace.h"

namespace tintmill {

// A base palette as an outside file gave it.
struct FilePalette {
  BasePalette entries{};  // entry i has the file's colour i and Index i
  int colours = 0;        // how many colours the file gave; the rest are black
};

// A failure's message is "FILE: what is wrong", one line.
using PaletteRead = Expected<FilePalette>;

// Helper for the readers: the failure "FILE: PROBLEM".
Failure PaletteFailed(const std::string& file, const std::string& problem);
void SetEntry(BasePalette& entries, int index, int red, int green, int blue);

// Entries with Index i and all channels 0, ready to be filled.
BasePalette BlackPalette();

}  // namespace tintmill
