#pragma once
// The result record of every server request: whether it finished, the status code and the body text.
// A reply with an error status still finished, so it is valid; the caller looks at the code.
#include <cstdint>
#include <string>

namespace Platform {
struct HttpResponse;
}

namespace Network::API::Requests {

class BaseRequestResult {
public:
    /// An empty result: valid, code 0, no body.
    BaseRequestResult() = default;
    /// From a finished or failed request and its reply (the body is taken).
    explicit BaseRequestResult(const Platform::HttpResponse& reply);
    BaseRequestResult(const BaseRequestResult&) = default;
    BaseRequestResult& operator=(const BaseRequestResult&) = default;
    BaseRequestResult(BaseRequestResult&&) = default;
    BaseRequestResult& operator=(BaseRequestResult&&) = default;
    virtual ~BaseRequestResult() = default;

    /// From an engine web request: its network error, HTTP error and status code; the body is not taken.
    static BaseRequestResult FromWebRequest(const Platform::HttpResponse& request);

    /// The request finished (a reply came back), whatever its status code.
    bool IsValid() const { return !isNetworkError; }
    std::int64_t Code() const { return code; }
    /// Always false: the HTTP client reports error statuses as finished replies.
    bool IsHttpError() const { return isHttpError; }
    bool IsNetworkError() const { return isNetworkError; }
    /// The reply body as UTF-8 text; empty without a reply.
    const std::string& Response() const { return response; }
    /// Why the request did not finish, led by its kind ("time-out: …", "size cap: …", "connection
    /// error: …"); empty when it finished. Never holds header values or body text.
    const std::string& NetworkErrorText() const { return networkErrorText; }

protected:
    bool isNetworkError = false;
    bool isHttpError = false;
    std::int64_t code = 0;
    std::string response;
    std::string networkErrorText;
};

}  // namespace Network::API::Requests
