/*
 * Looks for device nodes by name without opening them; a missing dri folder gives an empty loop,
 * not an exception.
 */
#include "platform/sdl/gpu_device.h"

#include <system_error>

namespace tintmill::platform {

bool HasGpuDevice(const std::filesystem::path& dev) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dev / "dri", ec)) {
    if (entry.path().filename().string().starts_with("renderD")) return true;
  }
  return std::filesystem::exists(dev / "nvidiactl", ec);
}

}  // namespace tintmill::platform
