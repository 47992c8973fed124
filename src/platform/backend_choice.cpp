/*
 * Tries the SDL window first and falls back to the headless machine when Create gives none.
 */
#include "platform/backend_choice.h"

#include "platform/headless/headless_backend.h"
#include "platform/sdl/sdl_backend.h"

namespace tintmill::platform {

std::unique_ptr<Backend> CreateBackend() {
  if (auto sdl = SdlBackend::Create()) return sdl;
  return std::make_unique<HeadlessBackend>();
}

}  // namespace tintmill::platform
