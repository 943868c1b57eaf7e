// SHA-256 of the downloaded files, computed while they are written (OpenSSL's libcrypto, which
// TLS loads anyway and which uses the processor's SHA instructions).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct evp_md_ctx_st;

namespace kpx::freshet {

using Sha256Digest = std::array<std::uint8_t, 32>;

class Sha256 {
public:
    Sha256();
    Sha256(Sha256&&) noexcept;
    Sha256& operator=(Sha256&&) noexcept;
    ~Sha256();
    void Update(std::string_view bytes);
    // The digest; the object then starts over.
    Sha256Digest Final();

private:
    struct Free {
        void operator()(evp_md_ctx_st* ctx) const;
    };
    std::unique_ptr<evp_md_ctx_st, Free> m_ctx;
};

// 64 hexadecimal digits, either case; anything else gives none.
std::optional<Sha256Digest> ParseSha256Hex(std::string_view hex);
std::string Sha256Hex(const Sha256Digest& digest);

} // namespace kpx::freshet
