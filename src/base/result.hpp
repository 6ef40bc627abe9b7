#pragma once

// A value or an error. Operations that can fail return this instead of throwing, so failure is
// part of every signature that has it.

#include <cassert>
#include <type_traits>
#include <utility>
#include <variant>

namespace tarnwick::base {

template <class E>
struct Err {
  E error;
};
template <class E>
Err(E) -> Err<E>;

template <class E>
Err<std::decay_t<E>> err(E&& e) {
  return Err<std::decay_t<E>>{std::forward<E>(e)};
}

// Ok marker for Result<void, E>.
struct Ok {};

template <class T, class E>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
  template <class F>
  requires std::is_constructible_v<E, F> Result(Err<F> e)
      : v_(std::in_place_index<1>, std::move(e.error)) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & {
    assert(ok());
    return std::get<0>(v_);
  }
  const T& value() const& {
    assert(ok());
    return std::get<0>(v_);
  }
  T&& value() && {
    assert(ok());
    return std::get<0>(std::move(v_));
  }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  const E& error() const& {
    assert(!ok());
    return std::get<1>(v_);
  }
  E&& error() && {
    assert(!ok());
    return std::get<1>(std::move(v_));
  }

  // Lets tests and callers write `result == expected_value`; an error never equals a value.
  friend bool operator==(const Result& r, const T& v) { return r.ok() && r.value() == v; }

  template <class U>
  T value_or(U&& fallback) const& {
    return ok() ? std::get<0>(v_) : static_cast<T>(std::forward<U>(fallback));
  }

 private:
  std::variant<T, E> v_;
};

template <class E>
class [[nodiscard]] Result<void, E> {
 public:
  Result() = default;
  Result(Ok) {}
  template <class F>
  requires std::is_constructible_v<E, F> Result(Err<F> e)
      : error_(std::move(e.error)), failed_(true) {}

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  void value() const { assert(ok()); }
  const E& error() const& {
    assert(!ok());
    return error_;
  }
  E&& error() && {
    assert(!ok());
    return std::move(error_);
  }

 private:
  E error_{};
  bool failed_ = false;
};

}  // namespace tarnwick::base
