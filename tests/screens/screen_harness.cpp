/*
 * Saves the machine's screen as a PNG named after the caller's text when TINTMILL_SCREENSHOTS is
 * set; otherwise does nothing.
 */
#include "screen_harness.h"

#include <cstdlib>

#include "platform/headless/png_writer.h"

namespace tintmill::test {

void MaybeWriteScreenshot(const platform::Machine& machine, const std::string& name) {
  if (const char* dir = std::getenv("TINTMILL_SCREENSHOTS"))
    platform::WritePng(machine, std::string(dir) + "/" + name + ".png");
}

}  // namespace tintmill::test
