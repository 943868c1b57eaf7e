// Byte access to records at literal offsets, so that tests state layouts independently of
// the structs under test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace kpx::testing_bytes {

// Tests read and write raw record bytes at literal offsets with memcpy, so a layout can be checked
// without the struct's members. Fill presets every byte, Put and PutText write at an offset, and
// Get, TextAt and ByteAt read back.
template <typename T> void Fill(T& rec, int byte) {
    std::memset(static_cast<void*>(&rec), byte, sizeof rec);
}

template <typename T> void Put(void* rec, std::size_t offset, T value) {
    std::memcpy(static_cast<std::uint8_t*>(rec) + offset, &value, sizeof value);
}

// Copies the characters without a terminator, so a later TextAt stops only at a zero byte already
// in the record, such as one left by Fill(rec, 0).
inline void PutText(void* rec, std::size_t offset, const std::string& text) {
    std::memcpy(static_cast<std::uint8_t*>(rec) + offset, text.data(), text.size());
}

template <typename T> T Get(const void* rec, std::size_t offset) {
    T value;
    std::memcpy(&value, static_cast<const std::uint8_t*>(rec) + offset, sizeof value);
    return value;
}

// Reads up to the first zero byte at the offset.
inline std::string TextAt(const void* rec, std::size_t offset) {
    return std::string(static_cast<const char*>(rec) + offset);
}

inline std::uint8_t ByteAt(const void* rec, std::size_t offset) {
    return Get<std::uint8_t>(rec, offset);
}

} // namespace kpx::testing_bytes
