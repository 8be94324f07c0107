#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace zeltor {

// A fixed array indexed by a 16-bit integer, as the form's arrays and control arrays are:
// every access is checked against the bounds 0 to N - 1.
template <typename T, std::size_t N> class IndexedArray {
public:
    static constexpr std::int16_t size() { return static_cast<std::int16_t>(N); }

    T& operator()(std::int16_t index) { return items[checked(index)]; }
    const T& operator()(std::int16_t index) const { return items[checked(index)]; }

    auto begin() { return items.begin(); }
    auto end() { return items.end(); }
    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }

    std::array<T, N> items{};

private:
    static std::size_t checked(std::int16_t index) {
        if (index < 0 || static_cast<std::size_t>(index) >= N)
            throw std::out_of_range("index out of bounds");
        return static_cast<std::size_t>(index);
    }
};

} // namespace zeltor
