#pragma once
// A client for POST requests that carry a fixed set of headers, for server operations beyond the
// level table. No shipped operation posts yet.
#include <map>
#include <string>
#include <string_view>

#include "platform/net/HttpRequest.h"
#include "platform/net/HttpService.h"

namespace Platform {
class Engine;
}

namespace Network::API::Management {

class HeaderPostClient {
public:
    explicit HeaderPostClient(Platform::Engine& engine) : engine(engine) {}

    /// Added to every POST; empty at creation.
    std::map<std::string, std::string>& Headers() { return headers; }
    const std::map<std::string, std::string>& Headers() const { return headers; }

    /// Sends a POST to `uri` with every entry of Headers() as a header and the UTF-8 bytes of `body` as
    /// content, at once; `callback` as Platform::HttpService::Send. Returns the request as sent.
    Platform::HttpRequest Post(std::string_view uri, std::string_view body,
                               Platform::HttpService::Completion callback);

private:
    Platform::Engine& engine;
    std::map<std::string, std::string> headers;
};

}  // namespace Network::API::Management
