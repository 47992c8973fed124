#include "files/interruption.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace tintmill {
namespace {

std::atomic<int> gSections{0};
volatile sig_atomic_t gCaught = 0;

extern "C" void OnTerminationSignal(int signal) {
  gCaught = signal;
  if (gSections.load() == 0) ::_exit(128 + signal);
}

}  // namespace

void CatchTerminationSignals() {
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

WriteSection::WriteSection() { ++gSections; }

WriteSection::~WriteSection() {
  // A signal caught inside the section has waited for the write to end; act on it now.
  if (--gSections == 0 && gCaught != 0) ::_exit(128 + gCaught);
}

int CaughtSignal() { return gCaught; }

}  // namespace tintmill
