#pragma once
// List and array utilities.

#include "engine/core/Ref.h"
#include "game/utilities/ZMath.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

namespace Zemra::Utilities {

namespace detail {
template <class T> bool IsEmptyElement(const T&) {
    return false;
}
template <class T> bool IsEmptyElement(T* const& p) {
    return p == nullptr;
}
template <class T> bool IsEmptyElement(const engine::Ref<T>& r) {
    return !r.alive();
}
template <class T> bool IsEmptyElement(const std::shared_ptr<T>& p) {
    return !p;
}
template <class T> bool IsEmptyElement(const std::optional<T>& o) {
    return !o.has_value();
}
} // namespace detail

class EnumerableSugar {
  public:
    /// True when the collection is missing, empty, or its first element is empty.
    template <class T> static bool IsNullOrEmpty(const std::vector<T>* list) {
        return !list || list->empty() || detail::IsEmptyElement((*list)[0]);
    }
    template <class T> static bool IsNullOrEmpty(const std::vector<T>& list) { return IsNullOrEmpty(&list); }
    /// The array form.
    template <class T> static bool IsNullOrEmpty(std::span<const T> array) {
        return array.empty() || detail::IsEmptyElement(array[0]);
    }
    template <class T, std::size_t N> static bool IsNullOrEmpty(const std::array<T, N>& array) {
        return IsNullOrEmpty(std::span<const T>(array));
    }

    /// The element at ZMath.Random(0, count - 1): the ends are half as likely as each inner one.
    template <class T> static const T& GetRandomElement(const std::vector<T>& list) {
        if (IsNullOrEmpty(list))
            throw std::invalid_argument("You trying to get random element from null or empty list!");
        return list[static_cast<std::size_t>(ZMath::Random(0, static_cast<int>(list.size()) - 1))];
    }
    template <class T, std::size_t N> static const T& GetRandomElement(const std::array<T, N>& array) {
        if (IsNullOrEmpty(array))
            throw std::invalid_argument("You trying to get random element from null or empty array!");
        return array[static_cast<std::size_t>(ZMath::Random(0, static_cast<int>(N) - 1))];
    }

    /// A new list with element i = list[(i + by) mod count]: a rotation, not a random shuffle. A negative
    /// `by` rotates the other way.
    template <class T> static std::vector<T> Shuffle(const std::vector<T>& list, int by) {
        std::vector<T> out;
        const long long n = static_cast<long long>(list.size());
        out.reserve(list.size());
        for (long long i = 0; i < n; ++i)
            out.push_back(list[static_cast<std::size_t>((((i + by) % n) + n) % n)]);
        return out;
    }

    /// Call action on every element in order; returns the same sequence.
    template <class C, class F> static C& ForEach(C& sequence, F&& action) {
        for (auto& e : sequence)
            action(e);
        return sequence;
    }

    /// Position of the first element that is not empty and equals instance; -1 if none.
    template <class C, class T> static int IndexOf(const C& sequence, const T& instance) {
        if (detail::IsEmptyElement(instance)) return -1;
        int i = 0;
        for (const auto& e : sequence) {
            if (!detail::IsEmptyElement(e) && e == instance) return i;
            ++i;
        }
        return -1;
    }
};

} // namespace Zemra::Utilities
