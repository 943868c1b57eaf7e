// SHA-256 of the downloaded files, computed while they are written.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kpx::freshet {

using Sha256Digest = std::array<std::uint8_t, 32>;

class Sha256 {
public:
    Sha256();
    void Update(std::string_view bytes);
    Sha256Digest Final();

private:
    void Block(const std::uint8_t* p);

    std::array<std::uint32_t, 8> m_h;
    std::array<std::uint8_t, 64> m_buffer{};
    std::size_t m_used = 0;
    std::uint64_t m_length = 0;
};

// 64 hexadecimal digits, either case; anything else gives none.
std::optional<Sha256Digest> ParseSha256Hex(std::string_view hex);
std::string Sha256Hex(const Sha256Digest& digest);

} // namespace kpx::freshet
