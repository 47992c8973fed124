// Writes the machine's screen, through the shared renderer, to a PNG file.
#pragma once

#include <string>

#include "platform/machine.h"
#include "platform/render.h"

namespace tintmill::platform {

// Throws std::runtime_error naming the file when it cannot be written.
void WritePng(const Image& image, const std::string& path);
void WritePng(const Machine& machine, const std::string& path);

}  // namespace tintmill::platform
