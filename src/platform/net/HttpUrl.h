#pragma once
// An absolute http:// or https:// URL taken apart for sending: scheme, host, port, and the request
// target (path and query exactly as written, "/" when the URL has no path). User names and passwords
// in the URL are refused (credentials travel in headers), and so is anything that could not go into a
// request line as it stands: spaces, control characters, bytes outside ASCII.
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

struct HttpUrl {
    std::string scheme;  ///< "http" or "https", lower case
    std::string host;    ///< as written (IPv6 literals keep their brackets); lower case
    int port = 0;        ///< the URL's port, else 80 or 443
    std::string target;  ///< path and query, never empty; the fragment is dropped

    /// Parses `text`; nullopt with a reason in `*error` (which never repeats the text) when it is not
    /// an absolute http(s) URL that can be sent.
    static std::optional<HttpUrl> Parse(std::string_view text, std::string* error = nullptr);

    bool IsHttps() const { return scheme == "https"; }
    /// "scheme://host:port", what a connection is opened to.
    std::string Origin() const;
    /// The URL without its query, for log lines: a query may carry keys.
    std::string ForLog() const;
    /// The absolute URL a redirect's Location names, relative to this one.
    std::string Resolve(std::string_view location) const;
    /// Credentials (authorization, cookies) may travel to this URL: https, or plain http to
    /// 127.0.0.1, which never leaves the machine.
    bool MayCarryCredentials() const;
};

}  // namespace Platform
