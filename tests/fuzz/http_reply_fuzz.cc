// The reply path of the request framework: the input is the raw bytes a server sends back (status
// line, headers, body, cut anywhere), read by httplib's own reply parser through the HTTP service's
// exchange (status, body cap, redirects: every attempt gets the same bytes) into the level-table
// request's result on the worker, as the game's request does. The bytes come from memory instead of
// a socket, which the service allows through its transport; the net campaign covers real sockets.
// Promises checked: every exchange ends as a finished reply with a status and a body within the cap,
// or as a failure with its kind and a sentence that never quotes the reply; the result carries the
// one or the other.
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "network/GetGenerateLevelDatalListRequestResult.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/net/HttpResponse.h"
#include "platform/net/HttpService.h"
#include "platform/net/HttpTransport.h"
#include "platform/net/HttpUrl.h"

namespace {

// Bytes that stand for what a reply may carry and an error sentence must never show.
constexpr std::string_view kMarker = "zz-leak-zz";
constexpr std::size_t kCap = 4096;

// The current input, read by every attempt of the exchange on the worker; written before it starts.
std::string served;

// A connection in memory: reads give the reply, then the end of the stream; what the client writes
// (the request) is taken and dropped.
class ReplyStream : public httplib::Stream {
public:
    explicit ReplyStream(std::string_view bytes) : bytes(bytes) {}
    bool is_readable() const override { return true; }
    bool is_writable() const override { return true; }
    ssize_t read(char* ptr, std::size_t size) override {
        const std::size_t n = std::min(size, bytes.size() - at);
        std::memcpy(ptr, bytes.data() + at, n);
        at += n;
        return static_cast<ssize_t>(n);
    }
    ssize_t write(const char*, std::size_t size) override { return static_cast<ssize_t>(size); }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = "127.0.0.1";
        port = 80;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip = "127.0.0.1";
        port = 40000;
    }
    socket_t socket() const override { return INVALID_SOCKET; }

private:
    std::string_view bytes;
    std::size_t at = 0;
};

// httplib's client with the step that writes a request and reads its reply on a given stream, set up
// as the service sets up its clients.
class MemoryClient : public httplib::ClientImpl {
public:
    MemoryClient(const std::string& host, int port) : httplib::ClientImpl(host, port) {
        set_follow_location(false);
        set_url_encode(false);
        set_keep_alive(false);
    }
    bool Exchange(httplib::Stream& stream, httplib::Request& request, httplib::Response& response,
                  httplib::Error& error) {
        return process_request(stream, request, response, true, error);
    }
};

bool FromMemory(const std::string& origin, httplib::Request& request, httplib::Response& response,
                httplib::Error& error) {
    const std::optional<Platform::HttpUrl> url = Platform::HttpUrl::Parse(origin);
    FUZZ_EXPECT(url.has_value(), "the service sent to an origin that does not parse: " + origin);
    MemoryClient client(url->host, url->port);
    ReplyStream stream(served);
    return client.Exchange(stream, request, response, error);
}

struct World {
    World() : engine(Platform::EngineSettings{}) {}
    Platform::Engine engine;
};

World* world = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Platform::Log::SetLevel(Platform::Log::Level::Off);
    world = new World();
    Platform::SetHttpTransport(FromMemory);
    Platform::HttpLimits limits;
    limits.connectTimeout = std::chrono::milliseconds(500);
    limits.deadline = std::chrono::milliseconds(1000);
    limits.maxBodyBytes = kCap;
    limits.maxRedirects = 2;
    world->engine.GetSystem<Platform::HttpService>().SetLimits(limits);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Network::API::Requests::BaseRequestResult;
    using Network::API::Requests::GetGenerateLevelDatalListRequestResult;
    const std::string_view bytes = Fuzz::Text(data, size);
    served.assign(bytes);

    Platform::HttpService& http = world->engine.GetSystem<Platform::HttpService>();
    Platform::HttpRequest request;
    request.url = "http://127.0.0.1:8080/table";
    request.headers.Set("Content-Type", "application/json");
    auto result = std::make_shared<GetGenerateLevelDatalListRequestResult>();
    Platform::HttpResponse reply;
    bool delivered = false;
    http.Send(
        std::move(request),
        [&](Platform::HttpResponse& r) {
            delivered = true;
            reply = r;
        },
        [result](const Platform::HttpResponse& r) {
            *result = GetGenerateLevelDatalListRequestResult(BaseRequestResult(r));
        });
    http.WaitForReplies();
    http.DeliverReplies();
    FUZZ_EXPECT(delivered, std::string("the completion was not called"));

    if (reply.finished) {
        FUZZ_EXPECT(reply.failure == Platform::HttpFailure::None && reply.error.empty(),
                    "a finished reply carries a failure: " + reply.error);
        FUZZ_EXPECT(reply.status >= 100 && reply.status <= 599,
                    "a finished reply without a status: " + std::to_string(reply.status));
        FUZZ_EXPECT(reply.body.size() <= kCap, "a body past the cap: " + std::to_string(reply.body.size()));
        FUZZ_EXPECT(result->IsValid() && result->Code() == reply.status && result->Response() == reply.body,
                    std::string("the result does not carry the reply"));
    } else {
        FUZZ_EXPECT(reply.failure != Platform::HttpFailure::None && !reply.error.empty(),
                    std::string("a failure without its kind or sentence"));
        FUZZ_EXPECT(reply.status == 0 && reply.body.empty() && reply.headers.Empty(),
                    std::string("a failure carries a reply"));
        FUZZ_EXPECT(!Fuzz::Contains(reply.error, kMarker), "the failure quotes the reply: " + reply.error);
        FUZZ_EXPECT(!result->IsValid() && result->Response().empty() &&
                        result->NetworkErrorText().rfind(Platform::ToString(reply.failure), 0) == 0,
                    "the result does not carry the failure: " + result->NetworkErrorText());
        FUZZ_EXPECT(!Fuzz::Contains(result->NetworkErrorText(), kMarker),
                    "the result quotes the reply: " + result->NetworkErrorText());
    }
    return 0;
}
