// Bytes read by position from something that may be too large to hold whole (a WAD of a few
// hundred megabytes): the codecs read what they need a bounded piece at a time.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tintmill {

class ByteSource {
 public:
  virtual ~ByteSource() = default;

  virtual std::uint64_t Size() const = 0;

  // Exactly `length` bytes from `offset`, or nothing when they do not all lie in the source or
  // the read fails. A reader checks every length against Size() first, so that nothing here
  // is asked for more than the source holds.
  virtual std::optional<std::vector<std::uint8_t>> Read(std::uint64_t offset, std::uint64_t length) = 0;

  // Why the last read failed; empty when no read has failed for a reason of its own.
  virtual const std::string& error() const = 0;
};

// Bytes already in memory, which outlive the source.
class SpanSource final : public ByteSource {
 public:
  explicit SpanSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::uint64_t Size() const override { return bytes_.size(); }
  std::optional<std::vector<std::uint8_t>> Read(std::uint64_t offset, std::uint64_t length) override;
  const std::string& error() const override { return error_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::string error_;  // never set: memory does not fail
};

}  // namespace tintmill
