// Splitting of the version-file address.
#include "Freshet/url_parts.h"

#include <cctype>

namespace kpx::freshet {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

bool HasBadCharacter(std::string_view text) {
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Space (0x20) is refused along with control characters, so a blank anywhere in host, path
        // or query rejects the address.
        if (u <= 0x20 || u == 0x7F)
            return true;
    }
    return false;
}

std::optional<std::uint16_t> ParsePort(std::string_view digits) {
    // More than five digits is never a valid port, and the cap keeps value from overflowing;
    // "00080" passes and reads 80.
    if (digits.empty() || digits.size() > 5)
        return std::nullopt;
    unsigned value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value == 0 || value > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

} // namespace

std::string UrlParts::Origin() const {
    return scheme + "://" + host + ":" + std::to_string(port);
}

std::string UrlParts::ConnectHost() const {
    // Brackets come off only when both ends have one.
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        return host.substr(1, host.size() - 2);
    return host;
}

std::optional<UrlParts> SplitUrl(std::string_view url) {
    UrlParts parts;
    if (StartsWithNoCase(url, "https://")) {
        parts.scheme = "https";
        parts.port = 443;
        url.remove_prefix(8);
    } else if (StartsWithNoCase(url, "http://")) {
        parts.scheme = "http";
        parts.port = 80;
        url.remove_prefix(7);
    } else {
        return std::nullopt;
    }
    // Runs on everything after the scheme, so the path and query are checked too.
    if (HasBadCharacter(url))
        return std::nullopt;
    // The authority ends at the first '/', '?' or '#'. With none of them, the rest is all
    // authority and the path is "/".
    const std::size_t end = url.find_first_of("/?#");
    std::string_view authority = url.substr(0, end);
    parts.path = end == std::string_view::npos ? "/" : std::string(url.substr(end));
    if (parts.path.front() != '/')
        parts.path.insert(parts.path.begin(), '/');
    // User information and backslashes in the authority refuse the whole address.
    if (authority.find('@') != std::string_view::npos ||
        authority.find('\\') != std::string_view::npos)
        return std::nullopt;

    std::string_view host = authority;
    std::string_view port;
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        // close == 1 means "[]", a bracket pair with nothing inside.
        if (close == std::string_view::npos || close == 1)
            return std::nullopt;
        // The host keeps its brackets. Anything after ']' must be ':' and a port: "[::1]:8443"
        // gives host "[::1]" and port "8443".
        host = authority.substr(0, close + 1);
        std::string_view rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':')
                return std::nullopt;
            port = rest.substr(1);
        }
    } else {
        // Splits at the first colon. In "h:1:2" the port text "1:2" is then refused by ParsePort.
        const std::size_t colon = authority.find(':');
        if (colon != std::string_view::npos) {
            host = authority.substr(0, colon);
            port = authority.substr(colon + 1);
        }
        if (host.find_first_of("[]") != std::string_view::npos)
            return std::nullopt;
    }
    if (host.empty())
        return std::nullopt;
    // An empty port, as in "h:", keeps the scheme's default port.
    if (!port.empty()) {
        const auto value = ParsePort(port);
        if (!value)
            return std::nullopt;
        parts.port = *value;
    }
    parts.host = std::string(host);
    return parts;
}

std::string UrlScheme(std::string_view url) {
    const std::size_t colon = url.find(':');
    // A scheme starts with a letter and ends before a colon. "/a:b" and "//h:80/x" start with '/',
    // so they give empty.
    if (colon == 0 || colon == std::string_view::npos ||
        !std::isalpha(static_cast<unsigned char>(url[0])))
        return {};
    std::string scheme;
    for (const char c : url.substr(0, colon)) {
        // Any character before the first colon other than a letter, digit, '+', '-' or '.' means
        // there is no scheme: "a/b:c" gives empty.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return {};
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return scheme;
}

std::string UrlOnServer(const UrlParts& server, std::string_view path) {
    std::string url = server.Origin();
    // "/x" is appended as is, "x" gets a slash first, and an empty path gives the origin plus "/".
    if (path.empty() || path.front() != '/')
        url += '/';
    url += path;
    return url;
}

} // namespace kpx::freshet
