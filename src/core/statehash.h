// A 64-bit FNV-1a hash built up from values' bytes: the fingerprint of a
// round's state after a tick. Two machines (or two runs, or a run and its
// replay) that computed the same round get the same number; a single bit of
// difference almost surely changes it. Floats are taken by their bits, so
// -0 and 0 differ and a NaN is whatever bits it has.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

class StateHash {
public:
    static constexpr uint64_t OFFSET = 1469598103934665603ull;
    static constexpr uint64_t PRIME = 1099511628211ull;

    void addBytes(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            value_ ^= bytes[i];
            value_ *= PRIME;
        }
    }

    template <typename T> StateHash& add(T value)
    {
        static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>, "hash plain numbers only");
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        addBytes(bytes, sizeof(T));
        return *this;
    }

    uint64_t value() const { return value_; }

private:
    uint64_t value_ = OFFSET;
};
