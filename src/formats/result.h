// The outcome of decoding, file or batch operation: success (with its value, where it has
// one), or one line saying why not. Used by formats/, files/ and cli/.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace tintmill {

// Why an operation failed, one line. Converts to any Result or Expected.
struct Failure {
  std::string message;
};

// Success, or a failure with its message.
class [[nodiscard]] Result {
 public:
  Result() = default;  // success
  Result(Failure failure) : ok_(false), error_(std::move(failure.message)) {}

  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }  // empty when ok

 private:
  bool ok_ = true;
  std::string error_;
};

// A value, or a failure with its message. Reading the value of a failure throws
// std::bad_optional_access.
template <typename T>
class [[nodiscard]] Expected {
 public:
  Expected(T value) : value_(std::move(value)) {}
  Expected(Failure failure) : error_(std::move(failure.message)) {}

  bool ok() const { return value_.has_value(); }
  const std::string& error() const { return error_; }  // empty when ok

  T& value() { return value_.value(); }
  const T& value() const { return value_.value(); }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

 private:
  std::optional<T> value_;
  std::string error_;
};

}  // namespace tintmill
