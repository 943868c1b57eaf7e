// Little-endian reads and writes of fixed-width values at byte positions of a buffer.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace kpx {

static_assert(std::endian::native == std::endian::little,
              "records are stored as raw little-endian bytes");

template <typename T> T ReadLE(const std::uint8_t* p) {
    static_assert(std::is_trivially_copyable_v<T>);
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename T> void WriteLE(std::uint8_t* p, T v) {
    static_assert(std::is_trivially_copyable_v<T>);
    std::memcpy(p, &v, sizeof v);
}

// Raw bytes of a record, for code that moves whole records to and from files.
template <typename T> const std::uint8_t* BytesOf(const T& rec) {
    static_assert(std::is_trivially_copyable_v<T>);
    return reinterpret_cast<const std::uint8_t*>(&rec);
}

template <typename T> std::uint8_t* BytesOf(T& rec) {
    static_assert(std::is_trivially_copyable_v<T>);
    return reinterpret_cast<std::uint8_t*>(&rec);
}

} // namespace kpx
