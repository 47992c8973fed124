// Golden screens: what the machine shows, written out as text and compared whole with a file
// kept in the source tree. A text screen is its 25 rows of characters (UTF-8, through the
// code page) and of foreground and background colours (one hex digit a cell), under a header
// with the cursor, the pointer, the colour registers, the 16 text colours and the font; a
// graphics screen is checksums of its DAC and frame, whole and by bands of 8 pixel rows.
// With TINTMILL_UPDATE_GOLDEN=1 the file is written instead and the comparison passes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/machine.h"

namespace tintmill::test {

std::string ScreenImage(const platform::Machine& machine);

#ifdef TINTMILL_GOLDEN_DIR
// The golden file of that name in the test's own golden/ folder (TINTMILL_GOLDEN_DIR).
inline std::filesystem::path GoldenFile(const std::string& name) {
  return std::filesystem::path(TINTMILL_GOLDEN_DIR) / (name + ".txt");
}
#endif

// Compares the screen with `file`; a mismatch lists each differing line, expected and actual.
::testing::AssertionResult MatchesGolden(const platform::Machine& machine, const std::filesystem::path& file);

}  // namespace tintmill::test
