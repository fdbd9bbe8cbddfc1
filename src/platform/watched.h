#pragma once
// A public field whose writes the engine learns of: it holds a value like a plain member
// (`transform.localPosition = v`, `c.radius *= 2`, `t.localPosition.z` reads; reads convert to
// the value), and every write counts one scene edit. Engine caches that stand for many objects
// at once (the ray casts' shapes) stay valid while the count of edits is unchanged, so they need
// not compare every object's fields at every use.
//
// The axes of a vector or rotation read as `.x` but are written through SetAt (or as a whole
// value): `.x = v`, `auto a = v.x` and a float pointer or reference into the value do not
// compile, since a write the count does not see would leave such a cache stale. Reflection reaches
// the inner value through detail::WatchedValue, which counts an edit for every access.

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tc {

namespace detail {
// The scene edits made on this thread. The engine runs a world on one thread, and a write
// carries no path to its world: a count per thread costs one increment a write.
inline thread_local std::uint64_t sceneEdits = 0;
inline void CountSceneEdit() {
    ++sceneEdits;
}
}  // namespace detail

template <class T>
class Watched;

namespace detail {
// One axis of a watched vector, read-only: an empty member that sits at the start of its
// Watched, where the value is, and reads the value's axis `I`.
template <class Owner, int I>
struct WatchedAxis {
    WatchedAxis() = default;
    // Never copied: a copy would sit apart from the value it reads (`auto v = p.x` does not
    // compile; `float v = p.x` does).
    WatchedAxis(const WatchedAxis&) = delete;
    WatchedAxis& operator=(const WatchedAxis&) = delete;  // write through SetAt
// The compiler sees an empty object here and takes the read for one past its end.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
    operator float() const {  // NOLINT: reads like the float
        return reinterpret_cast<const Owner*>(this)->get()[I];
    }
#pragma GCC diagnostic pop
};
template <class Owner, class T>
struct WatchedAxes {};
template <class Owner, glm::qualifier Q>
struct WatchedAxes<Owner, glm::vec<2, float, Q>> {
    [[no_unique_address]] WatchedAxis<Owner, 0> x;
    [[no_unique_address]] WatchedAxis<Owner, 1> y;
};
template <class Owner, glm::qualifier Q>
struct WatchedAxes<Owner, glm::vec<3, float, Q>> {
    [[no_unique_address]] WatchedAxis<Owner, 0> x;
    [[no_unique_address]] WatchedAxis<Owner, 1> y;
    [[no_unique_address]] WatchedAxis<Owner, 2> z;
};
template <class Owner, glm::qualifier Q>
struct WatchedAxes<Owner, glm::qua<float, Q>> {
    [[no_unique_address]] WatchedAxis<Owner, 0> x;
    [[no_unique_address]] WatchedAxis<Owner, 1> y;
    [[no_unique_address]] WatchedAxis<Owner, 2> z;
    [[no_unique_address]] WatchedAxis<Owner, 3> w;
};
}  // namespace detail

template <class T>
class Watched : public detail::WatchedAxes<Watched<T>, T> {
  public:
    using value_type = T;

    Watched() = default;
    Watched(const T& v) : value_(v) {}  // NOLINT: a watched field reads like a plain one
    Watched(const Watched& o) : detail::WatchedAxes<Watched<T>, T>(), value_(o.value_) {}

    // Every write counts, changed or not: comparing first would read the old value, a wait on
    // memory for each write of a cold object (tween steps write thousands of poses a frame).
    Watched& operator=(const T& v) {
        value_ = v;
        detail::CountSceneEdit();
        return *this;
    }
    Watched& operator=(const Watched& o) { return *this = o.value_; }

    operator const T&() const { return value_; }  // NOLINT
    const T& get() const { return value_; }

    // One part of the value (a vector's axis), read and written.
    template <class I>
    decltype(auto) operator[](I i) const {
        return value_[i];
    }
    template <class I, class V>
    void SetAt(I i, const V& v) {
        value_[i] = static_cast<std::remove_cvref_t<decltype(value_[i])>>(v);
        detail::CountSceneEdit();
    }

    template <class U>
    Watched& operator+=(const U& u) {
        return *this = T(value_ + u);
    }
    template <class U>
    Watched& operator-=(const U& u) {
        return *this = T(value_ - u);
    }
    template <class U>
    Watched& operator*=(const U& u) {
        return *this = T(value_ * u);
    }
    template <class U>
    Watched& operator/=(const U& u) {
        return *this = T(value_ / u);
    }

    // For reflection only (see detail::WatchedValue).
    T* rawForReflection() { return &value_; }

  private:
    T value_{};
};

template <class T>
struct IsWatched : std::false_type {};
template <class T>
struct IsWatched<Watched<T>> : std::true_type {};

namespace detail {
template <class T>
const T& Unwatch(const T& v) {
    return v;
}
template <class T>
const T& Unwatch(const Watched<T>& v) {
    return v.get();
}
// The inner value for a reflected read or write; counted as an edit, since a pointer may write.
template <class T>
T* WatchedValue(Watched<T>& w) {
    CountSceneEdit();
    return w.rawForReflection();
}
}  // namespace detail

// Arithmetic and comparisons read the value, so `t.localPosition + v` and
// `EXPECT_EQ(t.localPosition, v)` read as they would with a plain field.
// The test comes first among the template's parameters, so other types' operators (found for
// types that merely name tc in their arguments) are never looked into.
#define TC_WATCHED_BINARY(op)                                                                      \
    template <class A, class B,                                                                    \
              std::enable_if_t<IsWatched<A>::value || IsWatched<B>::value, int> = 0>               \
    auto operator op(const A& a, const B& b)->decltype(detail::Unwatch(a) op detail::Unwatch(b)) { \
        return detail::Unwatch(a) op detail::Unwatch(b);                                           \
    }
TC_WATCHED_BINARY(+)
TC_WATCHED_BINARY(-)
TC_WATCHED_BINARY(*)
TC_WATCHED_BINARY(/)
TC_WATCHED_BINARY(==)
TC_WATCHED_BINARY(!=)
TC_WATCHED_BINARY(<)
TC_WATCHED_BINARY(>)
#undef TC_WATCHED_BINARY

template <class T>
auto operator-(const Watched<T>& a) -> decltype(-a.get()) {
    return -a.get();
}

}  // namespace tc
