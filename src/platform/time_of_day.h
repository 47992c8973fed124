// The time-of-day clock: seconds since midnight as the timer interrupt counts them, in
// steps of its 18.2 Hz tick, read from the backend's clock.
#pragma once

namespace tintmill::platform {

class Backend;

class TimeOfDay {
 public:
  explicit TimeOfDay(Backend& backend) : backend_(backend) {}
  // Single precision, as the program's timer function gave it.
  float Seconds() const;

 private:
  Backend& backend_;
};

}  // namespace tintmill::platform
