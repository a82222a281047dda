/*
 * Takes an http or https URL apart for sending and builds connection, log and redirect strings
 * from the parts. Parse stops at the first check that fails, so a caller gets one reason and never
 * a half-filled value. The other methods rely on the lower-case scheme and host and the leading
 * slash that Parse leaves. Resolve returns plain text, which has to go through Parse before its
 * parts can be used.
 */
#include "platform/net/HttpUrl.h"

#include <charconv>

#include "platform/core/AsciiCase.h"

namespace Platform {
namespace {

bool Fail(std::string* error, const char* why) {
    if (error != nullptr)
        *error = why;
    return false;
}

// Everything a request line can carry as it stands: visible ASCII.
bool Sendable(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7f)
            return false;
    }
    return true;
}

// In brackets, the closing one must be the first character that is no hex digit, colon or dot: in
// "[::1]" that is index 4, the last.
bool ValidHost(std::string_view host) {
    if (host.empty())
        return false;
    if (host.front() == '[')
        return host.size() > 2 && host.back() == ']' &&
               host.find_first_not_of("0123456789abcdefABCDEF:.", 1) == host.size() - 1;
    return host.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._~") ==
           std::string_view::npos;
}

}  // namespace

std::optional<HttpUrl> HttpUrl::Parse(std::string_view text, std::string* error) {
    HttpUrl url;
    const auto schemeEnd = text.find("://");
    if (schemeEnd == std::string_view::npos) {
        Fail(error, "is not an absolute URL (it must start with http:// or https://)");
        return std::nullopt;
    }
    url.scheme = ToLowerAscii(text.substr(0, schemeEnd));
    if (url.scheme != "http" && url.scheme != "https") {
        Fail(error, "must be an http:// or https:// URL");
        return std::nullopt;
    }
    if (!Sendable(text)) {
        Fail(error, "holds a space, a control character or a byte outside ASCII (percent-encode them)");
        return std::nullopt;
    }
    const std::string_view rest = text.substr(schemeEnd + 3);
    const auto authorityEnd = rest.find_first_of("/?#");
    const std::string_view authority = rest.substr(0, authorityEnd);
    if (authority.find('@') != std::string_view::npos) {
        Fail(error, "carries a user name or password; credentials go in headers, never in the URL");
        return std::nullopt;
    }
    std::string_view host = authority;
    std::string_view port;
    const auto bracket = authority.rfind(']');
    const auto colon = authority.rfind(':');
    // A colon inside the brackets belongs to the address: "[::1]" has its last colon at 2, before
    // the bracket at 4, so no port; "[::1]:8080" splits at 5.
    if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket)) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    if (!ValidHost(host)) {
        Fail(error, "has no valid host name");
        return std::nullopt;
    }
    url.host = ToLowerAscii(host);
    url.port = url.IsHttps() ? 443 : 80;
    if (!port.empty()) {
        int value = 0;
        const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
        // from_chars stops quietly at the first non-digit, so "80x" is caught only by comparing
        // `end`; a number too big for int comes back in `ec`.
        if (ec != std::errc() || end != port.data() + port.size() || value < 1 || value > 65535) {
            Fail(error, "has a port that is not a number from 1 to 65535");
            return std::nullopt;
        }
        url.port = value;
    }
    std::string_view target =
        authorityEnd == std::string_view::npos ? std::string_view{} : rest.substr(authorityEnd);
    target = target.substr(0, target.find('#'));
    url.target = target.empty() || target.front() != '/' ? "/" + std::string(target) : std::string(target);
    return url;
}

std::string HttpUrl::Origin() const {
    return scheme + "://" + host + ":" + std::to_string(port);
}

std::string HttpUrl::ForLog() const {
    return Origin() + target.substr(0, target.find('?'));
}

std::string HttpUrl::Resolve(std::string_view location) const {
    if (location.find("://") != std::string_view::npos)
        return std::string(location);
    // Tested before the single slash, which would match too and glue the other host onto this
    // origin as a path.
    if (location.substr(0, 2) == "//")
        return scheme + ":" + std::string(location);
    if (!location.empty() && location.front() == '/')
        return Origin() + std::string(location);
    // Relative to the directory of the current path.
    const std::string path = target.substr(0, target.find('?'));
    // From "/a/b?x=1", "c" gives "/a/c". The query is cut first because a slash inside it would
    // move the rfind.
    return Origin() + path.substr(0, path.rfind('/') + 1) + std::string(location);
}

// The host is compared as text, so plain http to "localhost" or "[::1]" gets false.
bool HttpUrl::MayCarryCredentials() const {
    return IsHttps() || (scheme == "http" && host == "127.0.0.1");
}

}  // namespace Platform
