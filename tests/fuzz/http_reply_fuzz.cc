// The reply path of the request framework: the input is the raw bytes a server on 127.0.0.1 sends
// back (status line, headers, body, cut anywhere), received by the HTTP service and read into the
// level-table request's result on the worker, as the game's request does. Promises checked: every
// exchange ends as a finished reply with a status and a body within the cap, or as a failure with its
// kind and a sentence that never quotes the reply; the result carries the one or the other.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "FuzzSupport.h"
#include "network/GetGenerateLevelDatalListRequestResult.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/net/HttpResponse.h"
#include "platform/net/HttpService.h"

namespace {

// Bytes that stand for what a reply may carry and an error sentence must never show.
constexpr std::string_view kMarker = "zz-leak-zz";
constexpr std::size_t kCap = 4096;

// One listening socket; every connection gets the current reply, then the server closes its side.
class ReplyServer {
public:
    ReplyServer() {
        listener = socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener, 64) != 0) {
            std::perror("http_reply_fuzz: listen");
            std::abort();
        }
        socklen_t length = sizeof address;
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        std::thread([this] { Serve(); }).detach();
    }

    int Port() const { return port; }
    void SetReply(std::string_view bytes) {
        std::lock_guard lock(mutex);
        reply.assign(bytes);
    }

private:
    void Serve() {
        for (;;) {
            const int connection = accept(listener, nullptr, nullptr);
            if (connection < 0)
                continue;
            timeval wait{0, 200000};
            setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
            // The request up to the end of its headers (the framework's GET has no body).
            std::string request;
            char buffer[4096];
            while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
                const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
                if (got <= 0)
                    break;
                request.append(buffer, static_cast<std::size_t>(got));
            }
            std::string bytes;
            {
                std::lock_guard lock(mutex);
                bytes = reply;
            }
            std::size_t sent = 0;
            while (sent < bytes.size()) {
                const ssize_t put = send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
                if (put <= 0)
                    break;
                sent += static_cast<std::size_t>(put);
            }
            shutdown(connection, SHUT_WR);
            close(connection);
        }
    }

    int listener = -1;
    int port = 0;
    std::mutex mutex;
    std::string reply;
};

struct World {
    World() : engine(Platform::EngineSettings{}) {}
    Platform::Engine engine;
    ReplyServer server;
};

World* world = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Platform::Log::SetLevel(Platform::Log::Level::Off);
    world = new World();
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
    world->server.SetReply(bytes);

    Platform::HttpService& http = world->engine.GetSystem<Platform::HttpService>();
    Platform::HttpRequest request;
    request.url = "http://127.0.0.1:" + std::to_string(world->server.Port()) + "/table";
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
