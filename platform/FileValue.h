#pragma once
// A value read from the file system, or the errno of the call that failed:
// FileResult with a value on success.

#include <cassert>
#include <concepts>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/FileResult.h"

namespace pixora {

template <class T>
class [[nodiscard]] FileValue {
 public:
  FileValue(T value) : value_(std::move(value)) {}
  // `failure` must be a failed result.
  FileValue(FileResult failure) : failure_(failure) {
    assert(!failure.ok());
    if (failure_.ok()) failure_ = FileResult::Failure(0);
  }

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  int error() const { return failure_.error(); }
  // Success, or the failure without the value.
  const FileResult& result() const { return failure_; }

  // Only on success.
  T& operator*() & { return *value_; }
  const T& operator*() const& { return *value_; }
  T&& operator*() && { return *std::move(value_); }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }

  template <class U>
  T value_or(U&& fallback) const& {
    return value_.value_or(std::forward<U>(fallback));
  }
  template <class U>
  T value_or(U&& fallback) && {
    return std::move(value_).value_or(std::forward<U>(fallback));
  }

 private:
  std::optional<T> value_;
  FileResult failure_;  // success while value_ is set
};

// A failure equals no value.
template <class T, class U>
requires(!std::same_as<std::remove_cvref_t<U>, FileValue<T>>) bool operator==(
    const FileValue<T>& value, const U& other) {
  return value.ok() && *value == other;
}

}  // namespace pixora
