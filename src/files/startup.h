// The console phase of the start-up: the companion files, the data file, the picture test.
#pragma once

#include <filesystem>
#include <string_view>

#include "files/console.h"
#include "workspace/workspace.h"

namespace tintmill {

inline constexpr char kIntroFileName[] = "tintmill.txt";
inline constexpr char kHelpFileName[] = "tintmill.doc";
inline constexpr char kPictureFileName[] = "tintmill.pic";

// Returns the file's path when `name` is a file in the console's directory (letter case
// disregarded); otherwise prints the missing-file line and throws ConsoleStop.
std::filesystem::path RequireFile(std::string_view name, Console& console);

// Tests the required files, reads tintmill.dat into the workspace with its progress dots,
// and sets PreviewsAvailable from the presence of tintmill.pic (waiting for a key when it
// is missing). Throws ConsoleStop after printing the line of a stop.
void LoadDataFile(Workspace& workspace, Console& console);

// The console phase's mouse stop: `mousePresent` is what the mouse driver's reset
// (function 0) reported. Without a mouse prints the line and throws ConsoleStop.
void RequireMouse(bool mousePresent, Console& console);

// SetSwatchAttributes (workspace.h), then LoadDataFile.
void InitWorkspace(Workspace& workspace, Console& console);

}  // namespace tintmill
