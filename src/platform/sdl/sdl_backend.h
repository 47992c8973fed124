// The machine in an SDL2 window: the renderer's image scaled to a 4:3 box, SDL's keyboard
// and mouse as the PC's.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/machine.h"
#include "platform/render.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/present_pacer.h"

namespace tintmill::platform {

// SDL's performance counter and its sleep.
class SdlPacerClock final : public PacerClock {
 public:
  std::uint64_t Ticks() override { return SDL_GetPerformanceCounter(); }
  std::uint64_t TicksPerSecond() override { return SDL_GetPerformanceFrequency(); }
  void Sleep(int milliseconds) override { SDL_Delay(static_cast<Uint32>(milliseconds)); }
};

class SdlBackend : public Backend {
 public:
  // The window, or nullptr when no display can be opened.
  static std::unique_ptr<SdlBackend> Create();
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  void Pump(Machine& machine, bool wait) override;
  void Rest(Machine& machine, double seconds) override;
  double Now() override;
  bool MousePresent() const override { return true; }

 private:
  SdlBackend() = default;
  bool Open();
  // Delivers one event; true when it changed the mouse buttons.
  bool Handle(Machine& machine, const SDL_Event& event);
  // Waits up to that long for an event (-1: no limit), then delivers what arrived.
  bool WaitAndDeliver(Machine& machine, int milliseconds);
  void HandleKey(Machine& machine, const SDL_KeyboardEvent& key);
  void MoveMouse(Machine& machine, int windowX, int windowY);
  void PresentIfDue(Machine& machine);
  void Present(const Machine& machine);
  bool PrepareTextures(int width, int height, const Box& box);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* screen_ = nullptr;  // the renderer's image at its own size
  SDL_Texture* scaled_ = nullptr;  // that image at whole multiples, for sharp scaling
  int screenW_ = 0, screenH_ = 0, scaledW_ = 0, scaledH_ = 0;
  Image image_;
  SdlPacerClock clock_;
  std::optional<PresentPacer> pacer_;  // made once the display's refresh rate is known
  double midnightOffset_ = 0;          // seconds since midnight at performance counter 0
  bool swallowText_ = false;           // text input of a key already delivered as Ctrl or Alt
  bool textRepeats_ = false;           // the key down before the next text input was a repeat
};

}  // namespace tintmill::platform
