#include "platform/sdl/sdl_backend.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <string_view>

#include "platform/sdl/gpu_device.h"
#include "platform/sdl/sdl_keys.h"

namespace tintmill::platform {
namespace {

double SecondsSinceMidnightNow() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const double fraction = std::fmod(std::chrono::duration<double>(now).count(), 1.0);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

// Whether an OpenGL renderer runs on a software rasteriser (llvmpipe and the like),
// which scales the screen at several times the cost of SDL's own software renderer.
bool RunsOnSoftwareGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) {
    return false;
  }
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return false;
  constexpr unsigned int kGlRenderer = 0x1F01;
  const auto* name = reinterpret_cast<const char*>(getString(kGlRenderer));
  if (name == nullptr) return false;
  const std::string_view n(name);
  return n.find("llvmpipe") != n.npos || n.find("softpipe") != n.npos || n.find("Software") != n.npos;
}

int MouseBit(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 4;
    default: return 0;
  }
}

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::Create() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  // Without a display SDL falls back to drivers that show nothing; the headless machine
  // serves better then.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  std::unique_ptr<SdlBackend> backend(new SdlBackend());
  if (!backend->Open()) return nullptr;
  return backend;
}

bool SdlBackend::Open() {
  SDL_Rect usable{0, 0, 1280, 1024};
  SDL_GetDisplayUsableBounds(0, &usable);
  int width = 640, height = 480;
  for (int scale : {4, 3}) {  // 1280 x 960, 960 x 720
    if (320 * scale <= usable.w && 240 * scale <= usable.h - 40) {
      width = 320 * scale;
      height = 240 * scale;
      break;
    }
  }
  if (!HasGpuDevice()) {
    // SDL's software renderer drawing into the plain X shared-memory image: one thread and
    // a quarter of the memory of software OpenGL, the same picture. SDL_RENDER_DRIVER and
    // SDL_FRAMEBUFFER_ACCELERATION in the environment still choose otherwise.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  window_ =
      SDL_CreateWindow("Tintmill", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) return false;
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
  if (renderer_ != nullptr && RunsOnSoftwareGl(renderer_)) {
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    // The software renderer's window surface would otherwise be a texture of that same
    // software OpenGL, which costs about three times the plain X shared-memory image.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) return false;
  SDL_SetWindowMinimumSize(window_, 320, 240);
  SDL_ShowCursor(SDL_DISABLE);  // the driver draws its own pointer
  SDL_StartTextInput();

  const Uint64 frequency = SDL_GetPerformanceFrequency();
  SDL_DisplayMode mode{};
  int refresh = 60;
  if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 && mode.refresh_rate > 0) {
    refresh = mode.refresh_rate;
  }
  pacer_.emplace(clock_, refresh);
  midnightOffset_ = SecondsSinceMidnightNow() - static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
  return true;
}

SdlBackend::~SdlBackend() {
  if (scaled_) SDL_DestroyTexture(scaled_);
  if (screen_) SDL_DestroyTexture(screen_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

double SdlBackend::Now() {
  const double seconds =
      midnightOffset_ + static_cast<double>(SDL_GetPerformanceCounter()) / SDL_GetPerformanceFrequency();
  return std::fmod(seconds, 86400.0);  // the day's clock starts again at midnight
}

// --- Input -------------------------------------------------------------------------

void SdlBackend::Pump(Machine& machine, bool wait) {
  if (wait) PresentIfDue(machine);
  const bool input = WaitAndDeliver(machine, wait ? pacer_->WaitMilliseconds(machine.Revision()) : 0);
  PresentIfDue(machine);
  // A polling loop that comes straight back with nothing new sleeps for a moment.
  if (!wait && !input) pacer_->IdlePoll();
}

void SdlBackend::Rest(Machine& machine, double seconds) {
  PresentIfDue(machine);
  const int longest = std::isinf(seconds) ? -1 : static_cast<int>(std::ceil(std::max(seconds, 0.0) * 1000));
  WaitAndDeliver(machine, pacer_->WaitMilliseconds(machine.Revision(), longest));
  PresentIfDue(machine);
}

bool SdlBackend::WaitAndDeliver(Machine& machine, int milliseconds) {
  bool input = false;
  // A button change ends the delivery: the rest waits for the next pump, so that a program
  // reading the buttons between pumps (the picker) sees a press even when the release
  // followed at once, as a quick click or a touchpad tap does.
  bool buttonChanged = false;
  SDL_Event event;
  if (milliseconds != 0 && SDL_WaitEventTimeout(&event, milliseconds)) {
    buttonChanged = Handle(machine, event);
    input = true;
  }
  while (!buttonChanged && SDL_PollEvent(&event)) {
    buttonChanged = Handle(machine, event);
    input = true;
  }
  return input;
}

bool SdlBackend::Handle(Machine& machine, const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: machine.RequestClose(); break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) machine.RequestClose();
      pacer_->Force();  // exposed, resized, restored...: draw again
      break;
    case SDL_KEYDOWN: HandleKey(machine, event.key); break;
    case SDL_TEXTINPUT:
      if (swallowText_) {
        swallowText_ = false;
        break;
      }
      // The text of a held key's repeat is a repeat too.
      for (char c : TextInputBytes(event.text.text)) machine.Keyboard().Push(std::string(1, c), textRepeats_);
      break;
    case SDL_MOUSEMOTION: MoveMouse(machine, event.motion.x, event.motion.y); break;
    case SDL_MOUSEWHEEL: {
      // SDL counts away from the user as positive; the driver counts towards the user.
      const int steps = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? event.wheel.y : -event.wheel.y;
      machine.Mouse().TurnWheel(steps);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      MoveMouse(machine, event.button.x, event.button.y);
      const int bit = MouseBit(event.button.button);
      if (bit == 0) break;
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      const int buttons = down ? machine.Mouse().Buttons() | bit : machine.Mouse().Buttons() & ~bit;
      if (buttons == machine.Mouse().Buttons()) break;
      machine.Mouse().SetButtons(buttons, down && event.button.clicks >= 2);
      return true;
    }
    default: break;
  }
  return false;
}

void SdlBackend::HandleKey(Machine& machine, const SDL_KeyboardEvent& key) {
  const SDL_Keycode sym = key.keysym.sym;
  const Uint16 mod = key.keysym.mod;
  textRepeats_ = key.repeat != 0;
  if ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (mod & KMOD_ALT)) {
    if (!key.repeat) {
      const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
      SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
      pacer_->Force();
    }
    swallowText_ = true;
    return;
  }
  const std::string s = KeyDownString(sym, mod);
  swallowText_ = !s.empty() && (mod & (KMOD_CTRL | KMOD_ALT));
  if (!s.empty()) machine.Keyboard().Push(s, key.repeat != 0);
}

void SdlBackend::MoveMouse(Machine& machine, int windowX, int windowY) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  int x = 0, y = 0;
  WindowToDriver(Letterbox(w, h), windowX, windowY, x, y);
  machine.Mouse().Move(x, y);
}

// --- Presenting --------------------------------------------------------------------

void SdlBackend::PresentIfDue(Machine& machine) {
  pacer_->PresentIfDue(machine.Revision(), [&] { Present(machine); });
}

bool SdlBackend::PrepareTextures(int width, int height, const Box& box) {
  if (screen_ == nullptr || width != screenW_ || height != screenH_) {
    if (screen_) SDL_DestroyTexture(screen_);
    screen_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (screen_ == nullptr) return false;
    SDL_SetTextureScaleMode(screen_, SDL_ScaleModeNearest);
    screenW_ = width;
    screenH_ = height;
  }
  // Sharp scaling: whole multiples by nearest neighbour, the rest by linear filtering.
  const int fx = std::max(1, (box.w + width - 1) / width), fy = std::max(1, (box.h + height - 1) / height);
  const int sw = width * fx, sh = height * fy;
  if (!SDL_RenderTargetSupported(renderer_)) return true;
  if (scaled_ == nullptr || sw != scaledW_ || sh != scaledH_) {
    if (scaled_) SDL_DestroyTexture(scaled_);
    scaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, sw, sh);
    if (scaled_) SDL_SetTextureScaleMode(scaled_, SDL_ScaleModeLinear);
    scaledW_ = sw;
    scaledH_ = sh;
  }
  return true;
}

void SdlBackend::Present(const Machine& machine) {
  Render(machine, image_);
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  const Box box = Letterbox(outW, outH);
  if (!PrepareTextures(image_.width, image_.height, box)) return;
  SDL_UpdateTexture(screen_, nullptr, image_.rgb.data(), image_.width * 3);
  const SDL_Rect dest{box.x, box.y, box.w, box.h};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  if (scaled_ != nullptr) {
    SDL_SetRenderTarget(renderer_, scaled_);
    SDL_RenderCopy(renderer_, screen_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, scaled_, nullptr, &dest);
  } else {
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, screen_, nullptr, &dest);
  }
  SDL_RenderPresent(renderer_);
}

}  // namespace tintmill::platform
