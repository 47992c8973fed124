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
  // How long from now until Seconds() first reads later than `reading`; a reading at or
  // past midnight is one of the next day. 0 when it already does.
  double SecondsUntilPast(float reading) const;

 private:
  Backend& backend_;
};

}  // namespace tintmill::platform
