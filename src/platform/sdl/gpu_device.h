// Whether the machine has a graphics device OpenGL could use. Without one, OpenGL runs on
// a software rasteriser (Mesa's llvmpipe), whose threads and memory stay once it is loaded,
// so the window takes SDL's own software renderer from the start.
#pragma once

#include <filesystem>

namespace tintmill::platform {

// A DRM render node (dev/dri/renderD*) or NVIDIA's control device (dev/nvidiactl) in the
// device folder `dev`.
bool HasGpuDevice(const std::filesystem::path& dev = "/dev");

}  // namespace tintmill::platform
