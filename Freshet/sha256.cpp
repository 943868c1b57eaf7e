// SHA-256 through libcrypto's EVP interface.
#include "Freshet/sha256.h"

#include <cstdlib>
#include <openssl/evp.h>

namespace kpx::freshet {

namespace {

// Gives the value of one hexadecimal digit of either case, or -1 for any other character, which
// ParseSha256Hex treats as a failure.
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Without a context or the digest the library itself is broken; nothing sensible can go on.
void Require(bool ok) {
    if (!ok)
        std::abort();
}

} // namespace

// The deleter is defined here, so the header needs only the forward-declared context struct.
void Sha256::Free::operator()(evp_md_ctx_st* ctx) const {
    EVP_MD_CTX_free(ctx);
}

// The context is set up for SHA-256 at once, so Update can be called straight after construction.
Sha256::Sha256() : m_ctx(EVP_MD_CTX_new()) {
    Require(m_ctx != nullptr && EVP_DigestInit_ex(m_ctx.get(), EVP_sha256(), nullptr) == 1);
}

Sha256::Sha256(Sha256&&) noexcept = default;
Sha256& Sha256::operator=(Sha256&&) noexcept = default;
Sha256::~Sha256() = default;

void Sha256::Update(std::string_view bytes) {
    Require(EVP_DigestUpdate(m_ctx.get(), bytes.data(), bytes.size()) == 1);
}

Sha256Digest Sha256::Final() {
    Sha256Digest d{};
    unsigned int n = 0;
    // n must equal the 32-byte digest size, or the process aborts.
    Require(EVP_DigestFinal_ex(m_ctx.get(), d.data(), &n) == 1 && n == d.size());
    // After EVP_DigestFinal_ex no more updates may be made on the context, so it is initialised
    // again for the next input.
    Require(EVP_DigestInit_ex(m_ctx.get(), EVP_sha256(), nullptr) == 1);
    return d;
}

std::optional<Sha256Digest> ParseSha256Hex(std::string_view hex) {
    // The length is checked first, so hex[2 * i + 1] stays within the 64 characters.
    if (hex.size() != 64)
        return std::nullopt;
    Sha256Digest d;
    for (std::size_t i = 0; i < 32; ++i) {
        const int hi = HexValue(hex[2 * i]);
        const int lo = HexValue(hex[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        // For "a3", hi is 10 and lo is 3, giving the byte 0xa3.
        d[i] = static_cast<std::uint8_t>(hi << 4 | lo);
    }
    return d;
}

// Lowercase, two digits per byte, high half first: 0x0f gives "0f", so the result has 64
// characters.
std::string Sha256Hex(const Sha256Digest& digest) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (const std::uint8_t b : digest) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

} // namespace kpx::freshet
