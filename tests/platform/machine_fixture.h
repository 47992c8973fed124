// A headless machine for each test, and the DAC write a program makes through the ports.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/headless/headless_backend.h"
#include "platform/machine.h"

namespace tintmill::platform {

class MachineFixture : public ::testing::Test {
 protected:
  // DAC entry `index` set as a program sets it: the index to 0x3C8, then red, green and
  // blue to 0x3C9.
  void SendDac(int index, int r, int g, int b) {
    m.Video().OutPort(0x3C8, static_cast<std::uint8_t>(index));
    m.Video().OutPort(0x3C9, static_cast<std::uint8_t>(r));
    m.Video().OutPort(0x3C9, static_cast<std::uint8_t>(g));
    m.Video().OutPort(0x3C9, static_cast<std::uint8_t>(b));
  }

  HeadlessBackend backend;
  Machine m{backend};
};

}  // namespace tintmill::platform
