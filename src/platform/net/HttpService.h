#pragma once
// HTTP for the game, off the main thread. Each request runs on a worker thread of its own, receiving
// and (through an optional worker step) parsing included; its completion is then called on the main
// thread, at the engine's first frame after the exchange ended, so no frame ever waits for the network.
//
// Every request is bounded by the limits below: past one it is given up as not finished (no status,
// no body). https verifies the server's certificate and host name against the system's CA store;
// there is no way to switch that off. Credential headers (Authorization, Proxy-Authorization, Cookie)
// only travel to URLs that may carry them (HttpUrl::MayCarryCredentials) and never follow a redirect
// to another origin. Header values and bodies are never logged.
//
// A request still on its way when the service goes (with its engine) is abandoned: its completion is
// never called and the program does not wait for it.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"

namespace Platform {

struct HttpLimits {
    /// Time to open the connection (TCP, and TLS for https).
    std::chrono::milliseconds connectTimeout{5000};
    /// Time for the whole exchange, redirects included, up to the last byte of the body.
    std::chrono::milliseconds deadline{10000};
    /// Largest body accepted, checked while receiving.
    std::size_t maxBodyBytes = std::size_t{1} << 20;
    /// Redirects followed before giving up; https is never redirected to http.
    int maxRedirects = 5;
};

class HttpService : public EngineSystem {
public:
    /// Called on the main thread with the reply, or with what went wrong.
    using Completion = std::function<void(HttpResponse&)>;
    /// Called on the worker thread once the exchange has ended, before the completion is queued: the
    /// place to parse the body. It must not touch game state or write to the log.
    using WorkerStep = std::function<void(const HttpResponse&)>;

    explicit HttpService(Engine& engine);
    ~HttpService() override;
    HttpService(const HttpService&) = delete;
    HttpService& operator=(const HttpService&) = delete;

    /// Limits for requests sent from now on (tests use short ones).
    void SetLimits(const HttpLimits& value) { limits = value; }
    const HttpLimits& Limits() const { return limits; }

    /// Starts `request`. `completion` is called exactly once, on the main thread, in a frame after this
    /// one (never from inside this call), unless the service is destroyed first.
    void Send(HttpRequest request, Completion completion, WorkerStep onWorker = {});

    /// Requests sent whose completion has not been called yet.
    std::size_t PendingCount() const { return completions.size(); }
    /// Blocks until every pending request has ended and waits for delivery; each is bounded by its
    /// deadline. For the headless sim, which lets no frame pass while a reply is on its way.
    void WaitForReplies();
    /// Calls the completions of the requests that have ended. The engine does this once per frame
    /// (after the updates); with nothing ended it costs one atomic read.
    void DeliverReplies();

    void AfterUpdate() override { DeliverReplies(); }
    int Order() const override { return -1000; }

    struct Exchange;
    struct Mailbox;

private:
    std::shared_ptr<Mailbox> mailbox;
    std::unordered_map<std::uint64_t, Completion> completions;
    HttpLimits limits;
    std::uint64_t lastId = 0;
};

}  // namespace Platform
