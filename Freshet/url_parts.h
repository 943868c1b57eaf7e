// The version-file address split into scheme, host, port and path.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kpx::freshet {

struct UrlParts {
    std::string scheme; // "http" or "https", lower case
    std::string host;   // as written; an IPv6 address keeps its brackets
    std::uint16_t port = 80;
    std::string path; // from the first slash on; "/" when the address has none

    bool Secure() const { return scheme == "https"; }
    // scheme://host:port, to which server paths are appended.
    std::string Origin() const;
    // The host as a name or address to connect to (an IPv6 address without brackets).
    std::string ConnectHost() const;
};

// Splits an http:// or https:// address. Every other scheme, an address without a host, one
// with user information, blanks or control characters, or a port outside 1..65535 gives none.
std::optional<UrlParts> SplitUrl(std::string_view url);

// The scheme of an address in lower case; empty for a reference without one ("/path",
// "//host/path"), which stays on the scheme of the address it is read against.
std::string UrlScheme(std::string_view url);

// The address of a path on the same server. A path that does not start with a slash gets one,
// so that no text of the version file can name another host.
std::string UrlOnServer(const UrlParts& server, std::string_view path);

} // namespace kpx::freshet
