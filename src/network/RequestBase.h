#pragma once
// A server operation: sends a request to its designer-set URL and turns the reply into a result
// record. One subclass per operation.
//
// The request travels with "Content-Type: application/json" and no other header of ours: no
// authorization, no cookie, no body. The callback comes exactly once per request sent, on the main
// thread, at a frame after the one that sent it (also when this component is gone by then); after it,
// the body is kept in `response` for inspection.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "network/BaseRequestResult.h"
#include "platform/core/Component.h"
#include "platform/net/HttpService.h"

namespace Network::API::Requests {

class RequestBase : public Platform::Component {
    GA_COMPONENT(RequestBase, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<RequestBase>& t);

    using Callback = std::function<void(const BaseRequestResult&)>;

    /// The full URL of the operation; empty when this deployment has none.
    const std::string& URL() const { return url; }
    /// The body of the last reply.
    const std::string& Response() const { return response; }

    /// Send("GET", callback).
    bool SendGet(Callback callback);
    /// Sends a `method` request to `url`. False, with nothing sent and no callback, when `url` is empty.
    bool Send(std::string_view method, Callback callback);
    void SetResponse(std::string text) { response = std::move(text); }

    /// Tests and tools: the URL to send to from now on.
    void SetURL(std::string value) { url = std::move(value); }

protected:
    /// What a derived request builds from the reply. `digest` runs on the worker thread with the reply
    /// (the place to parse it) and returns the work for the main thread, which is run there before the
    /// body is kept in `response`.
    using Digest = std::function<std::function<void()>(const Platform::HttpResponse& reply)>;
    bool SendRequest(std::string_view method, Digest digest);

    std::string url;
    std::string response;
};

}  // namespace Network::API::Requests
